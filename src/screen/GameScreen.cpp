#include "screen/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PointerHandler.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/Language.h"
#include "progress/PlayOptions.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/GameHost.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/RollingCounter.h"
#include "shell/SettingsPopup.h"
#include "shell/ToastManager.h"

namespace {

// The first three drops of a first game go to these columns whatever was touched.
constexpr int kGuideColumns[] = {2, 2, 3};
constexpr int kGuidedDrops = 3;

}  // namespace

GameScreen::GameScreen() = default;

void GameScreen::PlaySound(const std::string& id) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(id);
}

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

BoardModel& GameScreen::Model() const {
  BoardModel* board = BoardModel::GetInstance();
  if (!board) board = GetNode()->GetComponent<BoardModel>();
  return *board;
}

BlockView* GameScreen::ViewOf(engine::Node* node) const {
  return node ? node->GetComponent<BlockView>() : nullptr;
}

// --- lifecycle

void GameScreen::Awake() {
  GetWorld().SetLive(this);
  blocks.assign(kCells, nullptr);
  m_blockClicked = m_pool.BlockClicked.Subscribe([this](BlockView& view) { OnBlockClicked(view); });
}

void GameScreen::Start() {
  if (HomeScreen* home = HomeScreen::GetInstance()) home->customGemSource = m_img_coin;
  if (undoButton) undoButton->SetInteractable(false);
  blocks.clear();
  SyncShownWithModel();
  ShowNextNumber(m_shown.next);
  LoadUI(true, true);
  LoadBlock();
  InitEvent();
  SetCrowns();
  // A saved game's coin is where it was left.
  OnRandomCoin();
  CheckGameOver();
}

void GameScreen::OnEnable() {
  if (HomeScreen* home = HomeScreen::GetInstance()) {
    home->HideBackground();
    if (home->txt_score) home->txt_score->GetNode()->SetActive(true);
  }
}

void GameScreen::OnDisable() {
  if (HomeScreen* home = HomeScreen::GetInstance()) {
    if (home->txt_score) home->txt_score->GetNode()->SetActive(false);
  }
  DestroyDropGhost();
  m_bufferedColumn = -1;
}

void GameScreen::Update(float) {
  if (m_bufferedColumn < 0) return;
  const BoardModel& board = Model();
  DialogStack* dialogs = DialogStack::GetInstance();
  // A popup takes the player's attention: a column chosen before it is not launched after it.
  if ((dialogs && (dialogs->IsShow() || dialogs->HasWaiting())) || m_pendingPopups > 0 ||
      board.IsPaused() || board.IsGameOver()) {
    m_bufferedColumn = -1;
    return;
  }
  if (IsBusy()) return;
  DropIntoColumn(std::exchange(m_bufferedColumn, -1));
}

void GameScreen::OnDestroy() {
  RemoveEvent();
  if (HomeScreen* home = HomeScreen::GetInstance()) home->onCancelPowerUp = nullptr;
  GetWorld().ClearLive(this);
}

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

void GameScreen::InitEvent() {
  if (m_eventsBound) return;
  BoardModel& board = Model();
  board.SetAnnouncesWithSteps(true);
  m_gameLoaded = board.GameLoaded.Subscribe([this](bool fresh) { OnGameLoaded(fresh); });
  m_continueGranted = board.ContinueGranted.Subscribe([this] { ClearRowsForContinue(); });
  if (HomeScreen* home = HomeScreen::GetInstance())
    home->onCancelPowerUp = [this] { TogglePowerUp(static_cast<int>(PowerUps::Swap)); };
  m_eventsBound = true;
}

void GameScreen::RemoveEvent() {
  if (!m_eventsBound) return;
  m_eventsBound = false;
  m_gameLoaded.Reset();
  m_continueGranted.Reset();
  if (BoardModel* board = BoardModel::GetInstance()) board->SetAnnouncesWithSteps(false);
}

void GameScreen::OnGameLoaded(bool fresh) {
  SyncShownWithModel();
  if (undoButton) undoButton->SetInteractable(false);
  if (!fresh) {
    ShowTxtTips();
    OnRandomCoin();
    return;
  }
  RefreshMap(true, true);
  ShowNextNumber(m_shown.next);
}

// --- loading the board and the interface

void GameScreen::LoadUI(bool showTxtTips, bool initLife) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBgMusic();
  RefreshScore(false);
  if (initLife) ShowCurrentNumberView();
  if (showTxtTips) ShowTxtTips();
  // A finger caught mid-bounce would otherwise creep by its bounce on every refresh.
  if (m_img_finger && !m_fingerTween.IsActive())
    m_saveFingerPos = m_img_finger->GetNode()->GetLocalPosition();
  BoardModel& board = Model();
  if (!board.IsFinishGuide()) {
    PlayFingerAni();
    if (m_txt_tips)
      m_txt_tips->SetText(m_data_tiptxts[static_cast<std::size_t>(std::clamp(m_step, 0, 3))]);
    if (m_powerUpPanel) m_powerUpPanel->SetActive(false);
  }
  ShowGuideSpeed();
  const RemoteSettings& remote = RemoteSettings::Get();
  const PowerUps kinds[] = {PowerUps::Swap, PowerUps::Delete, PowerUps::Undo};
  for (std::size_t i = 0; i < powerUpPrices.size(); ++i) {
    if (powerUpPrices[i]) powerUpPrices[i]->SetText(std::to_string(remote.PowerUpPrice(kinds[i])));
  }
}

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
      blocks.push_back(ViewOf(node));
    }
  }
}

void GameScreen::RefreshMap(bool showTxtTips, bool fullRefresh) {
  for (BlockView* view : blocks) {
    if (view) m_pool.Free(view->GetNode());
  }
  blocks.clear();
  if (fullRefresh) {
    for (engine::Node*& node : queueViews) {
      if (node) m_pool.Free(node);
      node = nullptr;
    }
  }
  LoadBlock();
  SetCrowns();
  LoadUI(showTxtTips, fullRefresh);
  OnRandomCoin();
}

void GameScreen::RefreshScore(bool isAni) {
  const std::string text = RollingCounter::ScoreText(Showing().score);
  shownScoreText = text;
  HomeScreen* home = HomeScreen::GetInstance();
  if (!home || !home->txt_score) return;
  if (!isAni) {
    if (auto* overlay = home->txt_score->GetNode()->GetComponent<RollingCounter>())
      overlay->Reset();
  }
  home->txt_score->SetText(text);
}

void GameScreen::SetCrowns() {
  const BigNum highest = BoardRules::Highest(Showing().board);
  const BigNum threshold(static_cast<double>(RemoteSettings::Get().StartEliminationFrom()));
  for (BlockView* view : blocks) {
    if (!view || !view->crown) continue;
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

// --- a drop

void GameScreen::DropIntoColumn(int idx) {
  BoardModel& board = Model();
  board.StartPlaying();
  if (board.IsPaused()) return;
  // Between two popups of one move the board is not the player's yet.
  if (DialogStack* dialogs = DialogStack::GetInstance(); dialogs && dialogs->HasWaiting()) return;
  if (m_playing) {
    // One deep: the last column chosen during the move waits for the board to be still.
    if (PlayOptions::InputBuffer()) m_bufferedColumn = idx;
    return;
  }

  int column = idx;
  if (!board.IsFinishGuide() && m_step <= 2) {
    column = kGuideColumns[m_step];
    ++m_step;
  } else if (!board.IsFinishGuide() && m_step >= 3) {
    ++m_step;
    if (m_step == 4) {
      board.FinishGuide();
      if (m_txt_tips) m_txt_tips->SetText(m_data_tiptxts[0]);
      m_powerUpPanelWait = 1;
      ShowGuideSpeed();
    }
  }
  if (board.IsFinishGuide()) {
    if (m_powerUpPanelWait == 1) {
      m_powerUpPanelWait = 2;
    } else {
      if (m_powerUpPanel) m_powerUpPanel->SetActive(true);
      m_powerUpPanelWait = 0;
    }
  }
  m_comboCount = 0;

  MoveReport report = board.Drop(column);
  if (!report.accepted) {
    OnColumnRefused(column);
    return;
  }
  m_lastColumn = report.column;
  m_lastRow = report.row;
  m_lastMerges = report.Merges();
  Play(std::move(report));
  StopFingerAni();
  PlaySound("sound_eff_click_1");
}

int GameScreen::GuidedColumn() const {
  if (Model().IsFinishGuide() || m_step >= kGuidedDrops) return -1;
  return kGuideColumns[m_step];
}

bool GameScreen::OnColumnKey(int column) {
  // A key names its column: during the guide only the column the finger points at launches.
  const int guided = GuidedColumn();
  if (guided >= 0 && column != guided) return false;
  DropIntoColumn(column);
  return true;
}

void GameScreen::ScheduleGameOverCheck() {
  ++m_gameOverChecks;
  engine::DelayedCall(
      kGameOverCheckDelay,
      [this] {
        --m_gameOverChecks;
        CheckGameOver();
      },
      GetNode())
      .BindTo(this);
}

bool GameScreen::IsBusy() const {
  return m_playing || m_gameOverChecks > 0 || m_pendingPopups > 0 || m_isBack;
}

// --- touch

namespace {
bool Inside(const engine::Node* node, engine::Vec2 position) {
  return node && node->GetRect().Contains(engine::Input::ScreenToLocal(node, position));
}
}  // namespace

void GameScreen::OnLauncherDown(const engine::PointerEvent& e) {
  BoardModel& board = Model();
  if (board.IsPaused() || m_playing || launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (Inside(slot, e.position) && queueViews[kCurrentSlot])
    queueViews[kCurrentSlot]->SetParent(slot, false);
}

void GameScreen::OnLauncherDrag(const engine::PointerEvent& e) {
  if (launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (Inside(slot, e.position) && queueViews[kCurrentSlot])
    queueViews[kCurrentSlot]->SetParent(slot, false);
}

void GameScreen::OnLauncherUp(const engine::PointerEvent& e) {
  if (launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (queueViews[kCurrentSlot]) queueViews[kCurrentSlot]->SetParent(slot, false);
  if (!Inside(slot, e.position)) return;
  // The launcher has a slot per column and the current number waits in the middle one's: a tap
  // on it drops into that column.
  DropIntoColumn(kCurrentSlot);
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::LightImpact);
}

void GameScreen::OnMapDrag(const engine::PointerEvent& e) {
  if (m_playing) return;
  for (int i = 0; i < static_cast<int>(mapColumns.size()) && i < kCols; ++i) {
    if (!Inside(mapColumns[static_cast<std::size_t>(i)], e.position)) continue;
    if (!dropGhost) CreateDropGhost();
    if (engine::Node* preview = dropGhost.Get()) {
      const int r = GetRowForPreview(i);
      preview->SetLocalPosition(CellPosition(r, i));
    }
  }
}

void GameScreen::OnMapUp(const engine::PointerEvent& e) {
  if (!m_map) return;
  const engine::Vec2 local = engine::Input::ScreenToLocal(m_map, e.position);
  const float width = m_map->GetSize().x;
  const int column = static_cast<int>(std::floor((local.x + width * 0.5f) / kCell));
  if (column < 0 || column >= kCols) return;
  DropIntoColumn(column);
  DestroyDropGhost();
}

int GameScreen::GetRowForPreview(int col) const {
  const BoardModel& board = Model();
  for (int row = kRows - 1; row >= 1; --row) {
    if (board.GetNumber(row, col).IsZero()) return row;
  }
  return -1;
}

void GameScreen::CreateDropGhost() {
  if (!Model().IsFinishGuide() || dropGhost) return;
  dropGhost = GetWorld().Prefabs().Instantiate(kPreviewPrefab, m_map);
}

void GameScreen::DestroyDropGhost() {
  if (engine::Node* preview = dropGhost.Get()) preview->Destroy();
  dropGhost.Reset();
}

// --- tip line and guide

engine::Node* GameScreen::TipBox() const {
  engine::Node* label = m_txt_tips ? m_txt_tips->GetNode() : nullptr;
  return label ? label->GetParent() : nullptr;
}

void GameScreen::ShowTxtTips() {
  engine::Node* box = TipBox();
  if (!box) return;
  box->SetActive(true);
  if (engine::IsTweening(box)) return;
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoScale(box, 0.95f, 1));
  pulse.Append(engine::DoScale(box, 1, 1));
  pulse.SetLoops(-1).SetTarget(box);
}

void GameScreen::HideTxtTips() {
  if (engine::Node* box = TipBox()) {
    engine::KillTweens(box);
    box->SetLocalScale(1);
    box->SetActive(false);
  }
  Model().StartPlaying();
}

void GameScreen::ShowGuide() {
  BoardModel& board = Model();
  if (board.IsFinishGuide()) return;
  if (engine::Node* box = TipBox()) box->SetActive(true);
  if (m_txt_tips)
    m_txt_tips->SetText(m_data_tiptxts[static_cast<std::size_t>(std::clamp(m_step, 0, 3))]);
  if (m_step == 3 && !launcherSlots.empty() && m_img_finger) {
    engine::Node* fingerParent = m_img_finger->GetNode()->GetParent();
    const engine::Vec2 world = launcherSlots.back()->GetPosition().XY();
    const engine::Vec2 local = fingerParent ? fingerParent->InverseTransformPoint(world) : world;
    m_saveFingerPos = {local.x + 70, local.y, 0};
  } else if (m_step == 2) {
    m_saveFingerPos += {110, 50, 0};
  }
}

void GameScreen::PlayFingerAni() {
  if (Model().IsFinishGuide() || !m_img_finger) return;
  // From the fourth drop any column will do ("Your turn now"): nothing left to point at.
  if (m_step >= kGuidedDrops) {
    StopFingerAni();
    return;
  }
  engine::Node* finger = m_img_finger->GetNode();
  finger->SetActive(true);
  engine::KillTweens(finger);
  finger->SetLocalPosition(m_saveFingerPos);
  engine::Sequence bounce = engine::Sequence::Create();
  bounce.Append(engine::DoLocalMove(finger, {0, -10, 0}, 0.5f).SetRelative());
  bounce.Append(engine::DoLocalMove(finger, {0, 10, 0}, 0.3f).SetRelative());
  bounce.SetLoops(-1).SetTarget(finger);
  m_fingerTween = bounce;
}

void GameScreen::StopFingerAni() {
  if (!m_img_finger) return;
  engine::Node* finger = m_img_finger->GetNode();
  engine::KillTweens(finger);
  m_fingerTween = engine::Tween();
  finger->SetActive(false);
}

void GameScreen::OnColumnRefused(int column) {
  PlaySound(kRefuseSound);
  if (!PlayOptions::ReducedMotion()) {
    for (BlockView* view : blocks) {
      if (!view || view->index % kCols != column) continue;
      engine::Node* node = view->GetNode();
      engine::KillTweens(node);
      node->SetLocalPosition(CellPosition(view->index));
      engine::DoPunchPosition(node, {14, 0, 0}, 0.3f, 12, 0.6f).SetTarget(node);
    }
  }
  engine::PrefStore& prefs = GetWorld().Prefs();
  if (prefs.GetInt(StoredKeys::RefusedColumnTold, 0) == 1) return;
  prefs.SetInt(StoredKeys::RefusedColumnTold, 1);
  ToastManager::GetInstance()->Show(kRefusedText, true);
}

void GameScreen::ShowGuideSpeed() {
  if (!guideSpeedButton) return;
  guideSpeedButton->SetActive(!Model().IsFinishGuide());
  if (guideSpeedText)
    guideSpeedText->SetText(SettingsPopup::SpeedText(PlayOptions::AnimationSpeed()));
}

void GameScreen::OnClickGuideSpeed() {
  PlayOptions::SetAnimationSpeed(PlayOptions::NextAnimationSpeed(PlayOptions::AnimationSpeed()));
  ShowGuideSpeed();
}

void GameScreen::OnRandomCoin() {
  if (!m_img_coin) return;
  const int index = Showing().coin;
  // The first cell is a cell like any other: a coin there pays too, so it shows.
  if (index >= 0) {
    engine::KillTweens(m_img_coin);
    m_img_coin->SetLocalPosition(CellPosition(index));
    m_img_coin->SetActive(true);
  } else {
    m_img_coin->SetActive(false);
  }
}

void GameScreen::Pause() {
  AdBreakService::Get().StopAdBreak();
  if (GameHost* host = GameHost::GetInstance()) {
    host->OnClickReturn();
    return;
  }
  // Without the home list the screen is its own host.
  OnClickReturn(nullptr);
}
