/*
 * Searches a grid for a route between two cells and returns it as pointers into the grid. Find
 * resets the cells, then keeps taking the open cell with the smallest f, closes it and updates its
 * neighbours until it reaches the end or runs out of open cells. BackTrace then follows the parent
 * links to build the path. The costs, flags and links live in the cells themselves, so another
 * Find on the same grid overwrites them; closeList is only a log and decides nothing.
 */
#include "board/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace astar {

AStar::AStar(Grid& pGrid, DiagonalMovement pDiagonalMovement, HeuristicType pHeuristicType)
    : grid(&pGrid), diagonalMovement(pDiagonalMovement), heuristicType(pHeuristicType) {}

float AStar::Euclidean(float dx, float dy) {
  return std::sqrt(dx * dx + dy * dy);
}

// The shorter distance adds sqrt(2) - 1 per step to the longer one: dx = 1 and dy = 3 give about
// 0.41 + 3 = 3.41.
float AStar::Octile(float dx, float dy) {
  const float f = std::sqrt(2.0f) - 1.0f;
  return dx < dy ? f * dx + dy : f * dy + dx;
}

float AStar::Cost(float dx, float dy) const {
  switch (heuristicType) {
    case HeuristicType::MANHATTAN:
      return Manhattan(dx, dy);
    case HeuristicType::EUCLIDEAN:
      return Euclidean(dx, dy);
    case HeuristicType::CHEBYSHEV:
      return Chebyshev(dx, dy);
    case HeuristicType::OCTILE:
      return Octile(dx, dy);
  }
  // A value outside the enum estimates nothing, so f equals g.
  return 0;
}

std::vector<Cell*> AStar::Find(GridPoint startPos, GridPoint endPos) {
  std::vector<Cell*> result;
  openList.clear();
  closeList.clear();
  grid->Clear();
  if (!grid->Contains(startPos.x, startPos.y) || !grid->Contains(endPos.x, endPos.y)) {
    return result;
  }
  Cell* start = &grid->CellAt(startPos.x, startPos.y);
  Cell* end = &grid->CellAt(endPos.x, endPos.y);
  // A start cell that cannot be walked still keeps the last search's state; reset it here.
  start->parent = nullptr;
  start->g = start->h = start->f = 0;
  start->isClosed = false;

  openList.push_back(start);
  start->isOpened = true;
  closeList.emplace_back(start->x, start->y, true, start->isClosed);

  while (!openList.empty()) {
    Cell* node = openList.back();
    openList.pop_back();
    node->isClosed = true;
    closeList.emplace_back(node->x, node->y, node->isOpened, true);
    if (node->x == end->x && node->y == end->y) return BackTrace(node, start);

    for (Cell* neighbour : grid->WalkableNeighbours(*node, diagonalMovement)) {
      if (neighbour->isClosed) continue;
      const bool straight = neighbour->x == node->x || neighbour->y == node->y;
      const float ng = node->g + (straight ? 1.0f : 1.4f);
      // An open cell is updated only by a cheaper way in. It is already listed, so it is not
      // pushed again; the sort below moves it to its new place.
      if (neighbour->isOpened && ng >= neighbour->g) continue;
      neighbour->g = ng;
      neighbour->h = Cost(static_cast<float>(std::abs(neighbour->x - end->x)),
                          static_cast<float>(std::abs(neighbour->y - end->y)));
      neighbour->f = neighbour->g + neighbour->h;
      neighbour->parent = node;
      if (!neighbour->isOpened) {
        openList.push_back(neighbour);
        neighbour->isOpened = true;
        closeList.emplace_back(neighbour->x, neighbour->y, true, neighbour->isClosed);
      }
    }
    // Largest f first, so the node taken next (the last) has the smallest f.
    std::stable_sort(openList.begin(), openList.end(),
                     [](const Cell* a, const Cell* b) { return a->f > b->f; });
  }
  return result;
}

std::vector<Cell*> AStar::BackTrace(Cell* node, Cell* /*startNode*/) {
  std::vector<Cell*> path;
  // The start cell's null parent ends the walk, which runs from end to start and is reversed
  // afterwards.
  for (Cell* n = node; n != nullptr; n = n->parent)
    path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace astar
