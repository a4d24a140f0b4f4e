// Small widgets whose behaviour fits in a few lines each: graphics, fading groups, sorting
// overrides, buttons and the event trigger.
#include <algorithm>

#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/FadingGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/SortingOverride.h"
#include "engine/World.h"

namespace engine {

// Multiplies the graphic's own alpha by the groups above it: 0.5 under groups of 0.5 and 0.8 gives
// 0.5 * 0.4 = 0.2.
float Graphic::EffectiveAlpha() const {
  return m_color.a * FadingGroup::AlphaAt(GetNode());
}

void Image::SetFillAmount(float amount) {
  m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void FadingGroup::SetAlpha(float alpha) {
  m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Walks from node up to its root, handing each enabled group to fn until fn returns false. A group
// that ignores its parents ends the walk only after its whole node was visited, so other groups on
// that node still count.
template <class Fn>
void ForEachGroup(const Node* node, Fn fn) {
  for (const Node* n = node; n; n = n->GetParent()) {
    bool stop = false;
    for (const FadingGroup* g : n->GetComponents<FadingGroup>()) {
      if (!g->IsEnabled()) continue;
      if (!fn(*g)) return;
      stop = stop || g->GetIgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float FadingGroup::AlphaAt(const Node* node) {
  float alpha = 1;
  ForEachGroup(node, [&](const FadingGroup& g) {
    alpha *= g.m_alpha;
    // Keeps the walk going, since each group up to the stop adds a factor.
    return true;
  });
  return alpha;
}

// The first group that does not block ends the walk with false; without any group the answer is
// true.
bool FadingGroup::BlocksInputAt(const Node* node) {
  bool blocks = true;
  ForEachGroup(node, [&](const FadingGroup& g) {
    blocks = g.m_blocksInput;
    return blocks;
  });
  return blocks;
}

bool FadingGroup::InteractableAt(const Node* node) {
  bool on = true;
  ForEachGroup(node, [&](const FadingGroup& g) {
    on = g.m_interactable;
    return on;
  });
  return on;
}

// The nearest enabled override wins over those further up; 0 when there is none.
int SortingOverride::LayerAt(const Node* node) {
  for (const Node* n = node; n; n = n->GetParent())
    for (const SortingOverride* s : n->GetComponents<SortingOverride>())
      if (s->IsEnabled() && s->m_override) return s->m_order;
  return 0;
}

bool Button::IsInteractableInHierarchy() const {
  return m_interactable && FadingGroup::InteractableAt(GetNode());
}

namespace {
struct AnyButtonClick {
  core::Event<> event;
};
}  // namespace

core::Event<>& Button::AnyClick() {
  return World::Current().Instance<AnyButtonClick>().event;
}

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractableInHierarchy()) return;
  GetWorld().Instance<AnyButtonClick>().event.Raise();
  onClick.Raise();
}

// A button takes the press even when not interactable, so it never falls through to what lies
// underneath.
bool Button::OnPointerDown(const PointerEvent&) {
  return true;
}

// Only the button's own flag leads to onRefusedClick. When a fading group is what turns the button
// off, Click drops the click without raising anything.
void Button::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && !m_interactable) {
    onRefusedClick.Raise();
    return;
  }
  Click();
}

// Listeners are counted after onDown was raised. A listener on any of the press, release, click or
// drag events is enough to take the press.
bool EventTrigger::OnPointerDown(const PointerEvent& e) {
  onDown.Raise(e);
  return !onDown.Empty() || !onUp.Empty() || !onClick.Empty() || HandlesDrag();
}

bool EventTrigger::HandlesDrag() const {
  return !onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty();
}

}  // namespace engine
