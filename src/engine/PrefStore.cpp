#include "engine/PrefStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Date.h"
#include "engine/DatabaseFile.h"
#include "engine/Log.h"
#include "engine/WalOwner.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryPath = ":memory:";

// How long a statement waits for another connection's lock before it gives up.
constexpr int kBusyMilliseconds = 3000;

// Typeless value column: SQLite keeps exactly the integer or text it was given, and the check keeps
// anything else out. WITHOUT ROWID because the key is the only lookup.
constexpr const char* kColumns =
    " ("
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

// The commit hook checkpoints in place of SQLite's automatic checkpoint, so that it can keep the
// owner record (see WalOwner). Past this many frames (about 1 MiB of pages) the log is copied into
// the database and cut back to nothing: on a small disk a log left at SQLite's default of 1000
// frames takes 4 MiB that the saves need.
constexpr int kCheckpointFrames = 256;
// What a log that restarts keeps of its file when the truncating checkpoint could not cut it (a
// reader beside the game held it).
constexpr int kLogBytesKept = kCheckpointFrames * 4096;

// The file refuses the write by its own rules (a trigger or a table that is not ours, say): no
// retry can store it, so it is not kept to hold up every later write.
bool IsRefusal(int code) {
  switch (code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
      return true;
    default:
      return false;
  }
}

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string CodeName(int code) {
  static const std::map<int, const char*> names = {
      {SQLITE_ERROR, "SQLITE_ERROR"},
      {SQLITE_BUSY, "SQLITE_BUSY"},
      {SQLITE_BUSY_RECOVERY, "SQLITE_BUSY_RECOVERY"},
      {SQLITE_BUSY_SNAPSHOT, "SQLITE_BUSY_SNAPSHOT"},
      {SQLITE_LOCKED, "SQLITE_LOCKED"},
      {SQLITE_NOMEM, "SQLITE_NOMEM"},
      {SQLITE_READONLY, "SQLITE_READONLY"},
      {SQLITE_READONLY_RECOVERY, "SQLITE_READONLY_RECOVERY"},
      {SQLITE_READONLY_CANTLOCK, "SQLITE_READONLY_CANTLOCK"},
      {SQLITE_READONLY_ROLLBACK, "SQLITE_READONLY_ROLLBACK"},
      {SQLITE_READONLY_DBMOVED, "SQLITE_READONLY_DBMOVED"},
      {SQLITE_READONLY_CANTINIT, "SQLITE_READONLY_CANTINIT"},
      {SQLITE_READONLY_DIRECTORY, "SQLITE_READONLY_DIRECTORY"},
      {SQLITE_IOERR, "SQLITE_IOERR"},
      {SQLITE_IOERR_READ, "SQLITE_IOERR_READ"},
      {SQLITE_IOERR_SHORT_READ, "SQLITE_IOERR_SHORT_READ"},
      {SQLITE_IOERR_WRITE, "SQLITE_IOERR_WRITE"},
      {SQLITE_IOERR_FSYNC, "SQLITE_IOERR_FSYNC"},
      {SQLITE_IOERR_TRUNCATE, "SQLITE_IOERR_TRUNCATE"},
      {SQLITE_IOERR_FSTAT, "SQLITE_IOERR_FSTAT"},
      {SQLITE_IOERR_LOCK, "SQLITE_IOERR_LOCK"},
      {SQLITE_IOERR_DELETE, "SQLITE_IOERR_DELETE"},
      {SQLITE_IOERR_SHMOPEN, "SQLITE_IOERR_SHMOPEN"},
      {SQLITE_IOERR_SHMSIZE, "SQLITE_IOERR_SHMSIZE"},
      {SQLITE_IOERR_SHMLOCK, "SQLITE_IOERR_SHMLOCK"},
      {SQLITE_IOERR_SHMMAP, "SQLITE_IOERR_SHMMAP"},
      {SQLITE_CORRUPT, "SQLITE_CORRUPT"},
      {SQLITE_CANTOPEN, "SQLITE_CANTOPEN"},
      {SQLITE_FULL, "SQLITE_FULL"},
      {SQLITE_NOTADB, "SQLITE_NOTADB"},
      {SQLITE_PERM, "SQLITE_PERM"},
  };
  const auto it = names.find(code);
  if (it != names.end()) return it->second;
  return "code " + std::to_string(code);
}

// A full disk often reaches SQLite as an I/O error (growing the shared memory of the log, say).
bool DiskIsFull(const std::string& path) {
  if (path.empty() || path == kMemoryPath) return false;
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  struct statvfs st;
  return statvfs(dir.c_str(), &st) == 0 && st.f_bavail == 0;
}

PrefStore::Trouble::Kind KindOf(int code, const std::string& path) {
  using TroubleKind = PrefStore::Trouble::Kind;
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return TroubleKind::ReadOnly;
    case SQLITE_FULL:
      return TroubleKind::Full;
    case SQLITE_IOERR:
      // Growing the log's shared memory fails only for want of space.
      if (code == SQLITE_IOERR_SHMSIZE) return TroubleKind::Full;
      return DiskIsFull(path) ? TroubleKind::Full : TroubleKind::Io;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return TroubleKind::Locked;
    default:
      return DiskIsFull(path) ? TroubleKind::Full : TroubleKind::Io;
  }
}

// The reason as the player's message and the exit lines give it: a full disk says so first,
// whatever SQLite's words for it were.
std::string Reason(PrefStore::Trouble::Kind kind, const std::string& detail) {
  if (kind != PrefStore::Trouble::Kind::Full) return detail;
  return "the disk is full (" + detail + ")";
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
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// "<time>" or "<time>-<n>": the first stamp for which none of the names made from it is taken.
template <class Names>
std::string FreeStamp(Names names) {
  const std::string time = TimeStamp();
  std::string stamp = time;
  for (int n = 1;; ++n) {
    bool taken = false;
    for (const std::string& name : names(stamp))
      taken = taken || Exists(name);
    if (!taken) return stamp;
    stamp = time + "-" + std::to_string(n);
  }
}

// Renames the store and its journal companions to "<path>.damaged-<time>[-n]"; returns the new
// name of the main file, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
  const std::string target = path + ".damaged-" + FreeStamp([&](const std::string& stamp) {
                               const std::string base = path + ".damaged-" + stamp;
                               return std::vector<std::string>{base, base + "-wal"};
                             });
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Save store: cannot move the damaged file " + path + " aside: " + ec.message());
    return "";
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      // A stale companion must not be replayed into the fresh store.
      Log::Error("Save store: cannot move " + path + suffix + " aside: " + ec.message());
      fs::remove(path + suffix, ec);
    }
  }
  fs::remove(WalOwner::RecordPath(path), ec);
  return target;
}

// Renames a log that belongs to another database, and its shared memory, to
// "<path>-wal.stale-<time>[-n]" and "<path>-shm.stale-..."; returns the log's new name, or ""
// when it could not be moved.
std::string SetAsideLog(const std::string& path) {
  const std::string stamp =
      ".stale-" + FreeStamp([&](const std::string& time) {
        return std::vector<std::string>{path + "-wal.stale-" + time, path + "-shm.stale-" + time};
      });
  const std::string wal = path + "-wal" + stamp;
  std::error_code ec;
  fs::rename(path + "-wal", wal, ec);
  if (ec) {
    Log::Error("Save store: cannot move the stale log " + path + "-wal aside: " + ec.message());
    return "";
  }
  if (Exists(path + "-shm")) {
    fs::rename(path + "-shm", path + "-shm" + stamp, ec);
    // Without its log the shared memory is rebuilt by the next open; a leftover is harmless.
    if (ec) fs::remove(path + "-shm", ec);
  }
  return wal;
}

enum class FileState { Missing, Database, Damaged, Unreadable };

// Checked before SQLite opens the file: SQLite would treat a log beside a file that is not a
// database as its own and delete it on close, and that log belongs with the damaged copy. A file
// that cannot be read is not damaged: the disk or the permissions are at fault, not the file.
FileState InspectFile(const std::string& path, std::string& detail) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return FileState::Missing;
  if (ec) {
    detail = "cannot look at the file: " + ec.message();
    return FileState::Unreadable;
  }
  if (fs::is_directory(status)) {
    detail = "a directory is in its place";
    return FileState::Damaged;
  }
  if (!fs::is_regular_file(status)) {
    detail = "not a regular file";
    return FileState::Unreadable;
  }
  if (fs::file_size(path, ec) == 0 && !ec) return FileState::Database;
  DatabaseFile file(path);
  if (!file.IsOpen()) {
    detail = "cannot read the file: " + file.Error();
    return FileState::Unreadable;
  }
  static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero
  std::string header;
  if (!file.Read(0, sizeof kMagic, header)) {
    detail = "cannot read the file";
    return FileState::Unreadable;
  }
  if (header.size() != sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    detail = "file is not a database";
    return FileState::Damaged;
  }
  return FileState::Database;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Whether "<path>-wal" holds more than a header.
bool LogHasFrames(const std::string& path) {
  std::error_code ec;
  return IsRegularFile(path + "-wal") && fs::file_size(path + "-wal", ec) > 32 && !ec;
}

// "file:" URI of path with a query, for the open modes only a URI can ask for.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  if (!path.empty() && path[0] == '/') uri += "//";  // an empty authority before an absolute path
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || (byte != 0 && std::strchr("/-._~", byte) != nullptr)) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

int ExecCode(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  auto callback = [](void* out, int columns, char** values, char**) -> int {
    auto* text = static_cast<std::string*>(out);
    if (text != nullptr && text->empty() && columns > 0 && values[0] != nullptr) *text = values[0];
    return 0;
  };
  return sqlite3_exec(db, sql, callback, firstValue, nullptr);
}

bool Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  return ExecCode(db, sql, firstValue) == SQLITE_OK;
}

// Undoes a transaction SQLite has not already undone.
void RollBack(sqlite3* db) {
  if (db != nullptr && sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
}

// One real write that changes nothing: the header's user version, rewritten with its own value.
int ProbeWrite(sqlite3* db) {
  std::string version;
  const int rc = ExecCode(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return rc;
  const std::string sql = "PRAGMA user_version = " + (version.empty() ? "0" : version);
  return ExecCode(db, sql.c_str());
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

// One write as the caller made it; the views live as long as the call.
struct PrefStore::Change {
  enum class Op { Set, Delete, DeleteAll };
  Op op = Op::Set;
  std::string_view key;
  Kind kind = Kind::Int;
  int intValue = 0;
  std::string_view text;
};

// Writes not in the file yet: the latest value or deletion per key, after an optional deletion of
// every key. The waiting writes of the store, and the writes of its open transaction.
struct PrefStore::Changes {
  bool clearAll = false;
  std::map<std::string, std::optional<Entry>, std::less<>> keys;  // nullopt: deleted

  bool Empty() const { return !clearAll && keys.empty(); }
  std::size_t Size() const { return keys.size() + (clearAll ? 1 : 0); }
  void Clear() {
    clearAll = false;
    keys.clear();
  }
  void Add(const Change& change) {
    switch (change.op) {
      case Change::Op::DeleteAll:
        Clear();
        clearAll = true;
        return;
      case Change::Op::Delete:
        Put(change.key, std::nullopt);
        return;
      case Change::Op::Set: {
        Entry entry;
        entry.key = std::string(change.key);
        entry.kind = change.kind;
        entry.intValue = change.kind == Kind::Int ? change.intValue : 0;
        if (change.kind == Kind::Text) entry.textValue = std::string(change.text);
        Put(change.key, std::move(entry));
        return;
      }
    }
  }
  // Adds writes made after these.
  void Append(Changes&& later) {
    if (later.clearAll) {
      Clear();
      clearAll = true;
    }
    for (auto& [key, value] : later.keys)
      keys.insert_or_assign(key, std::move(value));
  }

 private:
  void Put(std::string_view key, std::optional<Entry> value) {
    const auto it = keys.find(key);
    if (it != keys.end()) {
      it->second = std::move(value);
    } else {
      keys.emplace(std::string(key), std::move(value));
    }
  }
};

struct PrefStore::Outcome {
  // WriteRefused: the file reads, the connection is open, the first write failed with code.
  enum class Result { Ok, WriteRefused, Damaged, Failed };
  Result result = Result::Ok;
  int code = SQLITE_OK;
  std::string message;
};

PrefStore::PrefStore() : m_pending(std::make_unique<Changes>()) {}

std::string PrefStore::PathIn(const std::string& dataDir) {
  return (fs::path(dataDir) / kFileName).string();
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, Durability durability,
                                           Access access, const char* vfs) {
  std::unique_ptr<PrefStore> store(new PrefStore);
  store->m_durability = durability;
  store->m_access = access;
  store->m_vfs = vfs != nullptr ? vfs : "";
  store->m_filePath = path;
  if (path == kMemoryPath) {
    const Outcome memory = store->OpenAt(kMemoryPath, Mode::Memory);
    if (memory.result != Outcome::Result::Ok) {
      Log::Error("Save store: cannot create a store in memory (" + memory.message + ")");
    }
    store->m_inMemory = true;
    store->m_readOnly = access == Access::ReadOnly;
    if (store->m_readOnly) store->m_trouble = {Trouble::Kind::ReadOnly, "opened read-only"};
    return store;
  }
  if (access == Access::ReadOnly) {
    store->OpenForReading(path);
  } else {
    store->OpenReadWrite(path);
  }
  return store;
}

void PrefStore::OpenReadWrite(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      FallBackToMemory("cannot create the directory " + parent.string() + ": " + ec.message());
      return;
    }
  }
  std::string detail;
  const FileState state = InspectFile(path, detail);
  if (state == FileState::Damaged) {
    StartFresh(path, detail);
    return;
  }
  if (state == FileState::Unreadable) {
    // Not SQLite's to try either (a pipe would block it); the file stays as it is.
    FallBackToMemory(detail);
    return;
  }
  if (state == FileState::Database) {
    if (!SetAsideForeignLog(path)) {
      // SQLite must not see that log: read the database file alone.
      const Trouble why{Trouble::Kind::ReadOnly,
                        "opened read-only without its write-ahead log, which belongs to another "
                        "database and could not be set aside"};
      if (OpenAt(path, Mode::Immutable).result == Outcome::Result::Ok) {
        m_readOnly = true;
        m_trouble = why;
        Log::Error("Save store " + path + ": " + why.reason);
      } else {
        FallBackToMemory(why.reason);
      }
      return;
    }
  }

  // No record while SQLite opens the file: a crash now leaves a log that is trusted.
  WalOwner::Forget(path, m_durability == Durability::Full);
  const Outcome rw = OpenAt(path, Mode::ReadWrite);
  if (rw.result == Outcome::Result::Ok) {
    m_recordsOwner = true;
    WalOwner::Record(path, m_durability == Durability::Full, m_db);
    return;
  }
  if (rw.result == Outcome::Result::Damaged) {
    StartFresh(path, rw.message);
    return;
  }
  Trouble why{KindOf(rw.code, path), rw.message};
  if (rw.result == Outcome::Result::WriteRefused) {
    if (why.kind != Trouble::Kind::ReadOnly) {
      // A full disk or a lock: the file reads, and later writes are retried on this connection.
      m_recordsOwner = true;
      WalOwner::Record(path, m_durability == Durability::Full, m_db);
      m_trouble = {why.kind, Reason(why.kind, why.reason)};
      Log::Error("Save store " + path + " cannot be written for now (" + m_trouble.reason +
                 "); writes wait in memory until it can");
      return;
    }
    Close();
  }
  const Outcome ro = OpenReadOnlyFallback(path, true, why);
  if (ro.result == Outcome::Result::Ok) return;
  if (ro.result == Outcome::Result::Damaged) {
    StartFresh(path, ro.message);
    return;
  }
  FallBackToMemory(state == FileState::Unreadable ? detail : rw.message);
}

bool PrefStore::SetAsideForeignLog(const std::string& path) {
  const WalOwner::Finding log = WalOwner::Inspect(path);
  if (log.verdict == WalOwner::Verdict::Belongs) return true;
  Log::Error("Save store " + path + ": the write-ahead log beside it belongs to another " +
             "database (" + log.reason + "); setting it aside instead of replaying it");
  const std::string aside = SetAsideLog(path);
  if (aside.empty()) return false;
  Log::Error("Save store: the stale log is kept as " + aside);
  return true;
}

PrefStore::Outcome PrefStore::OpenReadOnlyFallback(const std::string& path, bool mayCreate,
                                                   const Trouble& why) {
  std::vector<Mode> modes;
  // Plain read-only may create the log and its shared memory; readonly_shm uses them only when
  // both are there; immutable reads the database file alone.
  if (mayCreate) modes.push_back(Mode::ReadOnly);
  if (IsRegularFile(path + "-wal") && Exists(path + "-shm")) modes.push_back(Mode::ReadOnlyShm);
  modes.push_back(Mode::Immutable);
  Outcome outcome;
  outcome.result = Outcome::Result::Failed;
  for (const Mode mode : modes) {
    outcome = OpenAt(path, mode);
    if (outcome.result == Outcome::Result::Damaged) {
      // Without its log, a file caught in the middle of a checkpoint may read as damaged and is
      // not: that verdict needs the log.
      if (mode != Mode::Immutable || !LogHasFrames(path)) return outcome;
      outcome.result = Outcome::Result::Failed;
    }
    if (outcome.result != Outcome::Result::Ok) continue;
    m_readOnly = true;
    // A full disk is named as such: the player can free space, and the store then reopens.
    m_trouble = {why.kind, why.kind == Trouble::Kind::Full ? Reason(why.kind, why.reason)
                                                           : "opened read-only: " + why.reason};
    Log::Error("Save store " + path + " cannot be written (" + why.reason +
               "); it is open read-only and keeps the save, nothing of this run reaches it");
    if (mode == Mode::Immutable && LogHasFrames(path)) {
      Log::Warning("Save store " + path + ": read without its write-ahead log, whose latest " +
                   "saves are not shown");
    }
    return outcome;
  }
  return outcome;
}

void PrefStore::OpenForReading(const std::string& path) {
  m_readOnly = true;
  std::string detail;
  const FileState state = InspectFile(path, detail);
  if (state == FileState::Missing) {
    FallBackToMemory("there is no store at " + path);
    return;
  }
  if (state != FileState::Database) {
    FallBackToMemory(state == FileState::Damaged ? "the store is damaged (" + detail + ")"
                                                 : detail);
    return;
  }
  // Never creates a file: the log is read through its existing shared memory, else not at all.
  const WalOwner::Finding log = WalOwner::Inspect(path);
  const bool hasLog = IsRegularFile(path + "-wal");
  std::vector<Mode> modes;
  if (log.verdict == WalOwner::Verdict::Foreign) {
    Log::Warning("Save store " + path + ": the write-ahead log beside it belongs to another " +
                 "database (" + log.reason + "); reading the database file alone");
  } else if (hasLog && Exists(path + "-shm")) {
    modes.push_back(Mode::ReadOnlyShm);
  } else if (hasLog) {
    Log::Warning("Save store " + path + ": its write-ahead log has no shared memory; reading " +
                 "the database file alone");
  }
  modes.push_back(Mode::Immutable);
  Outcome outcome;
  for (const Mode mode : modes) {
    outcome = OpenAt(path, mode);
    if (outcome.result == Outcome::Result::Ok) {
      m_trouble = {Trouble::Kind::ReadOnly, "opened read-only"};
      return;
    }
    if (outcome.result == Outcome::Result::Damaged) {
      FallBackToMemory("the store is damaged (" + outcome.message + "); it is left as it is");
      return;
    }
  }
  FallBackToMemory(outcome.message);
}

void PrefStore::StartFresh(const std::string& path, const std::string& why) {
  Log::Error("Save store " + path + " is damaged (" + why + "); starting a fresh one");
  const std::string aside = MoveAside(path);
  if (aside.empty()) {
    FallBackToMemory("the damaged store could not be moved aside");
    return;
  }
  Log::Error("Save store: the damaged file is kept as " + aside);
  std::vector<Entry> rows = ReadableRows(aside);
  const Outcome fresh = OpenAt(path, Mode::ReadWrite);
  const Trouble::Kind kind = KindOf(fresh.code, path);
  if (fresh.result == Outcome::Result::Ok ||
      (fresh.result == Outcome::Result::WriteRefused && kind != Trouble::Kind::ReadOnly)) {
    m_recordsOwner = true;
    WalOwner::Record(path, m_durability == Durability::Full, m_db);
    if (fresh.result == Outcome::Result::WriteRefused) m_trouble = {kind, fresh.message};
    m_repair = {true, rows.size(), aside};
    {
      Transaction copy(*this);
      for (const Entry& row : rows) {
        if (row.kind == Kind::Int) {
          SetInt(row.key, row.intValue);
        } else {
          SetString(row.key, row.textValue);
        }
      }
    }
    Log::Error("Save store " + path + ": " + std::to_string(rows.size()) +
               " readable values of the damaged file were copied into the fresh one; what the " +
               "damage took is lost");
    return;
  }
  Close();
  FallBackToMemory("cannot create a fresh store (" + fresh.message + ")");
}

std::vector<PrefStore::Entry> PrefStore::ReadableRows(const std::string& path) const {
  std::vector<Entry> rows;
  // Reading makes the log's files when the copy had none; they are not part of what is kept.
  std::vector<std::string> made;
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path + suffix)) made.push_back(path + suffix);
  }
  sqlite3* db = nullptr;
  const char* vfs = m_vfs.empty() ? nullptr : m_vfs.c_str();
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs);
  sqlite3_stmt* scan = nullptr;
  sqlite3_stmt* find = nullptr;
  // A scan walks the pages and finds rows that a lookup by key misses; where one key is there
  // twice, the row its lookup finds is the one the store has been using.
  if (opened == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &scan, nullptr) == SQLITE_OK) {
    sqlite3_prepare_v2(db, kGetSql, -1, &find, nullptr);
    std::map<std::string, Entry> byKey;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      const int type = sqlite3_column_type(scan, 1);
      if (sqlite3_column_type(scan, 0) != SQLITE_TEXT ||
          (type != SQLITE_INTEGER && type != SQLITE_TEXT)) {
        continue;
      }
      std::string key = ColumnText(scan, 0);
      if (byKey.count(key) != 0) continue;
      Entry entry = ReadEntry(scan, key, 1);
      if (find != nullptr && BindText(find, 1, key) && sqlite3_step(find) == SQLITE_ROW) {
        const int found = sqlite3_column_type(find, 0);
        if (found == SQLITE_INTEGER || found == SQLITE_TEXT) entry = ReadEntry(find, key, 0);
      }
      if (find != nullptr) sqlite3_reset(find);
      byKey.emplace(std::move(key), std::move(entry));
    }
    for (auto& [key, entry] : byKey)
      rows.push_back(std::move(entry));
  }
  sqlite3_finalize(find);
  sqlite3_finalize(scan);
  sqlite3_close_v2(db);
  for (const std::string& file : made) {
    std::error_code ec;
    fs::remove(file, ec);
  }
  return rows;
}

void PrefStore::FallBackToMemory(const std::string& why) {
  Log::Error("Save store " + m_filePath + ": " + why +
             "; using a store in memory, nothing of this run will be kept");
  const Outcome memory = OpenAt(kMemoryPath, Mode::Memory);
  if (memory.result != Outcome::Result::Ok) {
    Log::Error("Save store: cannot create even a store in memory (" + memory.message + ")");
  }
  m_inMemory = true;
  m_readOnly = m_access == Access::ReadOnly;
  m_trouble = {Trouble::Kind::InMemory, why};
}

PrefStore::Outcome PrefStore::OpenAt(const std::string& path, Mode mode) {
  Close();
  int flags = SQLITE_OPEN_READONLY;
  std::string name = path;
  switch (mode) {
    case Mode::ReadWrite:
    case Mode::Memory:
      flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case Mode::ReadOnly:
      break;
    case Mode::ReadOnlyShm:
      flags |= SQLITE_OPEN_URI;
      name = FileUri(path, "readonly_shm=1");
      break;
    case Mode::Immutable:
      flags |= SQLITE_OPEN_URI;
      name = FileUri(path, "immutable=1");
      break;
  }
  const char* vfs = mode == Mode::Memory || m_vfs.empty() ? nullptr : m_vfs.c_str();
  const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, vfs);

  Outcome outcome;
  auto fail = [&](std::string_view step, Outcome::Result result = Outcome::Result::Failed) {
    outcome.code = m_db != nullptr ? sqlite3_extended_errcode(m_db) : rc;
    if (outcome.code == SQLITE_OK) outcome.code = rc != SQLITE_OK ? rc : SQLITE_ERROR;
    const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    outcome.message = std::string(step) + ": " + message + " (" + CodeName(outcome.code) + ")";
    outcome.result = IsCorruption(outcome.code) ? Outcome::Result::Damaged : result;
    Close();
    return outcome;
  };
  if (rc != SQLITE_OK) return fail("opening");
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, kBusyMilliseconds);

  // The first read of the file. The full check, not the quick one: only it sees keys out of
  // order, which make lookups miss rows that are there and read defaults in their place. The
  // store is a few hundred rows, so it costs little at start-up.
  std::string check;
  if (!Exec(m_db, "PRAGMA integrity_check(1)", &check)) return fail("reading");
  if (check != "ok") {
    outcome.code = SQLITE_CORRUPT;
    outcome.message = "integrity check: " + check;
    outcome.result = Outcome::Result::Damaged;
    Close();
    return outcome;
  }
  // An error about the table itself (a foreign "prefs" of another shape) is damage; anything else
  // (cannot write it, busy) is not.
  const bool writable = mode == Mode::ReadWrite || mode == Mode::Memory;
  if (writable) {
    const std::string schema = std::string("CREATE TABLE IF NOT EXISTS prefs") + kColumns;
    if (ExecCode(m_db, schema.c_str()) != SQLITE_OK) {
      const bool schemaError = (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_ERROR;
      return fail("creating the table",
                  schemaError ? Outcome::Result::Damaged : Outcome::Result::Failed);
    }
  } else if (sqlite3_table_column_metadata(m_db, "main", "prefs", nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A store never written holds no table; reads find an empty one.
    const std::string schema = std::string("CREATE TEMP TABLE prefs") + kColumns;
    if (!Exec(m_db, schema.c_str())) return fail("creating an empty table");
  }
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
      const bool schemaError = (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_ERROR;
      return fail("checking the table",
                  schemaError ? Outcome::Result::Damaged : Outcome::Result::Failed);
    }
  }
  m_path = path;
  m_mode = mode;
  if (!writable) return outcome;

  // Only a store that passed the checks above is switched to WAL, so a file moved aside is
  // exactly the file that was found.
  std::string journal;
  if (!Exec(m_db, "PRAGMA journal_mode = WAL", &journal)) return fail("switching to WAL");
  if (mode != Mode::Memory && journal != "wal") {
    Log::Warning("Save store " + path + ": journal mode is " + journal + ", not wal");
  }
  // In WAL mode NORMAL has the commit in the log file before the write returns, so a killed
  // process loses nothing; only a power cut may drop the last commits (never corrupt the store).
  if (!Exec(m_db, m_durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                                   : "PRAGMA synchronous = NORMAL")) {
    return fail("setting the durability");
  }
  if (mode == Mode::Memory) return outcome;
  const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kLogBytesKept);
  if (!Exec(m_db, limit.c_str())) return fail("limiting the log");
  sqlite3_wal_hook(m_db, &PrefStore::OnCommit, this);
  // Reading is not writing: a read-only file, a full disk, a lock show only when a write is tried.
  if (sqlite3_db_readonly(m_db, "main") == 1) {
    outcome.result = Outcome::Result::WriteRefused;
    outcome.code = SQLITE_READONLY;
    outcome.message = "the file opened read-only (SQLITE_READONLY)";
    return outcome;
  }
  if (ProbeWrite(m_db) != SQLITE_OK) {
    outcome.result = Outcome::Result::WriteRefused;
    outcome.code = sqlite3_extended_errcode(m_db);
    outcome.message =
        std::string("first write: ") + sqlite3_errmsg(m_db) + " (" + CodeName(outcome.code) + ")";
  }
  return outcome;
}

void PrefStore::Close() {
  for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll, &m_list}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (m_db != nullptr) {
    // The last connection's close checkpoints: the owner record goes around it as around any.
    const bool durable = m_durability == Durability::Full;
    if (m_recordsOwner) WalOwner::Forget(m_path, durable);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    if (m_recordsOwner) WalOwner::Record(m_path, durable);
  }
  m_recordsOwner = false;
  m_recordDue = false;
  m_logFrames = 0;
}

bool PrefStore::ReopenReadWrite() {
  const Mode previous = m_mode;
  const Trouble before = m_trouble;
  // A log that belongs to another database must still not be replayed.
  if (!SetAsideForeignLog(m_filePath)) return false;
  // A read-only handle of this process would make the new one read-only too: close it first.
  Close();
  WalOwner::Forget(m_filePath, m_durability == Durability::Full);
  const Outcome outcome = OpenAt(m_filePath, Mode::ReadWrite);
  const Trouble::Kind kind = KindOf(outcome.code, m_filePath);
  if (outcome.result == Outcome::Result::Ok ||
      (outcome.result == Outcome::Result::WriteRefused && kind != Trouble::Kind::ReadOnly)) {
    m_recordsOwner = true;
    WalOwner::Record(m_filePath, m_durability == Durability::Full, m_db);
    m_readOnly = false;
    Log::Info("Save store " + m_filePath + " is open read-write again");
    if (outcome.result == Outcome::Result::WriteRefused) SetTrouble({kind, outcome.message});
    return true;
  }
  Close();
  if (OpenAt(m_filePath, previous).result == Outcome::Result::Ok ||
      OpenReadOnlyFallback(m_filePath, true, before).result == Outcome::Result::Ok) {
    m_trouble = before;
    return false;
  }
  FallBackToMemory("cannot open the file again (" + outcome.message + ")");
  return false;
}

int PrefStore::OnCommit(void* self, sqlite3*, const char*, int frames) {
  auto* store = static_cast<PrefStore*>(self);
  // The log started over (new salts) when it holds no more frames than after the last commit.
  const bool restarted = frames <= store->m_logFrames;
  store->m_logFrames = frames;
  if (store->m_recordsOwner && (restarted || store->m_recordDue)) {
    store->m_recordDue = false;
    WalOwner::Record(store->m_path, store->m_durability == Durability::Full, store->m_db);
  }
  if (frames >= kCheckpointFrames) store->Checkpoint();
  return SQLITE_OK;  // the commit stands whatever the checkpoint did
}

void PrefStore::Checkpoint() {
  // The record goes before the database file changes and comes back with the next commit, when
  // the log has started over.
  if (m_recordsOwner) WalOwner::Forget(m_path, m_durability == Durability::Full);
  // Never waits for a reader beside the game (`prefs get`): busy, the checkpoint copies what it
  // can and the log is cut back when it next restarts (journal_size_limit).
  sqlite3_busy_timeout(m_db, 0);
  const int rc =
      sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(m_db, kBusyMilliseconds);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) LogFailure("checkpointing the log");
  m_recordDue = true;
}

bool PrefStore::DiskFullNow() const {
  return m_db != nullptr &&
         KindOf(sqlite3_extended_errcode(m_db), m_filePath) == Trouble::Kind::Full;
}

PrefStore::~PrefStore() {
  if (!m_pending->Empty() && m_access == Access::ReadWrite) {
    RetryPending();
    if (!m_pending->Empty()) {
      Log::Error("Save store " + m_filePath + ": " + std::to_string(m_pending->Size()) +
                 " writes could not be stored and are lost (" + m_trouble.reason + ")");
    }
  }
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

void PrefStore::NoteFailure(std::string_view what) {
  const int code = m_db != nullptr ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
  const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : "no store";
  const Trouble::Kind kind = KindOf(code, m_filePath);
  SetTrouble(
      {kind, Reason(kind, std::string(what) + ": " + message + " (" + CodeName(code) + ")")});
}

void PrefStore::SetTrouble(Trouble trouble) {
  if (m_trouble.kind == Trouble::Kind::InMemory) return;  // nothing reaches a file anyway
  const bool changed = trouble.kind != m_trouble.kind;
  m_trouble = std::move(trouble);
  if (!changed) return;
  Log::Error("Save store " + m_filePath + ": " + m_trouble.reason +
             "; the writes wait in memory until they can be stored");
  TroubleChanged.Raise(m_trouble);
}

void PrefStore::ClearTrouble() {
  if (m_trouble.kind == Trouble::Kind::None || m_trouble.kind == Trouble::Kind::InMemory ||
      m_readOnly) {
    return;
  }
  m_trouble = {};
  Log::Info("Save store " + m_filePath + ": writes reach the file again");
  TroubleChanged.Raise(m_trouble);
}

bool PrefStore::Run(const Change& change) {
  bool bound = false;
  sqlite3_stmt* statement = nullptr;
  switch (change.op) {
    case Change::Op::Set:
      statement = m_set;
      break;
    case Change::Op::Delete:
      statement = m_delete;
      break;
    case Change::Op::DeleteAll:
      statement = m_deleteAll;
      break;
  }
  Statement s(statement);
  if (!s) return false;
  switch (change.op) {
    case Change::Op::Set:
      bound =
          BindText(s.get(), 1, change.key) &&
          (change.kind == Kind::Int ? sqlite3_bind_int64(s.get(), 2, change.intValue) == SQLITE_OK
                                    : BindText(s.get(), 2, change.text));
      break;
    case Change::Op::Delete:
      bound = BindText(s.get(), 1, change.key);
      break;
    case Change::Op::DeleteAll:
      bound = true;
      break;
  }
  if (!bound || sqlite3_step(s.get()) != SQLITE_DONE) return false;
  ++m_writes;
  return true;
}

bool PrefStore::RunAll(const Changes& changes) {
  if (changes.clearAll) {
    Change all;
    all.op = Change::Op::DeleteAll;
    if (!Run(all)) return false;
  }
  for (const auto& [key, value] : changes.keys) {
    Change change;
    change.key = key;
    if (value) {
      change.kind = value->kind;
      change.intValue = value->intValue;
      change.text = value->textValue;
    } else {
      change.op = Change::Op::Delete;
    }
    if (!Run(change)) return false;
  }
  return true;
}

bool PrefStore::Store(const Change& change, std::string_view what) {
  // A write that can never go through must not hold up every later one.
  const int limit = m_db != nullptr ? sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1) : INT_MAX;
  if (change.key.size() >= static_cast<std::size_t>(limit) ||
      change.text.size() >= static_cast<std::size_t>(limit)) {
    Log::Error("Save store: " + std::string(what) + " failed: the value is too big");
    return false;
  }
  if (m_transactionDepth > 0) {
    if (m_transactionRefused) return false;
    m_transaction->Add(change);
    if (!m_transactionLive) return false;
    if (Run(change)) return true;
    // The transaction is lost as a whole: undone here, its writes wait together, or none of
    // them when the file refuses this one.
    if (Refused(what)) {
      m_transactionRefused = true;
      m_transaction->Clear();
    } else {
      NoteFailure(what);
    }
    RollBack(m_db);
    m_transactionLive = false;
    return false;
  }
  if (!m_pending->Empty() || m_readOnly) {
    // In order: behind the writes that wait, and stored with them or not at all.
    m_pending->Add(change);
    return Flush(what);
  }
  if (Run(change) || (DiskFullNow() && FreeLogSpace() && Run(change))) {
    ClearTrouble();
    return true;
  }
  if (Refused(what)) return false;
  m_pending->Add(change);
  NoteFailure(what);
  return false;
}

bool PrefStore::Refused(std::string_view what) {
  if (m_db == nullptr || !IsRefusal(sqlite3_extended_errcode(m_db))) return false;
  LogFailure(std::string(what) + " (refused by the file, not kept)");
  return true;
}

bool PrefStore::Flush(std::string_view what) {
  if (m_pending->Empty()) return true;
  if (m_db == nullptr || m_readOnly) return false;
  if (FlushOnce(what)) return true;
  // The log may hold the space the writes need.
  return DiskFullNow() && FreeLogSpace() && FlushOnce(what);
}

bool PrefStore::FreeLogSpace() {
  RollBack(m_db);
  if (m_mode != Mode::ReadWrite || m_transactionDepth > 0) return false;
  Checkpoint();
  return true;
}

bool PrefStore::FlushOnce(std::string_view what) {
  RollBack(m_db);
  if (!Exec(m_db, "BEGIN IMMEDIATE")) {
    NoteFailure(what);
    return false;
  }
  if (!RunAll(*m_pending)) {
    if (Refused(what)) {
      // Never storable: keeping them would keep every later write out of the file as well.
      Log::Error("Save store " + m_filePath + ": dropped " + std::to_string(m_pending->Size()) +
                 " waiting writes that the file refuses");
      m_pending->Clear();
    } else {
      NoteFailure(what);
    }
    RollBack(m_db);
    return false;
  }
  if (!Exec(m_db, "COMMIT")) {
    NoteFailure(what);
    RollBack(m_db);
    return false;
  }
  Log::Info("Save store " + m_filePath + ": stored " + std::to_string(m_pending->Size()) +
            " writes that waited");
  m_pending->Clear();
  ClearTrouble();
  return true;
}

bool PrefStore::Probe(std::string_view what) {
  if (m_db == nullptr || m_readOnly) return false;
  if (ProbeWrite(m_db) != SQLITE_OK) {
    NoteFailure(what);
    return false;
  }
  ClearTrouble();
  return true;
}

bool PrefStore::RetryPending() {
  if (m_transactionDepth > 0) return !HasPending();
  if (m_access == Access::ReadOnly || m_inMemory) return m_pending->Empty() || Flush("storing");
  if (m_readOnly && !ReopenReadWrite()) return m_pending->Empty();
  if (!m_pending->Empty()) return Flush("storing the waiting writes");
  if (m_trouble.kind != Trouble::Kind::None) Probe("checking that writes go through");
  return true;
}

bool PrefStore::HasPending() const {
  return !m_pending->Empty() ||
         (m_transaction != nullptr && !m_transactionLive && !m_transaction->Empty());
}

PrefStore::Unsaved PrefStore::Lookup(std::string_view key) const {
  for (const Changes* layer : {m_transaction.get(), m_pending.get()}) {
    if (layer == nullptr) continue;
    const auto it = layer->keys.find(key);
    if (it != layer->keys.end()) return {true, it->second ? &*it->second : nullptr};
    if (layer->clearAll) return {true, nullptr};
  }
  return {};
}

int PrefStore::GetInt(std::string_view key, int def) {
  if (const Unsaved unsaved = Lookup(key); unsaved.decided) {
    return unsaved.entry != nullptr && unsaved.entry->kind == Kind::Int ? unsaved.entry->intValue
                                                                        : def;
  }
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
  if (const Unsaved unsaved = Lookup(key); unsaved.decided) {
    return unsaved.entry != nullptr && unsaved.entry->kind == Kind::Text ? unsaved.entry->textValue
                                                                         : def;
  }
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
  if (const Unsaved unsaved = Lookup(key); unsaved.decided) return unsaved.entry != nullptr;
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return false;
  const int rc = sqlite3_step(get.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("looking up a key");
  return rc == SQLITE_ROW;
}

bool PrefStore::SetInt(std::string_view key, int value) {
  Change change;
  change.key = key;
  change.kind = Kind::Int;
  change.intValue = value;
  return Store(change, "writing an integer");
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  Change change;
  change.key = key;
  change.kind = Kind::Text;
  change.text = value;
  return Store(change, "writing a text");
}

bool PrefStore::DeleteKey(std::string_view key) {
  Change change;
  change.op = Change::Op::Delete;
  change.key = key;
  return Store(change, "deleting a key");
}

bool PrefStore::DeleteAll() {
  Change change;
  change.op = Change::Op::DeleteAll;
  return Store(change, "deleting every key");
}

PrefStore::Transaction::Transaction(PrefStore& store) : m_store(store) {
  if (m_store.m_transactionDepth++ == 0) m_store.BeginTransaction();
}

PrefStore::Transaction::~Transaction() {
  if (--m_store.m_transactionDepth == 0) m_store.EndTransaction();
}

void PrefStore::BeginTransaction() {
  m_transaction = std::make_unique<Changes>();
  m_transactionLive = false;
  m_transactionRefused = false;
  if (m_db == nullptr || m_readOnly) return;  // every write of it waits
  // The writes that wait go first: while they cannot be stored, neither can these.
  if (!Flush("storing the waiting writes")) return;
  RollBack(m_db);
  if (!Exec(m_db, "BEGIN IMMEDIATE")) {
    NoteFailure("starting a transaction");
    return;
  }
  m_transactionLive = true;
}

void PrefStore::EndTransaction() {
  std::unique_ptr<Changes> writes = std::move(m_transaction);
  m_transactionRefused = false;
  if (m_transactionLive) {
    m_transactionLive = false;
    if (Exec(m_db, "COMMIT")) {
      if (!writes->Empty()) ClearTrouble();
      return;
    }
    const bool full = DiskFullNow();
    NoteFailure("committing a transaction");
    RollBack(m_db);
    if (full && !writes->Empty()) {
      // Stored again as one transaction once the log has given its space back.
      m_pending->Append(std::move(*writes));
      if (FreeLogSpace()) FlushOnce("committing a transaction again");
      return;
    }
  }
  if (!writes->Empty()) m_pending->Append(std::move(*writes));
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
  if (const Unsaved unsaved = Lookup(key); unsaved.decided) {
    if (unsaved.entry == nullptr) return std::nullopt;
    return *unsaved.entry;
  }
  Statement get(m_get);
  if (!get || !BindText(get.get(), 1, key)) return std::nullopt;
  const int rc = sqlite3_step(get.get());
  if (rc == SQLITE_ROW) return ReadEntry(get.get(), std::string(key), 0);
  if (rc != SQLITE_DONE) LogFailure("reading a key");
  return std::nullopt;
}

std::vector<PrefStore::Entry> PrefStore::List() {
  const bool txChanges = m_transaction != nullptr && !m_transaction->Empty();
  const bool hidden = m_pending->clearAll || (m_transaction != nullptr && m_transaction->clearAll);
  std::vector<Entry> entries;
  if (!hidden) {
    Statement list(m_list);
    if (list) {
      int rc = SQLITE_OK;
      while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        entries.push_back(ReadEntry(list.get(), ColumnText(list.get(), 0), 1));
      }
      if (rc != SQLITE_DONE) LogFailure("listing the keys");
    }
  }
  if (m_pending->Empty() && !txChanges) return entries;

  // The file's entries under the waiting writes, then under the transaction's.
  std::map<std::string, Entry> merged;
  for (Entry& entry : entries) {
    std::string key = entry.key;
    merged.emplace(std::move(key), std::move(entry));
  }
  auto apply = [&merged](const Changes& changes) {
    for (const auto& [key, value] : changes.keys) {
      if (value) {
        merged.insert_or_assign(key, *value);
      } else {
        merged.erase(key);
      }
    }
  };
  if (m_transaction == nullptr || !m_transaction->clearAll) apply(*m_pending);
  if (m_transaction != nullptr) apply(*m_transaction);
  entries.clear();
  for (auto& [key, entry] : merged)
    entries.push_back(std::move(entry));
  return entries;
}

}  // namespace engine
