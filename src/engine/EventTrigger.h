#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"

namespace engine {

// Pointer callbacks without a subclass: screens bind their press / drag / release handlers here.
// It takes a press when anything listens to onDown, onUp or onClick, and the drag when anything
// listens to onBeginDrag, onDrag or onEndDrag.
class EventTrigger : public Component, public PointerHandler {
 public:
  core::Event<const PointerEvent&> onDown;
  core::Event<const PointerEvent&> onUp;
  core::Event<const PointerEvent&> onClick;
  core::Event<const PointerEvent&> onBeginDrag;
  core::Event<const PointerEvent&> onDrag;
  core::Event<const PointerEvent&> onEndDrag;

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override { onUp.Raise(e); }
  void OnPointerClick(const PointerEvent& e) override { onClick.Raise(e); }
  bool HandlesDrag() const override;
  void OnBeginDrag(const PointerEvent& e) override { onBeginDrag.Raise(e); }
  void OnDrag(const PointerEvent& e) override { onDrag.Raise(e); }
  void OnEndDrag(const PointerEvent& e) override { onEndDrag.Raise(e); }
};

}  // namespace engine
