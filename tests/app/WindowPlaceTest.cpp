// The window's place and fullscreen kept in the data directory's store from one run of the
// program to the next.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "engine/WindowPlacement.h"
#include "support/TempDir.h"

namespace {

// The program's window opened on the data directory until it is told to stop, as a player
// closing it.
void RunWindowOnce(const std::string& dataDir) {
  RunningProgram program({"--data-dir", dataDir}, {"SDL_VIDEODRIVER=dummy"});
  ASSERT_TRUE(program.WaitUntil([&] { return program.Catches(SIGTERM); }, "the window is open"));
  program.Signal(SIGTERM);
  const RunResult result = program.Wait();
  EXPECT_EQ(result.exitCode, 128 + SIGTERM) << result.err;
}

std::string Stored(const std::string& dataDir, const std::string& key) {
  const RunResult got = RunProgram({"--data-dir", dataDir, "prefs", "get", key});
  if (got.exitCode != 0) return "";
  return got.out.substr(0, got.out.find('\n'));
}

TEST(WindowPlace, IsKeptAtQuitAndAnOffScreenPlaceComesBackOnTheDisplay) {
  TempDir temp{"upmerge-place"};
  const std::string dataDir = (temp / "data").string();
  RunWindowOnce(dataDir);
  const std::optional<engine::WindowRect> first =
      engine::ParseWindowRect(Stored(dataDir, "LocalData_WindowRect"));
  ASSERT_TRUE(first.has_value()) << "the first close keeps the place";
  EXPECT_NE(Stored(dataDir, "LocalData_WindowFullscreen"), "1") << "windowed: absent or 0";

  // Left on a display that is gone, and fullscreen.
  ASSERT_EQ(RunProgram({"--data-dir", dataDir, "prefs", "set", "LocalData_WindowRect",
                        "20000,15000," + std::to_string(first->width) + "," +
                            std::to_string(first->height)})
                .exitCode,
            0);
  ASSERT_EQ(RunProgram(
                {"--data-dir", dataDir, "prefs", "set", "LocalData_WindowFullscreen", "1", "--int"})
                .exitCode,
            0);
  RunWindowOnce(dataDir);
  const std::optional<engine::WindowRect> second =
      engine::ParseWindowRect(Stored(dataDir, "LocalData_WindowRect"));
  ASSERT_TRUE(second.has_value());
  EXPECT_LT(second->x, 20000) << "moved onto the display there is";
  EXPECT_LT(second->y, 15000);
  EXPECT_EQ(second->width, first->width);
  EXPECT_EQ(Stored(dataDir, "LocalData_WindowFullscreen"), "1") << "still fullscreen";
}

}  // namespace
