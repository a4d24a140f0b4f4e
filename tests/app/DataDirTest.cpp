/*
 * Runs the built program as child processes on temporary data directories and judges it by exit
 * code, output and the files it leaves. The fixture's helper puts the test's directory in front of
 * each short command, while a long-running sim or a lock held by the test itself occupies that
 * directory. Writes and a second sim must then be refused, and reads must still answer. A last
 * test passes an empty directory name and expects a usage error before anything is created.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The data directory's lock held by the test, as a running game holds it.
class HeldLock {
 public:
  // LOCK_NB makes a lock held elsewhere fail the test at once instead of blocking it. O_CLOEXEC
  // keeps the descriptor out of the programs the test starts, which would otherwise share this
  // lock.
  explicit HeldLock(const fs::path& dataDir) {
    m_fd = open((dataDir / "prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(m_fd, 0) << "cannot open the lock file";
    EXPECT_EQ(flock(m_fd, LOCK_EX | LOCK_NB), 0) << "cannot take the lock";
  }
  ~HeldLock() {
    if (m_fd >= 0) close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int m_fd = -1;
};

class OneGamePerDataDir : public testing::Test {
 protected:
  RunResult Upmerge(std::vector<std::string> args) {
    // The option goes before the command: {"prefs", "list"} runs as --data-dir, the directory,
    // prefs, list.
    args.insert(args.begin(), {"--data-dir", m_dir});
    return RunProgram(args);
  }

  // Order matters here: m_dir is built from m_temp, and m_inUse from m_dir.
  TempDir m_temp{"upmerge-lock"};
  std::string m_dir = m_temp.String();
  std::string m_inUse = "already open in " + m_dir;
};

TEST_F(OneGamePerDataDir, WritesAreRefusedBesideARunningGameAndReadsGoOn) {
  ASSERT_EQ(Upmerge({"prefs", "set", "k", "saved"}).exitCode, 0);
  // The huge autoplay count keeps the sim busy until the test kills it.
  RunningProgram game({"--data-dir", m_dir, "sim", "--seed", "1", "--autoplay", "1000000000"});
  // Without this wait a write could run before the game has the lock, and succeed.
  ASSERT_TRUE(game.WaitUntil([&] { return game.HoldsFileLock(); }, "it took the lock"));

  for (const std::vector<std::string>& write :
       {std::vector<std::string>{"prefs", "set", "k", "changed"},
        std::vector<std::string>{"prefs", "delete", "k"}}) {
    const RunResult refused = Upmerge(write);
    EXPECT_EQ(refused.exitCode, 3) << write[1];
    EXPECT_NE(refused.err.find(m_inUse), std::string::npos) << refused.err;
  }
  const RunResult get = Upmerge({"prefs", "get", "k"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  // Still the first value, so neither the refused set nor the refused delete touched it.
  EXPECT_EQ(get.out, "saved\n");
  const RunResult list = Upmerge({"prefs", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("k\ttext\tsaved\n"), std::string::npos) << list.out;

  const RunResult secondSim = Upmerge({"sim", "--drop", "1"});
  EXPECT_EQ(secondSim.exitCode, 3);
  EXPECT_NE(secondSim.err.find(m_inUse), std::string::npos) << secondSim.err;
  EXPECT_EQ(secondSim.out, "") << "the second sim played nothing";

  // The lock goes with the process, however it ends.
  game.Signal(SIGKILL);
  // Signal only sends; after the wait the process is gone and its lock with it, so the next write
  // cannot meet the old holder.
  game.Wait();
  EXPECT_EQ(Upmerge({"prefs", "set", "k", "later"}).exitCode, 0);
  EXPECT_EQ(Upmerge({"prefs", "get", "k"}).out, "later\n");
}

TEST_F(OneGamePerDataDir, ASecondWindowSaysSoAndLeavesTheStoreAlone) {
  HeldLock lock(m_dir);
  RunningProgram window({"--data-dir", m_dir}, {"SDL_VIDEODRIVER=dummy"});
  const RunResult result = window.Wait();
  // Unlike the refused commands with their 3, the window ends by itself with 0.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.err.find(m_inUse), std::string::npos) << result.err;
  // HeldLock creates only prefs.lock, so a store found here could come only from the window.
  EXPECT_FALSE(fs::exists(m_temp / "prefs.sqlite3"));
}

TEST(EmptyDataDir, IsAnErrorForEveryCommand) {
  TempDir temp{"upmerge-empty-dir"};
  // Only named, never created by the test: if it exists later, the program fell back to its
  // default directory.
  const fs::path xdg = temp / "xdg";
  const std::string shot = (temp / "shot.png").string();
  const std::vector<std::vector<std::string>> commands = {
      {},  // the window
      {"prefs", "list"},
      {"prefs", "set", "k", "v"},
      {"sim", "--drop", "1"},
      {"--screenshot", shot, "--frames", "1"},
  };
  for (const auto& command : commands) {
    std::vector<std::string> args = {"--data-dir", ""};
    args.insert(args.end(), command.begin(), command.end());
    RunningProgram program(args, {"XDG_DATA_HOME=" + xdg.string(), "SDL_VIDEODRIVER=dummy"});
    const RunResult result = program.Wait();
    const std::string name = command.empty() ? "window" : command[0];
    EXPECT_EQ(result.exitCode, 2) << name;
    EXPECT_NE(result.err.find("--data-dir"), std::string::npos) << name << ": " << result.err;
    EXPECT_FALSE(fs::exists(xdg)) << name << " used the default directory";
    EXPECT_FALSE(fs::exists(shot)) << name;
  }
}

}  // namespace
