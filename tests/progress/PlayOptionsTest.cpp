// The player's options: what a stored value reads as, the speed cycle, and one change
// announcement per real change.

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "progress/EventHub.h"
#include "progress/PlayOptions.h"
#include "progress/StoredKeys.h"

namespace {

using PlayOptionsTest = ProgressWorld;

// Checks how PlayOptions maps stored numbers to speeds, cycles through them and announces changes.
// A stored value need not be a valid speed: 3, 0 and -7 read as 1, while 400 reads as 4. Setters
// compare what the option reads as before and after, so only a real difference raises the event.
TEST_F(PlayOptionsTest, StoredSpeedReadsAsOneOfTheThreeSpeeds) {
  struct Case {
    int stored;
    int reads;
  };
  for (Case c :
       {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{3, 1}, Case{0, 1}, Case{-7, 1}, Case{400, 4}}) {
    world->Prefs().SetInt(StoredKeys::AnimationSpeed, c.stored);
    EXPECT_EQ(PlayOptions::AnimationSpeed(), c.reads) << "stored " << c.stored;
  }
  world->Prefs().DeleteKey(StoredKeys::AnimationSpeed);
  EXPECT_EQ(PlayOptions::AnimationSpeed(), 1);
}

TEST_F(PlayOptionsTest, SpeedCycleVisitsEverySpeedAndReturns) {
  // The cycle skips 3 and closes on itself: 1, 2, 4, then 1.
  EXPECT_EQ(PlayOptions::NextAnimationSpeed(1), 2);
  EXPECT_EQ(PlayOptions::NextAnimationSpeed(2), 4);
  EXPECT_EQ(PlayOptions::NextAnimationSpeed(4), 1);
}

TEST_F(PlayOptionsTest, AChangeIsStoredAndAnnouncedOnce) {
  int announced = 0;
  auto id = EventHub::PlayOptionsChanged().Add([&] { ++announced; });
  EXPECT_FALSE(PlayOptions::BlockMarks());
  PlayOptions::SetBlockMarks(true);
  // The repeated call changes nothing and must not raise the event again.
  PlayOptions::SetBlockMarks(true);
  EXPECT_TRUE(PlayOptions::BlockMarks());
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::BlockMarks, 0), 1);
  EXPECT_EQ(announced, 1);
  PlayOptions::SetAnimationSpeed(3);  // not a speed: stands for 1, which it already is
  EXPECT_EQ(PlayOptions::AnimationSpeed(), 1);
  EXPECT_EQ(announced, 1);
  PlayOptions::SetAnimationSpeed(4);
  EXPECT_EQ(announced, 2);
  // The handler holds a reference to the local counter, so it is removed before that counter goes
  // out of scope.
  EventHub::PlayOptionsChanged().Remove(id);
}

}  // namespace
