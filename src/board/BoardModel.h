#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
// The model of the puzzle: the 8 × 5 board of numbers, the next-number queue, the score and the
// best score, the flags of the running game, the coin cell and the milestone state of a chain.
// Every player command (drop, swap, hammer, undo, continue, double-it) is one call that applies
// the rules completely, saves the result in one store transaction and reports what happened as
// steps; the game screen animates the steps and never changes the model while they play. It lives
// as a component on the game screen's node (one per world, reached through GetInstance) and knows
// no view. It records every game's commands in a replay (ReplayRecorder) and keeps the random
// source's state with the saved game, so that a resumed game draws what it would have drawn.
class BoardModel : public engine::Component {
 public:
  static constexpr int CONSTANT_MAP_ROW = BoardRules::kRows;
  static constexpr int CONSTANT_MAP_COL = BoardRules::kCols;
  static constexpr float CONSTANT_CELL_WIDTH = 110.0f;
  static constexpr float CONSTANT_CELL_HEIGHT = 110.0f;
  static constexpr int kCellCount = BoardRules::kCellCount;
  static constexpr int kQueueSize = 5;
  // The queue slots of the current and the next number.
  static constexpr int kCurrentSlot = 2;
  static constexpr int kNextSlot = 3;
  // The identifier of this game in every saved-game and score record.
  static constexpr int32_t kGameId = 2;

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

  BigNum GetNumber(int row, int col) const { return map[row][col]; }
  BigNum GetNumber(int index) const { return BoardRules::At(map, index); }
  void setNumber(int row, int col, const BigNum& value) { map[row][col] = value; }
  void setNumber(int index, const BigNum& value) { BoardRules::At(map, index) = value; }

  // --- the player's commands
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
  void InitNewGame();
  void LoadMapData();
  void FinishGuide();

  // --- rules used by the commands (public for the tests)
  // Places the current number in column; returns the row, -1 when refused.
  int AddBlock(int col);
  void AddScore(const BigNum& number);
  // A new highest number: counts it and, past the threshold, clears the small numbers from the
  // board and the queue (every third time it only celebrates).
  void EliminationAndIncrement(const BigNum& number);
  void RandomCoinPosition();
  BigNum GetMapMaxNumber() const;
  bool IsBoardEmpty() const;
  // No column can take the current number (every row-1 cell holds a different number).
  bool IsBoardFull() const;

  // --- next-number queue
  void ClearQueue();
  void DealQueue();
  void LoadQueue();
  void LoadSavedQueue();
  BigNum CurrentNumber() const { return queue[kCurrentSlot]; }
  BigNum NextNumber() const { return queue[kNextSlot]; }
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

  // --- replay
  // What paid for the continue that follows ("gems", "ad", "gameover-ad"; "powerup" marks the
  // swap or hammer that follows). Said by the dialog that grants the continue.
  void NoteContinuePayment(std::string what) { m_continuePayment = std::move(what); }
  const Replay& CurrentReplay() const;
  ReplayRecorder& Replays() { return *m_replay; }
  // The state the replay compares, as the model holds it now.
  ReplayState CurrentState() const;
  // Puts a recorded state in place (a replay's start) and saves it; false (nothing changed) when
  // one of its texts is unreadable.
  bool PutState(const ReplayState& state);

  // --- properties
  const MapData& Map() const { return map; }
  BigNum Score() const { return m_score; }
  BigNum MaxScore() const { return m_maxScore; }
  bool IsFinishGuide() const { return m_isFinishGuide; }
  bool IsPaused() const { return m_isPaused; }
  bool IsGameOver() const { return m_isGameOver; }
  int CurPropId() const { return m_curPropId; }

  // Raised after a new game was dealt (true) or the saved game was loaded again (false).
  core::Event<bool> GameLoaded;
  // Raised by the continue dialog when the player earned a continue.
  core::Event<> ContinueGranted;

  // --- state (public: the screen and the dialogs drive several flags directly)
  MapData map{};
  std::vector<BigNum> queue;  // the queue; slot 2 is current, slot 3 next
  BigNum m_score;
  BigNum m_maxScore;
  core::Random rd;
  bool m_isStart = false;
  bool m_isPaused = false;
  bool m_isGameOver = false;
  bool tempGameover = false;
  bool m_isFinishGuide = false;
  int m_coinIndex = -1;
  int m_finishCount = 0;
  int m_curPropId = 0;
  PowerUps currentPowerUp = PowerUps::Swap;

  // Milestone state of the chain.
  BigNum highestNumberNew;
  BigNum currentHighestNumber;
  BigNum numberToDouble;
  int doubleNumIndex = -1;
  bool isNumberEliminated = false;
  bool showCreatedAgain = false;
  bool isOnlyCreated = false;

  // The undo snapshot of the last drop.
  MapData previousMap{};
  BigNum previousScore;
  BigNum previousCurrent;
  BigNum previousNext;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  class Command;

  BigNum Threshold() const;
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

  std::unique_ptr<ReplayRecorder> m_replay;
  std::string m_continuePayment;
  std::string m_recordGame;  // the game last kept as a record
  bool m_loadedSavedGame = false;
  bool m_savedGameUnreadable = false;
  bool m_announcesWithSteps = false;
  bool m_canUndo = false;
  Command* m_command = nullptr;
};
