#pragma once

#include <array>
#include <vector>

#include "board/CellDrop.h"
#include "core/BigNum.h"

// The rules of the board that need nothing but the cells: where a launched number lands, which
// cells merge, what a merge makes, how gravity packs the columns and which group the chain merges
// next. The board model applies them with its bookkeeping; the greedy player and the tests ask
// them what a drop would do.
struct BoardRules {
  static constexpr int kRows = 8;
  static constexpr int kCols = 5;
  static constexpr int kCellCount = kRows * kCols;

  // Row 0 is by the launcher, row 7 at the top; a cell index is row * kCols + col.
  using Cells = std::array<std::array<BigNum, kCols>, kRows>;

  static int Index(int row, int col) { return row * kCols + col; }
  static int Row(int index) { return index / kCols; }
  static int Col(int index) { return index % kCols; }
  static BigNum& At(Cells& cells, int index) { return cells[Row(index)][Col(index)]; }
  static const BigNum& At(const Cells& cells, int index) { return cells[Row(index)][Col(index)]; }

  // The row a number launched into col comes to rest in: the first empty row from the top down
  // to row 1, or row 0 when row 1 holds the same number; -1 when the column refuses it.
  static int LandingRow(const Cells& cells, int col, const BigNum& number);
  // The cells of equal numbers connected to index, index first, in the order they are found.
  static std::vector<int> GroupAt(const Cells& cells, int index);
  // What the target of a group of groupSize cells becomes: doubled once per pair.
  static BigNum MergedValue(const BigNum& target, int groupSize);
  // Packs every column towards the top; returns the blocks that moved.
  static std::vector<CellDrop> ApplyGravity(Cells& cells);
  // The cell the chain merges into next (the highest index with a group), or -1 when still.
  static int NextChainTarget(const Cells& cells);
  // The highest number on the board (1 for an empty board).
  static BigNum Highest(const Cells& cells);

  // What a drop of number into col would consume over its whole chain, counting merged cells
  // without the target; landingRow receives the row, -1 when refused. Elimination is left out.
  static int PredictMergedCells(Cells cells, const BigNum& number, int col, int& landingRow);
};
