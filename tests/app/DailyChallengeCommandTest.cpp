/*
 * Plays the daily challenge and reads the statistics through the program's command line, then
 * checks the JSON it prints. Sim and Stats run the program on a test's own temporary directory, so
 * what one run saves there is what the next one finds. JsonLines and Moves turn the output into
 * values to compare. The replay tests take the file written by one finished attempt, alter its
 * lines and have the program check the result. Dates are passed in as options, so the day on which
 * the tests run does not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The following days, 2027-01-05 and 2027-01-06, are written out in the tests below and have to
// move along with this one.
constexpr const char* kDay = "2027-01-04";

// Parses one JSON value per line and skips empty lines. A line that is not JSON makes parse throw,
// which fails the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Returns an empty string if the file cannot be opened; DailyReplay then notices through its check
// on the number of lines.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the arguments by value, because the common prefix is inserted in front of them and the
// caller's list must stay as it was.
RunResult Sim(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data-dir", dir.String(), "sim"});
  return RunProgram(args);
}

// Uses EXPECT for the status since ASSERT cannot be used in a function that returns a value. After
// a failed run the parse still happens and may throw.
nlohmann::json Stats(const TempDir& dir, const char* today = kDay) {
  const RunResult run = RunProgram({"--data-dir", dir.String(), "stats", "--today", today});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

// The moves of a run: every line but the attempt's own.
std::vector<nlohmann::json> Moves(const RunResult& run) {
  std::vector<nlohmann::json> moves;
  for (const nlohmann::json& line : JsonLines(run.out))
    if (line.contains("move")) moves.push_back(line);
  return moves;
}

TEST(DailyDealCommand, TheSameDateDealsTheSameGameInTwoProcessesAndAnotherDateAnother) {
  // Three separate directories, so equal games can come from the date alone and not from something
  // an earlier run saved.
  TempDir first, second, third;
  const std::vector<std::string> drops = {"--drop", "1",      "--drop", "3",      "--drop",
                                          "5",      "--drop", "3",      "--drop", "2"};
  auto play = [&](const TempDir& dir, const char* day) {
    std::vector<std::string> args = {"--daily", day};
    args.insert(args.end(), drops.begin(), drops.end());
    const RunResult run = Sim(dir, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Moves(run);
  };
  const std::vector<nlohmann::json> one = play(first, kDay);
  const std::vector<nlohmann::json> two = play(second, kDay);
  const std::vector<nlohmann::json> other = play(third, "2027-01-05");
  // Five drops give five moves. This stops the test before one[0] is read from a list that might
  // be empty.
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(one, two);
  // The deal is an empty board: the guide is not played, so the columns are the ones asked for.
  EXPECT_EQ(one[0]["col"], 1);
  EXPECT_EQ(one[0]["row"], 7);
  // The columns were asked for and would match on any date, so the queues after the moves are what
  // tells two deals apart.
  std::string queues, otherQueues;
  for (size_t i = 0; i < one.size(); ++i) {
    queues += one[i]["queue"].get<std::string>() + ";";
    otherQueues += other[i]["queue"].get<std::string>() + ";";
  }
  EXPECT_NE(queues, otherQueues);
}

TEST(DailyDealCommand, TheFirstFinishedAttemptIsTheDaysResultAndTheMainGameIsUntouched) {
  TempDir dir;
  ASSERT_EQ(Sim(dir, {"--seed", "5", "--drop", "1", "--drop", "2", "--drop", "4"}).exitCode, 0);
  auto mainKeys = [&] {
    const RunResult list = RunProgram({"--data-dir", dir.String(), "prefs", "list"});
    std::string keys;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) {
      // The day's result and the summaries are the only things a day's game leaves.
      if (line.starts_with("LocalData_Daily") || line.starts_with("LocalData_GameSummar")) continue;
      keys += line + "\n";
    }
    return keys;
  };
  // Both are taken before the first daily run and compared after it, so a change to the main
  // game's keys or best score shows up.
  const std::string before = mainKeys();
  const std::string bestBefore = Stats(dir)["best"];

  const RunResult run = Sim(dir, {"--daily", kDay, "--autoplay", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> attempts;
  for (const nlohmann::json& line : JsonLines(run.out))
    if (line.contains("attempt")) attempts.push_back(line);
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_EQ(attempts[0]["result"], "counted");
  EXPECT_EQ(attempts[1]["result"], "practice");
  EXPECT_NE(attempts[0]["game"], attempts[1]["game"]);
  EXPECT_TRUE(fs::exists(attempts[0]["replay"].get<std::string>()));
  EXPECT_EQ(mainKeys(), before);

  // Every attempt is the day's deal afresh, whatever the one before left behind.
  for (const nlohmann::json& attempt : attempts) {
    // No data directory is given here: the replay file has to be enough to check the attempt.
    const RunResult check = RunProgram({"sim", "--replay", attempt["replay"].get<std::string>()});
    EXPECT_EQ(check.exitCode, 0) << attempt["game"] << ": " << check.err;
  }

  // Another run the same day is practice too; its result stays the first attempt's.
  const RunResult again = Sim(dir, {"--daily", kDay, "--autoplay", "1"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find(R"("result":"practice")"), std::string::npos) << again.out;
  // An attempt left unfinished is no game played, also for the summaries rebuilt from the replays.
  const RunResult unfinished = Sim(dir, {"--daily", kDay, "--drop", "1"});
  ASSERT_EQ(unfinished.exitCode, 0) << unfinished.err;
  EXPECT_NE(unfinished.out.find(R"("finished":false)"), std::string::npos) << unfinished.out;

  const nlohmann::json stats = Stats(dir);
  const nlohmann::json& today = stats["daily"]["days"].back();
  EXPECT_EQ(today["date"], kDay);
  EXPECT_EQ(today["played"], true);
  EXPECT_EQ(today["score"], attempts[0]["score"]);
  EXPECT_EQ(today["moves"], attempts[0]["moves"]);
  EXPECT_EQ(stats["daily"]["open"], false);
  EXPECT_EQ(stats["daily"]["streak"], 1);
  // The two autoplayed attempts and the one of the next run make 3. The main game of seed 5 is
  // still in play and the single daily drop finished nothing, so neither is counted.
  EXPECT_EQ(stats["games"], 3);
  // The challenge never makes the main game's best score.
  EXPECT_EQ(stats["best"], bestBefore);
  // The next day the result stays where it was and the new day is open, the streak still on.
  const nlohmann::json tomorrow = Stats(dir, "2027-01-05");
  EXPECT_EQ(tomorrow["daily"]["open"], true);
  EXPECT_EQ(tomorrow["daily"]["streak"], 1);
  // The list holds 30 days with the current one last, at index 29, so the day before is at 28.
  EXPECT_EQ(tomorrow["daily"]["days"][28]["score"], attempts[0]["score"]);
  // The streak outlives a current day not yet played, as on the 5th, but by the 6th a whole day
  // has been missed and it is back to 0.
  EXPECT_EQ(Stats(dir, "2027-01-06")["daily"]["streak"], 0);
}

// A day's replay, checked by anyone: the deal made afresh from the date, then every command.
class DailyReplay : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the tests may rely on a complete
  // recording.
  void SetUp() override {
    const RunResult run = Sim(dir, {"--daily", kDay, "--autoplay", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_FALSE(lines.empty());
    file = lines.front()["replay"].get<std::string>();
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) recorded.push_back(nlohmann::ordered_json::parse(line));
    // The tampering cases index and insert at lines up to 12, so a short recording would be no use
    // to them.
    ASSERT_GT(recorded.size(), 40u);
  }

  // Writes the lines as a new replay, one JSON value to a line, and has the program check it. The
  // recorded file itself is left alone.
  RunResult Check(const std::vector<nlohmann::ordered_json>& lines) {
    const fs::path changed = dir / "changed.json";
    std::ofstream out(changed);
    for (const auto& line : lines)
      out << line.dump() << "\n";
    // Flushes the text to disk; without it the program could read a replay that is cut short.
    out.close();
    return RunProgram({"sim", "--replay", changed.string()});
  }

  TempDir dir;
  fs::path file;
  std::vector<nlohmann::ordered_json> recorded;
};

// The lines go through Check unchanged, which also shows that rewriting them does no harm: a
// refusal in the next test comes from its change.
TEST_F(DailyReplay, IsTheDaysDealPlayedExactlyAsRecorded) {
  const RunResult run = Check(recorded);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json last = JsonLines(run.out).back();
  EXPECT_EQ(last["daily"], kDay);
  EXPECT_EQ(last["deal"], "the day's deal");
  EXPECT_EQ(last["played"], "exactly as recorded");
  EXPECT_EQ(last["gameOver"], true);
  EXPECT_EQ(last["score"], recorded.back()["final"]["score"]);
}

TEST_F(DailyReplay, ATamperedOneIsRefusedNamingWhatDiffers) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(std::vector<nlohmann::ordered_json>& lines);
    const char* says;
    // 5 is the status for a replay that does not hold up; the case whose date does not exist
    // overrides it with 4.
    int exitCode = 5;
  };
  const Case cases[] = {
      {"a drop moved to another column",
       [](auto& lines) {
         auto& drop = lines[12];
         drop["col"] = (drop["col"].template get<int>() + 2) % 5;
       },
       "at command 12 (drop)"},
      {"a higher score claimed", [](auto& lines) { lines.back()["final"]["score"] = "999.999M"; },
       "the final score"},
      {"another queue dealt",
       [](auto& lines) { lines[0]["start"]["state"]["queue"] = "0,0,64,64,0"; },
       "differs from the deal in its queue"},
      {"a fuller start board",
       [](auto& lines) {
         std::string board = lines[0]["start"]["state"]["board"].template get<std::string>();
         board.replace(0, 1, "8");
         lines[0]["start"]["state"]["board"] = board;
       },
       "differs from the deal in its board"},
      {"another day's date",
       [](auto& lines) { lines[0]["start"]["keys"]["LocalData_DailyDate"] = "2027-01-05"; },
       "of 2027-01-05: it differs from the deal in its seed"},
      {"a day that is no date",
       [](auto& lines) { lines[0]["start"]["keys"]["LocalData_DailyDate"] = "2027-02-30"; },
       "which is no date", 4},
      {"a continue paid with gems",
       [](auto& lines) {
         // Inserted before index 8, the new command becomes number 8 and the later ones move up by
         // one, hence the number in the expected message.
         lines.insert(lines.begin() + 8,
                      nlohmann::ordered_json{{"do", "continue"}, {"cell", 5}, {"paid", "gems"}});
       },
       "breaks the day's rules at command 8 (continue)"},
      {"a hammer bought with gems",
       [](auto& lines) {
         lines.insert(lines.begin() + 10,
                      nlohmann::ordered_json{{"do", "hammer"}, {"cell", 35}, {"price", 100}});
       },
       "breaks the day's rules at command 10 (hammer)"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that changes do not add up.
    std::vector<nlohmann::ordered_json> lines = recorded;
    c.change(lines);
    const RunResult run = Check(lines);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
  }
}

TEST(StatsCommand, SummariesLeftLiveEqualThoseRebuiltFromTheReplaysAndCountOnce) {
  TempDir dir;
  ASSERT_EQ(Sim(dir, {"--seed", "5", "--autoplay", "3"}).exitCode, 0);
  const nlohmann::json live = Stats(dir);
  // The last game is still the one in play: it counts once the next one begins.
  EXPECT_EQ(live["games"], 2);
  EXPECT_EQ(live["gamesWithoutMerges"], 0);
  EXPECT_GT(live["merges"].get<int>(), live["games"].get<int>());
  EXPECT_GE(live["longestChain"].get<int>(), 2);

  // The same save as if it had been played before summaries existed.
  for (const char* key : {"LocalData_GameSummaries", "LocalData_GameSummariesRebuilt",
                          "LocalData_GameSummary_1", "LocalData_GameSummary_2"})
    ASSERT_EQ(RunProgram({"--data-dir", dir.String(), "prefs", "delete", key}).exitCode, 0) << key;
  // With the summary keys deleted, these figures have to be worked out again from the replays.
  nlohmann::json rebuilt = Stats(dir);
  // Games of one second and seed are rebuilt in the order of their names.
  std::vector<std::string> liveRecent = live["recent"], rebuiltRecent = rebuilt["recent"];
  std::sort(liveRecent.begin(), liveRecent.end());
  std::sort(rebuiltRecent.begin(), rebuiltRecent.end());
  EXPECT_EQ(rebuiltRecent, liveRecent);
  for (const char* figure : {"games", "moves", "merges", "best", "highest", "longestChain",
                             "recentAverage", "highestBlocks"})
    EXPECT_EQ(rebuilt[figure], live[figure]) << figure;
  // Asking once more must not add the rebuilt games a second time.
  EXPECT_EQ(Stats(dir)["games"], 2);

  // The next game counts the one left in play (the first game of this run is that one, over).
  ASSERT_EQ(Sim(dir, {"--autoplay", "2"}).exitCode, 0);
  // The 2 from before and the game that was left in play make 3. The second game of this run is
  // itself still in play, so it is not 4.
  EXPECT_EQ(Stats(dir)["games"], 3);
}

TEST(StatsCommand, NoSaveYetIsNothingPlayedAndMakesNoDirectory) {
  TempDir dir;
  const fs::path missing = dir / "none";
  const RunResult run =
      RunProgram({"--data-dir", missing.string(), "stats", "--today", "2027-01-04"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json stats = nlohmann::json::parse(run.out);
  for (const char* figure : {"games", "moves", "merges", "longestChain"})
    EXPECT_EQ(stats[figure], 0) << figure;
  EXPECT_EQ(stats["best"], "0");
  EXPECT_TRUE(stats["recent"].empty());
  EXPECT_EQ(stats["daily"]["days"].size(), 30u);
  EXPECT_FALSE(fs::exists(missing));
  // February 2027 has 28 days. As an option this date is bad usage with status 2, while inside a
  // replay the same date gives 4.
  EXPECT_EQ(RunProgram({"stats", "--today", "2027-02-30"}).exitCode, 2);
}

}  // namespace
