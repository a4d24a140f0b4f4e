#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "progress/GameTypes.h"

// What a rewarded ad is shown for. The ad layer logs and reports it with the ad; what the reward
// does is always the caller's own callback.
enum class RewardedAdKind : int32_t {
  Continue,           // the continue dialog's continue after an ad
  GameOverContinue,   // the game-over dialog's continue after an ad
  NewHighestGems,     // the new-highest popup's gems times the needle's multiplier
  FreeGems,           // the free-gems offer after a shortage
  FreeVideo,          // the home screen's free video (every 10 minutes)
  PowerUp,            // a power-up for an ad
  Skin,               // a skin tried for an ad
  MultiAwards,        // gems of a reward screen for an ad
  InGameGems,         // the game screen's gems for an ad
  HomeGems,           // the home screen's free gems
  DailyRewardDouble,  // the daily gift doubled
  VideoOffer,         // the video offer popup's gems
  LoginRewardDouble,  // the login calendar's day claimed twice
};

// The kind's name in the ad layer's log and reports ("FreeGems").
const char* RewardedAdName(RewardedAdKind kind);

// The moments of a game the analytics report, each with the display form of its block.
enum class GameMilestone : int32_t {
  NewBlockUnlocked,  // a new highest block unlocks a new number range
  DoubleItOffered,   // the double-it offer opens
  BlockRemoved,      // a number is taken out of play
  BlockAdded,        // a number is added to play
};

// The calls of the shell and the screens into the advertising layer: interstitial placements by
// name, rewarded ads, the ad-break timer, the rate prompt and the remote values they show. The ad
// layer fills the slots when it starts and clears them when it goes away; until then an
// interstitial shows nothing, a rewarded ad is not available (toast "TXT_NO_50014", no reward),
// the ad-break and rate calls do nothing and the remote values keep their values before any
// remote pass. One set per world, reached through Get().
struct AdCalls {
  static AdCalls& Get();

  // The remote values before any remote pass.
  static constexpr int32_t kFreeGemsReward = 100;
  static constexpr std::array<int32_t, 3> kPowerUpPrices{300, 200, 100};
  static constexpr int32_t kStartEliminationFrom = 1024;

  // An interstitial placement by its name ("PauseToHome", "GameToPause", ...).
  std::function<void(const std::string& placement)> showInterstitial;
  // See ShowRewarded.
  std::function<bool(RewardedAdKind kind, std::function<void()> onReward,
                     std::function<void()> onCancel)>
      showRewarded;
  std::function<bool()> rewardedReady;
  std::function<void()> startAdBreak;
  std::function<void()> startAdFromPause;
  std::function<void()> stopAdBreak;
  // The rate rule of a qualifying moment (leaving a good game).
  std::function<void()> showRateUs;
  // The banner at the end of the first game's guide, and the milestone analytics (display form
  // of the block), which the board reaches through BoardAdBridge.
  std::function<void()> showBanner;
  std::function<void(const std::string& block)> newBlockUnlockedEvent;
  std::function<void(const std::string& block)> doubleItEvent;
  // Remote values: the gems of the free-gems rewards, a power-up's gem price, the highest number
  // from which the smallest numbers are eliminated.
  std::function<int32_t()> freeGemsReward;
  std::function<int32_t(PowerUps powerUp)> powerUpPrice;
  std::function<int32_t()> startEliminationFrom;

  // Analytics: a milestone of the game, a click on a tracked button (panel and button names).
  std::function<void(GameMilestone milestone, const std::string& block)> reportMilestone;
  std::function<void(const std::string& panel, const std::string& button)> trackButton;
  void ReportMilestone(GameMilestone milestone, const std::string& block) const;
  void TrackButton(const std::string& panel, const std::string& button) const;

  // --- start-up: the reward-video gate, made by the home scene's start-up after the timer that
  // drives its cooldown, and the adaptive banner it asks for when the home scene starts (the
  // banner rules decide). Nothing until the ad layer fills them.
  std::function<void()> initializeRewardVideoGate;
  std::function<void()> showAdaptiveBanner;
  void InitializeRewardVideoGate() const;
  void ShowAdaptiveBanner() const;

  // --- settings and the no-internet panel
  // Opens the ad consent popup; the settings page hides its consent button while unset.
  std::function<void()> showConsent;
  // Runs the consent flow again as at the start (the no-internet panel closed): the stored
  // answer starts the network, a missing one asks.
  std::function<void()> restartConsent;
  // The interstitial step before a collected task pays: finish runs when it ended (at once when
  // none shows).
  std::function<void(std::function<void()> finish)> playTaskInterstitial;
  void PlayTaskInterstitial(std::function<void()> finish) const;
  // True once remote values have been applied (in this run or kept from an earlier one). Unset
  // or false: never applied, and the no-internet panel follows the registered default (off).
  std::function<bool()> remoteValuesApplied;

  void ShowInterstitial(const std::string& placement) const;
  // The one way to a rewarded ad. onReward runs once when the ad pays, onCancel when the player
  // closes it without a reward. False when no ad can be shown: the player is told, and neither
  // callback runs.
  bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel = {}) const;
  // A rewarded ad is loaded (the continue dialog offers it first then).
  bool RewardedReady() const;
  void StartAdBreak() const;
  void StartAdFromPause() const;
  void StopAdBreak() const;
  void ShowRateUs() const;
  // Asks the player again how ads may use their data (the settings' consent button).
  void ShowConsent() const;
  void RestartConsent() const;
  int32_t FreeGemsReward() const;
  int32_t PowerUpPrice(PowerUps powerUp) const;
  int32_t StartEliminationFrom() const;
};
