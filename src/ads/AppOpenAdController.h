#pragma once

#include "ads/FullScreenAdController.h"
#include "core/Date.h"

// The app-open ad: shown when the player comes back to the game, under the app-open rule, and
// never after it is kExpiry old (a fresh one is loaded instead). Owned by AdNetworkManager.
class AppOpenAdController : public FullScreenAdController {
 public:
  static constexpr double kExpirySeconds = 4 * 3600.0;

  AppOpenAdController();

  // Shows the loaded ad when every rule allows it; true when it did.
  bool ShowAd();
  // The game went to the background (paused) or came back.
  void OnApplicationPause(bool paused);

 protected:
  void OnAdLoaded() override;
  bool StillValid() const override;

 private:
  core::LocalDateTime m_expireTime{};
};
