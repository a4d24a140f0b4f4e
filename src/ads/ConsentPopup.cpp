/*
 * Builds the consent popup and turns what the player does with it into one of two events. Both
 * buttons, Decline and Back end in Answer, which raises answered once; a popup destroyed before
 * that raises lost instead. The opener subscribes to both on the pointer that Open returns.
 */
#include "ads/ConsentPopup.h"

#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"

ConsentPopup* ConsentPopup::Open() {
  auto* popup = Create<ConsentPopup>();
  if (!popup) return nullptr;
  popup->OpenOnStack("sound_eff_popup", true);
  return popup;
}

ConsentPopup* ConsentPopup::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<ConsentPopup>() : nullptr;
}

void ConsentPopup::Awake() {
  GetWorld().SetLive(this);
}

void ConsentPopup::Start() {
  // A ring left from the screen below would land on the first button: consent by a reflex Enter.
  GetWorld().GetInput().Focus().Hide();
}

void ConsentPopup::OnDestroy() {
  GetWorld().ClearLive(this);
  // After an answer the destruction is the normal end and stays silent. Without one, ConsentFlow
  // only marks its form as due on lost, and a later Step opens a new popup.
  if (m_answered) return;
  lost.Raise();
}

bool ConsentPopup::Decline() {
  OnClickNonPersonalised();
  return true;
}

bool ConsentPopup::Back() {
  OnClickNonPersonalised();
  return true;
}

void ConsentPopup::OnClickPersonalised() {
  Answer(ConsentAnswer::Personalised);
}

void ConsentPopup::OnClickNonPersonalised() {
  Answer(ConsentAnswer::NonPersonalised);
}

void ConsentPopup::Answer(ConsentAnswer answer) {
  if (m_answered) return;
  // Set before Close, so that the OnDestroy which follows from closing does not report the popup
  // as lost. It also makes a second click do nothing.
  m_answered = true;
  Close();
  answered.Raise(answer);
}

namespace {

engine::Node* BuildConsent(engine::Node* parent) {
  using namespace layout;
  Node* card = nullptr;
  Node* root = MakeCard(parent, "Consent", {900, 1120}, &card);
  auto* popup = root->AddComponent<ConsentPopup>();
  MakeBadge(card, "badge", 160, {0, 430}, kBlue, "lock", 88);
  MakeLabel(card, "lb_title", "TXT_NO_50149", {760, 90}, {0, 290}, 62, kInk)->SetWrap(false);
  MakeLabel(card, "txt_content", "TXT_NO_50150", {780, 380}, {0, 40}, 42, kInkSoft);
  // The two buttons are 170 apart and 140 high, which leaves a gap of 30 between them.
  popup->personalisedButton =
      MakeButton(card, "btn_personalised", {700, 140}, {0, -240}, kGreen, "TXT_NO_50151", "check");
  popup->nonPersonalisedButton =
      MakeButton(card, "btn_non_personalised", {700, 140}, {0, -410}, kBlue, "TXT_NO_50152");
  OnClick(popup->personalisedButton, popup, &ConsentPopup::OnClickPersonalised);
  OnClick(popup->nonPersonalisedButton, popup, &ConsentPopup::OnClickNonPersonalised);
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildConsent(engine::Node* parent) {
  // The leading :: picks the builder above; without it this function would call itself.
  return ::BuildConsent(parent);
}

}  // namespace templates
