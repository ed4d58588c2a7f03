#include "engine/store/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// Another copy of the game may briefly hold the lock; wait a little rather than fail a write.
constexpr int kBusyTimeoutMs = 250;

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

float ColumnFloat(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL)
    return std::numeric_limits<float>::quiet_NaN();
  return float(sqlite3_column_double(statement, column));
}

std::string Quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

// Looks `key` up and hands the row to `read` when it holds `type`; anything else is the
// fallback. A failing read is logged: it means the file went bad under us.
template <typename T, typename Read>
T Lookup(sqlite3_stmt* find, const std::string& path, std::string_view key, int type, T fallback,
         Read read) {
  if (!find) return fallback;
  ResetOnExit reset(find);
  BindText(find, 1, key);
  int rc = sqlite3_step(find);
  if (rc == SQLITE_ROW) return sqlite3_column_int(find, 0) == type ? read(find) : fallback;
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

}  // namespace

struct Store::Impl {
  // Declared first so it is closed after every statement is finalized.
  std::unique_ptr<sqlite3, CloseDatabase> db;
  Statement find, put, remove, clear, list;

  // SQLITE_OK, or the code of the failure with its text in `reason`.
  int Open(const std::string& path, std::string& reason);

 private:
  int Fail(int rc, std::string& reason, std::string_view what = "") {
    reason = std::string(what) + sqlite3_errmsg(db.get());
    return rc;
  }
  int QueryInt(const char* sql, int& value, std::string& reason);
  int Prepare(const char* sql, Statement& statement, std::string& reason);
};

int Store::Impl::Open(const std::string& path, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (!raw) {
    reason = sqlite3_errstr(rc);
    return rc;
  }
  if (rc != SQLITE_OK) return Fail(rc, reason);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Checked before anything writes to the file, so a damaged file is moved aside as found.
  {
    Statement check;
    if ((rc = Prepare("PRAGMA integrity_check", check, reason))) return rc;
    std::string verdict;
    // The first few findings are enough to tell what went wrong, on one log line.
    for (int row = 0; row < 4 && (rc = sqlite3_step(check.get())) == SQLITE_ROW; ++row)
      verdict += (row ? "; " : "") + ColumnText(check.get(), 0);
    if (!verdict.empty() && verdict != "ok") {
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      reason = "integrity check: " + verdict;
      return SQLITE_CORRUPT;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc, reason);
  }

  // Another program's database at our path is left exactly as found, so nothing below may
  // write to it.
  int tables = 0;
  int applicationId = 0;
  if ((rc = QueryInt("SELECT count(*) FROM sqlite_schema", tables, reason)) != SQLITE_OK ||
      (rc = QueryInt("PRAGMA application_id", applicationId, reason)) != SQLITE_OK)
    return rc;
  if (tables > 0 && applicationId != kApplicationId) {
    reason = "not a Salvo progress file";
    return SQLITE_NOTADB;
  }

  // WAL with NORMAL sync: a commit is in the OS once the write returns, which a crash or kill
  // of the game cannot undo, without an fsync per slider step. A power cut may lose the last
  // writes but cannot damage the file.
  if ((rc = sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                         nullptr, nullptr)) != SQLITE_OK)
    return Fail(rc, reason);
  if (tables == 0 &&
      (rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(rc, reason, "creating the table: ");

  // A failure here means a Salvo file whose table is not the one we write.
  if ((rc = Prepare("SELECT type, value FROM entries WHERE key = ?1", find, reason)) ||
      (rc = Prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key)"
                    " DO UPDATE SET type = excluded.type, value = excluded.value",
                    put, reason)) ||
      (rc = Prepare("DELETE FROM entries WHERE key = ?1", remove, reason)) ||
      (rc = Prepare("DELETE FROM entries", clear, reason)) ||
      (rc = Prepare("SELECT key, type, value FROM entries ORDER BY key", list, reason))) {
    reason = "unexpected table layout: " + reason;
    return rc;
  }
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

bool Store::Open(const std::string& filePath) {
  impl = std::make_unique<Impl>();
  path = filePath;
  recoveryNotice.clear();

  std::error_code ec;
  // A folder that cannot be made shows up as the open failing, with SQLite's reason.
  if (fs::path parent = fs::path(path).parent_path(); !parent.empty())
    fs::create_directories(parent, ec);

  std::string reason;
  int rc = impl->Open(path, reason);
  if (rc == SQLITE_OK) return true;
  impl = std::make_unique<Impl>();
  // A file held by another copy of the game is not damaged: leave it be.
  if (rc == SQLITE_BUSY || !fs::exists(fs::symlink_status(path, ec))) {
    Log::Error("Store: could not open " + path + ": " + reason);
    return false;
  }

  std::string broken = BrokenName(path);
  fs::rename(path, broken, ec);
  if (ec) {
    Log::Error("Store: progress file " + path + " is damaged (" + reason +
               ") and could not be moved aside to " + broken + ": " + ec.message());
    return false;
  }
  // Journals beside the damaged file belong to it; a fresh file must not replay them.
  for (const char* journal : {"-wal", "-journal"}) fs::rename(path + journal, broken + journal, ec);
  fs::remove(path + "-shm", ec);
  Log::Error("Store: progress file " + path + " is damaged (" + reason + "); moved it to " +
             broken + " and started a fresh one");
  recoveryNotice =
      "Your progress file was damaged and could not be loaded. The old file was kept as " + broken +
      ". A fresh progress file has been started.";

  if ((rc = impl->Open(path, reason)) == SQLITE_OK) return true;
  impl = std::make_unique<Impl>();
  Log::Error("Store: could not start a fresh progress file at " + path + ": " + reason);
  return false;
}

int Store::GetInt(std::string_view key, int fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeInt, fallback,
                [](sqlite3_stmt* row) { return sqlite3_column_int(row, 1); });
}

float Store::GetFloat(std::string_view key, float fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeFloat, fallback,
                [](sqlite3_stmt* row) { return ColumnFloat(row, 1); });
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
  return Lookup(impl->find.get(), path, key, kTypeString, std::string(fallback),
                [](sqlite3_stmt* row) { return ColumnText(row, 1); });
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
        entry.intValue = sqlite3_column_int(list, 2);
        break;
      case kTypeFloat:
        entry.type = Entry::Type::Float;
        entry.floatValue = ColumnFloat(list, 2);
        break;
      default:  // kTypeString, the only other code the table allows
        entry.type = Entry::Type::String;
        entry.stringValue = ColumnText(list, 2);
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Error("Store: could not list " + path + ": " + sqlite3_errmsg(impl->db.get()));
  }
  return entries;
}
