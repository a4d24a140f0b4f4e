/*
 * Drives the screenshot command through the built program and checks its exit codes, its messages
 * and the bytes of the pictures it writes. The store tests fill a data directory, by hand or
 * through prefs set, take a one-frame picture from it and then look at what the directory or the
 * picture holds. The scene tests compare whole pictures byte for byte, so the runs they compare
 * are kept alike except for what is being tested. Refused option sets share one parameterized
 * test.
 */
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

// A file that cannot be opened gives an empty string rather than a failure, so a caller that needs
// the file has to check for that itself.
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
  // A failed ASSERT returns from this helper only: the test is marked as failed, but the caller
  // goes on to its next step.
  ASSERT_EQ(RunProgram(args).exitCode, 0) << key;
}

// A saved game with three blocks on the top row, as the game would have stored it.
void SaveGame(const fs::path& dataDir) {
  // Forty cells separated by commas, five to a row. Cells 35, 36 and 37 open the last group of
  // five, which is the top row.
  std::string board;
  for (int i = 0; i < 40; ++i)
    board += std::string(i ? "," : "") + (i == 35 ? "64" : i == 36 ? "32" : i == 37 ? "16" : "0");
  SetPref(dataDir, "LocalData_guide_game02", "1", true);
  SetPref(dataDir, "LocalData_GameId", "2", true);
  SetPref(dataDir, "LocalData_OldGame", board);
  SetPref(dataDir, "LocalData_OldLife", "0,0,2,16,0");
}

// Seed and frame count are fixed, so that pictures of two data directories differ through what the
// directories hold.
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
         // A formula instead of random data, so each run writes the same file: 7, 138, 18 and so
         // on. An SQLite database begins with the text "SQLite format 3", which these bytes do not
         // match.
         std::string bytes;
         for (int i = 0; i < 4096; ++i)
           bytes += static_cast<char>((i * 131 + 7) % 251);
         WriteBytes(dir / "prefs.sqlite3", bytes);
       }},
      {"a store cut off after its header",
       [](const fs::path& dir) {
         SaveGame(dir);
         const std::string whole = ReadBytes(dir / "prefs.sqlite3");
         // The header of an SQLite database is its first 100 bytes, so the schema and the rows
         // after it are gone.
         WriteBytes(dir / "prefs.sqlite3", whole.substr(0, 100));
       }},
      {"a saved game", SaveGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp{"upmerge-shot"};
    // The data gets a subdirectory of its own, because shot.png is written into temp and would
    // otherwise count as a new file.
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
  // Read as an SQLite URI, the question mark would start the parameters, the hash a fragment, and
  // %41 would become A. The store would then be looked for under another name and the saved blocks
  // would be missing from the picture.
  ASSERT_EQ(Screenshot(saved, temp / "saved.png").exitCode, 0);
  ASSERT_EQ(Screenshot(fresh, temp / "fresh.png").exitCode, 0);
  EXPECT_NE(ReadBytes(temp / "saved.png"), ReadBytes(temp / "fresh.png"))
      << "the saved blocks are not in the picture";
}

}  // namespace

namespace {

// The home screen through the program: pictured in the language asked for, while a code the game
// does not have is refused before anything is drawn.
TEST(ScreenshotScenes, HomeIsPicturedInTheLanguageAskedFor) {
  TempDir dir("upmerge-shot-home");
  std::map<std::string, std::string> pictures;
  for (const char* lang : {"en", "ja", "zh-TW"}) {
    const fs::path shot = dir.Path() / (std::string(lang) + ".png");
    const RunResult run = RunProgram(
        {"--screenshot", shot.string(), "--scene", "home", "--lang", lang, "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << lang << ": " << run.err;
    pictures[lang] = ReadBytes(shot);
    EXPECT_FALSE(pictures[lang].empty()) << lang;
  }
  // Compared as booleans: a failure would print two pictures' bytes.
  EXPECT_TRUE(pictures["en"] != pictures["ja"]) << "the labels are drawn in the language";
  EXPECT_TRUE(pictures["ja"] != pictures["zh-TW"]);

  // The state home: the same screen, with the state's gems to spend.
  const fs::path state = dir.Path() / "state.png";
  // Language and frame count match the English picture above, which leaves the state as the
  // difference.
  const RunResult run = RunProgram(
      {"--screenshot", state.string(), "--state", "home", "--lang", "en", "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ReadBytes(state) != pictures["en"]) << "the state's balance is shown";
}

// The splash pictured twice in its fade: the logos grow stronger between the two.
TEST(ScreenshotScenes, SplashIsPicturedInItsFadeAndTheLoadingScreenWithItsBar) {
  TempDir dir("upmerge-shot-splash");
  std::map<int, std::string> splash;
  for (int frames : {10, 40}) {
    const fs::path shot = dir.Path() / ("splash" + std::to_string(frames) + ".png");
    const RunResult run = RunProgram(
        {"--screenshot", shot.string(), "--scene", "splash", "--frames", std::to_string(frames)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    splash[frames] = ReadBytes(shot);
  }
  // An unreadable picture comes back empty and would also differ from a good one, so the
  // comparison below means little without this check.
  EXPECT_FALSE(splash[10].empty());
  EXPECT_TRUE(splash[10] != splash[40]) << "the logos fade in";
  const fs::path loading = dir.Path() / "loading.png";
  const RunResult run = RunProgram({"--screenshot", loading.string(), "--scene", "loading"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(loading));
}

struct RefusedShot {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedShot. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedShot& c, std::ostream* os) {
  *os << c.name;
}

class RefusedShots : public ::testing::TestWithParam<RefusedShot> {};

TEST_P(RefusedShots, ExitTwoWithTheReasonAndNoFile) {
  TempDir dir("upmerge-shot-refused");
  const fs::path shot = dir.Path() / "shot.png";
  std::vector<std::string> args = {"--screenshot", shot.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr(GetParam().says));
  EXPECT_FALSE(fs::exists(shot));
}

// The last argument takes the test's suffix from the name field, giving for example
// Options/RefusedShots.ExitTwoWithTheReasonAndNoFile/UnknownLanguage. GoogleTest needs these names
// to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedShots,
    ::testing::Values(
        RefusedShot{
            "UnknownLanguage", {"--scene", "home", "--lang", "fr"}, "unknown language code \"fr\""},
        RefusedShot{
            "LanguageCodeIsExact", {"--lang", "ZH"}, "known: en, zh, zh-TW, id, pt, ja, ru"},
        RefusedShot{"StateInTheWrongScene", {"--state", "home", "--scene", "game"}, "--scene home"},
        RefusedShot{
            "GameStateOnTheHomeScene", {"--state", "gameover", "--scene", "home"}, "--scene game"},
        RefusedShot{
            "MovesAtHome", {"--scene", "home", "--moves", "3"}, "--moves needs --scene game"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScreenshotScenes, HelpNamesTheScenesStatesAndLanguages) {
  const RunResult run = RunProgram({"--help"});
  ASSERT_EQ(run.exitCode, 0);
  for (const char* word : {"--lang", "home (the home screen", "splash", "loading", "zh-TW"})
    EXPECT_THAT(run.out, ::testing::HasSubstr(word)) << word;
}

}  // namespace
