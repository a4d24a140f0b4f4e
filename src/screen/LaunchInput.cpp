/*
 * Turns taps, drags and column keys into drops on the board model and hands accepted moves to
 * GameScreen to play. The ways of choosing a column meet in DropIntoColumn, which checks pause,
 * waiting dialogs and a running command before the guide may change the column and the model
 * judges it. A column chosen during a move can wait in m_bufferedColumn; Update launches it once
 * the screen is still, or forgets it when a popup, a pause or the game's end comes first.
 */
#include "screen/LaunchInput.h"

#include <cmath>
#include <string>
#include <utility>

#include "board/BoardModel.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PointerHandler.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/PlayOptions.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/FirstGameGuide.h"
#include "screen/GameScreen.h"
#include "shell/DialogStack.h"
#include "shell/ToastManager.h"

namespace {

void PlaySound(const std::string& id) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(id);
}

bool Inside(const engine::Node* node, engine::Vec2 position) {
  return node && node->GetRect().Contains(engine::Input::ScreenToLocal(node, position));
}

}  // namespace

void LaunchInput::Awake() {
  m_screen = GetNode()->GetComponent<GameScreen>();
}

FirstGameGuide* LaunchInput::Guide() const {
  return GetNode()->GetComponent<FirstGameGuide>();
}

void LaunchInput::OnDisable() {
  DestroyDropGhost();
  m_bufferedColumn = -1;
}

void LaunchInput::Update(float) {
  if (m_bufferedColumn < 0) return;
  const BoardModel& board = Screen().Model();
  DialogStack* dialogs = DialogStack::GetInstance();
  // A popup takes the player's attention: a column chosen before it is not launched after it.
  if ((dialogs && (dialogs->IsShow() || dialogs->HasWaiting())) || Screen().PendingPopups() > 0 ||
      board.IsPaused() || board.IsGameOver()) {
    m_bufferedColumn = -1;
    return;
  }
  // The column stays buffered and is tried again on the next update.
  if (Screen().IsBusy()) return;
  // The buffer is emptied before the call, because DropIntoColumn may store a column in it again;
  // clearing it afterwards would lose that one.
  DropIntoColumn(std::exchange(m_bufferedColumn, -1));
}

void LaunchInput::DropIntoColumn(int idx) {
  BoardModel& board = Screen().Model();
  board.StartPlaying();
  if (board.IsPaused()) return;
  // Between two popups of one move the board is not the player's yet.
  if (DialogStack* dialogs = DialogStack::GetInstance(); dialogs && dialogs->HasWaiting()) return;
  if (Screen().IsPlayingCommand()) {
    // One deep: the last column chosen during the move waits for the board to be still.
    if (PlayOptions::InputBuffer()) m_bufferedColumn = idx;
    return;
  }

  FirstGameGuide* guide = Guide();
  const int column = guide ? guide->TakeDrop(idx) : idx;
  // ShowMerge and ShowInstantChain count up from here, so the reset has to come before Play.
  Screen().m_comboCount = 0;

  MoveReport report = board.Drop(column);
  if (!report.accepted) {
    OnColumnRefused(column);
    return;
  }
  // These are read before the report is moved into Play.
  m_lastColumn = report.column;
  m_lastRow = report.row;
  m_lastMerges = report.Merges();
  Screen().Play(std::move(report));
  if (guide) guide->StopFingerAni();
  PlaySound("sound_eff_click_1");
}

int LaunchInput::GuidedColumn() const {
  const FirstGameGuide* guide = Guide();
  return guide ? guide->GuidedColumn() : -1;
}

// True means the key was taken, not that a block was launched: the board may still refuse the
// column. With the guide at column 2, key 3 returns false and nothing is tried.
bool LaunchInput::OnColumnKey(int column) {
  // A key names its column: during the guide only the column the finger points at launches.
  const int guided = GuidedColumn();
  if (guided >= 0 && column != guided) return false;
  DropIntoColumn(column);
  return true;
}

void LaunchInput::OnLauncherDown(const engine::PointerEvent& e) {
  BoardModel& board = Screen().Model();
  if (board.IsPaused() || Screen().IsPlayingCommand() ||
      Screen().launcherSlots.size() <= GameScreen::kCurrentSlot)
    return;
  engine::Node* slot = Screen().launcherSlots[GameScreen::kCurrentSlot];
  if (Inside(slot, e.position) && Screen().queueViews[GameScreen::kCurrentSlot])
    Screen().queueViews[GameScreen::kCurrentSlot]->SetParent(slot, false);
}

void LaunchInput::OnLauncherDrag(const engine::PointerEvent& e) {
  if (Screen().launcherSlots.size() <= GameScreen::kCurrentSlot) return;
  engine::Node* slot = Screen().launcherSlots[GameScreen::kCurrentSlot];
  if (Inside(slot, e.position) && Screen().queueViews[GameScreen::kCurrentSlot])
    Screen().queueViews[GameScreen::kCurrentSlot]->SetParent(slot, false);
}

// The drop happens on release, and only inside the slot, so sliding off before letting go cancels
// it.
void LaunchInput::OnLauncherUp(const engine::PointerEvent& e) {
  if (Screen().launcherSlots.size() <= GameScreen::kCurrentSlot) return;
  engine::Node* slot = Screen().launcherSlots[GameScreen::kCurrentSlot];
  if (Screen().queueViews[GameScreen::kCurrentSlot])
    Screen().queueViews[GameScreen::kCurrentSlot]->SetParent(slot, false);
  if (!Inside(slot, e.position)) return;
  // The launcher has a slot per column and the current number waits in the middle one's: a tap
  // on it drops into that column.
  DropIntoColumn(GameScreen::kCurrentSlot);
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::LightImpact);
}

void LaunchInput::OnMapDrag(const engine::PointerEvent& e) {
  if (Screen().IsPlayingCommand()) return;
  for (int i = 0; i < static_cast<int>(mapColumns.size()) && i < GameScreen::kCols; ++i) {
    if (!Inside(mapColumns[static_cast<std::size_t>(i)], e.position)) continue;
    if (!dropGhost) CreateDropGhost();
    if (engine::Node* preview = dropGhost.Get()) {
      const int r = GetRowForPreview(i);
      preview->SetLocalPosition(GameScreen::CellPosition(r, i));
    }
  }
}

void LaunchInput::OnMapUp(const engine::PointerEvent& e) {
  if (!Screen().m_map) return;
  const engine::Vec2 local = engine::Input::ScreenToLocal(Screen().m_map, e.position);
  const float width = Screen().m_map->GetSize().x;
  // Adding half the width moves the origin from the map's centre to its left edge. On a map five
  // cells wide, a release 1.3 cells left of centre gives 2.5 - 1.3 = 1.2, so column 1. The floor
  // matters just outside the edge: -0.3 becomes -1 and is rejected, where a plain cast would make
  // it column 0.
  const int column = static_cast<int>(std::floor((local.x + width * 0.5f) / GameScreen::kCell));
  if (column < 0 || column >= GameScreen::kCols) return;
  DropIntoColumn(column);
  DestroyDropGhost();
}

// Searches from the highest row index down and returns the first empty row. Row 0 is not
// considered, and -1 means that no other row is empty.
int LaunchInput::GetRowForPreview(int col) const {
  const BoardModel& board = Screen().Model();
  for (int row = GameScreen::kRows - 1; row >= 1; --row) {
    if (board.GetNumber(row, col).IsZero()) return row;
  }
  return -1;
}

void LaunchInput::CreateDropGhost() {
  if (!Screen().Model().IsFinishGuide() || dropGhost) return;
  dropGhost = GetWorld().Prefabs().Instantiate(kPreviewPrefab, Screen().m_map);
}

// May be called without a ghost. The reset lets the next drag create a new one.
void LaunchInput::DestroyDropGhost() {
  if (engine::Node* preview = dropGhost.Get()) preview->Destroy();
  dropGhost.Reset();
}

void LaunchInput::OnColumnRefused(int column) {
  PlaySound(kRefuseSound);
  if (!PlayOptions::ReducedMotion()) {
    for (BlockView* view : Screen().blocks) {
      // The remainder gives the block's column: with five columns, index 12 lies in column 2.
      if (!view || view->index % GameScreen::kCols != column) continue;
      engine::Node* node = view->GetNode();
      // A refusal can come while the last shake still runs. Stopping it and putting the block back
      // on its cell keeps the offsets from adding up.
      engine::KillTweens(node);
      node->SetLocalPosition(GameScreen::CellPosition(view->index));
      engine::DoPunchPosition(node, {14, 0, 0}, 0.3f, 12, 0.6f).SetTarget(node);
    }
  }
  engine::PrefStore& prefs = GetWorld().Prefs();
  // The explanation is shown once and the stored flag keeps it from returning; the sound and the
  // shake come with each refusal, the shake unless motion is reduced.
  if (prefs.GetInt(StoredKeys::RefusedColumnTold, 0) == 1) return;
  prefs.SetInt(StoredKeys::RefusedColumnTold, 1);
  ToastManager::GetInstance()->Show(kRefusedText, true);
}
