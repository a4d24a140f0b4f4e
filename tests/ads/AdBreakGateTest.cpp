/*
 * Checks the countdown to the ad break and the gate in front of the videos, both on the simulated
 * network. The AdBreaks tests start, hold and stop one controller and read its state from
 * lastRewardTime, the timer text and the panel. The FreeVideo tests store the time of the last
 * video, call VideoAdGate::Initialize, which takes that time over, and then ask the gate to play.
 * Two kinds of time are in use: Seconds runs frames for countdowns, loads and toasts, while
 * AdvanceSeconds on the fake wall clock moves the time of day that the gate's waits are measured
 * by.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AdNetworkFixture.h"
#include "ads/AdBreakController.h"
#include "ads/AdBreakPanel.h"
#include "ads/VideoAdGate.h"
#include "core/BigNum.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "progress/DailyTasks.h"
#include "progress/Language.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/Popups.h"
#include "support/TempDir.h"

namespace {

// Each test gets a controller whose panel already exists, but no network; a test that needs an ad
// to show calls StartNetwork itself.
class AdBreaks : public AdNetworkFixture {
 protected:
  void SetUp() override {
    MakeWorld();
    controller = AdBreakController::GetInstance();
    Seconds(kFrame);  // its Start builds the panel
  }
  // An unbound text reads as an empty string, so a missing panel fails the comparison instead of
  // crashing the test.
  std::string TimerText() { return controller->timerText ? controller->timerText->GetText() : ""; }
  bool PanelShown() {
    AdBreakPanel* view = controller->Panel();
    return view && view->panel && view->panel->IsActiveSelf();
  }

  AdBreakController* controller = nullptr;
};

TEST_F(AdBreaks, TheCountdownIsBuiltAndShowsTheSecondsAfterEachStep) {
  ASSERT_NE(controller->Panel(), nullptr);
  EXPECT_FALSE(controller->Panel()->timer->IsActiveSelf()) << "hidden until a game starts it";
  AdBreakService::Get().StartAdBreak();
  // Starting takes the first step at once: an interval of 200 shows 199. The 2.5 seconds below
  // hold two more steps, which gives 197.
  EXPECT_EQ(TimerText(), "NEXT REWARD IN 199");
  EXPECT_TRUE(controller->Panel()->timer->IsActiveSelf());
  Seconds(2.5);
  EXPECT_EQ(TimerText(), "NEXT REWARD IN 197");
  AdBreakService::Get().StopAdBreak();
  EXPECT_FALSE(controller->Panel()->timer->IsActiveSelf());
}

TEST_F(AdBreaks, APopupOrThePauseHoldsTheCountdownAndNoBreakFiresUnderIt) {
  values->adBreakTimer = 3;
  StartNetwork();
  controller->StartAdBreak();
  // The popup opens before any frame has run, so the countdown stays at the 2 it got from its
  // start, although ten seconds would have been enough to reach the break.
  Popups::ShowConfirm({}, "TXT_NO_50014", true);  // any popup, the pause among them
  Seconds(10);
  EXPECT_EQ(controller->lastRewardTime, 2) << "held from the frame the popup opened";
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr);
  DialogStack::GetInstance()->Close();
  // The pause flag holds the countdown on its own, now that the popup is closed.
  controller->isPaused = true;
  Seconds(5);
  EXPECT_EQ(controller->lastRewardTime, 2);
  controller->isPaused = false;
  // Two steps fit into 2.2 seconds, 2 to 1 to 0, so the countdown goes on from the held value and
  // does not start over.
  Seconds(2.2);
  EXPECT_EQ(controller->lastRewardTime, 0);
}

TEST_F(AdBreaks, StopStopsAlsoWhenOfflineOrSwitchedOffMidCountdown) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // fixture is handed to them.
    void (*turn)(AdBreaks&);
  };
  const Case cases[] = {
      {"offline", [](AdBreaks& t) { t.Offline(true); }},
      {"switch off", [](AdBreaks& t) { t.values->state_IAd_AdBreak = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both conditions are put back first, so a case does not inherit what the previous one turned
    // off.
    Offline(false);
    values->state_IAd_AdBreak = true;
    controller->StartAdBreak();
    // The start gives 199 and three steps follow, so the countdown is stopped at 196.
    Seconds(3.5);
    c.turn(*this);
    controller->StopAdInPause();
    EXPECT_FALSE(controller->IsTimerRunning());
    // With the connection and the switch back, only the stop itself can still keep the countdown
    // from moving.
    Offline(false);
    values->state_IAd_AdBreak = true;
    const int32_t left = controller->lastRewardTime;
    Seconds(5);
    EXPECT_EQ(controller->lastRewardTime, left) << "stopped, not merely held";
    // Resuming takes a step at once, just as a start does: from 196 to 195.
    controller->StartAdFromPause();
    EXPECT_EQ(controller->lastRewardTime, left - 1) << "resumes where it stopped";
    // Ends the countdown for good, so that the next case begins with a full interval again.
    controller->StopAdBreak();
  }
}

TEST_F(AdBreaks, OfflineHoldsTheTextAndTheSwitchTurningOffEndsTheCountdown) {
  controller->StartAdBreak();
  Seconds(4.5);
  const std::string text = TimerText();
  Offline(true);
  Seconds(30);
  EXPECT_EQ(TimerText(), text);
  // Being offline only holds the countdown, which still counts as running; the switch turned off
  // below ends it at one of its next steps.
  EXPECT_TRUE(controller->IsTimerRunning());
  Offline(false);
  values->state_IAd_AdBreak = false;  // a remote pass switched breaks off
  Seconds(2);
  EXPECT_FALSE(controller->IsTimerRunning());
  EXPECT_FALSE(PanelShown());
}

TEST_F(AdBreaks, EachFreshStartTakesTheIntervalInForce) {
  controller->StartAdBreak();
  EXPECT_EQ(controller->lastRewardTime, 199);
  values->adBreakTimer = 90;  // "IAd_AdBreak" = "1_90" applied meanwhile
  controller->StartAdBreak();
  EXPECT_EQ(controller->lastRewardTime, 199) << "a running countdown is not reset";
  // A new interval is read only by a start that follows a stop: 90 then shows as 89.
  controller->StopAdBreak();
  controller->StartAdBreak();
  EXPECT_EQ(controller->lastRewardTime, 89);
}

TEST_F(AdBreaks, ABreakWithAnAdShowsThePanelTheAdAndPaysFiveGems) {
  StartNetwork();
  values->adBreakTimer = 3;
  // A countdown already under way would keep its old interval, so it is stopped before the short
  // one is started.
  controller->StopAdBreak();
  controller->StartAdBreak();
  const int gems = StoredGems();
  // The countdown goes from 2 to 0 in two seconds, and by 3.1 the panel announces the break. The
  // ad takes its place within the next two.
  Seconds(3.1);
  EXPECT_TRUE(PanelShown());
  Seconds(2);
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_EQ(AdSimulatorPopup::GetInstance()->Placement(), "AdBreak");
  EXPECT_FALSE(PanelShown()) << "the ad is not covered by the panel";
  Seconds(0.4);
  // The gems are in the store while the ad is still open; the break does not wait for the close as
  // a rewarded video does.
  EXPECT_EQ(StoredGems(), gems + AdBreakController::kBreakGems);
  AdSimulatorPopup::GetInstance()->OnClickClose();
  Seconds(1);
  EXPECT_TRUE(controller->IsTimerRunning()) << "the next countdown is under way";
}

// --- the free video

class FreeVideo : public AdNetworkFixture {
 protected:
  void SetUp() override {
    MakeWorld();
    // The clock belongs to the world, so the fake one can be installed only after MakeWorld.
    wall.Install(world->GetClock());
  }
  // Starting at noon keeps the few hundred seconds the tests add well within the same day.
  engine::FakeWallClock wall{*core::LocalDateTime::Make(2026, 12, 22, 12, 0)};
};

TEST_F(FreeVideo, ALastVideoInTheFutureCountsFromNow) {
  const int64_t now = VideoAdGate::NowSeconds();
  // 86400 seconds is one day ahead, as after the device's clock was set back. Initialize replaces
  // such a time with the present one, in the store too, so the player waits the usual 600 seconds
  // and not a day more.
  world->Prefs().SetString(StoredKeys::PreviousVideoTime, std::to_string(now + 86400));
  VideoAdGate::Initialize();
  VideoAdGate& gate = VideoAdGate::GetInstance();
  EXPECT_EQ(gate.LastFreeVideoTime(), now);
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::PreviousVideoTime, ""), std::to_string(now));
  EXPECT_EQ(gate.SecondsLeft(), VideoAdGate::kFreeVideoSeconds);
}

TEST_F(FreeVideo, OpensSixHundredSecondsAfterTheLastAndPaysIntoTheStoreAtTheClose) {
  StartNetwork();
  const int64_t now = VideoAdGate::NowSeconds();
  world->Prefs().SetString(StoredKeys::PreviousVideoTime, std::to_string(now));
  VideoAdGate::Initialize();
  VideoAdGate& gate = VideoAdGate::GetInstance();
  // One second short of the wait: the gate answers with a toast and no ad, although one is loaded.
  wall.AdvanceSeconds(599);
  gate.Play(VideoAdKind::FreeVideo, {}, {}, 20, {});
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr);
  Seconds(0.1);
  ASSERT_EQ(ToastTexts().size(), 1u);
  EXPECT_EQ(ToastTexts()[0], Language::GetText("TXT_NO_50013"));

  // This makes exactly 600 seconds, and the limit itself already counts as open.
  wall.AdvanceSeconds(1);
  EXPECT_TRUE(gate.IsWatch());
  const int gems = StoredGems();
  gate.Play(VideoAdKind::FreeVideo, {}, {}, 20, {});
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_TRUE(gate.IsPlayingVideo());
  // Closing pays the 20 gems passed to Play and stores the present time as the last video's, which
  // shuts the gate again at once.
  AdSimulatorPopup::GetInstance()->OnClickClose();
  EXPECT_EQ(StoredGems(), gems + 20) << "stored before any frame";
  EXPECT_FALSE(gate.IsWatch());
  EXPECT_FALSE(gate.IsPlayingVideo());
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::PreviousVideoTime, ""),
            std::to_string(VideoAdGate::NowSeconds()));
}

TEST_F(FreeVideo, NoVideoReadyTellsThePlayerAndCallsUnload) {
  const int64_t now = VideoAdGate::NowSeconds();
  // 700 seconds are more than the wait, so the only thing lacking is a loaded ad, as no network
  // was started.
  world->Prefs().SetString(StoredKeys::PreviousVideoTime, std::to_string(now - 700));
  VideoAdGate::Initialize();
  int unloaded = 0;
  int finished = 0;
  VideoAdGate::GetInstance().Play(
      VideoAdKind::ResetLife, [&finished] { ++finished; }, {}, 0, [&unloaded] { ++unloaded; });
  // The caller gets exactly one answer: unload instead of finish.
  EXPECT_EQ(unloaded, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(VideoAdGate::GetInstance().IsPlayingVideo());
  // An interstitial kind with none loaded lets the caller go on at once.
  VideoAdGate::GetInstance().Play(VideoAdKind::GoToMainPage, [&finished] { ++finished; }, {}, 0,
                                  {});
  EXPECT_EQ(finished, 1);
}

}  // namespace

namespace {

TEST_F(FreeVideo, TheTimedInterstitialWaitsForTwoGamesAndThreeHundredSeconds) {
  StartNetwork();
  VideoAdGate::Initialize();
  VideoAdGate& gate = VideoAdGate::GetInstance();
  // 400 seconds satisfy the time rule from the start, so the first refusal can only come from the
  // number of finished games.
  wall.AdvanceSeconds(400);
  gate.PlayTimedInterstitial();
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr) << "fewer than two games finished";
  world->Prefs().SetInt(StoredKeys::IsFirstFinish, 2);
  gate.PlayTimedInterstitial();
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_EQ(AdSimulatorPopup::GetInstance()->Format(), AdFormat::Interstitial);
  AdSimulatorPopup::GetInstance()->OnClickClose();
  // Lets the next interstitial load, so that the refusal below is due to the time and not to a
  // missing ad.
  Seconds(1);
  // 299 seconds are refused and the one added below, making 300, is enough.
  wall.AdvanceSeconds(299);
  gate.PlayTimedInterstitial();
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr) << "300 seconds after the last one";
  wall.AdvanceSeconds(1);
  gate.PlayTimedInterstitial();
  EXPECT_NE(AdSimulatorPopup::GetInstance(), nullptr);
}

}  // namespace

namespace {

// The free video reports the video task; the game's task table has no row for it yet, so a
// table that has one shows that it counts.
TEST(FreeVideoTask, CountsTheVideoTaskOnceTheTableHasItsRow) {
  TempDir assets("upmerge-assets");
  // The table is changed in a copy of the assets, so the real ones stay as they are for the other
  // tests.
  std::filesystem::copy(engine::Resources::DefaultAssetsDir(), assets.Path(),
                        std::filesystem::copy_options::recursive);
  {
    // The inner block closes the stream, and so completes the file, before MakeWorld is given the
    // directory.
    std::ofstream table(assets / "Config/Task.json", std::ios::trunc);
    table << R"([{"ID": 100105, "Value": 3, "Item": 20, "Desc": "TXT_NO_30105"}])";
  }
  // A fixture is abstract until it has a TestBody; the empty one allows an object to be made by
  // hand, which is needed here because the world takes its own assets directory.
  struct Run : AdNetworkFixture {
    void TestBody() override {}
  } run;
  run.MakeWorld(":memory:", true, assets.String());
  DailyTasks::Initialize();
  run.StartNetwork();
  VideoAdGate::Initialize();
  VideoAdGate& gate = VideoAdGate::GetInstance();
  // 601 seconds on from the world's present time is one second past the wait, so the gate is open
  // without a stored time being written.
  engine::FakeWallClock wall(engine::World::Current().GetClock().Now().AddSeconds(601));
  wall.Install(run.world->GetClock());
  gate.Play(VideoAdKind::FreeVideo, {}, {}, 20, {});
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  AdSimulatorPopup::GetInstance()->OnClickClose();
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kWatchVideos).value, BigNum(1));
}

}  // namespace
