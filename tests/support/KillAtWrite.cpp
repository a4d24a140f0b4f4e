// Preloaded into the program by tests: counts the writes that reach files under
// UPMERGE_KILL_DIR (write, pwrite, writev, ftruncate) and, when UPMERGE_KILL_AT_WRITE is N > 0,
// kills the process with SIGKILL just before the Nth, so a test can stop a run at every write it
// makes. With UPMERGE_KILL_COUNT_FILE set, the number of writes so far is kept in that file.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long g_count = 0;

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool Watched(int fd) {
  const char* dir = std::getenv("UPMERGE_KILL_DIR");
  if (dir == nullptr || *dir == '\0') return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strncmp(target, dir, std::strlen(dir)) == 0 &&
         std::strstr(target, "kill-count") == nullptr;
}

void Count(int fd) {
  if (!Watched(fd)) return;
  ++g_count;
  const char* at = std::getenv("UPMERGE_KILL_AT_WRITE");
  if (at != nullptr && std::atol(at) == g_count) raise(SIGKILL);
  if (const char* file = std::getenv("UPMERGE_KILL_COUNT_FILE")) {
    using Open = int (*)(const char*, int, ...);
    using Write = ssize_t (*)(int, const void*, size_t);
    static Open realOpen = Real<Open>("open");
    static Write realWrite = Real<Write>("write");
    const int out = realOpen(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
      char text[32];
      const int length = std::snprintf(text, sizeof text, "%ld\n", g_count);
      realWrite(out, text, static_cast<size_t>(length));
      close(out);
    }
  }
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  Count(fd);
  return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  Count(fd);
  return real(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  Count(fd);
  return real(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  Count(fd);
  return real(fd, parts, count);
}

int ftruncate(int fd, off_t length) {
  static auto real = Real<int (*)(int, off_t)>("ftruncate");
  Count(fd);
  return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  static auto real = Real<int (*)(int, off64_t)>("ftruncate64");
  Count(fd);
  return real(fd, length);
}

}  // extern "C"
