#include "screen/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "board/BoardHooks.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PointerHandler.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/LanguageManager.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/GameHost.h"
#include "shell/AdCalls.h"
#include "shell/HomeScreen.h"
#include "shell/RollingCounter.h"

namespace {

GameScreen* g_screen = nullptr;

// The first three drops of a first game go to these columns whatever was touched.
constexpr int kGuideColumns[] = {2, 2, 3};

void PlayEffect(const std::string& id) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(id);
}

std::string CoefficientName(const BigNum& number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", number.coefficient);
  return buffer;
}

}  // namespace

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

GameScreen* GameScreen::GetInstance() {
  return g_screen;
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
  g_screen = this;
  blocks.assign(kCells, nullptr);
  SetHooks();
}

void GameScreen::Start() {
  if (HomeScreen* home = HomeScreen::instance()) home->customGemSource = m_img_coin;
  if (undoButton) undoButton->SetInteractable(false);
  blocks.clear();
  LoadUI(true, true);
  LoadBlock();
  InitEvent();
  SetCrowns();
  checkGameover();
}

void GameScreen::OnEnable() {
  if (HomeScreen* home = HomeScreen::instance()) {
    if (home->txt_score) home->txt_score->GetNode()->SetActive(true);
  }
}

void GameScreen::OnDisable() {
  if (HomeScreen* home = HomeScreen::instance()) {
    if (home->txt_score) home->txt_score->GetNode()->SetActive(false);
  }
  DestroyDropGhost();
}

void GameScreen::OnDestroy() {
  RemoveEvent();
  ClearHooks();
  if (g_screen == this) g_screen = nullptr;
}

void GameScreen::SetHooks() {
  BoardHooks& hooks = BoardHooks::Get();
  hooks.initBlockView = [](engine::Node* view, const BigNum& number, int idx) {
    if (auto* block = view ? view->GetComponent<BlockView>() : nullptr) block->Init(number, idx);
  };
  hooks.showNextNumber = [this](const BigNum& next) { ShowNextNumber(next); };
  hooks.showCurrentNumber = [this](const BigNum& current) { ShowCurrentNumber(current); };
  hooks.playQueueAdvance = [this] { PlayQueueAdvance(); };
  hooks.setCrowns = [this] { SetCrowns(); };
  hooks.setUndoInteractable = [this](bool on) {
    if (undoButton) undoButton->SetInteractable(on);
  };
  hooks.showTipLine = [this] { ShowTxtTips(); };
  hooks.closePowerUp = [this](PowerUps powerUp) { OnClickProp(static_cast<int>(powerUp)); };
  hooks.playUndo = [this] { PlayUndoQueue(); };
}

void GameScreen::ClearHooks() {
  engine::World* world = engine::World::TryCurrent();
  if (!world || !world->FindInstance<BoardHooks>()) return;
  BoardHooks& hooks = BoardHooks::Get();
  hooks.initBlockView = nullptr;
  hooks.showNextNumber = nullptr;
  hooks.showCurrentNumber = nullptr;
  hooks.playQueueAdvance = nullptr;
  hooks.setCrowns = nullptr;
  hooks.setUndoInteractable = nullptr;
  hooks.showTipLine = nullptr;
  hooks.closePowerUp = nullptr;
  hooks.playUndo = nullptr;
}

void GameScreen::InitEvent() {
  if (m_eventsBound) return;
  BoardModel& board = Model();
  m_refreshHandle = board.DoRefreshHandle.Add(
      [this](bool showTxtTips, bool fullRefresh) { RefreshMap(showTxtTips, fullRefresh); });
  m_deleteHandle = board.DoDeleteHandle.Add(
      [this](const std::vector<int>& list, int index) { Delete(list, index); });
  m_dropHandle = board.DoDropHandle.Add([this](const std::vector<CellDrop>& list) { Drop(list); });
  m_clickBlockHandle = board.DoClickBlock.Add([this](BlockView* block) { OnClickBlock(block); });
  m_nullDeleteHandle = board.DoNullDelete.Add([this] { OnNullDelete(); });
  m_maxNumberHandle = board.DoCompMaxNumber.Add([this](const BigNum& n) { PlayNewNumber(n); });
  m_continueGrantedHandle = board.ContinueGranted.Add([this] { ClearRowsForContinue(); });
  board.OnClickReturnHandle = [this](GameHost* host) { OnClickReturn(host); };
  board.OnRandomCoinHandle = [this] { OnRandomCoin(); };
  m_eventsBound = true;
}

void GameScreen::RemoveEvent() {
  if (!m_eventsBound) return;
  m_eventsBound = false;
  BoardModel* board = BoardModel::GetInstance();
  if (!board) return;
  board->DoRefreshHandle.Remove(m_refreshHandle);
  board->DoDeleteHandle.Remove(m_deleteHandle);
  board->DoDropHandle.Remove(m_dropHandle);
  board->DoClickBlock.Remove(m_clickBlockHandle);
  board->DoNullDelete.Remove(m_nullDeleteHandle);
  board->DoCompMaxNumber.Remove(m_maxNumberHandle);
  board->ContinueGranted.Remove(m_continueGrantedHandle);
  board->OnClickReturnHandle = nullptr;
  board->OnRandomCoinHandle = nullptr;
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
  if (!board.m_isFinishGuide) {
    PlayFingerAni();
    if (m_txt_tips)
      m_txt_tips->SetText(m_data_tiptxts[static_cast<std::size_t>(std::clamp(m_step, 0, 3))]);
    if (m_powerUpPanel) m_powerUpPanel->SetActive(false);
  }
  const BoardHooks& hooks = BoardHooks::Get();
  const PowerUps kinds[] = {PowerUps::Swap, PowerUps::Delete, PowerUps::Undo};
  for (std::size_t i = 0; i < powerUpPrices.size(); ++i) {
    if (powerUpPrices[i]) powerUpPrices[i]->SetText(std::to_string(hooks.PowerUpPrice(kinds[i])));
  }
}

void GameScreen::LoadBlock() {
  BoardModel& board = Model();
  blocks.clear();
  blocks.reserve(kCells);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const BigNum number = board.GetNumber(row, col);
      if (number.IsZero()) {
        blocks.push_back(nullptr);
        continue;
      }
      engine::Node* node = board.CreateBlock(number, BoardModel::GetIndex(row, col), m_map);
      if (node) node->SetName(CoefficientName(number));
      blocks.push_back(ViewOf(node));
    }
  }
}

void GameScreen::RefreshMap(bool showTxtTips, bool fullRefresh) {
  BoardModel& board = Model();
  for (BlockView* view : blocks) {
    if (view) board.FreeBlock(view->GetNode());
  }
  blocks.clear();
  if (fullRefresh) {
    for (engine::Node*& node : bloodList) {
      if (node) board.FreeBlock(node);
      node = nullptr;
    }
  }
  LoadBlock();
  SetCrowns();
  LoadUI(showTxtTips, fullRefresh);
  OnRandomCoin();
}

void GameScreen::RefreshScore(bool isAni) {
  const std::string text = RollingCounter::ScoreText(Model().Score());
  scoreTemp = text;
  HomeScreen* home = HomeScreen::instance();
  if (!home || !home->txt_score) return;
  if (!isAni) {
    if (auto* overlay = home->txt_score->GetNode()->GetComponent<RollingCounter>())
      overlay->Reset();
  }
  home->txt_score->SetText(text);
}

void GameScreen::SetCrowns() {
  BoardModel* board = BoardModel::GetInstance();
  if (!board) return;
  const BigNum highest = board->GetMapMaxNumber();
  const BigNum threshold(static_cast<double>(BoardHooks::Get().StartEliminationFrom()));
  for (BlockView* view : blocks) {
    if (!view || !view->crown) continue;
    view->crown->SetActive(view->number >= threshold && view->number == highest);
  }
}

void GameScreen::ShowCurrentNumberView() {
  const BigNum number = Model().CurrentNumber();
  if (number.IsZero() || launcherSlots.size() <= kCurrentSlot) return;
  CreateQueueView(number, launcherSlots[kCurrentSlot], kCurrentSlot);
  engine::Node* node = bloodList[kCurrentSlot];
  if (!node) return;
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalScale({kCurrentScale, kCurrentScale, 1});
  if (BlockView* view = ViewOf(node); view && view->crown) view->crown->SetActive(false);
}

void GameScreen::CreateQueueView(const BigNum& number, engine::Node* parent, int idx) {
  bloodList[static_cast<std::size_t>(idx)] = Model().CreateBlock(number, 0, parent);
}

void GameScreen::ShowNextNumber(const BigNum& next) {
  BlockView* view = ViewOf(nextNumber);
  if (!view) return;
  if (next.IsZero()) {
    view->setNum(BigNum(2));
    if (view->txt_number) view->txt_number->SetText("?");
    if (view->img_block) view->img_block->SetColor(engine::Color::FromRgb(0x4A5080));
    if (view->txt_number) view->txt_number->SetColor(engine::Color::White());
  } else {
    view->setNum(next);
  }
  if (view->crown) view->crown->SetActive(false);
}

void GameScreen::ShowCurrentNumber(const BigNum& current) {
  if (BlockView* view = ViewOf(bloodList[kCurrentSlot])) {
    view->setNum(current);
    return;
  }
  ShowCurrentNumberView();
}

void GameScreen::PlayQueueAdvance() {
  BoardModel& board = Model();
  if (launcherSlots.size() > kCurrentSlot) {
    if (engine::Node* view = BoardModel::FindEnabledChildObject(launcherSlots[kCurrentSlot])) {
      engine::KillTweens(view);
      view->SetLocalScale({0, 0, 1});
      engine::DoScale(view, {kCurrentScale, kCurrentScale, 1}, 0.3f);
      view->SetLocalPosition({80.5f, view->GetLocalPosition().y, 0});
      engine::DoLocalMoveX(view, 0, 0.2f);
      board.tempObject = view;
    }
  }
  if (item3) {
    engine::KillTweens(item3);
    item3->SetLocalScale({0, 0, 1});
    engine::DoScale(item3, 1, 0.2f);
  }
}

void GameScreen::PlayUndoQueue() {
  if (item3) {
    engine::KillTweens(item3);
    item3->SetAnchoredPosition({540, 500});
    item3->SetLocalScale({2, 2, 1});
    engine::DoScale(item3, 1, 0.2f);
    engine::DoAnchorPos(item3, {622.5f, 478.5f}, 0.2f);
  }
  if (launcherSlots.size() > kCurrentSlot) {
    if (engine::Node* view = BoardModel::FindEnabledChildObject(launcherSlots[kCurrentSlot])) {
      engine::KillTweens(view);
      view->SetLocalPosition({0, 0, 0});
      view->SetLocalScale({0, 0, 1});
      // The same resting size as after a queue advance.
      engine::DoScale(view, {kCurrentScale, kCurrentScale, 1}, 0.3f);
    }
  }
}

// --- a drop

void GameScreen::OnClickBox(int idx) {
  BoardModel& board = Model();
  if (!board.m_isStart) board.m_isStart = true;
  if (board.m_isPaused || board.isPlaying) return;

  snapshotMap = board.map;
  snapshotCurrent = board.bloodList[2];
  snapshotNext = board.bloodList[3];
  snapshotScore = board.Score();

  int column = idx;
  if (!board.m_isFinishGuide && m_step <= 2) {
    column = kGuideColumns[m_step];
    ++m_step;
  } else if (!board.m_isFinishGuide && m_step >= 3) {
    ++m_step;
    if (m_step == 4) {
      board.FinishGuide();
      if (m_txt_tips) m_txt_tips->SetText(m_data_tiptxts[0]);
      propTemp = 1;
    }
  }
  if (board.m_isFinishGuide) {
    if (propTemp == 1) {
      propTemp = 2;
    } else {
      if (m_powerUpPanel) m_powerUpPanel->SetActive(true);
      propTemp = 0;
    }
  }
  m_comboCount = 0;

  if (column < 0 || column >= kCols) return;
  const int row = board.AddBlock(column);
  if (row == -1) return;

  board.isPlaying = true;
  const int index = BoardModel::GetIndex(row, column);
  engine::Node* node = board.CreateBlock(board.GetNumber(row, column), index, m_map);
  if (!node) {
    // Without a view the landing still has to happen, or the move would never end.
    board.isPlaying = false;
    board.Delete(index);
    return;
  }
  node->SetName(CoefficientName(board.GetNumber(row, column)));
  const engine::Vec3 end = CellPosition(index);
  if (launcherSlots.size() > static_cast<std::size_t>(column))
    node->SetPosition(launcherSlots[static_cast<std::size_t>(column)]->GetPosition());
  const engine::Vec3 start = node->GetLocalPosition();
  const float duration = std::max(0.0f, (end.y - start.y) / m_upSpeed);

  m_launching = true;
  engine::Ref<GameScreen> self(this);
  engine::Ref<engine::Node> launched(node);
  engine::DoLocalMove(node, end, duration)
      .OnStart([self] {
        GameScreen* screen = self.Get();
        if (!screen) return;
        BoardModel& model = screen->Model();
        model.AdvanceQueue();
        if (BlockView* current = screen->ViewOf(screen->bloodList[kCurrentSlot]))
          current->setNum(model.CurrentNumber());
        screen->ScheduleGameOverCheck();
      })
      .OnComplete([self, launched, index] {
        GameScreen* screen = self.Get();
        if (!screen) return;
        screen->m_launching = false;
        if (engine::Node* view = launched.Get()) screen->Land(view, index);
      });
  StopFingerAni();
  PlayEffect("sound_eff_click_1");
}

void GameScreen::ScheduleGameOverCheck() {
  ++m_gameOverChecks;
  engine::Ref<GameScreen> self(this);
  engine::DelayedCall(
      kGameOverCheckDelay,
      [self] {
        GameScreen* screen = self.Get();
        if (!screen) return;
        --screen->m_gameOverChecks;
        screen->checkGameover();
      },
      GetNode());
}

void GameScreen::Land(engine::Node* node, int index) {
  BoardModel& board = Model();
  blocks[static_cast<std::size_t>(index)] = ViewOf(node);
  BackMap(1);
  board.isPlaying = false;
  board.Delete(index);
  if (undoButton) undoButton->SetInteractable(true);
  board.previousMap = snapshotMap;
  board.previousCurrent = snapshotCurrent;
  board.previousNext = snapshotNext;
  board.previousScore = snapshotScore;
  // The cell decides, not the view: an elimination during Delete may already have recycled it.
  if (index == board.m_coinIndex) {
    PlayerProfile::GetInstance().AddGems(1, true, AnimGemPosition::Custom);
    board.m_coinIndex = -1;
    if (m_img_coin) m_img_coin->SetActive(false);
  }
  StoredFlags::HighestNumberInMap(board.GetMapMaxNumber().ToString());
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(1), true);
}

bool GameScreen::IsBusy() const {
  BoardModel* board = BoardModel::GetInstance();
  return (board && board->isPlaying) || m_launching || m_steps > 0 || m_gameOverChecks > 0 ||
         m_pendingPopups > 0 || m_isBack;
}

// --- touch

namespace {
bool Inside(const engine::Node* node, engine::Vec2 position) {
  return node && node->GetRect().Contains(engine::Input::ScreenToLocal(node, position));
}
}  // namespace

void GameScreen::OnLauncherDown(const engine::PointerEvent& e) {
  BoardModel& board = Model();
  if (board.m_isPaused || board.isPlaying || launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (Inside(slot, e.position) && bloodList[kCurrentSlot])
    bloodList[kCurrentSlot]->SetParent(slot, false);
}

void GameScreen::OnLauncherDrag(const engine::PointerEvent& e) {
  if (launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (Inside(slot, e.position) && bloodList[kCurrentSlot])
    bloodList[kCurrentSlot]->SetParent(slot, false);
}

void GameScreen::OnLauncherUp(const engine::PointerEvent& e) {
  if (launcherSlots.size() <= kCurrentSlot) return;
  engine::Node* slot = launcherSlots[kCurrentSlot];
  if (bloodList[kCurrentSlot]) bloodList[kCurrentSlot]->SetParent(slot, false);
  if (!Inside(slot, e.position)) return;
  OnClickBox(kCurrentSlot);
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::LightImpact);
}

void GameScreen::OnMapDrag(const engine::PointerEvent& e) {
  if (Model().isPlaying) return;
  for (int i = 0; i < static_cast<int>(mapColumns.size()) && i < kCols; ++i) {
    if (!Inside(mapColumns[static_cast<std::size_t>(i)], e.position)) continue;
    if (!dropGhost) CreateDropGhost();
    if (engine::Node* preview = dropGhost.Get()) {
      const int r = GetRowForPreview(i);
      preview->SetLocalPosition(
          {kCell * static_cast<float>(i) - 220, kCell * static_cast<float>(r) - 440, 0});
    }
  }
}

void GameScreen::OnMapUp(const engine::PointerEvent& e) {
  if (!m_map) return;
  const engine::Vec2 local = engine::Input::ScreenToLocal(m_map, e.position);
  const float width = m_map->GetSize().x;
  const int column = static_cast<int>(std::floor((local.x + width * 0.5f) / kCell));
  if (column < 0 || column >= kCols) return;
  OnClickBox(column);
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
  if (!Model().m_isFinishGuide || dropGhost) return;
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
  Model().m_isStart = true;
}

void GameScreen::ShowGuide() {
  BoardModel& board = Model();
  if (board.m_isFinishGuide) return;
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
  if (Model().m_isFinishGuide || !m_img_finger) return;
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

void GameScreen::OnNullDelete() {
  ShowGuide();
  PlayFingerAni();
}

void GameScreen::OnRandomCoin() {
  if (!m_img_coin) return;
  const int index = Model().m_coinIndex;
  if (index > 0) {
    engine::KillTweens(m_img_coin);
    m_img_coin->SetLocalPosition(CellPosition(index));
    m_img_coin->SetActive(true);
  } else {
    m_img_coin->SetActive(false);
  }
}

void GameScreen::Pause() {
  AdCalls::Get().StopAdBreak();
  if (GameHost* host = GameHost::instance()) {
    host->OnClickReturn();
    return;
  }
  // Without the home list the screen is its own host.
  if (auto& handler = Model().OnClickReturnHandle) handler(nullptr);
}
