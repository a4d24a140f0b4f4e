#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "ads/AnalyticsLog.h"
#include "ads/AnalyticsUpload.h"
#include "engine/ServiceToken.h"
#include "progress/AnalyticsSink.h"

// The game's analytics: the events of the two services the game reports to (the platform's
// service, which sends only once a fetched remote set was activated in this run, and the game
// analytics service, which always sends), written as JSON lines to <data dir>/analytics/ and,
// when an upload address is stored in Analytics_UploadAddress, sent from those files in batches
// by a worker thread. An event line holds "service", "name", "params", "userProperties" (the
// platform service's properties at that moment), "time" (the engine's wall clock) and "id";
// nothing about the player or the device beyond that. One per world (GetInstance); it is
// the game's AnalyticsSink while it lives.
class Analytics : public AnalyticsSink {
 public:
  // The platform service's and the game analytics service's names in the lines.
  static constexpr const char* kPlatformService = "platform";
  static constexpr const char* kGameService = "game";
  // The platform service's predefined event for a finished step of progress.
  static constexpr const char* kLevelEndEvent = "level_end";

  // The game analytics service's ad actions and ad types.
  enum class AdAction {
    Undefined,
    Clicked,
    Show,
    FailedShow,
    RewardReceived,
    Request,
    Loaded,
    Open,
    Close
  };
  enum class AdType {
    Undefined,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner,
    AppOpen
  };

  Analytics();
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  static Analytics& GetInstance();

  // Opens <dir of the save store>/analytics (nothing when the store is in memory) and starts the
  // upload when an address is stored. Once; later calls do nothing.
  void Start();
  // The same on a folder of the caller's, with its limits and upload settings (an empty address:
  // no upload).
  void Start(const std::filesystem::path& dir, AnalyticsLog::Limits limits,
             AnalyticsUploadSettings upload);
  AnalyticsUpload* Upload() { return m_upload.get(); }
  const AnalyticsLog& Log() const { return m_log; }

  // --- the platform service (only once a fetched remote set is active)
  void ButtonTracks(const std::string& menu, const std::string& buttonName);
  // A rewarded ad has loaded: the platform's "RewardedAd_Available" with the placement (the last
  // reported button, lastButtonName) and the game service's loaded event.
  void RewardedAvailable(const std::string& placement);
  // The ad funnel events ("RewardedAd_Opened", "InterstitialAd_closed", ...) with a placement.
  void AdFunnel(const std::string& eventName, const std::string& placement);
  void AdFrequencyAtPlacement(const std::string& placement, int value);
  void AdFrequency(int value);

  // --- AnalyticsSink
  // Both services; the board's own milestones (a new block, the double-it offer) also go to the
  // log.
  void ReportMilestone(GameMilestone milestone, const std::string& block) override;
  void TrackButton(const std::string& panel, const std::string& button) override {
    ButtonTracks(panel, button);
  }
  // --- the game analytics service (always)
  // An ad event of the format's controller, on the network in use (StoredFlags::Mediation()).
  void AdEvent(AdAction action, AdFormat format, const std::string& placement);
  // The revenue hook of a full-screen ad: its impression, and what it paid.
  void AdImpression(AdFormat format);
  void AdPaid(AdFormat format, int64_t valueMicros, const std::string& currency);
  // How the game service names a format.
  static AdType TypeOf(AdFormat format);

  // The last reported button: its name, and panel + "/" + name.
  std::string lastButtonName;
  std::string buttonName;
  const std::map<std::string, std::string>& UserProperties() const { return m_userProperties; }

 private:
  bool PlatformReady() const;
  void Write(const char* service, const std::string& name, nlohmann::ordered_json params);
  void AdRevenue(AdFormat format, const char* event, nlohmann::ordered_json paid);

  AnalyticsLog m_log;
  std::unique_ptr<AnalyticsUpload> m_upload;
  std::map<std::string, std::string> m_userProperties;
  bool m_started = false;
  engine::ServiceToken<AnalyticsSink> m_registration{*this};
};
