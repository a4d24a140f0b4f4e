/*
 * Decides whether an ad request may go ahead and passes it to the format controllers, each of
 * which may be null. Placement requests are counted, tested against the remote switches and
 * frequencies, and end in ShowInterstitialNow, which applies the master switch and the gap after a
 * rewarded video. A rewarded request is parked in m_pending until PayReward or CancelReward takes
 * it out, and both also start that gap.
 */
#include "ads/AdManager.h"

#include "ads/AdConditions.h"
#include "ads/InterstitialAdController.h"
#include "ads/RemoteValues.h"
#include "ads/RewardedAdController.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "shell/HomeScreen.h"
#include "shell/RatePrompt.h"
#include "shell/ToastManager.h"

AdManager::AdManager() : m_values(RemoteValues::Get()) {}

AdManager& AdManager::GetInstance() {
  return engine::World::Current().Instance<AdManager>();
}

void AdManager::ShowInterstitial(const std::string& name) {
  const InterstitialAds ad = PlacementOf(name);
  if (ad == InterstitialAds::HomeToGame) {
    HomeToGameAds();
  } else {
    ShowInterstitialAd(ad);
  }
}

void AdManager::ShowBanner() {
  ShowBannerAd(BannerAdKind::Adaptive);
}

void AdManager::ShowRateUs() {
  RatePrompt::ShowRateUs(m_values.state_ShowRateUs, m_values.counter_RateUs);
}

void AdManager::ShowInterstitialAd(InterstitialAds ad) {
  if (!AdConditions::Online()) return;
  // This placement is neither counted nor held to a frequency: its own switch decides here.
  if (ad == InterstitialAds::SplashToHome) {
    if (m_values.state_IAd[static_cast<size_t>(ad)])
      ShowInterstitialAd(std::string("IAd_SplashToHome"));
    return;
  }
  if (!CountedPlacement(ad)) return;
  const size_t i = static_cast<size_t>(ad);
  const std::string key = std::string("IAd_") + PlacementName(ad);
  // The count goes up before the test, so with a frequency of 3 the third request passes. It
  // restarts at 0 once the rule passes, before the ad is attempted.
  ++lc_IAd[i];
  if (CheckAdPlacementState(key)) {
    lc_IAd[i] = 0;
    ShowInterstitialAd(key);
  }
}

void AdManager::HomeToGameAds() {
  const size_t i = static_cast<size_t>(InterstitialAds::HomeToGame);
  // No online test comes before the count. With a frequency of 2, one offline start (count 1,
  // refused) and one online start (count 2) let an ad through.
  ++lc_IAd[i];
  if (CheckAdPlacementState("IAd_HomeToGame")) {
    lc_IAd[i] = 0;
    ShowInterstitialAd(std::string("IAd_HomeToGame"));
  }
}

bool AdManager::CheckAdPlacementState(const std::string& name) const {
  if (!AdConditions::Online() || !m_values.state_AllAds) return false;
  if (name == "Ad_AppOpen") return m_values.state_AppOpenAd;
  if (name.rfind("IAd_", 0) != 0) return false;
  const InterstitialAds ad = PlacementOf(name);
  if (!CountedPlacement(ad)) return false;
  const size_t i = static_cast<size_t>(ad);
  // A frequency below 1 is taken as 1, so a single counted request is enough.
  const int32_t frequency = m_values.counter_IAd[i] < 1 ? 1 : m_values.counter_IAd[i];
  return m_values.state_IAd[i] && lc_IAd[i] >= frequency;
}

void AdManager::ShowInterstitialAd(const std::string& placementName) {
  ShowInterstitialNow(placementName, {});
}

bool AdManager::ShowInterstitialNow(const std::string& placementName, std::function<void()> onEnd) {
  if (!m_values.state_AllAds) return false;
  if (SoonAfterRewarded()) {
    engine::Log::Info("Interstitial " + placementName + ": a rewarded video has just ended");
    return false;
  }
  // Raised before the format is looked up, so listeners hear of the request even when no ad
  // network has started. The early returns drop onEnd without calling it.
  interstitialShown.Raise(placementName);
  if (!m_formats.interstitial) {
    engine::Log::Info("Interstitial " + placementName + ": the ad network has not started");
    return false;
  }
  return m_formats.interstitial->ShowAd(placementName, std::move(onEnd));
}

bool AdManager::SoonAfterRewarded() const {
  if (!m_lastRewardedEnd) return false;
  // With a gap of 30 and a video that ended at 100, a request at 129 is held back and one at 130
  // passes.
  const double since = engine::World::Current().GetClock().RealTime() - *m_lastRewardedEnd;
  return since < m_values.interstitialGapAfterRewarded;
}

void AdManager::RewardedEnded() {
  m_lastRewardedEnd = engine::World::Current().GetClock().RealTime();
}

void AdManager::ShowBannerAd(BannerAdKind ad) {
  if (!AdConditions::GuideFinished() || AdConditions::ConsentPending()) return;
  if (!m_values.state_AllAds || !m_values.state_BannerAds) return;
  if (m_formats.banner) m_formats.banner->ShowAd(ad);
  // The home screen makes the banner's room at its foot.
  if (HomeScreen* home = HomeScreen::GetInstance()) home->ShowBanner(true);
}

// Unlike showing, hiding tests no switch, so a banner can still be taken down after its switch
// goes off.
void AdManager::HideBannerAd(BannerAdKind placement) {
  if (m_formats.banner) m_formats.banner->HideAd(placement);
  if (HomeScreen* home = HomeScreen::GetInstance()) home->ShowBanner(false);
}

void AdManager::HideAllBanners() {
  if (m_formats.banner) m_formats.banner->HideAllBanners();
}

void AdManager::DestroyBannerAd(BannerAdKind placement) {
  if (m_formats.banner) m_formats.banner->DestroyAd(placement);
}

void AdManager::LoadAllAds() {
  // Rewarded ads depend on their own switch alone, so they load before the master switch is
  // tested.
  if (m_formats.rewarded && m_values.state_RewardedAds) m_formats.rewarded->LoadAd();
  if (!m_values.state_AllAds) return;
  if (m_formats.interstitial) m_formats.interstitial->LoadAd();
  if (m_formats.banner && m_values.state_BannerAds)
    m_formats.banner->LoadAd(BannerAdKind::Adaptive);
}

void AdManager::ShowAdBreak() {
  ShowInterstitialAd(std::string("AdBreak"));
}

bool AdManager::IsInterstitialAvailable() const {
  return m_formats.interstitial && m_formats.interstitial->IsInterstitialAvailable();
}

bool AdManager::RewardedReady() const {
  return m_formats.rewarded && m_formats.rewarded->HasShowableAd();
}

bool AdManager::ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                             std::function<void()> onCancel) {
  if (AdConditions::Online() && m_values.state_RewardedAds && m_formats.rewarded) {
    const int64_t request = ++m_requests;
    // Stored before ShowAd, because an answer may arrive inside that call and must find its
    // callbacks.
    m_pending = PendingReward{request, kind, std::move(onReward), std::move(onCancel)};
    if (m_formats.rewarded->ShowAd(
            RewardedAdName(kind), [this] { PayReward(); }, [this] { CancelReward(); }))
      return true;
    // Not shown: nobody is paid later for this request.
    if (m_pending && m_pending->request == request) m_pending.reset();
  }
  engine::Log::Info(std::string("Rewarded ") + RewardedAdName(kind) +
                    ": no ad to show, nothing is paid");
  ToastManager::GetInstance()->Show("TXT_NO_50014", true);
  return false;
}

std::optional<AdManager::PendingReward> AdManager::TakePending() {
  std::optional<PendingReward> pending = std::move(m_pending);
  // A moved-from optional still holds a value; the reset is what makes a second answer find
  // nothing.
  m_pending.reset();
  return pending;
}

std::optional<RewardedAdKind> AdManager::PendingKind() const {
  if (!m_pending) return std::nullopt;
  return m_pending->kind;
}

void AdManager::PayReward() {
  std::optional<PendingReward> pending = TakePending();
  if (!pending) return;
  // The gap starts before the callback runs, so an interstitial requested from inside it is
  // already measured against this video.
  RewardedEnded();
  if (pending->onReward) pending->onReward();
}

void AdManager::CancelReward() {
  std::optional<PendingReward> pending = TakePending();
  if (!pending) return;
  RewardedEnded();
  if (pending->onCancel) pending->onCancel();
}
