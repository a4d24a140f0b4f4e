/*
 * Builds a grid of cells and finds which cells around a given one can be entered. Every cell
 * starts blocked, so a new grid yields no neighbours until SetWalkable opens some. The neighbour
 * list points into nodes, so its pointers hold only while the grid lives and nodes is not resized.
 */
#include "board/Grid.h"

namespace astar {

Grid::Grid(int pCol, int pRow) : row(pRow > 0 ? pRow : 0), col(pCol > 0 ? pCol : 0) {
  nodes.resize(static_cast<std::size_t>(col));
  for (int x = 0; x < col; ++x) {
    nodes[static_cast<std::size_t>(x)].reserve(static_cast<std::size_t>(row));
    for (int y = 0; y < row; ++y)
      nodes[static_cast<std::size_t>(x)].emplace_back(x, y, false);
  }
}

// Contains comes first, so a position off the grid, negative ones included, gives false and never
// indexes nodes.
bool Grid::IsWalkable(int x, int y) const {
  return Contains(x, y) && nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].isWalk;
}

void Grid::SetWalkable(int x, int y, bool value) {
  if (Contains(x, y)) CellAt(x, y).isWalk = value;
}

void Grid::Clear() {
  for (auto& column : nodes) {
    for (Cell& node : column) {
      // A cell blocked after a search keeps its old state until a Clear that finds it walkable.
      if (!node.isWalk) continue;
      node.g = node.h = node.f = 0;
      node.isOpened = node.isClosed = false;
      node.parent = nullptr;
    }
  }
}

std::vector<Cell*> Grid::WalkableNeighbours(const Cell& node, DiagonalMovement diagonalMovement) {
  const int x = node.x;
  const int y = node.y;
  std::vector<Cell*> neighbours;
  // Sides in the order above, right, below, left; corners between consecutive sides.
  const int sides[4][2] = {{x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
  bool open[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (IsWalkable(sides[i][0], sides[i][1])) {
      open[i] = true;
      neighbours.push_back(&CellAt(sides[i][0], sides[i][1]));
    }
  }
  if (diagonalMovement == DiagonalMovement::NEVER) return neighbours;

  const int corners[4][2] = {{x - 1, y + 1}, {x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y - 1}};
  // Corner i lies between side (i + 3) % 4 and side i.
  for (int i = 0; i < 4; ++i) {
    // Corner 0, at (x - 1, y + 1), has a = open[3], the left side, and b = open[0], the side at y
    // + 1.
    const bool a = open[(i + 3) % 4];
    const bool b = open[i];
    bool allowed = false;
    switch (diagonalMovement) {
      case DiagonalMovement::ALWAYS:
        allowed = true;
        break;
      case DiagonalMovement::IFATMOSTONEOBSTACLE:
        allowed = a || b;
        break;
      case DiagonalMovement::ONLYWHENNOOBSTACLES:
        allowed = a && b;
        break;
      case DiagonalMovement::NEVER:
        break;
    }
    if (allowed && IsWalkable(corners[i][0], corners[i][1])) {
      neighbours.push_back(&CellAt(corners[i][0], corners[i][1]));
    }
  }
  return neighbours;
}

}  // namespace astar
