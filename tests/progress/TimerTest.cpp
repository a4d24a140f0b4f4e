// The change of day: when it happens with the fake wall clock (start-up on a later day, running
// across midnight, several missed days, the clock set back) and the order of its daily resets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

class DayChange : public ProgressWorld {
 protected:
  // Counts changes of day through the timer's own event.
  void Watch() {
    DayChangeTimer::GetInstance().RefreshHandle.Add([this] { ++changes; });
  }
  // One frame of the start-up object.
  void Frame() { DayChangeTimer::GetInstance().Update(1.0); }

  int changes = 0;
};

TEST_F(DayChange, SameDayStartsDoNothing) {
  Start();
  Watch();
  Frame();
  clock.Set(At(2026, 3, 10, 23, 59, 59));
  Frame();
  // A second start the same day.
  DayChangeTimer::Initialize();
  Frame();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-10");
}

TEST_F(DayChange, StartOnALaterDayChangesOnceHoweverManyDaysWereMissed) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-05");
  Prefs().SetString(DailyTasks::StoreKey(DailyTasks::kDropNumbers),
                    "-1,7," + std::to_string(DailyTasks::kDropNumbers) + ",-1");
  Watch();
  Start();
  // The missed day is run by the start-up itself, before any frame: nothing is lost if the run
  // ends before its first frame.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value, BigNum(0));
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-10");
  EXPECT_EQ(DayChangeTimer::GetInstance().m_saveTimer, clock.Now());
  Frame();
  Frame();
  EXPECT_EQ(changes, 1);
}

TEST_F(DayChange, RunningGameChangesAtMidnightThenEvery24Hours) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");  // today already had its change of day
  Start();
  Watch();
  struct Step {
    core::LocalDateTime now;
    int changes;
  };
  const std::vector<Step> steps = {
      {At(2026, 3, 10, 23, 59, 59), 0},
      {At(2026, 3, 11, 0, 0, 0), 1},  // first midnight: a whole day since the stored date
      {At(2026, 3, 11, 23, 59, 59), 1},
      {At(2026, 3, 12, 0, 0, 0), 2},  // 24 hours after the last change
      {At(2026, 3, 12, 12, 0, 0), 2},
      {At(2026, 3, 13, 0, 0, 0), 3},
  };
  for (const Step& s : steps) {
    clock.Set(s.now);
    Frame();
    EXPECT_EQ(changes, s.changes) << s.now.FormatRoundTrip();
  }
}

TEST_F(DayChange, ChangeInTheDayComesTwentyFourHoursLater) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  Watch();
  clock.Set(At(2026, 3, 11, 9, 30));  // the game was asleep over midnight
  Frame();
  ASSERT_EQ(changes, 1);
  clock.Set(At(2026, 3, 12, 9, 29, 59));
  Frame();
  EXPECT_EQ(changes, 1);
  clock.Set(At(2026, 3, 12, 9, 30));
  Frame();
  EXPECT_EQ(changes, 2);
}

TEST_F(DayChange, ClockSetBackByADayOrMoreChangesTheDay) {
  Start();
  Watch();
  clock.Set(At(2026, 3, 10, 3, 0));  // back a few hours, same day: nothing
  Frame();
  EXPECT_EQ(changes, 0);
  clock.Set(At(2026, 3, 8, 12, 0));  // back two days
  Frame();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-08");
  Frame();
  EXPECT_EQ(changes, 1);
}

TEST_F(DayChange, DailyResetsRunInTheirFixedOrder) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  DailyTasks& tasks = DailyTasks::GetInstance();
  gm.ResetFirstShare(1);  // today's share was paid
  tasks.Add(DailyTasks::kDropNumbers, BigNum(7), true);

  std::vector<std::string> order;
  ProgressHooks& hooks = ProgressHooks::Get();
  hooks.adsUpdate = [&] { order.push_back("ads"); };
  DayChangeTimer::GetInstance().RefreshHandle.Add([&] {
    order.push_back("refresh");
    // Tasks were restarted and the new date stored before the task page hears of it.
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value, BigNum(0));
    EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-11");
  });
  hooks.runSerialDay = [&] { order.push_back("login"); };
  hooks.checkAllBadges = [&] {
    order.push_back("badges");
    EXPECT_FALSE(PlayerProfile::GetInstance().IsFirstShare());  // the share flag is cleared last
  };

  clock.Set(At(2026, 3, 11, 0, 0));
  DayChangeTimer::GetInstance().Update(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"ads", "refresh", "login", "badges"}));
  EXPECT_TRUE(gm.IsFirstShare());

  // Without a change of day only the ad manager's frame work runs.
  order.clear();
  DayChangeTimer::GetInstance().Update(1.0);
  EXPECT_EQ(order, std::vector<std::string>{"ads"});
}

TEST_F(DayChange, EveryTaskRestartsIncludingCollectedOnes) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  DailyTasks& tasks = DailyTasks::GetInstance();
  ASSERT_NE(DesignData::Tasks().Find(DailyTasks::kReachNumber), nullptr);
  const BigNum target = DesignData::Tasks().Find(DailyTasks::kReachNumber)->Value;
  tasks.Add(DailyTasks::kReachNumber, target, false);
  ASSERT_TRUE(tasks.MarkReceived(DailyTasks::kReachNumber));
  tasks.Add(DailyTasks::kMergeBlocks, BigNum(3), true);

  clock.Set(At(2026, 3, 11, 8, 0));
  DayChangeTimer::GetInstance().Update(1.0);
  for (const auto& [id, record] : tasks.tasks) {
    EXPECT_EQ(record.value, BigNum(0)) << id;
    EXPECT_EQ(record.status, ProgressStatus::InProgress) << id;
    EXPECT_EQ(Prefs().GetString("LocalData_Task_" + id), "-1,0," + id + ",-1");
  }
  EXPECT_EQ(tasks.tasks.Size(), DesignData::Tasks().Size());
}

// The world's frames check the change of day once ticking has started, with no caller of Update.
TEST_F(DayChange, FramesCheckTheDayOnceTickingHasStarted) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  Watch();
  clock.Set(At(2026, 3, 10, 23, 59, 58));
  DayChangeTimer::StartTicking();
  DayChangeTimer::StartTicking();  // a second start adds no second check
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(4), true);
  world->RunFor(1.0);
  EXPECT_EQ(changes, 0);
  clock.AdvanceSeconds(3);  // past midnight while frames run: seen within a second of them
  world->RunFor(DayChangeTimer::kCheckEverySeconds);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value, BigNum(0));
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-11");
}

// Frames between two readings of the wall clock do not see a midnight passed meanwhile; the
// frame that completes a second does.
TEST_F(DayChange, TheWallClockIsReadOnceASecondOfFrames) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  Watch();
  DayChangeTimer& timer = DayChangeTimer::GetInstance();
  timer.Update(0.02);  // the first frame reads the clock
  clock.Set(At(2026, 3, 11, 0, 0, 1));
  timer.Update(0.5);
  timer.Update(0.25);
  EXPECT_EQ(changes, 0);
  timer.Update(0.25);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-11");
}

TEST_F(DayChange, FirstStartOfAnInstallCountsItsDayFromThatMoment) {
  Start();  // nothing stored: the first day runs from now, 15:00
  Watch();
  clock.Set(At(2026, 3, 11, 14, 59, 59));
  Frame();
  EXPECT_EQ(changes, 0);
  clock.Set(At(2026, 3, 11, 15, 0));
  Frame();
  EXPECT_EQ(changes, 1);
}

TEST_F(DayChange, ShareRewardIsDueAgainAfterTheRollover) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Start();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.ResetFirstShare(1);
  clock.Set(At(2026, 3, 10, 22, 0));
  DayChangeTimer::GetInstance().Update(1.0);
  EXPECT_FALSE(gm.IsFirstShare());
  clock.Set(At(2026, 3, 11, 0, 5));
  DayChangeTimer::GetInstance().Update(1.0);
  EXPECT_TRUE(gm.IsFirstShare());
}

TEST_F(DayChange, TimerWithoutInitializeStartsFromTheStoredDate) {
  Prefs().SetString(StoredKeys::Timer, "2026-03-10");
  Watch();
  Frame();
  EXPECT_EQ(changes, 0);
}

TEST_F(DayChange, SubscribersSurviveASecondInitialize) {
  Start();
  Watch();
  DayChangeTimer::Initialize();
  clock.Set(At(2026, 3, 11, 0, 1));
  Frame();
  EXPECT_EQ(changes, 1);
}

TEST_F(ProgressWorld, EventHubRaisesInOrderAndStartsEmptyInEveryWorld) {
  std::vector<int> calls;
  EventHub::EmitRefreshTaskHandle(1);  // no listener: nothing happens
  const auto first = EventHub::OnRefreshTaskHandle().Add([&](int32_t id) { calls.push_back(id); });
  EventHub::OnRefreshTaskHandle().Add([&](int32_t id) { calls.push_back(id * 10); });
  EventHub::EmitRefreshTaskHandle(3);
  EventHub::OnRefreshTaskHandle().Remove(first);
  EventHub::EmitRefreshTaskHandle(4);
  EXPECT_EQ(calls, (std::vector<int>{3, 30, 40}));

  std::vector<int> trials;
  EventHub::SkinTrialEnded().Add([&](int32_t skin) { trials.push_back(skin); });
  EventHub::SkinTrialEnded().Raise(2);
  EXPECT_EQ(trials, (std::vector<int>{2}));

  // A new world has its own, empty lists.
  world.reset();
  world = std::make_unique<engine::World>();
  clock.Install(world->GetClock());
  EventHub::EmitRefreshTaskHandle(5);
  EventHub::SkinTrialEnded().Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{3, 30, 40}));
  EXPECT_EQ(trials, (std::vector<int>{2}));
}

}  // namespace
