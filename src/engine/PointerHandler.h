#pragma once

#include "engine/Math.h"

namespace engine {

class Node;

// One pointer event in canvas space (origin at the canvas centre, y up, 1080 x 1920 reference).
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;            // where the pointer is now
  Vec2 pressPosition;       // where it went down
  Vec2 delta;               // movement since the previous event of this press
  Node* hitNode = nullptr;  // the hit target the event was routed through
};

// Mixed into a component that reacts to the pointer. The router walks hit targets from the
// top-most down and, for each, bubbles from the hit node up through its ancestors; the first
// handler whose OnPointerDown returns true owns the press (up and click go to it). A hit target
// with no handler on its chain swallows the press (a dimming panel is modal); a chain whose
// handlers all decline lets the press through to the targets below. The drag goes to the first
// handler on the owner's chain that HandlesDrag(); starting a drag on another handler cancels the
// press's click. Keys take the same walk without a point (KeyHandler); a secondary click takes it
// with the point, offered to OnSecondaryClick only.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool OnPointerDown(const PointerEvent& e) {
    (void)e;
    return false;
  }
  virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
  // Released over the same handler without a drag in between.
  virtual void OnPointerClick(const PointerEvent& e) { (void)e; }

  // A click of the secondary button (the mouse's right button) over the handler; true when
  // taken. It starts no press, so nothing is pressed, dragged or clicked by it.
  virtual bool OnSecondaryClick(const PointerEvent& e) {
    (void)e;
    return false;
  }

  virtual bool HandlesDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent& e) { (void)e; }
  virtual void OnDrag(const PointerEvent& e) { (void)e; }
  virtual void OnEndDrag(const PointerEvent& e) { (void)e; }
};

}  // namespace engine
