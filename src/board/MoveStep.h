#pragma once

#include <functional>
#include <vector>

#include "board/BoardRules.h"
#include "board/CellDrop.h"
#include "core/BigNum.h"

// One thing that happened during a player's command, in the order it happened, with the board,
// score, queue and coin as they stood right after it. The game screen animates the steps one after
// the other; the model has already applied all of them.
struct MoveStep {
  enum class Kind {
    Launch,     // the current number leaves the launcher (column); the queue moved on
    Land,       // it comes to rest in cell with value; coinCollected when it landed on the coin
    NoMatch,    // the landed number found nothing to merge with: the move ends here
    Merge,      // cells (target first) slide into cell, which becomes value
    Settle,     // gravity moved drops; the coin rose with them
    Eliminate,  // numbers below value were cleared and the queue redealt: redraw everything
    Swap,       // the numbers of cell and other changed places
    Smash,      // the hammer cleared cell
    Double,     // cell was doubled to value
    Restore,    // the board, score and queue went back to before the last drop
    ClearRows,  // the continue cleared cells
    ChainEnd,   // the board is still: coinPlaced when a coin appeared, milestone reached
  };

  enum class Milestone { None, NewHighest, DoubleItOffer };

  Kind kind = Kind::Launch;
  int cell = -1;
  int other = -1;
  int column = -1;
  BigNum value;
  std::vector<int> cells;
  std::vector<CellDrop> drops;
  bool coinCollected = false;
  bool coinPlaced = false;
  Milestone milestone = Milestone::None;

  // The state right after the step.
  BoardRules::Cells board{};
  BigNum score;
  BigNum current;
  BigNum next;
  int coin = -1;

  // What the profile, tasks and achievements announced while the step was applied (gems, levels,
  // badges). Played with the step so that a level-up shows when its merge does.
  std::vector<std::function<void()>> notices;

  void PlayNotices() const {
    for (const auto& notice : notices)
      notice();
  }
};

// Why a command was refused: it does not apply to the board as it stands, the player cannot pay
// its price, or it has a price and the day's challenge buys nothing.
enum class Refusal { None, NotApplicable, CannotAfford, NotInDaysGame };

// What a command did: refused (nothing changed), or applied with its steps in order.
struct MoveReport {
  bool accepted = false;
  Refusal refusal = Refusal::NotApplicable;  // None once accepted
  int column = -1;                           // a drop's column
  int row = -1;                              // a drop's landing row
  std::vector<MoveStep> steps;

  int Merges() const;
  // Cells consumed by the merges, targets not counted.
  int MergedCells() const;
  // Every step's notices, for callers that show no steps.
  void PlayNotices() const;

  static MoveReport Refused(Refusal why) {
    MoveReport report;
    report.refusal = why;
    return report;
  }
};
