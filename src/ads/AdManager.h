#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Event.h"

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

// The ad manager: the remote values with their values before any remote pass, the interstitial
// placement rule with its per-run counters, and the rewarded-ad request with the payment to the
// screen that asked. There is no ad network behind it yet: a placement that passes its rule is
// handed to `interstitialShown` (nothing is shown), and a rewarded request without a provider is
// answered with the "no video" toast and pays nothing. One per world (GetInstance); it also
// serves the board's price and threshold slots and the shell's interstitial slot while it lives.
class AdManager {
 public:
  static constexpr int kPlacementCount = 15;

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
  // Shows a rewarded ad for the kind the caller put in rewardAdType; true when one was shown.
  bool ShowRewardedAd();
  bool isRewardedAvailable() const;
  // Pays the reward of the current kind and resets the kind to None.
  void RewardAmount();

  int32_t PowerUpPrice(int32_t powerUp) const;

  // --- remote values (their values before any remote pass)
  bool state_AllAds = true;
  bool state_AppOpenAd = true;
  int32_t counter_AppOpenAd = 1;
  bool state_BannerAds = true;
  bool state_RewardedAds = true;
  bool state_ShowRateUs = true;
  int32_t counter_RateUs = 1;
  bool state_NoInternet = true;
  bool state_IAd_AdBreak = true;
  int32_t rewardAmount = 100;
  std::array<int32_t, 3> powerUpPrices{300, 200, 100};
  int32_t startEliminationFrom = 1024;
  int32_t adBreakTimer = 200;
  int32_t counter_RateUsNext = 1;
  // state_IAd_<placement> and counter_IAd_<placement>, by placement value.
  std::array<bool, kPlacementCount> state_IAd{};
  std::array<int32_t, kPlacementCount> counter_IAd{};
  // lc_IAd_<placement>: requests since the placement's last shown ad, in this run.
  std::array<int32_t, kPlacementCount> lc_IAd{};

  // --- the seams an ad network fills
  // Shows a loaded rewarded ad; the network calls RewardAmount() when it pays. Unset: none.
  std::function<bool()> showRewarded;
  std::function<bool()> interstitialReady;
  std::function<bool()> rewardedReady;
  // Payers of the kinds whose screens live elsewhere (home free gems, daily doubling).
  std::function<void()> mainMenuReward;
  std::function<void()> dailyRewardDouble;
  // Raised with the remote key of every interstitial the rules let through.
  core::Event<const std::string&> interstitialShown;

 private:
  bool Online() const;
};
