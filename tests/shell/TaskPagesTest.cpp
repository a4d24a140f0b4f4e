// The task and achievement pages on the home screen: rows showing the stores, collecting, the
// change of day, the free-video button and the back key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/Date.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/SkinPalette.h"
#include "shell/AchievementPage.h"
#include "shell/DialogStack.h"
#include "shell/DotManager.h"
#include "shell/FreeVideoGate.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"
#include "shell/RollingCounter.h"
#include "shell/ShellPrefabs.h"
#include "shell/SkinPage.h"
#include "shell/SkinPrefabs.h"
#include "shell/TaskPage.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/FakeShellServices.h"

namespace {

// Drives the home screen's task and achievement pages through real taps, key presses and clock
// changes, and compares what the rows show with the progress stores and the design tables. The
// fixture builds the stores and the home screen once per test; the helpers then open a page, let
// its slide-in finish and find a row by its id or chain type. Tests change progress either
// directly in a store or by tapping a row, then read back labels, colours, gems, dots and toasts.
// Expected targets and rewards come from the design tables, so the tests don't repeat those
// numbers.
class TaskPages : public ShellWorld {
 protected:
  TaskPages() {
    // Both stores are set up before the home screen is instantiated, and one frame runs before the
    // two instances are fetched, so the tests start on a screen that has already had a frame with
    // its stores in place.
    DailyTasks::Initialize();
    AchievementProgress::Initialize();
    world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
    Frame();
    scene = HomeScreen::GetInstance();
    dots = DotManager::GetInstance();
  }

  TaskPage& OpenTasks() {
    scene->OpenPage(HomePage::Tasks);
    Run(0.6);  // every row has slid in
    return *TaskPage::GetInstance();
  }
  // Waits longer than OpenTasks does (0.9 s against 0.6 s) before handing out the page, so that
  // taps land on rows at rest.
  AchievementPage& OpenAchievements() {
    scene->OpenPage(HomePage::Achievements);
    Run(0.9);
    return *AchievementPage::GetInstance();
  }
  // Searches the open page's rows, so a page must have been opened first. Gives null when no row
  // has the id; callers that don't assert on the result rely on the task being in the table.
  TaskPageRow* TaskRowOf(int32_t id) {
    for (TaskPageRow* row : TaskPage::GetInstance()->items)
      if (row->id == id) return row;
    return nullptr;
  }
  AchievementPageRow* ChainRowOf(int32_t type) {
    for (AchievementPageRow* row : AchievementPage::GetInstance()->m_items)
      if (row->type == type) return row;
    return nullptr;
  }
  // The colour is read from the Image on the button's own node, which must exist: there is no null
  // check.
  static engine::Color ButtonColor(engine::Button* button) {
    return button->GetNode()->GetComponent<engine::Image>()->GetColor();
  }
  int32_t Gems() const { return PlayerProfile::GetInstance().gemBalance; }
  // Gives an empty string when no toast was made or when the newest one is already destroyed, so a
  // late call fails a text comparison instead of touching a dead toast.
  std::string LastToast() const {
    const auto& toasts = ToastManager::GetInstance()->Toasts();
    if (toasts.empty() || !toasts.back().Get()) return "";
    return toasts.back()->text->GetText();
  }

  HomeScreen* scene = nullptr;
  DotManager* dots = nullptr;
  // Members are built before the constructor's body runs, so the recorder is in place before the
  // home screen exists.
  AdRecorder ads;
};

// Walks one task through under way, ready and collected, once per skin. The page stays open within
// a skin, so each check also shows that the row follows its store without being reopened.
TEST_F(TaskPages, TaskRowsShowTheStoredStateInTheSkinsColours) {
  const TaskRow& row = *DesignData::Tasks().Find(DailyTasks::kMergeBlocks);
  const int32_t target = static_cast<int32_t>(row.Value.ToDouble());
  struct Case {
    const char* what;
    // Moves the task on from the state the case before left it in, so the order of the cases
    // matters.
    std::function<void()> make;
    std::string label;
    SkinRole role;
    std::string progress;
    float fill;
  };
  const std::string targetText = std::to_string(target);
  // With a target of 100, say, the first case reads "30/100" with a fill of 0.3. The second brings
  // the total to 230, yet the row must read "100/100" with a fill of 1. The first case needs a
  // target above 30.
  const Case cases[] = {
      {"under way",
       [] { DailyTasks::GetInstance().Add(DailyTasks::kMergeBlocks, BigNum(30), false); },
       "TXT_NO_20002", SkinRole::RowGo, "30/" + targetText, 30.0f / static_cast<float>(target)},
      {"ready",
       [target] {
         DailyTasks::GetInstance().Add(DailyTasks::kMergeBlocks, BigNum(target * 2), false);
       },
       "TXT_NO_20001", SkinRole::RowClaim, targetText + "/" + targetText, 1.0f},
      {"collected", [] { DailyTasks::GetInstance().MarkReceived(DailyTasks::kMergeBlocks); },
       "TXT_NO_20004", SkinRole::RowDone, targetText + "/" + targetText, 1.0f},
  };
  for (const int32_t skin : {1, 2}) {
    // The previous skin's round ends with the task collected; without the reset the "under way"
    // case would start from there.
    DailyTasks::GetInstance().Reset();
    PlayerProfile::GetInstance().m_skinID = skin;
    OpenTasks();
    for (const Case& c : cases) {
      c.make();  // the row follows while shown
      TaskPageRow* shown = TaskRowOf(DailyTasks::kMergeBlocks);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->txt_button->Id(), c.label) << c.what << " skin " << skin;
      EXPECT_EQ(ButtonColor(shown->button), SkinPalette::Of(c.role, skin)) << c.what;
      EXPECT_EQ(shown->txt_progress->GetText(), c.progress) << c.what;
      EXPECT_NEAR(shown->img_progress->GetFillAmount(), c.fill, 1e-4) << c.what;
      EXPECT_EQ(shown->txt_awards->GetText(), "+" + std::to_string(row.Item)) << c.what;
    }
    // Leaves the page so that the next skin's round opens it anew.
    scene->OpenPage(HomePage::Main);
    Run(0.3);
  }
}

TEST_F(TaskPages, CollectingATaskPaysOnceAndClearsTheDot) {
  const TaskRow& row = *DesignData::Tasks().Find(DailyTasks::kDropNumbers);
  // Adding exactly the target is enough to make the task ready; it need not be exceeded.
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, row.Value, false);
  OpenTasks();
  ASSERT_TRUE(dots->m_taskDot->IsActiveSelf());
  TaskPageRow* shown = TaskRowOf(DailyTasks::kDropNumbers);
  const int32_t before = Gems();
  Tap(shown->button->GetNode());
  Run(0.1);
  EXPECT_EQ(Gems(), before + row.Item);
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).status,
            ProgressStatus::Collected);
  EXPECT_EQ(shown->txt_button->Id(), "TXT_NO_20004");
  EXPECT_FALSE(dots->m_taskDot->IsActiveSelf());
  EXPECT_EQ(ShotsOf(TaskPageRow::kCollectSound), 1);

  // A second tap tells the player and pays nothing.
  Tap(shown->button->GetNode());
  Run(0.1);
  EXPECT_EQ(Gems(), before + row.Item);
  EXPECT_EQ(LastToast(), "Already claimed");
  EXPECT_EQ(scene->currentPage, HomePage::Tasks);
}

// The scripted gate keeps each finish callback instead of calling it, which holds the ad open for
// as long as the test wants. An unscripted FakeVideoGate would call it at once, and the wait could
// not be seen.
TEST_F(TaskPages, ACollectWaitsForItsInterstitialAndPaysWhenItEnds) {
  std::vector<std::function<void()>> asked;
  FakeVideoGate gate;
  gate.taskInterstitial = [&asked](std::function<void()> finish) {
    asked.push_back(std::move(finish));
  };
  const TaskRow& row = *DesignData::Tasks().Find(DailyTasks::kDropNumbers);
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, row.Value, false);
  OpenTasks();
  TaskPageRow* shown = TaskRowOf(DailyTasks::kDropNumbers);
  const int32_t before = Gems();
  Tap(shown->button->GetNode());
  Run(0.1);
  Tap(shown->button->GetNode());  // pressed again while the ad shows
  Run(0.1);
  ASSERT_EQ(asked.size(), 1u) << "one interstitial per collect";
  EXPECT_EQ(Gems(), before) << "nothing is paid before the ad ends";
  // Calling the kept callback stands for the end of the ad; the gems may arrive only from here on.
  asked[0]();
  Run(0.5);
  EXPECT_EQ(Gems(), before + row.Item);
  EXPECT_EQ(scene->currentPage, HomePage::Tasks) << "the page stays";
}

TEST_F(TaskPages, ATaskStillToDoLeadsBackToTheGameList) {
  OpenTasks();
  const int32_t before = Gems();
  Tap(TaskRowOf(DailyTasks::kMergeBlocks)->button->GetNode());
  Run(0.5);
  EXPECT_EQ(scene->currentPage, HomePage::Main);
  EXPECT_EQ(Gems(), before);
}

TEST_F(TaskPages, TheVideoTaskStillToDoLeadsToTheShopsVideos) {
  OpenTasks();
  Tap(TaskRowOf(DailyTasks::kWatchVideos)->button->GetNode());
  Run(0.5);
  EXPECT_EQ(scene->currentPage, HomePage::Shop);
}

TEST_F(TaskPages, TheChangeOfDayRefreshesTheShownTaskPage) {
  const TaskRow& row = *DesignData::Tasks().Find(DailyTasks::kMergeBlocks);
  DailyTasks::GetInstance().Add(DailyTasks::kMergeBlocks, row.Value, false);
  // Collected through the store before the page opens, so the row first appears in its collected
  // state and any later change comes from the new day.
  DailyTasks::GetInstance().Collect(DailyTasks::kMergeBlocks);
  DayChangeTimer::Initialize();
  DayChangeTimer::StartTicking();
  OpenTasks();
  TaskPageRow* shown = TaskRowOf(DailyTasks::kMergeBlocks);
  ASSERT_EQ(shown->txt_button->Id(), "TXT_NO_20004");
  wall.AdvanceDays(1);
  Run(1.0);  // the day is looked at once a second
  // The row pointer from before midnight is read again: the shown row itself must be refreshed,
  // with label, text and bar all back at the start.
  EXPECT_EQ(shown->txt_button->Id(), "TXT_NO_20002");
  EXPECT_EQ(shown->txt_progress->GetText(),
            "0/" + std::to_string(static_cast<int32_t>(row.Value.ToDouble())));
  EXPECT_FLOAT_EQ(shown->img_progress->GetFillAmount(), 0.0f);
}

// The three pages share one video task, so its count runs on across them: 0 then 1 on the first
// page, 1 then 2 on the second, 2 then 3 on the third.
TEST_F(TaskPages, EachVideoButtonTapAsksForOneAdAndOnlyAPaidOneCountsTheVideoTask) {
  ASSERT_NE(DesignData::Tasks().Find(DailyTasks::kWatchVideos), nullptr);
  struct Case {
    const char* page;
    std::function<PageVideoButton&()> open;
  };
  const Case cases[] = {
      {"task", [this]() -> PageVideoButton& { return OpenTasks().video; }},
      {"achive", [this]() -> PageVideoButton& { return OpenAchievements().video; }},
      {"skin",
       [this]() -> PageVideoButton& {
         scene->OpenPage(HomePage::Skins);
         Run(0.6);
         return SkinPage::GetInstance()->m_video;
       }},
  };
  int paid = 0;
  for (const Case& c : cases) {
    // Emptied for each page, so that index 0 is the ad left unrewarded and index 1 the one that
    // pays.
    ads.rewarded.clear();
    PageVideoButton& video = c.open();
    EXPECT_TRUE(video.IsAttentionPlaying()) << c.page;
    EXPECT_TRUE(video.freeLabel->IsActiveSelf()) << c.page;
    // Closed without a reward: asked once, nothing counted.
    Tap(video.button->GetNode());
    Run(0.1);
    ASSERT_EQ(ads.rewarded.size(), 1u) << c.page;
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kWatchVideos).value, BigNum(paid));
    // Paid: the task counts one, the cooldown starts and the button calms down.
    Tap(video.button->GetNode());
    Run(0.1);
    ASSERT_EQ(ads.rewarded.size(), 2u) << c.page;
    // Taken after the ad is asked for and before its reward, so the difference is the award alone.
    const int32_t before = Gems();
    ads.rewarded[1].onReward();
    ++paid;
    Run(0.5);
    EXPECT_EQ(Gems(), before + FreeVideoGate::kAward) << c.page;
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kWatchVideos).value, BigNum(paid));
    EXPECT_FALSE(video.IsAttentionPlaying()) << c.page;
    EXPECT_TRUE(video.txt_timer->GetNode()->IsActiveSelf()) << c.page;
    // Lets the cooldown run out; otherwise the next page would open with its button still calm and
    // fail the attention check.
    wall.AdvanceSeconds(FreeVideoGate::kCooldownSeconds);
    scene->OpenPage(HomePage::Main);
    Run(0.3);
  }
}

TEST_F(TaskPages, AReachedAchievementLightsItsDotAndRowAndCollectsOnce) {
  AchievementProgress& chains = AchievementProgress::GetInstance();
  OpenAchievements();
  AchievementPageRow* shown = ChainRowOf(AchievementProgress::kMergeBlocks);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ButtonColor(shown->button), SkinPalette::Of(SkinRole::RowGo));
  Tap(shown->button->GetNode());
  Run(0.1);
  EXPECT_EQ(LastToast(), "Not completed yet");

  // A copy of the record, so its key still names the first step after collecting has moved the
  // chain to the next one.
  const ProgressRecord first = chains.Get(AchievementProgress::kMergeBlocks);
  const AchievementRow& step = *DesignData::Achievements().Find(first.key);
  chains.Add(AchievementProgress::kMergeBlocks, step.Value, false);
  // No frame runs between the store's change and these checks: the dot and the row's colour must
  // change within the Add call itself.
  EXPECT_TRUE(dots->m_achievDot->IsActiveSelf());
  EXPECT_EQ(ButtonColor(shown->button), SkinPalette::Of(SkinRole::RowClaim));

  const int32_t before = Gems();
  Tap(shown->button->GetNode());
  Run(0.1);
  EXPECT_EQ(Gems(), before + step.Item);
  // Collecting moves the chain on to the step's Next, so the same row now shows a new title and,
  // with that step not yet reached, the go colour and no dot.
  EXPECT_EQ(chains.Get(AchievementProgress::kMergeBlocks).key, step.Next);
  EXPECT_FALSE(dots->m_achievDot->IsActiveSelf());
  EXPECT_EQ(ShotsOf(AchievementPageRow::kCollectSound), 1);
  // The offer of as many gems again for a video, which pays only through its own ad.
  EXPECT_TRUE(DialogStack::GetInstance()->IsShow());
  EXPECT_TRUE(ads.rewarded.empty());
  EXPECT_EQ(shown->title->Id(), DesignData::Achievements().Find(step.Next)->Title);
  EXPECT_EQ(ButtonColor(shown->button), SkinPalette::Of(SkinRole::RowGo));
}

// A step not reached offers to go for it (as a task row does) and its progress stops at its
// target once reached.
TEST_F(TaskPages, AchievementRowsOfferGoUntilTheStepIsReached) {
  const ProgressRecord first =
      AchievementProgress::GetInstance().Get(AchievementProgress::kBestScore);
  const BigNum target = DesignData::Achievements().Find(first.key)->Value;
  struct Case {
    const char* what;
    BigNum progress;
    std::string label;
    SkinRole role;
    std::string text;
  };
  // Multiples of the target keep both cases valid whatever the table holds: for a target of 1000,
  // 500 is under way, while 40000 is past it and must show as 1000 of 1000. The expected text goes
  // through ScoreText too, so number formatting is not what is tested.
  const Case cases[] = {
      {"under way", target * 0.5, "TXT_NO_20002", SkinRole::RowGo,
       RollingCounter::ScoreText(target * 0.5) + "/" + RollingCounter::ScoreText(target)},
      {"far past", target * 40, "TXT_NO_20001", SkinRole::RowClaim,
       RollingCounter::ScoreText(target) + "/" + RollingCounter::ScoreText(target)},
  };
  OpenAchievements();
  AchievementPageRow* shown = ChainRowOf(AchievementProgress::kBestScore);
  ASSERT_NE(shown, nullptr);
  for (const Case& c : cases) {
    AchievementProgress::GetInstance().Add(AchievementProgress::kBestScore, c.progress, false);
    EXPECT_EQ(shown->txt_button->Id(), c.label) << c.what;
    EXPECT_EQ(ButtonColor(shown->button), SkinPalette::Of(c.role)) << c.what;
    EXPECT_EQ(shown->txt_src->GetText(), c.text) << c.what;
  }
}

TEST_F(TaskPages, TheBackKeyLeavesEitherPageForTheGameList) {
  for (HomePage page : {HomePage::Tasks, HomePage::Achievements}) {
    SCOPED_TRACE(RowOf(page).name);
    scene->OpenPage(page);
    Run(0.6);
    // Without this stop, a page that failed to open would leave the screen on the game list and
    // the checks after the back key would pass for nothing.
    ASSERT_EQ(scene->currentPage, page);
    world->GetInput().Back();
    Run(0.6);
    EXPECT_EQ(scene->currentPage, HomePage::Main);
    EXPECT_TRUE(scene->gamelist->IsActiveInHierarchy());
  }
}

}  // namespace
