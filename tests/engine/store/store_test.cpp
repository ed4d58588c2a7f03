/*
 * Exercises Store, a typed key-value store kept in an SQLite file, through its public calls. The
 * fixture gives each test a new temporary folder and an emptied log. A typical test writes through
 * one Store, then opens another on the same path to see what the file really kept. Others damage
 * the file, take away permissions, limit file sizes, or run and kill child processes, then check
 * return values, Notice or OpenError, the logged error lines and any copy moved aside. The log
 * outlives a single Store, so a test clears it before a step whose error lines it counts
 * separately.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/store/RawSql.h"

namespace fs = std::filesystem;
using Type = Store::Entry::Type;

namespace {

// Binary mode and stream buffer iterators keep the bytes as they are, whitespace and zeros
// included. A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the caller opens the file again.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// This helper and the two below leave the fields of the other types zero or empty. The round-trip
// test compares those fields too, so Entries() has to list them the same way.
Store::Entry Int(std::string key, int value) {
  return {std::move(key), Type::Int, value, 0, ""};
}
Store::Entry Float(std::string key, float value) {
  return {std::move(key), Type::Float, 0, value, ""};
}
Store::Entry String(std::string key, std::string value) {
  return {std::move(key), Type::String, 0, 0, std::move(value)};
}

bool Set(Store& store, const Store::Entry& entry) {
  switch (entry.type) {
    case Type::Int:
      return store.SetInt(entry.key, entry.intValue);
    case Type::Float:
      return store.SetFloat(entry.key, entry.floatValue);
    case Type::String:
      return store.SetString(entry.key, entry.stringValue);
  }
  // Reached only if the type is none of the three enumerators.
  return false;
}

// Reads an entry back through the typed getter of its type.
void ExpectHolds(const Store& store, const Store::Entry& entry) {
  SCOPED_TRACE("key \"" + entry.key + "\"");
  EXPECT_TRUE(store.HasKey(entry.key));
  switch (entry.type) {
    case Type::Int:
      // The fallbacks of -7 differ from the values these tests store, so a getter that fell back
      // can't pass for one that found the entry.
      EXPECT_EQ(store.GetInt(entry.key, -7), entry.intValue);
      break;
    case Type::Float:
      EXPECT_EQ(store.GetFloat(entry.key, -7.0f), entry.floatValue);
      break;
    case Type::String:
      EXPECT_EQ(store.GetString(entry.key, "-7"), entry.stringValue);
      break;
  }
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "salvo-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer, and pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The store's folder does not exist yet: Open has to make it.
    path = (folder / "salvo" / "progress.db").string();
    Log::SetEcho(false);
    // Lines left by an earlier test would otherwise be counted by ErrorLines.
    Log::Clear();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Lines())
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
  }

  // Copies moved aside next to the store, without their journals.
  std::vector<fs::path> BrokenCopies() const {
    std::vector<fs::path> copies;
    // The whole name must match, so a journal such as a copy's "-wal" file isn't counted. The
    // optional last group allows a number after the stamp, for copies whose stamps are equal.
    std::regex name(R"(progress\.db\.broken-\d{8}-\d{6}(-\d+)?)");
    // The iterator throws if the store's folder doesn't exist, and it promises no order, so
    // callers may not rely on which copy comes first.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path()))
      if (std::regex_match(entry.path().filename().string(), name)) copies.push_back(entry.path());
    return copies;
  }

  fs::path folder;
  std::string path;
};

TEST_F(StoreTest, AbsentKeysReadAsTheirFallback) {
  Store store;
  ASSERT_TRUE(store.Open(path));
  // Open alone creates the file; no write has happened yet.
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(store.Path(), path);
  EXPECT_EQ(store.Notice(), "");

  EXPECT_FALSE(store.HasKey("TotalGold"));
  EXPECT_EQ(store.GetInt("TotalGold"), 0);
  EXPECT_EQ(store.GetFloat("Sound"), 0.0f);
  EXPECT_EQ(store.GetString("Name"), "");
  EXPECT_EQ(store.GetInt("TotalGold", 9), 9);
  EXPECT_EQ(store.GetFloat("Sound", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("Name", "ace"), "ace");
  // Asking for absent keys, with or without a fallback, must not create entries.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(StoreTest, ValuesRoundTripExactlyAndSurviveReopen) {
  // Keys and values that a careless binding, a type conversion or a float narrowing would
  // change. Listed in byte order, which is the order Entries() reports.
  const std::vector<Store::Entry> entries = {
      Int("", 5),
      Float(std::string("Bad\0key", 7), 2.5f),
      Int("Debt", INT_MIN),
      String("Empty", ""),
      Int("Gun1", 1),
      Float("Huge", std::numeric_limits<float>::max()),
      String("Inject'); DROP TABLE entries;--", "x"),
      Float("Minus", -std::numeric_limits<float>::infinity()),
      String("Name", "5 金块"),
      String("Nul", std::string("a\0b", 3)),
      String("Number", "42"),
      Float("Senstivity", 0.1f),
      Float("Tiny", std::numeric_limits<float>::denorm_min()),
      Int("TotalGold", INT_MAX),
      Int("gun1", -1),
  };
  {
    Store store;
    ASSERT_TRUE(store.Open(path));
    for (const Store::Entry& entry : entries) ASSERT_TRUE(Set(store, entry)) << entry.key;
    for (const Store::Entry& entry : entries) ExpectHolds(store, entry);
    // NaN is unequal to itself, so it can't go through the list's equality checks, and SQLite
    // turns a NaN bound as a double into NULL, so it deserves a check of its own. It is deleted
    // again to keep the listing below equal to the list above.
    ASSERT_TRUE(store.SetFloat("NaN", std::nanf("")));
    EXPECT_TRUE(std::isnan(store.GetFloat("NaN", 1.0f)));
    ASSERT_TRUE(store.DeleteKey("NaN"));
  }
  Store store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.Notice(), "");
  // The first Store is gone by now, so these values can only come from the file.
  for (const Store::Entry& entry : entries) ExpectHolds(store, entry);

  std::vector<Store::Entry> listed = store.Entries();
  // This has to be an ASSERT: the loop below indexes both lists with the same i.
  ASSERT_EQ(listed.size(), entries.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    // Byte order puts capitals before small letters, so "Gun1" and "gun1" are separate keys far
    // apart in the list, and the empty key comes first.
    EXPECT_EQ(listed[i].key, entries[i].key);
    EXPECT_EQ(listed[i].type, entries[i].type);
    EXPECT_EQ(listed[i].intValue, entries[i].intValue);
    EXPECT_EQ(listed[i].floatValue, entries[i].floatValue);
    EXPECT_EQ(listed[i].stringValue, entries[i].stringValue);
  }
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(StoreTest, OverwriteReplacesValueAndTypeAndOtherTypesReadAsFallback) {
  Store store;
  ASSERT_TRUE(store.Open(path));
  ASSERT_TRUE(store.SetInt("TotalGold", 3));
  ASSERT_TRUE(store.SetInt("TotalGold", 8));
  EXPECT_EQ(store.GetInt("TotalGold"), 8);

  // "42" and 42.0 would both read as 42 if values were converted between types.
  const Store::Entry values[] = {Int("k", 42), Float("k", 42.0f), String("k", "42")};
  for (const Store::Entry& value : values) {
    ASSERT_TRUE(Set(store, value));
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -1), value.type == Type::Int ? 42 : -1);
    EXPECT_EQ(store.GetFloat("k", -1.0f), value.type == Type::Float ? 42.0f : -1.0f);
    EXPECT_EQ(store.GetString("k", "none"), value.type == Type::String ? "42" : "none");
    // "TotalGold" and "k" make two entries; a third would mean that a change of type added a row
    // beside the old one. "k" is at index 1 because 'T' sorts before 'k'.
    ASSERT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(store.Entries()[1].type, value.type);
  }
}

TEST_F(StoreTest, DeletesAreKeptAcrossReopen) {
  {
    Store store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.SetInt("Gun0", 1));
    ASSERT_TRUE(store.SetInt("Gun1", 1));
    ASSERT_TRUE(store.SetString("Name", "ace"));
    ASSERT_TRUE(store.DeleteKey("Gun1"));
    // Deleting a key that was never there counts as success.
    EXPECT_TRUE(store.DeleteKey("NeverWritten"));
    EXPECT_FALSE(store.HasKey("Gun1"));
    EXPECT_EQ(store.GetInt("Gun1", 4), 4);
  }
  Store store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_FALSE(store.HasKey("Gun1"));
  EXPECT_EQ(store.GetInt("Gun0"), 1);
  EXPECT_EQ(store.GetString("Name"), "ace");

  ASSERT_TRUE(store.DeleteAll());
  EXPECT_TRUE(store.Entries().empty());
  // Open is called on a Store that is already open, so this also covers opening the same object
  // again.
  ASSERT_TRUE(store.Open(path));
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
  struct Case {
    const char* dataHome;  // nullptr: unset
    std::string expected;
  };
  // An empty or relative XDG_DATA_HOME must be treated like an unset one, so three of the four
  // cases end up under HOME.
  const Case cases[] = {
      {"/data/me", "/data/me/salvo/progress.db"},
      {nullptr, "/home/me/.local/share/salvo/progress.db"},
      {"", "/home/me/.local/share/salvo/progress.db"},
      {"relative/data", "/home/me/.local/share/salvo/progress.db"},
  };
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedDataHome = std::getenv("XDG_DATA_HOME");
  // setenv may invalidate what getenv returned, so the text is copied first. After that the old
  // pointer serves only to tell unset from set.
  std::string savedDataHomeValue = savedDataHome ? savedDataHome : "";
  setenv("HOME", "/home/me", 1);
  for (const Case& c : cases) {
    if (c.dataHome) {
      setenv("XDG_DATA_HOME", c.dataHome, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(Store::DefaultPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
  }
  setenv("HOME", savedHome.c_str(), 1);
  if (savedDataHome) {
    setenv("XDG_DATA_HOME", savedDataHomeValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

// Makes a healthy store holding one value, closed so its file is complete on its own.
std::string HealthyStoreBytes(const std::string& path) {
  {
    Store store;
    store.Open(path);
    store.SetString("Name", "ace");
  }
  return ReadFile(path);
}

// The search resumes at the replaced spot, so `to` must not contain `from`, or the loop never
// ends. In a database file both must also have the same length, as "entries" and "wrongly" do with
// seven letters, or the bytes after them would shift.
void Replace(std::string& bytes, const std::string& from, const std::string& to) {
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
    bytes.replace(at, from.size(), to);
}

TEST_F(StoreTest, DamagedFileIsMovedAsideReportedAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const Case cases[] = {
      {"random bytes",
       [](const std::string& path) {
         // The fixed seed gives the same junk on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = char(random());
         WriteFile(path, bytes);
       }},
      {"table renamed",
       [](const std::string& path) {
         std::string bytes = HealthyStoreBytes(path);
         Replace(bytes, "entries", "wrongly");
         WriteFile(path, bytes);
       }},
      {"another program's database",
       [](const std::string& path) {
         std::string bytes = HealthyStoreBytes(path);
         bytes.replace(68, 4, std::string(4, '\0'));  // the header's application id
         WriteFile(path, bytes);
       }},
      {"table page overwritten",
       [](const std::string& path) {
         std::string bytes = HealthyStoreBytes(path);
         // The SQLite header holds the page size at bytes 16 and 17, high byte first: 0x10 0x00 is
         // 4096. Pages count from 1, so page 2 starts exactly one page size into the file. The
         // uint8_t casts stop a byte above 127 from turning negative.
         size_t pageSize = size_t(uint8_t(bytes[16])) << 8 | uint8_t(bytes[17]);
         bytes.replace(pageSize, 16, std::string(16, '\xff'));  // page 2 holds the table
         WriteFile(path, bytes);
       }},
      {"table renamed in a file without a write-ahead log",
       [](const std::string& path) {
         std::string bytes = HealthyStoreBytes(path);
         Replace(bytes, "entries", "wrongly");
         bytes[18] = bytes[19] = 1;  // the header's file format versions: rollback journal
         WriteFile(path, bytes);
       }},
  };
  // A local time far from UTC, so a stamp written in local time would be caught.
  const char* savedZone = std::getenv("TZ");
  std::string savedZoneValue = savedZone ? savedZone : "";
  // POSIX reverses the sign, so "XYZ-9" is nine hours ahead of UTC. A local stamp would land 32400
  // seconds late and fail the upper bound below.
  setenv("TZ", "XYZ-9", 1);
  tzset();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder means the one copy expected below belongs to this case.
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    c.damage(path);
    // Taken before Open, because the copy moved aside must hold the damaged bytes unchanged.
    std::string original = ReadFile(path);
    Log::Clear();

    // These two times bracket Open, and the stamp, which has whole seconds as time() does, must
    // lie between them.
    std::time_t before = std::time(nullptr);
    Store store;
    ASSERT_TRUE(store.Open(path));
    std::time_t after = std::time(nullptr);

    std::vector<fs::path> copies = BrokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    std::string broken = copies[0].string();
    EXPECT_EQ(ReadFile(copies[0]), original);
    std::tm stamp{};
    // A copy's name is the store's path plus a suffix, so skipping path.size() characters leads
    // straight to ".broken-".
    ASSERT_NE(strptime(broken.c_str() + path.size(), ".broken-%Y%m%d-%H%M%S", &stamp), nullptr);
    // timegm reads the fields as UTC, where mktime would apply the zone set above.
    std::time_t stamped = timegm(&stamp);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);

    std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(broken), std::string::npos) << errors[0];
    EXPECT_NE(store.Notice().find("damaged"), std::string::npos);
    EXPECT_NE(store.Notice().find(broken), std::string::npos) << store.Notice();

    EXPECT_TRUE(store.Entries().empty());
    ASSERT_TRUE(store.SetInt("TotalGold", 3));
    // The first Store is still open here, so a second one must be able to open the new file and
    // see the committed value without taking it for damaged.
    Store reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.Notice(), "");
    EXPECT_EQ(reopened.GetInt("TotalGold"), 3);
    EXPECT_EQ(BrokenCopies().size(), 1u);
  }

  if (savedZone) {
    setenv("TZ", savedZoneValue.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(StoreTest, RepeatedDamageKeepsEveryCopy) {
  fs::create_directories(fs::path(path).parent_path());
  for (const char* junk : {"first junk", "second junk"}) {
    // The file is 4096 copies of the first letter followed by the words, so the two rounds differ
    // in content and neither is a database.
    WriteFile(path, std::string(4096, junk[0]) + junk);
    Store store;
    ASSERT_TRUE(store.Open(path));
  }
  std::vector<fs::path> copies = BrokenCopies();
  // Both rounds can fall within the same second, so a stamp alone isn't enough to keep the second
  // copy from replacing the first.
  ASSERT_EQ(copies.size(), 2u);
  // Only the difference is checked, since the order of the copies isn't known.
  EXPECT_NE(ReadFile(copies[0]), ReadFile(copies[1]));
}

TEST_F(StoreTest, StoreThatCannotBeMadeFailsAndRefusesWrites) {
  // A regular file stands where a folder is needed, so the path can't be created even by root,
  // which permissions wouldn't stop.
  WriteFile(folder / "file", "not a folder");
  std::string impossible = (folder / "file" / "progress.db").string();
  Store store;
  EXPECT_FALSE(store.Open(impossible));
  EXPECT_NE(store.OpenError().find(impossible), std::string::npos) << store.OpenError();

  // A Store that failed to open still answers reads, with the fallback.
  EXPECT_EQ(store.GetInt("TotalGold", 2), 2);
  EXPECT_FALSE(store.HasKey("TotalGold"));
  EXPECT_FALSE(store.SetInt("TotalGold", 5));
  // The single line comes from the refused write. The failed Open speaks through OpenError, and
  // the reads log nothing.
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find("\"TotalGold\""), std::string::npos) << ErrorLines()[0];
}

TEST_F(StoreTest, WritesThatCannotReachTheDiskFailLoudlyAndLoseNothing) {
  Store store;
  ASSERT_TRUE(store.Open(path));
  ASSERT_TRUE(store.SetInt("TotalGold", 5));
  ASSERT_TRUE(store.SetFloat("Sound", 1.0f));
  ASSERT_TRUE(store.SetString("Name", "ace"));
  Log::Clear();

  // A file size limit of one byte fails every file write the way a full disk does, and it
  // binds root as well. Nothing else touches files while it is in force.
  sighandler_t savedHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without privileges.
  tight.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  // The results are kept and checked later, because a failing expectation would print while the
  // limit is in force. A braced list is evaluated left to right, so the error lines come in this
  // order.
  const bool results[] = {store.SetInt("TotalGold", 6), store.SetFloat("Sound", 0.5f),
                          store.SetString("Name", "bob"), store.DeleteKey("TotalGold"),
                          store.DeleteAll()};
  setrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process; while it is ignored, a write over the limit fails with an
  // error instead. The old handler therefore comes back only after the limit is lifted.
  signal(SIGXFSZ, savedHandler);

  // Matched to results by position. DeleteAll concerns no single key, so its line is checked only
  // for the path.
  const char* named[] = {"\"TotalGold\"", "\"Sound\"", "\"Name\"", "\"TotalGold\"", ""};
  std::vector<std::string> errors = ErrorLines();
  ASSERT_EQ(errors.size(), std::size(results));
  for (size_t i = 0; i < std::size(results); ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    EXPECT_FALSE(results[i]);
    EXPECT_NE(errors[i].find(named[i]), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(path), std::string::npos) << errors[i];
  }

  // The failed writes and deletes must leave the old values in place, 5 and not 6. The same Store
  // must then write again without being reopened.
  EXPECT_EQ(store.GetInt("TotalGold"), 5);
  EXPECT_EQ(store.GetFloat("Sound"), 1.0f);
  EXPECT_EQ(store.GetString("Name"), "ace");
  ASSERT_TRUE(store.SetInt("TotalGold", 6));
  Store reopened;
  ASSERT_TRUE(reopened.Open(path));
  EXPECT_EQ(reopened.Notice(), "");
  EXPECT_EQ(reopened.GetInt("TotalGold"), 6);
  EXPECT_EQ(reopened.GetString("Name"), "ace");
}

// Runs `check` in a child process without root's right to read and write anything, so file
// modes bind as they do for a player; its result (empty, or what failed) comes back here.
std::string AsPlayer(const std::function<std::string()>& check) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    constexpr uid_t kNobody = 65534;
    std::string failure;
    // The group has to go first: once setuid has given up root, setgid would no longer be allowed.
    // When the tests already run as an ordinary user, nothing is changed.
    if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
      failure = "could not drop root";
    // A gtest expectation failing in the child would be lost to the parent, so check describes a
    // failure in a string instead.
    if (failure.empty()) failure = check();
    if (write(pipeEnds[1], failure.data(), failure.size()) < 0) _exit(3);
    // _exit skips the exit handlers and static destructors inherited from the test process, which
    // must run only in the parent.
    _exit(0);
  }
  // While the parent holds its own write end, read never reports the end of the data and the loop
  // below would hang.
  close(pipeEnds[1]);
  std::string failure;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    failure.append(buffer, size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained; otherwise a child blocked on a full pipe and a
  // waiting parent would hold each other up.
  waitpid(child, &status, 0);
  // A child that crashed may have sent nothing, which would look like success, so its status is
  // added to the text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    failure += " (child status " + std::to_string(status) + ")";
  return failure;
}

TEST_F(StoreTest, WhatIsNotAProgressFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    fs::file_type type;
  };
  const Case cases[] = {
      {"folder",
       [](const std::string& path) {
         fs::create_directories(path);
         WriteFile(fs::path(path) / "inside", "kept");
       },
       fs::file_type::directory},
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       fs::file_type::fifo},
      {"link to nothing", [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
       fs::file_type::symlink},
      {"link to a device", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
       fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    Log::Clear();
    Store store;
    // Returning at all is part of the check, since a plain open of a FIFO for reading waits until
    // a writer appears.
    EXPECT_FALSE(store.Open(path));
    EXPECT_NE(store.OpenError().find(path), std::string::npos) << store.OpenError();
    // symlink_status looks at the link itself and not at its target, so a link replaced by a file
    // shows up.
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    EXPECT_TRUE(BrokenCopies().empty());
    // A later write must not create or replace anything at the path either, so the type is checked
    // again.
    EXPECT_FALSE(store.SetInt("TotalGold", 1));
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
  }
  EXPECT_EQ(ReadFile(fs::path(path).parent_path() / "gone"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(StoreTest, StoreThePlayerMayNotWriteIsPlayedFromMemoryAndLeftAlone) {
  struct Case {
    const char* name;
    fs::perms fileMode, folderMode;
    int goldRead;  // what the game sees of the 7 gold saved
  };
  const Case cases[] = {
      {"read-only file", fs::perms(0444), fs::perms(0755), 7},
      {"read-only folder", fs::perms(0644), fs::perms(0555), 7},
      {"unreadable file", fs::perms(0000), fs::perms(0755), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    {
      Store store;
      ASSERT_TRUE(store.Open(path));
      ASSERT_TRUE(store.SetInt("TotalGold", 7));
    }
    fs::path storeFolder = fs::path(path).parent_path();
    std::string before = ReadFile(path);
    // mkdtemp makes the folder accessible to its owner only; without this the unprivileged child
    // couldn't reach the store at all, and the modes set next would not be what is tested.
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(path, c.fileMode);
    fs::permissions(storeFolder, c.folderMode);
    std::string failure = AsPlayer([&]() -> std::string {
      Log::Clear();
      Store store;
      if (!store.Open(path)) return "refused: " + store.OpenError();
      if (store.Saving()) return "claims to save";
      if (store.Notice().find("can't be saved") == std::string::npos)
        return "notice: " + store.Notice();
      // A file that can't be read starts the game at 0, while the read-only cases still see the
      // saved 7.
      if (store.GetInt("TotalGold") != c.goldRead)
        return "gold read " + std::to_string(store.GetInt("TotalGold"));
      for (int frame = 0; frame < 100; ++frame)
        if (!store.AddInt("TotalGold", 1)) return "a write failed";
      // A hundred adds of 1 give 107 for the readable cases and 100 for the unreadable one. They
      // live only in memory.
      if (store.GetInt("TotalGold") != c.goldRead + 100) return "writes are not kept while playing";
      // Writes kept in memory count as successes, so a session without saving doesn't fill the log
      // with errors.
      if (!ErrorLines().empty()) return "error line: " + ErrorLines()[0];
      return {};
    });
    EXPECT_EQ(failure, "");
    // The folder needs its write permission back or an ordinary user couldn't remove its contents,
    // and the file must be readable again for the comparison below.
    fs::permissions(storeFolder, fs::perms(0755));
    fs::permissions(path, fs::perms(0644));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(BrokenCopies().empty());
    EXPECT_FALSE(fs::exists(path + "-wal"));
  }
}

TEST_F(StoreTest, ValuesThatDoNotFitTheirTypeReadAsFallbackAndAreListedAsSuch) {
  {
    Store store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.SetInt("Fine", 4));
  }
  // A row is a key, a type code and a value; here 0 is Int, 1 is Float and 2 is String.
  // 99999999999 exceeds INT_MAX (2147483647), 1e308 exceeds the largest float (about 3.4e38), 2.5
  // is no whole number, and the other two hold text and a blob where a number and text belong.
  RawSql(path,
         "INSERT INTO entries VALUES ('Wide', 0, 99999999999), ('Text', 0, 'lots'),"
         " ('Huge', 1, 1e308), ('Blob', 2, x'00ff'), ('Half', 0, 2.5)");
  Store store;
  ASSERT_TRUE(store.Open(path));
  // Single values that don't fit are not damage to the file, so it is neither moved aside nor
  // mentioned in a notice.
  EXPECT_EQ(store.Notice(), "");
  EXPECT_EQ(store.GetInt("Wide", -1), -1);
  EXPECT_EQ(store.GetInt("Text", -1), -1);
  EXPECT_EQ(store.GetInt("Half", -1), -1);
  EXPECT_EQ(store.GetFloat("Huge", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("Blob", "none"), "none");
  std::vector<std::string> misfits;
  for (const Store::Entry& entry : store.Entries())
    if (!entry.fits) misfits.push_back(entry.key);
  // Entries() lists in byte order of the keys, hence this order and not that of the INSERT. "Fine"
  // is missing because it fits.
  EXPECT_EQ(misfits, (std::vector<std::string>{"Blob", "Half", "Huge", "Text", "Wide"}));
  EXPECT_EQ(store.GetInt("Fine"), 4);
}

TEST_F(StoreTest, AddsSaturateAndCountAValueOfAnotherTypeAsZero) {
  Store store;
  ASSERT_TRUE(store.Open(path));
  ASSERT_TRUE(store.AddInt("New", 3));
  EXPECT_EQ(store.GetInt("New"), 3);
  ASSERT_TRUE(store.SetInt("Gold", INT_MAX - 1));
  // The true sum is INT_MAX + 4, so the result stops at INT_MAX instead of wrapping to a negative
  // number. The debt below stops at INT_MIN in the same way.
  ASSERT_TRUE(store.AddInt("Gold", 5));
  EXPECT_EQ(store.GetInt("Gold"), INT_MAX);
  ASSERT_TRUE(store.SetInt("Debt", INT_MIN + 1));
  ASSERT_TRUE(store.AddInt("Debt", INT_MIN));
  EXPECT_EQ(store.GetInt("Debt"), INT_MIN);
  ASSERT_TRUE(store.SetString("Name", "ace"));
  // The text counts as 0, so the sum is 2, and the entry becomes an Int.
  ASSERT_TRUE(store.AddInt("Name", 2));
  EXPECT_EQ(store.GetInt("Name"), 2);
}

TEST_F(StoreTest, CopiesOfTheGameAddingAtOnceAllCount) {
  {
    // The file is created first, and the Store is closed before the forks because an SQLite
    // connection must not be carried into a child process. Each child opens its own.
    Store store;
    ASSERT_TRUE(store.Open(path));
  }
  constexpr int kCopies = 3, kAdds = 400;
  std::vector<pid_t> children;
  for (int copy = 0; copy < kCopies; ++copy) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Store store;
      if (!store.Open(path)) _exit(2);
      for (int i = 0; i < kAdds; ++i)
        if (!store.AddInt("TotalGold", 5)) _exit(3);
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  Store store;
  ASSERT_TRUE(store.Open(path));
  // 3 * 400 * 5 = 6000. If AddInt read and wrote in two separate steps, two processes could start
  // from the same value and one add would be lost.
  EXPECT_EQ(store.GetInt("TotalGold"), kCopies * kAdds * 5);
}

// Each value written by a child is reported through a pipe only after its write returned, and
// the child is killed without warning at a different point each round.
TEST_F(StoreTest, KilledWriterKeepsEveryCommittedValue) {
  const int reportsBeforeKill[] = {0, 1, 5, 40, 150, 400};
  // The first number not yet vouched for. It carries over, so later rounds continue in the same
  // file.
  int next = 0;
  for (int round = 0; round < int(std::size(reportsBeforeKill)); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Store store;
      if (!store.Open(path)) _exit(2);
      // "Value<n>" goes first, so a committed "Counter" = n vouches for every value up to n.
      for (int value = next;; ++value) {
        if (!store.SetString("Value" + std::to_string(value), std::to_string(value)) ||
            !store.SetInt("Counter", value))
          _exit(3);
        // An int is far below the size up to which pipe writes are atomic, so a kill can't leave
        // half a number for the parent.
        if (write(pipeEnds[1], &value, sizeof value) != sizeof value) _exit(4);
      }
    }
    close(pipeEnds[1]);
    std::vector<int> reported;
    int value = 0;
    // Round 0 waits for no report, so its kill may hit the child while it is still opening the
    // store. The read also ends the loop if the child exits early.
    while (int(reported.size()) < reportsBeforeKill[round] &&
           read(pipeEnds[0], &value, sizeof value) == sizeof value)
      reported.push_back(value);
    // The extra delay grows from 0 to 750 microseconds, moving the kill to different points within
    // a write.
    usleep(useconds_t(round * 150));
    // Reports already in the pipe survive the child, so the loop after this collects them until
    // the end of the data, which comes because the parent closed its write end.
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended through one of its own _exit calls had a failed write, and that must not
    // pass as a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    Store store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.Notice(), "");
    // -1 means nothing was committed: the loop below then checks no values, and next becomes 0.
    int counter = store.HasKey("Counter") ? store.GetInt("Counter") : -1;
    if (!reported.empty()) {
      // The counter may be ahead of the last report, since the child can die after committing a
      // value and before reporting it.
      EXPECT_GE(counter, reported.back());
    }
    int missing = 0;
    // Starting from 0 checks the values of earlier rounds again, so a later kill mustn't harm them
    // either.
    for (int v = 0; v <= counter; ++v)
      missing += store.GetString("Value" + std::to_string(v)) != std::to_string(v);
    EXPECT_EQ(missing, 0) << "of " << counter + 1 << " values";
    // A "Value<n>" written without its counter may lie just above; the next round starts there and
    // writes it again.
    next = counter + 1;
  }
  // Each round moves next on by at least the reports it waited for, 1 + 5 + 40 + 150 + 400 = 596
  // together, so a smaller number means that children stopped early.
  EXPECT_GT(next, 400);
}

}  // namespace
