#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/DataDirLock.h"
#include "engine/PrefStore.h"
#include "support/TempDir.h"

// A data directory the player may read but not write (a save on read-only media, say): the game
// still takes the lock, and the store opens read-only with the save in it.

namespace {

namespace fs = std::filesystem;

// Runs check as a user the permissions bind: directly when not root, else in a child that
// dropped to nobody. What check returns is what it found wrong; nullopt when it could not run.
std::optional<std::string> AsUnprivileged(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    const std::string found = check();
    const ssize_t written = write(fds[1], found.data(), found.size());
    _exit(written == static_cast<ssize_t>(found.size()) ? 0 : 98);
  }
  close(fds[1]);
  std::string found;
  char buffer[512];
  for (ssize_t n = 0; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    found.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return std::nullopt;
  return found;
}

std::string CheckLockAndStore(const std::string& dataDir) {
  std::string wrong;
  app::DataDirLock lock;
  std::string error;
  if (lock.Acquire(dataDir, error) != app::DataDirLock::Result::Held)
    wrong += "the lock was not taken: " + error + "; ";
  auto store = engine::PrefStore::Open(engine::PrefStore::PathIn(dataDir));
  if (!store->IsReadOnly() || store->IsInMemory()) wrong += "the store is not read-only; ";
  if (store->GetInt("LocalData_Diamond") != 777) wrong += "the save is not read; ";
  return wrong;
}

TEST(ReadOnlyDataDir, TheLockIsTakenAndTheStoreOpensReadOnly) {
  for (const bool lockFileThere : {true, false}) {
    TempDir temp("upmerge-ro-dir");
    const std::string dataDir = temp.String();
    {
      auto store = engine::PrefStore::Open(engine::PrefStore::PathIn(dataDir));
      ASSERT_TRUE(store->SetInt("LocalData_Diamond", 777));
    }
    if (lockFileThere) std::ofstream(temp / app::DataDirLock::kFileName);
    for (const auto& entry : fs::directory_iterator(dataDir))
      chmod(entry.path().c_str(), 0444);
    chmod(dataDir.c_str(), 0555);
    const std::optional<std::string> found =
        AsUnprivileged([&] { return CheckLockAndStore(dataDir); });
    chmod(dataDir.c_str(), 0755);
    if (!found) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
    EXPECT_EQ(*found, "") << (lockFileThere ? "with" : "without") << " a lock file";
  }
}

// The lock opened read-only still keeps a second game out.
TEST(ReadOnlyDataDir, AReadOnlyLockStillKeepsASecondGameOut) {
  TempDir temp("upmerge-ro-lock");
  const std::string dataDir = temp.String();
  std::ofstream(temp / app::DataDirLock::kFileName);
  chmod((temp / app::DataDirLock::kFileName).c_str(), 0444);
  chmod(dataDir.c_str(), 0555);
  const std::optional<std::string> found = AsUnprivileged([&]() -> std::string {
    app::DataDirLock first;
    app::DataDirLock second;
    std::string error;
    if (first.Acquire(dataDir, error) != app::DataDirLock::Result::Held) return "first: " + error;
    if (second.Acquire(dataDir, error) != app::DataDirLock::Result::InUse)
      return "the second was not refused";
    return "";
  });
  chmod(dataDir.c_str(), 0755);
  if (!found) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
  EXPECT_EQ(*found, "");
}

}  // namespace
