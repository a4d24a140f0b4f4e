#pragma once

#include <span>
#include <vector>

#include "engine/KeyHandler.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Node;
class World;

// The order in which keys walk a set of buttons, as indices into rects (canvas space, y up): rows
// from the top down, left to right inside a row. A rectangle joins the row of the first one
// whose vertical span holds its centre, so buttons of slightly different heights side by side
// share a row.
std::vector<int> FocusOrder(std::span<const Rect> rects);

// Where the focus goes from current (an index into rects, -1 for none) on a navigation key:
// Next / Previous and Right / Left walk the focus order, Down / Up go to the nearest rectangle
// (by horizontal centre) of the row below / above; every move wraps around at the ends. From no
// focus, Previous and Up start at the last button, every other key at the first. -1 when rects
// is empty or the key moves nothing.
int NextFocus(std::span<const Rect> rects, int current, Key key);

// The keyboard and controller focus among the controls (buttons and toggles), and the pointer's
// hover. The focus moves over the controls a tap could press right now (active, interactable, their
// centre on the canvas and reached by a press there), so an open popup's mask confines it to the
// popup's own buttons with no list kept anywhere. It is shown only after a navigation key and
// hidden by the next press of a pointer; Confirm on a shown focus clicks its button. A shown focus
// whose button went away or was covered moves to the first button still reachable (a popup that
// opened over it, one that closed). The ring and the hover light are drawn by an overlay on the
// persistent root, made on first use. Owned by the world's Input.
class FocusNavigator {
 public:
  static constexpr int kOverlayLayer = 10000;  // above popups and notices
  static constexpr float kRingGap = 10;        // canvas units between a button and its ring
  static constexpr float kRingWidth = 8;
  // How often a shown focus checks that nothing covered its button.
  static constexpr long long kCheckEveryFrames = 6;

  explicit FocusNavigator(World& world);
  ~FocusNavigator();
  FocusNavigator(const FocusNavigator&) = delete;
  FocusNavigator& operator=(const FocusNavigator&) = delete;

  // The controls focus can reach now, in no particular order.
  std::vector<Component*> Reachable() const;
  // Moves the focus for a navigation key and shows it; false when no button can take it.
  bool Move(Key key);
  // Clicks the focused control when the focus shows; false (nothing done) otherwise.
  bool PressFocused();
  // Shows the focus on a button or toggle (null hides it).
  void Focus(Component* control);
  // Hides the focus ring; the next navigation key starts from the first button again.
  void Hide();
  // The focused control while the focus shows and its control lives; null otherwise.
  Component* Focused() const;
  bool IsShown() const { return Focused() != nullptr; }

  // The pointer without a press is over position: the button a press there would reach lights.
  void Hover(Vec2 position);
  // The pointer left the window (or a finger took over): nothing lights.
  void EndHover();
  Component* Hovered() const;

  // Called by the overlay after each frame's updates: keeps the shown focus on a reachable
  // button and the overlay on its targets.
  void Follow();

 private:
  Component* ControlUnder(Vec2 position) const;
  bool IsReachable(const Component* control) const;
  void EnsureOverlay();
  void PlaceOverlay();

  World& m_world;
  Ref<Component> m_focused;
  Ref<Component> m_hovered;
  bool m_shown = false;
  Ref<Node> m_overlay;
  Ref<Node> m_ring;
  Ref<Node> m_light;
  long long m_checkedFrame = -1;
  Vec2 m_hoverAt{};
  long long m_hoverCheckedFrame = -1;
};

}  // namespace engine
