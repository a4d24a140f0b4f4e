/*
 * Checks the rules by which the ad manager, the ad-break countdown and the rate prompt react to
 * remote values, to the connection and to the stored guide flag. Calls enter either through the
 * service interfaces the screens use or directly on the manager and controller, and the results
 * are read from counters, callbacks, toasts and stored values. Interstitials are observed through
 * the manager's shown event. Rewarded ads run on a scripted network that answers inside the call,
 * so a test decides by itself when an ad is paid or cancelled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdBreakController.h"
#include "ads/AdManager.h"
#include "ads/AdNetwork.h"
#include "ads/RemoteValues.h"
#include "ads/RewardedAdController.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredKeys.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/RatePrompt.h"
#include "shell/RewardedAd.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/QuietLog.h"

// Gives each test its own world, with the guide already done and the connection as the world
// starts it. No ad network is attached until a test calls Network.
class AdsTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  AdsTest() {
    // The world comes first, since the stored values and prefabs set up below are reached through
    // it.
    world = std::make_unique<engine::World>(engine::WorldOptions{});
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    // Past the first game's guide, which no ad break interrupts.
    world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    RegisterShellPrefabs(world->Prefabs());
    ads = &AdManager::GetInstance();
    values = &RemoteValues::Get();
    // Records the placement key of each interstitial the manager reports as shown, in order, so
    // tests can check both the number and the names.
    ads->interstitialShown.Add([this](const std::string& key) { shown.push_back(key); });
  }
  // Resetting here closes the world while the scripted network, the rewarded format and the list
  // of shown keys still exist. They are declared after the world, so plain member destruction
  // would remove them first and leave the manager's pointers and the listener dangling during the
  // shutdown.
  ~AdsTest() override { world.reset(); }
  void Offline(bool off) {
    world->GetPlatform().HeadlessSystemOrNull()->SetReachability(
        off ? engine::Reachability::NotReachable : engine::Reachability::ViaLocalArea);
  }
  // Runs one frame before returning, so a test that changes remote values or the guide flag for
  // the controller's start does so before calling this.
  AdBreakController& Controller() {
    AdBreakController* controller = AdBreakController::GetInstance();
    world->Frame(1.0 / 60);  // its Start
    return *controller;
  }
  void Seconds(double s) { world->RunFor(s, 1.0 / 60); }
  // A network under the manager's rewarded format whose ad can be shown or not; it counts how
  // often the format asked it, and may close the ad (which pays) while showing it.
  struct ScriptedNetwork : AdNetwork {
    bool showable = false;
    bool closesWhileShowing = false;
    // Mutable because the const query below does the counting.
    mutable int asked = 0;

    void Start(bool, std::function<void(std::optional<std::vector<AdapterStatus>>)>) override {}
    void SetPersonalised(bool) override {}
    void RequestConsentInfo(std::function<void(const std::string&)>) override {}
    void Load(AdFormat, std::function<void(const AdLoadResult&)> done) override {
      // Answers before Load returns, so no frames are needed between loading an ad and requesting
      // it.
      done({1, "scripted", ""});
    }
    bool CanShow(int64_t) const override {
      ++asked;
      return showable;
    }
    void Show(int64_t, const std::string&, AdShowEvents events) override {
      // The event may be an empty function, and calling an empty one would throw.
      if (closesWhileShowing && events.closed) events.closed();
    }
    void SetBannerVisible(int64_t, bool) override {}
    void Destroy(int64_t) override {}
    void Step(double) override {}
  };
  // The manager's rewarded format on the scripted network, with an ad that can be shown or not.
  void Network(bool loaded) {
    // The format needs its network before it can load from it.
    rewarded.Attach(&network);
    rewarded.LoadAd();
    network.showable = loaded;
    // Cleared after loading, so that later checks count only what the request under test asked.
    network.asked = 0;
    // Only the rewarded format is supplied; the other two places stay empty. The manager receives
    // a pointer, so the fixture keeps ownership.
    ads->UseFormats({nullptr, &rewarded, nullptr});
  }
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    // Skips toasts whose reference has gone empty or that have no text component.
    for (const auto& toast : ToastManager::GetInstance()->Toasts())
      if (toast.Get() && toast->text) texts.push_back(toast->text->GetText());
    return texts;
  }

  std::unique_ptr<engine::World> world;
  AdManager* ads = nullptr;
  RemoteValues* values = nullptr;
  std::vector<std::string> shown;
  ScriptedNetwork network;
  RewardedAdController rewarded;
};

TEST_F(AdsTest, RemoteValuesStartFromTheirDefaultsAndReachTheScreens) {
  EXPECT_EQ(values->powerUpPrices, (std::array<int32_t, 3>{300, 200, 100}));
  EXPECT_EQ(values->rewardAmount, 100);
  EXPECT_EQ(values->adBreakTimer, 200);
  // Position 1 belongs to Delete: its price changes to 250 while Swap keeps 300. The values are
  // altered in place, and the screens' interface must return the new ones without a reload.
  values->powerUpPrices[1] = 250;
  values->startEliminationFrom = 2048;
  values->rewardAmount = 120;
  const RemoteSettings& calls = RemoteSettings::Get();
  EXPECT_EQ(calls.PowerUpPrice(PowerUps::Swap), 300);
  EXPECT_EQ(calls.PowerUpPrice(PowerUps::Delete), 250);
  EXPECT_EQ(calls.StartEliminationFrom(), 2048);
  EXPECT_EQ(calls.FreeGemsReward(), 120);
}

TEST_F(AdsTest, PlacementWithFrequencyThreeShowsEveryThirdRequest) {
  const size_t i = static_cast<size_t>(InterstitialAds::PauseToHome);
  // With a frequency of 3 the requests count 1, 2, show, 1, 2, show, so six requests give two ads,
  // at the third and the sixth.
  values->counter_IAd[i] = 3;
  for (int request = 1; request <= 6; ++request)
    AdService::Get().ShowInterstitial("PauseToHome");
  EXPECT_EQ(shown, (std::vector<std::string>{"IAd_PauseToHome", "IAd_PauseToHome"}));
  // The sixth request has put the counter back to 0. Three more bring it to 3, the frequency
  // itself, yet nothing is shown.
  values->state_IAd[i] = false;
  for (int request = 1; request <= 3; ++request)
    ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(ads->lc_IAd[i], 3) << "a switched-off placement still counts";
}

TEST_F(AdsTest, OfflineRequestsDoNotCountAndNoneShowsNothing) {
  Offline(true);
  ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  // A request made offline must not move the placement closer to its next ad.
  EXPECT_EQ(ads->lc_IAd[static_cast<size_t>(InterstitialAds::PauseToHome)], 0);
  Offline(false);
  ads->ShowInterstitialAd(InterstitialAds::None);
  AdService::Get().ShowInterstitial("GameOverToGame");  // off until a remote value turns it on
  EXPECT_TRUE(shown.empty());
  // Shows at the first online request, which proves that the placement itself was on and only the
  // connection held it back before.
  ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AdsTest, CountdownPausesResumesAndRestarts) {
  AdBreakController& controller = Controller();
  engine::Node* label = world->CreateNode("timer");
  controller.timerText = label->AddComponent<engine::Text>();
  // Starting takes the first second off at once, so a timer of 200 reads 199 after the next frame.
  AdBreakService::Get().StartAdBreak();
  world->Frame(1.0 / 60);
  EXPECT_EQ(controller.timerText->GetText(), "NEXT REWARD IN 199");
  // The extra half second keeps the check away from a tick: 162 whole seconds pass and 199 becomes
  // 37.
  Seconds(162.5);
  EXPECT_EQ(controller.lastRewardTime, 37);
  AdBreakService::Get().StopAdBreak();
  Seconds(10);
  EXPECT_EQ(controller.lastRewardTime, 37);
  // Resuming continues from the stored 37 and also takes one second off immediately, giving 36.
  AdBreakService::Get().StartAdFromPause();
  EXPECT_EQ(controller.lastRewardTime, 36);
  AdBreakService::Get().StartAdBreak();  // a running countdown is not reset
  EXPECT_EQ(controller.lastRewardTime, 36);
  AdBreakService::Get().StopAdBreak();
  // After a stop, this call begins anew at 199, unlike the resume above, which keeps the remaining
  // time.
  AdBreakService::Get().StartAdBreak();
  EXPECT_EQ(controller.lastRewardTime, 199);
}

TEST_F(AdsTest, OfflineHoldsTheCountdownAndABreakWithoutAnAdPaysNothing) {
  AdBreakController& controller = Controller();
  controller.StartAdBreak();
  // Again half a second past a tick, so the value read next is not about to change.
  Seconds(5.5);
  const int32_t left = controller.lastRewardTime;
  Offline(true);
  Seconds(20);
  EXPECT_EQ(controller.lastRewardTime, left);
  Offline(false);
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  // About 194 seconds are left when the connection returns, so 200 seconds reach the break and go
  // a few seconds into the next countdown. That is why the counter is expected to be high again.
  Seconds(200);
  // The break came and went without a ready ad: the next countdown is under way.
  EXPECT_TRUE(controller.IsTimerRunning());
  EXPECT_GT(controller.lastRewardTime, 150);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems);
}

TEST_F(AdsTest, SwitchedOffBreaksIgnoreEveryCall) {
  values->state_IAd_AdBreak = false;
  AdBreakController& controller = Controller();
  controller.StartAdBreak();
  Seconds(3);
  EXPECT_FALSE(controller.IsTimerRunning());
  // Still the full 200: even the second taken off by a successful start is missing, so the call
  // was ignored entirely.
  EXPECT_EQ(controller.lastRewardTime, 200);
}

// --- rewarded ads

struct RewardedCase {
  // Names the case in failure output and, with its spaces replaced, in the test name.
  const char* what;
  bool online;
  bool rewardedOn;
  // NoNetwork leaves the manager without a rewarded format. NothingLoaded attaches one whose
  // network refuses to show, so the two reach the same refusal by different ways.
  enum { NoNetwork, NothingLoaded, Loaded } network;
  bool shown;
};

void PrintTo(const RewardedCase& c, std::ostream* os) {
  *os << c.what;
}

class Rewarded : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(Rewarded, PaysTheCallerOnlyWhenAnAdWasShownAndPaid) {
  const RewardedCase& c = GetParam();
  Offline(!c.online);
  values->state_RewardedAds = c.rewardedOn;
  // Without this call the manager keeps the formats it started with.
  if (c.network != RewardedCase::NoNetwork) Network(c.network == RewardedCase::Loaded);
  int paid = 0;
  int cancelled = 0;
  const bool shown = ShowRewardedAd(
      RewardedAdKind::FreeGems, [&paid] { ++paid; }, [&cancelled] { ++cancelled; });
  EXPECT_EQ(shown, c.shown);
  // The network is asked last: when offline or switched off, the request is refused before it gets
  // there, even though an ad is loaded.
  EXPECT_EQ(network.asked > 0, c.online && c.rewardedOn && c.network != RewardedCase::NoNetwork);
  EXPECT_EQ(ads->PendingKind(), c.shown ? std::optional(RewardedAdKind::FreeGems) : std::nullopt);
  // Gives the toast manager some frames to create the toast of a refused request.
  Seconds(0.1);
  EXPECT_EQ(ToastTexts(), c.shown ? std::vector<std::string>{}
                                  : std::vector<std::string>{Language::GetText("TXT_NO_50014")});
  ads->PayReward();  // an answer for a request that was never shown pays nobody
  // A shown ad is paid by the call above, while a refused request left nothing pending to pay.
  EXPECT_EQ(paid, c.shown ? 1 : 0);
  // A refusal is told by the return value and the toast; the cancel callback stays untouched.
  EXPECT_EQ(cancelled, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Rewarded,
    ::testing::Values(RewardedCase{"shown", true, true, RewardedCase::Loaded, true},
                      RewardedCase{"no network", true, true, RewardedCase::NoNetwork, false},
                      RewardedCase{"nothing loaded", true, true, RewardedCase::NothingLoaded,
                                   false},
                      RewardedCase{"offline", false, true, RewardedCase::Loaded, false},
                      RewardedCase{"switched off", true, false, RewardedCase::Loaded, false}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) {
      // GoogleTest does not accept spaces in test names, so "no network" becomes "no_network".
      std::string name = param.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(AdsTest, OnlyTheFirstAnswerToARewardedAdCounts) {
  Network(true);
  int paid = 0;
  int cancelled = 0;
  // Both rounds use the same counters, so the totals checked at the end cover the two requests
  // together.
  auto request = [&] {
    return ads->ShowRewarded(
        RewardedAdKind::Continue, [&paid] { ++paid; }, [&cancelled] { ++cancelled; });
  };
  ASSERT_TRUE(request());
  ads->PayReward();
  // The first payment closed the request, so neither this second one nor the cancellation finds
  // anything to answer.
  ads->PayReward();
  ads->CancelReward();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(cancelled, 0);

  // The same with the order turned round: the cancellation comes first, and the late payment must
  // leave the count at 1.
  ASSERT_TRUE(request());
  ads->CancelReward();
  ads->PayReward();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(ads->PendingKind(), std::nullopt);
}

TEST_F(AdsTest, ARewardMayAskForTheNextAd) {
  Network(true);
  std::vector<std::string> paid;
  ads->ShowRewarded(RewardedAdKind::NewHighestGems, [&] {
    paid.push_back("first");
    // Runs inside the first payment. The manager must have let go of the first request before
    // calling back, or clearing it afterwards would erase this new one.
    ads->ShowRewarded(RewardedAdKind::FreeGems, [&] { paid.push_back("second"); });
  });
  ads->PayReward();
  EXPECT_EQ(ads->PendingKind(), RewardedAdKind::FreeGems) << "the second request stays open";
  ads->PayReward();
  EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AdsTest, ANetworkThatPaysWhileShowingPaysOnce) {
  // The closed event arrives while ShowRewardedAd is still running, so the request must already be
  // pending when the network is told to show.
  network.closesWhileShowing = true;
  Network(true);
  int paid = 0;
  EXPECT_TRUE(ShowRewardedAd(RewardedAdKind::InGameGems, [&paid] { ++paid; }));
  // The request was answered during showing, so this later payment finds none and the count stays
  // at 1.
  ads->PayReward();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, TheContinueDialogSeesWhetherARewardedAdIsReady) {
  EXPECT_FALSE(AdService::Get().RewardedReady());
  Network(true);
  EXPECT_TRUE(AdService::Get().RewardedReady());
  // Readiness is asked afresh on each call, so an ad that can no longer be shown is noticed at
  // once.
  network.showable = false;
  EXPECT_FALSE(AdService::Get().RewardedReady());
}

// The shell's rate call runs the prompt's rule with the remote switch and frequency.
TEST_F(AdsTest, TheRateCallCountsWithTheRemoteFrequency) {
  // A frequency of 2 means two counted calls without a prompt; the third opens it and sets the
  // count back to 0.
  values->counter_RateUs = 2;
  AdService::Get().ShowRateUs();
  AdService::Get().ShowRateUs();
  // The default of -1 tells a count that was never stored from a stored 0.
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsCount, -1), 2);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  AdService::Get().ShowRateUs();
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsCount, -1), 0);
  ASSERT_TRUE(DialogStack::GetInstance()->IsShow());
  EXPECT_NE(DialogStack::GetInstance()->Top()->GetComponent<RatePrompt>(), nullptr);

  values->state_ShowRateUs = false;
  AdService::Get().ShowRateUs();
  // The switched-off call does not count, unlike a switched-off interstitial placement.
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsCount, -1), 0);
}
TEST_F(AdsTest, NoAdBreakCountsDownDuringTheFirstGamesGuide) {
  world->Prefs().SetInt(StoredKeys::GuideGame02, 0);
  // The flag is cleared before the controller's Start, so the guide counts as unfinished from its
  // first frame.
  AdBreakController& controller = Controller();
  controller.StartAdBreak();
  EXPECT_FALSE(controller.IsTimerRunning());
  // Resuming is a second way to set the countdown going, so it needs the same check.
  controller.StartAdFromPause();
  EXPECT_FALSE(controller.IsTimerRunning());
  world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
  // The guide flag is read again at each call, so the same controller starts without being
  // recreated.
  controller.StartAdBreak();
  EXPECT_TRUE(controller.IsTimerRunning()) << "the guide done, the next game's countdown runs";
}

TEST_F(AdsTest, TheStartOfAGameCountsItsRequestsOffline) {
  Offline(true);
  const size_t i = static_cast<size_t>(InterstitialAds::HomeToGame);
  // Keeps the three requests below the frequency, so the count climbs to 3 without being reset by
  // a show.
  values->counter_IAd[i] = 5;
  for (int request = 1; request <= 3; ++request) {
    AdService::Get().ShowInterstitial("HomeToGame");
    EXPECT_EQ(ads->lc_IAd[i], request);
  }
  // The contrast: this placement, requested offline in the same way, does not count.
  AdService::Get().ShowInterstitial("PauseToHome");
  EXPECT_EQ(ads->lc_IAd[static_cast<size_t>(InterstitialAds::PauseToHome)], 0);
}
