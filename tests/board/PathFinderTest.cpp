/*
 * Runs searches and neighbour queries on small grids and compares the results with routes worked
 * out by hand. A test lists its walkable cells, MakeGrid builds the Grid from them, an AStar
 * finder works on that grid, and Route turns the returned Cell pointers into coordinates. The
 * route comparisons are ordered, so they fix the sequence of cells as well as the set. An empty
 * route stands for no way through.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "board/AStar.h"
#include "board/Grid.h"

namespace {

using astar::AStar;
using astar::DiagonalMovement;
using astar::Grid;
using astar::GridPoint;
using astar::HeuristicType;

using Cells = std::vector<std::pair<int, int>>;

// Cells left out keep the state a new Grid gives them, and the tests count on that being blocked:
// in WalledOffEndAndOutsidePositions only the missing (1,0) separates the two ends.
Grid MakeGrid(int cols, int rows, const Cells& walkable) {
  Grid grid(cols, rows);
  for (auto [x, y] : walkable)
    grid.SetWalkable(x, y, true);
  return grid;
}

Cells Route(const std::vector<astar::Cell*>& path) {
  Cells cells;
  for (const astar::Cell* node : path)
    cells.emplace_back(node->x, node->y);
  return cells;
}

// The distance must be exactly 1: a diagonal step has distance 2 and a repeated cell 0, so both
// fail.
bool Adjacent(std::pair<int, int> a, std::pair<int, int> b) {
  return std::abs(a.first - b.first) + std::abs(a.second - b.second) == 1;
}

TEST(PathFinder, StraightGroup) {
  Grid grid = MakeGrid(3, 1, {{0, 0}, {1, 0}, {2, 0}});
  AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
  EXPECT_EQ(Route(finder.Find(GridPoint(2, 0), GridPoint(0, 0))), (Cells{{2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(Route(finder.Find(GridPoint(1, 0), GridPoint(0, 0))), (Cells{{1, 0}, {0, 0}}));
  EXPECT_FALSE(finder.closeList.empty());
}

TEST(PathFinder, LShapeStaysInsideTheGroup) {
  // An L of four cells in a 2 x 3 box: (0,0) (0,1) (0,2) (1,2); (1,0) and (1,1) are outside.
  Grid grid = MakeGrid(2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 2}});
  AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
  const Cells route = Route(finder.Find(GridPoint(1, 2), GridPoint(0, 0)));
  EXPECT_EQ(route, (Cells{{1, 2}, {0, 2}, {0, 1}, {0, 0}}));
  for (size_t i = 1; i < route.size(); ++i)
    EXPECT_TRUE(Adjacent(route[i - 1], route[i]));
}

TEST(PathFinder, ShortestRoutesInAWindingGroup) {
  // A U-shape: the straight line is blocked, the route goes around in 6 steps.
  Grid grid = MakeGrid(3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}});
  AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
  const Cells route = Route(finder.Find(GridPoint(0, 0), GridPoint(2, 0)));
  ASSERT_EQ(route.size(), 7u);
  for (size_t i = 1; i < route.size(); ++i)
    EXPECT_TRUE(Adjacent(route[i - 1], route[i]));
  // Searches on one grid are independent of each other.
  EXPECT_EQ(Route(finder.Find(GridPoint(0, 2), GridPoint(0, 0))).size(), 3u);
  // Route copied the coordinates, so the first result can still be compared here after further
  // searches.
  EXPECT_EQ(Route(finder.Find(GridPoint(0, 0), GridPoint(2, 0))), route);
}

TEST(PathFinder, StartIsEnd) {
  Grid grid = MakeGrid(2, 2, {{1, 1}});
  AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
  // The route holds its one cell, which keeps it distinct from the empty result for no route.
  EXPECT_EQ(Route(finder.Find(GridPoint(1, 1), GridPoint(1, 1))), (Cells{{1, 1}}));
}

TEST(PathFinder, WalledOffEndAndOutsidePositions) {
  Grid grid = MakeGrid(3, 1, {{0, 0}, {2, 0}});
  AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
  EXPECT_TRUE(finder.Find(GridPoint(0, 0), GridPoint(2, 0)).empty());
  EXPECT_TRUE(finder.Find(GridPoint(-1, 0), GridPoint(2, 0)).empty());
  EXPECT_TRUE(finder.Find(GridPoint(0, 0), GridPoint(3, 0)).empty());
  EXPECT_FALSE(grid.IsWalkable(5, 5));
  EXPECT_FALSE(grid.Contains(3, 0));
  EXPECT_TRUE(grid.Contains(2, 0));
}

TEST(PathFinder, NeighbourRules) {
  Grid grid(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      grid.SetWalkable(x, y, true);
  const astar::Cell& centre = grid.CellAt(1, 1);
  const Cells sides = Route(grid.WalkableNeighbours(centre, DiagonalMovement::NEVER));
  EXPECT_EQ(sides, (Cells{{1, 2}, {2, 1}, {1, 0}, {0, 1}}));
  EXPECT_EQ(grid.WalkableNeighbours(centre, DiagonalMovement::ALWAYS).size(), 8u);
  // With these two blocked, the sides (1,0) and (0,1) remain. Corner (0,0) has no blocked side
  // next to it, (2,0) and (0,2) have one each and (2,2) has two, so the strict rule gives 2 + 1 =
  // 3 and the looser one 2 + 3 = 5.
  grid.SetWalkable(1, 2, false);
  grid.SetWalkable(2, 1, false);
  // Corner (2,2) sits between two blocked sides.
  EXPECT_EQ(grid.WalkableNeighbours(centre, DiagonalMovement::ONLYWHENNOOBSTACLES).size(), 3u);
  EXPECT_EQ(grid.WalkableNeighbours(centre, DiagonalMovement::IFATMOSTONEOBSTACLE).size(), 5u);
}

TEST(PathFinder, Heuristics) {
  Grid grid(1, 1);
  // Cost takes the two offsets, so a 1 x 1 grid is enough. For 3 and 4 the results are the sum,
  // the root of 9 + 16, the larger offset, and three diagonal steps plus one straight step.
  EXPECT_FLOAT_EQ(AStar(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN).Cost(3, 4), 7);
  EXPECT_FLOAT_EQ(AStar(grid, DiagonalMovement::NEVER, HeuristicType::EUCLIDEAN).Cost(3, 4), 5);
  EXPECT_FLOAT_EQ(AStar(grid, DiagonalMovement::NEVER, HeuristicType::CHEBYSHEV).Cost(3, 4), 4);
  EXPECT_NEAR(AStar(grid, DiagonalMovement::NEVER, HeuristicType::OCTILE).Cost(3, 4),
              3 * 1.41421356 + 1, 1e-4);
}

}  // namespace
