#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ads/AdNetwork.h"
#include "ads/BannerViewController.h"
#include "ads/RemoteValues.h"
#include "core/Event.h"
#include "shell/AdCalls.h"

// Interstitial placements; the name of each is its remote key without the "IAd_" prefix.
enum class InterstitialAds : int32_t {
  None = 0,
  SplashToHome = 1,
  HomeToSettings = 2,
  SettingsToHome = 3,
  HomeToStore = 4,
  StoreToHome = 5,
  HomeToGame = 6,
  GameToStore = 7,
  StoreToGame = 8,
  GameToPause = 9,
  PauseToGame = 10,
  PauseToHome = 11,
  GameOverToGame = 12,
  GameOverToHome = 13,
  NewHighestPopup = 14,
};

// The ad manager: the remote values (its RemoteValues, which RemoteConfig applies), the
// interstitial
// placement rule with its per-run counters, the app-open rule, banners behind their switches, and
// rewarded ads with the callbacks of whoever asked. It hands what passes its rules to the format
// controllers of AdNetworkManager once the network has started; until then an interstitial shows
// nothing and a rewarded request is answered with the "no video" toast and pays nothing. One per
// world (GetInstance); it answers the shell's AdCalls while it lives.
class AdManager : public RemoteValues {
 public:
  AdManager();
  ~AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  static AdManager& GetInstance();

  static const char* PlacementName(InterstitialAds ad);
  // The placement of a name ("PauseToHome" or "IAd_PauseToHome"); None when unknown.
  static InterstitialAds PlacementOf(const std::string& name);

  // --- interstitials
  // The placement rule: counts the request and shows when the placement's frequency is reached.
  void ShowInterstitialAd(InterstitialAds ad);
  // Shows an interstitial by name now, under the master switch only.
  void ShowInterstitialAd(const std::string& placementName);
  void HomeToGameADS();
  // The rule's test, without counting.
  bool CheckAdPlacementState(const std::string& name) const;
  void ShowAdBreak();
  bool isInterstitialAvailable() const;

  // --- rewarded
  // Shows a rewarded ad (AdCalls::ShowRewarded): keeps the callbacks until the network answers
  // through RewardAmount or CancelReward. A newer request replaces one still unanswered.
  bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel = {});
  bool isRewardedAvailable() const;
  // The network's answers to the ad it showed: it paid (the ad closed), or it was closed without
  // a reward. Only the first answer to a request counts.
  void RewardAmount();
  void CancelReward();
  // What the unanswered request is for; the network reports it as the ad's placement.
  std::optional<RewardedAdKind> PendingKind() const;

  int32_t PowerUpPrice(int32_t powerUp) const;

  // --- app-open, banners, preloading
  // The app-open rule: counts the chances and says when one shows.
  bool CheckAppOpenAd();
  // Not before the first game's guide is done or while the consent form waits.
  void ShowBannerAd(BannerAdKind ad);
  void HideBannerAd(BannerAdKind placement);
  void HideAllBanners();
  void DestroyBannerAd(BannerAdKind placement);
  // Loads a rewarded ad, an interstitial and the banner behind their switches (network started).
  void LoadAllAds();
  // lc_AppOpenAd: app-open chances since the last one shown, in this run.
  int32_t lc_AppOpenAd = 0;

  // --- shared conditions and reports
  bool Online() const;
  // The stored guide flag of the first game is set.
  static bool GuideFinished();
  // The consent form is on screen ("GdprAcept" is 1): no banner, interstitial or app-open ad.
  static bool ConsentPending();
  // An interstitial by name now, with onEnd when it has closed; false when none was shown.
  bool ShowInterstitialNow(const std::string& placementName, std::function<void()> onEnd);

  // --- remote values: the fields of RemoteValues, set by RemoteConfig's apply pass

  // lc_IAd_<placement>: requests since the placement's last shown ad, in this run.
  std::array<int32_t, kPlacementCount> lc_IAd{};

  // --- the seams an ad network fills
  // Shows a loaded rewarded ad, true when it does; the network then calls RewardAmount() or
  // CancelReward(). Unset: there is none.
  std::function<bool()> showRewarded;
  std::function<bool()> interstitialReady;
  std::function<bool()> rewardedReady;
  // Raised with the remote key of every interstitial the rules let through.
  core::Event<const std::string&> interstitialShown;

 private:
  struct PendingReward {
    int64_t request = 0;
    RewardedAdKind kind = RewardedAdKind::Continue;
    std::function<void()> onReward;
    std::function<void()> onCancel;
  };

  // The unanswered request, taken out so that its callbacks may ask for the next ad.
  std::optional<PendingReward> TakePending();

  // No interstitial follows a rewarded video within interstitialGapAfterRewarded seconds.
  bool SoonAfterRewarded() const;
  void RewardedEnded();

  std::optional<PendingReward> m_pending;
  int64_t m_requests = 0;
  std::optional<double> m_lastRewardedEnd;  // real time the last rewarded video ended
};
