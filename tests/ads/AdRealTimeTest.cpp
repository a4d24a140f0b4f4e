/*
 * Each wait is measured twice by one routine, in a new world each time: once at time scale 1 and
 * once at 4. A parameter supplies a function that begins the wait and hands back a second
 * function, which the measuring loop polls after each frame until it reports the end. The loop
 * reads the clock's real time, not its scaled time, so a wait driven by scaled time would end in
 * about a quarter of the seconds and fail the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "AdNetworkFixture.h"
#include "ads/AdBreakController.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "shell/RewardedAd.h"

namespace {

// What the player waits for in real time (the network's answers, a rewarded ad's watch time, the
// ad-break countdown, a toast's reading time) takes as many real seconds at four times the
// animation speed as at the plain pace.
struct RealWait {
  // Becomes part of the generated test name unchanged, so it may hold only letters, digits and
  // underscores.
  const char* name;
  // Starts the wait in the fixture's world and returns when it is over.
  std::function<std::function<bool()>(AdNetworkFixture&)> start;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const RealWait& w, std::ostream* os) {
  *os << w.name;
}

class RealTimeWaits : public AdNetworkFixture, public ::testing::WithParamInterface<RealWait> {
 protected:
  // The real seconds the wait takes at the time scale; -1 when it never ends.
  double RealSecondsAt(double timeScale) {
    // The new world drops whatever the previous measurement left behind, including its time scale.
    MakeWorld();
    // The wait begins before the scale is changed, so frames run by the setup pass at the plain
    // pace in both measurements.
    const std::function<bool()> over = GetParam().start(*this);
    world->GetClock().SetTimeScale(timeScale);
    const double start = world->GetClock().RealTime();
    while (!over()) {
      // Ends the loop for a wait that hangs.
      if (world->GetClock().RealTime() - start > 60) return -1;
      world->Frame(kFrame);
    }
    return world->GetClock().RealTime() - start;
  }
};

TEST_P(RealTimeWaits, TakeTheirRealSecondsAtFourTimesSpeed) {
  const double plain = RealSecondsAt(1);
  // Also rejects -1: if neither run ended, both would return -1 and the comparison below would
  // pass.
  ASSERT_GT(plain, 0.5) << "the wait ends at the plain pace, after a while";
  // The end is noticed only at a frame boundary, so two frames of difference are allowed.
  EXPECT_NEAR(RealSecondsAt(4), plain, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RealTimeWaits,
    ::testing::Values(RealWait{"NetworkLatency",
                               [](AdNetworkFixture& f) -> std::function<bool()> {
                                 f.world->Prefs().SetInt(StoredKeys::AdConsent, 1);
                                 SimulatedAdSettings settings;
                                 std::string error;
                                 settings.Parse("latency=2", error);
                                 // Created directly, because StartNetwork runs two seconds by
                                 // itself and would use up the latency being measured.
                                 AdNetworkManager::Create(settings);
                                 return [&f] { return f.ads->RewardedReady(); };
                               }},
                      RealWait{"RewardedWatchTime",
                               [](AdNetworkFixture& f) -> std::function<bool()> {
                                 // The two seconds run here exceed the default latency of 0.5, so
                                 // an ad is in before one is requested.
                                 f.StartNetwork();
                                 ShowRewardedAd(RewardedAdKind::FreeGems, [] {});
                                 return [] {
                                   AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance();
                                   return ad && ad->RewardEarned();
                                 };
                               }},
                      RealWait{"AdBreakCountdown",
                               [](AdNetworkFixture& f) -> std::function<bool()> {
                                 AdBreakController* controller = AdBreakController::GetInstance();
                                 // The controller's Start has to run before the countdown is
                                 // begun.
                                 f.world->Frame(AdNetworkFixture::kFrame);
                                 controller->StartAdBreak();
                                 // Read after the start, which sets the counter; from 199 the wait
                                 // would be over at 196.
                                 const int until = controller->lastRewardTime - 3;
                                 return [controller, until] {
                                   return controller->lastRewardTime <= until;
                                 };
                               }},
                      RealWait{"ToastReadingTime",
                               [](AdNetworkFixture& f) -> std::function<bool()> {
                                 ToastManager::GetInstance()->Show("Read me", false);
                                 f.world->Frame(AdNetworkFixture::kFrame);
                                 const auto toasts = f.world->FindComponents<Toast>();
                                 // With no toast found the reference is empty, the wait ends at
                                 // once, and the test's lower bound of half a second fails.
                                 engine::Ref<engine::Node> node(
                                     toasts.empty() ? nullptr : toasts.front()->GetNode());
                                 return [node] { return !node.Get() || node->IsDestroyed(); };
                               }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
