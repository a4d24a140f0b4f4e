#pragma once

#include <cstdint>

#include "board/BoardModel.h"
#include "core/Event.h"

// Plays moves on a board model without a screen: each accepted drop calls the model in the
// order the game screen does (AddBlock, AdvanceQueue, Delete, then Down / AutoDelete after every
// step until the chain ends), settling each step at once where the screen would play its animation.
// The screen's own bookkeeping of a move (first-game guide columns, undo snapshot, coin award,
// dropped-number task, coin rising with the blocks) is done here too, so a headless game plays
// exactly like a shown one. Used by the sim command, the tests and the benchmarks; it subscribes
// to the model while it lives.
class MoveRunner {
 public:
  struct Result {
    int col = -1;           // the column played (the guide may have chosen it)
    int row = -1;           // landing row, -1 when the column refused the number
    int merges = 0;         // merges of the move's chain
    int mergedCells = 0;    // cells consumed by those merges
    bool gameOver = false;  // afterwards no column can take the current number
  };

  explicit MoveRunner(BoardModel& board);
  ~MoveRunner();
  MoveRunner(const MoveRunner&) = delete;
  MoveRunner& operator=(const MoveRunner&) = delete;

  // Drops the current number into column col (0..4) and settles the whole chain.
  Result Drop(int col);
  // Swaps two cells as the swap power-up does and settles the chain that follows.
  Result Swap(int idxA, int idxB);

  // What a drop into col would consume over its whole chain, from the board alone (no
  // elimination, no store); landingRow receives the row, -1 when refused.
  static int PreviewMergedCells(const BoardModel::MapData& map, const BigNum& current, int col,
                                int& landingRow);

  // The first-game guide's step, as the screen counts it.
  int GuideStep() const { return m_step; }

 private:
  enum class Next { None, Down, AutoDelete };
  void Settle();

  BoardModel& m_board;
  Next m_next = Next::None;
  int m_step = 0;
  int m_merges = 0;
  int m_mergedCells = 0;
  core::Event<const std::vector<int>&, int>::Handle m_deleteHandle = 0;
  core::Event<const std::vector<CellDrop>&>::Handle m_dropHandle = 0;
};
