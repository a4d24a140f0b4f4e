#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "AdNetworkFixture.h"
#include "ads/AdBreakController.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "shell/AdCalls.h"

namespace {

// The game at four times its animation speed: what the player waits for in real time (the ad
// countdowns, a rewarded ad's watch time, the network's answers, a toast's reading time) takes
// as many real seconds as at the plain pace.
class RealTimeAtFourTimesSpeed : public AdNetworkFixture {
 protected:
  void SetUp() override {
    MakeWorld();
    world->GetClock().SetTimeScale(4);
  }
  // Steps frames until `done` holds; the real seconds that took, or -1 past the limit.
  double RealSecondsUntil(const std::function<bool()>& done, double limit = 30) {
    const double start = world->GetClock().RealTime();
    while (!done()) {
      if (world->GetClock().RealTime() - start > limit) return -1;
      world->Frame(kFrame);
    }
    return world->GetClock().RealTime() - start;
  }
};

TEST_F(RealTimeAtFourTimesSpeed, NetworkAnswersAfterItsRealLatency) {
  world->Prefs().SetInt(StoredKeys::AdConsent, 1);
  SimulatedAdSettings settings;
  std::string error;
  ASSERT_TRUE(settings.Parse("latency=2", error)) << error;
  AdNetworkManager::Create(settings);
  const double took = RealSecondsUntil([&] { return ads->isRewardedAvailable(); });
  EXPECT_GT(took, 1.9);
  EXPECT_LT(took, 2.6);
}

TEST_F(RealTimeAtFourTimesSpeed, RewardedAdPaysAfterItsRealSeconds) {
  StartNetwork();
  ASSERT_TRUE(AdCalls::Get().ShowRewarded(RewardedAdKind::FreeGems, [] {}));
  AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance();
  ASSERT_NE(ad, nullptr);
  const double took = RealSecondsUntil([&] { return ad->RewardEarned(); });
  EXPECT_NEAR(took, AdSimulatorPopup::kRewardSeconds, 2 * kFrame);
}

TEST_F(RealTimeAtFourTimesSpeed, AdBreakCountdownTicksOncePerRealSecond) {
  AdBreakController* controller = AdBreakController::GetInstance();
  world->Frame(kFrame);
  controller->StartAdBreak();
  const int before = controller->lastRewardTime;
  const double took = RealSecondsUntil([&] { return controller->lastRewardTime <= before - 3; });
  EXPECT_NEAR(took, 3, 2 * kFrame);
}

TEST_F(RealTimeAtFourTimesSpeed, ToastHoldsForItsRealReadingTime) {
  ToastManager::GetInstance()->Show("Read me", false);
  world->Frame(kFrame);
  Toast* toast =
      world->FindComponents<Toast>().empty() ? nullptr : world->FindComponents<Toast>().front();
  ASSERT_NE(toast, nullptr);
  engine::Ref<engine::Node> node(toast->GetNode());
  const double took = RealSecondsUntil([&] { return !node.Get() || node->IsDestroyed(); });
  EXPECT_NEAR(took, Toast::kHoldSeconds + Toast::kFadeSeconds, 3 * kFrame);
}

}  // namespace
