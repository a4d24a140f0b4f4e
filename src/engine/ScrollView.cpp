/*
 * Derives the scroll offset from the content node's local position, measured against a rest
 * position learned on first use, instead of storing it. SetOffset() is the one place that moves
 * the content and raises onScroll; dragging, ScrollBy(), SetNormalizedPosition() and Update() go
 * through it. OnDrag() measures a velocity, which Update() turns into a glide once OnEndDrag() has
 * cleared m_dragging. Update() also pulls the content back when it lies outside its bounds.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kDeceleration = 0.135f;  // share of the speed left after one second
constexpr float kSpring = 10;            // per second, back inside the bounds
constexpr float kRubber = 0.35f;         // how far a drag follows past the ends
}  // namespace

Node* ScrollView::GetContent() const {
  if (Node* c = m_content.Get()) return c;
  return GetNode()->GetChild(0);
}

float ScrollView::ScrollRange() const {
  Node* content = GetContent();
  if (!content) return 0;
  const Vec2 viewport = GetNode()->GetSize();
  const Vec2 size = content->GetSize();
  const Vec3 s = content->GetLocalScale();
  return std::max(0.0f, m_vertical ? size.y * s.y - viewport.y : size.x * s.x - viewport.x);
}

float ScrollView::Offset() const {
  Node* content = GetContent();
  if (!content) return 0;
  auto* self = const_cast<ScrollView*>(this);
  const Vec3 p = content->GetLocalPosition();
  // The first call takes wherever the content stands as offset 0, so the content must be laid out
  // before the offset is first asked for.
  if (!m_restKnown) {
    self->m_restPosition = m_vertical ? p.y : p.x;
    self->m_restKnown = true;
  }
  return m_vertical ? p.y - m_restPosition : m_restPosition - p.x;
}

void ScrollView::SetOffset(float offset) {
  Node* content = GetContent();
  if (!content) return;
  Offset();  // learns the rest position on first use
  Vec3 p = content->GetLocalPosition();
  if (m_vertical)
    p.y = m_restPosition + offset;
  else
    p.x = m_restPosition - offset;
  content->SetLocalPosition(p);
  onScroll.Raise(GetNormalizedPosition());
}

float ScrollView::OutOfBounds() const {
  const float offset = Offset();
  if (offset < 0) return offset;
  const float range = ScrollRange();
  return offset > range ? offset - range : 0;
}

float ScrollView::GetNormalizedPosition() const {
  const float range = ScrollRange();
  return range > 0 ? std::clamp(Offset() / range, 0.0f, 1.0f) : 0;
}

void ScrollView::SetNormalizedPosition(float position) {
  m_velocity = 0;
  SetOffset(std::clamp(position, 0.0f, 1.0f) * ScrollRange());
}

bool ScrollView::ScrollBy(float distance) {
  const float range = ScrollRange();
  if (range <= 0 || m_dragging) return false;
  m_velocity = 0;
  SetOffset(std::clamp(Offset() + distance, 0.0f, range));
  return true;
}

void ScrollView::Update(float dt) {
  if (m_dragging || dt <= 0 || !GetContent()) return;
  float offset = Offset();
  if (m_velocity != 0) {
    offset += m_velocity * dt;
    // Raising the factor to dt makes the decay independent of the frame rate: a speed of 1000 is
    // 135 after one second, however many frames that took.
    m_velocity *= std::pow(kDeceleration, dt);
    if (std::fabs(m_velocity) < 1) m_velocity = 0;
  }
  const float range = ScrollRange();
  const float outside = offset < 0 ? offset : offset > range ? offset - range : 0;
  if (outside != 0) {
    m_velocity = 0;
    // At dt 0.02 a fifth of the overshoot goes in one frame; the cap at 1 keeps a frame longer
    // than 0.1 s from throwing the content past the edge.
    offset -= outside * std::min(1.0f, dt * kSpring);
    if (std::fabs(offset < 0 ? offset : offset - range) < 0.5f) offset = offset < 0 ? 0 : range;
  }
  // A list at rest skips the write, so it raises no onScroll.
  if (offset != Offset()) SetOffset(offset);
}

bool ScrollView::OnPointerDown(const PointerEvent&) {
  m_velocity = 0;  // a touch stops the glide
  return true;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  m_dragging = true;
  m_velocity = 0;
  m_dragStart = Along(Input::ScreenToLocal(GetNode(), e.pressPosition));
  m_offsetAtDragStart = Offset();
  m_lastDragAlong = m_dragStart;
  m_lastDragTime = GetWorld().GetClock().RealTime();
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!m_dragging) return;
  const float along = Along(Input::ScreenToLocal(GetNode(), e.position));
  float offset = m_offsetAtDragStart + (along - m_dragStart);
  const float range = ScrollRange();
  // With a range of 500, a raw offset of 600 shows as 535 and one of -100 as -35.
  if (offset < 0) offset *= kRubber;
  if (offset > range) offset = range + (offset - range) * kRubber;
  const double now = GetWorld().GetClock().RealTime();
  // A second event at the same clock time would divide by zero, so the older sample stays. The
  // speed follows the raw pointer path, not the damped offset.
  if (now > m_lastDragTime) {
    m_velocity = static_cast<float>((along - m_lastDragAlong) / (now - m_lastDragTime));
    m_lastDragAlong = along;
    m_lastDragTime = now;
  }
  SetOffset(offset);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  m_dragging = false;
}

}  // namespace engine
