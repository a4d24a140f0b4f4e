#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CellDrop.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "core/Random.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "progress/GameTypes.h"

class BlockView;
class GameHost;

// The model of the puzzle: the 8 × 5 board of numbers, the next-number queue, the score and the
// best score, the flags of the running game, the coin cell and the milestone state of a chain.
// It changes state in steps and raises an event after each; the game screen animates the step and
// calls the next operation. It lives as a component on the game screen's node (one per world,
// reached through GetInstance) and writes the game through to the save store after every step.
class BoardModel : public engine::Component {
 public:
  static constexpr int CONSTANT_MAP_ROW = 8;
  static constexpr int CONSTANT_MAP_COL = 5;
  static constexpr float CONSTANT_CELL_WIDTH = 110.0f;
  static constexpr float CONSTANT_CELL_HEIGHT = 110.0f;
  static constexpr int kCellCount = CONSTANT_MAP_ROW * CONSTANT_MAP_COL;
  static constexpr int kQueueSize = 5;
  // The identifier of this game in every saved-game and score record.
  static constexpr int32_t kGameId = 2;

  using MapData = std::array<std::array<BigNum, CONSTANT_MAP_COL>, CONSTANT_MAP_ROW>;

  BoardModel();
  ~BoardModel() override;

  // The live board of the current world, or null when no game screen exists.
  static BoardModel* GetInstance();

  // --- addressing (no bounds checks: callers pass valid cells)
  static int GetIndex(int row, int col) { return row * CONSTANT_MAP_COL + col; }
  static int GetSameIdx(int row, int col) { return row * CONSTANT_MAP_COL + col; }
  static int GetRow(int index) { return index / CONSTANT_MAP_COL; }
  static int GetCol(int index) { return index % CONSTANT_MAP_COL; }
  static int GetLeftIdx(int row, int col);
  static int GetRightIdx(int row, int col);
  static int GetUpIdx(int row, int col);
  static int GetDownIdx(int row, int col);

  BigNum GetNumber(int row, int col) const { return map[row][col]; }
  BigNum GetNumber(int index) const { return map[GetRow(index)][GetCol(index)]; }
  void setNumber(int row, int col, const BigNum& value) { map[row][col] = value; }
  void setNumber(int index, const BigNum& value) { map[GetRow(index)][GetCol(index)] = value; }

  // --- block view pool (views are engine nodes; the screen reads their BlockView)
  engine::Node* CreateBlock(const BigNum& number, int idx, engine::Node* parent);
  void FreeBlock(engine::Node* obj);
  static engine::Node* FindEnabledChildObject(engine::Node* parent);

  // --- lifecycle
  void StartNewGame();
  void StartGameContinue();
  void InitMap();
  void InitNewGame();
  void LoadMapData();
  void FinishGuide();

  // --- a move
  int AddBlock(int col);
  void Delete(int index);
  std::vector<int> GetMergeGroup(int idx) const;
  void FillDeleteList(std::vector<int>& list, int idx) const;
  void Delete(const std::vector<int>& list, int index);
  void AddScore(const BigNum& number);
  void Down();
  void AutoDelete();
  void EliminationAndIncrement(const BigNum& number);
  void DoubleHighestPopUp(const BigNum& number, int current);
  void ShowCreatedAgain(const BigNum& number, int current);
  void RandomCoinPosition();
  BigNum GetMapMaxNumber() const;
  std::vector<int> Use(int idx, int id);
  // No column can take the current number (every row-1 cell holds a different number).
  bool IsBoardFull() const;

  // --- next-number queue
  void ClearQueue();
  void DealQueue();
  void LoadQueue();
  void LoadSavedQueue();
  BigNum CurrentNumber() const { return bloodList[2]; }
  void AdvanceQueue();
  BigNum DrawNumber();
  BigNum DrawWeightedNumber();

  // --- power-ups in the model
  void Undo();
  void GameOverPowerup(int id);
  // The board's part of the swap sequence: the two cells exchange their numbers, the board is
  // refreshed and settles (its drop event leads the screen into the chain), and the game is saved.
  void ApplySwap(int idxA, int idxB);

  // --- power-ups ---
  // The swap choice: a block tapped while Swap is selected joins it (or, tapped again, empties it);
  // two blocks of different numbers are then swapped, equal ones refused with a toast.
  void GetBlocksToSwap(BlockView* block);
  void Swap();
  void ClearSwap();
  // The in-game rewarded ad for gems, and its payment.
  void WatchRewardedAd();
  void OnRewarded();
  // The black fade after a refused free-gems offer, bringing the continue dialog back.
  void DelayNoThanks();
  engine::Routine swapAnim();
  engine::Routine nothanksDelay();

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

  // --- properties
  const MapData& Map() const { return map; }
  std::vector<BigNum>& BloodList() { return bloodList; }
  BigNum Score() const { return m_score; }
  void Score(const BigNum& value) { m_score = value; }
  BigNum MaxScore() const { return m_maxScore; }
  void MaxScore(const BigNum& value) { m_maxScore = value; }
  bool IsPlaying() const { return isPlaying; }
  void IsPlaying(bool value) { isPlaying = value; }
  bool IsStart() const { return m_isStart; }
  void IsStart(bool value) { m_isStart = value; }
  bool IsUsingPowerUp() const { return isUsingPowerUp; }
  void IsUsingPowerUp(bool value) { isUsingPowerUp = value; }
  bool IsPaused() const { return m_isPaused; }
  void IsPaused(bool value) { m_isPaused = value; }
  bool IsGameOver() const { return m_isGameOver; }
  void IsGameOver(bool value) { m_isGameOver = value; }
  bool IsFinishGuide() const { return m_isFinishGuide; }
  int CoinIndex() const { return m_coinIndex; }
  void CoinIndex(int value) { m_coinIndex = value; }
  int FinishCount() const { return m_finishCount; }
  void FinishCount(int value) { m_finishCount = value; }
  int CurPropId() const { return m_curPropId; }
  void CurPropId(int value) { m_curPropId = value; }

  // --- events (raised synchronously; the screen subscribes when it starts)
  core::Event<bool, bool> DoRefreshHandle;                   // (showTxtTips, fullRefresh)
  core::Event<const std::vector<int>&, int> DoDeleteHandle;  // (group, target)
  core::Event<const std::vector<CellDrop>&> DoDropHandle;    // gravity applied (maybe nothing)
  core::Event<> DoNullDelete;                                // the landed block found no match
  core::Event<const BigNum&> DoCompMaxNumber;                // a chain made a new highest
  core::Event<BlockView*> DoClickBlock;                      // a block tapped while paused
  core::Event<> ContinueGranted;                             // continue earned; also undo
  std::function<void(GameHost*)> OnClickReturnHandle;        // the host asks to return
  std::function<void()> OnRandomCoinHandle;                  // a coin cell was chosen

  // --- state (public: the screen drives several flags directly)
  MapData map{};
  std::vector<BigNum> bloodList;
  BigNum m_score;
  BigNum m_maxScore;
  core::Random rd;
  bool isPlaying = false;
  bool m_isStart = false;
  bool isUsingPowerUp = false;
  bool m_isPaused = false;
  bool m_isGameOver = false;
  bool tempGameover = false;
  bool m_isFinishGuide = false;
  int m_coinIndex = -1;
  int m_finishCount = 0;
  int m_curPropId = 0;
  PowerUps currentPowerUp = PowerUps::Swap;
  std::deque<engine::Ref<engine::Node>> m_blockPool;
  engine::Ref<engine::Node> nextNumber1;
  engine::Ref<engine::Node> gemParticle;
  engine::Ref<engine::Node> tempObject;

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
  std::vector<BlockView*> blocksToSwap;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  BigNum Threshold() const;
  // A saved game whose board text is not a whole board is treated as absent.
  void CheckSavedGame(bool resuming);
  bool ResumesSavedGame() const;
  void ShowPreview();

  bool m_savedGameUnreadable = false;
};
