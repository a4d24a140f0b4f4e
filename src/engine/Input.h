#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "engine/KeyHandler.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Component;
struct DrawItem;
class FocusNavigator;
class Node;
class World;

// Maps window pixels (origin top-left, y down) onto the canvas (origin at the centre, y up,
// 1080 x 1920 reference) and back, letterboxing the canvas into any window size.
struct CanvasFit {
  static constexpr float kWidth = 1080;
  static constexpr float kHeight = 1920;

  int windowWidth = 1080;
  int windowHeight = 1920;

  float Scale() const;  // window pixels per canvas unit
  Vec2 WindowToCanvas(float px, float py) const;
  Vec2 CanvasToWindow(Vec2 canvas) const;
  // The letterboxed canvas area in window pixels: x, y (top-left), width, height.
  Rect Viewport() const;
};

// Routes pointer presses, drags and releases to the top-most hit target under the pointer (see
// PointerHandler for the rules), and keys to the top-most handler that takes them (see
// KeyHandler). Both walk the draw order from the top, so a popup's mask keeps both from the
// screen under it. Positions are canvas coordinates, which equal world coordinates (the roots sit
// at the canvas centre). The platform layer (SDL, tests) calls the Pointer* and Key methods between
// frames. Navigation keys that no handler takes move the focus among the buttons
// (FocusNavigator), and Confirm presses a shown focus before any handler hears it. Owned by the
// World.
class Input {
 public:
  static constexpr float kDragThreshold = 10;  // canvas units before a press becomes a drag

  explicit Input(World& world);
  ~Input();

  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  // Drops the press without a click (window lost focus).
  void PointerCancel(int pointerId = 0);
  // A mouse over the canvas without a press: lights the button under it.
  void PointerHover(Vec2 position);
  // The mouse left the window.
  void PointerLeft();
  // Counts pointer presses; a keyboard cursor hides when it moves on.
  std::uint64_t PressCount() const { return m_pressCount; }

  // The keyboard and controller focus and the hover.
  FocusNavigator& Focus() { return *m_focus; }

  // A secondary-button click (right mouse button), routed as a press is but offered only to
  // OnSecondaryClick; ignored while a press is down. True when a handler took it.
  bool SecondaryClick(Vec2 position, int pointerId = 0);

  // A mouse wheel turned over position by notches (positive away from the player: towards the
  // start of a list): the scrolling list under the pointer, if nothing covers it, moves by
  // kWheelStep a notch. True when a list moved.
  bool Wheel(Vec2 position, float notches);
  static constexpr float kWheelStep = 120;

  // Offers the key to the handlers from the top of the draw order; true when one took it.
  bool KeyDown(Key key);
  void Back() { KeyDown(Key::Back); }

  // The back key that no handler took: the screen's own back action (pause, quit). A popup's
  // mask takes every key, so this is never raised while a popup shows.
  core::Event<> onBack;
  // Any back key, taken or not, reads true until the end of the next frame.
  bool BackPressed() const { return m_backPressed; }

  // One press is routed at a time. With multi-touch off a second finger is ignored while one
  // is down; with it on, the new finger's press cancels the old one and takes over.
  bool GetMultiTouch() const { return m_multiTouch; }
  void SetMultiTouch(bool on) { m_multiTouch = on; }
  bool IsPointerDown() const { return m_press.active; }
  Vec2 PointerPosition() const { return m_lastPosition; }

  // Nodes of the hit targets under the point, top-most first.
  std::vector<Node*> HitTest(Vec2 position) const;
  // The same from a draw list already made (BuildDrawList), for many points of one frame.
  static std::vector<Node*> HitTestIn(const std::vector<DrawItem>& items, Vec2 position);
  // The point in the node's local space (pivot at the origin).
  static Vec2 ScreenToLocal(const Node* node, Vec2 position);

  // Called by the world at the end of a frame.
  void EndFrame();

 private:
  struct Press {
    bool active = false;
    int pointerId = 0;
    Ref<Component> owner;  // the handler that took the press
    Ref<Component> dragger;
    Node* hitNode = nullptr;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
    bool clickable = true;
  };
  PointerHandler* Handler(const Ref<Component>& ref) const;
  bool RouteKey(Key key) const;
  bool ReachesNode(Vec2 position, const Node* node) const;

  World& m_world;
  std::unique_ptr<FocusNavigator> m_focus;
  Press m_press;
  std::uint64_t m_pressCount = 0;
  Vec2 m_lastPosition;
  bool m_multiTouch = false;
  bool m_backPressed = false;
  long long m_backFrame = -1;
};

}  // namespace engine
