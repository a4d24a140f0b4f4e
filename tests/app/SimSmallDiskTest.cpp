#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

// Files the program writes may grow to bytes at most, as on a disk that fills up: a write past
// it fails (the signal it would raise is ignored, as the program inherits). For this process too
// while alive, which writes no file meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_handler)(int) = nullptr;
};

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
  ASSERT_LT(lines.size(), 400u);

  const RunResult board = RunProgram({"--data-dir", dataDir, "prefs", "get", "LocalData_OldGame"});
  EXPECT_EQ(board.out, lines.back()["board"].get<std::string>() + "\n");
  const RunResult queue = RunProgram({"--data-dir", dataDir, "prefs", "get", "LocalData_OldLife"});
  EXPECT_EQ(queue.out, lines.back()["queue"].get<std::string>() + "\n");
}

}  // namespace
