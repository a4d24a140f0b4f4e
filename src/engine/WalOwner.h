#pragma once

#include <string>

struct sqlite3;

namespace engine {

// Tells whether the write-ahead log beside a SQLite store ("<path>-wal") belongs to the database
// file now at <path>, for PrefStore, which checks before SQLite opens the file and sets a foreign
// log aside. SQLite replays every log whose header and frame checksums are valid, and a log names
// no database: a log left behind by one store is replayed into any other file put at its path (a
// backup restored over the store, a copy from another device) and shows that other game's data,
// or corrupts the file.
//
// The rule, built on the documented WAL format and one side file:
// - A log that SQLite would not replay is harmless and belongs: missing, shorter than its 32-byte
//   header plus one frame, a magic other than 0x377f0682/0x377f0683, a format version other than
//   3007000, or a header checksum that does not match (SQLite resets such a log).
// - A log whose page size is not the database's page size is foreign.
// - "<path>-owner" records the size and a 64-bit FNV-1a hash of the database file together with
//   the two salts of the log header ("nolog" when there was no log). In WAL mode SQLite writes the
//   database file only when it checkpoints, and the salts change only when the log starts over,
//   which is the first commit after a complete checkpoint. So the store removes the record before
//   it opens the file read-write, before every checkpoint and before it closes, and writes it
//   after the open, at the first commit after a checkpoint (and whenever the log started over)
//   and after the close: at any moment the record is either missing or true. A log is foreign when
//   a record exists and the log's salts or the database file do not match it.
// - No record (a store written before this rule, or a crash during a checkpoint) trusts the log,
//   as SQLite would. The rule holds as long as only PrefStore checkpoints the file; a checkpoint by
//   another program (the sqlite3 shell) makes the next crash-left log look foreign, and it is then
//   set aside (kept, never deleted) rather than replayed.
class WalOwner {
 public:
  enum class Verdict { Belongs, Foreign };
  struct Finding {
    Verdict verdict = Verdict::Belongs;
    std::string reason;  // why a log is foreign
  };

  static std::string RecordPath(const std::string& path);
  // Reads the files only; changes nothing.
  static Finding Inspect(const std::string& path);
  // Records the database file as it is now, with the salts of the log beside it; false (and no
  // record left) when it could not. With durable, the record reaches the disk before this returns.
  // connection, when given, is an open connection to the file to read it through (see
  // DatabaseFile).
  static bool Record(const std::string& path, bool durable, sqlite3* connection = nullptr);
  // Removes the record.
  static void Forget(const std::string& path, bool durable);
};

}  // namespace engine
