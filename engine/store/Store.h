#pragma once
// The progress store: everything that outlives a run of the game, as typed keys (int, float,
// string) in one SQLite file. Every write is committed before it returns, so there is no save
// step and a crash or kill of the game keeps every write that had returned true.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Store {
 public:
  struct Entry {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    // Only the field matching `type` is meaningful.
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The store the game reads and writes; set by whoever owns it (the executable, a test).
  static Store* Current();
  void MakeCurrent();

  // $XDG_DATA_HOME/salvo/progress.db, or ~/.local/share/salvo/progress.db.
  static std::string DefaultPath();
  // Where a damaged file at `path` is moved aside: `<path>.broken-YYYYMMDD-HHMMSS` (UTC), a
  // name not yet taken. Serves every file of the game that is refused as damaged.
  static std::string AsideName(const std::string& path);

  // Opens (or creates, with its folders) the store at `path`, closing any store open before.
  // A file that cannot be opened or is damaged is moved aside to
  // `<path>.broken-YYYYMMDD-HHMMSS` (UTC), logged, described in RecoveryNotice(), and a fresh
  // store takes its place. False only when not even a fresh store could be made.
  bool Open(const std::string& path);

  // Absent keys, and keys holding another type, read as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool HasKey(std::string_view key) const;

  // Each write replaces the key whatever type it held. A failed write is logged as an error
  // naming the key and the reason, and returns false.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  // Deleting an absent key succeeds.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every entry, sorted by key bytes.
  std::vector<Entry> Entries() const;

  const std::string& Path() const { return path; }
  // Player-facing text when Open had to replace a damaged file; empty otherwise.
  const std::string& RecoveryNotice() const { return recoveryNotice; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::string path;
  std::string recoveryNotice;
};
