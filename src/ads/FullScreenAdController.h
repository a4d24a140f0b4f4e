#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdNetwork.h"

// The log lines of one full-screen format, as the game has always written them.
struct FullScreenAdTexts {
  const char* destroying;
  const char* loading;
  const char* loadFailed;  // followed by the error
  const char* unexpected;
  const char* loaded;  // followed by the response
  const char* paid;    // "{0} {1}": value and currency
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* closed;
  const char* failedToOpen;  // followed by the error; null: not logged
  const char* notReady;
};

// What the app-open, interstitial and rewarded controllers share: one loaded ad at a time, loaded
// ahead, reloaded after each show, with the format's log lines. A load failure is logged and not
// retried by itself; the next show request or the next close starts a new load. Owned by
// AdNetworkManager, which attaches the network once it has started.
class FullScreenAdController {
 public:
  FullScreenAdController(AdFormat format, const FullScreenAdTexts& texts);
  virtual ~FullScreenAdController() = default;
  FullScreenAdController(const FullScreenAdController&) = delete;
  FullScreenAdController& operator=(const FullScreenAdController&) = delete;

  // The started network (null: none yet; loads and shows then do nothing).
  void Attach(AdNetwork* network) { m_network = network; }

  void LoadAd();
  void DestroyAd();
  // A loaded ad that can still be shown.
  bool HasShowableAd() const;
  bool IsLoading() const { return m_loading; }
  AdFormat Format() const { return m_format; }

 protected:
  // A new ad came; the format keeps its own state about it (the app-open expiry).
  virtual void OnAdLoaded() {}
  virtual bool StillValid() const { return true; }
  // Shows the loaded ad: the shared handlers log and reload on close, then call the given ones.
  void ShowLoaded(const std::string& placement, AdShowEvents extra);
  void Log(const char* line, const std::string& detail = "") const;
  AdNetwork* Network() const { return m_network; }
  const FullScreenAdTexts& Texts() const { return m_texts; }

 private:
  AdFormat m_format;
  const FullScreenAdTexts& m_texts;
  AdNetwork* m_network = nullptr;
  int64_t m_ad = 0;
  bool m_loading = false;
  // Answers of a load that a later load or a destroy replaced are dropped.
  int64_t m_loadRequest = 0;
};
