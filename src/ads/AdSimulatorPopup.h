#pragma once

#include <string>

#include "ads/AdNetwork.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class PrefabRegistry;
class Text;
}  // namespace engine

// The simulated ad ("Prefabs/ADSimulator"): what a real network would show full screen, as a
// popup on the dialog stack that names the ad's kind and what it was shown for. A rewarded ad
// earns its reward after kRewardSeconds; Close ends the ad (early or not), Skip before the reward
// backs out of it without watching, which the network reports as an ad that did not play, and
// after the reward ends it as Close does; Enter closes, Back skips.
// Opened by SimulatedAdNetwork; the popup answers its ad at most once.
class AdSimulatorPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/ADSimulator";
  static constexpr const char* kSkipError = "The player skipped the ad.";
  static constexpr double kRewardSeconds = 5.0;
  static constexpr int kRewardAmount = 1;

  // Opens the popup for an ad; false (and failedToOpen) when the template is missing.
  static AdSimulatorPopup* Open(AdFormat format, const std::string& placement, AdShowEvents events);
  // The open simulated ad, or null.
  static AdSimulatorPopup* GetInstance();

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;
  // Enter and a player who only wants to play close the ad (a rewarded ad closed early still
  // pays); Back skips it.
  bool Confirm() override;
  bool Decline() override;
  bool Back() override;
  const char* Name() const override { return "simulated ad"; }

  void OnClickClose();
  void OnClickSkip();

  AdFormat Format() const { return m_format; }
  const std::string& Placement() const { return m_placement; }
  bool RewardEarned() const { return m_rewardEarned; }

  engine::Text* kindText = nullptr;
  engine::Text* placementText = nullptr;
  engine::Text* statusText = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Button* skipButton = nullptr;

 private:
  void ShowStatus();
  // Ends the ad once: closed, or failed to open when skipped.
  void Answer(bool skipped);

  AdFormat m_format = AdFormat::Interstitial;
  std::string m_placement;
  AdShowEvents m_events;
  double m_watched = 0;
  bool m_rewardEarned = false;
  bool m_answered = false;
};

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildAdSimulator(engine::Node* parent);
}  // namespace templates
