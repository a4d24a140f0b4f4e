/*
 * Keeps the block, queue, score, crown and coin views in line with m_shown, a copy of the board
 * model's state. Between commands Showing() refreshes the copy from the model; while a command
 * plays, TakeShownState replaces it step by step, so the views can trail a model that has already
 * moved on. Start builds the views from the copy, and a freshly loaded game rebuilds them through
 * RefreshMap. Block views are taken from m_pool and given back to it.
 */
#include "screen/GameScreen.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/BlockView.h"
#include "screen/GemBurst.h"
#include "shell/GameScreenHost.h"
#include "shell/RewardedAd.h"
#include "shell/RollingCounter.h"

GameScreen::GameScreen() = default;

// %g keeps six significant digits and drops trailing zeros: 2 gives "2", 1234567 gives
// "1.23457e+06". That fits the 32-character buffer.
std::string GameScreen::ViewName(const BigNum& number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", number.coefficient);
  return buffer;
}
GameScreen::~GameScreen() = default;

GameScreen* GameScreen::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<GameScreen>() : nullptr;
}

engine::Vec3 GameScreen::CellPosition(int row, int col) {
  return BlockView::GetToPosition(row, col);
}

engine::Vec3 GameScreen::CellPosition(int index) {
  return BlockView::GetToPosition(index);
}

// The live instance wins and the component on the same node is the fallback. One of them must
// exist, since the result is dereferenced.
BoardModel& GameScreen::Model() const {
  BoardModel* board = BoardModel::GetInstance();
  if (!board) board = GetNode()->GetComponent<BoardModel>();
  return *board;
}

BlockView* GameScreen::ViewOf(engine::Node* node) {
  return node ? node->GetComponent<BlockView>() : nullptr;
}

// --- lifecycle

void GameScreen::Awake() {
  GetWorld().SetLive(this);
  // Until Start loads the board, each cell index is valid and reads as empty.
  blocks.assign(kCells, nullptr);
}

void GameScreen::Start() {
  if (GameScreenHost* host = GameScreenHost::Current()) host->SetGemSource(m_img_coin);
  if (undoButton) undoButton->SetInteractable(false);
  blocks.clear();
  // ShowNextNumber below is handed m_shown.next directly, not through Showing(), so the copy has
  // to be filled first.
  SyncShownWithModel();
  ShowNextNumber(m_shown.next);
  LoadUI(true, true);
  LoadBlock();
  InitEvent();
  // Walks blocks, so it has to come after LoadBlock.
  SetCrowns();
  // A saved game's coin is where it was left.
  ShowCoin();
}

void GameScreen::OnEnable() {
  if (GameScreenHost* host = GameScreenHost::Current()) {
    host->HideBackground();
    host->ShowScoreLine(true);
  }
}

void GameScreen::OnDisable() {
  if (GameScreenHost* host = GameScreenHost::Current()) host->ShowScoreLine(false);
}

void GameScreen::OnDestroy() {
  RemoveEvent();
  GetWorld().ClearLive(this);
}

// The reference is to m_shown itself, so a later sync or step changes what the caller sees through
// it. Copy a value that must outlast a step.
const GameScreen::Shown& GameScreen::Showing() {
  // Between commands the views follow the model itself, whoever changed it.
  if (!m_playing) SyncShownWithModel();
  return m_shown;
}

void GameScreen::SyncShownWithModel() {
  const BoardModel& board = Model();
  m_shown.board = board.Map();
  m_shown.score = board.Score();
  m_shown.current = board.CurrentNumber();
  m_shown.next = board.NextNumber();
  m_shown.coin = board.CoinCell();
}

// m_eventsBound makes a second call harmless and tells RemoveEvent whether there is anything to
// undo.
void GameScreen::InitEvent() {
  if (m_eventsBound) return;
  BoardModel& board = Model();
  board.SetAnnouncesWithSteps(true);
  m_gameLoaded = board.GameLoaded.Subscribe([this](bool fresh) { OnGameLoaded(fresh); });
  m_eventsBound = true;
}

void GameScreen::RemoveEvent() {
  if (!m_eventsBound) return;
  m_eventsBound = false;
  m_gameLoaded.Reset();
  // The model may already be gone when the screen is destroyed, so the instance is tested here
  // instead of going through Model().
  if (BoardModel* board = BoardModel::GetInstance()) board->SetAnnouncesWithSteps(false);
}

void GameScreen::OnGameLoaded(bool fresh) {
  SyncShownWithModel();
  if (undoButton) undoButton->SetInteractable(false);
  // A game going on keeps its views; the guide shows the tip line again.
  if (!fresh) {
    ShowCoin();
    return;
  }
  RefreshMap(true, true);
  // The preview is a fixed node outside queueViews, so RefreshMap does not touch it.
  ShowNextNumber(m_shown.next);
}

// --- loading the board and the interface

void GameScreen::LoadUI(bool showTxtTips, bool initLife) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBgMusic();
  RefreshScore(false);
  if (initLife) ShowCurrentNumberView();
  // The guide's tip line and finger, the power-up prices.
  ViewsLoaded.Raise(showTxtTips);
}

// Cells are appended row by row, so the cell at row, col lands at row * kCols + col in blocks.
// Empty cells push null for that reason: skipping one would shift the cells after it. The list is
// cleared without freeing its views; RefreshMap returns them to the pool first.
void GameScreen::LoadBlock() {
  const Shown& shown = Showing();
  blocks.clear();
  blocks.reserve(kCells);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const BigNum number = shown.board[row][col];
      if (number.IsZero()) {
        blocks.push_back(nullptr);
        continue;
      }
      engine::Node* node = m_pool.Create(number, BoardModel::GetIndex(row, col), m_map);
      if (node) node->SetName(ViewName(number));
      // ViewOf accepts null, so a failed Create still fills its place and the indices hold.
      blocks.push_back(ViewOf(node));
    }
  }
}

// fullRefresh frees the queue views and also makes LoadUI build the current number's view again.
// The two belong together: freeing alone would leave the launcher empty.
void GameScreen::RefreshMap(bool showTxtTips, bool fullRefresh) {
  for (BlockView* view : blocks) {
    if (view) m_pool.Free(view->GetNode());
  }
  blocks.clear();
  if (fullRefresh) {
    for (engine::Node*& node : queueViews) {
      if (node) m_pool.Free(node);
      // A stale pointer here would let ShowCurrentNumber write to a view the pool has taken back.
      node = nullptr;
    }
  }
  LoadBlock();
  SetCrowns();
  LoadUI(showTxtTips, fullRefresh);
  ShowCoin();
}

void GameScreen::RefreshScore(bool isAni) {
  const std::string text = RollingCounter::ScoreText(Showing().score);
  shownScoreText = text;
  if (GameScreenHost* host = GameScreenHost::Current()) host->ShowScore(text, isAni);
}

void GameScreen::SetCrowns() {
  const BigNum highest = BoardRules::Highest(Showing().board);
  const BigNum threshold(static_cast<double>(RemoteSettings::Get().StartEliminationFrom()));
  for (BlockView* view : blocks) {
    if (!view || !view->crown) continue;
    // With a threshold of 512 and a highest number of 1024, each 1024 block wears the crown; with
    // a highest of 256 none does.
    view->crown->SetActive(view->number >= threshold && view->number == highest);
  }
}

void GameScreen::ShowCurrentNumberView() {
  const BigNum number = Showing().current;
  if (number.IsZero() || launcherSlots.size() <= kCurrentSlot) return;
  CreateQueueView(number, launcherSlots[kCurrentSlot], kCurrentSlot);
  engine::Node* node = queueViews[kCurrentSlot];
  if (!node) return;
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalScale({kCurrentScale, kCurrentScale, 1});
  if (BlockView* view = ViewOf(node); view && view->crown) view->crown->SetActive(false);
}

// Cell index 0 is a filler, as a queue view sits in a launcher slot and not on the board. The
// entry is overwritten without a Free, so a view still held there has to be released or handed
// over first.
void GameScreen::CreateQueueView(const BigNum& number, engine::Node* parent, int idx) {
  queueViews[static_cast<std::size_t>(idx)] = m_pool.Create(number, 0, parent);
}

void GameScreen::ShowNextNumber(const BigNum& next) {
  BlockView* view = ViewOf(nextNumber);
  if (!view) return;
  if (next.IsZero()) {
    view->ShowUnknown();
  } else {
    view->SetNumber(next);
  }
  if (view->crown) view->crown->SetActive(false);
}

// Renumbers the existing view in place, and builds one when the slot's entry is empty.
void GameScreen::ShowCurrentNumber(const BigNum& current) {
  if (BlockView* view = ViewOf(queueViews[kCurrentSlot])) {
    view->SetNumber(current);
    return;
  }
  ShowCurrentNumberView();
}

void GameScreen::PlayQueueAdvance() {
  if (launcherSlots.size() > kCurrentSlot) {
    if (engine::Node* view = BlockPool::FindActiveChild(launcherSlots[kCurrentSlot])) {
      // A tween still running from an earlier advance or undo would fight the start values set
      // next.
      engine::KillTweens(view);
      view->SetLocalScale({0, 0, 1});
      engine::DoScale(view, {kCurrentScale, kCurrentScale, 1}, 0.3f);
      view->SetLocalPosition({80.5f, view->GetLocalPosition().y, 0});
      engine::DoLocalMoveX(view, 0, 0.2f);
    }
  }
  if (nextNumberHolder) {
    engine::KillTweens(nextNumberHolder);
    nextNumberHolder->SetLocalScale({0, 0, 1});
    engine::DoScale(nextNumberHolder, 1, 0.2f);
  }
}

void GameScreen::PlayUndoQueue() {
  if (nextNumberHolder) {
    engine::KillTweens(nextNumberHolder);
    // The holder starts at double size, 82.5 units off in x and 21.5 in y from where it ends, and
    // shrinks and travels over the same 0.2 s.
    nextNumberHolder->SetAnchoredPosition({540, 500});
    nextNumberHolder->SetLocalScale({2, 2, 1});
    engine::DoScale(nextNumberHolder, 1, 0.2f);
    engine::DoAnchorPos(nextNumberHolder, {622.5f, 478.5f}, 0.2f);
  }
  if (launcherSlots.size() > kCurrentSlot) {
    if (engine::Node* view = BlockPool::FindActiveChild(launcherSlots[kCurrentSlot])) {
      engine::KillTweens(view);
      view->SetLocalPosition({0, 0, 0});
      view->SetLocalScale({0, 0, 1});
      // The same resting size as after a queue advance.
      engine::DoScale(view, {kCurrentScale, kCurrentScale, 1}, 0.3f);
    }
  }
}

// --- commands and busy

void GameScreen::Play(MoveReport report) {
  // The report belongs to this call and listeners get a reference to it, so one that needs it
  // after Raise returns must move or copy it.
  CommandMade.Raise(report);
}

// Turning the flag on leaves m_shown as last synced, for the steps to advance. Turning it off
// drops to the model's final state.
void GameScreen::SetPlayingCommand(bool playing) {
  m_playing = playing;
  // Between commands the views follow the model itself.
  if (!playing) SyncShownWithModel();
}

// The checks and popups are counters because several can wait at once. Each +1 needs its -1, or
// the screen stays busy.
bool GameScreen::IsBusy() const {
  return m_playing || m_gameOverChecks > 0 || m_pendingPopups > 0 || m_isBack;
}

// --- the coin, gems and fades

void GameScreen::ShowCoin() {
  if (!m_img_coin) return;
  const int index = Showing().coin;
  // The first cell is a cell like any other: a coin there pays too, so it shows.
  if (index >= 0) {
    // A coin move still under way would drag the marker off the cell set here.
    engine::KillTweens(m_img_coin);
    m_img_coin->SetLocalPosition(CellPosition(index));
    m_img_coin->SetActive(true);
  } else {
    m_img_coin->SetActive(false);
  }
}

void GameScreen::TakeShownState(const MoveStep& step) {
  // Saved before the overwrite: with the coin shown on 7 and a step that puts it on 12,
  // PreviousCoin() gives 7 and m_shown.coin 12.
  m_previousCoin = m_shown.coin;
  m_shown.board = step.board;
  m_shown.score = step.score;
  m_shown.current = step.current;
  m_shown.next = step.next;
  m_shown.coin = step.coin;
}

void GameScreen::WatchRewardedAd() {
  // The ad can end after the screen is gone, so the callback holds a Ref and checks it instead of
  // capturing this.
  engine::Ref<GameScreen> self(this);
  ShowRewardedAd(RewardedAdKind::InGameGems, [self] {
    if (GameScreen* screen = self.Get())
      screen->OnRewardedGems(RemoteSettings::Get().FreeGemsReward());
  });
}

void GameScreen::OnRewardedGems(int32_t amount) {
  PlayerProfile::GetInstance().AddGems(amount, false, AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle);
}

// The host is looked up again after the waits, as it may have changed or gone by then. An empty
// whileDark still gives the fade, 0.5 s from dark to light.
void GameScreen::FadeThrough(std::function<void()> whileDark) {
  StartRoutine([whileDark = std::move(whileDark)]() -> engine::Routine {
    if (GameScreenHost* host = GameScreenHost::Current()) host->SetBlackFade(true);
    co_await engine::Wait(0.3);
    if (whileDark) whileDark();
    co_await engine::Wait(0.2);
    if (GameScreenHost* host = GameScreenHost::Current()) host->SetBlackFade(false);
  });
}
