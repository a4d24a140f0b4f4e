// The real window under an X server, played by keys and killed at random moments (SIGKILL and
// SIGTERM), reopened every time: the stored game is always a settled board, and nothing the store
// had committed before the kill is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "support/XServer.h"

// POSIX has programs declare this themselves; the headers need not do it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game screen's log line once it has looked at its board: it takes a number.
constexpr const char* kBoardTakesNumbers = "can take a number";

// Returns the first path that exists, or an empty string, which the test below turns into a skip.
std::string Find(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (fs::exists(path)) return path;
  }
  return {};
}

// A command's output, through the shell (xdotool lines only).
std::string Output(const std::string& command) {
  std::string out;
  // A pipe that cannot be opened gives an empty string, the same as a command that printed
  // nothing, so a caller can simply try again.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
      out += buffer;
    pclose(pipe);
  }
  // The result is pasted into the middle of a later command line, where a newline would cut the
  // command in two.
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

// A missing key, a NULL value and a failed query all come back as nullopt.
std::optional<std::string> ReadText(sqlite3* db, const std::string& key) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::string> value;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    // SQLite owns this text only until the statement is finalized, so it is copied into the string
    // before that.
    if (const auto* text = sqlite3_column_text(statement, 0))
      value = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(statement);
  return value;
}

std::optional<Saved> ReadSaved(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // Even a failed open can hand back a connection, which has to be closed; closing null does
    // nothing.
    sqlite3_close(db);
    return std::nullopt;
  }
  // Waits up to two seconds for a lock held by the running game instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  // One read transaction: the board and the counter of the same commit.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // BEGIN alone takes no snapshot; this first SELECT does, and the two after it read from the same
  // one.
  const auto board = ReadText(db, StoredKeys::OldGame);
  const auto queue = ReadText(db, StoredKeys::OldLife);
  const auto task = ReadText(db, StoredKeys::TaskKey(DailyTasks::kDropNumbers));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Board and queue are required. A missing task is not an error and leaves the drops at 0.
  if (!board || !queue) return std::nullopt;
  Saved saved;
  auto cells = BoardModel::MapFromText(*board);
  auto slots = BoardModel::QueueFromText(*queue);
  if (!cells || !slots) return std::nullopt;
  saved.board = *cells;
  saved.current = (*slots)[BoardModel::kCurrentSlot];
  if (task) {
    const auto pieces = core::SplitCommas(*task);
    // The progress is the second of the comma-separated pieces: "0,7,0" would give 7. A missing or
    // unreadable piece counts as 0.
    if (pieces.size() > 1) saved.drops = BigNum::Parse(pieces[1]).value_or(BigNum()).ToDouble();
  }
  return saved;
}

// Walks each column from the last row, where it begins to fill, towards row 0, and fails on a
// number found beyond an empty cell. Read in that order, 4, 2, empty passes, while 4, empty, 2
// fails at the 2.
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
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/test.sh installs them)";
  const char* bin = std::getenv("UPMERGE_BIN");
  ASSERT_NE(bin, nullptr);
  const XServer server(xvfb);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  const std::string display = server.Display();

  TempDir dir("upmerge-kill");
  const std::string store = engine::PrefStore::PathIn(dir.String());
  // A player past the first game who has answered the ad consent, so that every key drops where
  // it says.
  for (const char* key : {StoredKeys::GuideGame02, StoredKeys::AdConsent})
    ASSERT_EQ(RunProgram({"--data-dir", dir.String(), "prefs", "set", key, "1", "--int"}).exitCode,
              0);

  std::mt19937 random(20261224);  // the same moments every run
  const std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
  const std::string key = "DISPLAY=" + display + " " + xdotool;
  std::optional<Saved> committed;
  int kills = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    RunningProgram game({"--data-dir", dir.String()}, env);
    const auto logSays = [&](const char* line) {
      return game.ErrorSoFar().find(line) != std::string::npos;
    };
    // The window opens on the splash, then the home screen, which says so in its log: then
    // Enter presses Play on the game list, as a player at the keyboard does.
    std::string window;
    ASSERT_TRUE(game.WaitUntil(
        [&] {
          if (!logSays("First home frame")) return false;
          window = Output(key + " search --pid " + std::to_string(game.Pid()) +
                          " 2>/dev/null | head -n 1");
          return !window.empty();
        },
        "the home screen in the game window"));
    ASSERT_EQ(std::system((key + " windowfocus " + window + " key Return >/dev/null 2>&1").c_str()),
              0);
    // The game screen looks at its board once it is up: from then on the number keys play.
    ASSERT_TRUE(game.WaitUntil([&] { return logSays(kBoardTakesNumbers); }, "the game screen"));
    std::string keys;
    const int presses = 2 + static_cast<int>(random() % 6);
    for (int i = 0; i < presses; ++i)
      keys += " " + std::to_string(1 + random() % 5);
    // The keys go in the background: the kill lands at some moment among them or after. The
    // first round first sees a move committed, so that a slow machine still plays.
    const std::string send = "(" + key + " key --delay 600" + keys + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(send.c_str()), 0);
    if (round == 0) {
      ASSERT_TRUE(game.WaitUntil(
          [&] {
            const std::optional<Saved> saved = ReadSaved(store);
            return saved && saved->drops > 0;
          },
          "the first move in the store"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 2500));
    committed = ReadSaved(store);
    ASSERT_TRUE(committed.has_value()) << "the running game's store is unreadable";
    game.Signal(round % 2 == 0 ? SIGKILL : SIGTERM);
    game.Wait();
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
