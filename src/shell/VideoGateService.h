#pragma once

#include <functional>

// The reward-video gate as the shell asks it: set up by the home scene's start-up after the timer
// that drives its cooldown, and the interstitial step before a collected task pays. The ad layer's
// VideoAdGate registers itself (engine::ServiceToken); with none registered, Get() answers one
// that sets up nothing and lets the task pay at once.
class VideoGateService {
 public:
  virtual ~VideoGateService() = default;

  virtual void InitializeRewardVideoGate() = 0;
  // finish runs when the interstitial ended (at once when none shows).
  virtual void PlayTaskInterstitial(std::function<void()> finish) = 0;

  static VideoGateService& Get();
};
