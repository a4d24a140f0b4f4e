/*
 * Carries out the player's moves and steps the game through its states. A move is checked first
 * and turned away before anything is changed or paid; then a Command is opened, the board changes,
 * steps are recorded and, where blocks may fall or merge, SettleChain plays out the consequences.
 * The move is then logged for the replay, and Finish saves the game and hands over the report. The
 * Command must live through all of this, because its transaction covers the writes and each Record
 * copies the board as it stands at that moment.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <utility>

#include "board/BoardCommand.h"
#include "board/ReplayLog.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/SecondChance.h"
#include "progress/StoredFlags.h"

using board_model::Prefs;

int MoveReport::Merges() const {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const MoveStep& step) {
    return step.kind == MoveStep::Kind::Merge;
  }));
}

// Counts the blocks that disappear: a merge of four cells adds 3, since one cell keeps the merged
// block.
int MoveReport::MergedCells() const {
  int cells = 0;
  for (const MoveStep& step : steps) {
    if (step.kind == MoveStep::Kind::Merge) cells += static_cast<int>(step.cells.size()) - 1;
  }
  return cells;
}

void MoveReport::PlayNotices() const {
  for (const MoveStep& step : steps)
    step.PlayNotices();
}

// --- the player's commands

MoveReport BoardModel::Drop(int column) {
  // Copied before AddBlock, which already puts the block on the board; these become the undo state
  // once the drop is accepted.
  const MapData before = m_cells;
  const BigNum beforeCurrent = CurrentNumber();
  const BigNum beforeNext = NextNumber();
  const BigNum beforeScore = m_score;
  if (column < 0 || column >= CONSTANT_MAP_COL) return {};
  const int row = AddBlock(column);
  if (row < 0) return {};

  Command command(*this);
  command.Report().column = column;
  command.Report().row = row;
  const int index = GetIndex(row, column);
  const BigNum number = GetNumber(index);
  {
    // Record returns a reference into the steps vector, and a later Record may move its elements,
    // so the reference is kept inside this block.
    MoveStep& launch = command.Record(MoveStep::Kind::Launch);
    launch.column = column;
    launch.cell = index;
    launch.value = number;
  }
  AdvanceQueue();
  // The Launch step was recorded with the queue as it was before the drop, so its two numbers are
  // replaced with the advanced ones.
  command.Report().steps.back().current = CurrentNumber();
  command.Report().steps.back().next = NextNumber();

  m_undoCells = before;
  m_canUndo = true;
  m_undoCurrent = beforeCurrent;
  m_undoNext = beforeNext;
  m_undoScore = beforeScore;
  const bool onCoin = index == m_coinIndex;
  if (onCoin) {
    PlayerProfile::GetInstance().AddGems(1, true, AnimGemPosition::Custom);
    // Taken off before the Land step is recorded, so that step's state already shows no coin.
    m_coinIndex = -1;
  }
  if (!m_dayRules) DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(1), true);
  {
    MoveStep& land = command.Record(MoveStep::Kind::Land);
    land.cell = index;
    land.value = number;
    land.coinCollected = onCoin;
  }
  // Without a merge nothing else moves: SettleChain is skipped, and with it the chain's end, where
  // a new coin may be placed or a milestone reported.
  if (MergeAt(index, command)) {
    SettleChain(command);
  } else {
    command.Record(MoveStep::Kind::NoMatch).cell = index;
  }
  StoredFlags::HighestNumberInMap(GetMapMaxNumber().ToString());
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Drop;
  played.column = column;
  played.row = row;
  Record(std::move(played));
  // The kept game waits for the main game's drops, not the day's.
  if (!m_dayRules) SecondChance::CountDrop();
  return command.Finish();
}

MoveReport BoardModel::Swap(int cellA, int cellB, int32_t price) {
  if (const Refusal why = PriceRefusal(price); why != Refusal::None)
    return MoveReport::Refused(why);
  if (cellA < 0 || cellA >= kCellCount || cellB < 0 || cellB >= kCellCount || cellA == cellB)
    return {};
  // Swapping an empty cell or two equal numbers is turned down here, before any gems are spent.
  if (GetNumber(cellA).IsZero() || GetNumber(cellB).IsZero() ||
      GetNumber(cellA) == GetNumber(cellB))
    return {};
  Command command(*this);
  // The undo state dates from before the last drop, so restoring it would also wipe out this paid
  // move.
  m_canUndo = false;
  std::swap(BoardRules::At(m_cells, cellA), BoardRules::At(m_cells, cellB));
  m_selectedPowerUp = static_cast<int>(PowerUps::Swap);
  // Spent before Record, so that anything announced by the payment while announcements are held
  // goes with the Swap step.
  PlayerProfile::GetInstance().SpendGems(price);
  MoveStep& swap = command.Record(MoveStep::Kind::Swap);
  swap.cell = cellA;
  swap.other = cellB;
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Swap;
  played.cell = cellA;
  played.other = cellB;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::Hammer(int cell, int32_t price) {
  if (const Refusal why = PriceRefusal(price); why != Refusal::None)
    return MoveReport::Refused(why);
  if (cell < 0 || cell >= kCellCount || GetNumber(cell).IsZero()) return {};
  Command command(*this);
  m_canUndo = false;
  SetNumber(cell, BigNum());
  PlayerProfile::GetInstance().SpendGems(price);
  command.Record(MoveStep::Kind::Smash).cell = cell;
  // The emptied cell lets blocks move, which can bring equal numbers together and start merges.
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Hammer;
  played.cell = cell;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::Undo(int32_t price) {
  if (!m_canUndo) return {};
  if (const Refusal why = PriceRefusal(price); why != Refusal::None)
    return MoveReport::Refused(why);
  Command command(*this);
  // One undo per drop: only the next Drop sets this again. The board returns to a state that had
  // already settled, so no chain is run.
  m_canUndo = false;
  m_powerUpKind = PowerUps::Undo;
  m_selectedPowerUp = static_cast<int>(PowerUps::Undo);
  m_cells = m_undoCells;
  m_score = m_undoScore;
  m_queue[kCurrentSlot] = m_undoCurrent;
  m_queue[kNextSlot] = m_undoNext;
  PlayerProfile::GetInstance().SpendGems(price);
  command.Record(MoveStep::Kind::Restore);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Undo;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::ClearRowsFrom(int cell) {
  if (cell < 0 || cell >= kCellCount) return {};
  Command command(*this);
  m_canUndo = false;
  std::vector<int> cleared;
  const int row = GetRow(cell);
  // Clears up to three rows, starting at the cell's own: row 2 clears 2, 3 and 4. From row 6 on
  // the end stays at 8, so row 6 clears only 6 and 7, within the board's height.
  const int end = std::min(row, 5) + 3;
  for (int r = row; r < end && r < CONSTANT_MAP_ROW; ++r) {
    for (int c = 0; c < CONSTANT_MAP_COL; ++c) {
      m_cells[r][c] = BigNum();
      cleared.push_back(GetIndex(r, c));
    }
  }
  command.Record(MoveStep::Kind::ClearRows).cells = std::move(cleared);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Continue;
  played.cell = cell;
  // No price is taken here, because the continue was settled beforehand; the replay only notes
  // how, with gems when nothing else was named.
  played.paidWith = m_continuePayment.empty() ? "gems" : m_continuePayment;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::DoubleIt(int cell, int32_t price) {
  // The offer asks for the price before it looks for the block.
  if (const Refusal why = PriceRefusal(price); why != Refusal::None)
    return MoveReport::Refused(why);
  if (cell < 0 || cell >= kCellCount || GetNumber(cell).IsZero()) return {};
  Command command(*this);
  m_canUndo = false;
  const BigNum doubled = GetNumber(cell) * 2;
  SetNumber(cell, doubled);
  // Doubling can reach the elimination threshold. The smaller blocks are then cleared and an
  // Eliminate step may be recorded ahead of the Double step.
  EliminationAndIncrement(doubled);
  PlayerProfile::GetInstance().SpendGems(price);
  MoveStep& step = command.Record(MoveStep::Kind::Double);
  step.cell = cell;
  step.value = doubled;
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::DoubleIt;
  played.cell = cell;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

bool BoardModel::CanPay(int32_t price) const {
  return PlayerProfile::GetInstance().CanAfford(price);
}

Refusal BoardModel::PriceRefusal(int32_t price) const {
  // Only a price above zero is barred in the day's game; a free power-up goes on to the ordinary
  // check.
  if (m_dayRules && price > 0) return Refusal::NotInDaysGame;
  return CanPay(price) ? Refusal::None : Refusal::CannotAfford;
}

// --- power-ups and the state of the game

PowerUpPress BoardModel::PressPowerUp(PowerUps kind, int32_t price) {
  m_powerUpKind = kind;
  // Any press while a power-up is chosen puts it away, even a press on a different one; 0 means
  // none is chosen.
  if (m_selectedPowerUp != 0) {
    // Nothing was paid for the choice, so putting it away is free.
    LeavePowerUp();
    return PowerUpPress::PutAway;
  }
  if (m_dayRules && price > 0) return PowerUpPress::NotInDaysGame;
  if (!CanPay(price)) return PowerUpPress::CannotAfford;
  m_selectedPowerUp = static_cast<int>(kind);
  m_paused = true;
  return PowerUpPress::Chosen;
}

void BoardModel::LeavePowerUp() {
  m_selectedPowerUp = 0;
  m_paused = false;
}

void BoardModel::AimPowerUp() {
  if (m_state == GameState::OutOfMoves) m_state = GameState::Playing;
}

void BoardModel::StartPlaying() {
  if (m_state == GameState::Ready) m_state = GameState::Playing;
}

void BoardModel::Pause() {
  m_paused = true;
}

void BoardModel::Resume() {
  m_paused = false;
}

void BoardModel::RunOutOfMoves() {
  // GameOver is left alone, so a late call cannot take a finished game back to OutOfMoves.
  if (m_state == GameState::Ready || m_state == GameState::Playing) m_state = GameState::OutOfMoves;
}

bool BoardModel::EnterGameOver() {
  if (!IsOutOfMoves()) return false;
  m_state = GameState::GameOver;
  // The state is GameOver by now even when no continue is offered; true means that one may be, and
  // it counts towards the limit.
  if (m_dayRules || m_continuesOffered >= kContinueLimit) return false;
  ++m_continuesOffered;
  return true;
}

Refusal BoardModel::PayForContinue(int32_t price) {
  if (m_dayRules) return Refusal::NotInDaysGame;
  if (!CanPay(price)) return Refusal::CannotAfford;
  PlayerProfile::GetInstance().SpendGems(price);
  return Refusal::None;
}

Refusal BoardModel::ContinueWithPowerUp(int32_t price) {
  if (m_dayRules) return Refusal::NotInDaysGame;
  // Only checks that the price can be met. Nothing is spent here, unlike in PayForContinue; the
  // power-up's own command charges it.
  if (!CanPay(price)) return Refusal::CannotAfford;
  // AimPowerUp leads back to Playing only from OutOfMoves, so the state has to step back from
  // GameOver first.
  if (m_state == GameState::GameOver) m_state = GameState::OutOfMoves;
  m_continuePayment = "powerup";
  return Refusal::None;
}

void BoardModel::GrantContinue(std::string paidWith) {
  // Stored before the event is raised, so a listener that clears rows at once finds the payment
  // for its replay entry.
  m_continuePayment = std::move(paidWith);
  ContinueGranted.Raise();
}

void BoardModel::ResumeAfterContinue() {
  m_state = GameState::Playing;
}
