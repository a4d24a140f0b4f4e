#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

// What the game asks of the advertising layer: interstitial placements by name, rewarded ads, the
// banner and the rate prompt's rule. The ad layer's AdManager registers itself as the service
// (engine::ServiceToken); with none registered, Get() answers a service with no ads: nothing
// shows and no rewarded ad is ready or shown. The shell and the screens ask for a rewarded ad
// through ShowRewardedAd (shell/RewardedAd.h), which also tells the player when there is no ad
// layer and counts the video task.
class AdService {
 public:
  virtual ~AdService() = default;

  // An interstitial placement by its name ("PauseToHome", "GameToPause", ...).
  virtual void ShowInterstitial(const std::string& placement) = 0;
  // onReward runs once when the ad pays, onCancel when the player closes it without a reward.
  // False when no ad can be shown (the player has been told), and neither callback runs.
  virtual bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                            std::function<void()> onCancel) = 0;
  // A rewarded ad is loaded (the continue dialog offers it first then).
  virtual bool RewardedReady() const = 0;
  // The adaptive banner, where the banner rules let it show (the first game's guide ended, the
  // home scene started).
  virtual void ShowBanner() = 0;
  // The rate rule of a qualifying moment (leaving a good game).
  virtual void ShowRateUs() = 0;

  static AdService& Get();
  // The registered service, null without an ad layer.
  static AdService* Find();
};
