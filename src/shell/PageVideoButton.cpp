#include "shell/PageVideoButton.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "shell/FreeVideoGate.h"

void PageVideoButton::Refresh(const engine::Object* owner) {
  const FreeVideoGate& gate = FreeVideoGate::Get();
  const bool free = gate.IsWatch();
  if (freeLabel) freeLabel->SetActive(free);
  if (txt_timer) {
    txt_timer->GetNode()->SetActive(!free);
    if (!free) txt_timer->SetText(FreeVideoGate::FormatTimer(gate.SecondsLeft()));
  }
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
  engine::KillTweens(node);
  node->SetLocalScale(1);
  node->SetLocalRotation(0);
  // A slow swell, then a rock that dies down.
  engine::Sequence nudge = engine::Sequence::Create();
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
  engine::KillTweens(node);
  node->SetLocalScale(1);
  node->SetLocalRotation(0);
}
