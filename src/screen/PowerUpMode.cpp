/*
 * Turns presses on the power-up buttons and taps on blocks into paid commands for the board model,
 * and hands the reports to the game screen to play. Choosing a power-up lends the block nodes to
 * the overlay, and m_transformObjects remembers them until ShowPowerUpPanel(true) puts them back.
 * A tapped block then passes through OnBlockClicked to SmashBlock or GetBlocksToSwap, and both end
 * in PlayPaid. Undo needs no selection and goes from its button straight to the model.
 */
#include "screen/PowerUpMode.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/AudioManager.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/AdBreakService.h"
#include "shell/GameScreenHost.h"
#include "shell/HomePage.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

namespace {

int32_t PriceOf(int type) {
  return RemoteSettings::Get().PowerUpPrice(static_cast<PowerUps>(type));
}

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (GameScreenHost* host = GameScreenHost::Current())
    host->GoToPage(HomePage::Shop, PageEntry::ForGems);
}

void ShowMark(BlockView* block, bool on) {
  if (block == nullptr) return;
  if (engine::Node* mark = block->SelectMark()) mark->SetActive(on);
}

}  // namespace

void PowerUpMode::Awake() {
  // Screen() dereferences this pointer without a check, so GameScreen must already sit on the
  // node; BuildGameScreen adds it first.
  m_screen = GetNode()->GetComponent<GameScreen>();
  m_blockClicked =
      Screen().Pool().BlockClicked.Subscribe([this](BlockView& view) { OnBlockClicked(view); });
  m_viewsLoaded = Screen().ViewsLoaded.Subscribe([this](bool) { ShowPrices(); });
}

void PowerUpMode::Start() {
  // The overlay's button puts the chosen power-up away.
  if (GameScreenHost* host = GameScreenHost::Current())
    host->SetPowerUpCancel([this] { TogglePowerUp(static_cast<int>(PowerUps::Swap)); });
}

// The cancel callback captures this, so the host gets an empty one before the component goes away.
void PowerUpMode::OnDestroy() {
  if (GameScreenHost* host = GameScreenHost::Current()) host->SetPowerUpCancel({});
}

void PowerUpMode::ShowPrices() {
  const RemoteSettings& remote = RemoteSettings::Get();
  // The order must follow the layout's slots: 0 is the swap button's price, 1 the hammer's, 2 the
  // undo's.
  const PowerUps kinds[] = {PowerUps::Swap, PowerUps::Delete, PowerUps::Undo};
  for (std::size_t i = 0; i < powerUpPrices.size(); ++i) {
    if (powerUpPrices[i]) powerUpPrices[i]->SetText(std::to_string(remote.PowerUpPrice(kinds[i])));
  }
}

void PowerUpMode::TogglePowerUp(int type) {
  BoardModel& model = Screen().Model();
  if (Screen().IsPlayingCommand() || !model.PowerUpsOpen()) return;
  switch (model.PressPowerUp(static_cast<PowerUps>(type), PriceOf(type))) {
    case PowerUpPress::PutAway:
      ClosePowerUp();
      // ClosePowerUp has just restarted the ad break, so this must not reach the StopAdBreak
      // below.
      return;
    case PowerUpPress::Chosen:
      ShowPowerUpPanel(false);
      break;
    case PowerUpPress::CannotAfford:
      Shortage();
      break;
    case PowerUpPress::NotInDaysGame:
      return;
  }
  AdBreakService::Get().StopAdBreak();
}

void PowerUpMode::ClosePowerUp() {
  BoardModel& model = Screen().Model();
  model.LeavePowerUp();
  ShowPowerUpPanel(true);
  ClearSwap();
  AdBreakService::Get().StartAdFromPause();
}

// Lending appends to m_transformObjects and only the return empties it, so a call with false needs
// one with true before the next. Blocks go in first and the chosen button last, an order the
// return loop relies on.
void PowerUpMode::ShowPowerUpPanel(bool isDel) {
  BoardModel& model = Screen().Model();
  if (!isDel) {
    for (BlockView* view : Screen().blocks) {
      if (view == nullptr) continue;
      view->AddClickListener();
      m_transformObjects.push_back(view->GetNode());
    }
    if (model.SelectedPowerUp() != static_cast<int>(PowerUps::Undo)) {
      const std::string path = "img_pros/item" + std::to_string(model.SelectedPowerUp());
      if (engine::Node* item = GetNode()->Find(path)) m_transformObjects.push_back(item);
    }
    ShellEvents::EmitPowerUpOverlay(false, m_transformObjects);
    return;
  }
  for (size_t i = 0; i < m_transformObjects.size(); ++i) {
    engine::Node* obj = m_transformObjects[i];
    if (obj == nullptr) continue;
    BlockView* view = obj->GetComponent<BlockView>();
    // With 20 blocks and a button lent, entry 20 is last and has no BlockView, so it goes to the
    // panel, while entries 0 to 19 return to the map.
    const bool last = i + 1 == m_transformObjects.size();
    if (last && view == nullptr) {
      // The power-up button goes back to its panel.
      engine::Node* panel = GetNode()->Find("img_pros");
      obj->SetParent(panel ? panel : Screen().m_powerUpPanel, true);
      continue;
    }
    obj->SetParent(Screen().m_map, true);
    if (view) view->RemoveClick();
  }
  m_transformObjects.clear();
  ShellEvents::EmitPowerUpOverlay(true, m_transformObjects);
}

// A price refusal is handled here and not in PlayPaid, which would also close a selection and
// restart the ad break.
void PowerUpMode::UndoPowerUp(int type) {
  BoardModel& model = Screen().Model();
  // Only the last drop can be taken back, and only once.
  if (Screen().IsPlayingCommand() || !model.CanUndo()) return;
  MoveReport report = model.Undo(PriceOf(type));
  if (report.refusal == Refusal::CannotAfford) {
    // Nothing is selected on this path, so the next power-up press selects instead of cancelling.
    Shortage();
    AdBreakService::Get().StopAdBreak();
    return;
  }
  Screen().Play(std::move(report));
}

void PowerUpMode::OnUndoUnavailable() {
  if (Screen().IsPlayingCommand()) return;
  ToastManager::GetInstance()->Show(kNothingToUndoText, true);
}

// Only a price refusal stops here, and the lent blocks are returned before the shop page opens.
// Any other report goes on to GameScreen::Play.
void PowerUpMode::PlayPaid(MoveReport report) {
  if (report.refusal == Refusal::CannotAfford) {
    ClosePowerUp();
    Shortage();
    return;
  }
  Screen().Play(std::move(report));
}

void PowerUpMode::OnBlockClicked(BlockView& block) {
  BoardModel& board = Screen().Model();
  // This comes before the paused check, so the check sees the state it leaves, and it runs even
  // for a tap that is then ignored.
  board.AimPowerUp();
  if (Screen().IsPlayingCommand() || !board.IsPaused()) return;
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect("sound_eff_click_1");
  UsePowerUpOn(block);
}

void PowerUpMode::UsePowerUpOn(BlockView& block) {
  switch (Screen().Model().PowerUpKind()) {
    case PowerUps::Delete:
      SmashBlock(&block);
      break;
    case PowerUps::Swap:
      GetBlocksToSwap(&block);
      break;
    default:
      break;
  }
}

void PowerUpMode::GetBlocksToSwap(BlockView* block) {
  if (block == nullptr || Screen().IsPlayingCommand()) return;
  if (std::find(blocksToSwap.begin(), blocksToSwap.end(), block) != blocksToSwap.end()) {
    ClearSwap();
    return;
  }
  blocksToSwap.push_back(block);
  ShowMark(block, true);
  // Exactly two picks trigger the swap, so ClearSwap has to run before another pair can be made.
  // Numbers 4 and 8 in cells 7 and 12 call Swap(7, 12, price); 4 and 4 cost nothing and leave Swap
  // chosen.
  if (blocksToSwap.size() != 2) return;
  if (blocksToSwap[0]->number != blocksToSwap[1]->number) {
    const int cellA = blocksToSwap[0]->index;
    const int cellB = blocksToSwap[1]->index;
    PlayPaid(Screen().Model().Swap(cellA, cellB, PriceOf(static_cast<int>(PowerUps::Swap))));
  } else {
    ToastManager::GetInstance()->Show("No need to swap same numbers", false);
    ClearSwap();
  }
}

void PowerUpMode::ClearSwap() {
  for (BlockView* block : blocksToSwap)
    ShowMark(block, false);
  blocksToSwap.clear();
}

void PowerUpMode::SmashBlock(BlockView* block) {
  if (Screen().IsPlayingCommand() || block == nullptr) return;
  PlayPaid(Screen().Model().Hammer(block->index, PriceOf(static_cast<int>(PowerUps::Delete))));
}

// A selection of 0 means none. Unlike ClosePowerUp, this leaves the swap picks and the ad break
// alone.
bool PowerUpMode::LeaveAfterSmash() {
  BoardModel& model = Screen().Model();
  const bool selected = model.SelectedPowerUp() != 0;
  if (selected) {
    model.LeavePowerUp();
    ShowPowerUpPanel(true);
  }
  return selected;
}
