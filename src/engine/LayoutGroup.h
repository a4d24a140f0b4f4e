#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Arranges the active children of its node in a column, a row or a grid (lists of tasks, rows of
// toggles, log lines). It re-lays out every LateUpdate and on Rebuild(); with fitContent its own
// size follows the content along the layout direction, which is what a scroll view needs. A grid
// gives each child the cell size.
class LayoutGroup : public Component {
 public:
  enum class Direction { Vertical, Horizontal, Grid };
  enum class Align { Start, Center, End };  // across the direction: left/top .. right/bottom

  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  explicit LayoutGroup(Direction direction = Direction::Vertical) : m_direction(direction) {}

  Direction GetDirection() const { return m_direction; }
  void SetDirection(Direction d) { m_direction = d; }
  float GetSpacing() const { return m_spacing; }
  void SetSpacing(float spacing) { m_spacing = spacing; }
  Padding GetPadding() const { return m_padding; }
  void SetPadding(Padding padding) { m_padding = padding; }
  Align GetAlign() const { return m_align; }
  void SetAlign(Align align) { m_align = align; }
  bool GetFitContent() const { return m_fitContent; }
  void SetFitContent(bool fit) { m_fitContent = fit; }
  Vec2 GetCellSize() const { return m_cellSize; }
  void SetCellSize(Vec2 size) { m_cellSize = size; }
  int GetColumns() const { return m_columns; }
  void SetColumns(int columns) { m_columns = columns < 1 ? 1 : columns; }

  // Lays the children out now.
  void Rebuild();
  void LateUpdate() override { Rebuild(); }

 private:
  Direction m_direction;
  float m_spacing = 0;
  Padding m_padding;
  Align m_align = Align::Center;
  bool m_fitContent = false;
  Vec2 m_cellSize{100, 100};
  int m_columns = 1;
};

}  // namespace engine
