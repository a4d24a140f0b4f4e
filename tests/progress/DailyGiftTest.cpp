/*
 * Checks the gift that can be claimed again once a stored interval has passed: when it becomes
 * available, what it pays, how a claim is doubled and what survives a restart. Most tests share a
 * fixture with a fake clock, so waiting means advancing that clock, and results are read from the
 * profile's gem balance and the stored index and time. A claim pays the entry at the stored index,
 * moves the index on and restarts the wait. The last test works on a real database file and opens
 * a new world for each run of the game.
 */
#include <sqlite3.h>

#include <memory>
#include <string>

#include "ProgressFixture.h"
#include "progress/DailyGift.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

namespace {

int32_t Gems() {
  return PlayerProfile::GetInstance().gemBalance;
}

// The shipped gift table, profile and stores on an in-memory store; the clock at 2026-03-10 15:00.
class DailyGiftTest : public ProgressWorld {
 protected:
  DailyGiftTest() { Start(); }

  // The gift sequence replaced by entries paying these gems.
  void UseSequence(std::initializer_list<int32_t> gems) {
    auto& table = DesignData::DailyGifts();
    table.Clear();
    int32_t id = 1;
    for (int32_t count : gems) {
      // IDs and keys count from 1 while the stored index counts from 0, so index 0 pays the entry
      // with ID 1.
      table.Set(std::to_string(id), DailyGiftRow{id, DailyGift::kGemType, count});
      ++id;
    }
  }

  // Members are built before the constructor's body calls Start(), so creating a DailyGift must
  // not depend on anything Start() sets up.
  DailyGift gift;
};

TEST_F(DailyGiftTest, FirstStartPaysTheFirstEntryAndWaitsExactlyTheInterval) {
  ASSERT_EQ(DesignData::DailyGifts().Size(), 7u);
  const int32_t before = Gems();
  ASSERT_TRUE(gift.IsAvailable());
  const auto claim = gift.ClaimGift();
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->index, 0);
  EXPECT_EQ(Gems(), before + DesignData::DailyGifts().begin()->second.Count);
  // The claim reports the entry it paid, 0, while the store already names the next one.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::LastRewardIndex), 1);

  EXPECT_FALSE(gift.ClaimGift()) << "a second claim at once pays nothing";
  clock.AdvanceSeconds(DailyGift::kDefaultIntervalSeconds - 1);
  EXPECT_FALSE(gift.IsAvailable());
  EXPECT_EQ(DailyGift::FormatCountdown(gift.Remaining()), "00:00:01");
  clock.AdvanceSeconds(1);
  EXPECT_TRUE(gift.IsAvailable()) << "available at exactly the interval, not at midnight";
}

TEST_F(DailyGiftTest, IntervalIsAStoredSettingMeasuredBetweenInstants) {
  Prefs().SetInt(StoredKeys::DailyGiftInterval, 600);
  ASSERT_TRUE(gift.ClaimGift());
  clock.AdvanceSeconds(599);
  EXPECT_FALSE(gift.IsAvailable());
  // The same instant written in another offset: the wall clock reads an hour later, no time passed.
  core::LocalDateTime now = clock.Now();
  // Both changes cancel out. From 15:00 plus 599 seconds, 15:09:59 becomes 16:09:59, so the hour
  // needs no carry into the next day.
  now.hour += 1;
  now.offsetMinutes += 60;
  clock.Set(now);
  EXPECT_FALSE(gift.IsAvailable());
  clock.AdvanceSeconds(1);
  EXPECT_TRUE(gift.IsAvailable());
}

TEST_F(DailyGiftTest, CountdownShowsTotalHoursPastADay) {
  Prefs().SetInt(StoredKeys::DailyGiftInterval, 2 * 86400);
  ASSERT_TRUE(gift.ClaimGift());
  // Leaves 27:03:10 of the 48 hours: 172800 - 97390 = 75410 seconds pass.
  clock.AdvanceSeconds(2 * 86400 - (27 * 3600 + 3 * 60 + 10));
  EXPECT_EQ(DailyGift::FormatCountdown(gift.Remaining()), "27:03:10");

  struct Case {
    double seconds;
    const char* text;
  };
  // A fraction of a second rounds up, so zeros appear only when no time is left, and the hours may
  // grow past two digits.
  for (const Case& c : {Case{3 * 3600 + 4 * 60 + 5, "03:04:05"}, Case{0.2, "00:00:01"},
                        Case{0, "00:00:00"}, Case{100 * 3600, "100:00:00"}})
    EXPECT_EQ(DailyGift::FormatCountdown(core::TimeSpan::FromSeconds(c.seconds)), c.text);
}

TEST_F(DailyGiftTest, ClockSetBackNeverLengthensTheWait) {
  ASSERT_TRUE(gift.ClaimGift());
  // The claim now lies three days in the future. Counted from it, the wait would be three days
  // plus the interval, so it is capped at one interval.
  clock.AdvanceDays(-3);
  EXPECT_EQ(gift.Remaining().TotalSeconds(), DailyGift::kDefaultIntervalSeconds);
  clock.AdvanceSeconds(DailyGift::kDefaultIntervalSeconds);
  EXPECT_TRUE(gift.IsAvailable()) << "one interval after the clock went back";
}

TEST_F(DailyGiftTest, AClaimIsDoubledOnceOnly) {
  UseSequence({10, 20});
  const int32_t before = Gems();
  EXPECT_EQ(gift.PayDouble(), 0) << "nothing to double before a claim";
  ASSERT_TRUE(gift.ClaimGift());
  EXPECT_TRUE(gift.CanDouble());
  EXPECT_EQ(gift.PayDouble(), 10);
  EXPECT_EQ(gift.PayDouble(), 0);
  // 10 for the claim and 10 for its double; the second PayDouble adds nothing.
  EXPECT_EQ(Gems(), before + 20);

  clock.AdvanceDays(1);
  ASSERT_TRUE(gift.ClaimGift());
  gift.CloseDoubling();
  EXPECT_EQ(gift.PayDouble(), 0) << "the window has closed";
  // The second claim adds its plain 20 to the earlier 20.
  EXPECT_EQ(Gems(), before + 40);
}

TEST_F(DailyGiftTest, SequenceAdvancesAndWraps) {
  UseSequence({1, 2, 3});
  const int32_t before = Gems();
  std::string labels;
  for (int i = 0; i < 4; ++i) {
    labels += DailyGift::DayLabel(gift.NextIndex());
    ASSERT_TRUE(gift.ClaimGift());
    clock.AdvanceDays(5);  // days without play change nothing
  }
  EXPECT_EQ(labels, "1121");
  // The fourth claim wraps round and pays the first entry again.
  EXPECT_EQ(Gems(), before + 1 + 2 + 3 + 1);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::LastRewardIndex), 1);

  // Only 0 to 2 are valid for three entries, so 9 reads as the start.
  Prefs().SetInt(StoredKeys::LastRewardIndex, 9);  // a sequence that became shorter
  EXPECT_EQ(gift.NextIndex(), 0);
}

TEST_F(DailyGiftTest, UnreadableStoredTimeMakesTheGiftAvailableAndIsRewritten) {
  LogRecorder log;
  Prefs().SetString(StoredKeys::LastRewardTime, "yesterday-ish");
  // This call comes first because it reads the bad text, which leads to the warning and the
  // rewritten time checked below.
  EXPECT_TRUE(gift.IsAvailable());
  EXPECT_FALSE(log.warnings.empty());
  const std::string rewritten = Prefs().GetString(StoredKeys::LastRewardTime);
  EXPECT_TRUE(core::LocalDateTime::ParseRoundTrip(rewritten)) << rewritten;
  EXPECT_TRUE(gift.ClaimGift());
}

// A claim whose record cannot reach the file (as when the run stops before it is written): the
// gems do not reach it either, so the next run pays the gift once, not twice.
TEST(DailyGiftStore, ClaimStoppedBeforeItsRecordIsNotPaidTwice) {
  TempDir dir("upmerge-gift");
  const std::string path = engine::PrefStore::PathIn(dir.String());
  // One clock serves every run and is never advanced, so availability depends only on what the
  // file holds.
  engine::FakeWallClock clock(At(2026, 3, 10, 20, 0));
  // Each call is one run of the game on the same file; the run ends when the returned world is
  // destroyed. The clock is installed before the data and profile are loaded.
  auto startWorld = [&] {
    engine::WorldOptions options;
    options.prefsPath = path;
    auto world = std::make_unique<engine::World>(std::move(options));
    clock.Install(world->GetClock());
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    return world;
  };
  int32_t start = 0;
  {
    // This run also creates the prefs table, which the trigger below needs.
    auto world = startWorld();
    start = Gems();
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The trigger makes SQLite refuse the row holding the claim time.
    const char* sql =
        "CREATE TRIGGER stop_claim BEFORE INSERT ON prefs WHEN NEW.key = 'LastRewardTime' "
        "BEGIN SELECT RAISE(ABORT, 'stopped'); END;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the world opens the same file, so this connection cannot hold a lock on it.
    sqlite3_close(db);
    auto world = startWorld();
    DailyGift gift;
    // The claim still succeeds in memory; only the file refuses it.
    ASSERT_TRUE(gift.ClaimGift());
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TRIGGER stop_claim;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  int32_t first = 0;
  {
    auto world = startWorld();
    EXPECT_EQ(Gems(), start) << "the gems of the unrecorded claim were kept";
    first = DesignData::DailyGifts().begin()->second.Count;
    DailyGift gift;
    ASSERT_TRUE(gift.IsAvailable());
    ASSERT_TRUE(gift.ClaimGift());
  }
  {
    auto world = startWorld();
    DailyGift gift;
    // With the trigger gone, gems and claim time both reached the file: paid once, and the wait
    // has begun.
    EXPECT_EQ(Gems(), start + first);
    EXPECT_FALSE(gift.IsAvailable());
    EXPECT_FALSE(gift.ClaimGift());
  }
}

}  // namespace
