/*
 * Checks that a daily game can take over the stored keys of the main game and hand them back
 * unchanged. Open puts the main game aside and leaves a fresh start marked with the day; Close
 * brings the main game back, and its argument decides whether the day's game is kept for a later
 * Open with the same date. No board runs here: the tests write the stored keys themselves, and
 * compare what is stored before, during and after the challenge.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressFixture.h"
#include "engine/PrefStore.h"
#include "progress/DailyGameSlot.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"

namespace {

// The main game in play, the player's best and remote values in force, a kept second chance and
// a task's count: what a challenge must leave as it found it.
class DailyGameSlotTest : public ProgressWorld {
 protected:
  // Runs before each test. Each value can be told apart from what PlayDay writes, so a key that
  // was not restored shows up.
  DailyGameSlotTest() {
    Prefs().SetString(StoredKeys::OldGame,
                      "4,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    Prefs().SetString(StoredKeys::OldScore, "0,120,0");
    Prefs().SetString(StoredKeys::OldRandom, "mt64 9 40");
    Prefs().SetString(StoredKeys::ReplayName, "20270103-100000-9");
    Prefs().SetInt(StoredKeys::ReplayCommands, 40);
    Prefs().SetString(StoredKeys::RecordScore, "5000");
    Prefs().SetInt(StoredKeys::GuideGame02, 1);
    Prefs().SetInt(StoredKeys::RemoteConfigActive, 1);
    Prefs().SetString(StoredKeys::SecondChanceGame, "{\"LocalData_OldScore\":\"0,9,0\"}");
    Prefs().SetString(StoredKeys::TaskKey(100102), "7");
  }
  // Gathers the keys a replay starts from into one object, so a key that should be absent is
  // caught by the same comparison as a wrong value.
  nlohmann::ordered_json GameKeys() {
    return SavedGameKeys::Capture(Prefs(), SavedGameKeys::ReplayStartKeys());
  }
  // Stands in for the board: the day's game after some drops.
  void PlayDay(const char* score) {
    // The score and replay name both change and the command count becomes 3 instead of 40, so
    // Close has to put back real changes.
    Prefs().SetString(StoredKeys::OldScore, score);
    Prefs().SetString(StoredKeys::ReplayName, std::string("day-") + score);
    Prefs().SetInt(StoredKeys::ReplayCommands, 3);
  }
};

TEST_F(DailyGameSlotTest, TheDaysGameStartsFreshAndTheMainGameComesBackExactly) {
  // Must be taken before Open, because from then on the same keys hold the day's game.
  const nlohmann::ordered_json main = GameKeys();
  const std::string kept = Prefs().GetString(StoredKeys::SecondChanceGame);
  ASSERT_TRUE(DailyGameSlot::Open("2027-01-04"));
  EXPECT_TRUE(DailyGameSlot::IsOpen());
  EXPECT_EQ(DailyGameSlot::OpenDate(), "2027-01-04");
  EXPECT_FALSE(DailyGameSlot::Open("2027-01-04")) << "one challenge at a time";
  // What a fresh deal's replay starts from: no game, no best, no remote values.
  nlohmann::ordered_json fresh = nlohmann::ordered_json::object();
  // The guide flag is the one value from the constructor that stays visible in the day's game. An
  // ordered_json compares its members in order, so this one has to be added before the date.
  fresh[StoredKeys::GuideGame02] = 1;
  fresh[StoredKeys::DailyDate] = "2027-01-04";
  EXPECT_EQ(GameKeys(), fresh);
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::ReplayCommands));

  PlayDay("0,30,0");
  ASSERT_TRUE(DailyGameSlot::Close(true));
  EXPECT_FALSE(DailyGameSlot::IsOpen());
  EXPECT_EQ(GameKeys(), main);
  // Checked on its own, as are the second chance and the task count below, besides the comparison
  // of the captured keys.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::ReplayCommands, 0), 40);
  EXPECT_EQ(Prefs().GetString(StoredKeys::SecondChanceGame), kept);
  EXPECT_EQ(Prefs().GetString(StoredKeys::TaskKey(100102)), "7");
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::DailyDate)) << "the main game names no day";
  EXPECT_FALSE(DailyGameSlot::Close(true)) << "nothing is open";
}

TEST_F(DailyGameSlotTest, AnUnfinishedDaysGameWaitsForThatDayOnly) {
  struct Case {
    const char* name;
    // Handed to Close: true keeps the day's game for later, false drops it.
    bool keep;
    const char* nextDay;
    const char* score;  // the day's game found on opening again
  };
  const Case cases[] = {
      {"kept, same day", true, "2027-01-04", "0,30,0"},
      {"kept, the next day", true, "2027-01-05", nullptr},
      {"let go", false, "2027-01-04", nullptr},
  };
  // The rows share one store, so each must end with the slot closed and no day's game kept. The
  // last Close(false) sees to that, and without it the Open of the next row would be refused.
  for (const Case& c : cases) {
    ASSERT_TRUE(DailyGameSlot::Open("2027-01-04")) << c.name;
    PlayDay("0,30,0");
    ASSERT_TRUE(DailyGameSlot::Close(c.keep)) << c.name;
    ASSERT_TRUE(DailyGameSlot::Open(c.nextDay)) << c.name;
    EXPECT_EQ(Prefs().GetString(StoredKeys::DailyDate, ""), c.nextDay) << c.name;
    if (c.score) {
      EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore, ""), c.score) << c.name;
    } else {
      EXPECT_FALSE(Prefs().HasKey(StoredKeys::OldScore)) << c.name << ": a fresh deal";
    }
    ASSERT_TRUE(DailyGameSlot::Close(false)) << c.name;
    // The main game's score returns whichever way the row went, even after two challenges were
    // opened in turn.
    EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore, ""), "0,120,0") << c.name;
  }
}

}  // namespace
