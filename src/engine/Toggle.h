#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class ToggleGroup;

// An on/off control. A click flips it (in a group that forbids switching off, a click on the
// toggle that is on does nothing). The checkmark node, when set, is active exactly while on.
// onValueChanged is raised on every change unless SetIsOnWithoutNotify is used.
class Toggle : public Component, public PointerHandler {
 public:
  ~Toggle() override;

  core::Event<bool> onValueChanged;

  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  bool IsInteractable() const { return m_interactable; }
  void SetInteractable(bool on) { m_interactable = on; }
  ToggleGroup* GetGroup() const { return m_group; }
  void SetGroup(ToggleGroup* group);
  Node* GetCheckmark() const { return m_checkmark.Get(); }
  void SetCheckmark(Node* checkmark);

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckmark();

  bool m_isOn = false;
  bool m_interactable = true;
  ToggleGroup* m_group = nullptr;
  Ref<Node> m_checkmark;
};

}  // namespace engine
