#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/FadingGroup.h"
#include "engine/Graphic.h"
#include "engine/ParticleBurst.h"
#include "engine/SortingOverride.h"
#include "engine/World.h"

namespace engine {

namespace {

void Walk(Node* node, int layer, float alpha, std::vector<DrawItem>& out) {
  if (!node->IsActiveSelf() || node->IsDestroyed()) return;
  for (const auto& c : node->Components()) {
    if (!c->IsEnabled() || c->IsDestroyed()) continue;
    if (auto* s = dynamic_cast<SortingOverride*>(c.get()); s && s->GetOverride())
      layer = s->GetOrder();
    if (auto* g = dynamic_cast<FadingGroup*>(c.get()))
      alpha = (g->GetIgnoreParentGroups() ? 1.0f : alpha) * g->GetAlpha();
  }
  for (const auto& c : node->Components()) {
    if (!c->IsEnabled() || c->IsDestroyed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      out.push_back({node, g, nullptr, alpha * g->GetAlpha(), layer});
    else if (auto* p = dynamic_cast<ParticleBurst*>(c.get()))
      out.push_back({node, nullptr, p, alpha, layer});
  }
  for (int i = 0; i < node->GetChildCount(); ++i)
    Walk(node->GetChild(i), layer, alpha, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const World& world) {
  std::vector<DrawItem> out;
  Walk(world.SceneRoot(), 0, 1, out);
  Walk(world.PersistentRoot(), 0, 1, out);
  std::stable_sort(out.begin(), out.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
  return out;
}

}  // namespace engine
