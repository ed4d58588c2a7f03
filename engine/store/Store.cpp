#include "engine/store/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// "SALV" in the file header, so another program's database found at our path counts as damaged
// instead of being written into.
constexpr int kApplicationId = 0x53414C56;

// Type codes as stored in the file: never renumber.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// `value` has no declared type, so SQLite keeps each value exactly as bound (no conversion of
// "42" to 42). It is NULL only for a NaN float, which SQLite cannot store as a REAL.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value) WITHOUT ROWID;"
    "PRAGMA application_id = 1396788310;"
    "COMMIT;";
static_assert(kApplicationId == 1396788310);

// Another copy of the game may hold the lock for a write of its own; wait rather than fail.
constexpr int kBusyTimeoutMs = 5000;

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Returns a cached statement to its idle state when a call is done with it, so no read lock or
// binding outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

 private:
  sqlite3_stmt* statement;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", int(text.size()),
                           SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// False when the column holds something an int can't: text, a blob, a fraction, 33 bits.
bool ColumnInt(sqlite3_stmt* statement, int column, int& value) {
  value = 0;
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return false;
  sqlite3_int64 wide = sqlite3_column_int64(statement, column);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    return false;
  value = int(wide);
  return true;
}

// NULL is the NaN a float was written as; a number beyond the float range does not fit.
bool ColumnFloat(sqlite3_stmt* statement, int column, float& value) {
  value = 0.0f;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      value = std::numeric_limits<float>::quiet_NaN();
      return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      double wide = sqlite3_column_double(statement, column);
      if (std::isfinite(wide) && std::abs(wide) > double(std::numeric_limits<float>::max()))
        return false;
      value = float(wide);
      return true;
    }
    default:
      return false;
  }
}

std::string Quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

// Looks `key` up and has `read` take the value when the row holds `type`; anything else,
// and a value that does not fit the type, is the fallback. A failing read is logged: it means the
// file went bad under us.
template <typename T, typename Read>
T Lookup(sqlite3_stmt* find, const std::string& path, std::string_view key, int type, T fallback,
         Read read) {
  if (!find) return fallback;
  ResetOnExit reset(find);
  BindText(find, 1, key);
  int rc = sqlite3_step(find);
  T value{};
  if (rc == SQLITE_ROW)
    return sqlite3_column_int(find, 0) == type && read(find, value) ? value : fallback;
  if (rc != SQLITE_DONE) {
    Log::Error("Store: could not read " + Quoted(key) + " from " + path + ": " +
               sqlite3_errmsg(sqlite3_db_handle(find)));
  }
  return fallback;
}

// Runs a bound write statement; in autocommit mode its end is the commit.
bool Run(sqlite3_stmt* statement, std::string& reason) {
  if (!statement) {
    reason = "the store is not open";
    return false;
  }
  ResetOnExit reset(statement);
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  reason = sqlite3_errmsg(sqlite3_db_handle(statement));
  return false;
}

template <typename Bind>
bool Put(sqlite3_stmt* put, const std::string& path, std::string_view key, int type, Bind bind) {
  if (put) {
    BindText(put, 1, key);
    sqlite3_bind_int(put, 2, type);
    bind(put);
  }
  std::string reason;
  if (Run(put, reason)) return true;
  Log::Error("Store: could not write " + Quoted(key) + " to " + path + ": " + reason);
  return false;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid())) return user->pw_dir;
  return "";
}

// `<path>.broken-YYYYMMDD-HHMMSS` in UTC; a counter keeps an earlier copy from the same second.
std::string BrokenName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string name = path + ".broken-" + stamp;
  std::string candidate = name;
  std::error_code ec;
  for (int copy = 2; fs::exists(fs::symlink_status(candidate, ec)); ++copy)
    candidate = name + "-" + std::to_string(copy);
  return candidate;
}

// `file:` URI of `path` for SQLite, every byte outside the plain path characters escaped, so
// nothing in a path ("?", "#", "%") can add a parameter.
std::string FileUri(const std::string& path, const char* parameters) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  std::string absolute = fs::absolute(path).string();
  for (unsigned char c : absolute) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + parameters;
}

// A failure that says the game may not read or write there, not that the file is bad.
bool IsPermissionProblem(int rc, int systemError) {
  switch (rc & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return true;
    case SQLITE_IOERR:
      return systemError == EACCES || systemError == EPERM || systemError == EROFS;
    default:
      return false;
  }
}

// A failure that says what is in the file is not a database, or a broken one.
bool IsDamage(int rc) {
  return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT;
}

const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::not_found:
      return "a link to nothing";
    default:
      return "not a regular file";
  }
}

bool Writable(const fs::path& where) {
  return access(where.c_str(), W_OK) == 0;
}

}  // namespace

struct Store::Impl {
  // Declared first so it is closed after every statement is finalized.
  std::unique_ptr<sqlite3, CloseDatabase> db;
  Statement find, put, add, begin, commit, rollback, remove, clear, list;

  // Each returns SQLITE_OK, or the code of the failure with its text in `reason`.
  // Reads the file at `uri` without writing a byte to it: SQLite's own check, then our layout.
  // `damaged` tells a file that fails either from one that could not be read at all.
  int Inspect(const std::string& uri, std::string& reason, bool& damaged);
  // Opens an inspected file for writing.
  int Open(const std::string& path, std::string& reason);
  // A store in memory, holding a copy of what the file at `uri` holds when given.
  int OpenInMemory(const std::string& uri, std::string& reason);
  int SystemError() const { return db ? sqlite3_system_errno(db.get()) : 0; }

 private:
  int Connect(const std::string& name, int flags, std::string& reason);
  int Fail(int rc, std::string& reason, std::string_view what = "") {
    reason = std::string(what) + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    return rc;
  }
  int QueryInt(const char* sql, int& value, std::string& reason);
  int Prepare(const char* sql, Statement& statement, std::string& reason);
  int PrepareAll(std::string& reason);
};

int Store::Impl::Connect(const std::string& name, int flags, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
  db.reset(raw);
  if (!raw) {
    reason = sqlite3_errstr(rc);
    return rc;
  }
  if (rc != SQLITE_OK) return Fail(rc, reason);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return SQLITE_OK;
}

int Store::Impl::Inspect(const std::string& uri, std::string& reason, bool& damaged) {
  damaged = false;
  int rc = Connect(uri, SQLITE_OPEN_READONLY, reason);
  if (rc != SQLITE_OK) {
    damaged = IsDamage(rc);
    return rc;
  }
  {
    Statement check;
    if ((rc = Prepare("PRAGMA integrity_check", check, reason))) {
      damaged = IsDamage(rc);
      return rc;
    }
    std::string verdict;
    // The first few findings are enough to tell what went wrong, on one log line.
    for (int row = 0; row < 4 && (rc = sqlite3_step(check.get())) == SQLITE_ROW; ++row)
      verdict += (row ? "; " : "") + ColumnText(check.get(), 0);
    if (!verdict.empty() && verdict != "ok") {
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      reason = "integrity check: " + verdict;
      damaged = true;
      return SQLITE_CORRUPT;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      damaged = IsDamage(rc);
      return Fail(rc, reason);
    }
  }
  // Another program's database at our path is not ours to change.
  int tables = 0;
  int applicationId = 0;
  if ((rc = QueryInt("SELECT count(*) FROM sqlite_schema", tables, reason)) != SQLITE_OK ||
      (rc = QueryInt("PRAGMA application_id", applicationId, reason)) != SQLITE_OK)
    return rc;
  if (tables > 0 && applicationId != kApplicationId) {
    reason = "not a Salvo progress file";
    damaged = true;
    return SQLITE_NOTADB;
  }
  // A Salvo file whose table is not the one we write.
  if (tables > 0 && (rc = PrepareAll(reason)) != SQLITE_OK) {
    reason = "unexpected table layout: " + reason;
    damaged = true;
    return rc;
  }
  return SQLITE_OK;
}

int Store::Impl::Open(const std::string& path, std::string& reason) {
  int rc = Connect(FileUri(path, "mode=rwc"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
  if (rc != SQLITE_OK) return rc;
  // A file SQLite could only open for reading says so here rather than at the first write.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    reason = "the file is read-only";
    return SQLITE_READONLY;
  }
  int tables = 0;
  if ((rc = QueryInt("SELECT count(*) FROM sqlite_schema", tables, reason)) != SQLITE_OK) return rc;
  // WAL with NORMAL sync: a commit is in the OS once the write returns, which a crash or kill
  // of the game cannot undo, without an fsync per slider step. A power cut may lose the last
  // writes but cannot damage the file.
  Statement journal;
  if ((rc = Prepare("PRAGMA journal_mode = WAL", journal, reason)) != SQLITE_OK) return rc;
  if ((rc = sqlite3_step(journal.get())) != SQLITE_ROW) return Fail(rc, reason);
  if (ColumnText(journal.get(), 0) != "wal") {
    reason = "the folder does not let the store keep its journal";
    return SQLITE_READONLY;
  }
  journal.reset();
  if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)))
    return Fail(rc, reason);
  if (tables == 0 &&
      (rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(rc, reason, "creating the table: ");
  return PrepareAll(reason);
}

int Store::Impl::OpenInMemory(const std::string& uri, std::string& reason) {
  int rc = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(rc, reason, "creating the table: ");
  if (!uri.empty()) {
    Statement attach;
    if ((rc = Prepare("ATTACH ?1 AS saved", attach, reason)) != SQLITE_OK) return rc;
    BindText(attach.get(), 1, uri);
    if ((rc = sqlite3_step(attach.get())) != SQLITE_DONE) return Fail(rc, reason);
    attach.reset();
    if ((rc = sqlite3_exec(db.get(),
                           "INSERT INTO entries SELECT key, type, value FROM saved.entries;"
                           "DETACH saved",
                           nullptr, nullptr, nullptr)) != SQLITE_OK)
      return Fail(rc, reason, "reading the saved progress: ");
  }
  return PrepareAll(reason);
}

int Store::Impl::PrepareAll(std::string& reason) {
  int rc;
  if ((rc = Prepare("SELECT type, value FROM entries WHERE key = ?1", find, reason)) ||
      (rc = Prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key)"
                    " DO UPDATE SET type = excluded.type, value = excluded.value",
                    put, reason)) ||
      // The sum is made in 64 bits and held to 32; a value of another type counts as 0.
      (rc = Prepare("INSERT INTO entries (key, type, value) VALUES (?1, 0, ?2) ON CONFLICT (key)"
                    " DO UPDATE SET type = 0, value = max(-2147483648, min(2147483647,"
                    " iif(type = 0 AND typeof(value) = 'integer', value, 0) + ?2))",
                    add, reason)) ||
      (rc = Prepare("BEGIN IMMEDIATE", begin, reason)) ||
      (rc = Prepare("COMMIT", commit, reason)) || (rc = Prepare("ROLLBACK", rollback, reason)) ||
      (rc = Prepare("DELETE FROM entries WHERE key = ?1", remove, reason)) ||
      (rc = Prepare("DELETE FROM entries", clear, reason)) ||
      (rc = Prepare("SELECT key, type, value FROM entries ORDER BY key", list, reason)))
    return rc;
  return SQLITE_OK;
}

int Store::Impl::QueryInt(const char* sql, int& value, std::string& reason) {
  Statement statement;
  if (int rc = Prepare(sql, statement, reason)) return rc;
  if (int rc = sqlite3_step(statement.get()); rc != SQLITE_ROW) return Fail(rc, reason);
  value = sqlite3_column_int(statement.get(), 0);
  return SQLITE_OK;
}

int Store::Impl::Prepare(const char* sql, Statement& statement, std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc == SQLITE_OK ? rc : Fail(rc, reason);
}

namespace {
Store* currentStore = nullptr;
}

Store::Store() : impl(std::make_unique<Impl>()) {}

Store::~Store() {
  if (currentStore == this) currentStore = nullptr;
}

Store* Store::Current() {
  return currentStore;
}
void Store::MakeCurrent() {
  currentStore = this;
}

std::string Store::AsideName(const std::string& path) {
  return BrokenName(path);
}

std::string Store::DefaultPath() {
  // Relative values of XDG_DATA_HOME are to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  fs::path base = dataHome && dataHome[0] == '/' ? fs::path(dataHome)
                                                 : fs::path(HomeFolder()) / ".local" / "share";
  return (base / "salvo" / "progress.db").string();
}

bool Store::Refuse(const std::string& problem) {
  impl = std::make_unique<Impl>();
  // The caller reports it: the game refuses to start on one line.
  openError = "the progress store " + path + " " + problem;
  return false;
}

bool Store::RunWithoutSaving(const std::string& problem, bool keepWhatIsThere) {
  std::string reason;
  // Immutable: read without a lock or a journal, which a folder we may not write cannot hold.
  std::string uri = keepWhatIsThere ? FileUri(path, "mode=ro&immutable=1") : std::string();
  impl = std::make_unique<Impl>();
  bool damaged = false;
  if (!uri.empty() && impl->Inspect(uri, reason, damaged) != SQLITE_OK) {
    Log::Warning("Store: " + path + " can't be read either (" + reason + ")");
    uri.clear();
  }
  impl = std::make_unique<Impl>();
  if (impl->OpenInMemory(uri, reason) != SQLITE_OK) return Refuse("can't be read: " + reason);
  saving = false;
  Log::Warning("Store: " + path + " " + problem + "; playing on without saving progress");
  notice = "Progress can't be saved: " + path + " " + problem +
           ". The game plays on, but nothing from this session will be kept.";
  return true;
}

bool Store::Open(const std::string& filePath) {
  impl = std::make_unique<Impl>();
  path = filePath;
  notice.clear();
  openError.clear();
  saving = false;

  std::error_code ec;
  fs::file_status linkStatus = fs::symlink_status(path, ec);
  bool exists = fs::exists(linkStatus);
  if (exists) {
    fs::file_status target = fs::status(path, ec);
    if (!fs::is_regular_file(target))
      return Refuse(std::string("is ") + KindOf(target.type()) + ": not a progress file");
  }
  fs::path folder = fs::absolute(path, ec).parent_path();
  if (!exists) {
    fs::create_directories(folder, ec);
    if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system)
      return RunWithoutSaving("can't be made (" + ec.message() + ")", false);
    if (ec) return Refuse("can't be made: " + ec.message());
  }
  if (exists && access(path.c_str(), R_OK) != 0)
    return RunWithoutSaving("can't be read (" + std::string(std::strerror(errno)) + ")", false);
  if (!Writable(folder) || (exists && !Writable(path)))
    return RunWithoutSaving(std::string("can't be written (") +
                                (Writable(folder) ? "the file" : "its folder") + " is read-only)",
                            exists);

  std::string reason;
  bool damaged = false;
  int rc = exists ? impl->Inspect(FileUri(path, "mode=ro"), reason, damaged) : SQLITE_OK;
  if (rc == SQLITE_OK) {
    impl = std::make_unique<Impl>();
    rc = impl->Open(path, reason);
    damaged = false;
  }
  if (rc == SQLITE_OK) {
    saving = true;
    return true;
  }
  int systemError = impl->SystemError();
  impl = std::make_unique<Impl>();
  if (!damaged) {
    if (IsPermissionProblem(rc, systemError))
      return RunWithoutSaving("can't be written (" + reason + ")", exists);
    // A file locked by another program is not damaged: leave it be.
    return Refuse("can't be opened: " + reason);
  }

  std::string broken = BrokenName(path);
  fs::rename(path, broken, ec);
  if (ec)
    return Refuse("is damaged (" + reason + ") and could not be moved aside to " + broken + ": " +
                  ec.message());
  // Journals beside the damaged file belong to it; a fresh file must not replay them.
  for (const char* journal : {"-wal", "-journal"}) fs::rename(path + journal, broken + journal, ec);
  fs::remove(path + "-shm", ec);
  Log::Error("Store: progress file " + path + " is damaged (" + reason + "); moved it to " +
             broken + " and started a fresh one");
  notice = "Your progress file was damaged and could not be loaded. The old file was kept as " +
           broken + ". A fresh progress file has been started.";

  if ((rc = impl->Open(path, reason)) == SQLITE_OK) {
    saving = true;
    return true;
  }
  return Refuse("could not be started afresh: " + reason);
}

int Store::GetInt(std::string_view key, int fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeInt, fallback,
                [](sqlite3_stmt* row, int& value) { return ColumnInt(row, 1, value); });
}

float Store::GetFloat(std::string_view key, float fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeFloat, fallback,
                [](sqlite3_stmt* row, float& value) { return ColumnFloat(row, 1, value); });
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeString, std::string(fallback),
                [](sqlite3_stmt* row, std::string& value) {
                  // The type is asked first: reading converts it.
                  if (sqlite3_column_type(row, 1) != SQLITE_TEXT) return false;
                  value = ColumnText(row, 1);
                  return true;
                });
}

bool Store::HasKey(std::string_view key) const {
  sqlite3_stmt* find = impl->find.get();
  if (!find) return false;
  ResetOnExit reset(find);
  BindText(find, 1, key);
  int rc = sqlite3_step(find);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("Store: could not read " + Quoted(key) + " from " + path + ": " +
               sqlite3_errmsg(impl->db.get()));
  }
  return rc == SQLITE_ROW;
}

bool Store::SetInt(std::string_view key, int value) {
  return Put(impl->put.get(), path, key, kTypeInt,
             [value](sqlite3_stmt* put) { sqlite3_bind_int(put, 3, value); });
}

bool Store::SetFloat(std::string_view key, float value) {
  return Put(impl->put.get(), path, key, kTypeFloat,
             [value](sqlite3_stmt* put) { sqlite3_bind_double(put, 3, value); });
}

bool Store::SetString(std::string_view key, std::string_view value) {
  return Put(impl->put.get(), path, key, kTypeString,
             [value](sqlite3_stmt* put) { BindText(put, 3, value); });
}

bool Store::AddInt(std::string_view key, int amount) {
  sqlite3_stmt* add = impl->add.get();
  std::string reason;
  if (add) {
    BindText(add, 1, key);
    sqlite3_bind_int(add, 2, amount);
  }
  // BEGIN IMMEDIATE waits for the write lock before anything is read, so no other copy can
  // write between the read and the write of the sum.
  if (Run(impl->begin.get(), reason)) {
    if (Run(add, reason) && Run(impl->commit.get(), reason)) return true;
    std::string ignored;
    Run(impl->rollback.get(), ignored);
  } else if (add) {
    sqlite3_clear_bindings(add);
  }
  Log::Error("Store: could not add to " + Quoted(key) + " in " + path + ": " + reason);
  return false;
}

bool Store::DeleteKey(std::string_view key) {
  sqlite3_stmt* remove = impl->remove.get();
  if (remove) BindText(remove, 1, key);
  std::string reason;
  if (Run(remove, reason)) return true;
  Log::Error("Store: could not delete " + Quoted(key) + " from " + path + ": " + reason);
  return false;
}

bool Store::DeleteAll() {
  std::string reason;
  if (Run(impl->clear.get(), reason)) return true;
  Log::Error("Store: could not clear " + path + ": " + reason);
  return false;
}

std::vector<Store::Entry> Store::Entries() const {
  std::vector<Entry> entries;
  sqlite3_stmt* list = impl->list.get();
  if (!list) return entries;
  ResetOnExit reset(list);
  int rc;
  while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
    Entry& entry = entries.emplace_back();
    entry.key = ColumnText(list, 0);
    switch (sqlite3_column_int(list, 1)) {
      case kTypeInt:
        entry.type = Entry::Type::Int;
        entry.fits = ColumnInt(list, 2, entry.intValue);
        break;
      case kTypeFloat:
        entry.type = Entry::Type::Float;
        entry.fits = ColumnFloat(list, 2, entry.floatValue);
        break;
      default:  // kTypeString, the only other code the table allows
        entry.type = Entry::Type::String;
        entry.fits = sqlite3_column_type(list, 2) == SQLITE_TEXT;
        if (entry.fits) entry.stringValue = ColumnText(list, 2);
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Error("Store: could not list " + path + ": " + sqlite3_errmsg(impl->db.get()));
  }
  return entries;
}
