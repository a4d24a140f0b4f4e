/*
 * Starts each long-running command of the program, sends it SIGINT or SIGTERM and checks that it
 * shuts down by its own exit. Every pairing gets a fresh temporary directory, and the signal is
 * sent only after handlers for both signals are seen to be installed, since an earlier one would
 * kill the process by default.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each command, left to itself, runs far longer than the test: only the signal ends it.
struct LongRun {
  const char* name;
  std::vector<std::string> args;  // after --data-dir
};

TEST(StopSignal, EndsEveryCommandCleanly) {
  const std::vector<LongRun> runs = {
      {"window", {}},
      {"sim", {"sim", "--seed", "1", "--autoplay", "1000000000"}},
      {"screenshot", {"--screenshot", "SHOT", "--frames", "1000000000"}},
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const LongRun& run : runs) {
      SCOPED_TRACE(std::string(run.name) + " on signal " + std::to_string(signal));
      TempDir temp{"upmerge-stop"};
      const fs::path shot = temp / "shot.png";
      std::vector<std::string> args = {"--data-dir", (temp / "data").string()};
      for (const std::string& arg : run.args)
        args.push_back(arg == "SHOT" ? shot.string() : arg);
      RunningProgram program(args, {"SDL_VIDEODRIVER=dummy"});
      if (!program.WaitUntil([&] { return program.Catches(SIGINT) && program.Catches(SIGTERM); },
                             "it caught the stop signals")) {
        continue;
      }
      program.Signal(signal);
      const RunResult result = program.Wait();
      // Needed beside the exit code, because RunResult also reports 128 + signal for a process
      // that was killed. Only a zero here shows that the program handled SIGTERM and returned 143
      // itself.
      EXPECT_EQ(result.signal, 0) << "the signal killed it";
      EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
      if (std::string(run.name) == "sim") {
        // What was played is printed: the summary of the game it was in.
        std::istringstream lines(result.out);
        std::string last;
        for (std::string line; std::getline(lines, line);)
          last = line;
        // With exceptions off, text that is not JSON gives a discarded value, so the next line
        // fails with the output instead of throwing.
        const auto summary = nlohmann::json::parse(last, nullptr, false);
        ASSERT_TRUE(summary.is_object()) << result.out;
        EXPECT_TRUE(summary.contains("games")) << last;
        EXPECT_TRUE(summary.contains("moves")) << last;
      }
      EXPECT_FALSE(fs::exists(shot)) << "a stopped screenshot writes no picture";
    }
  }
}

}  // namespace
