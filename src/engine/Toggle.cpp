/*
 * Switches toggles on and off and keeps a group to one choice. Changes run through Toggle::Set(),
 * which updates the checkmark, lets the group turn its other toggles off and only then raises its
 * own event. Toggle and group hold raw pointers to each other, so each destructor clears the other
 * side.
 */
#include "engine/Toggle.h"

#include <algorithm>

#include "engine/FadingGroup.h"
#include "engine/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
  if (m_group) m_group->Unregister(this);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  // Setting the present value again raises nothing.
  if (m_isOn == on) return;
  m_isOn = on;
  ShowCheckmark();
  if (on && m_group) m_group->NotifyOn(this, notify);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (m_group == group) return;
  if (m_group) m_group->Unregister(this);
  m_group = group;
  if (m_group) {
    m_group->Register(this);
    // A toggle that joins while on wins over one already on in the group.
    if (m_isOn) m_group->NotifyOn(this, true);
  }
}

void Toggle::SetCheckmark(Node* checkmark) {
  m_checkmark = checkmark;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Node* mark = m_checkmark.Get()) mark->SetActive(m_isOn);
}

bool Toggle::OnPointerDown(const PointerEvent&) {
  return true;
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!m_interactable || !FadingGroup::InteractableAt(GetNode()) || !IsActiveAndEnabled()) return;
  if (m_isOn && m_group && !m_group->GetAllowSwitchOff()) return;
  SetIsOn(!m_isOn);
}

void Toggle::OnDestroy() {
  SetGroup(nullptr);
}

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : m_toggles)
    t->m_group = nullptr;
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end())
    m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase(m_toggles, toggle);
}

void ToggleGroup::NotifyOn(Toggle* toggle, bool notify) {
  // Works on a copy, since a change listener may add or remove toggles and alter m_toggles during
  // the loop.
  const std::vector<Toggle*> toggles = m_toggles;
  for (Toggle* t : toggles)
    if (t != toggle && t->m_isOn) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

// Ignores m_allowSwitchOff, which only guards clicks.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  const std::vector<Toggle*> toggles = m_toggles;
  for (Toggle* t : toggles)
    t->Set(false, notify);
}

}  // namespace engine
