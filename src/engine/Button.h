#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"

namespace engine {

// A clickable control: presses on its node (or its children's hit targets) are taken, and a
// release over it raises onClick while it is interactable (itself and every enclosing
// FadingGroup). There is no visual transition: screens animate buttons themselves. Needs a hit
// target (an Image) on its node or below to be reachable.
class Button : public Component, public PointerHandler {
 public:
  core::Event<> onClick;
  // A click on the button while it is not interactable itself: what a screen answers so that a
  // control that cannot be used now does not feel dead.
  core::Event<> onRefusedClick;

  // Raised by a click of any button of the world, before that button's own listeners: the press
  // sound hangs here once (the audio layer subscribes) rather than on every button. One per world.
  static core::Event<>& AnyClick();

  bool IsInteractable() const { return m_interactable; }
  void SetInteractable(bool on) { m_interactable = on; }
  // Interactable here and in every enclosing fading group.
  bool IsInteractableInHierarchy() const;

  // Raises onClick as a press would (when interactable and active).
  void Click();

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  bool m_interactable = true;
};

}  // namespace engine
