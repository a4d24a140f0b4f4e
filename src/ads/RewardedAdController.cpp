#include "ads/RewardedAdController.h"

#include <utility>

#include "ads/AdManager.h"
#include "engine/Log.h"
#include "progress/StoredFlags.h"

namespace {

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

void Report(const char* action, const std::string& placement = "") {
  AdManager::GetInstance().ReportAdEvent(action, AdFormat::Rewarded, placement);
}

}  // namespace

RewardedAdController::RewardedAdController() : FullScreenAdController(AdFormat::Rewarded, kTexts) {}

void RewardedAdController::OnAdLoaded() {
  Report("rewarded available", AdManager::GetInstance().LastButtonName());
}

bool RewardedAdController::ShowAd(const std::string& placement, std::function<void()> onClosed,
                                  std::function<void()> onNotPlayed) {
  if (!HasShowableAd()) {
    Report("failed show", placement);
    LoadAd();
    Log(Texts().notReady);
    return false;
  }
  StoredFlags::isShowingFullScreenContent() = true;
  Log("Showing rewarded ad.");
  AdShowEvents events;
  events.paid = [](int64_t value, const std::string& currency) {
    AdManager::GetInstance().ReportAdRevenue(AdFormat::Rewarded, value, currency);
  };
  events.rewardGranted = [placement](int32_t amount, const std::string& type) {
    engine::Log::Info("Rewarded ad granted a reward: " + std::to_string(amount) + " " + type);
    Report("reward received", placement);
  };
  events.clicked = [placement] { Report("clicked", placement); };
  events.opened = [placement] { Report("open", placement); };
  events.failedToOpen = [placement, onNotPlayed](const std::string&) {
    Report("failed show", placement);
    StoredFlags::isShowingFullScreenContent() = false;
    if (onNotPlayed) onNotPlayed();
  };
  // Paid on close, also when closed early: the reward never waits for the grant callback.
  events.closed = [placement, onClosed] {
    Report("close", placement);
    StoredFlags::isShowingFullScreenContent() = false;
    if (onClosed) onClosed();
  };
  ShowLoaded(placement, std::move(events));
  return true;
}
