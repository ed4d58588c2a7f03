/*
 * Checks that damaged progress values are reset key by key and that adding gold stops at INT_MAX.
 * The fixture opens a store on a temporary file named after the process and makes it current,
 * because Progress calls take no store and use the current one. The repair test then makes a
 * second store on the same file current, after raw SQL has put bad rows into it.
 */
#include "game/flow/Progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/RawSql.h"

namespace {
namespace fs = std::filesystem;

class ProgressTest : public testing::Test {
 protected:
  ProgressTest() {
    Log::SetEcho(false);
    Log::Clear();
    folder = fs::path(testing::TempDir()) / ("progress-" + std::to_string(getpid()));
    // Clears leftovers from an earlier run that had the same process id.
    fs::remove_all(folder);
    path = (folder / "progress.db").string();
    EXPECT_TRUE(store.Open(path));
    store.MakeCurrent();
  }
  ~ProgressTest() override { fs::remove_all(folder); }

  int Warnings() const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.level == LogLevel::Warning;
    return count;
  }

  fs::path folder;
  std::string path;
  Store store;
};

TEST_F(ProgressTest, KeysHoldingTheWrongTypeOrRangeAreResetAndTheRestKept) {
  using namespace ProgressKeys;
  store.SetInt(LevelUnlocked, 4);
  store.SetFloat(Senstivity, 0.25f);
  store.SetInt(SelectedWeapon, 9);
  store.SetInt(Gun(3), -1);
  store.SetString("PlayerName", "ace");  // not a progress key: none of this check's business
  Store reopened;  // the file is written behind the game's back while it is closed
  RawSql(path,
         "INSERT OR REPLACE INTO entries VALUES ('TotalGold', 2, 'lots'),"
         " ('SelectedLevel', 0, 99999999999), ('Sound', 1, 1e308), ('first', 1, 0.5)");
  ASSERT_TRUE(reopened.Open(path));
  reopened.MakeCurrent();
  // Drops anything logged while opening, so the count covers the repair alone.
  Log::Clear();

  Progress::ResetInvalidKeys();

  // One warning for each bad key: TotalGold, SelectedLevel, Sound, First, SelectedWeapon and
  // Gun(3).
  EXPECT_EQ(Warnings(), 6);
  EXPECT_EQ(Progress::GetInt(TotalGold), 0);
  EXPECT_EQ(Progress::GetInt(SelectedLevel), 0);
  EXPECT_EQ(Progress::GetFloat(Sound), 1.0f);  // the volume a fresh install plays at
  EXPECT_EQ(Progress::GetInt(First), 0);       // so the menu writes the first-run defaults again
  EXPECT_EQ(Progress::GetInt(SelectedWeapon), 0);
  EXPECT_EQ(Progress::GetInt(Gun(3)), 0);
  EXPECT_EQ(Progress::GetInt(LevelUnlocked), 4);
  EXPECT_EQ(Progress::GetFloat(Senstivity), 0.25f);
  EXPECT_EQ(reopened.GetString("PlayerName"), "ace");
  Log::Clear();
  // A second pass finds nothing, which shows the repaired values were stored.
  Progress::ResetInvalidKeys();
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(ProgressTest, GoldSaturatesInsteadOfWrapping) {
  Progress::SetInt(ProgressKeys::TotalGold, INT_MAX - 3);
  // The first addition crosses the limit and the second starts on it.
  Progress::AddInt(ProgressKeys::TotalGold, 5);
  Progress::AddInt(ProgressKeys::TotalGold, 5);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::TotalGold), INT_MAX);
  // The excess is not remembered: subtracting 15 counts down from INT_MAX itself.
  Progress::AddInt(ProgressKeys::TotalGold, -15);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::TotalGold), INT_MAX - 15);
}
}  // namespace
