#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdBreakController.h"
#include "ads/AdManager.h"
#include "board/BoardHooks.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "shell/AdCalls.h"

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    world = std::make_unique<engine::World>(engine::WorldOptions{});
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    ads = &AdManager::GetInstance();
    ads->interstitialShown.Add([this](const std::string& key) { shown.push_back(key); });
  }
  ~AdsTest() override {
    world.reset();
    engine::Log::SetPrintLevel(engine::Log::Level::Info);
  }
  void Offline(bool off) {
    world->GetPlatform().HeadlessSystemOrNull()->SetReachability(
        off ? engine::Reachability::NotReachable : engine::Reachability::ViaLocalArea);
  }
  AdBreakController& Controller() {
    AdBreakController* controller = AdBreakController::GetInstance();
    world->Frame(1.0 / 60);  // its Start
    return *controller;
  }
  void Seconds(double s) { world->RunFor(s, 1.0 / 60); }

  std::unique_ptr<engine::World> world;
  AdManager* ads = nullptr;
  std::vector<std::string> shown;
};

TEST_F(AdsTest, RemoteValuesStartFromTheirDefaultsAndServeTheBoard) {
  EXPECT_EQ(ads->powerUpPrices, (std::array<int32_t, 3>{300, 200, 100}));
  EXPECT_EQ(ads->rewardAmount, 100);
  EXPECT_EQ(ads->adBreakTimer, 200);
  ads->powerUpPrices[1] = 250;
  ads->startEliminationFrom = 2048;
  EXPECT_EQ(BoardHooks::Get().PowerUpPrice(PowerUps::Delete), 250);
  EXPECT_EQ(BoardHooks::Get().StartEliminationFrom(), 2048);
}

TEST_F(AdsTest, PlacementWithFrequencyThreeShowsEveryThirdRequest) {
  const size_t i = static_cast<size_t>(InterstitialAds::PauseToHome);
  ads->counter_IAd[i] = 3;
  for (int request = 1; request <= 6; ++request)
    AdCalls::Get().ShowInterstitial("PauseToHome");
  EXPECT_EQ(shown, (std::vector<std::string>{"IAd_PauseToHome", "IAd_PauseToHome"}));
  ads->state_IAd[i] = false;
  for (int request = 1; request <= 3; ++request)
    ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(ads->lc_IAd[i], 3) << "a switched-off placement still counts";
}

TEST_F(AdsTest, OfflineRequestsDoNotCountAndNoneShowsNothing) {
  Offline(true);
  ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  EXPECT_EQ(ads->lc_IAd[static_cast<size_t>(InterstitialAds::PauseToHome)], 0);
  Offline(false);
  ads->ShowInterstitialAd(InterstitialAds::None);
  AdCalls::Get().ShowInterstitial("GameOverToGame");  // off until a remote value turns it on
  EXPECT_TRUE(shown.empty());
  ads->ShowInterstitialAd(InterstitialAds::PauseToHome);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AdsTest, CountdownPausesResumesAndRestarts) {
  AdBreakController& controller = Controller();
  engine::Node* label = world->CreateNode("timer");
  controller.timerText = label->AddComponent<engine::Text>();
  AdCalls::Get().StartAdBreak();
  world->Frame(1.0 / 60);
  EXPECT_EQ(controller.timerText->GetText(), "NEXT REWARD IN 199");
  Seconds(162.5);
  EXPECT_EQ(controller.lastRewardTime, 37);
  AdCalls::Get().StopAdBreak();
  Seconds(10);
  EXPECT_EQ(controller.lastRewardTime, 37);
  AdCalls::Get().StartAdFromPause();
  EXPECT_EQ(controller.lastRewardTime, 36);
  AdCalls::Get().StartAdBreak();  // a running countdown is not reset
  EXPECT_EQ(controller.lastRewardTime, 36);
  AdCalls::Get().StopAdBreak();
  AdCalls::Get().StartAdBreak();
  EXPECT_EQ(controller.lastRewardTime, 199);
}

TEST_F(AdsTest, OfflineHoldsTheCountdownAndABreakWithoutAnAdPaysNothing) {
  AdBreakController& controller = Controller();
  controller.StartAdBreak();
  Seconds(5.5);
  const int32_t left = controller.lastRewardTime;
  Offline(true);
  Seconds(20);
  EXPECT_EQ(controller.lastRewardTime, left);
  Offline(false);
  const int32_t gems = PlayerProfile::GetInstance().diamond;
  Seconds(200);
  // The break came and went without a ready ad: the next countdown is under way.
  EXPECT_TRUE(controller.IsTimerRunning());
  EXPECT_GT(controller.lastRewardTime, 150);
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, gems);
}

TEST_F(AdsTest, SwitchedOffBreaksIgnoreEveryCall) {
  ads->state_IAd_AdBreak = false;
  AdBreakController& controller = Controller();
  controller.StartAdBreak();
  Seconds(3);
  EXPECT_FALSE(controller.IsTimerRunning());
  EXPECT_EQ(controller.lastRewardTime, 200);
}
