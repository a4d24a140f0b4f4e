#pragma once

#include "ads/FullScreenAdController.h"
#include "core/Date.h"

// The app-open ad: shown when the player comes back to the game, under the app-open rule (every
// counter_AppOpenAd-th chance of this run, read from the world's RemoteValues), and never after it
// is kExpiry old (a fresh one is loaded instead). Owned by AdNetworkManager.
class AppOpenAdController : public FullScreenAdController {
 public:
  static constexpr double kExpirySeconds = 4 * 3600.0;

  AppOpenAdController();

  // Shows the loaded ad when every rule allows it; true when it did.
  bool ShowAd();
  // The game went to the background (paused) or came back.
  void OnApplicationPause(bool paused);
  // The app-open rule: counts the chances and says when one shows.
  bool CheckAppOpenAd();

 protected:
  void OnAdLoaded() override;
  bool StillValid() const override;

 private:
  core::LocalDateTime m_expireTime{};
  // App-open chances since the last one shown, in this run.
  int32_t m_chances = 0;
};
