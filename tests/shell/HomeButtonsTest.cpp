// The home screen's own controls and what they lead to: the level bar on experience, the bottom
// bar, the attention dots, the free gems, the free video's cooldown, the shop page, the settings,
// rate and level buttons, and the back key on the pages.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/Date.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "shell/DialogStack.h"
#include "shell/DotManager.h"
#include "shell/FreeVideoGate.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"
#include "shell/LoginCalendarPopup.h"
#include "shell/Popup.h"
#include "shell/SettingsPopup.h"
#include "shell/ShellEvents.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShopPage.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

using engine::Node;

// The home screen on its own, on a fake wall clock, with the stores of tasks and achievements.
class HomeButtons : public ShellWorld {
 protected:
  // The stores are initialized before the home screen is built, and the two instances are read
  // after it has been built and has run one frame.
  HomeButtons() {
    DailyTasks::Initialize();
    AchievementProgress::Initialize();
    world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
    Frame();
    scene = HomeScreen::GetInstance();
    dots = DotManager::GetInstance();
  }

  // Registers a stand-in popup template and counts how often it is made.
  int* Stand(const std::string& path) {
    auto* count = &made[path];
    world->Prefabs().Register(path, [this, count](Node* parent) {
      ++*count;
      Node* node = world->CreateNode("stand-in", parent);
      node->SetSizeDelta({400, 300});
      node->AddComponent<engine::Image>("panel");
      node->AddComponent<Popup>();
      return node;
    });
    return count;
  }

  float Fill() const { return scene->img_exp->GetFillAmount(); }
  // Asks about the whole chain of parents: a node that is active itself but sits under a hidden
  // page does not count as shown. Null counts as not shown.
  bool Shown(Node* node) const { return node && node->IsActiveInHierarchy(); }
  // Gives the text of the newest toast, or an empty string when there is none or when its node has
  // already gone.
  std::string LastToast() const {
    const auto& toasts = ToastManager::GetInstance()->Toasts();
    if (toasts.empty() || !toasts.back().Get()) return "";
    return toasts.back()->text->GetText();
  }

  HomeScreen* scene = nullptr;
  DotManager* dots = nullptr;
  // Keeps the requested ads instead of playing them. A reward is paid when the test calls
  // onReward, which lets it look at the state between the request and the payment.
  AdRecorder ads;
  std::map<std::string, int> made;
};

TEST_F(HomeButtons, TheLevelBarFollowsEveryExperienceEvent) {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const int32_t need = DesignData::Levels().Find(1)->Exp;
  const int32_t needNext = DesignData::Levels().Find(2)->Exp;
  int* levelUps = Stand(HomeScreen::kLevelUpPrefab);
  struct Step {
    int32_t gain;
    int32_t level;
    float fill;
    // A running total of popups made so far, not the number this step adds.
    int popups;
  };
  // Part of the bar, exactly full (no level-up yet), one more point: the next level.
  const Step steps[] = {
      {need / 2, 1, static_cast<float>(need / 2) / static_cast<float>(need), 0},
      {need - need / 2, 1, 1.0f, 0},
      {1, 2, 1.0f / static_cast<float>(needNext), 1},
  };
  for (const Step& step : steps) {
    // The first two gains add up to exactly the level's need, also when it is odd: a need of 5
    // gives 2, then 3. The bar is then full but the level stays at 1. One more point passes the
    // need, and that point is carried over as the first of level 2.
    gm.AddExp(step.gain);
    EXPECT_EQ(scene->txt_lv->GetText(), std::to_string(step.level)) << step.gain;
    EXPECT_NEAR(Fill(), step.fill, 1e-4) << step.gain;
    EXPECT_EQ(*levelUps, step.popups) << step.gain;
  }
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1);
  EXPECT_EQ(ShotsOf("sound_eff_levelUp"), 1);
  Run(0.1);
  EXPECT_EQ(world->FindComponents<engine::ParticleBurst>().size() > 0, true);
  // The effect node must remove itself when its time is up, or one would pile up with each level
  // gained.
  Run(HomeScreen::kLevelUpEffectSeconds);
  EXPECT_EQ(scene->panel_maxTop->Find("eff_levelup"), nullptr);
}

TEST_F(HomeButtons, EveryLevelUpOpensItsOwnPopup) {
  int* levelUps = Stand(HomeScreen::kLevelUpPrefab);
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // Each gain passes the current need by one point. With a need of 50 and 0 points it is 51,
  // leaving level 2 with 1 point; the next gain allows for that point through gm.exp. The loop
  // variable only counts the rounds.
  for (int level = 1; level <= 3; ++level)
    gm.AddExp(DesignData::Levels().Find(gm.lv)->Exp - gm.exp + 1);
  EXPECT_EQ(scene->txt_lv->GetText(), "4");
  // One at a time: each opens once the one before it has gone.
  DialogStack* dialogs = DialogStack::GetInstance();
  EXPECT_EQ(*levelUps, 1);
  EXPECT_EQ(dialogs->Count(), 1);
  // Two rounds are enough for three popups, as the first opened at once. The 0.5 s lets the
  // scale-in end before the close, and the longer wait covers the scale-out and the pause. The
  // third popup is left open with nothing behind it.
  for (int closed = 1; closed < 3; ++closed) {
    Run(0.5);
    dialogs->Close();
    Run(DialogStack::kCloseDuration + DialogStack::kQueuedPause + 0.05);
    EXPECT_EQ(*levelUps, closed + 1);
    EXPECT_EQ(dialogs->Count(), 1);
  }
  EXPECT_FALSE(dialogs->HasWaiting());
}

TEST_F(HomeButtons, AMissingLevelUpTemplateChangesOnlyTheBar) {
  PlayerProfile::GetInstance().AddExp(DesignData::Levels().Find(1)->Exp + 1);
  EXPECT_EQ(scene->txt_lv->GetText(), "2");
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

TEST_F(HomeButtons, BottomBarButtonsSwitchPagesAndMarkTheChosenOne) {
  Tap(scene->pageButtons[HomePage::Shop]);
  EXPECT_EQ(scene->currentPage, HomePage::Shop);
  // The tap must have created the page by now, before any frame is run for its animation.
  ASSERT_NE(ShopPage::GetInstance(), nullptr);
  EXPECT_TRUE(Shown(ShopPage::GetInstance()->GetNode()));
  // Coming from the bottom bar shows no interstitial, in contrast to a page opened with
  // PageEntry::ForGems.
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{});
  Run(0.5);
  EXPECT_NEAR(scene->tabMarker->GetLocalPosition().x,
              scene->pageButtons[HomePage::Shop]->GetLocalPosition().x, 0.5f);
  EXPECT_NEAR(scene->pageButtons[HomePage::Shop]->GetLocalScale().x,
              HomeScreen::kSelectedButtonScale, 0.01f);
  EXPECT_NEAR(scene->pageButtons[HomePage::Main]->GetLocalScale().x, 1.0f, 0.01f);

  Tap(scene->pageButtons[HomePage::Main]);
  Run(0.5);
  EXPECT_EQ(scene->currentPage, HomePage::Main);
  EXPECT_FALSE(Shown(ShopPage::GetInstance()->GetNode()));
  EXPECT_TRUE(Shown(scene->gamelist));
  EXPECT_NEAR(scene->tabMarker->GetLocalPosition().x, 0, 0.5f);
}

TEST_F(HomeButtons, TheBottomBarGivesWayToAGame) {
  EXPECT_TRUE(Shown(scene->bottomBar));
  // Hiding the list and showing the content puts the screen in the state of a running game,
  // without starting one.
  scene->gamelist->SetActive(false);
  scene->content->SetActive(true);
  Frame();
  EXPECT_FALSE(Shown(scene->bottomBar));
  // A page opened from the game (a shortage) brings the bar back; the game returns without it.
  scene->OpenPage(HomePage::Shop, PageEntry::ForGems);
  Frame();
  EXPECT_TRUE(Shown(scene->bottomBar));
  // Asking for the main page while a game is on leads back to that game and not to the list, so
  // the bar and the menu buttons stay hidden.
  ShellEvents::RequestPage(HomePage::Main);
  Frame();
  EXPECT_FALSE(Shown(scene->bottomBar));
  EXPECT_FALSE(Shown(scene->menuButtons));
}

TEST_F(HomeButtons, TheBottomBarStaysClearOfTheBanner) {
  // A position is the node's centre here, so half the height is taken off to get the lower edge: a
  // centre at 100 with a height of 40 gives 80. The edge is noted before the banner shows, to
  // check later that the bar comes back to the same place.
  const float bottom = scene->bottomBar->GetPosition().y - scene->bottomBar->GetSizeDelta().y / 2;
  scene->ShowBanner(true);
  const float bannerTop =
      scene->bannerHolder->GetPosition().y + scene->bannerHolder->GetSizeDelta().y / 2;
  EXPECT_NEAR(scene->bottomBar->GetPosition().y - scene->bottomBar->GetSizeDelta().y / 2, bannerTop,
              0.5f);
  scene->ShowBanner(false);
  EXPECT_NEAR(scene->bottomBar->GetPosition().y - scene->bottomBar->GetSizeDelta().y / 2, bottom,
              0.5f);
}

TEST_F(HomeButtons, DotsLightForWhatWaitsAndClearWhenCollected) {
  // Pairs a dot with the step that should light it and the step that should clear it, so tasks and
  // achievements go through the same checks.
  struct Case {
    const char* what;
    Node* dot;
    std::function<void()> complete;
    std::function<void()> collect;
  };
  const Case cases[] = {
      {"task", dots->m_taskDot,
       [] { DailyTasks::GetInstance().Add(DailyTasks::kMergeBlocks, BigNum(1e6), false); },
       [] { DailyTasks::GetInstance().Collect(DailyTasks::kMergeBlocks); }},
      {"achievement", dots->m_achievDot,
       [] {
         AchievementProgress::GetInstance().Add(AchievementProgress::kMergeBlocks, BigNum(10),
                                                false);
       },
       [] { AchievementProgress::GetInstance().Collect(AchievementProgress::kMergeBlocks); }},
  };
  for (const Case& c : cases) {
    // The dot has to be dark first, otherwise the check after complete() would prove nothing.
    EXPECT_FALSE(c.dot->IsActiveSelf()) << c.what;
    c.complete();
    EXPECT_TRUE(c.dot->IsActiveSelf()) << c.what;
    // Each dot stands for its own page only.
    EXPECT_NE(dots->m_taskDot->IsActiveSelf(), dots->m_achievDot->IsActiveSelf()) << c.what;
    c.collect();
    EXPECT_FALSE(c.dot->IsActiveSelf()) << c.what;
  }
}

TEST_F(HomeButtons, AnyOfTheDaysTasksLightsTheTaskDot) {
  // With an empty table the loop below would pass without checking anything.
  ASSERT_FALSE(DesignData::Tasks().Empty());
  for (const auto& [key, row] : DesignData::Tasks()) {
    // Adds exactly the row's goal, the least that completes it. The task is collected before the
    // next row is tried, so a lit dot can come from the current row alone.
    DailyTasks::GetInstance().Add(row.ID, row.Value, false);
    EXPECT_TRUE(dots->m_taskDot->IsActiveSelf()) << row.ID;
    DailyTasks::GetInstance().Collect(row.ID);
    EXPECT_FALSE(dots->m_taskDot->IsActiveSelf()) << row.ID;
  }
}

TEST_F(HomeButtons, TheTaskDotClearsAtTheChangeOfDay) {
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(1e6), false);
  EXPECT_TRUE(dots->m_taskDot->IsActiveSelf());
  DayChangeTimer::Initialize();
  DayChangeTimer::StartTicking();
  // Ticking on the same day must leave the waiting reward alone; this shows that the later
  // clearing comes from the new date and not from the timer's start.
  Run(0.1);
  EXPECT_TRUE(dots->m_taskDot->IsActiveSelf());
  // The wall clock moves only when the test moves it, while Run passes frame time. Both are
  // needed: the new date, then enough frames for the timer to look at it.
  wall.AdvanceDays(1);
  Run(1.0);  // the day is looked at once a second
  EXPECT_FALSE(dots->m_taskDot->IsActiveSelf());
}

TEST_F(HomeButtons, TheFreeVideoWaitsItsCooldownAndItsDotFollows) {
  // Never watched: ready, the shop's dot lit.
  EXPECT_TRUE(FreeVideoGate::Get().IsWatch());
  EXPECT_TRUE(dots->m_videoDot->IsActiveSelf());

  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  ASSERT_TRUE(FreeVideoGate::Get().Play());
  ASSERT_EQ(ads.rewarded.size(), 1u);
  EXPECT_EQ(ads.rewarded[0].kind, RewardedAdKind::FreeVideo);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before);  // nothing before the ad pays
  // The reward callback pays the gems and also starts the cooldown. As the wall clock has not
  // moved since, the full time is still left.
  ads.rewarded[0].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before + FreeVideoGate::kAward);
  EXPECT_FALSE(dots->m_videoDot->IsActiveSelf());
  EXPECT_EQ(FreeVideoGate::Get().SecondsLeft(), FreeVideoGate::kCooldownSeconds);

  // One second short of the 600: the request is refused with a toast and no ad is asked for.
  wall.AdvanceSeconds(599);
  EXPECT_FALSE(FreeVideoGate::Get().Play());
  EXPECT_EQ(LastToast(), "The free video is not ready yet. Come back later!");
  EXPECT_EQ(ads.rewarded.size(), 1u);
  // Frame time alone must not end the wait. The dot is looked at again after this second and stays
  // dark, until the wall clock itself makes the last step.
  Run(1.0);
  EXPECT_FALSE(dots->m_videoDot->IsActiveSelf());
  wall.AdvanceSeconds(1);
  Run(1.0);
  EXPECT_TRUE(dots->m_videoDot->IsActiveSelf());
  EXPECT_TRUE(FreeVideoGate::Get().Play());
}

TEST_F(HomeButtons, TwoFreeVideosAskedAtOncePayOnce) {
  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  ASSERT_TRUE(FreeVideoGate::Get().Play());
  // The second request is accepted too, because the cooldown starts with the reward and not with
  // the request. The guard against paying twice is therefore in the reward step: the second
  // callback finds the cooldown running and adds nothing.
  ASSERT_TRUE(FreeVideoGate::Get().Play());
  ASSERT_EQ(ads.rewarded.size(), 2u);
  ads.rewarded[0].onReward();
  ads.rewarded[1].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before + FreeVideoGate::kAward);
}

TEST_F(HomeButtons, TheCooldownReadsItsStoredTimeSafely) {
  struct Case {
    std::string stored;
    int32_t secondsLeft;
  };
  const core::LocalDateTime now = wall.Now();
  // UtcTicks counts steps of 100 ns. Taking off the ticks up to the Unix epoch and dividing by ten
  // million gives whole Unix seconds, the form in which the time is stored.
  auto unix = [](const core::LocalDateTime& t) {
    return std::to_string((t.UtcTicks() - 621'355'968'000'000'000) / 10'000'000);
  };
  // Text that is not wholly a number counts as never watched, so "12ab" is not read as 12. A video
  // 100 s ago leaves 600 - 100 = 500. One dated 3600 s ahead would leave 4200, which is cut to
  // 600.
  const Case cases[] = {
      {"nil", 0},
      {"", 0},
      {"12ab", 0},
      {unix(now.AddSeconds(-100)), 500},
      {unix(now.AddSeconds(-600)), 0},
      // A wall clock set back before the last video waits one cooldown, not until that moment.
      {unix(now.AddSeconds(3600)), FreeVideoGate::kCooldownSeconds},
  };
  for (const Case& c : cases) {
    // The stored value is read afresh on each call, so writing the preference is enough to set up
    // a case.
    world->Prefs().SetString(StoredKeys::PreviousVideoTime, c.stored);
    EXPECT_EQ(FreeVideoGate::Get().SecondsLeft(), c.secondsLeft) << c.stored;
  }
  // Minutes are not padded but seconds are: 599 is 9 * 60 + 59, and 5 becomes "0:05".
  EXPECT_EQ(FreeVideoGate::FormatTimer(599), "9:59");
  EXPECT_EQ(FreeVideoGate::FormatTimer(60), "1:00");
  EXPECT_EQ(FreeVideoGate::FormatTimer(5), "0:05");
}

TEST_F(HomeButtons, FreeGemsArePaidThroughTheRewardedAd) {
  Tap(scene->freeGemsButton);
  ASSERT_EQ(ads.rewarded.size(), 1u);
  EXPECT_EQ(ads.rewarded[0].kind, RewardedAdKind::HomeGems);
  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  // A second of frames without the callback pays nothing, so the gems cannot come from a timer or
  // from the tap itself.
  Run(1.0);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before);
  ads.rewarded[0].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance,
            before + RemoteSettings::Get().FreeGemsReward());
  EXPECT_TRUE(scene->gemParticle->IsPlaying());
  EXPECT_EQ(scene->txt_freeGemsAmount->GetText(),
            "+" + std::to_string(RemoteSettings::kFreeGemsReward));
}

TEST_F(HomeButtons, NoAdLeavesTheGemsAsTheyWere) {
  ads.adService.Reset();  // no ad layer
  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  // Without an ad layer the tap must end in a message, not in a free payment or a button that
  // seems dead.
  Tap(scene->freeGemsButton);
  EXPECT_EQ(LastToast(), "No video available. Please try again later.");
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before);
}

// The free video's attention pulse (scale and rock) keeps the button inside its row's card at every
// frame of its loop.
TEST_F(HomeButtons, TheFreeVideosPulseStaysInsideItsCard) {
  Tap(scene->gemButton);
  ShopPage* shop = ShopPage::GetInstance();
  ASSERT_NE(shop, nullptr);
  engine::Node* button = shop->videoButton->GetNode();
  const engine::Node* row = button->GetParent();
  const engine::Vec2 half = button->GetSize() * 0.5f;
  const engine::Vec2 rowHalf = row->GetSize() * 0.5f;
  for (int frame = 0; frame < 200; ++frame) {
    Frame();
    // Stops the test from passing on a button that stands still, which would fit in its card
    // without showing anything about the pulse.
    ASSERT_TRUE(engine::IsTweening(button));
    const float scale = button->GetLocalScale().x;
    const float radians = button->GetLocalRotation() * 3.14159265f / 180;
    const engine::Vec3 at = button->GetLocalPosition();
    // The farthest a corner reaches from the button's centre along each axis.
    const float reachX =
        scale * (half.x * std::abs(std::cos(radians)) + half.y * std::abs(std::sin(radians)));
    // For a turned rectangle the two half sizes mix. With halves of 100 and 50 at scale 1, no turn
    // reaches 50 upwards and a quarter turn reaches 100. The absolute values make a rock to the
    // left count like one to the right.
    const float reachY =
        scale * (half.x * std::abs(std::sin(radians)) + half.y * std::abs(std::cos(radians)));
    // The button's offset from the row's centre is added to its reach: at 300 with a reach of 110
    // the row needs a half width of at least 410.
    ASSERT_LE(std::abs(at.x) + reachX, rowHalf.x) << "frame " << frame;
    ASSERT_LE(std::abs(at.y) + reachY, rowHalf.y) << "frame " << frame;
  }
}

TEST_F(HomeButtons, TheShopOffersItsVideoAndGemsAndClosesToTheGameList) {
  // Closing the shop opens this offer, so it needs a template that can be counted.
  int* offers = Stand(ShopPage::kGetGemsPrefab);
  Tap(scene->gemButton);  // the gem counter opens the shop
  ShopPage* shop = ShopPage::GetInstance();
  ASSERT_NE(shop, nullptr);
  Run(0.5);
  // With the video ready, the free label shows, the timer is hidden and the button pulses. After
  // the reward the label goes, the countdown is filled in and the pulse stops.
  EXPECT_TRUE(shop->videoFree->IsActiveSelf());
  EXPECT_FALSE(shop->txt_videoTimer->GetNode()->IsActiveSelf());
  EXPECT_TRUE(engine::IsTweening(shop->videoButton->GetNode()));
  EXPECT_EQ(shop->txt_prices[0]->GetText(), "300");
  EXPECT_EQ(shop->txt_adGems->GetText(), "+100");

  Tap(shop->videoButton->GetNode());
  ASSERT_EQ(ads.rewarded.size(), 1u);
  ads.rewarded[0].onReward();
  Run(0.5);
  EXPECT_FALSE(shop->videoFree->IsActiveSelf());
  EXPECT_EQ(shop->txt_videoTimer->GetText(), "10:00");
  EXPECT_FALSE(engine::IsTweening(shop->videoButton->GetNode()));
  // 600 - 61 leaves 539 s, which is 8:59. The frames after it let the page write the new text.
  wall.AdvanceSeconds(61);
  Run(0.5);
  EXPECT_EQ(shop->txt_videoTimer->GetText(), "8:59");

  Tap(shop->adGemsButton->GetNode());
  ASSERT_EQ(ads.rewarded.size(), 2u);
  EXPECT_EQ(ads.rewarded[1].kind, RewardedAdKind::HomeGems);

  // Cleared so that the list below holds just what closing the shop asks for.
  ads.interstitials.clear();
  Tap(shop->closeButton->GetNode());
  Run(0.5);
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"StoreToHome"});
  EXPECT_EQ(scene->currentPage, HomePage::Main);
  EXPECT_TRUE(Shown(scene->gamelist));
  EXPECT_EQ(*offers, 1);
  EXPECT_TRUE(DialogStack::GetInstance()->IsShow());
}

TEST_F(HomeButtons, TheBackKeyLeavesAPageForTheGameList) {
  Stand("Prefabs/task");
  int* offers = Stand(ShopPage::kGetGemsPrefab);
  struct Case {
    HomePage page;
    // The total over both cases: leaving the tasks brings no offer, leaving the shop brings the
    // first.
    int offersAfter;
  };
  const Case cases[] = {{HomePage::Tasks, 0}, {HomePage::Shop, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RowOf(c.page).name);
    scene->OpenPage(c.page);
    Run(0.3);
    ASSERT_TRUE(Shown(scene->pages[c.page].Get()));
    world->GetInput().Back();
    Run(0.6);
    EXPECT_EQ(scene->currentPage, HomePage::Main);
    EXPECT_TRUE(Shown(scene->gamelist));
    EXPECT_EQ(*offers, c.offersAfter);
    // An offer left open would take the next case's back key before the page could get it.
    if (DialogStack::GetInstance()->IsShow()) {
      DialogStack::GetInstance()->Close();
      Run(0.5);
    }
  }
}

TEST_F(HomeButtons, SettingsOpensItsPopupAndRateGoesToTheStore) {
  Tap(scene->settingButton);
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"HomeToSettings"});
  ASSERT_EQ(DialogStack::GetInstance()->Count(), 1);
  EXPECT_NE(DialogStack::GetInstance()->Top()->GetComponent<SettingsPopup>(), nullptr);
  world->GetInput().Back();  // the back key closes the top popup
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());

  // The rate button counts as used at once: it goes, and the flag keeps it gone.
  ASSERT_TRUE(scene->rateUsButton->IsActiveSelf());
  Tap(scene->rateUsButton);
  // Checked straight after the tap, with no frame and no answer from the store awaited.
  EXPECT_FALSE(scene->rateUsButton->IsActiveSelf());
  EXPECT_TRUE(StoredFlags::IsRateUsClicked());
}

// The calendar opens from its button whatever the week's state; its dot stands for a day waiting.
TEST_F(HomeButtons, TheCalendarButtonOpensTheWeekAndItsDotFollowsAClaimableDay) {
  Node* button = world->FindNode("loginCalendarButton");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(dots->m_loginDot, nullptr);
  LoginData::Initialize();  // installed today: nothing is offered
  // The dot is refreshed at intervals, so the wait is slightly longer than one of them; sooner,
  // the old state might still show.
  Run(DotManager::kVideoCheckSeconds + 0.1);
  EXPECT_FALSE(dots->m_loginDot->IsActiveSelf());
  Tap(button);
  Run(0.1);
  ASSERT_EQ(DialogStack::GetInstance()->Count(), 1);
  auto* calendar = DialogStack::GetInstance()->Top()->GetComponent<LoginCalendarPopup>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(calendar->claimButton->IsActiveSelf());
  EXPECT_TRUE(calendar->comeBackNote->IsActiveSelf());
  world->GetInput().Back();
  Run(0.5);

  // Installed a week ago, day 1 claimed yesterday: day 2 waits.
  engine::PrefStore& prefs = world->Prefs();
  prefs.SetString(StoredKeys::InitTime, wall.Now().AddDays(-7).FormatDate());
  prefs.SetInt(StoredKeys::SerialLogin, 1);
  prefs.SetString(StoredKeys::LastLogin, wall.Now().AddDays(-1).FormatDate());
  prefs.SetString(StoredKeys::SignData, "2,0,0,0,0,0,0");
  // Run again after the preferences are written, so that the login data is built from them and not
  // from the first part of the test.
  LoginData::Initialize();
  Run(DotManager::kVideoCheckSeconds + 0.1);
  EXPECT_TRUE(dots->m_loginDot->IsActiveSelf());
  Tap(button);
  Run(0.1);
  // Fetched anew, because the calendar of the first part was closed by the back key and its
  // pointer no longer holds.
  calendar = DialogStack::GetInstance()->Top()->GetComponent<LoginCalendarPopup>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->claimButton->IsActiveSelf());
  EXPECT_FALSE(calendar->comeBackNote->IsActiveSelf());
  calendar->OnClickClaim();
  Run(DotManager::kVideoCheckSeconds + 0.1);
  EXPECT_FALSE(dots->m_loginDot->IsActiveSelf()) << "the claim clears the dot";
}

TEST_F(HomeButtons, TheLevelBadgeTellsHowFarTheLevelHasCome) {
  // Ten points must stay within the first level's need, or the badge would speak of level 2.
  PlayerProfile::GetInstance().AddExp(10);
  Tap(scene->levelButton);
  const int32_t need = DesignData::Levels().Find(1)->Exp;
  EXPECT_EQ(LastToast(), "Level 1  10 / " + std::to_string(need));
}

// Every page opens from its row: its template, named after the row, with its bottom-bar button
// lifted and, opened for gems, the row's interstitial; a page without a template leaves the
// player where they are.
TEST_F(HomeButtons, EveryPageOpensFromItsRow) {
  for (const HomePageRow& row : HomePages()) {
    SCOPED_TRACE(row.name);
    // Going back to the main page gives each row the same start. The list of interstitials is
    // cleared after that, so one shown on the way back is not counted for the row.
    scene->OpenPage(HomePage::Main);
    Run(0.3);
    ads.interstitials.clear();
    scene->OpenPage(row.page, PageEntry::ForGems);
    Run(0.3);
    // A row without a template path counts as made, since there is nothing to build for it;
    // otherwise the path has to be registered.
    const bool made = !row.prefab || world->Prefabs().Contains(row.prefab);
    EXPECT_EQ(scene->currentPage, made ? row.page : HomePage::Main);
    if (made) {
      Node* page = scene->pages[row.page].Get();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->GetName(), row.name);
      EXPECT_TRUE(Shown(page));
    }
    // The expectation does not look at whether the page was made: the row's interstitial is asked
    // for even when its template is absent.
    EXPECT_EQ(ads.interstitials, row.homeInterstitial
                                     ? std::vector<std::string>{row.homeInterstitial}
                                     : std::vector<std::string>{});
    // A row without an icon has no button in the bottom bar, so there is none to look for.
    if (row.icon) {
      Node* button = scene->pageButtons[row.page];
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetName(), std::string("btn_") + row.name);
      EXPECT_NEAR(button->GetLocalScale().x, HomeScreen::kSelectedButtonScale, 0.01f);
    }
  }
}

}  // namespace
