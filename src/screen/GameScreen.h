#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
#include "screen/BlockPool.h"
#include "screen/BoardLayout.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class BlockView;

// The playing screen's views: one block view per occupied cell, the current and next numbers, the
// score, the crowns, the coin marker, the board's push and the combo badge, all showing the board
// as of the step playing now (Showing). It lives on the game screen's root node beside the board
// model and the screen's parts, which each own one job and reach it through GetComponent or
// GetInstance: StepPlayer (plays a command's steps), LaunchInput (launcher, columns, touches),
// PowerUpMode (the power-ups), GameOverFlow (full board, continue, pause) and FirstGameGuide (the
// first game's guide and the tip line). It knows none of them: the parts tell it when they keep
// the screen busy, and hear it reload its views (ViewsLoaded). The layout builder
// (BuildGameScreen) creates it with its fields set.
//
// Files: GameScreen.cpp (views, queue, score, crowns, coin, model wiring), GameScreenAnim.cpp
// (merge routes, board push, combo badge).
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
  static constexpr const char* kComboPrefab = "Prefabs/effect/eff_comp";

  GameScreen();
  ~GameScreen() override;

  // The live game screen, or null.
  static GameScreen* GetInstance();
  // The board model beside the screen.
  BoardModel& Model() const;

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

  // --- views
  void LoadUI(bool showTxtTips, bool initLife);
  void LoadBlock();
  void RefreshMap(bool showTxtTips, bool fullRefresh);
  void RefreshScore(bool isAni);
  void SetCrowns();
  void ShowCurrentNumberView();
  void CreateQueueView(const BigNum& number, engine::Node* parent, int idx);
  // The model's queue views: the next-number preview and the current number's view.
  void ShowNextNumber(const BigNum& next);
  void ShowCurrentNumber(const BigNum& current);
  // The grow-and-slide of the queue after an advance, and the grow-in of an undo.
  void PlayQueueAdvance();
  void PlayUndoQueue();
  // The coin marker on the cell the shown state gives it, hidden without one.
  void ShowCoin();
  // What the views show now.
  const Shown& Showing();
  // The shown state becomes the one after step (the coin's last place kept for its move).
  void TakeShownState(const MoveStep& step);
  int PreviousCoin() const { return m_previousCoin; }
  BlockPool& Pool() { return m_pool; }
  static BlockView* ViewOf(engine::Node* node);
  // A block view's node name: its number's coefficient.
  static std::string ViewName(const BigNum& number);
  // Raised by LoadUI after the current number's view, with whether the tip line shows.
  core::Event<bool> ViewsLoaded;

  // --- commands
  // Hands the report of a command the model has applied to the step player (StepPlayer, which
  // hears CommandMade); refused reports are ignored there.
  void Play(MoveReport report);
  core::Event<MoveReport&> CommandMade;

  // --- busy
  // A command's steps are playing (StepPlayer says when).
  bool IsPlayingCommand() const { return m_playing; }
  void SetPlayingCommand(bool playing);
  // A move is still running: a command's steps, the board push, a game-over test waiting for its
  // time or a new-highest popup about to open.
  bool IsBusy() const;
  // Game-over tests still waiting for their time (GameOverFlow counts them).
  void CountGameOverCheck(int delta) { m_gameOverChecks += delta; }
  // New-highest popups about to open (StepPlayer counts them).
  void CountPendingPopup(int delta) { m_pendingPopups += delta; }
  int PendingPopups() const { return m_pendingPopups; }

  // --- move animation (GameScreenAnim.cpp)
  std::vector<MergeRoute> FindPath(const std::vector<int>& list, int index) const;
  // The board's push up after a landing, a merge and a continue.
  enum class BoardPush { Landing, Merge, Continue };
  void PushBoard(BoardPush push);
  // The combo badge for the merges counted since the drop.
  void PlayDoubleAni();

  // --- gems and fades
  // The in-game rewarded ad for gems; when it pays, the gems come with a burst over the board.
  void WatchRewardedAd();
  void OnRewardedGems(int32_t amount);
  // Fades the home screen to black, runs whileDark after 0.3 s and fades back 0.2 s later.
  void FadeThrough(std::function<void()> whileDark);

  // --- fields (scene objects are made by the layout builder)
  engine::Node* m_map = nullptr;
  engine::Node* m_mask = nullptr;
  std::vector<BlockView*> blocks;             // one per cell index; null for an empty cell
  std::vector<engine::Node*> launcherSlots;   // launcher slot per column, then the guide target
  std::array<engine::Node*, 5> queueViews{};  // entry 2: the current number's view
  engine::Node* m_powerUpPanel = nullptr;
  engine::Node* m_img_coin = nullptr;
  engine::Image* m_img_double = nullptr;
  int m_comboCount = 0;  // merges since the drop, for the combo badge
  engine::Button* undoButton = nullptr;
  // The score's text as last shown.
  std::string shownScoreText;
  // The next-number preview (also the model's nextNumber1) and its holder "item3".
  engine::Node* nextNumber = nullptr;
  engine::Node* nextNumberHolder = nullptr;
  engine::Node* pauseButton = nullptr;
  engine::Node* gemParticle = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideDoubleBadge();
  void SyncShownWithModel();
  void OnGameLoaded(bool fresh);
  void InitEvent();
  void RemoveEvent();

  // The board's push: a landing's and a merge's distance, and the push under way.
  int m_backLength = 50;
  int m_deleteBackLength = 100;
  float m_backTotal = 0;
  BlockPool m_pool;
  Shown m_shown;
  int m_previousCoin = -1;
  bool m_playing = false;
  bool m_isBack = false;  // the board push is under way
  bool m_eventsBound = false;
  core::Subscription m_gameLoaded;
  int m_gameOverChecks = 0;
  int m_pendingPopups = 0;
};
