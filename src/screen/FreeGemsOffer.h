#pragma once

#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The free-gems offer ("Prefabs/Get Gems"): gems for a rewarded ad, shown when the shop closes.
// Declined during a game, it brings the continue dialog back after a short black fade. One open
// at a time (instance).
class FreeGemsOffer : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/Get Gems";

  static FreeGemsOffer* GetInstance();
  static FreeGemsOffer* Open(engine::Node* parent);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "free gems"; }
  // In front of the dialog that ran short, for as long as it lives.
  int FrontRank() const override { return 1; }

  void Get();
  void OnRewarded();
  void NoThanks();

  engine::Text* gemsText = nullptr;
  engine::Node* gemParticle = nullptr;
  engine::Node* fade = nullptr;

 private:
  engine::Routine Reward();
  bool m_closing = false;
};
