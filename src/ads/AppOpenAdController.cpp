/*
 * Decides on each return to the game whether an app-open ad is shown. OnApplicationPause calls
 * ShowAd, which goes through the general conditions, then the chance counter, then asks for an ad
 * that can still be shown. Each load sets a new expiry time from the world's clock.
 */
#include "ads/AppOpenAdController.h"

#include <string>
#include <utility>

#include "ads/AdConditions.h"
#include "ads/RemoteValues.h"
#include "engine/Clock.h"
#include "engine/World.h"
#include "progress/StoredFlags.h"

namespace {

// Filled by position, so the order must match FullScreenAdTexts. The base class keeps a reference
// to it.
const FullScreenAdTexts kTexts{
    "Destroying app open ad.",
    "Loading app open ad.",
    "App open ad failed to load an ad with error : ",
    "Unexpected error: App open ad load event fired with  null ad and null error.",
    "App open ad loaded with response : ",
    "App open ad paid {0} {1}.",
    "App open ad recorded an impression.",
    "App open ad was clicked.",
    "App open ad full screen content opened.",
    "App open ad full screen content closed.",
    "App open ad failed to open full screen content with error : ",
    "App open ad is not ready yet.",
};

core::LocalDateTime Now() {
  return engine::World::Current().GetClock().Now();
}

}  // namespace

AppOpenAdController::AppOpenAdController() : FullScreenAdController(AdFormat::AppOpen, kTexts) {}

void AppOpenAdController::OnAdLoaded() {
  m_expireTime = Now().AddSeconds(kExpirySeconds);
}

bool AppOpenAdController::StillValid() const {
  return Now() < m_expireTime;
}

bool AppOpenAdController::ShowAd() {
  // CheckAppOpenAd stands last because it counts: a return blocked by an earlier condition uses up
  // no chance.
  if (!AdConditions::GuideFinished() || AdConditions::ConsentPending() || !AdConditions::Online() ||
      !RemoteValues::Get().state_AllAds || StoredFlags::ShowingFullScreenContent() ||
      !CheckAppOpenAd())
    return false;
  if (!HasShowableAd()) {
    Log(Texts().notReady);
    LoadAd();
    return false;
  }
  Log("Showing app open ad.");
  ShowLoaded("AppOpen", {});
  return true;
}

bool AppOpenAdController::CheckAppOpenAd() {
  const RemoteValues& values = RemoteValues::Get();
  if (!AdConditions::Online() || !values.state_AllAds) return false;
  // With counter_AppOpenAd at 3, three calls raise m_chances to 3 and return false; the fourth
  // returns true and starts again at 0. Chances also grow while state_AppOpenAd is off.
  if (values.state_AppOpenAd && m_chances >= values.counter_AppOpenAd) {
    m_chances = 0;
    return true;
  }
  ++m_chances;
  return false;
}

void AppOpenAdController::OnApplicationPause(bool paused) {
  if (!paused && !StoredFlags::ShowingFullScreenContent()) ShowAd();
}
