#pragma once

#include "ads/ConsentAnswer.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class PrefabRegistry;
}  // namespace engine

// The consent popup ("Prefabs/Consent"): asks whether ads may use the player's data, with one
// button for personalised and one for non-personalised ads, and hands the answer to the consent
// flow that opened it. Consent is never given by a reflex key: it opens with no button
// focused, Enter only presses a button the player focused, and Back answers non-personalised.
// Opened by ConsentFlow on the dialog stack, which hears its answer (answered) or that it went
// without one (lost: the flow asks again).
class ConsentPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/Consent";

  static ConsentPopup* Open();
  static ConsentPopup* GetInstance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Enter answers nothing without a focused button: consent is never the main button. A player
  // who only wants to play, and Back, keep their data to themselves.
  bool Decline() override;
  bool Back() override;
  const char* Name() const override { return "consent"; }

  void OnClickPersonalised();
  void OnClickNonPersonalised();

  engine::Button* personalisedButton = nullptr;
  engine::Button* nonPersonalisedButton = nullptr;
  core::Event<ConsentAnswer> answered;
  core::Event<> lost;

 private:
  void Answer(ConsentAnswer answer);
  bool m_answered = false;
};

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildConsent(engine::Node* parent);
}  // namespace templates
