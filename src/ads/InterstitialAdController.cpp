#include "ads/InterstitialAdController.h"

#include <utility>

#include "ads/AdManager.h"
#include "progress/StoredFlags.h"

namespace {

const FullScreenAdTexts kTexts{
    "Destroying interstitial ad.",
    "Loading interstitial ad.",
    "Interstitial myAd failed to load an myAd with error : ",
    "Unexpected error: Interstitial load event fired with null myAd and null error.",
    "Interstitial myAd loaded with response : ",
    "Interstitial myAd paid {0} {1}.",
    "Interstitial myAd recorded an impression.",
    "Interstitial myAd was clicked.",
    "Interstitial myAd full screen content opened.",
    "Interstitial myAd full screen content closed.",
    nullptr,
    "Interstitial ad is not ready yet.",
};

void Report(const char* action, const std::string& placement) {
  AdManager::GetInstance().ReportAdEvent(action, AdFormat::Interstitial, placement);
}

}  // namespace

InterstitialAdController::InterstitialAdController()
    : FullScreenAdController(AdFormat::Interstitial, kTexts) {}

void InterstitialAdController::OnAdLoaded() {
  Report("loaded", "");
}

bool InterstitialAdController::isInterstitialAvailable() const {
  return AdManager::GetInstance().Online() && HasShowableAd();
}

bool InterstitialAdController::ShowAd(const std::string& placement, std::function<void()> onEnd) {
  if (!AdManager::GuideFinished() || AdManager::ConsentPending()) return false;
  if (!HasShowableAd()) {
    Report("failed show", placement);
    LoadAd();
    Log(Texts().notReady);
    return false;
  }
  Report("show", placement);
  StoredFlags::isShowingFullScreenContent() = true;
  AdShowEvents events;
  events.paid = [](int64_t value, const std::string& currency) {
    AdManager::GetInstance().ReportAdRevenue(AdFormat::Interstitial, value, currency);
  };
  events.closed = [onEnd] {
    StoredFlags::isShowingFullScreenContent() = false;
    if (onEnd) onEnd();
  };
  // An ad that never played must not leave the game thinking one is on screen.
  events.failedToOpen = [onEnd](const std::string&) {
    StoredFlags::isShowingFullScreenContent() = false;
    if (onEnd) onEnd();
  };
  ShowLoaded(placement, std::move(events));
  return true;
}
