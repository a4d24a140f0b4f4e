/*
 * Gates, reports and shows the interstitial on top of the loading and showing that
 * FullScreenAdController provides. ShowAd first asks AdConditions, then whether an ad is loaded,
 * and then hands its own closed and failedToOpen handlers to ShowLoaded. Around a show it keeps
 * the stored ShowingFullScreenContent flag true, and both handlers put it back before they call
 * onEnd.
 */
#include "ads/InterstitialAdController.h"

#include <utility>

#include "ads/AdConditions.h"
#include "ads/Analytics.h"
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

void Report(Analytics::AdAction action, const std::string& placement) {
  Analytics::GetInstance().AdEvent(action, AdFormat::Interstitial, placement);
}

}  // namespace

InterstitialAdController::InterstitialAdController()
    : FullScreenAdController(AdFormat::Interstitial, kTexts) {}

void InterstitialAdController::OnAdLoaded() {
  Report(Analytics::AdAction::Loaded, "");
}

// Says nothing about the guide or the consent form, which ShowAd checks for itself, so true here
// does not promise a show.
bool InterstitialAdController::IsInterstitialAvailable() const {
  return AdConditions::Online() && HasShowableAd();
}

bool InterstitialAdController::ShowAd(const std::string& placement, std::function<void()> onEnd) {
  if (!AdConditions::GuideFinished() || AdConditions::ConsentPending()) return false;
  if (!HasShowableAd()) {
    Report(Analytics::AdAction::FailedShow, placement);
    LoadAd();
    Log(Texts().notReady);
    return false;
  }
  Report(Analytics::AdAction::Show, placement);
  // Set before ShowLoaded, so that a handler running during that call has the last word and the
  // flag is not left true.
  StoredFlags::ShowingFullScreenContent() = true;
  AdShowEvents events;
  events.closed = [onEnd] {
    StoredFlags::ShowingFullScreenContent() = false;
    if (onEnd) onEnd();
  };
  // An ad that never played must not leave the game thinking one is on screen.
  events.failedToOpen = [onEnd](const std::string&) {
    StoredFlags::ShowingFullScreenContent() = false;
    if (onEnd) onEnd();
  };
  ShowLoaded(placement, std::move(events));
  return true;
}
