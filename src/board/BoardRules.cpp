/*
 * Computes landings, merges and falls directly on a grid of cells, without views or stored state.
 * A move lands a number, merges the group of equal neighbours around it, lets the blocks fall,
 * then looks for the next group until none is left. PredictMergedCells runs that whole sequence on
 * its own copy of the board.
 */
#include "board/BoardRules.h"

#include <algorithm>

namespace {

// Flood fill over the four neighbours; group doubles as the visited list, which ends the
// recursion. An empty start cell leaves it empty.
void Collect(const BoardRules::Cells& cells, int index, std::vector<int>& group) {
  const BigNum& value = BoardRules::At(cells, index);
  if (value.IsZero()) return;
  if (std::find(group.begin(), group.end(), index) != group.end()) return;
  group.push_back(index);
  const int row = BoardRules::Row(index);
  const int col = BoardRules::Col(index);
  constexpr int kCols = BoardRules::kCols;
  const int neighbours[] = {
      col != 0 ? index - 1 : -1,
      col != kCols - 1 ? index + 1 : -1,
      index >= kCols ? index - kCols : -1,
      row < BoardRules::kRows - 1 ? index + kCols : -1,
  };
  for (int next : neighbours) {
    if (next >= 0 && BoardRules::At(cells, next) == value) Collect(cells, next, group);
  }
}

}  // namespace

int BoardRules::LandingRow(const Cells& cells, int col, const BigNum& number) {
  if (col < 0 || col >= kCols) return -1;
  for (int r = kRows - 1; r >= 0; --r) {
    if (r >= 1 && cells[r][col].IsZero()) return r;
    // Row 0 is open only to a number equal to the one in row 1: a full column topped by 8 takes
    // another 8 but refuses a 4 with -1.
    if (cells[1][col] == number) return 0;
  }
  return -1;
}

std::vector<int> BoardRules::GroupAt(const Cells& cells, int index) {
  std::vector<int> group;
  Collect(cells, index, group);
  return group;
}

BigNum BoardRules::MergedValue(const BigNum& target, int groupSize) {
  BigNum value = target;
  // Doubles once per pair, rounded up: groups of 2, 3, 4 and 5 double 1, 2, 2 and 3 times, so
  // three 4s become 16.
  for (int i = 0; i < groupSize - groupSize / 2; ++i)
    value = value * 2;
  return value;
}

std::vector<CellDrop> BoardRules::ApplyGravity(Cells& cells) {
  std::vector<CellDrop> drops;
  for (int col = 0; col < kCols; ++col) {
    int k = 0;
    for (int row = kRows - 1; row >= 0; --row) {
      if (cells[row][col].IsZero()) continue;
      // k counts the blocks already settled in this column: with blocks in rows 7 and 4, the first
      // stays and the second moves to row 6.
      const int dstRow = kRows - 1 - k;
      ++k;
      if (dstRow == row) continue;
      cells[dstRow][col] = cells[row][col];
      cells[row][col] = BigNum();
      drops.emplace_back(Index(row, col), Index(dstRow, col));
    }
  }
  return drops;
}

int BoardRules::NextChainTarget(const Cells& cells) {
  // Scans from the last cell back, so the lowest group is merged first.
  for (int index = kCellCount - 1; index >= 0; --index) {
    if (GroupAt(cells, index).size() > 1) return index;
  }
  return -1;
}

BigNum BoardRules::Highest(const Cells& cells) {
  // Starting from 1 makes an empty board report 1.
  BigNum best(1);
  for (const auto& row : cells) {
    for (const BigNum& cell : row) {
      if (cell > best) best = cell;
    }
  }
  return best;
}

int BoardRules::PredictMergedCells(Cells cells, const BigNum& number, int col, int& landingRow) {
  landingRow = LandingRow(cells, col, number);
  if (landingRow < 0) return 0;
  cells[landingRow][col] = number;
  int merged = 0;
  int target = Index(landingRow, col);
  // A landing without a match ends the move at once; only a merge starts the chain.
  while (true) {
    const std::vector<int> group = GroupAt(cells, target);
    if (group.size() <= 1) return merged;
    const BigNum value = MergedValue(At(cells, target), static_cast<int>(group.size()));
    for (int cell : group)
      At(cells, cell) = BigNum();
    At(cells, target) = value;
    // The target cell survives its merge, so a group of 3 counts as 2.
    merged += static_cast<int>(group.size()) - 1;
    ApplyGravity(cells);
    target = NextChainTarget(cells);
    if (target < 0) return merged;
  }
}
