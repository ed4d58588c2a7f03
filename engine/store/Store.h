#pragma once
// The progress store: everything that outlives a run of the game, as typed keys (int, float,
// string) in one SQLite file. Every write is committed before it returns, so there is no save
// step and a crash or kill of the game keeps every write that had returned true. (While the
// game may not write the file, writes are kept in memory for the session only: see Open.)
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
    // False when the file holds something else under this type: a whole number beyond 32
    // bits, text or a blob, a number beyond the float range. Its value then reads as 0.
    bool fits = true;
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
  // - A regular file that opens but fails SQLite's check or is not laid out as ours is damaged:
  //   it is moved aside, byte for byte, to `<path>.broken-YYYYMMDD-HHMMSS` (UTC), logged,
  //   described in Notice(), and a fresh store takes its place.
  // - A file or folder the game may not read or write is left as it is: the progress it holds
  //   (if readable) is played from memory, nothing is saved, and Notice() says so, once.
  // - Anything else at the path (a folder, a FIFO, a device, a dangling link), a file in use
  //   by another program, or a folder that cannot be made: false, with the reason in
  //   OpenError() (not logged: the caller says it), and nothing at the path is touched.
  bool Open(const std::string& path);
  const std::string& OpenError() const { return openError; }
  // True when writes reach the disk; false while running without saving.
  bool Saving() const { return saving; }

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
  // key += amount in one statement of its own transaction, saturating at the int range, so
  // copies of the game adding at once all count. A key of another type counts as 0.
  bool AddInt(std::string_view key, int amount);
  // Deleting an absent key succeeds.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every entry, sorted by key bytes.
  std::vector<Entry> Entries() const;

  const std::string& Path() const { return path; }
  // Player-facing text when Open had to replace a damaged file or cannot save; else empty.
  const std::string& Notice() const { return notice; }

 private:
  struct Impl;
  bool RunWithoutSaving(const std::string& problem, bool keepWhatIsThere);
  bool Refuse(const std::string& problem);

  std::unique_ptr<Impl> impl;
  std::string path;
  std::string notice;
  std::string openError;
  bool saving = false;
};
