// Daily tasks and achievement chains: stored records of a new install, progress, completion,
// collection with its reward, the walk along a chain, and goals that the data leaves out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

AchievementRow Step(int id, int type, int next, double value, int item) {
  AchievementRow step;
  step.ID = id;
  step.Type = type;
  step.Next = next;
  step.Value = BigNum(value);
  step.Item = item;
  return step;
}

TaskRow Task(int id, double value, int item) {
  TaskRow task;
  task.ID = id;
  task.Value = BigNum(value);
  task.Item = item;
  return task;
}

TEST(LocalDataText, StoredFormRoundTripsAndDamageIsRejected) {
  const ProgressRecord big(6, BigNum(3.5, 12), 612, ProgressStatus::Completed);
  const auto back = ProgressRecord::Parse(big.ToText());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->type, 6);
  EXPECT_EQ(back->value, big.value);
  EXPECT_EQ(back->key, 612);
  EXPECT_EQ(back->status, ProgressStatus::Completed);
  EXPECT_EQ(ProgressRecord(-1, BigNum(1024), 100104, ProgressStatus::InProgress).ToText(),
            "-1,1.024K,100104,-1");

  for (const char* damaged : {"", "nil", "-1,0,100101", "-1,0,100101,-1,5", "-1,x,100101,-1",
                              "a,0,1,-1", "-1,0,1.5,-1", "-1,0,1,", "-1,0,99999999999,-1"})
    EXPECT_FALSE(ProgressRecord::Parse(damaged).has_value()) << '"' << damaged << '"';
  EXPECT_EQ(ProgressRecord::FromStored("nil").type, 0);
  EXPECT_EQ(ProgressRecord::FromStored("garbage").type, 0);
}

// Small tables whose numbers are easy to follow: task 100101 needs 3 merges and pays 20; chain 2
// needs 10, 50, 100 and pays 5, 6, 7; chain 1 needs 2 and pays 9 (a single step).
class Goals : public ProgressWorld {
 protected:
  Goals() {
    DesignData::LoadConfig();
    auto& tasks = DesignData::Tasks();
    tasks.Clear();
    tasks.Set("100104", Task(100104, 1024, 40));
    tasks.Set("100101", Task(100101, 3, 20));
    auto& steps = DesignData::Achievements();
    steps.Clear();
    steps.Set("201", Step(201, 2, 202, 10, 5));
    steps.Set("202", Step(202, 2, 203, 50, 6));
    steps.Set("203", Step(203, 2, 0, 100, 7));
    steps.Set("101", Step(101, 1, 0, 2, 9));
    PlayerProfile::GetInstance().Init();
    AchievementProgress::Initialize();
    DailyTasks::Initialize();
  }
  PlayerProfile& gm = PlayerProfile::GetInstance();
  DailyTasks& tasks = DailyTasks::GetInstance();
  AchievementProgress& achievements = AchievementProgress::GetInstance();
};

TEST_F(Goals, NewInstallStoresAFreshRecordForEveryTaskAndChain) {
  EXPECT_EQ(Prefs().GetString("LocalData_Task_100101"), "-1,0,100101,-1");
  EXPECT_EQ(Prefs().GetString("LocalData_Task_100104"), "-1,0,100104,-1");
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_1"), "1,1,101,-1");  // a player starts at level 1
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_2"), "2,0,201,-1");
  // Tasks by ascending ID, chains by type.
  std::vector<std::string> taskIds, chainTypes;
  for (const auto& [id, record] : tasks.tasks)
    taskIds.push_back(id);
  for (const auto& [type, record] : achievements.achievements)
    chainTypes.push_back(type);
  EXPECT_EQ(taskIds, (std::vector<std::string>{"100101", "100104"}));
  EXPECT_EQ(chainTypes, (std::vector<std::string>{"1", "2"}));
}

TEST_F(Goals, TaskCompletesAtItsTargetAndPaysOnceWhenCollected) {
  std::vector<int> refreshed;
  EventHub::OnRefreshTaskHandle().Add([&](int32_t id) { refreshed.push_back(id); });
  int badgeChecks = 0;
  ProgressHooks::Get().checkTaskBadge = [&] { ++badgeChecks; };

  tasks.Add(100101, BigNum(1), true);
  tasks.Add(100101, BigNum(1), true);
  EXPECT_FALSE(tasks.IsFinished(100101));
  EXPECT_EQ(tasks.Collect(100101), 0);  // not completed yet
  EXPECT_EQ(refreshed.size(), 2u);

  tasks.Add(100101, BigNum(1), true);
  EXPECT_TRUE(tasks.IsFinished(100101));
  EXPECT_EQ(refreshed.size(), 4u);  // once for the progress, once more for the completion
  EXPECT_EQ(badgeChecks, 1);
  EXPECT_EQ(Prefs().GetString("LocalData_Task_100101"), "-1,3,100101,-2");

  tasks.Add(100101, BigNum(2), true);  // progress keeps growing after completion
  EXPECT_EQ(tasks.Get(100101).value, BigNum(5));
  EXPECT_TRUE(tasks.IsFinished(100101));

  EXPECT_EQ(tasks.Collect(100101), 20);
  EXPECT_EQ(gm.gemBalance, 520);
  EXPECT_EQ(tasks.Get(100101).status, ProgressStatus::Collected);
  EXPECT_EQ(tasks.Collect(100101), 0);  // a second collect pays nothing
  EXPECT_FALSE(tasks.MarkReceived(100101));
  EXPECT_EQ(gm.gemBalance, 520);
  tasks.Add(100101, BigNum(1), true);  // collected stays collected
  EXPECT_EQ(tasks.Get(100101).status, ProgressStatus::Collected);
}

TEST_F(Goals, ReachTaskTakesTheValueInsteadOfAdding) {
  tasks.Add(100104, BigNum(512), false);
  tasks.Add(100104, BigNum(256), false);
  EXPECT_EQ(tasks.Get(100104).value, BigNum(256));
  tasks.Add(100104, BigNum(1024), false);
  EXPECT_TRUE(tasks.IsFinished(100104));
}

TEST_F(Goals, StoredProgressIsReadBack) {
  tasks.Add(100101, BigNum(2), true);
  achievements.Add(2, BigNum(12), true);
  tasks.tasks.Clear();
  achievements.achievements.Clear();
  DailyTasks::Initialize();
  AchievementProgress::Initialize();
  EXPECT_EQ(tasks.Get(100101).value, BigNum(2));
  EXPECT_EQ(achievements.Get(2).value, BigNum(12));
  EXPECT_TRUE(achievements.IsFinished(2));
}

TEST_F(Goals, ChainWalksItsStepsAndPaysEachOnCollection) {
  std::vector<int> refreshed;
  EventHub::AchievementsChanged().Add([&](int32_t type) { refreshed.push_back(type); });

  achievements.Add(2, BigNum(9), true);
  EXPECT_EQ(achievements.Collect(2), 0);  // in progress: nothing to collect
  achievements.Add(2, BigNum(1), true);
  EXPECT_TRUE(achievements.IsFinished(2));
  // Each report, and the step reached.
  EXPECT_EQ(refreshed, (std::vector<int>{2, 2, 2}));

  EXPECT_EQ(achievements.Collect(2), 5);  // step 201 pays 5 and the chain moves to 202
  EXPECT_EQ(achievements.Get(2).key, 202);
  EXPECT_EQ(achievements.Get(2).status, ProgressStatus::InProgress);
  EXPECT_EQ(achievements.Get(2).value, BigNum(10));  // progress carries over

  achievements.Add(2, BigNum(200), true);  // past both remaining targets
  EXPECT_EQ(achievements.Collect(2), 6);
  // Already past the next target: completed on the new step at once.
  EXPECT_EQ(achievements.Get(2).key, 203);
  EXPECT_TRUE(achievements.IsFinished(2));
  EXPECT_EQ(achievements.Collect(2), 7);
  EXPECT_EQ(achievements.Get(2).status, ProgressStatus::Collected);
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_2"), "2,210,203,-3");
  EXPECT_EQ(gm.gemBalance, 500 + 5 + 6 + 7);

  // The last step is done for good.
  achievements.Add(2, BigNum(1000), true);
  EXPECT_EQ(achievements.Get(2).status, ProgressStatus::Collected);
  EXPECT_EQ(achievements.Collect(2), 0);
}

TEST_F(Goals, LevelChainFollowsLevelUps) {
  DesignData::LoadLevels();
  const int need = DesignData::Levels().Find(1)->Exp;
  EXPECT_TRUE(gm.AddExp(need + 1));
  EXPECT_EQ(achievements.Get(1).value, BigNum(2));
  EXPECT_TRUE(achievements.IsFinished(1));
  EXPECT_EQ(achievements.Collect(1), 9);
}

TEST_F(Goals, GoalsLeftOutOfTheDataAreIgnored) {
  // Task 100102 and chain types 5 and 6 are not in these tables; chains 3 and 4 never are.
  for (int type : {3, 4, 5, 6}) {
    achievements.Add(type, BigNum(100), true);
    EXPECT_FALSE(achievements.Has(type));
    EXPECT_EQ(achievements.Get(type).type, 0);
    EXPECT_FALSE(achievements.MarkReceived(type));
    EXPECT_FALSE(Prefs().HasKey(StoredKeys::AchievementKey(type)));
  }
  tasks.Add(100102, BigNum(1), true);
  EXPECT_FALSE(tasks.Has(100102));
  EXPECT_FALSE(tasks.IsFinished(100102));
  EXPECT_EQ(tasks.Collect(100102), 0);
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::TaskKey(100102)));
  gm.ResetToNewGame();  // reports to the absent chain 6 without harm
  EXPECT_EQ(gm.gemBalance, 500);
}

TEST_F(Goals, ChainOfAnUnknownTypeStartsFromZero) {
  DesignData::Achievements().Set("901", Step(901, 9, 0, 4, 3));
  AchievementProgress::Initialize();
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_9"), "9,0,901,-1");
  achievements.Add(9, BigNum(4), true);
  EXPECT_EQ(achievements.Collect(9), 3);
}

TEST_F(Goals, ChainWhoseNextStepIsMissingEndsThere) {
  DesignData::Achievements().Set("201", Step(201, 2, 299, 10, 5));
  achievements.Add(2, BigNum(10), true);
  LogRecorder log;
  EXPECT_EQ(achievements.Collect(2), 5);
  EXPECT_EQ(achievements.Get(2).status, ProgressStatus::Collected);
  EXPECT_TRUE(log.ErrorMentions("299"));
}

// The shipped chains: collecting every step as soon as it completes walks each chain to its last
// step and pays exactly the sum of its rewards.
TEST_F(ProgressWorld, ShippedChainsWalkToTheirEndPayingEveryStep) {
  Start();
  AchievementProgress& achievements = AchievementProgress::GetInstance();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  for (auto& [type, record] : achievements.achievements) {
    int expected = 0;
    int steps = 0;
    for (const auto& [id, step] : DesignData::Achievements())
      if (std::to_string(step.Type) == type) expected += step.Item, ++steps;

    const int before = gm.gemBalance;
    achievements.Add(std::stoi(type), BigNum(1e30), false);
    int collected = 0;
    while (achievements.Collect(std::stoi(type)) > 0)
      ++collected;
    EXPECT_EQ(collected, steps) << "chain " << type;
    EXPECT_EQ(gm.gemBalance - before, expected) << "chain " << type;
    EXPECT_EQ(achievements.Get(std::stoi(type)).status, ProgressStatus::Collected);
  }
}

}  // namespace
