/*
 * Lines up a node's active children in a column, a row or a grid, inside its padding. Rebuild
 * first gathers the children, then, when fitting is on, resizes the node along the direction it
 * grows in, and only then reads the rectangle the children are placed in. Columns and rows measure
 * children at their scaled size, while the grid gives each one the cell size. Positions are set
 * through the rectangle's centre, so a child's pivot doesn't matter.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"

namespace engine {

namespace {
// Places the child so that its scaled rectangle's centre lands on `centre` (parent space).
void PlaceCentre(Node* child, Vec2 centre) {
  const Rect r = child->GetRect();
  const Vec3 s = child->GetLocalScale();
  // The centre relative to the child's origin: a rectangle with x 0, width 100 and scale 2 has its
  // centre 100 to the right of it.
  const Vec2 offset{(r.x + r.width * 0.5f) * s.x, (r.y + r.height * 0.5f) * s.y};
  const Vec3 old = child->GetLocalPosition();
  child->SetLocalPosition({centre.x - offset.x, centre.y - offset.y, old.z});
}
Vec2 ScaledSize(const Node* child) {
  const Vec2 size = child->GetSize();
  const Vec3 s = child->GetLocalScale();
  return {size.x * s.x, size.y * s.y};
}
}  // namespace

void LayoutGroup::Rebuild() {
  Node* node = GetNode();
  std::vector<Node*> children;
  for (Node* c : node->GetChildren())
    if (c->IsActiveSelf() && !c->IsDestroyed()) children.push_back(c);
  const auto count = static_cast<float>(children.size());
  // Without the empty check, no children would give a gap of minus one spacing.
  const float gaps = children.empty() ? 0 : m_spacing * (count - 1);

  if (m_fitContent) {
    Vec2 size = node->GetSize();
    if (m_direction == Direction::Vertical) {
      float h = m_padding.top + m_padding.bottom + gaps;
      for (Node* c : children)
        h += ScaledSize(c).y;
      size.y = h;
    } else if (m_direction == Direction::Horizontal) {
      float w = m_padding.left + m_padding.right + gaps;
      for (Node* c : children)
        w += ScaledSize(c).x;
      size.x = w;
    } else {
      // Rounds up so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
      // rows.
      const int rows = (static_cast<int>(children.size()) + m_columns - 1) / m_columns;
      size.y = m_padding.top + m_padding.bottom + static_cast<float>(rows) * m_cellSize.y +
               static_cast<float>(std::max(0, rows - 1)) * m_spacing;
    }
    node->SetSize(size);
  }

  // Read after the fit, since SetSize may have changed it. With y up, the top edge is y plus
  // height.
  const Rect r = node->GetRect();
  const float left = r.x + m_padding.left, right = r.x + r.width - m_padding.right;
  const float top = r.y + r.height - m_padding.top, bottom = r.y + m_padding.bottom;
  auto across = [&](float lo, float hi, float extent) {
    switch (m_align) {
      case Align::Start:
        return lo + extent * 0.5f;
      case Align::End:
        return hi - extent * 0.5f;
      case Align::Center:
        break;
    }
    return (lo + hi) * 0.5f;
  };

  if (m_direction == Direction::Vertical) {
    float cursor = top;
    for (Node* c : children) {
      const Vec2 s = ScaledSize(c);
      PlaceCentre(c, {across(left, right, s.x), cursor - s.y * 0.5f});
      cursor -= s.y + m_spacing;
    }
  } else if (m_direction == Direction::Horizontal) {
    float cursor = left;
    for (Node* c : children) {
      const Vec2 s = ScaledSize(c);
      // Across a row, Start is the top.
      const float y = m_align == Align::Start ? top - s.y * 0.5f
                      : m_align == Align::End ? bottom + s.y * 0.5f
                                              : (top + bottom) * 0.5f;
      PlaceCentre(c, {cursor + s.x * 0.5f, y});
      cursor += s.x + m_spacing;
    }
  } else {
    const float rowWidth = static_cast<float>(m_columns) * m_cellSize.x +
                           static_cast<float>(m_columns - 1) * m_spacing;
    // The whole block of columns is aligned, so a part-filled last row still starts at the left
    // column.
    const float startX = across(left, right, rowWidth) - rowWidth * 0.5f;
    for (size_t i = 0; i < children.size(); ++i) {
      Node* c = children[i];
      // Sized before placing, because PlaceCentre works from the child's current rectangle.
      c->SetSize(m_cellSize);
      const int col = static_cast<int>(i) % m_columns, row = static_cast<int>(i) / m_columns;
      PlaceCentre(
          c, {startX + static_cast<float>(col) * (m_cellSize.x + m_spacing) + m_cellSize.x * 0.5f,
              top - static_cast<float>(row) * (m_cellSize.y + m_spacing) - m_cellSize.y * 0.5f});
    }
  }
}

}  // namespace engine
