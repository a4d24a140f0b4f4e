/*
 * Turns a row's state and progress into what the player sees: a button colour from the skin
 * palette, a bar fill, counter texts and a looping pulse. Texts go through RollingCounter, so rows
 * write numbers as the other counters do.
 */
#include "shell/RowLook.h"

#include <algorithm>

#include "core/BigNum.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "progress/Language.h"
#include "progress/SkinPalette.h"
#include "shell/RollingCounter.h"

namespace row_look {

namespace {

SkinRole RoleOf(RowButtonState state) {
  switch (state) {
    case RowButtonState::Claim:
      return SkinRole::RowClaim;
    case RowButtonState::Done:
      return SkinRole::RowDone;
    case RowButtonState::Go:
      break;
  }
  // Go, and a value outside the enum, end here.
  return SkinRole::RowGo;
}

}  // namespace

void ShowButton(engine::Button* button, LanguageComponent* label, RowButtonState state,
                const std::string& labelId) {
  if (button) {
    if (auto* image = button->GetNode()->GetComponent<engine::Image>())
      image->SetColor(SkinPalette::Of(RoleOf(state)));
  }
  if (label) label->SetText(labelId);
}

float Fill(const BigNum& progress, const BigNum& target) {
  // A target of zero or less counts as complete, which also keeps the division below from dividing
  // by zero.
  if (!(BigNum(0) < target)) return 1.0f;
  const double ratio = (progress / target).ToDouble();
  return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

void ShowFill(engine::Image* bar, const BigNum& progress, const BigNum& target) {
  if (bar) bar->SetFillAmount(Fill(progress, target));
}

std::string ProgressText(const BigNum& progress, const BigNum& target) {
  // Progress 15 against target 10 reads "10/10".
  const BigNum shown = progress < target ? progress : target;
  return RollingCounter::ScoreText(shown) + "/" + RollingCounter::ScoreText(target);
}

std::string Award(int32_t gems) {
  return "+" + RollingCounter::CountText(gems);
}

void ShowAttention(engine::Button* button, bool on, const engine::Object* owner) {
  if (!button) return;
  engine::Node* node = button->GetNode();
  // A pulse already running is ended first, so repeated calls do not stack. Scale 1 is then
  // restored, since it may have stopped partway to 1.08.
  engine::KillTweens(node);
  node->SetLocalScale(1);
  if (!on) return;
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoScale(node, 1.08f, 0.45f));
  pulse.Append(engine::DoScale(node, 1.0f, 0.45f));
  // The target is the same node that KillTweens is given above.
  pulse.SetLoops(-1).SetTarget(node).BindTo(owner);
}

}  // namespace row_look
