#pragma once

#include <vector>

#include "board/Grid.h"

namespace astar {

enum class HeuristicType { MANHATTAN = 0, EUCLIDEAN = 1, OCTILE = 2, CHEBYSHEV = 3 };

// A grid position handed to the finder.
struct GridPoint {
  int x = 0;
  int y = 0;
  GridPoint() = default;
  GridPoint(int px, int py) : x(px), y(py) {}
};

// One entry of the finder's log of open and close operations.
struct FinderStep {
  int x = 0;
  int y = 0;
  bool isOpen = false;
  bool isClose = false;
  FinderStep() = default;
  FinderStep(int px, int py, bool pIsOpen, bool pIsClose)
      : x(px), y(py), isOpen(pIsOpen), isClose(pIsClose) {}
};

// A board cell and its place in the finder's grid, recorded by the game screen per merging block.
struct RouteRequest {
  int gameRow = 0;
  int gameCol = 0;
  int gridRow = 0;
  int gridCol = 0;
  RouteRequest() = default;
  RouteRequest(int pGameRow, int pGameCol, int pGridRow, int pGridCol)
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
  std::vector<Cell*> Find(GridPoint startPos, GridPoint endPos);
  static std::vector<Cell*> BackTrace(Cell* node, Cell* startNode);

  float Cost(float dx, float dy) const;
  static float Manhattan(float dx, float dy) { return dx + dy; }
  static float Euclidean(float dx, float dy);
  static float Chebyshev(float dx, float dy) { return dx > dy ? dx : dy; }
  static float Octile(float dx, float dy);

  std::vector<Cell*> openList;
  std::vector<FinderStep> closeList;
  Grid* grid;
  DiagonalMovement diagonalMovement;
  HeuristicType heuristicType;
};

}  // namespace astar
