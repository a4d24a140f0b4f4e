/*
 * Keeps a page's free-video button in step with FreeVideoGate. Tick paces Refresh, which swaps the
 * "free" label and the countdown and starts or stops the attention loop when readiness changes.
 * Build must come first, since it makes the button and both texts.
 */
#include "shell/PageVideoButton.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/AdService.h"
#include "shell/ButtonAnalytics.h"
#include "shell/FreeVideoGate.h"
#include "shell/LayoutKit.h"

void PageVideoButton::Build(engine::Node* parent, engine::Vec2 position,
                            const std::string& panelName) {
  using namespace layout;
  button = MakeButton(parent, "btn_video", {420, 140}, position, kOrange, "#", "video");
  ButtonAnalytics::Track(button->GetNode(), panelName, RewardedAdName(RewardedAdKind::FreeVideo));
  // "Free" and the cooldown share the label's place.
  Node* node = button->GetNode();
  Node* label = node->Find("label");
  // The place is read before the label is destroyed; the fixed numbers serve a button without one.
  const Vec2 labelAt = label ? label->GetAnchoredPosition() : Vec2{40, 4};
  const Vec2 labelSize = label ? label->GetSizeDelta() : Vec2{240, 90};
  if (label) label->Destroy();
  engine::Text* free =
      MakeLabel(node, "txt_free", kFreeText, labelSize, labelAt, 54, Color::White());
  free->SetWrap(false);
  freeLabel = free->GetNode();
  txt_timer =
      MakePlainText(node, "txt_videoTimer", "10:00", labelSize, labelAt, 54, Color::White());
}

void PageVideoButton::Tick(const engine::Object* owner, float dt) {
  m_sinceRefresh += dt;
  if (m_sinceRefresh < kRefreshSeconds) return;
  // Starts again from 0, dropping any excess: with steps of 0.1 the refresh comes on every third,
  // at 0.3.
  m_sinceRefresh = 0;
  Refresh(owner);
}

void PageVideoButton::Refresh(const engine::Object* owner) {
  const FreeVideoGate& gate = FreeVideoGate::Get();
  const bool free = gate.IsWatch();
  if (freeLabel) freeLabel->SetActive(free);
  if (txt_timer) {
    txt_timer->GetNode()->SetActive(!free);
    if (!free) txt_timer->SetText(FreeVideoGate::FormatTimer(gate.SecondsLeft()));
  }
  // Acts only on a change, otherwise each refresh would restart the animation from its beginning.
  if (free && !m_attention) StartAttention(owner);
  if (!free && m_attention) StopAttention();
}

void PageVideoButton::Play() {
  FreeVideoGate::Get().Play();
}

void PageVideoButton::StartAttention(const engine::Object* owner) {
  m_attention = true;
  if (!button) return;
  engine::Node* node = button->GetNode();
  // Begins from the rest pose, whatever an earlier tween left.
  engine::KillTweens(node);
  node->SetLocalScale(1);
  node->SetLocalRotation(0);
  // A slow swell, then a rock that dies down.
  engine::Sequence nudge = engine::Sequence::Create();
  // One round takes 2.7 seconds and ends at scale 1 and rotation 0, so the loop repeats without a
  // jump.
  nudge.Append(engine::DoScale(node, 1.2f, 1.0f));
  nudge.Append(engine::DoScale(node, 1.0f, 1.0f));
  nudge.Append(engine::DoLocalRotate(node, 20, 0.2f));
  nudge.Append(engine::DoLocalRotate(node, -20, 0.2f));
  nudge.Append(engine::DoLocalRotate(node, 10, 0.1f));
  nudge.Append(engine::DoLocalRotate(node, -10, 0.1f));
  nudge.Append(engine::DoLocalRotate(node, 0, 0.1f));
  nudge.SetLoops(-1).SetTarget(node).BindTo(owner);
}

void PageVideoButton::StopAttention() {
  m_attention = false;
  if (!button) return;
  engine::Node* node = button->GetNode();
  // Killed tweens can leave the button swollen or tilted, hence the reset after them.
  engine::KillTweens(node);
  node->SetLocalScale(1);
  node->SetLocalRotation(0);
}
