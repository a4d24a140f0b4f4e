#pragma once

#include <functional>
#include <string>

#include "ads/FullScreenAdController.h"

// The rewarded ad: loaded ahead and shown when a screen asks for a reward. The reward is due when
// the ad closes, whether or not it was watched to the end; an ad the player skipped (it never
// played) is due nothing. Owned by AdNetworkManager.
class RewardedAdController : public FullScreenAdController {
 public:
  RewardedAdController();

  // Shows the loaded ad for placement: onClosed when it closes, onNotPlayed when it failed to
  // play. False (neither runs) when no ad was ready; that starts a load.
  bool ShowAd(const std::string& placement, std::function<void()> onClosed,
              std::function<void()> onNotPlayed);

 protected:
  void OnAdLoaded() override;
};
