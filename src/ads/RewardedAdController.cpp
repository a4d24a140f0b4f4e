/*
 * Shows a rewarded ad that was loaded beforehand and turns its events into analytics reports. A
 * stored flag marks full-screen content as showing from just before the show until the ad closes
 * or fails to open, and it is cleared before the caller's own callback runs. When no ad is ready,
 * the call reports a failed show and starts a load instead.
 */
#include "ads/RewardedAdController.h"

#include <utility>

#include "ads/Analytics.h"
#include "engine/Log.h"
#include "progress/StoredFlags.h"

namespace {

// Filled by position, so the order of these texts must follow FullScreenAdTexts.
const FullScreenAdTexts kTexts{
    "Destroying rewareded ad.",
    "Loading rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "Rewarded ad loaded with response : ",
    "Rewarded ad paid {0} {1}.",
    "Rewarded ad recorded an impression.",
    "Rewarded ad was clicked.",
    "Rewarded ad full screen content opened.",
    "Rewarded ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : ",
    "Rewarded interstitial ad is not ready yet",
};

// The game service's rewarded events name no placement.
void Report(Analytics::AdAction action) {
  Analytics::GetInstance().AdEvent(action, AdFormat::Rewarded, "");
}

}  // namespace

RewardedAdController::RewardedAdController() : FullScreenAdController(AdFormat::Rewarded, kTexts) {}

void RewardedAdController::OnAdLoaded() {
  Analytics& analytics = Analytics::GetInstance();
  // OnAdLoaded is given no placement, so the report uses the last button name that analytics
  // holds.
  analytics.RewardedAvailable(analytics.lastButtonName);
}

bool RewardedAdController::ShowAd(const std::string& placement, std::function<void()> onClosed,
                                  std::function<void()> onNotPlayed) {
  if (!HasShowableAd()) {
    Report(Analytics::AdAction::FailedShow);
    LoadAd();
    Log(Texts().notReady);
    return false;
  }
  // Set before ShowLoaded because failedToOpen may run inside that call; set afterwards, the flag
  // would stay true with no ad on screen.
  StoredFlags::ShowingFullScreenContent() = true;
  Log("Showing rewarded ad.");
  AdShowEvents events;
  events.rewardGranted = [](int32_t amount, const std::string& type) {
    engine::Log::Info("Rewarded ad granted a reward: " + std::to_string(amount) + " " + type);
    Report(Analytics::AdAction::RewardReceived);
  };
  events.clicked = [] { Report(Analytics::AdAction::Clicked); };
  events.opened = [] { Report(Analytics::AdAction::Open); };
  events.failedToOpen = [onNotPlayed](const std::string&) {
    Report(Analytics::AdAction::FailedShow);
    StoredFlags::ShowingFullScreenContent() = false;
    if (onNotPlayed) onNotPlayed();
  };
  // Paid on close, also when closed early: the reward never waits for the grant callback.
  events.closed = [onClosed] {
    Report(Analytics::AdAction::Close);
    StoredFlags::ShowingFullScreenContent() = false;
    if (onClosed) onClosed();
  };
  ShowLoaded(placement, std::move(events));
  // True only says that a show was attempted: a failure to open still reaches the caller through
  // onNotPlayed.
  return true;
}
