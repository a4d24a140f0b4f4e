#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "core/BigNum.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct SimRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout, one entry per line
};

// Keeps only the exit code and the split standard output. A test that needs the error text calls
// RunProgram directly. Empty output gives an empty list, so check the size before using an entry.
SimRun RunUpmerge(const std::vector<std::string>& args) {
  const RunResult result = RunProgram(args);
  SimRun run;
  run.exitCode = result.exitCode;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);)
    run.lines.push_back(line);
  return run;
}

class SimCommand : public ::testing::Test {
 protected:
  SimRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir});
    return RunUpmerge(args);
  }
  void Set(const std::string& key, const std::string& value, bool isInt = false) {
    std::vector<std::string> args = {"prefs", "set", key, value};
    if (isInt) args.push_back("--int");
    ASSERT_EQ(Run(args).exitCode, 0) << key;
  }

  // Must stay declared before dir, whose initializer reads it: members are initialized in the
  // order of declaration.
  TempDir temp{"upmerge-sim"};
  std::string dir = temp.String();
};

// Builds the stored text of a board that is empty except for the given cells. The index is row * 5
// + column, both from 0, so 37 is row 7, column 2: the third cell of the top row.
std::string Board(std::initializer_list<std::pair<int, const char*>> cells) {
  std::vector<std::string> pieces(40, "0");
  for (auto [index, value] : cells)
    pieces[static_cast<size_t>(index)] = value;
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i)
    text += (i ? "," : "") + pieces[i];
  return text;
}

TEST_F(SimCommand, ResumesTheStoredGameAndResolvesTheChain) {
  ASSERT_FALSE(dir.empty());
  // Top row 4 2 8: a 2 dropped into the second column merges with the 2, the 4 it makes
  // rises and meets the 4, the 8 it makes meets the 8.
  Set("LocalData_guide_game02", "1", true);
  Set("LocalData_GameId", "2", true);
  Set("LocalData_OldGame", Board({{35, "4"}, {36, "2"}, {37, "8"}}));
  Set("LocalData_OldLife", "0,0,2,16,0");
  Set("LocalData_OldScore", "0,30,0");

  // Columns count from 1 here, so the 2 goes up under cell 36 and stops at row 6, just below the
  // top row. The merges make 4, 8 and 16, and the 16 ends where the 8 was, in cell 37.
  const SimRun run = Run({"sim", "--seed", "3", "--drop", "2"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto line = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(line["move"], 1);
  EXPECT_EQ(line["col"], 2);
  EXPECT_EQ(line["row"], 6);
  EXPECT_EQ(line["merges"], 3);
  EXPECT_EQ(line["board"], Board({{37, "16"}}));
  EXPECT_EQ(line["score"], "90") << "30 resumed + 10 + 20 + 30";
  EXPECT_EQ(line["gameOver"], false);
  // The stored queue 0,0,2,16,0 had the 2 in its third place. With that block dropped, the 16
  // moves up into it; what follows depends on the seed, so only the start is compared.
  const std::string queue = line["queue"];
  EXPECT_EQ(queue.rfind("0,0,16,", 0), 0u) << queue;
  for (const char* key : {"best", "gems", "lv", "exp"})
    EXPECT_TRUE(line.contains(key)) << key;

  // The move was written through: the next process goes on from it.
  const SimRun next = Run({"sim", "--drop", "3"});
  // The drop is the 16 that moved up in the queue. It stops below the 16 in cell 37, and the
  // single merge leaves 32 there.
  ASSERT_EQ(next.lines.size(), 1u);
  const auto second = nlohmann::json::parse(next.lines[0]);
  EXPECT_EQ(second["row"], 6);
  EXPECT_EQ(second["merges"], 1);
  EXPECT_EQ(second["board"], Board({{37, "32"}}));
}

TEST_F(SimCommand, RefusedDropPrintsRowMinusOne) {
  // Rows 1-7 hold a checkerboard of 4 and 8: no column takes a 2.
  std::vector<std::string> pieces;
  // The parity of row plus column picks the value, so no two neighbours are equal and nothing
  // merges by itself: cell 5 is 4, cell 6 is 8, cell 10 is 8. The first five cells stay empty.
  for (int i = 0; i < 40; ++i)
    pieces.push_back(i < 5 ? "0" : ((i / 5 + i % 5) % 2 ? "4" : "8"));
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i)
    text += (i ? "," : "") + pieces[i];
  Set("LocalData_guide_game02", "1", true);
  Set("LocalData_GameId", "2", true);
  Set("LocalData_OldGame", text);
  Set("LocalData_OldLife", "0,0,2,2,0");
  const SimRun run = Run({"sim", "--drop", "1"});
  ASSERT_EQ(run.lines.size(), 1u);
  const auto line = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(line["row"], -1);
  EXPECT_EQ(line["board"], text);
  EXPECT_EQ(line["queue"], "0,0,2,2,0");
  EXPECT_EQ(line["gameOver"], true);
}

TEST_F(SimCommand, SameSeedSameSummary) {
  auto summary = [this](const std::string& seed) {
    // Two games: enough to cross a new game, short enough for the sanitizer build.
    SimRun run = Run({"sim", "--seed", seed, "--autoplay", "2"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 1u) << "only the summary without --verbose";
    // An ASSERT cannot be used in a lambda that returns a value, so this guards the call to back()
    // below.
    if (run.lines.empty()) return nlohmann::json();
    auto json = nlohmann::json::parse(run.lines.back());
    EXPECT_GT(json["moves"].get<int>(), 0);
    // Depends on the speed of the machine, so it would differ between two runs of the same seed.
    json.erase("movesPerSecond");
    std::error_code ignored;
    // The store goes, so that the next call starts a new game instead of resuming this one. Its
    // -wal and -shm companions must go with it, since they belong to the deleted database.
    fs::remove_all(fs::path(dir) / "prefs.sqlite3", ignored);
    for (const char* extra : {"prefs.sqlite3-wal", "prefs.sqlite3-shm"})
      fs::remove_all(fs::path(dir) / extra, ignored);
    return json;
  };
  const auto first = summary("11");
  const auto second = summary("11");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first["games"], 2);
  for (const char* key : {"meanScore", "bestScore", "highestBlock"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_NE(summary("12"), first) << "another seed plays other games";
}

// In seed 7's seventh game an ad opens during the new-highest popup's gem wait: the popup must
// close itself, not the ad, or the run stops there.
TEST_F(SimCommand, SeedSevensGamesArePlayedToTheEndAndCounted) {
  const RunResult run = RunProgram({"--data-dir", dir, "sim", "--seed", "7", "--autoplay", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["games"], 8);
  size_t replays = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(dir) / "replays"))
    replays += entry.path().extension() == ".json";
  EXPECT_EQ(replays, 8u) << "one replay per game played";
}

TEST_F(SimCommand, ColumnsOutsideOneToFiveAreRejected) {
  EXPECT_NE(Run({"sim", "--drop", "0"}).exitCode, 0);
  EXPECT_NE(Run({"sim", "--drop", "6"}).exitCode, 0);
}

}  // namespace

namespace {

// A run whose moves could not be kept says why and exits non-zero instead of playing on.
TEST_F(SimCommand, AStoreThatCannotSaveEndsTheRunWithTheReason) {
  Set(StoredKeys::GuideGame02, "1", true);
  const fs::path store = fs::path(dir) / "prefs.sqlite3";
  fs::remove(store.string() + "-wal");
  fs::remove(store.string() + "-shm");
  // SQLite in WAL mode needs the -shm file beside the database. A directory under that name cannot
  // be opened as a file, so the store fails although prefs.sqlite3 itself is intact. The real
  // companions are removed first to free the name.
  fs::create_directory(store.string() + "-shm");
  const RunResult run = RunProgram({"--data-dir", dir, "sim", "--autoplay", "3"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the game cannot be saved: "), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "no move was played";
}

}  // namespace

// --- the simulated ad network of sim

TEST_F(SimCommand, AnswersTheConsentAndRefusesAdSettingsItCannotRead) {
  const RunResult refused =
      RunProgram({"--data-dir", dir, "--ads", "fill=2", "sim", "--drop", "1"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("fill takes a share from 0 to 1"), std::string::npos) << refused.err;

  const SimRun run = Run({"--ads", "fill=0.5,latency=0", "sim", "--seed", "2", "--drop", "1"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  // The consent popup of a first start was answered like a player who keeps their data.
  const RunResult consent = RunProgram({"--data-dir", dir, "prefs", "get", "LocalData_AdConsent"});
  EXPECT_EQ(consent.out, "2\n");
  const RunResult waiting = RunProgram({"--data-dir", dir, "prefs", "get", "GdprAcept"});
  EXPECT_EQ(waiting.out, "0\n");
}

// --- remote values: a document given by file is in force before the first move, and at the next
// start without the option

class SimRemoteConfig : public ::testing::Test {
 protected:
  // Starts a game in a fresh data directory (with the document when given), then autoplays one
  // game with or without it; the summary without its timing.
  nlohmann::json Autoplay(const std::string& dir, bool firstWithDocument, bool thenWithDocument) {
    const auto args = [&](bool withDocument, std::vector<std::string> sim) {
      std::vector<std::string> all = {"--data-dir", dir};
      if (withDocument) all.insert(all.end(), {"--remote-config", document});
      all.insert(all.end(), sim.begin(), sim.end());
      return all;
    };
    // Without --drop or --autoplay this run only sets up the stored game, which the second run
    // then resumes.
    EXPECT_EQ(RunUpmerge(args(firstWithDocument, {"sim", "--seed", "7"})).exitCode, 0);
    const SimRun run =
        RunUpmerge(args(thenWithDocument, {"sim", "--seed", "7", "--autoplay", "1"}));
    EXPECT_EQ(run.exitCode, 0);
    if (run.lines.empty()) return {};
    nlohmann::json summary = nlohmann::json::parse(run.lines.back(), nullptr, false);
    summary.erase("movesPerSecond");
    return summary;
  }

  TempDir temp{"upmerge-sim-remote"};
  std::string document = (temp / "remote.json").string();
};

TEST_F(SimRemoteConfig, ARemoteThresholdChangesThePlayAndStaysInForce) {
  ASSERT_FALSE(temp.String().empty());
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(document) << R"({"StartEliminationFrom": "8"})";
  const nlohmann::json plain = Autoplay((temp / "plain").string(), false, false);
  const nlohmann::json remote = Autoplay((temp / "remote").string(), true, true);
  // Only the first of the two runs gets the document. Matching the remote summary shows that the
  // second took the threshold from the data directory.
  const nlohmann::json nextStart = Autoplay((temp / "next").string(), true, false);
  // A run without output gives a null summary, which has no "moves"; this stops the test before
  // such a value is compared.
  ASSERT_TRUE(plain.contains("moves"));
  EXPECT_NE(remote, plain);
  EXPECT_EQ(nextStart, remote);
  // The same way every run.
  EXPECT_EQ(Autoplay((temp / "again").string(), true, true), remote);
}

// --- analytics of one whole game

std::vector<nlohmann::json> AnalyticsLines(const std::string& dataDir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "analytics")) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order. The checks on event order rely on the file names
  // sorting in the order the files were written.
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> lines;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

TEST_F(SimRemoteConfig, AWholeGameReportsItsMilestonesInOrderToBothServices) {
  ASSERT_FALSE(temp.String().empty());
  std::ofstream(document) << R"({"StartEliminationFrom": "64"})";
  const std::string dir = (temp / "game").string();
  ASSERT_EQ(RunUpmerge({"--data-dir", dir, "--remote-config", document, "sim", "--seed", "3",
                        "--autoplay", "1"})
                .exitCode,
            0);
  std::vector<nlohmann::json> lines;
  std::vector<nlohmann::json> adLines;
  for (nlohmann::json& line : AnalyticsLines(dir)) {
    const bool milestone = line["name"] == "level_end" || line["name"] == "progression";
    (milestone ? lines : adLines).push_back(std::move(line));
  }
  ASSERT_GE(lines.size(), 6u);
  const std::map<std::string, std::string> progressions = {
      {"Current_UnlockedBlock", " Unlocked Block:"},
      {"DoubleIt_Block", " Double it Block:"},
      {"Current_RemovedBlock", " Removed Block:"},
      {"Current_BlockAdded", " Added Block:"}};
  std::string lastTime;
  std::vector<BigNum> unlocked;
  // Takes the lines in pairs. The bound i + 1 < size keeps an odd last line from being read past
  // the end; the check after the loop then reports it.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    SCOPED_TRACE(lines[i].dump());
    const nlohmann::json& platform = lines[i];
    const nlohmann::json& game = lines[i + 1];
    // Each milestone: the platform's level-end event, then the game service's progression.
    ASSERT_EQ(platform["service"], "platform");
    ASSERT_EQ(platform["name"], "level_end");
    ASSERT_EQ(platform["params"].size(), 1u);
    const std::string parameter = platform["params"].begin().key();
    const std::string block = platform["params"].begin().value();
    ASSERT_EQ(progressions.count(parameter), 1u);
    EXPECT_EQ(game["service"], "game");
    EXPECT_EQ(game["params"]["progression"], progressions.at(parameter) + block);
    // Times are compared as text, and equal ones are allowed. The first passes because lastTime
    // starts empty; later ones are held against the game event of the pair before.
    EXPECT_GE(platform["time"].get<std::string>(), lastTime);
    lastTime = game["time"];
    if (parameter == "Current_UnlockedBlock") {
      // Parsed because text order is not number order: "128" sorts before "64".
      const std::optional<BigNum> value = BigNum::Parse(block);
      ASSERT_TRUE(value) << block;
      unlocked.push_back(*value);
    }
  }
  EXPECT_EQ(lines.size() % 2, 0u);
  // The highest block only grows (the remote threshold makes it unlock from 64 on).
  ASSERT_FALSE(unlocked.empty());
  EXPECT_GE(unlocked.front(), BigNum(64));
  EXPECT_TRUE(std::is_sorted(unlocked.begin(), unlocked.end()));
  // The simulated network's first loads are reported too: the rewarded one to both services.
  std::set<std::string> adEvents;
  // Each line becomes a key such as "game/ad Interstitial", with a missing type or placement
  // adding nothing. Being a set, it shows that an event occurred, not how often.
  for (const nlohmann::json& line : adLines)
    adEvents.insert(line["service"].get<std::string>() + "/" + line["name"].get<std::string>() +
                    " " + line["params"].value("type", "") + line["params"].value("placement", ""));
  EXPECT_EQ(adEvents.count("game/ad Interstitial"), 1u);
  EXPECT_EQ(adEvents.count("game/ad RewardedVideo"), 1u);
  EXPECT_EQ(adEvents.count("platform/RewardedAd_Available none"), 1u);

  // Without an activated fetch in the run, only the game service reports.
  const std::string offline = (temp / "offline").string();
  ASSERT_EQ(RunUpmerge({"--data-dir", offline, "sim", "--seed", "3", "--autoplay", "1"}).exitCode,
            0);
  const std::vector<nlohmann::json> offlineLines = AnalyticsLines(offline);
  ASSERT_FALSE(offlineLines.empty());
  for (const nlohmann::json& line : offlineLines)
    EXPECT_EQ(line["service"], "game");
}
