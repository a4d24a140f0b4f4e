/*
 * Flattens the scene and persistent trees into one list sorted by layer, each item carrying the
 * alpha and clip it inherits. Walk passes layer, alpha and clip down by value, so a node's changes
 * reach its own drawables and its descendants but not its siblings.
 */
#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/FadingGroup.h"
#include "engine/Graphic.h"
#include "engine/ParticleBurst.h"
#include "engine/RectMask.h"
#include "engine/SortingOverride.h"
#include "engine/World.h"

namespace engine {

namespace {

struct Clip {
  bool on = false;
  Rect rect;
};

// The result is axis-aligned, so a rotated mask clips to the box around its corners, not to its
// turned shape.
Rect Bounds(const Node* node) {
  const Rect r = node->GetRect();
  const Affine m = node->LocalToWorld();
  const Vec2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                          m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not overlap give a size of zero, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(Node* node, int layer, float alpha, Clip clip, std::vector<DrawItem>& out) {
  if (!node->IsActiveSelf() || node->IsDestroyed()) return;
  // Settings are gathered in a pass of their own, so a group or mask listed after a graphic on the
  // same node still applies to it.
  for (const auto& c : node->Components()) {
    if (!c->IsEnabled() || c->IsDestroyed()) continue;
    if (auto* s = dynamic_cast<SortingOverride*>(c.get()); s && s->GetOverride())
      layer = s->GetOrder();
    // A group at 0.5 inside another at 0.5 yields 0.25, or 0.5 when it ignores its parents.
    if (auto* g = dynamic_cast<FadingGroup*>(c.get()))
      alpha = (g->GetIgnoreParentGroups() ? 1.0f : alpha) * g->GetAlpha();
    if (dynamic_cast<RectMask*>(c.get())) {
      const Rect bounds = Bounds(node);
      clip.rect = clip.on ? Intersect(clip.rect, bounds) : bounds;
      clip.on = true;
    }
  }
  for (const auto& c : node->Components()) {
    if (!c->IsEnabled() || c->IsDestroyed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      out.push_back({node, g, nullptr, alpha * g->GetAlpha(), layer, clip.on, clip.rect});
    else if (auto* p = dynamic_cast<ParticleBurst*>(c.get()))
      out.push_back({node, nullptr, p, alpha, layer, clip.on, clip.rect});
  }
  for (int i = 0; i < node->GetChildCount(); ++i)
    Walk(node->GetChild(i), layer, alpha, clip, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const World& world) {
  std::vector<DrawItem> out;
  Walk(world.SceneRoot(), 0, 1, {}, out);
  Walk(world.PersistentRoot(), 0, 1, {}, out);
  // Within one layer the walk order survives, so persistent content lies over scene content.
  std::stable_sort(out.begin(), out.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
  return out;
}

}  // namespace engine
