// Daily tasks and achievement chains: stored records of a new install, progress, completion,
// collection with its reward, the walk along a chain, and goals that the data leaves out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/AchiveData.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"
#include "progress/TaskData.h"

namespace {

TAchive Step(int id, int type, int next, double value, int item) {
  TAchive step;
  step.ID = id;
  step.Type = type;
  step.Next = next;
  step.Value = BigNum(value);
  step.Item = item;
  return step;
}

TTask Task(int id, double value, int item) {
  TTask task;
  task.ID = id;
  task.Value = BigNum(value);
  task.Item = item;
  return task;
}

TEST(LocalDataText, StoredFormRoundTripsAndDamageIsRejected) {
  const LocalData big(6, BigNum(3.5, 12), 612, AchiveData::ACHIVE_STATUS_FINISHED);
  const auto back = LocalData::Parse(big.ToText());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->type, 6);
  EXPECT_EQ(back->value, big.value);
  EXPECT_EQ(back->key, 612);
  EXPECT_EQ(back->status, -2);
  EXPECT_EQ(LocalData(-1, BigNum(1024), 100104, -1).ToText(), "-1,1.024K,100104,-1");

  for (const char* damaged : {"", "nil", "-1,0,100101", "-1,0,100101,-1,5", "-1,x,100101,-1",
                              "a,0,1,-1", "-1,0,1.5,-1", "-1,0,1,", "-1,0,99999999999,-1"})
    EXPECT_FALSE(LocalData::Parse(damaged).has_value()) << '"' << damaged << '"';
  EXPECT_EQ(LocalData::FromStored("nil").type, 0);
  EXPECT_EQ(LocalData::FromStored("garbage").type, 0);
}

// Small tables whose numbers are easy to follow: task 100101 needs 3 merges and pays 20; chain 2
// needs 10, 50, 100 and pays 5, 6, 7; chain 1 needs 2 and pays 9 (a single step).
class Goals : public ProgressWorld {
 protected:
  Goals() {
    Configs::LoadConfig();
    auto& tasks = Configs::TTasks();
    tasks.Clear();
    tasks.Set("100104", Task(100104, 1024, 40));
    tasks.Set("100101", Task(100101, 3, 20));
    auto& steps = Configs::TAchives();
    steps.Clear();
    steps.Set("201", Step(201, 2, 202, 10, 5));
    steps.Set("202", Step(202, 2, 203, 50, 6));
    steps.Set("203", Step(203, 2, 0, 100, 7));
    steps.Set("101", Step(101, 1, 0, 2, 9));
    GM::GetInstance().Init();
    AchiveData::Initialize();
    TaskData::Initialize();
  }
  GM& gm = GM::GetInstance();
  TaskData& tasks = TaskData::GetInstance();
  AchiveData& achives = AchiveData::GetInstance();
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
  for (const auto& [type, record] : achives.achives)
    chainTypes.push_back(type);
  EXPECT_EQ(taskIds, (std::vector<std::string>{"100101", "100104"}));
  EXPECT_EQ(chainTypes, (std::vector<std::string>{"1", "2"}));
}

TEST_F(Goals, TaskCompletesAtItsTargetAndPaysOnceWhenCollected) {
  std::vector<int> refreshed;
  GlobalEventHandle::OnRefreshTaskHandle().Add([&](int32_t id) { refreshed.push_back(id); });
  int badgeChecks = 0;
  ProgressHooks::Get().checkTaskBadge = [&] { ++badgeChecks; };

  tasks.Add(100101, BigNum(1), true);
  tasks.Add(100101, BigNum(1), true);
  EXPECT_FALSE(tasks.isFinised(100101));
  EXPECT_EQ(tasks.Collect(100101), 0);  // not completed yet
  EXPECT_EQ(refreshed.size(), 2u);

  tasks.Add(100101, BigNum(1), true);
  EXPECT_TRUE(tasks.isFinised(100101));
  EXPECT_EQ(refreshed.size(), 4u);  // once for the progress, once more for the completion
  EXPECT_EQ(badgeChecks, 1);
  EXPECT_EQ(Prefs().GetString("LocalData_Task_100101"), "-1,3,100101,-2");

  tasks.Add(100101, BigNum(2), true);  // progress keeps growing after completion
  EXPECT_EQ(tasks.Get(100101).value, BigNum(5));
  EXPECT_TRUE(tasks.isFinised(100101));

  EXPECT_EQ(tasks.Collect(100101), 20);
  EXPECT_EQ(gm.diamond, 520);
  EXPECT_EQ(tasks.Get(100101).status, TaskData::TASK_STATUS_RECEIVED);
  EXPECT_EQ(tasks.Collect(100101), 0);  // a second collect pays nothing
  EXPECT_FALSE(tasks.Finish(100101));
  EXPECT_EQ(gm.diamond, 520);
  tasks.Add(100101, BigNum(1), true);  // collected stays collected
  EXPECT_EQ(tasks.Get(100101).status, TaskData::TASK_STATUS_RECEIVED);
}

TEST_F(Goals, ReachTaskTakesTheValueInsteadOfAdding) {
  tasks.Add(100104, BigNum(512), false);
  tasks.Add(100104, BigNum(256), false);
  EXPECT_EQ(tasks.Get(100104).value, BigNum(256));
  tasks.Add(100104, BigNum(1024), false);
  EXPECT_TRUE(tasks.isFinised(100104));
}

TEST_F(Goals, StoredProgressIsReadBack) {
  tasks.Add(100101, BigNum(2), true);
  achives.Add(2, BigNum(12), true);
  tasks.tasks.clear();
  achives.achives.clear();
  TaskData::Initialize();
  AchiveData::Initialize();
  EXPECT_EQ(tasks.Get(100101).value, BigNum(2));
  EXPECT_EQ(achives.Get(2).value, BigNum(12));
  EXPECT_TRUE(achives.isFinised(2));
}

TEST_F(Goals, ChainWalksItsStepsAndPaysEachOnCollection) {
  std::vector<int> refreshed;
  GlobalEventHandle::OnRefreshAchiveHandle().Add([&](int32_t type) { refreshed.push_back(type); });

  achives.Add(2, BigNum(9), true);
  EXPECT_EQ(achives.Collect(2), 0);  // in progress: nothing to collect
  achives.Add(2, BigNum(1), true);
  EXPECT_TRUE(achives.isFinised(2));
  EXPECT_EQ(refreshed, (std::vector<int>{2, 2}));

  EXPECT_EQ(achives.Collect(2), 5);  // step 201 pays 5 and the chain moves to 202
  EXPECT_EQ(achives.Get(2).key, 202);
  EXPECT_EQ(achives.Get(2).status, AchiveData::ACHIVE_STATUS_FINISHING);
  EXPECT_EQ(achives.Get(2).value, BigNum(10));  // progress carries over

  achives.Add(2, BigNum(200), true);  // past both remaining targets
  EXPECT_EQ(achives.Collect(2), 6);
  // Already past the next target: completed on the new step at once.
  EXPECT_EQ(achives.Get(2).key, 203);
  EXPECT_TRUE(achives.isFinised(2));
  EXPECT_EQ(achives.Collect(2), 7);
  EXPECT_EQ(achives.Get(2).status, AchiveData::ACHIVE_STATUS_RECEIVED);
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_2"), "2,210,203,-3");
  EXPECT_EQ(gm.diamond, 500 + 5 + 6 + 7);

  // The last step is done for good.
  achives.Add(2, BigNum(1000), true);
  EXPECT_EQ(achives.Get(2).status, AchiveData::ACHIVE_STATUS_RECEIVED);
  EXPECT_EQ(achives.Collect(2), 0);
}

TEST_F(Goals, LevelChainFollowsLevelUps) {
  Configs::LoadPlayers();
  const int need = Configs::TPlayers().Find(1)->Exp;
  EXPECT_TRUE(gm.AddExp(need + 1));
  EXPECT_EQ(achives.Get(1).value, BigNum(2));
  EXPECT_TRUE(achives.isFinised(1));
  EXPECT_EQ(achives.Collect(1), 9);
}

TEST_F(Goals, GoalsLeftOutOfTheDataAreIgnored) {
  // Task 100102 and chain types 5 and 6 are not in these tables; chains 3 and 4 never are.
  for (int type : {3, 4, 5, 6}) {
    achives.Add(type, BigNum(100), true);
    EXPECT_FALSE(achives.Has(type));
    EXPECT_EQ(achives.Get(type).type, 0);
    EXPECT_FALSE(achives.Finish(type));
    EXPECT_FALSE(Prefs().HasKey(StoredKeys::AchiveKey(type)));
  }
  tasks.Add(100102, BigNum(1), true);
  EXPECT_FALSE(tasks.Has(100102));
  EXPECT_FALSE(tasks.isFinised(100102));
  EXPECT_EQ(tasks.Collect(100102), 0);
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::TaskKey(100102)));
  gm.ResetToNewGame();  // reports to the absent chain 6 without harm
  EXPECT_EQ(gm.diamond, 500);
}

TEST_F(Goals, ChainOfAnUnknownTypeStartsFromZero) {
  Configs::TAchives().Set("901", Step(901, 9, 0, 4, 3));
  AchiveData::Initialize();
  EXPECT_EQ(Prefs().GetString("LocalData_Achive_9"), "9,0,901,-1");
  achives.Add(9, BigNum(4), true);
  EXPECT_EQ(achives.Collect(9), 3);
}

TEST_F(Goals, ChainWhoseNextStepIsMissingEndsThere) {
  Configs::TAchives().Set("201", Step(201, 2, 299, 10, 5));
  achives.Add(2, BigNum(10), true);
  LogRecorder log;
  EXPECT_EQ(achives.Collect(2), 5);
  EXPECT_EQ(achives.Get(2).status, AchiveData::ACHIVE_STATUS_RECEIVED);
  EXPECT_TRUE(log.ErrorMentions("299"));
}

// The shipped chains: collecting every step as soon as it completes walks each chain to its last
// step and pays exactly the sum of its rewards.
TEST_F(ProgressWorld, ShippedChainsWalkToTheirEndPayingEveryStep) {
  Start();
  AchiveData& achives = AchiveData::GetInstance();
  GM& gm = GM::GetInstance();
  for (auto& [type, record] : achives.achives) {
    int expected = 0;
    int steps = 0;
    for (const auto& [id, step] : Configs::TAchives())
      if (std::to_string(step.Type) == type) expected += step.Item, ++steps;

    const int before = gm.diamond;
    achives.Add(std::stoi(type), BigNum(1e30), false);
    int collected = 0;
    while (achives.Collect(std::stoi(type)) > 0)
      ++collected;
    EXPECT_EQ(collected, steps) << "chain " << type;
    EXPECT_EQ(gm.diamond - before, expected) << "chain " << type;
    EXPECT_EQ(achives.Get(std::stoi(type)).status, AchiveData::ACHIVE_STATUS_RECEIVED);
  }
}

}  // namespace
