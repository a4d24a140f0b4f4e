#pragma once

#include <vector>

#include "board/Grid.h"

namespace astar {

enum class HeuristicType { MANHATTAN = 0, EUCLIDEAN = 1, OCTILE = 2, CHEBYSHEV = 3 };

// A grid position handed to the finder.
struct AVec2 {
  int x = 0;
  int y = 0;
  AVec2() = default;
  AVec2(int px, int py) : x(px), y(py) {}
};

// One entry of the finder's log of open and close operations.
struct Opera {
  int x = 0;
  int y = 0;
  bool isOpen = false;
  bool isClose = false;
  Opera() = default;
  Opera(int px, int py, bool pIsOpen, bool pIsClose)
      : x(px), y(py), isOpen(pIsOpen), isClose(pIsClose) {}
};

// A board cell and its place in the finder's grid, recorded by the game screen per merging block.
struct sGridRMD {
  int gameRow = 0;
  int gameCol = 0;
  int gridRow = 0;
  int gridCol = 0;
  sGridRMD() = default;
  sGridRMD(int pGameRow, int pGameCol, int pGridRow, int pGridCol)
      : gameRow(pGameRow), gameCol(pGameCol), gridRow(pGridRow), gridCol(pGridCol) {}
};

// A small A* search over a Grid: finds the route a merging block slides along toward its merge
// target through the group's own cells. Made by the game screen for one merge; the grid it
// searches must outlive it. Routes are returned as pointers into the grid's nodes.
class AStar {
 public:
  AStar(Grid& pGrid, DiagonalMovement pDiagonalMovement, HeuristicType pHeuristicType);

  // The route from start to end, both included; empty when end cannot be reached or either
  // position lies outside the grid.
  std::vector<Node*> Find(AVec2 startPos, AVec2 endPos);
  static std::vector<Node*> BackTrace(Node* node, Node* startNode);

  float doCost(float dx, float dy) const;
  static float manhattan(float dx, float dy) { return dx + dy; }
  static float euclidean(float dx, float dy);
  static float chebyshev(float dx, float dy) { return dx > dy ? dx : dy; }
  static float octile(float dx, float dy);

  std::vector<Node*> openList;
  std::vector<Opera> closeList;
  Grid* grid;
  DiagonalMovement diagonalMovement;
  HeuristicType heuristicType;
};

}  // namespace astar
