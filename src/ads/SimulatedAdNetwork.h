#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

// How the simulated network behaves: the share of loads that bring an ad, how long a start, a
// load or the consent information takes, and which steps fail. Read from the program's `--ads`
// option ("fill=0.5,latency=2,fail=load").
struct SimulatedAdSettings {
  double fill = 1.0;     // 0..1: the share of loads that find an ad
  double latency = 1.0;  // seconds until the network answers
  bool failStart = false;
  bool failConsent = false;
  bool failLoad = false;

  // Reads "key=value" pairs separated by commas or spaces; false (error says why) on an unknown
  // key or a value out of range, leaving the settings as they were.
  bool Parse(const std::string& text, std::string& error);
  std::string ToString() const;
};

// The ad network of this build: it answers after its latency on the engine clock, fills loads at
// its fill rate (evenly: a fill of 0.5 fills every second load, so runs repeat exactly), and shows
// a full-screen ad as the simulated-ad popup ("Prefabs/ADSimulator") and a banner as a strip at the
// foot of the screen. Owned by AdNetworkManager.
class SimulatedAdNetwork : public AdNetwork {
 public:
  static constexpr const char* kNoFill = "No fill.";
  static constexpr const char* kLoadError = "Network error: the request timed out.";
  static constexpr const char* kConsentError = "Consent information could not be requested.";
  // The banner strip's height on the canvas.
  static constexpr float kBannerHeight = 150;

  explicit SimulatedAdNetwork(SimulatedAdSettings settings);
  ~SimulatedAdNetwork() override;

  void Start(bool personalised,
             std::function<void(std::optional<std::vector<AdapterStatus>>)> done) override;
  void SetPersonalised(bool personalised) override { m_personalised = personalised; }
  void RequestConsentInfo(std::function<void(const std::string& error)> done) override;
  void Load(AdFormat format, std::function<void(const AdLoadResult&)> done) override;
  bool CanShow(int64_t adId) const override;
  void Show(int64_t adId, const std::string& placement, AdShowEvents events) override;
  void SetBannerVisible(int64_t adId, bool visible) override;
  void Destroy(int64_t adId) override;
  void Step(double dt) override;

  const SimulatedAdSettings& Settings() const { return m_settings; }
  void SetSettings(const SimulatedAdSettings& settings) { m_settings = settings; }
  bool Personalised() const { return m_personalised; }
  // The visible banner strip, or null.
  engine::Node* BannerNode() const;

 private:
  struct LoadedAd {
    AdFormat format = AdFormat::Interstitial;
    bool shown = false;
  };
  struct Answer {
    double due = 0;
    std::function<void()> run;
  };

  void Later(std::function<void()> run);
  bool Fills();

  SimulatedAdSettings m_settings;
  double m_now = 0;
  double m_fillCredit = 0;
  bool m_personalised = false;
  int64_t m_nextId = 1;
  std::map<int64_t, LoadedAd> m_ads;
  std::vector<Answer> m_answers;
  engine::Ref<engine::Node> m_banner;
  int64_t m_bannerAd = 0;
};
