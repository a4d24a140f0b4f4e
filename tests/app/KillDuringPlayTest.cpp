// The real window under an X server, played by keys and killed at random moments (SIGKILL and
// SIGTERM), reopened every time: the stored game is always a settled board, and nothing the store
// had committed before the kill is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunProgram.h"
#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "core/CommaSeparated.h"
#include "engine/PrefStore.h"
#include "progress/DailyTasks.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Find(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (fs::exists(path)) return path;
  }
  return {};
}

int FreeDisplay() {
  for (int n = 140; n < 200; ++n) {
    if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      return n;
  }
  return -1;
}

// The program's log (its standard error) goes to logFile (or nowhere).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& logFile = "/dev/null") {
  std::vector<std::string> argStrings = args;
  std::vector<char*> argv;
  for (auto& a : argStrings)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e)
    envStrings.emplace_back(*e);
  envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : envStrings)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A command's output, through the shell (xdotool lines only).
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
      out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
    out.pop_back();
  return out;
}

// What the store holds, read over a read-only connection of its own (the game may be running).
struct Saved {
  BoardModel::MapData board{};
  BigNum current;
  double drops = 0;  // the drop task's progress: one per drop, committed with its board
};

std::optional<std::string> ReadText(sqlite3* db, const std::string& key) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::string> value;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    if (const auto* text = sqlite3_column_text(statement, 0))
      value = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(statement);
  return value;
}

std::optional<Saved> ReadSaved(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, 2000);
  // One read transaction: the board and the counter of the same commit.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const auto board = ReadText(db, StoredKeys::OldGame);
  const auto queue = ReadText(db, StoredKeys::OldLife);
  const auto task = ReadText(db, StoredKeys::TaskKey(DailyTasks::kDropNumbers));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (!board || !queue) return std::nullopt;
  Saved saved;
  auto cells = BoardModel::MapFromText(*board);
  auto slots = BoardModel::QueueFromText(*queue);
  if (!cells || !slots) return std::nullopt;
  saved.board = *cells;
  saved.current = (*slots)[BoardModel::kCurrentSlot];
  if (task) {
    const auto pieces = core::SplitCommas(*task);
    if (pieces.size() > 1) saved.drops = BigNum::Parse(pieces[1]).value_or(BigNum()).ToDouble();
  }
  return saved;
}

bool Settled(const BoardModel::MapData& board) {
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    bool gap = false;
    for (int row = BoardModel::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
      const bool empty = board[row][col].IsZero();
      if (gap && !empty) return false;
      gap = gap || empty;
    }
  }
  return true;
}

TEST(KillDuringPlay, EveryReopenFindsASettledBoardAndKeepsWhatWasCommitted) {
  const std::string xvfb = Find({"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"});
  const std::string xdotool = Find({"/usr/bin/xdotool", "/usr/local/bin/xdotool"});
  if (xvfb.empty() || xdotool.empty())
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
  const char* bin = std::getenv("UPMERGE_BIN");
  ASSERT_NE(bin, nullptr);
  const int number = FreeDisplay();
  if (number < 0) GTEST_SKIP() << "no free X display number";
  const std::string display = ":" + std::to_string(number);
  const pid_t server =
      Spawn({xvfb, display, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(server, 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  };
  Reaper serverReaper{server};
  for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) << "Xvfb did not start";

  TempDir dir("upmerge-kill");
  const std::string store = engine::PrefStore::PathIn(dir.String());
  // A player past the first game who has answered the ad consent, so that every key drops where
  // it says.
  for (const char* key : {StoredKeys::GuideGame02, StoredKeys::AdConsent})
    ASSERT_EQ(RunProgram({"--data-dir", dir.String(), "prefs", "set", key, "1", "--int"}).exitCode,
              0);

  std::mt19937 random(20261224);  // the same moments every run
  const std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
  std::optional<Saved> committed;
  int kills = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string log = dir.String() + "/window.log";
    const pid_t game = Spawn({bin, "--data-dir", dir.String()}, env, log);
    ASSERT_GT(game, 0);
    Reaper gameReaper{game};
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
      window = Output("DISPLAY=" + display + " " + xdotool + " search --pid " +
                      std::to_string(game) + " 2>/dev/null | head -n 1");
      if (window.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "the game window did not appear";
    std::string keys;
    const int presses = 2 + static_cast<int>(random() % 6);
    for (int i = 0; i < presses; ++i)
      keys += " " + std::to_string(1 + random() % 5);
    // The window opens on the splash, then the home screen, which says so in its log: then
    // Enter presses Play on the game list, as a player at the keyboard does, and the number keys
    // play. The keys go in the background: the kill lands at some moment among them or after.
    bool home = false;
    for (int i = 0; i < 200 && !home; ++i) {
      std::ifstream in(log);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      home = text.find("First home frame") != std::string::npos;
      if (!home) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(home) << "the home screen did not come";
    const std::string key = "DISPLAY=" + display + " " + xdotool;
    const std::string send = "(" + key + " windowfocus " + window + " key Return; sleep 0.6; " +
                             key + " key --delay 600" + keys + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(send.c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600 + 300 + random() % 2500));
    committed = ReadSaved(store);
    ASSERT_TRUE(committed.has_value()) << "the running game's store is unreadable";
    ASSERT_EQ(kill(game, round % 2 == 0 ? SIGKILL : SIGTERM), 0);
    int status = 0;
    waitpid(game, &status, 0);
    gameReaper.pid = -1;
    ++kills;

    const std::optional<Saved> reopened = ReadSaved(store);
    ASSERT_TRUE(reopened.has_value()) << "the store after the kill is unreadable";
    EXPECT_TRUE(Settled(reopened->board)) << "a board between a merge and its gravity";
    EXPECT_GT(reopened->current.ToDouble(), 0) << "no current number to play";
    EXPECT_GE(reopened->drops, committed->drops) << "a committed move was lost";
    if (reopened->drops == committed->drops) {
      EXPECT_TRUE(reopened->board == committed->board) << "same moves, another board";
    }
  }
  ASSERT_TRUE(committed.has_value());
  const std::optional<Saved> last = ReadSaved(store);
  ASSERT_TRUE(last.has_value());
  EXPECT_GT(last->drops, 0) << "no key ever reached the game";
  RecordProperty("kills", kills);
  RecordProperty("drops", static_cast<int>(last->drops));
}

}  // namespace
