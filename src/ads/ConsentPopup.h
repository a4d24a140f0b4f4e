#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class PrefabRegistry;
}  // namespace engine

// The consent popup ("Prefabs/Consent"): asks whether ads may use the player's data, with one
// button for personalised and one for non-personalised ads. It ignores the back key (the flow
// needs an answer) and hands the answer to the ad network manager's consent flow. Opened by
// ConsentFlow on the dialog stack.
class ConsentPopup : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/Consent";

  static ConsentPopup* Open();
  static ConsentPopup* GetInstance();

  void Awake() override;
  void OnDestroy() override;

  void OnClickPersonalised();
  void OnClickNonPersonalised();

  engine::Button* personalisedButton = nullptr;
  engine::Button* nonPersonalisedButton = nullptr;

 private:
  void Answer(int answer);
  bool m_answered = false;
};

void RegisterConsentPrefab(engine::PrefabRegistry& registry);
