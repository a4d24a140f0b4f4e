// The program killed at every write a run makes to its data directory (the store's and the
// replay's), then started again: the saved game's replay always plays back to the stored game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json LastLine(const std::string& out) {
  std::istringstream lines(out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  return nlohmann::json::parse(last, nullptr, false);
}

// The program with the write counter preloaded, watching dir.
RunResult RunCounted(const fs::path& dir, const std::vector<std::string>& args, long killAt,
                     const fs::path& countFile = {}) {
  std::vector<std::string> env = {
      std::string("LD_PRELOAD=") + UPMERGE_KILL_AT_WRITE,
      "UPMERGE_KILL_DIR=" + dir.string(),
      "UPMERGE_KILL_AT_WRITE=" + std::to_string(killAt),
      // A sanitized build wants its runtime first; the counter only wraps libc calls.
      "ASAN_OPTIONS=verify_asan_link_order=0",
  };
  if (!countFile.empty()) env.push_back("UPMERGE_KILL_COUNT_FILE=" + countFile.string());
  return RunProgram(args, env);
}

TEST(ReplayKill, AKillAtEveryWriteOfAMoveLeavesAReplayThatPlaysBackToTheStoredGame) {
  TempDir base("upmerge-replay-kill");
  const fs::path game = base / "game";
  ASSERT_EQ(RunProgram({"--data-dir", game.string(), "prefs", "set", StoredKeys::GuideGame02, "1",
                        "--int"})
                .exitCode,
            0);
  // A game in progress, with a merge or two in it.
  ASSERT_EQ(RunProgram({"--data-dir", game.string(), "sim", "--seed", "21", "--drop", "1", "--drop",
                        "1", "--drop", "2", "--drop", "1"})
                .exitCode,
            0);
  // The writes of a run that resumes the game and plays two moves (one merges).
  const std::vector<std::string> move = {"sim", "--drop", "1", "--drop", "3"};
  const fs::path counted = base / "counted";
  fs::copy(game, counted, fs::copy_options::recursive);
  const fs::path countFile = base / "kill-count";
  std::vector<std::string> args = {"--data-dir", counted.string()};
  args.insert(args.end(), move.begin(), move.end());
  ASSERT_EQ(RunCounted(counted, args, 0, countFile).exitCode, 0);
  long writes = 0;
  std::ifstream(countFile) >> writes;
  ASSERT_GT(writes, 4) << "the counter saw no writes";

  for (long at = 1; at <= writes; ++at) {
    SCOPED_TRACE("killed before write " + std::to_string(at) + " of " + std::to_string(writes));
    const fs::path dir = base / ("at-" + std::to_string(at));
    fs::copy(game, dir, fs::copy_options::recursive);
    args = {"--data-dir", dir.string()};
    args.insert(args.end(), move.begin(), move.end());
    const RunResult killed = RunCounted(dir, args, at);
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    // Started again: the saved game is resumed (and its replay goes on), then played back.
    const RunResult again = RunProgram({"--data-dir", dir.string(), "sim"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const nlohmann::json stored = LastLine(again.out);
    ASSERT_TRUE(stored.is_object()) << again.out;
    const RunResult name =
        RunProgram({"--data-dir", dir.string(), "prefs", "get", StoredKeys::ReplayName});
    ASSERT_EQ(name.exitCode, 0) << name.err;
    const fs::path file = dir / "replays" / (name.out.substr(0, name.out.size() - 1) + ".json");
    const RunResult played = RunProgram({"sim", "--replay", file.string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json last = LastLine(played.out);
    ASSERT_TRUE(last.is_object()) << played.out;
    EXPECT_EQ(last["board"], stored["board"]);
    EXPECT_EQ(last["queue"], stored["queue"]);
    EXPECT_EQ(last["score"], stored["score"]);
    fs::remove_all(dir);
  }
}

}  // namespace
