#pragma once

// A SQLite VFS for tests that wraps the default one and makes chosen file operations fail, so that
// the save store's answer to a failing or full disk can be tested without one. It is registered
// under kName (never as the default) by the first Reset(); a store opened with that VFS name goes
// through it, every other connection is untouched. The faults are process-wide and apply to every
// file opened through the VFS (database, log, temporary files); calls are counted from Reset().
class FaultVfs {
 public:
  static constexpr const char* kName = "upmerge-fault";

  enum class Op { Write, Sync, Lock };

  // Registers the VFS when it is not yet, and clears every fault and counter.
  static void Reset();

  // The nth call of op from now on (1 = the next one) fails with code; with persistent, every
  // later call fails too. Code 0 is the usual one for op: SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC,
  // SQLITE_IOERR_LOCK. Lock counts the acquiring calls of xLock and xShmLock.
  static void FailAt(Op op, int nth, bool persistent = false, int code = 0);
  // The nth write writes the first half of its bytes, then fails with SQLITE_IOERR_WRITE: the
  // write a dying disk or a cut cable leaves behind.
  static void TearAt(int nth);
  // From the nth write on, the disk is full: a write that would grow a file fails with
  // SQLITE_FULL (overwriting bytes already there still works, as on a real full disk), and growing
  // the shared-memory file fails with SQLITE_IOERR_SHMSIZE, as the default VFS reports it.
  static void FullFrom(int nth);
  // Full from now on, or no longer full.
  static void SetFull(bool full);
  // Every file that exists opens read-only, as after chmod 0444 (new files are created normally).
  static void SetReadOnlyFiles(bool on);
  // The directories are read-only: a file that does not exist cannot be created (the log and
  // journal fail with SQLITE_READONLY_DIRECTORY, others with SQLITE_CANTOPEN), none can be deleted.
  static void SetReadOnlyDirectories(bool on);

  // A disk of this many bytes (0: no limit) for the files opened through the VFS since Reset()
  // with their "-shm": a write that would grow them past it fails with SQLITE_FULL, growing the
  // shared memory past it with SQLITE_IOERR_SHMSIZE; a truncated file frees its bytes again.
  static void SetCapacity(long long bytes);

  // Calls of op seen since Reset(), failed ones included.
  static int Calls(Op op);
  // Faults injected since Reset().
  static int Faults();
};
