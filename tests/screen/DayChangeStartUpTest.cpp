// The change of day in the program's own start-up: a day missed while the game was closed is run
// as it starts, and a midnight passed while it runs is caught by its frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/StoredKeys.h"
#include "screen/ScreenDriver.h"
#include "support/QuietLog.h"

namespace {

class DayChangeStartUp : public ::testing::Test {
 protected:
  QuietLog quietLog;
  DayChangeStartUp() {
    world = std::make_unique<engine::World>();
    clock.Install(world->GetClock());
  }
  ~DayChangeStartUp() override {
    driver.reset();
    world.reset();
  }

  // A record of the drop task with progress made on an earlier day.
  void StoreDropProgress(int drops) {
    const std::string id = std::to_string(DailyTasks::kDropNumbers);
    world->Prefs().SetString(DailyTasks::StoreKey(DailyTasks::kDropNumbers),
                             "-1," + std::to_string(drops) + "," + id + ",-1");
  }
  BigNum Drops() { return DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value; }

  engine::FakeWallClock clock{*core::LocalDateTime::Make(2026, 5, 20, 23, 59, 50)};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> driver;
};

TEST_F(DayChangeStartUp, MissedDayRunsAsTheGameStarts) {
  world->Prefs().SetString(StoredKeys::Timer, "2026-05-18");
  StoreDropProgress(9);
  driver = std::make_unique<ScreenDriver>(*world);
  EXPECT_EQ(Drops(), BigNum(0));
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::Timer), "2026-05-20");
}

TEST_F(DayChangeStartUp, MidnightWhilePlayingRestartsTheTasks) {
  world->Prefs().SetString(StoredKeys::Timer, "2026-05-20");
  StoreDropProgress(9);
  driver = std::make_unique<ScreenDriver>(*world);
  driver->Run(1.0);
  EXPECT_EQ(Drops(), BigNum(9));  // the same day: progress stays
  clock.AdvanceSeconds(20);
  driver->Run(1.0);  // the day is looked at once a second
  EXPECT_EQ(Drops(), BigNum(0));
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::Timer), "2026-05-21");
}

}  // namespace
