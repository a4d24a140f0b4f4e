/*
 * Plays up to 400 drops under a file size limit and compares the last move printed with what the
 * store holds. The board and queue are read back by separate runs of the program after the limit
 * has ended, so they come from the data directory and not from the memory of the run that failed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/FileSizeLimit.h"
#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Every move sim prints is one the store holds: when the disk refuses a move's save, that move
// is not printed and the run ends saying why.
TEST(SimOnAFillingDisk, PrintsOnlyMovesThatWereStored) {
  TempDir temp("upmerge-sim-disk");
  const std::string dataDir = (temp / "data").string();
  std::vector<std::string> args = {"--data-dir", dataDir, "sim", "--seed", "3"};
  for (int i = 0; i < 400; ++i) {
    args.push_back("--drop");
    // Cycles through columns 1, 3, 5, 2, 4, so each drop names a valid column from 1 to 5.
    args.push_back(std::to_string(i * 7 % 5 + 1));
  }
  RunResult run;
  {
    const FileSizeLimit limit(200 * 1024);
    run = RunProgram(args);
  }
  ASSERT_EQ(run.exitCode, 1) << "the disk never filled: " << run.err;
  EXPECT_THAT(run.err, testing::HasSubstr("the game cannot be saved"));
  const std::vector<nlohmann::json> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  // Fewer lines than drops shows that the run stopped partway.
  ASSERT_LT(lines.size(), 400u);

  const RunResult board = RunProgram({"--data-dir", dataDir, "prefs", "get", "LocalData_OldGame"});
  EXPECT_EQ(board.out, lines.back()["board"].get<std::string>() + "\n");
  const RunResult queue = RunProgram({"--data-dir", dataDir, "prefs", "get", "LocalData_OldLife"});
  EXPECT_EQ(queue.out, lines.back()["queue"].get<std::string>() + "\n");
}

}  // namespace
