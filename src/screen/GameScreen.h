#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "board/AStar.h"
#include "board/BoardModel.h"
#include "board/MoveStep.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "screen/BlockPool.h"
#include "screen/BoardLayout.h"

namespace engine {
class Button;
class Routine;
class Image;
class Node;
class ParticleBurst;
class Text;
struct PointerEvent;
}  // namespace engine
class BlockView;
class NumberRemovedNotice;
class GameHost;
class LanguageComponent;

// The controller of the playing screen: turns touches into the board model's commands, keeps one
// block view per occupied cell, shows the current and next numbers, the score, the crowns, the
// coin marker, the first-game guide and the tip line, and plays the steps a command reports one
// after the other with their animations. It is busy from a command until its last step has played
// and takes no other command meanwhile; with the input buffer on, the last column chosen while busy
// is launched once the board is still (a popup forgets it). With instant chains, a chain's merges
// are shown at once as one short settle, their announcements still played in order. It lives on the
// game screen's root node beside the board model (one per world, reached through GetInstance); the
// layout builder (BuildGameScreen) creates it with its fields set.
//
// Files: GameScreen.cpp (input, guide, queue, score, crowns, coin, model wiring),
// GameScreenAnim.cpp (merge, settle, push, combo badge, new-highest celebration). The game-over and
// continue methods live in GameScreenGameOver.cpp and the power-up methods in
// GameScreenPowerUps.cpp.
class GameScreen : public engine::Component {
 public:
  // A moving block of a merge and its route to the merge target (both ends included).
  struct MergeRoute {
    std::vector<astar::GridPoint> paths;  // grid positions (x: column, y: row)
    int index = -1;
  };

  static constexpr int kRows = BoardModel::CONSTANT_MAP_ROW;
  static constexpr int kCols = BoardModel::CONSTANT_MAP_COL;
  static constexpr int kCells = BoardModel::kCellCount;
  static constexpr float kCell = BoardLayout::kCellWidth;
  // Launcher slot 2 shows the current number.
  static constexpr int kCurrentSlot = 2;
  static constexpr float kCurrentScale = 0.85f;
  static constexpr const char* kPreviewPrefab = "Prefabs/Preview Block";
  static constexpr const char* kNewBlockPrefab = "prefabs/New Block Created";
  static constexpr const char* kComboPrefab = "Prefabs/effect/eff_comp";
  static constexpr float kGameOverCheckDelay = 0.6f;
  static constexpr float kMergeStepDelay = 0.1f;
  static constexpr float kNewNumberDelay = 0.1f;
  // The one settle that shows a whole chain at once (instant chains).
  static constexpr float kInstantSettleSeconds = 0.2f;

  GameScreen();
  ~GameScreen() override;

  // The live game screen, or null.
  static GameScreen* GetInstance();

  // Cell centre in the board container's space.
  static engine::Vec3 CellPosition(int row, int col);
  static engine::Vec3 CellPosition(int index);

  // What the views show: the board model's state as of the step playing now (or the model's own
  // state while no command plays).
  struct Shown {
    BoardModel::MapData board{};
    BigNum score;
    BigNum current;
    BigNum next;
    int coin = -1;
  };

  // --- screen (GameScreen.cpp)
  void LoadUI(bool showTxtTips, bool initLife);
  void LoadBlock();
  void InitEvent();
  void RemoveEvent();
  void RefreshMap(bool showTxtTips, bool fullRefresh);
  void RefreshScore(bool isAni);
  void SetCrowns();
  void ShowCurrentNumberView();
  void CreateQueueView(const BigNum& number, engine::Node* parent, int idx);
  // A drop into column idx (0..4; the first game's guide picks its own columns).
  void DropIntoColumn(int idx);
  // A number key for column (0..4): taken as a drop, except during the guide, where only the
  // guided column's key launches. Returns whether the key was taken.
  bool OnColumnKey(int column);
  // The column the guide sends the next drop to, -1 once the player chooses.
  int GuidedColumn() const;
  // Plays the steps of a command the model has applied; refused reports are ignored.
  void Play(MoveReport report);
  // A power-up's command: refused for its price, the power-up is put away and the shop offered.
  void PlayPaid(MoveReport report);
  // The last drop the screen made: its column and landing row (-1 when refused).
  int LastColumn() const { return m_lastColumn; }
  int LastRow() const { return m_lastRow; }
  int LastMerges() const { return m_lastMerges; }
  void ForgetLastDrop() { m_lastColumn = m_lastRow = -1, m_lastMerges = 0; }
  // What the views show now.
  const Shown& Showing();
  BlockPool& Pool() { return m_pool; }
  void CreateDropGhost();
  int GetRowForPreview(int col) const;
  void DestroyDropGhost();
  void ShowTxtTips();
  void HideTxtTips();
  void ShowGuide();
  void PlayFingerAni();
  void StopFingerAni();
  // The undo button pressed with nothing to take back: says so (unless a move is playing).
  void OnUndoUnavailable();
  static constexpr const char* kNothingToUndoText = "TXT_NO_50402";
  // A column that could not take the number answers: it shakes, buzzes and, the first time,
  // says why.
  void OnColumnRefused(int column);
  static constexpr const char* kRefuseSound = "sound_eff_refuse";
  static constexpr const char* kRefusedText = "TXT_NO_50401";
  // The guide's speed button: shown while the guide runs, each press the next speed.
  void ShowGuideSpeed();
  void OnClickGuideSpeed();
  void OnRandomCoin();
  void Pause();

  // Touch handlers, bound to the launcher slot and the board by the layout builder.
  void OnLauncherDown(const engine::PointerEvent& e);
  void OnLauncherDrag(const engine::PointerEvent& e);
  void OnLauncherUp(const engine::PointerEvent& e);
  void OnMapDrag(const engine::PointerEvent& e);
  void OnMapUp(const engine::PointerEvent& e);

  // The model's queue views: the next-number preview and the current number's view.
  void ShowNextNumber(const BigNum& next);
  void ShowCurrentNumber(const BigNum& current);
  // The grow-and-slide of the queue after an advance, and the grow-in of an undo.
  void PlayQueueAdvance();
  void PlayUndoQueue();
  // A move is still running: a command's steps, the board push or the game-over test that
  // follows each launch.
  bool IsBusy() const;
  // A command's steps are playing.
  bool IsPlayingCommand() const { return m_playing; }
  // The column waiting in the input buffer for the board to be still, -1 for none.
  int BufferedColumn() const { return m_bufferedColumn; }
  // The box around the tip line (the parent of m_txt_tips).
  engine::Node* TipBox() const;

  // --- move animation (GameScreenAnim.cpp)
  std::vector<MergeRoute> FindPath(const std::vector<int>& list, int index) const;
  // The board's push up after a landing, a merge and a continue.
  enum class BoardPush { Landing, Merge, Continue };
  void PushBoard(BoardPush push);
  void PlayDoubleAni();
  void PlayNewNumber(const BigNum& number);
  void DisableConfetti();

  // --- game over and power-ups ---
  // Implemented in GameScreenGameOver.cpp and GameScreenPowerUps.cpp; members of that work go in
  // this section.
  void CheckGameOver();
  void GameOver();
  void ClearRowsForContinue();
  void OnClickReturn(GameHost* obj);
  void TogglePowerUp(int type);
  void ShowPowerUpPanel(bool isDel);
  void UndoPowerUp(int type);
  // The chosen power-up applied to a block: the hammer's target or a swap's pick.
  void UsePowerUpOn(BlockView& block);
  // The swap choice: a block tapped while Swap is selected joins it (or, tapped again, empties
  // it); two blocks of different numbers are then swapped, equal ones refused with a toast.
  void GetBlocksToSwap(BlockView* block);
  void ClearSwap();
  void SmashBlock(BlockView* block);
  // The in-game rewarded ad for gems; when it pays, the gems come with a burst over the board.
  void WatchRewardedAd();
  void OnRewardedGems(int32_t amount);
  // The black fade after a refused free-gems offer, bringing the continue dialog back.
  void DelayNoThanks();
  // Opens the removed-number notice for the new lowest number dealt; returns it.
  NumberRemovedNotice* RemoveOldNumber(const BigNum& number);
  // --- end of game over and power-ups ---

  // --- fields (scene objects are made by the layout builder)
  engine::Node* m_map = nullptr;
  engine::Node* m_mask = nullptr;
  std::vector<BlockView*> blocks;  // one per cell index; null for an empty cell
  std::vector<BlockView*> blocksToSwap;
  engine::Node* m_objEndPos = nullptr;
  std::vector<engine::Node*> launcherSlots;   // launcher slot per column, then the guide target
  std::array<engine::Node*, 5> queueViews{};  // entry 2: the current number's view
  std::vector<engine::Node*> mapColumns;      // hit areas of the five columns
  engine::Node* m_powerUpPanel = nullptr;
  // The animation speed offered where the power-ups will be, while the first game's guide runs.
  engine::Node* guideSpeedButton = nullptr;
  engine::Text* guideSpeedText = nullptr;
  std::vector<engine::Node*> m_transformObjects;
  engine::Node* m_img_coin = nullptr;
  LanguageComponent* m_txt_tips = nullptr;  // its node's parent is the tip box
  int m_backLength = 50;
  int m_deleteBackLength = 100;
  float m_upSpeed = 500;
  bool m_isBack = false;
  float m_backTotal = 0;
  engine::Image* m_img_finger = nullptr;
  engine::Vec3 m_saveFingerPos;
  int m_step = 0;
  std::array<std::string, 4> m_data_tiptxts{"TXT_NO_50011", "TXT_NO_50033", "TXT_NO_50034",
                                            "TXT_NO_50035"};
  engine::Image* m_img_double = nullptr;
  int m_comboCount = 0;
  engine::Button* undoButton = nullptr;
  std::vector<engine::Node*> confettis;
  engine::Node* hammerImage = nullptr;
  engine::Node* explodeParticle = nullptr;
  std::array<engine::Text*, 3> powerUpPrices{};
  // Holds back the power-up panel for one drop after the guide ends. One per screen (the screen
  // exists once per world) so that a fresh world starts from 0.
  int m_powerUpPanelWait = 0;
  engine::Ref<engine::Node> dropGhost;
  std::string shownScoreText;

  // The next-number preview (also the model's nextNumber1) and its holder "item3".
  engine::Node* nextNumber = nullptr;
  engine::Node* nextNumberHolder = nullptr;
  engine::Node* pauseButton = nullptr;
  engine::Node* gemParticle = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  BoardModel& Model() const;
  BlockView* ViewOf(engine::Node* node) const;
  static void PlaySound(const std::string& id);
  // A block view's node name: its number's coefficient.
  static std::string ViewName(const BigNum& number);
  void ScheduleGameOverCheck();
  void HideDoubleBadge();
  void SyncShownWithModel();
  void OnGameLoaded(bool fresh);
  // A tap on a block view: taken while a power-up is chosen and no command plays.
  void OnBlockClicked(BlockView& block);

  // The step player (GameScreenSteps.cpp): each step shows itself and then calls
  // PlayNextStep, at once or when its animation ends.
  void PlayNextStep();
  void FinishCommand();
  void ShowLaunch(const MoveStep& step);
  void ShowLand(const MoveStep& step);
  void ShowNoMatch(const MoveStep& step);
  void ShowMerge(const MoveStep& step);
  void ShowSettle(const MoveStep& step);
  void ShowEliminate(const MoveStep& step);
  void ShowSwap(const MoveStep& step);
  void ShowSmash(const MoveStep& step);
  void ShowDouble(const MoveStep& step);
  void ShowRestore(const MoveStep& step);
  void ShowClearRows(const MoveStep& step);
  void ShowChainEnd(const MoveStep& step);
  // Instant chains: the merges and settles from the next step on, shown as their end state.
  void ShowInstantChain();
  // The screen's state becomes the one after step (the coin's last place kept for its move).
  void TakeShownState(const MoveStep& step);
  // The end of a power-up's use: the panel returns and the selection is cleared.
  void ClosePowerUp();
  // The swap's two picked views fly to each other's cells.
  engine::Routine SwapFlight(int cellA, int cellB);

  BlockPool m_pool;
  Shown m_shown;
  std::deque<MoveStep> m_steps;  // kept until the command ends, so a step outlives its handler
  std::size_t m_nextStep = 0;
  int m_previousCoin = -1;
  bool m_playing = false;
  int m_lastColumn = -1;
  int m_lastRow = -1;
  int m_lastMerges = 0;
  engine::Node* m_launched = nullptr;  // the view flying from the launcher

  bool m_eventsBound = false;
  core::Subscription m_blockClicked;
  core::Subscription m_gameLoaded;
  core::Subscription m_continueGranted;
  engine::Tween m_fingerTween;
  int m_gameOverChecks = 0;   // game-over tests still waiting for their time
  int m_pendingPopups = 0;    // new-highest popups about to open
  int m_bufferedColumn = -1;  // the input buffer
};
