/*
 * Checks the stored list of game summaries and the figures worked out from it. The store tests add
 * rows through GameSummaries and read them back, also with one row damaged. The figures are tested
 * mostly through GameStatistics::Make, which takes the games, the record, the daily results and
 * today's date directly; one test goes through Read, which collects the same inputs from the
 * preferences. ToJson is checked on the empty case, where each figure needs a sensible start
 * value.
 */
#include "progress/GameStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/GameSummaries.h"
#include "progress/StoredKeys.h"

namespace {

BigNum V(const char* text) {
  return *BigNum::Parse(text);
}

// The defaults describe an ordinary main game, so a test names only what it is about. A merges or
// chain value of -1 stands for unknown, and the date is the same for each game.
GameSummary Game(const std::string& name, const char* score, const char* highest,
                 int64_t moves = 10, int64_t merges = 4, int chain = 2, bool daily = false) {
  GameSummary game;
  game.game = name;
  game.score = V(score);
  game.highest = V(highest);
  game.moves = moves;
  game.merges = merges;
  game.longestChain = chain;
  game.date = "2026-03-10";
  game.daily = daily;
  return game;
}

using SummaryStore = ProgressWorld;

TEST_F(SummaryStore, EachGameIsOneRowKeptInOrderAndCountedOnce) {
  const GameSummary first = Game("20260310-150000-1", "1.024K", "512", 40, 18, 3);
  // The unknown counts of -1 and the daily flag have to survive storage too, as the comparison
  // with ReadAll shows.
  const GameSummary second = Game("daily", "96", "32", 12, -1, -1, true);
  EXPECT_TRUE(GameSummaries::Add(Prefs(), first));
  EXPECT_TRUE(GameSummaries::Add(Prefs(), second));
  // The game name decides what is a duplicate: other figures under a known name are refused, and
  // the first row stays.
  EXPECT_FALSE(GameSummaries::Add(Prefs(), Game("20260310-150000-1", "5", "4")));
  EXPECT_EQ(GameSummaries::Count(Prefs()), 2);
  EXPECT_EQ(GameSummaries::ReadAll(Prefs()), (std::vector<GameSummary>{first, second}));
  // Rows are numbered from 1, so the second game is stored under the prefix followed by 2.
  EXPECT_TRUE(Prefs().HasKey(std::string(StoredKeys::GameSummaryPrefix) + "2"));
}

TEST_F(SummaryStore, AnUnreadableRowIsLeftOutAndTheOthersStay) {
  GameSummaries::Add(Prefs(), Game("a", "10", "8"));
  GameSummaries::Add(Prefs(), Game("b", "20", "16"));
  GameSummaries::Add(Prefs(), Game("c", "30", "32"));
  // The middle row is the one damaged, so losing a neighbour on either side would be noticed.
  const std::string second = std::string(StoredKeys::GameSummaryPrefix) + "2";
  LogRecorder log;
  // The bad rows are, in order: empty text, an array, missing members, a member of the wrong type,
  // a negative score and a date in another form.
  for (const char* bad : {"", "[]", R"({"game":"b"})", R"({"game":{"x":1}})",
                          R"({"game":"b","score":"-5","highest":"16","moves":1,"merges":1,)"
                          R"("longestChain":1,"date":"2026-03-10","daily":false})",
                          R"({"game":"b","score":"5","highest":"16","moves":1,"merges":1,)"
                          R"("longestChain":1,"date":"10.3.2026","daily":false})"}) {
    Prefs().SetString(second, bad);
    const std::vector<GameSummary> rows = GameSummaries::ReadAll(Prefs());
    ASSERT_EQ(rows.size(), 2u) << bad;
    EXPECT_EQ(rows[0].game, "a");
    EXPECT_EQ(rows[1].game, "c");
  }
  // Looked at once after the loop, so it shows that at least one bad row was logged, not that each
  // was.
  EXPECT_FALSE(log.warnings.empty());
}

TEST(GameStatistics, FiguresOverEveryGameWithTheMainRecordAsBest) {
  std::vector<GameSummary> games = {
      Game("a", "300", "64", 30, 12, 3),
      Game("b", "2.048K", "256", 90, 40, 5),
      // The challenge counts in the totals but never for the best score.
      Game("c", "9.999K", "512", 70, 30, 7, true),
      // A rebuilt game whose merges are unknown.
      Game("d", "100", "64", 20, -1, -1),
  };
  const GameStatistics stats = GameStatistics::Make(games, V("1.5K"), {}, "2026-03-10");
  EXPECT_EQ(stats.games, 4);
  EXPECT_EQ(stats.moves, 210);
  // 12 + 40 + 30 = 82: the unknown -1 is left out of the sum and counted in gamesWithoutMerges
  // instead.
  EXPECT_EQ(stats.merges, 82);
  EXPECT_EQ(stats.gamesWithoutMerges, 1);
  EXPECT_EQ(stats.longestChain, 7);
  // The larger of the given record, 1.5K, and the best main game, 2.048K. The challenge's 9.999K
  // is passed over.
  EXPECT_EQ(stats.best.ToString(), "2.048K");
  EXPECT_EQ(stats.highest.ToString(), "512");
  ASSERT_EQ(stats.recent.size(), 4u);
  // Unlike the best score, the recent list takes in the challenge, so its 9.999K at index 2 is
  // marked.
  EXPECT_EQ(stats.recentBest, 2);
  EXPECT_EQ(stats.recentAverage.ToString(), BigNum((300 + 2048 + 9999 + 100) / 4.0).ToString());
  // Four games share three different highest blocks, listed from small to large: 64 twice, then
  // 256 and 512 once each.
  ASSERT_EQ(stats.highestBlocks.size(), 3u);
  EXPECT_EQ(stats.highestBlocks[0].block.ToString(), "64");
  EXPECT_EQ(stats.highestBlocks[0].games, 2);
  EXPECT_EQ(stats.highestBlocks[2].block.ToString(), "512");
  // A record higher than any summary (games from before summaries) stays the best.
  EXPECT_EQ(GameStatistics::Make(games, V("50K"), {}, "2026-03-10").best.ToString(), "50K");
}

TEST(GameStatistics, TheRecentScoresAreTheLastFiftyWithTheFirstBestMarked) {
  std::vector<GameSummary> games;
  // Scores run from 1 to 30 and start over, so the top score comes up more than once. Game reads
  // the temporary text before the call ends, so the pointer need not outlive it.
  for (int i = 0; i < 70; ++i)
    games.push_back(Game("g" + std::to_string(i), std::to_string(i % 30 + 1).c_str(), "8"));
  const GameStatistics stats = GameStatistics::Make(games, BigNum(), {}, "2026-03-10");
  ASSERT_EQ(stats.recent.size(), 50u);
  EXPECT_EQ(stats.recent.front().ToString(), "21");  // game 20
  EXPECT_EQ(stats.recent.back().ToString(), "10");   // game 69
  // Scores 30 come at games 29 and 59: the first within the last fifty is game 29, index 9.
  EXPECT_EQ(stats.recentBest, 9);
  // Only the list of recent scores is cut to fifty; the total still covers all 70 games.
  EXPECT_EQ(stats.games, 70);
}

TEST(GameStatistics, NoGamesGiveZerosAndAnOpenDay) {
  const GameStatistics stats = GameStatistics::Make({}, BigNum(), {}, "2026-03-10");
  const nlohmann::ordered_json json = stats.ToJson();
  EXPECT_EQ(json["games"], 0);
  EXPECT_EQ(json["best"], "0");
  // With no scores there is no index to mark, and 0 would point into an empty list, so -1 is used.
  EXPECT_EQ(json["recentBest"], -1);
  EXPECT_TRUE(json["recent"].empty());
  EXPECT_TRUE(json["highestBlocks"].empty());
  EXPECT_EQ(json["daily"]["open"], true);
  EXPECT_EQ(json["daily"]["days"].size(), 30u);
  EXPECT_EQ(json["daily"]["days"].back()["date"], "2026-03-10");
}

TEST_F(SummaryStore, ReadGathersTheStoredFigures) {
  GameSummaries::Add(Prefs(), Game("a", "300", "64"));
  // The stored record has three parts separated by commas, and the middle one comes out as the
  // best, ahead of the 300 of the only summary.
  Prefs().SetString(StoredKeys::RecordScore, "0,1.200K,0");
  DailyChallenge::RecordFinished(Prefs(), "2026-03-09",
                                 DailyResult{V("77"), V("16"), 9, "daily-a"});
  const GameStatistics stats = GameStatistics::Read(Prefs(), "2026-03-10");
  // The daily result is stored apart from the summaries, so it does not add a second game.
  EXPECT_EQ(stats.games, 1);
  EXPECT_EQ(stats.best.ToString(), "1.200K");
  EXPECT_TRUE(stats.dailyOpen);
  EXPECT_EQ(stats.streak, 1);
  // The thirty days end with today, 10 March, at index 29, so the result of 9 March is at index
  // 28.
  ASSERT_TRUE(stats.daily[28].result.has_value());
  EXPECT_EQ(stats.daily[28].result->score.ToString(), "77");
}

}  // namespace
