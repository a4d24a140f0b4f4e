/*
 * Writes a whole file in one of two ways, chosen by what stat finds at the path: straight into a
 * device or pipe, or by way of a temporary file otherwise, a missing path included. Both use
 * WriteAll, and the first failure's text is the one reported.
 */
#include "app/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace app {
namespace {

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    // write may take fewer bytes than offered: after 4096 of 10000 the loop goes on with the
    // remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      error = "it is a directory";
      return false;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    const bool ok = WriteAll(fd, bytes, error);
    if (close(fd) != 0 && ok) {
      error = std::strerror(errno);
      return false;
    }
    return ok;
  }
  // Same directory, because rename cannot cross file systems.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a picture is as readable as any file the user makes.
  const mode_t mask = umask(0);
  // umask tells the old mask only by setting a new one, so the old one is put back at once; 022
  // gives the file mode 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  bool ok = WriteAll(fd, bytes, error);
  if (ok && fsync(fd) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace app
