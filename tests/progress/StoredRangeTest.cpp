// Stored values outside what the game can use: each reads as the nearest usable value with one
// warning however often it is read, and the values the game could have written read unchanged.
// Long damaged texts are quoted in the log as a short excerpt.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "ProgressFixture.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

namespace {

// Checks how damaged preferences are read back. Every parameterised case writes a raw value into
// the fixture's store, opens a LogRecorder, calls Start() and then reads through the progress
// classes. That order matters: the value must be stored before Start() loads it, and the recorder
// must be listening by then to catch warnings raised while loading. One table drives the integer
// and record ranges, another the oversized texts, and three plain tests cover a limit that depends
// on the level, the defaults and repeated reports.
constexpr int32_t kHuge = 1'000'000'000;

using Store = std::function<void(engine::PrefStore&, int32_t)>;

// The lambda keeps the pointer and not the characters, so key must outlive the case. StoreRecord
// takes a std::string and captures a copy instead.
Store StoreInt(const char* key) {
  return [key](engine::PrefStore& prefs, int32_t value) { prefs.SetInt(key, value); };
}

// A record in progress whose progress is value.
Store StoreRecord(std::string key, int32_t type, int32_t step) {
  // The fields are type, progress, step and status, where -1 as status means in progress. Storing
  // -5 for a task gives "-1,-5," followed by the task's ID and ",-1".
  return [key, type, step](engine::PrefStore& prefs, int32_t value) {
    prefs.SetString(key, std::to_string(type) + "," + std::to_string(value) + "," +
                             std::to_string(step) + ",-1");
  };
}

// The cast does not check the range; the progress values expected here (0, 3 and 12) fit easily.
int32_t Whole(const BigNum& value) {
  return static_cast<int32_t>(value.ToWholeNumber());
}

// Loads from the store on every call, so a test that reads twice sends the stored value through
// the loading code twice.
PlayerProfile& Reloaded() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.LoadLocalData();
  return gm;
}

// One row feeds both tests below. Storing and reading are callables because googletest builds the
// rows before any fixture exists, so neither the world nor the managers may be touched at that
// point.
struct RangeCase {
  const char* what;
  std::string key;
  Store store;
  std::function<int32_t()> read;
  int32_t outside;   // stored
  int32_t held;      // read instead
  // When false, the raw value stays in the store and the second read meets it again, so the single
  // warning cannot be explained by the value having been corrected.
  bool writtenBack;  // the reader stores the held value
  // Often the limit itself, such as level 120, which shows that the end of the range still counts
  // as usable.
  int32_t inside;    // a usable value, read as it is

  friend void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.key << " stored as " << c.outside << " reads " << c.held;
  }
};

// ProgressWorld already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class StoredRange : public ProgressWorld, public ::testing::WithParamInterface<RangeCase> {
 protected:
  // Counts the lines that contain the key, so warnings about other keys do not disturb the result.
  int WarningsAbout(const LogRecorder& log, const std::string& key) {
    return static_cast<int>(std::count_if(
        log.warnings.begin(), log.warnings.end(),
        [&](const std::string& line) { return line.find(key) != std::string::npos; }));
  }
};

TEST_P(StoredRange, OutsideReadsHeldWithOneWarning) {
  const RangeCase& c = GetParam();
  c.store(Prefs(), c.outside);
  // Taken before Start(), which may already correct the value. Numbers and records are both
  // compared as text. Dereferencing Find() relies on the key having just been stored.
  const std::string before = Prefs().Find(c.key)->kind == engine::PrefStore::Kind::Int
                                 ? std::to_string(Prefs().GetInt(c.key))
                                 : Prefs().GetString(c.key);
  LogRecorder log;
  Start();
  EXPECT_EQ(c.read(), c.held);
  EXPECT_EQ(c.read(), c.held);  // read again: no second warning
  // The count covers Start() and both reads together.
  EXPECT_EQ(WarningsAbout(log, c.key), 1);
  const std::string after = Prefs().Find(c.key)->kind == engine::PrefStore::Kind::Int
                                ? std::to_string(Prefs().GetInt(c.key))
                                : Prefs().GetString(c.key);
  if (c.writtenBack) {
    EXPECT_NE(after, before);
  } else {
    EXPECT_EQ(after, before);
  }
}

TEST_P(StoredRange, InsideReadsUnchangedWithoutWarning) {
  const RangeCase& c = GetParam();
  c.store(Prefs(), c.inside);
  LogRecorder log;
  Start();
  EXPECT_EQ(c.read(), c.inside);
  EXPECT_EQ(WarningsAbout(log, c.key), 0);
}

// The held reward is 2147483647 / 5 = 429496729, and five times that is 2147483645, which still
// fits an int32_t. The last argument turns what into part of the test name, so each what must be
// unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredRange,
    ::testing::Values(
        RangeCase{"negative_gems", StoredKeys::Gems, StoreInt(StoredKeys::Gems),
                  [] { return Reloaded().gemBalance; }, -40, 0, true, 0},
        RangeCase{"level_zero", StoredKeys::Lv, StoreInt(StoredKeys::Lv),
                  [] { return Reloaded().lv; }, 0, 1, true, 1},
        RangeCase{"level_a_billion", StoredKeys::Lv, StoreInt(StoredKeys::Lv),
                  [] { return Reloaded().lv; }, kHuge, 120, true, 120},
        RangeCase{"negative_experience", StoredKeys::Exp, StoreInt(StoredKeys::Exp),
                  [] { return Reloaded().exp; }, -3, 0, true, 1},
        RangeCase{"skin_beyond_the_last", StoredKeys::SkinID, StoreInt(StoredKeys::SkinID),
                  [] { return PlayerProfile::GetInstance().GetLocalSkinID(); }, 7, 1, false, 2},
        RangeCase{"skin_below_the_first", StoredKeys::SkinID, StoreInt(StoredKeys::SkinID),
                  [] { return Reloaded().m_skinID; }, -1, 1, false, 1},
        RangeCase{
            "negative_finished_games", StoredKeys::IsFirstFinish,
            StoreInt(StoredKeys::IsFirstFinish),
            [] { return static_cast<int32_t>(PlayerProfile::GetInstance().IsFirstFinishGame()); },
            -5, 1, false, 1},
        RangeCase{"negative_new_highest_reward", StoredKeys::NewBlockCreatedReward,
                  StoreInt(StoredKeys::NewBlockCreatedReward),
                  [] { return StoredFlags::NewBlockCreatedReward(); }, -30, 0, false, 0},
        // The popup pays it up to five times: more would overflow the payment.
        RangeCase{"new_highest_reward_past_a_fifth_of_the_range", StoredKeys::NewBlockCreatedReward,
                  StoreInt(StoredKeys::NewBlockCreatedReward),
                  [] { return StoredFlags::NewBlockCreatedReward(); },
                  std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() / 5,
                  false, 1'000'000},
        RangeCase{"negative_double_it_price", StoredKeys::DoubleHighestBlockPrice,
                  StoreInt(StoredKeys::DoubleHighestBlockPrice),
                  [] { return StoredFlags::DoubleHighestBlockPrice(); },
                  std::numeric_limits<int32_t>::min(), 0, false, 150},
        RangeCase{"negative_elimination_count", StoredKeys::EliminateCount,
                  StoreInt(StoredKeys::EliminateCount),
                  [] { return StoredFlags::EliminationCount(); }, -4, 0, false, 2},
        RangeCase{"negative_doubling_count", StoredKeys::DoubleCount,
                  StoreInt(StoredKeys::DoubleCount), [] { return StoredFlags::DoublingCount(); },
                  -1, 0, false, 1},
        RangeCase{
            "negative_task_progress", StoredKeys::TaskKey(DailyTasks::kMergeBlocks),
            StoreRecord(StoredKeys::TaskKey(DailyTasks::kMergeBlocks), -1,
                        DailyTasks::kMergeBlocks),
            [] { return Whole(DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value); }, -5,
            0, true, 3},
        RangeCase{
            "negative_achievement_progress",
            StoredKeys::AchievementKey(AchievementProgress::kMergeBlocks),
            StoreRecord(StoredKeys::AchievementKey(AchievementProgress::kMergeBlocks),
                        AchievementProgress::kMergeBlocks, 1),
            [] {
              return Whole(
                  AchievementProgress::GetInstance().Get(AchievementProgress::kMergeBlocks).value);
            },
            -kHuge, 0, true, 12}),
    [](const auto& p) { return std::string(p.param.what); });

// Kept out of the table because the limit comes from the design row of the stored level, which a
// fixed held value could not express.
TEST_F(ProgressWorld, ExperienceBeyondTheLevelsBarReadsAsAFullBar) {
  Prefs().SetInt(StoredKeys::Lv, 3);
  Prefs().SetInt(StoredKeys::Exp, kHuge);
  LogRecorder log;
  Start();
  // Looked up after Start(), which loads the configuration tables.
  const LevelRow* row = DesignData::Levels().Find(3);
  ASSERT_NE(row, nullptr);
  PlayerProfile& gm = PlayerProfile::GetInstance();
  EXPECT_EQ(gm.lv, 3);
  EXPECT_EQ(gm.exp, row->Exp);
  // The store is corrected too, so the reload below meets the full bar and not the billion.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Exp), row->Exp);
  EXPECT_EQ(log.warnings.size(), 1u);
  // A full bar is a value the game writes itself: read as it is.
  gm.LoadLocalData();
  EXPECT_EQ(gm.exp, row->Exp);
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(ProgressWorld, EveryRangedKeyDefaultsInsideItsRange) {
  for (const StoredKeys::Info& info : StoredKeys::All()) {
    // The comparison is limited to integer keys whose default follows the Fixed rule.
    if (info.kind != StoredKeys::Kind::Int || info.rule != StoredKeys::DefaultRule::Fixed) continue;
    EXPECT_LE(info.lowest, info.intDefault) << info.key;
    EXPECT_GE(info.highest, info.intDefault) << info.key;
    // Nothing has been stored, so this reads a missing key, which must not be reported as out of
    // range.
    EXPECT_FALSE(progress::ReadStoredInt(info.key).outOfRange) << info.key;
  }
}

// Reading -1 twice warns once, and changing it to -2 warns again, two in total: a repeat is
// recognised by its value and not by the key alone.
TEST_F(ProgressWorld, AnotherOutsideValueIsReportedAgain) {
  LogRecorder log;
  Prefs().SetInt(StoredKeys::DoubleHighestBlockPrice, -1);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 0);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 0);
  Prefs().SetInt(StoredKeys::DoubleHighestBlockPrice, -2);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 0);
  EXPECT_EQ(log.warnings.size(), 2u);
}

// --- a huge damaged text is quoted as an excerpt

struct LongTextCase {
  // There is no expected value, since these cases examine just the log; read is whatever call
  // makes the game look at the text.
  const char* what;
  std::string key;
  std::function<void()> read;

  friend void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.what; }
};

class LongDamagedText : public ProgressWorld, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongDamagedText, WarningQuotesAnExcerpt) {
  const LongTextCase& c = GetParam();
  // One '#' and 1,048,576 'z' characters. The distinct first character lets the last check tell
  // that the excerpt starts at the beginning of the text.
  const std::string huge = "#" + std::string(1 << 20, 'z');
  Prefs().SetString(c.key, huge);
  LogRecorder log;
  Start();
  c.read();
  // Stops the test here if nothing was logged, because front() on an empty vector is undefined.
  ASSERT_FALSE(log.warnings.empty());
  for (const std::string& line : log.warnings) {
    // The failure message is cut as well, otherwise a line quoting the whole text would flood the
    // test output with a megabyte.
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
  }
  EXPECT_NE(log.warnings.front().find("\"#zzz"), std::string::npos) << log.warnings.front();
}

// Rows with an empty read expect Start() itself to meet the damaged text. The others call the
// method that parses it, which for score_text is a save and for day_change_date a timer update.
INSTANTIATE_TEST_SUITE_P(
    Keys, LongDamagedText,
    ::testing::Values(LongTextCase{"install_date", StoredKeys::InitTime, [] {}},
                      LongTextCase{"skin_list", StoredKeys::SkinData,
                                   [] { PlayerProfile::GetInstance().GetSkinData(); }},
                      LongTextCase{"skin_trial_dates", StoredKeys::SkinFreeTime,
                                   [] { PlayerProfile::GetInstance().GetSkinFreeTime(1); }},
                      LongTextCase{"score_text", StoredKeys::OldScore,
                                   [] { PlayerProfile::GetInstance().SaveScore(2, BigNum(1)); }},
                      LongTextCase{"score_piece", StoredKeys::RecordScore,
                                   [] { PlayerProfile::GetInstance().GetScoreRecord(1); }},
                      LongTextCase{"day_change_date", StoredKeys::Timer,
                                   [] { DayChangeTimer::GetInstance().Update(1.0); }},
                      LongTextCase{"lowest_number", StoredKeys::LowestNumber, [] {}},
                      LongTextCase{"task_record", StoredKeys::TaskKey(DailyTasks::kMergeBlocks),
                                   [] {}}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
