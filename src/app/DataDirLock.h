#pragma once

#include <optional>
#include <string>

namespace app {

// One game per data directory: an advisory lock (flock) on the file prefs.lock in it, taken by
// every process that writes the save store and held until that process ends, so two windows, or
// a sim beside `prefs set`, never interleave their writes. Readers take no lock. The lock goes
// with the process however it ends; the file stays, empty. In a directory the player may not
// write, the lock file is opened read-only (flock needs no more) and the store goes read-only.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "prefs.lock";

  enum class Result {
    Held,    // this process holds the lock
    InUse,   // another process holds it
    Failed,  // the lock file cannot be made or locked (the reason in error)
  };

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of dataDir, which must exist, without waiting for another holder.
  Result Acquire(const std::string& dataDir, std::string& error);

  // What the commands say when Acquire gave InUse.
  static std::string InUseMessage(const std::string& dataDir);

  // Takes the lock, or says on stderr why not and gives the exit status for that: inUseStatus
  // when another process holds it, 1 when it cannot be taken at all. Empty once held.
  std::optional<int> AcquireOrSay(const std::string& dataDir, int inUseStatus);

 private:
  int m_fd = -1;
  bool m_unlockable = false;  // a read-only directory without a lock file
};

}  // namespace app
