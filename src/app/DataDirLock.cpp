#include "app/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace app {

DataDirLock::~DataDirLock() {
  if (m_fd >= 0) close(m_fd);
}

DataDirLock::Result DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
  if (m_fd >= 0 || m_unlockable) return Result::Held;
  const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  // Close-on-exec: a browser started from the game must not inherit the lock and keep it.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A directory (or lock file) the player may not write: flock needs no write access, and the
    // store then opens read-only, as it does for a save it cannot write.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      // Nobody can make the lock file here, so nobody can write the store either: there is
      // nothing to keep apart.
      m_unlockable = true;
      return Result::Held;
    }
  }
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int rc = 0;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) return Result::InUse;
    error = "cannot lock " + path + ": " + std::strerror(reason);
    return Result::Failed;
  }
  m_fd = fd;
  return Result::Held;
}

std::string DataDirLock::InUseMessage(const std::string& dataDir) {
  return "the game is already open in " + dataDir;
}

std::optional<int> DataDirLock::AcquireOrSay(const std::string& dataDir, int inUseStatus) {
  std::string error;
  switch (Acquire(dataDir, error)) {
    case Result::Held:
      return std::nullopt;
    case Result::InUse:
      std::cerr << "upmerge: " << InUseMessage(dataDir) << "\n";
      return inUseStatus;
    case Result::Failed:
      break;
  }
  std::cerr << "upmerge: " << error << "\n";
  return 1;
}

}  // namespace app
