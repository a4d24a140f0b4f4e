#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

namespace {

struct RemoteRun {
  const char* name;
  std::vector<std::string> args;  // after the options
  bool endsItself;
};

std::string StoredActive(const std::string& dataDir) {
  return RunProgram({"--data-dir", dataDir, "prefs", "get", StoredKeys::RemoteConfigActive}).out;
}

// The window and the sim read the same --remote-config document and keep its values as the
// active ones (a screenshot reads it too but never writes the data directory).
TEST(RemoteConfigOption, TheWindowAndTheSimBothKeepTheDocument) {
  const std::vector<RemoteRun> runs = {
      {"window", {}, false},
      {"sim", {"sim", "--seed", "1"}, true},
  };
  for (const RemoteRun& run : runs) {
    SCOPED_TRACE(run.name);
    TempDir temp{"upmerge-remote-option"};
    const std::string document = (temp / "remote.json").string();
    std::ofstream(document) << R"({"RewardAmount": "250"})";
    const std::string dataDir = (temp / "data").string();
    std::vector<std::string> args = {"--data-dir", dataDir, "--remote-config", document};
    args.insert(args.end(), run.args.begin(), run.args.end());
    RunningProgram program(args, {"SDL_VIDEODRIVER=dummy"});
    if (!run.endsItself) {
      program.WaitUntil(
          [&] { return StoredActive(dataDir).find("RewardAmount") != std::string::npos; },
          "the document's values were activated");
      program.Signal(SIGTERM);
    }
    const RunResult result = program.Wait();
    EXPECT_EQ(result.signal, 0) << result.err;
    EXPECT_NE(StoredActive(dataDir).find("\"250\""), std::string::npos) << result.err;
  }
}

}  // namespace
