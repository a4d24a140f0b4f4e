/*
 * Checks how finished attempts at a dated deal are stored, read back and turned into streaks and a
 * list of recent days. The store tests write through RecordFinished into the fixture's preferences
 * and read the outcome back with IsOpen, ResultOf and Results. The streak and recent-days tests
 * skip storage and pass in a hand-built map from date text to result. Today is handed in as an
 * argument throughout, so the clock matters only where a game crosses midnight.
 */
#include "progress/DailyChallenge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

// The parsed numbers are dereferenced at once, so score must be text that BigNum can read. The
// highest block is fixed at 256 because no test here depends on it.
DailyResult Result(const char* score, int64_t moves, const char* game = "g") {
  return DailyResult{*BigNum::Parse(score), *BigNum::Parse("256"), moves, game};
}

// Each day gets the same result, so what the tests see depends on the dates alone. A date listed
// twice would keep its first entry, since emplace does not overwrite.
std::map<std::string, DailyResult> Played(const std::vector<const char*>& dates) {
  std::map<std::string, DailyResult> results;
  for (const char* date : dates)
    results.emplace(date, Result("10", 1));
  return results;
}

using DailyChallengeStore = ProgressWorld;

TEST_F(DailyChallengeStore, TheFirstFinishedAttemptOfADayIsItsResultAndLaterOnesArePractice) {
  using Outcome = DailyChallenge::Outcome;
  EXPECT_TRUE(DailyChallenge::IsOpen(Prefs(), "2026-03-10"));
  EXPECT_EQ(DailyChallenge::RecordFinished(Prefs(), "2026-03-10", Result("120", 30, "first")),
            Outcome::Counted);
  // A better later attempt is practice all the same.
  EXPECT_EQ(DailyChallenge::RecordFinished(Prefs(), "2026-03-10", Result("9000", 80, "second")),
            Outcome::Practice);
  // Compares the whole result, game name included, so a later attempt that replaced even one
  // member would show.
  EXPECT_EQ(DailyChallenge::ResultOf(Prefs(), "2026-03-10"), Result("120", 30, "first"));
  EXPECT_FALSE(DailyChallenge::IsOpen(Prefs(), "2026-03-10"));
  // The next day is open again, and the day before stays as it was.
  EXPECT_TRUE(DailyChallenge::IsOpen(Prefs(), "2026-03-11"));
  EXPECT_EQ(DailyChallenge::RecordFinished(Prefs(), "2026-03-11", Result("50", 12, "third")),
            Outcome::Counted);
  EXPECT_EQ(DailyChallenge::ResultOf(Prefs(), "2026-03-10")->game, "first");
  // The month is not padded to two digits, so the date is refused: the attempt comes back as
  // practice and adds no entry, which leaves the two days counted below.
  EXPECT_EQ(DailyChallenge::RecordFinished(Prefs(), "2026-3-12", Result("1", 1)),
            Outcome::Practice);
  EXPECT_EQ(DailyChallenge::Results(Prefs()).size(), 2u);
}

// Yesterday's deal finished after midnight is yesterday's result: today stays open.
TEST_F(DailyChallengeStore, AGameOfYesterdaysDealFinishedAfterMidnightIsYesterdays) {
  clock.Set(At(2026, 3, 10, 23, 59, 50));
  // The day is taken while the clock still reads 10 March and is carried along to the recording.
  // Asking for it again at the finish would give 11 March and use up the new day.
  const std::string dealtFor = DailyChallenge::DayOf(progress::Now());
  clock.Set(At(2026, 3, 11, 0, 0, 30));
  DailyChallenge::RecordFinished(Prefs(), dealtFor, Result("64", 20));
  const std::string today = DailyChallenge::DayOf(progress::Now());
  EXPECT_EQ(today, "2026-03-11");
  EXPECT_TRUE(DailyChallenge::IsOpen(Prefs(), today));
  EXPECT_FALSE(DailyChallenge::IsOpen(Prefs(), "2026-03-10"));
  // Today has no result yet, so the run is counted from yesterday and is 1 rather than 0.
  EXPECT_EQ(DailyChallenge::Streak(DailyChallenge::Results(Prefs()), today), 1);
}

TEST_F(DailyChallengeStore, UnreadableResultsAreLeftOutAndNotRecordedOver) {
  // Only the first entry can be used: the second has a score that is no number, and the third is
  // keyed by text that is not a full date.
  Prefs().SetString(StoredKeys::DailyResults,
                    R"({"2026-03-09": {"score": "12", "highest": "8", "moves": 3, "game": "a"},)"
                    R"( "2026-03-10": {"score": "x", "highest": "8", "moves": 3, "game": "b"},)"
                    R"( "03/11": {"score": "1", "highest": "8", "moves": 3, "game": "c"}})");
  const auto results = DailyChallenge::Results(Prefs());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.begin()->first, "2026-03-09");
  // A day whose result cannot be read is still open: the next finish counts.
  EXPECT_EQ(DailyChallenge::RecordFinished(Prefs(), "2026-03-10", Result("5", 2)),
            DailyChallenge::Outcome::Counted);
  // Well-formed JSON of the wrong shape, an array where an object keyed by date is expected, reads
  // as no results.
  Prefs().SetString(StoredKeys::DailyResults, "[[[[1]]]]");
  EXPECT_TRUE(DailyChallenge::Results(Prefs()).empty());
}

// Streak is the run that touches today or yesterday, while BestStreak is the longest run anywhere
// and needs no today. With 1 to 3 March and 9 to 10 March played and today the 10th, they give 2
// and 3.
TEST(DailyStreak, CountsTheRunOfDaysEndingTodayOrYesterday) {
  struct Case {
    std::vector<const char*> played;
    const char* today;
    int streak;
    int best;
  };
  // The rows over month and year ends need real calendar steps: 2024 is a leap year, so 29
  // February joins 28 February to 1 March in a run of 3.
  const Case cases[] = {
      {{}, "2026-03-10", 0, 0},
      {{"2026-03-10"}, "2026-03-10", 1, 1},
      // Today still open keeps the run that ended yesterday.
      {{"2026-03-08", "2026-03-09"}, "2026-03-10", 2, 2},
      {{"2026-03-08", "2026-03-09", "2026-03-10"}, "2026-03-10", 3, 3},
      // A day missed breaks it.
      {{"2026-03-07", "2026-03-08"}, "2026-03-10", 0, 2},
      {{"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-09", "2026-03-10"}, "2026-03-10", 2, 3},
      // Across the end of a month and of a year.
      {{"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-02", 3, 3},
      {{"2024-02-28", "2024-02-29", "2024-03-01"}, "2024-03-01", 3, 3},
  };
  for (const Case& c : cases) {
    const auto results = Played(c.played);
    EXPECT_EQ(DailyChallenge::Streak(results, c.today), c.streak) << c.today;
    EXPECT_EQ(DailyChallenge::BestStreak(results), c.best) << c.today;
  }
}

TEST(DailyLastDays, EndsTodayWithEveryDayInOrder) {
  // Thirty days ending on 11 March 2026 begin on 10 February: 19 days of February and 11 of March.
  // The first played date therefore sits exactly on the edge of the window.
  const auto days = DailyChallenge::LastDays(Played({"2026-02-10", "2026-02-11", "2026-03-02"}),
                                             "2026-03-11", 30);
  ASSERT_EQ(days.size(), 30u);
  EXPECT_EQ(days.front().date, "2026-02-10");
  EXPECT_TRUE(days.front().result.has_value());
  EXPECT_EQ(days[1].date, "2026-02-11");
  EXPECT_TRUE(days[1].result.has_value());
  EXPECT_EQ(days.back().date, "2026-03-11");
  EXPECT_FALSE(days.back().result.has_value());
  // Each has_value adds 0 or 1. The third played day is 2 March, in the middle of the list, which
  // the checks on both ends do not reach.
  int played = 0;
  for (const DailyDay& day : days)
    played += day.result.has_value();
  EXPECT_EQ(played, 3);
}

}  // namespace
