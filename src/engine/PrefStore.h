#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save store: integers and texts under text keys, written through to SQLite on every call so
// that nothing acknowledged is lost when the process dies. The world owns the one store of a run;
// the prefs and screenshot commands open their own. A key holds one kind at a time: reading it as
// the other kind gives the caller's default, as does a missing key. Nothing is thrown.
//
// Failure is not damage. Only a file that fails SQLite's own checks (the database header, PRAGMA
// integrity_check, the prefs table's shape) is damaged: it is moved aside to
// "<path>.damaged-<time>" (kept for inspection) and a fresh store starts with every value that
// could still be read from it (LastRepair()). A full disk, a read-only
// file or directory, a lock held by another program, an I/O error that is not corruption leave the
// file where it is and are reported as CurrentTrouble():
// - A store that can be read but not written opens read-only (IsReadOnly()) and keeps the save:
//   when the read-write open fails, or its first write is refused, the file is opened with
//   SQLITE_OPEN_READONLY, else with readonly_shm (when the log's shared memory cannot be made),
//   else as immutable (the database file alone, when even that fails).
// - A store whose reads work but whose first write finds the disk full or locked stays read-write
//   and reports Full or Locked; its writes are retried as below, so it recovers once space is
//   freed or the lock goes.
// - When no open works (no directory, an unreadable file) the store lives in memory, reports
//   Trouble::Kind::InMemory and IsInMemory(), and nothing of the run is kept.
//
// The write-ahead log is kept small (a truncating checkpoint once it passes about 1 MiB, and
// again before a write that found the disk full is retried), so that a small disk holds the game.
//
// A write that fails keeps its value: the failed writes wait, newest per key, and reads see them,
// so the game reads what it last wrote. Writes keep their order: while any wait, every later write
// joins them, and each write (and RetryPending()) first tries to store all that wait in one
// transaction; the trouble clears when that works. A failed write returns false. The file thus
// always holds the state after some complete prefix of the writes, transactions whole. (A write
// the file refuses by its own rules -- a constraint or a table that is not the store's -- can
// never be stored and is not kept, nor is the rest of a transaction it was in.)
//
// A write-ahead log that does not belong to the database file beside it (a stale "-wal" and
// "-shm" next to a restored backup) is never replayed: see WalOwner for the rule and the
// "<path>-owner" record the store keeps for it. Such a log is moved to "<path>-wal.stale-<time>"
// (and its "-shm" likewise); when it cannot be moved, the database file is opened read-only as
// immutable, without the log.
class PrefStore {
 public:
  enum class Kind { Int, Text };

  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    std::string textValue;
  };

  // How hard a write is pushed to the disk before it returns. Normal (the default) survives the
  // process being killed at any moment; Full also survives power loss, at one fsync per write.
  enum class Durability { Normal, Full };

  // ReadOnly never writes, never moves a file aside and never creates one (not even SQLite's
  // "-wal"/"-shm"): for commands that only look at a save. Its writes are kept in memory only.
  enum class Access { ReadWrite, ReadOnly };

  // Why writes are not reaching the file, as the open and the latest write found it.
  struct Trouble {
    enum class Kind { None, ReadOnly, Full, Locked, Io, InMemory };
    Kind kind = Kind::None;
    std::string reason;  // short English technical text for logs and exit messages
  };

  static constexpr const char* kFileName = "prefs.sqlite3";
  // The store file inside a data directory.
  static std::string PathIn(const std::string& dataDir);

  // path may be ":memory:". vfs names a registered SQLite VFS to open the file with (tests pass a
  // fault-injecting one); nullptr is SQLite's default. Never fails: see the class comment.
  static std::unique_ptr<PrefStore> Open(const std::string& path,
                                         Durability durability = Durability::Normal,
                                         Access access = Access::ReadWrite,
                                         const char* vfs = nullptr);

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  // Tries once more to store the writes that wait, and logs those that are lost.
  ~PrefStore();

  int GetInt(std::string_view key, int def = 0);
  std::string GetString(std::string_view key, const std::string& def = "");
  // Writes return false when the value did not reach the file (it is kept: see the class comment).
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // The entry under key with its kind, or nullopt when absent.
  std::optional<Entry> Find(std::string_view key);
  // Every entry, ordered by key.
  std::vector<Entry> List();

  // Joins the writes made while it lives into one commit, so that after a crash either all of
  // them are in the store or none is; a transaction opened inside another joins the outer one.
  // Writes inside return true until one fails; when a write inside fails or the commit does, the
  // whole transaction is rolled back and its writes wait together, to be stored later in one
  // transaction (a failed commit shows in CurrentTrouble() and HasPending()).
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PrefStore& m_store;
  };

  // Tries to store the writes that wait (a store that fell back to read-only first tries to open
  // its file read-write again); with none waiting, checks that a write goes through. True when
  // nothing waits any more. Does nothing inside a transaction.
  bool RetryPending();
  // Whether failed writes wait to be stored.
  bool HasPending() const;

  // Kind::None while writes succeed; set by the open and by the latest failed write, cleared by
  // the next write that succeeds. An in-memory fallback and a read-only store keep theirs.
  const Trouble& CurrentTrouble() const { return m_trouble; }
  // Raised when CurrentTrouble()'s kind changes.
  core::Event<const Trouble&> TroubleChanged;

  // What the open found of a damaged file: it was moved aside and the values that could still be
  // read were copied into the fresh store. Others may be gone; the player is told.
  struct Repair {
    bool happened = false;
    std::size_t valuesKept = 0;
    std::string damagedCopy;  // where the damaged file is kept
  };
  const Repair& LastRepair() const { return m_repair; }

  // Writes and deletes carried out since the store opened.
  uint64_t WriteCount() const { return m_writes; }

  // The file actually in use (":memory:" after a fallback).
  const std::string& Path() const { return m_path; }
  bool IsInMemory() const { return m_inMemory; }
  // Opened with Access::ReadOnly, or fell back to read-only: writes cannot reach the file.
  bool IsReadOnly() const { return m_readOnly; }

 private:
  class Statement;
  struct Changes;
  struct Change;
  struct Outcome;
  enum class Mode { ReadWrite, ReadOnly, ReadOnlyShm, Immutable, Memory };

  PrefStore();

  void OpenReadWrite(const std::string& path);
  void OpenForReading(const std::string& path);
  // The read-only ladder after a read-write open failed for a reason that is not damage (why);
  // mayCreate lets SQLite create the log's files.
  Outcome OpenReadOnlyFallback(const std::string& path, bool mayCreate, const Trouble& why);
  void StartFresh(const std::string& path, const std::string& why);
  // The rows of the damaged file at path that can still be read.
  std::vector<Entry> ReadableRows(const std::string& path) const;
  // Moves a log that does not belong to the file aside (see WalOwner); false when one is there
  // and could not be moved.
  bool SetAsideForeignLog(const std::string& path);
  void FallBackToMemory(const std::string& why);
  // Opens and checks the file in one mode; a failed outcome leaves the store closed.
  Outcome OpenAt(const std::string& path, Mode mode);
  void Close();
  bool ReopenReadWrite();

  bool Store(const Change& change, std::string_view what);
  // Whether the latest failure is one the file's own rules make, which no retry can store
  // (logged); such a write is not kept.
  bool Refused(std::string_view what);
  bool Run(const Change& change);
  bool RunAll(const Changes& changes);
  bool Flush(std::string_view what);
  bool FlushOnce(std::string_view what);
  // After a write found the disk full: a truncating checkpoint gives the log's space back (only
  // outside a transaction); true when it was tried, so that the write may be tried again.
  bool FreeLogSpace();
  // Whether the connection's latest error is a full disk.
  bool DiskFullNow() const;
  bool Probe(std::string_view what);
  void BeginTransaction();
  void EndTransaction();
  void Checkpoint();
  static int OnCommit(void* self, sqlite3* db, const char* name, int frames);

  // What the waiting writes say of key: decided (and the entry, or nullptr for none) or not.
  struct Unsaved {
    bool decided = false;
    const Entry* entry = nullptr;
  };
  Unsaved Lookup(std::string_view key) const;
  static Entry ReadEntry(sqlite3_stmt* statement, std::string key, int valueColumn);
  void LogFailure(std::string_view what) const;
  // Records the connection's latest error as the trouble, prefixed by what.
  void NoteFailure(std::string_view what);
  void SetTrouble(Trouble trouble);
  void ClearTrouble();

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_get = nullptr;
  sqlite3_stmt* m_set = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
  sqlite3_stmt* m_list = nullptr;
  std::string m_path;
  std::string m_filePath;  // the file asked for, also while in memory
  std::string m_vfs;
  Durability m_durability = Durability::Normal;
  Access m_access = Access::ReadWrite;
  Mode m_mode = Mode::Memory;
  bool m_inMemory = false;
  bool m_readOnly = false;
  bool m_recordsOwner = false;  // keeps "<path>-owner" (see WalOwner)
  bool m_recordDue = false;     // a checkpoint removed the record; the next commit writes it
  int m_logFrames = 0;          // frames in the log after the latest commit
  int m_transactionDepth = 0;
  bool m_transactionLive = false;     // the outermost transaction began and nothing in it failed
  bool m_transactionRefused = false;  // the file refused a write of it: none of it is kept
  std::unique_ptr<Changes> m_pending;
  std::unique_ptr<Changes> m_transaction;  // the writes of the open transaction
  Trouble m_trouble;
  Repair m_repair;
  uint64_t m_writes = 0;
};

}  // namespace engine
