#pragma once

#include <cstddef>
#include <vector>

namespace astar {

enum class DiagonalMovement {
  ALWAYS = 1,
  NEVER = 2,
  IFATMOSTONEOBSTACLE = 3,
  ONLYWHENNOOBSTACLES = 4
};

// One cell of the path finder's grid with the search state of the last search. Owned by its Grid.
class Cell {
 public:
  Cell(int px, int py, bool walk) : x(px), y(py), isWalk(walk) {}

  int x = 0;
  int y = 0;
  float g = 0;
  float h = 0;
  float f = 0;
  bool isWalk = false;
  bool isOpened = false;
  bool isClosed = false;
  Cell* parent = nullptr;
};

// The rectangle of cells a merge route may use: nodes[x][y] is column x, row y. Built by the
// game screen for one merge group (only the group's cells walkable) and dropped afterwards.
class Grid {
 public:
  Grid(int pCol, int pRow);

  Cell& CellAt(int x, int y) {
    return nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
  }
  bool Contains(int x, int y) const { return x >= 0 && x < col && y >= 0 && y < row; }
  bool IsWalkable(int x, int y) const;
  void SetWalkable(int x, int y, bool value);
  // Resets the search state of every walkable node.
  void Clear();
  // The walkable neighbours of node under the movement rule.
  std::vector<Cell*> WalkableNeighbours(const Cell& node, DiagonalMovement diagonalMovement);

  int row = 0;
  int col = 0;
  std::vector<std::vector<Cell>> nodes;
};

}  // namespace astar
