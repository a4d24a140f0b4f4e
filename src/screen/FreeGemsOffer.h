#pragma once

#include "engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The free-gems offer ("Prefabs/Get Gems"): gems for a rewarded ad, shown when the shop closes.
// Declined during a game, it brings the continue dialog back after a short black fade. One open
// at a time (instance).
class FreeGemsOffer : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/Get Gems";

  static FreeGemsOffer* GetInstance();
  static FreeGemsOffer* Open(engine::Node* parent);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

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
