#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  return files;
}

void SetPref(const fs::path& dataDir, const std::string& key, const std::string& value,
             bool isInt = false) {
  std::vector<std::string> args = {"--data-dir", dataDir.string(), "prefs", "set", key, value};
  if (isInt) args.push_back("--int");
  ASSERT_EQ(RunProgram(args).exitCode, 0) << key;
}

// A saved game with three blocks on the top row, as the game would have stored it.
void SaveGame(const fs::path& dataDir) {
  std::string board;
  for (int i = 0; i < 40; ++i)
    board += std::string(i ? "," : "") + (i == 35 ? "64" : i == 36 ? "32" : i == 37 ? "16" : "0");
  SetPref(dataDir, "LocalData_guide_game02", "1", true);
  SetPref(dataDir, "LocalData_GameId", "2", true);
  SetPref(dataDir, "LocalData_OldGame", board);
  SetPref(dataDir, "LocalData_OldLife", "0,0,2,16,0");
}

RunResult Screenshot(const fs::path& dataDir, const fs::path& shot) {
  return RunProgram({"--data-dir", dataDir.string(), "--screenshot", shot.string(), "--seed", "1",
                     "--frames", "1"});
}

TEST(ScreenshotStore, TheDataDirectoryIsLeftAsItWas) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dataDir);
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& dir) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i)
           bytes += static_cast<char>((i * 131 + 7) % 251);
         WriteBytes(dir / "prefs.sqlite3", bytes);
       }},
      {"a store cut off after its header",
       [](const fs::path& dir) {
         SaveGame(dir);
         const std::string whole = ReadBytes(dir / "prefs.sqlite3");
         WriteBytes(dir / "prefs.sqlite3", whole.substr(0, 100));
       }},
      {"a saved game", SaveGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp{"upmerge-shot"};
    const fs::path dataDir = temp / "data";
    fs::create_directories(dataDir);
    c.make(dataDir);
    const auto before = Contents(dataDir);

    const RunResult result = Screenshot(dataDir, temp / "shot.png");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(temp / "shot.png"));
    const auto after = Contents(dataDir);
    for (const auto& [name, bytes] : after) {
      EXPECT_THAT(name, testing::Not(testing::HasSubstr(".damaged-"))) << "moved aside";
    }
    EXPECT_EQ(after.size(), before.size()) << "files appeared or went";
    EXPECT_TRUE(after == before) << "the store's bytes changed";
  }
}

TEST(ScreenshotStore, ShowsTheSavedGameWhateverTheDirectoryIsCalled) {
  TempDir temp{"upmerge-shot"};
  // Characters with a meaning in an SQLite address.
  const fs::path saved = temp / "saved ?mode=rw#%41 game";
  const fs::path fresh = temp / "fresh";
  SaveGame(saved);
  fs::create_directories(fresh);
  ASSERT_EQ(Screenshot(saved, temp / "saved.png").exitCode, 0);
  ASSERT_EQ(Screenshot(fresh, temp / "fresh.png").exitCode, 0);
  EXPECT_NE(ReadBytes(temp / "saved.png"), ReadBytes(temp / "fresh.png"))
      << "the saved blocks are not in the picture";
}

}  // namespace
