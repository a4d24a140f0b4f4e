#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Node;

// A vertical (or horizontal) scrolling list: its node is the viewport (add a RectMask to clip),
// the content node (default: the first child) holds the rows and is taller than the viewport.
// Dragging moves the content, a release keeps some speed that decays, and the content springs
// back inside its bounds. Position 0 shows the start (top / left) of the content, 1 the end.
// Content is laid out from its top edge: give it pivot and anchors at the top (or left).
class ScrollView : public Component, public PointerHandler {
 public:
  core::Event<float> onScroll;  // normalised position while it moves

  explicit ScrollView(bool vertical = true) : m_vertical(vertical) {}

  void SetContent(Node* content) { m_content = content; }
  Node* GetContent() const;
  bool IsVertical() const { return m_vertical; }
  // How far the content can move: content length minus viewport length, at least 0.
  float ScrollRange() const;
  float GetNormalizedPosition() const;
  void SetNormalizedPosition(float position);
  // Moves the content by distance along the axis (positive towards the end), inside its bounds;
  // false when there is nothing to scroll.
  bool ScrollBy(float distance);
  bool IsMoving() const { return m_dragging || m_velocity != 0 || OutOfBounds() != 0; }

  void Update(float dt) override;
  bool OnPointerDown(const PointerEvent& e) override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  float Offset() const;  // current scroll offset along the axis, 0..ScrollRange when at rest
  void SetOffset(float offset);
  float OutOfBounds() const;  // signed distance outside [0, range]
  float Along(Vec2 v) const { return m_vertical ? v.y : -v.x; }

  bool m_vertical;
  Ref<Node> m_content;
  bool m_dragging = false;
  float m_dragStart = 0;
  float m_offsetAtDragStart = 0;
  float m_velocity = 0;
  float m_lastDragAlong = 0;
  double m_lastDragTime = 0;
  float m_restPosition = 0;  // content's local position along the axis at offset 0
  bool m_restKnown = false;
};

}  // namespace engine
