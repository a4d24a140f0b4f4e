#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The free-gems offer ("Prefabs/Get Gems"): gems for a rewarded ad, shown when the shop closes.
// Taken, or declined during a game after a short black fade, it raises the world's
// FreeGemsAnswered, so what hid behind it (the continue dialog) comes back. One open at a time
// (instance).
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

// The free-gems offer is answered: what hid while the player looked for gems may show again. One
// per world; the offer knows nobody who listens.
struct FreeGemsAnswered {
  core::Event<> answered;
};
