#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardRules.h"
#include "board/CellDrop.h"
#include "board/MoveStep.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "core/Random.h"
#include "engine/Component.h"
#include "progress/GameTypes.h"

class ReplayRecorder;
struct Replay;
struct ReplayState;

// Where the game in play stands. A pause (a popup over the board, a power-up being aimed) is no
// state of its own: it can stop any of them, a level-up over a full board included.
enum class GameState {
  Ready,  // dealt; no number launched yet, so the power-ups wait
  Playing,
  OutOfMoves,  // no column takes the current number: the game-over flow is due, or the
               // continue's power-up is still to be aimed
  GameOver,    // the continue or the game-over dialog is up
};

// What a press of a power-up button did.
enum class PowerUpPress { Chosen, PutAway, CannotAfford, NotInDaysGame };

// The model of the puzzle: the 8 × 5 board of numbers, the next-number queue, the score and the
// best score, the state of the game in play, the coin cell and the milestone state of a chain.
// Its state is its own: the screens change it only through its commands. Every player command
// (drop, swap, hammer, undo, continue, double-it) is one call that applies the rules completely,
// saves the result in one store transaction and reports what happened as steps, or why it was
// refused; the game screen animates the steps and never changes the model while they play. It
// lives as a component on the game screen's node (one per world, reached through GetInstance) and
// knows no view. It records every game's commands in a replay (ReplayRecorder) and keeps the
// random source's state with the saved game, so that a resumed game draws what it would have
// drawn. Its code: BoardModel.cpp (lifecycle, rules, queue), BoardCommands.cpp (the commands and
// the game's state), BoardSaving.cpp (the saved game and the replay).
class BoardModel : public engine::Component {
 public:
  static constexpr int CONSTANT_MAP_ROW = BoardRules::kRows;
  static constexpr int CONSTANT_MAP_COL = BoardRules::kCols;
  static constexpr int kCellCount = BoardRules::kCellCount;
  static constexpr int kQueueSize = 5;
  // The queue slots of the current and the next number.
  static constexpr int kCurrentSlot = 2;
  static constexpr int kNextSlot = 3;
  // The identifier of this game in every saved-game and score record.
  static constexpr int32_t kGameId = 2;
  // Continues offered before a full board ends the game without asking.
  static constexpr int kContinueLimit = 1000;

  using MapData = BoardRules::Cells;

  BoardModel();
  ~BoardModel() override;

  // The live board of the current world, or null when no game screen exists.
  static BoardModel* GetInstance();

  // --- addressing (no bounds checks: callers pass valid cells)
  static int GetIndex(int row, int col) { return BoardRules::Index(row, col); }
  static int GetRow(int index) { return BoardRules::Row(index); }
  static int GetCol(int index) { return BoardRules::Col(index); }
  // A neighbouring cell, or -1 at the edge of the board.
  static int GetLeftIdx(int row, int col);
  static int GetRightIdx(int row, int col);
  static int GetUpIdx(int row, int col);
  static int GetDownIdx(int row, int col);

  BigNum GetNumber(int row, int col) const { return m_cells[row][col]; }
  BigNum GetNumber(int index) const { return BoardRules::At(m_cells, index); }

  // --- the player's commands
  // Every command that costs gems is refused (Refusal::CannotAfford, nothing changed) when the
  // player cannot pay its price.
  // Launches the current number into column (0..4); refused when the column is full.
  MoveReport Drop(int column);
  // Exchanges the numbers of two cells and settles the chain that follows; pays price.
  MoveReport Swap(int cellA, int cellB, int32_t price);
  // Smashes the block in cell and settles the chain that follows; pays price.
  MoveReport Hammer(int cell, int32_t price);
  // Puts the board, score and queue back as they were before the last drop; pays price.
  // Refused unless the last command was a drop (another command since would be undone with it).
  MoveReport Undo(int32_t price);
  bool CanUndo() const { return m_canUndo; }
  // The continue after a full board: clears the three rows from cell's row up.
  MoveReport ClearRowsFrom(int cell);
  // Doubles the block in cell (the offer's new highest) and settles; refused without a block.
  MoveReport DoubleIt(int cell, int32_t price);
  // Whether the player's gems cover price.
  bool CanPay(int32_t price) const;
  // The test every paid command makes before it changes anything: None when price may be paid.
  Refusal PriceRefusal(int32_t price) const;

  // --- the day's challenge
  // The rules of a day's game: nothing is bought (a command with a price is refused with
  // Refusal::NotInDaysGame), a full board offers no continue, and the game leaves the player's
  // best score, record games, daily tasks and second chance alone.
  void SetDayRules(bool on) { m_dayRules = on; }
  bool DayRules() const { return m_dayRules; }

  // --- power-ups
  // A power-up button: with none chosen, chooses kind when the player can pay its price (the
  // board then waits for the blocks it is used on; nothing is paid before that); with one chosen,
  // puts it away.
  PowerUpPress PressPowerUp(PowerUps kind, int32_t price);
  // Puts the chosen power-up away; the board plays on.
  void LeavePowerUp();
  // A block was tapped for the chosen power-up: a board out of moves is in play again.
  void AimPowerUp();
  // The power-up chosen (PowerUps as int), 0 when none is.
  int SelectedPowerUp() const { return m_selectedPowerUp; }
  // The power-up button pressed last: the one the overlay explains and a block tap uses.
  PowerUps PowerUpKind() const { return m_powerUpKind; }
  // The buttons take presses once the game has begun and until it is over.
  bool PowerUpsOpen() const {
    return m_state == GameState::Playing || m_state == GameState::OutOfMoves;
  }

  // --- the state of the game in play
  GameState State() const { return m_state; }
  // The first number was launched (or the tips put away): the game is under way.
  void StartPlaying();
  // Stops the game under a popup or a chosen power-up; drops wait until Resume.
  void Pause();
  void Resume();
  bool IsPaused() const { return m_paused; }
  // No column takes the current number.
  void RunOutOfMoves();
  // Out of moves or over: the overlay keeps a power-up chosen on such a board.
  bool IsOutOfMoves() const {
    return m_state == GameState::OutOfMoves || m_state == GameState::GameOver;
  }
  // The game-over flow begins; true while a continue may still be offered (it is counted).
  bool EnterGameOver();
  bool IsGameOver() const { return m_state == GameState::GameOver; }
  int ContinuesOffered() const { return m_continuesOffered; }
  // The game-over dialog is up: the next full board offers continues afresh.
  void ResetContinuesOffered() { m_continuesOffered = 0; }
  // Pays the continue's price in gems; refused (nothing paid) when the player cannot.
  Refusal PayForContinue(int32_t price);
  // The continue that hands the player a power-up on the full board; refused when the player
  // cannot pay for that power-up. The board stays out of moves until the power-up is aimed.
  Refusal ContinueWithPowerUp(int32_t price);
  // The player earned a continue paid with paidWith ("gems", "ad", "gameover-ad"): the screen
  // clears rows (ContinueGranted) and then resumes with ResumeAfterContinue.
  void GrantContinue(std::string paidWith);
  void ResumeAfterContinue();
  // The game is given up: its score is gone before the next one is dealt.
  void ForgetScore() { m_score = BigNum(); }

  // The screen shows the steps of each command: the announcements of the profile, tasks and
  // achievements then travel with the steps instead of being raised while the rules run.
  void SetAnnouncesWithSteps(bool on) { m_announcesWithSteps = on; }

  // --- lifecycle
  void StartNewGame();
  void StartGameContinue();
  // The saved game in the store was replaced (the second chance put a kept game back): loads it
  // as StartGameContinue does and has the screen draw it afresh.
  void ReloadSavedGame();
  void InitMap();
  void FinishGuide();

  // --- rules used by the commands (public for the tests)
  // A new highest number: counts it and, past the threshold, clears the small numbers from the
  // board and the queue (every third time it only celebrates).
  void EliminationAndIncrement(const BigNum& number);
  void RandomCoinPosition();
  BigNum GetMapMaxNumber() const;
  bool IsBoardEmpty() const;
  // No column can take the current number (every row-1 cell holds a different number).
  bool IsBoardFull() const;

  // --- next-number queue
  BigNum CurrentNumber() const { return m_queue[kCurrentSlot]; }
  BigNum NextNumber() const { return m_queue[kNextSlot]; }
  void AdvanceQueue();
  BigNum DrawNumber();
  BigNum DrawWeightedNumber();

  // --- persistence
  void SaveGame();
  // Reads the stored board; false (board left unchanged) when the text is not a whole board.
  bool LoadLocalData();
  // The stored texts: cells or slots in storage form joined by commas. The readers give nothing
  // for a text that is not whole (fewer than 40 cells, a piece that is no number, a negative one).
  static std::string MapToText(const MapData& cells);
  static std::optional<MapData> MapFromText(std::string_view text);
  static std::string QueueToText(const std::vector<BigNum>& slots);
  static std::optional<std::vector<BigNum>> QueueFromText(std::string_view text);

  // Reseeds the model's own source (new games reseed it from the world's shared source).
  void SetSeed(uint64_t seed);
  // The number source's state as the saved game keeps it; a state it cannot read is refused.
  std::string NumberSourceState() const { return m_numberSource.SaveState(); }
  bool SetNumberSourceState(const std::string& state) { return m_numberSource.RestoreState(state); }
  uint64_t NumberSourceSeed() const { return m_numberSource.GetSeed(); }

  // --- replay
  const Replay& CurrentReplay() const;
  const ReplayRecorder& Replays() const { return *m_replay; }
  // The state the replay compares, as the model holds it now.
  ReplayState CurrentState() const;
  // Puts a recorded state in place (a replay's start) and saves it; false (nothing changed) when
  // one of its texts is unreadable.
  bool PutState(const ReplayState& state);

  // --- properties
  const MapData& Map() const { return m_cells; }
  const std::vector<BigNum>& Queue() const { return m_queue; }
  BigNum Score() const { return m_score; }
  BigNum MaxScore() const { return m_maxScore; }
  int CoinCell() const { return m_coinIndex; }
  bool IsFinishGuide() const { return m_isFinishGuide; }
  // The highest number the game has made.
  BigNum HighestReached() const { return m_highestReached; }
  // The last drop's undo snapshot.
  const MapData& UndoCells() const { return m_undoCells; }
  BigNum UndoCurrent() const { return m_undoCurrent; }
  // The milestone flags of the chain in play.
  bool NumbersEliminated() const { return m_numbersEliminated; }
  bool OffersDoubleIt() const { return m_offersDoubleIt; }
  // A new highest past the threshold that only celebrates (no numbers were cleared); the popup
  // that shows it takes the flag.
  bool OnlyCelebrates() const { return m_onlyCelebrates; }
  bool TakeOnlyCelebrates() { return std::exchange(m_onlyCelebrates, false); }

  // --- arranging a position without the rules (tests, benchmarks, pictured states)
  void SetNumber(int row, int col, const BigNum& value) { m_cells[row][col] = value; }
  void SetNumber(int index, const BigNum& value) { BoardRules::At(m_cells, index) = value; }
  void SetCells(const MapData& cells) { m_cells = cells; }
  void SetQueueSlot(int slot, const BigNum& value) { m_queue[slot] = value; }
  void SetCoinCell(int cell) { m_coinIndex = cell; }
  void SetScore(const BigNum& score) { m_score = score; }
  void SetMaxScore(const BigNum& score) { m_maxScore = score; }
  void SetHighestReached(const BigNum& number) { m_highestReached = number; }
  void SetOnlyCelebrates(bool on) { m_onlyCelebrates = on; }
  void SetNumbersEliminated(bool on) { m_numbersEliminated = on; }

  // Raised after a new game was dealt (true) or the saved game was loaded again (false).
  core::Event<bool> GameLoaded;
  // Raised by GrantContinue.
  core::Event<> ContinueGranted;
  // Raised by every command the rules applied, once it is saved and in the replay (a refused one
  // raises nothing).
  core::Event<const MoveReport&> CommandApplied;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  class Command;

  BigNum Threshold() const;
  void InitNewGame();
  void LoadMapData();
  // Places the current number in column; returns the row, -1 when refused.
  int AddBlock(int col);
  void AddScore(const BigNum& number);
  void ClearQueue();
  void DealQueue();
  void LoadQueue();
  void LoadSavedQueue();
  // The flags of a game in play, as a game (new or resumed) starts.
  void ResetRunFlags();
  // A saved game whose board text is not a whole board is treated as absent.
  void CheckSavedGame(bool resuming);
  bool ResumesSavedGame() const;

  // The merge of the group at target; false when it stands alone.
  bool MergeAt(int target, Command& command);
  // Gravity, then merge after merge until the board is still, then the chain's end.
  void SettleChain(Command& command);
  void EndChain(Command& command);
  void RiseCoin();
  void DoubleHighestPopUp(const BigNum& number, int current);

  // The stored random source and coin of the saved game; a damaged source is seeded afresh.
  void LoadSavedRandomAndCoin();
  // Goes on with the saved game's replay (or begins one when it has none).
  void ContinueReplay();
  void BeginReplay();
  // The game in play raised the best score: its replay is kept for good.
  void KeepAsRecord();
  // Removes replays beyond the kept number, never a record game's or a game that may go on.
  void KeepReplaysWithin();
  std::string NewReplayName() const;
  void Record(struct ReplayCommand command);

  MapData m_cells{};
  std::vector<BigNum> m_queue;  // slot 2 is current, slot 3 next
  BigNum m_score;
  BigNum m_maxScore;
  // Draws the queue's numbers and the coin's cell; kept with the saved game.
  core::Random m_numberSource;
  GameState m_state = GameState::Ready;
  bool m_paused = false;
  bool m_isFinishGuide = false;
  int m_coinIndex = -1;
  int m_continuesOffered = 0;
  int m_selectedPowerUp = 0;
  PowerUps m_powerUpKind = PowerUps::Swap;

  // Milestone state of the chain.
  BigNum m_highestReached;
  BigNum m_milestoneNumber;
  BigNum m_numberToDouble;
  int m_doubleCell = -1;
  bool m_numbersEliminated = false;
  bool m_offersDoubleIt = false;
  bool m_onlyCelebrates = false;

  // The undo snapshot of the last drop.
  MapData m_undoCells{};
  BigNum m_undoScore;
  BigNum m_undoCurrent;
  BigNum m_undoNext;

  std::unique_ptr<ReplayRecorder> m_replay;
  std::string m_continuePayment;
  std::string m_recordGame;  // the game last kept as a record
  bool m_loadedSavedGame = false;
  bool m_savedGameUnreadable = false;
  bool m_announcesWithSteps = false;
  bool m_canUndo = false;
  bool m_dayRules = false;
  Command* m_command = nullptr;
};
