#pragma once

#include <functional>
#include <string>

// The shell's and screens' calls into the advertising layer (interstitial placements by name,
// rewarded videos, the ad-break timer, the rate prompt). The ad manager fills the slots when it
// starts and clears them when it goes away; until then an interstitial shows nothing, a rewarded
// video is reported as not available (toast "TXT_NO_50014", no reward) and the ad-break and rate
// calls do nothing. One set per world, reached through Get().
struct AdCalls {
  static AdCalls& Get();

  // An interstitial placement by its name ("PauseToHome", "GameToPause", ...).
  std::function<void(const std::string& placement)> showInterstitial;
  // A rewarded video of an ad kind (the ad manager's AdType) paying awardValue; finish runs when
  // it rewards, cancel when the player closes it early.
  std::function<void(int adType, int awardValue, std::function<void()> finish,
                     std::function<void()> cancel)>
      playRewarded;
  std::function<void()> startAdBreak;
  std::function<void()> startAdFromPause;
  std::function<void()> stopAdBreak;
  // The rate rule of a qualifying moment (leaving a good game).
  std::function<void()> showRateUs;

  // The ad kinds the shell asks for.
  static constexpr int kMultiAwards = 5;

  void ShowInterstitial(const std::string& placement) const;
  void PlayRewarded(int adType, int awardValue, std::function<void()> finish = {},
                    std::function<void()> cancel = {}) const;
  void StartAdBreak() const;
  void StartAdFromPause() const;
  void StopAdBreak() const;
  void ShowRateUs() const;
};
