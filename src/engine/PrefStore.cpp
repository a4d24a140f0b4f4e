#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "core/Date.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";

// Typeless value column: SQLite keeps exactly the integer or text it was given, and the check keeps
// anything else out. WITHOUT ROWID because the key is the only lookup.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";

constexpr const char* kGetSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kListSql = "SELECT key, value FROM prefs ORDER BY key";

// A busy or locked store is in use by another process, a read-only or full one is healthy: none of
// these is damage, and moving such a file aside would hide good data.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

std::string TimeStamp() {
  const core::LocalDateTime now = core::LocalDateTime::Now();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return buffer;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() !=
             std::filesystem::file_type::not_found &&
         !ec;
}

// Renames the store and its journal companions to "<path>.damaged-<time>[-n]"; returns the new
// name of the main file, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
  std::string target = path + ".damaged-" + TimeStamp();
  for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n) {
    target = path + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Save store: cannot move the damaged file " + path + " aside: " + ec.message());
    return "";
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!Exists(path + suffix)) continue;
    std::filesystem::rename(path + suffix, target + suffix, ec);
    if (ec) {
      // A stale companion must not be replayed into the fresh store.
      Log::Error("Save store: cannot move " + path + suffix + " aside: " + ec.message());
      std::filesystem::remove(path + suffix, ec);
    }
  }
  return target;
}

// Checked before SQLite opens the file: SQLite would treat a log beside a file that is not a
// database as its own and delete it on close, and that log belongs with the damaged copy.
bool HasDatabaseHeader(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return true;  // SQLite reports the rest
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return true;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read the file";
    return false;
  }
  static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero
  char header[16] = {};
  const std::size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (read != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0) {
    error = "file is not a database";
    return false;
  }
  return true;
}

bool Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  auto callback = [](void* out, int columns, char** values, char**) -> int {
    auto* text = static_cast<std::string*>(out);
    if (text != nullptr && text->empty() && columns > 0 && values[0] != nullptr) *text = values[0];
    return 0;
  };
  return sqlite3_exec(db, sql, callback, firstValue, nullptr) == SQLITE_OK;
}

// sqlite reads a null pointer as SQL NULL, which an empty view may carry.
const char* TextData(std::string_view text) {
  return text.data() != nullptr ? text.data() : "";
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return sqlite3_bind_text(statement, index, TextData(text), static_cast<int>(text.size()),
                           SQLITE_STATIC) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

}  // namespace

// Leaves a reused statement reset and unbound however the call returns.
class PrefStore::Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : m_statement(statement) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() {
    if (m_statement == nullptr) return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  sqlite3_stmt* get() const { return m_statement; }
  explicit operator bool() const { return m_statement != nullptr; }

 private:
  sqlite3_stmt* m_statement;
};

std::string PrefStore::PathIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / kFileName).string();
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, Durability durability) {
  std::unique_ptr<PrefStore> store(new PrefStore);
  std::string error;
  int code = SQLITE_OK;
  if (path != kMemoryPath) {
    bool ready = true;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(parent, ec);
      if (ec) {
        Log::Error("Save store: cannot create the directory " + parent.string() + ": " +
                   ec.message());
        ready = false;
      }
    }
    if (ready) {
      const bool existed = Exists(path);
      const bool headerOk = !existed || HasDatabaseHeader(path, error);
      if (headerOk && store->OpenAt(path, durability, error, code)) return store;
      if (existed && (!headerOk || IsDamage(code))) {
        Log::Error("Save store " + path + " is damaged or unreadable (" + error +
                   "); starting a fresh one");
        const std::string aside = MoveAside(path);
        if (!aside.empty()) {
          Log::Error("Save store: the damaged file is kept as " + aside);
          if (store->OpenAt(path, durability, error, code)) return store;
        }
      }
      Log::Error("Save store: cannot open " + path + " (" + error + ")");
    }
    Log::Error("Save store: nothing will be kept after this run; using a store in memory");
  }
  if (!store->OpenAt(kMemoryPath, durability, error, code)) {
    Log::Error("Save store: cannot create even a store in memory (" + error + ")");
  }
  store->m_inMemory = true;
  return store;
}

bool PrefStore::OpenAt(const std::string& path, Durability durability, std::string& error,
                       int& code) {
  Close();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
  auto fail = [&] {
    if (m_db != nullptr) {
      error = sqlite3_errmsg(m_db);
      if (code == SQLITE_OK) code = sqlite3_extended_errcode(m_db);
    } else {
      error = sqlite3_errstr(code);
    }
    Close();
    return false;
  };
  if (code != SQLITE_OK) return fail();
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, 3000);

  // The first read of the file; the store is small, so a structural check at start-up is cheap
  // and finds damage that a header read would miss.
  std::string check;
  if (!Exec(m_db, "PRAGMA quick_check", &check)) return fail();
  if (check != "ok") {
    error = "integrity check: " + check;
    code = SQLITE_CORRUPT;
    Close();
    return false;
  }
  if (!Exec(m_db, kSchema)) return fail();

  struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {{&m_get, kGetSql},
                    {&m_set, kSetSql},
                    {&m_delete, kDeleteSql},
                    {&m_deleteAll, kDeleteAllSql},
                    {&m_list, kListSql}};
  for (auto& s : statements) {
    if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) !=
        SQLITE_OK) {
      return fail();
    }
  }
  // Only a store that passed the checks above is switched to WAL, so a file moved aside is
  // exactly the file that was found.
  std::string mode;
  if (!Exec(m_db, "PRAGMA journal_mode = WAL", &mode)) return fail();
  if (path != kMemoryPath && mode != "wal") {
    Log::Warning("Save store " + path + ": journal mode is " + mode + ", not wal");
  }
  // In WAL mode NORMAL has the commit in the log file before the write returns, so a killed
  // process loses nothing; only a power cut may drop the last commits (never corrupt the store).
  if (!Exec(m_db, durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                                 : "PRAGMA synchronous = NORMAL")) {
    return fail();
  }
  m_path = path;
  return true;
}

void PrefStore::Close() {
  for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll, &m_list}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (m_db != nullptr) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

PrefStore::~PrefStore() {
  Close();
}

void PrefStore::LogFailure(std::string_view what) const {
  std::string message = "Save store: " + std::string(what) + " failed";
  if (m_db != nullptr) {
    message += ": ";
    message += sqlite3_errmsg(m_db);
  } else {
    message += ": no store";
  }
  Log::Error(message);
}

bool PrefStore::Run(sqlite3_stmt* statement, std::string_view what) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) {
    if (statement != m_get && statement != m_list) ++m_writes;
    return true;
  }
  LogFailure(what);
  return false;
}

int PrefStore::GetInt(std::string_view key, int def) {
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return def;
  const int rc = sqlite3_step(get.get());
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(get.get(), 0) != SQLITE_INTEGER) return def;
    const sqlite3_int64 value = sqlite3_column_int64(get.get(), 0);
    // Only SetInt writes integers, so a wider one came from outside; it is not ours to narrow.
    if (value < INT_MIN || value > INT_MAX) return def;
    return static_cast<int>(value);
  }
  if (rc != SQLITE_DONE) LogFailure("reading an integer");
  return def;
}

std::string PrefStore::GetString(std::string_view key, const std::string& def) {
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return def;
  const int rc = sqlite3_step(get.get());
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(get.get(), 0) != SQLITE_TEXT) return def;
    return ColumnText(get.get(), 0);
  }
  if (rc != SQLITE_DONE) LogFailure("reading a text");
  return def;
}

bool PrefStore::HasKey(std::string_view key) {
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return false;
  const int rc = sqlite3_step(get.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("looking up a key");
  return rc == SQLITE_ROW;
}

bool PrefStore::SetInt(std::string_view key, int value) {
  Statement set(m_set);
  if (!set || !BindText(set.get(), 1, key) ||
      sqlite3_bind_int64(set.get(), 2, value) != SQLITE_OK) {
    LogFailure("writing an integer");
    return false;
  }
  return Run(set.get(), "writing an integer");
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  Statement set(m_set);
  if (!set || !BindText(set.get(), 1, key) || !BindText(set.get(), 2, value)) {
    LogFailure("writing a text");
    return false;
  }
  return Run(set.get(), "writing a text");
}

bool PrefStore::DeleteKey(std::string_view key) {
  Statement del(m_delete);
  if (!del || !BindText(del.get(), 1, key)) {
    LogFailure("deleting a key");
    return false;
  }
  return Run(del.get(), "deleting a key");
}

bool PrefStore::DeleteAll() {
  Statement del(m_deleteAll);
  if (!del) {
    LogFailure("deleting every key");
    return false;
  }
  return Run(del.get(), "deleting every key");
}

PrefStore::Transaction::Transaction(PrefStore& store) : m_store(store) {
  if (m_store.m_transactionDepth++ > 0 || m_store.m_db == nullptr) return;
  if (!Exec(m_store.m_db, "BEGIN IMMEDIATE")) m_store.LogFailure("starting a transaction");
}

PrefStore::Transaction::~Transaction() {
  if (--m_store.m_transactionDepth > 0 || m_store.m_db == nullptr) return;
  if (sqlite3_get_autocommit(m_store.m_db) != 0) return;  // the begin failed: nothing to commit
  if (!Exec(m_store.m_db, "COMMIT")) {
    m_store.LogFailure("committing a transaction");
    Exec(m_store.m_db, "ROLLBACK");
  }
}

PrefStore::Entry PrefStore::ReadEntry(sqlite3_stmt* statement, std::string key, int valueColumn) {
  Entry entry;
  entry.key = std::move(key);
  if (sqlite3_column_type(statement, valueColumn) == SQLITE_INTEGER) {
    entry.kind = Kind::Int;
    const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
    entry.intValue = value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
  } else {
    entry.kind = Kind::Text;
    entry.textValue = ColumnText(statement, valueColumn);
  }
  return entry;
}

std::optional<PrefStore::Entry> PrefStore::Find(std::string_view key) {
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return std::nullopt;
  const int rc = sqlite3_step(get.get());
  if (rc == SQLITE_ROW) return ReadEntry(get.get(), std::string(key), 0);
  if (rc != SQLITE_DONE) LogFailure("reading a key");
  return std::nullopt;
}

std::vector<PrefStore::Entry> PrefStore::List() {
  std::vector<Entry> entries;
  Statement list(m_list);
  if (!list) return entries;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
    entries.push_back(ReadEntry(list.get(), ColumnText(list.get(), 0), 1));
  }
  if (rc != SQLITE_DONE) LogFailure("listing the keys");
  return entries;
}

}  // namespace engine
