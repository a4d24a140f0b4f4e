#pragma once

#include <functional>
#include <string>

#include "ads/FullScreenAdController.h"

// The interstitial: loaded ahead, shown by placement name when the placement rule or an ad break
// asks, reloaded after each show. Nothing shows before the first game's guide is finished or
// while the consent form waits. Owned by AdNetworkManager.
class InterstitialAdController : public FullScreenAdController {
 public:
  InterstitialAdController();

  // Shows the loaded ad for placement; onEnd runs when it closes or fails to play. False (onEnd
  // not called) when nothing was shown; a missing ad then starts a load.
  bool ShowAd(const std::string& placement, std::function<void()> onEnd = {});
  bool IsInterstitialAvailable() const;

 protected:
  void OnAdLoaded() override;
};
