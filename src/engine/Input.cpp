#include "engine/Input.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/DrawOrder.h"
#include "engine/FadingGroup.h"
#include "engine/FocusNavigator.h"
#include "engine/Graphic.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/World.h"

namespace engine {

// --- CanvasFit

float CanvasFit::Scale() const {
  if (windowWidth <= 0 || windowHeight <= 0) return 1;
  return std::min(static_cast<float>(windowWidth) / kWidth,
                  static_cast<float>(windowHeight) / kHeight);
}

Rect CanvasFit::Viewport() const {
  const float s = Scale();
  const float w = kWidth * s, h = kHeight * s;
  return {(static_cast<float>(windowWidth) - w) * 0.5f,
          (static_cast<float>(windowHeight) - h) * 0.5f, w, h};
}

Vec2 CanvasFit::WindowToCanvas(float px, float py) const {
  const Rect v = Viewport();
  const float s = Scale();
  return {(px - v.x) / s - kWidth * 0.5f, kHeight * 0.5f - (py - v.y) / s};
}

Vec2 CanvasFit::CanvasToWindow(Vec2 canvas) const {
  const Rect v = Viewport();
  const float s = Scale();
  return {v.x + (canvas.x + kWidth * 0.5f) * s, v.y + (kHeight * 0.5f - canvas.y) * s};
}

// --- Input

Input::Input(World& world) : m_world(world), m_focus(std::make_unique<FocusNavigator>(world)) {}

Input::~Input() = default;

Vec2 Input::ScreenToLocal(const Node* node, Vec2 position) {
  return node ? node->InverseTransformPoint(position) : position;
}

std::vector<Node*> Input::HitTest(Vec2 position) const {
  return HitTestIn(BuildDrawList(m_world), position);
}

std::vector<Node*> Input::HitTestIn(const std::vector<DrawItem>& items, Vec2 position) {
  std::vector<Node*> out;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic || !it->graphic->IsRaycastTarget()) continue;
    Node* node = it->node;
    if (!node->IsActiveInHierarchy() || !FadingGroup::BlocksInputAt(node)) continue;
    if (it->clipped && !it->clip.Contains(position)) continue;
    if (!node->ContainsWorldPoint(position)) continue;
    if (std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
  }
  return out;
}

namespace {
PointerHandler* AsHandler(Component* c) {
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

// Offers a pointer event to the handlers under it, the top-most hit first and each hit's chain
// upward, until one takes it (returned) or a hit without any handler swallows it (null). stoppedAt
// is the hit where either happened, null when every handler declined.
template <class Offer>
Component* Route(const std::vector<Node*>& hits, PointerEvent& e, Node*& stoppedAt, Offer offer) {
  stoppedAt = nullptr;
  for (Node* hit : hits) {
    e.hitNode = hit;
    bool anyHandler = false;
    for (Node* n = hit; n; n = n->GetParent()) {
      // A copy: a handler may add or remove components.
      std::vector<Component*> components;
      for (const auto& c : n->Components())
        components.push_back(c.get());
      for (Component* c : components) {
        PointerHandler* h = AsHandler(c);
        if (!h) continue;
        anyHandler = true;
        if (offer(*h, e)) {
          stoppedAt = hit;
          return c;
        }
      }
    }
    if (!anyHandler) {
      stoppedAt = hit;
      return nullptr;
    }
  }
  return nullptr;
}
}  // namespace

PointerHandler* Input::Handler(const Ref<Component>& ref) const {
  return AsHandler(ref.Get());
}

bool Input::ReachesNode(Vec2 position, const Node* node) const {
  // Walks the hits as a press would: through chains whose handlers decline, stopping at the
  // first target without any handler.
  for (Node* hit : HitTest(position)) {
    if (hit == node || hit->IsChildOf(node)) return true;
    bool anyHandler = false;
    for (Node* n = hit; n && !anyHandler; n = n->GetParent())
      for (const auto& c : n->Components())
        if (AsHandler(c.get())) anyHandler = true;
    if (!anyHandler) return false;
  }
  return false;
}

void Input::PointerDown(Vec2 position, int pointerId) {
  m_lastPosition = position;
  ++m_pressCount;
  m_focus->Hide();
  // A finger has no hover; the mouse is over the button it presses anyway.
  if (pointerId != 0) m_focus->EndHover();
  if (m_press.active) {
    // One press is routed at a time: a repeated down ends the old press, another finger is
    // ignored unless multi-touch lets it take over.
    if (pointerId == m_press.pointerId)
      PointerUp(position, pointerId);
    else if (m_multiTouch)
      PointerCancel(m_press.pointerId);
    else
      return;
  }
  m_press = Press{};
  m_press.active = true;
  m_press.pointerId = pointerId;
  m_press.pressPosition = position;
  m_press.lastPosition = position;

  PointerEvent e{pointerId, position, position, {}, nullptr};
  if (Component* owner = Route(
          HitTest(position), e, m_press.hitNode,
          [](PointerHandler& h, const PointerEvent& event) { return h.OnPointerDown(event); }))
    m_press.owner = owner;
  // The drag goes to the nearest handler that wants drags, from the routed hit upward.
  if (m_press.owner) {
    for (Node* n = m_press.hitNode; n && !m_press.dragger; n = n->GetParent())
      for (const auto& c : n->Components()) {
        PointerHandler* h = AsHandler(c.get());
        if (h && h->HandlesDrag()) {
          m_press.dragger = c.get();
          break;
        }
      }
  }
}

void Input::PointerMove(Vec2 position, int pointerId) {
  m_lastPosition = position;
  if (!m_press.active || pointerId != m_press.pointerId) return;
  PointerEvent e{pointerId, position, m_press.pressPosition, position - m_press.lastPosition,
                 m_press.hitNode};
  m_press.lastPosition = position;
  PointerHandler* dragger = Handler(m_press.dragger);
  if (!m_press.dragging && dragger &&
      (position - m_press.pressPosition).Length() >= kDragThreshold) {
    m_press.dragging = true;
    if (m_press.dragger.Get() != m_press.owner.Get()) {
      // The drag belongs to another handler (a pager under a button): the press is over.
      if (PointerHandler* owner = Handler(m_press.owner)) owner->OnPointerUp(e);
      m_press.owner.Reset();
      m_press.clickable = false;
    }
    dragger->OnBeginDrag(e);
  }
  if (m_press.dragging)
    if (PointerHandler* d = Handler(m_press.dragger)) d->OnDrag(e);
}

void Input::PointerUp(Vec2 position, int pointerId) {
  m_lastPosition = position;
  if (!m_press.active || pointerId != m_press.pointerId) return;
  Press press = m_press;
  m_press = Press{};
  PointerEvent e{pointerId, position, press.pressPosition, position - press.lastPosition,
                 press.hitNode};
  if (PointerHandler* owner = Handler(press.owner)) {
    owner->OnPointerUp(e);
    if (press.clickable && !press.dragging) {
      // A click needs the release over the handler that took the press.
      Node* ownerNode = press.owner.Get() ? press.owner.Get()->GetNode() : nullptr;
      if (ownerNode && ReachesNode(position, ownerNode))
        if (PointerHandler* again = Handler(press.owner)) again->OnPointerClick(e);
    }
  }
  if (press.dragging)
    if (PointerHandler* d = Handler(press.dragger)) d->OnEndDrag(e);
}

void Input::PointerCancel(int pointerId) {
  if (!m_press.active || pointerId != m_press.pointerId) return;
  Press press = m_press;
  m_press = Press{};
  PointerEvent e{pointerId, press.lastPosition, press.pressPosition, {}, press.hitNode};
  if (PointerHandler* owner = Handler(press.owner)) owner->OnPointerUp(e);
  if (press.dragging)
    if (PointerHandler* d = Handler(press.dragger)) d->OnEndDrag(e);
}

void Input::PointerHover(Vec2 position) {
  m_lastPosition = position;
  if (!m_press.active) m_focus->Hover(position);
}

void Input::PointerLeft() {
  m_focus->EndHover();
}

bool Input::SecondaryClick(Vec2 position, int pointerId) {
  m_lastPosition = position;
  if (m_press.active) return false;
  PointerEvent e{pointerId, position, position, {}, nullptr};
  // A target without any handler is modal for this click as it is for a press.
  Node* stoppedAt = nullptr;
  return Route(HitTest(position), e, stoppedAt, [](PointerHandler& h, const PointerEvent& event) {
           return h.OnSecondaryClick(event);
         }) != nullptr;
}

namespace {
KeyHandler* AsKeyHandler(Component* c) {
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<KeyHandler*>(c);
}
}  // namespace

bool Input::RouteKey(Key key) const {
  // The same walk as a press, without the point: every drawn node from the top, bubbling up.
  std::vector<Component*> asked;
  const std::vector<DrawItem> items = BuildDrawList(m_world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Node* node = it->node;
    if (!node->IsActiveInHierarchy() || !FadingGroup::BlocksInputAt(node)) continue;
    for (Node* n = node; n; n = n->GetParent()) {
      std::vector<Component*> components;
      for (const auto& c : n->Components())
        components.push_back(c.get());
      for (Component* c : components) {
        KeyHandler* h = AsKeyHandler(c);
        if (!h || std::find(asked.begin(), asked.end(), c) != asked.end()) continue;
        asked.push_back(c);
        if (h->OnKeyDown(key)) return true;
      }
    }
  }
  return false;
}

bool Input::Wheel(Vec2 position, float notches) {
  if (notches == 0) return false;
  const std::vector<Node*> hits = HitTest(position);
  // Only what a press would reach: a list under a popup's mask stays where it is.
  for (Node* node = hits.empty() ? nullptr : hits.front(); node; node = node->GetParent()) {
    if (auto* list = node->GetComponent<ScrollView>())
      return list->IsActiveAndEnabled() && list->ScrollBy(-notches * kWheelStep);
  }
  return false;
}

bool Input::KeyDown(Key key) {
  if (key == Key::Back) {
    m_backPressed = true;
    // Between frames the next frame sees it; during a frame, the rest of it and the next one.
    m_backFrame = m_world.GetClock().FrameCount() + 1;
  }
  if (key == Key::Confirm && m_focus->PressFocused()) return true;
  bool taken = RouteKey(key);
  if (!taken && IsNavigationKey(key)) taken = m_focus->Move(key);
  if (key == Key::Back && !taken) onBack.Raise();
  return taken;
}

void Input::EndFrame() {
  m_focus->Follow();
  if (m_backPressed && m_world.GetClock().FrameCount() >= m_backFrame) m_backPressed = false;
}

}  // namespace engine
