// The game screen's power-up side: selection and cancel, the hand-over of the blocks to the
// home screen's overlay, the tap on a block, the hammer and its payment, and the undo button.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Routine.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/AdBreakService.h"
#include "shell/HomeScreen.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

namespace {

// Above the home screen's power-up overlay, below the popups.
constexpr int kHammerLayer = 40;
constexpr float kHammerFlightSeconds = 0.5f;

int32_t PriceOf(int type) {
  return RemoteSettings::Get().PowerUpPrice(static_cast<PowerUps>(type));
}

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (HomeScreen* home = HomeScreen::GetInstance())
    home->OpenPage(HomePage::Shop, PageEntry::ForGems);
}

void LiftAboveOverlay(engine::Node* node) {
  if (node && node->GetComponent<engine::SortingOverride>() == nullptr)
    node->AddComponent<engine::SortingOverride>(kHammerLayer);
}

// A point of `from`'s space in `to`'s space.
engine::Vec3 Into(engine::Node* to, engine::Vec3 worldPoint) {
  if (to == nullptr) return worldPoint;
  const engine::Vec2 local = to->InverseTransformPoint({worldPoint.x, worldPoint.y});
  return {local.x, local.y, 0};
}

void ShowMark(BlockView* block, bool on) {
  if (block == nullptr) return;
  if (engine::Node* mark = block->SelectMark()) mark->SetActive(on);
}

}  // namespace

// The model decides what a press means and the screen follows its answer. Putting away returns
// early because ClosePowerUp asks for ads again and must not be followed by the StopAdBreak at the
// end.
void GameScreen::TogglePowerUp(int type) {
  BoardModel& model = Model();
  if (m_playing || !model.PowerUpsOpen()) return;
  switch (model.PressPowerUp(static_cast<PowerUps>(type), PriceOf(type))) {
    case PowerUpPress::PutAway:
      ClosePowerUp();
      return;
    case PowerUpPress::Chosen:
      ShowPowerUpPanel(false);
      break;
    case PowerUpPress::CannotAfford:
      Shortage();
      break;
  }
  AdBreakService::Get().StopAdBreak();
}

void GameScreen::ClosePowerUp() {
  BoardModel& model = Model();
  model.LeavePowerUp();
  ShowPowerUpPanel(true);
  ClearSwap();
  AdBreakService::Get().StartAdFromPause();
}

// With isDel false this hands the blocks and the chosen item to the overlay, with true it takes
// them back; m_transformObjects remembers them in between. The hand-over reads the selection, so
// the model must have taken the press first. A second return in a row finds the list empty and
// only emits the event again, as when ShowRestore calls this and then ClosePowerUp.
void GameScreen::ShowPowerUpPanel(bool isDel) {
  BoardModel& model = Model();
  if (!isDel) {
    for (BlockView* view : blocks) {
      if (view == nullptr) continue;
      view->AddClickListener();
      m_transformObjects.push_back(view->GetNode());
    }
    // The item goes in after the blocks, because the way back recognises it by its last place. A
    // selection of 2 looks up img_pros/item2.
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
    // With five blocks and the item the list has six entries, so only i = 5 can be the item. If no
    // item was found, the last entry has a BlockView and returns to the map like the others.
    const bool last = i + 1 == m_transformObjects.size();
    if (last && view == nullptr) {
      // The power-up button goes back to its panel.
      engine::Node* panel = GetNode()->Find("img_pros");
      obj->SetParent(panel ? panel : m_powerUpPanel, true);
      continue;
    }
    obj->SetParent(m_map, true);
    if (view) view->RemoveClick();
  }
  m_transformObjects.clear();
  ShellEvents::EmitPowerUpOverlay(true, m_transformObjects);
}

// Works without a selection: the model is asked at once and its steps play like any other
// command's. Other refusals than CannotAfford end quietly, since Play ignores a report that was
// not accepted.
void GameScreen::UndoPowerUp(int type) {
  BoardModel& model = Model();
  // Only the last drop can be taken back, and only once.
  if (m_playing || !model.CanUndo()) return;
  MoveReport report = model.Undo(PriceOf(type));
  if (report.refusal == Refusal::CannotAfford) {
    // Nothing is selected on this path, so the next power-up press selects instead of cancelling.
    Shortage();
    AdBreakService::Get().StopAdBreak();
    return;
  }
  Play(std::move(report));
}

void GameScreen::OnUndoUnavailable() {
  if (m_playing) return;
  ToastManager::GetInstance()->Show(kNothingToUndoText, true);
}

// Swap and hammer are selected before they are paid for, so when the price cannot be met the
// selection and the swap marks go before the shop opens.
void GameScreen::PlayPaid(MoveReport report) {
  if (report.refusal == Refusal::CannotAfford) {
    ClosePowerUp();
    Shortage();
    return;
  }
  Play(std::move(report));
}

void GameScreen::OnBlockClicked(BlockView& block) {
  BoardModel& board = Model();
  board.AimPowerUp();
  if (m_playing || !board.IsPaused()) return;
  PlaySound("sound_eff_click_1");
  UsePowerUpOn(block);
}

void GameScreen::UsePowerUpOn(BlockView& block) {
  switch (Model().PowerUpKind()) {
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

// The first tap marks a block and waits, a tap on another completes the pair, and a second tap on
// the same block takes the mark off. Blocks 8 and 4 go to the model with the price; 8 and 8 only
// bring the toast, before any price is passed.
void GameScreen::GetBlocksToSwap(BlockView* block) {
  if (block == nullptr || m_playing) return;
  if (std::find(blocksToSwap.begin(), blocksToSwap.end(), block) != blocksToSwap.end()) {
    ClearSwap();
    return;
  }
  blocksToSwap.push_back(block);
  ShowMark(block, true);
  if (blocksToSwap.size() != 2) return;
  if (blocksToSwap[0]->number != blocksToSwap[1]->number) {
    const int cellA = blocksToSwap[0]->index;
    const int cellB = blocksToSwap[1]->index;
    PlayPaid(Model().Swap(cellA, cellB, PriceOf(static_cast<int>(PowerUps::Swap))));
  } else {
    ToastManager::GetInstance()->Show("No need to swap same numbers", false);
    ClearSwap();
  }
}

void GameScreen::ClearSwap() {
  for (BlockView* block : blocksToSwap)
    ShowMark(block, false);
  blocksToSwap.clear();
}

void GameScreen::SmashBlock(BlockView* block) {
  if (m_playing || block == nullptr) return;
  PlayPaid(Model().Hammer(block->index, PriceOf(static_cast<int>(PowerUps::Delete))));
}

// PlayNextStep has already moved m_nextStep past this step, so the third step sees 3 and stores 2.
// The routine keeps this index and a copy of the cell instead of the reference, because Play can
// append to m_steps during the waits.
void GameScreen::ShowSmash(const MoveStep& step) {
  const std::size_t stepIndex = m_nextStep - 1;
  const int cell = step.cell;
  if (undoButton) undoButton->SetInteractable(false);
  engine::Ref<BlockView> target(blocks[static_cast<std::size_t>(cell)]);
  StartRoutine([this, target, cell, stepIndex]() -> engine::Routine {
    BlockView* view = target.Get();
    const engine::Vec3 spot = view ? view->GetNode()->GetPosition() : CellPosition(cell);
    float flight = kHammerFlightSeconds;
    if (hammerImage) {
      LiftAboveOverlay(hammerImage);
      hammerImage->SetActive(true);
      hammerImage->SetLocalPosition({0, -1000, 0});
      // The wait follows the tween's own duration, which can be shorter than asked. At the full
      // 0.5 s the hammer strikes at 0.6, burst and sound come at 0.9 and the cell is emptied at
      // 1.05.
      flight = engine::DoLocalMove(hammerImage, Into(hammerImage->GetParent(), spot),
                                   kHammerFlightSeconds)
                   .AsFlight()
                   .Duration();
    }
    // The hammer rests a tenth over the block before it strikes.
    co_await engine::Wait(flight + 0.1);
    if (hammerImage && hammerImage->GetChildCount() > 0)
      engine::DoPunchRotation(hammerImage->GetChild(0), {0, 0, -40}, 0.3f, 10, 1);
    co_await engine::Wait(0.3);
    if (hammerImage) hammerImage->SetActive(false);
    if (explodeParticle) {
      LiftAboveOverlay(explodeParticle);
      explodeParticle->SetLocalPosition(Into(explodeParticle->GetParent(), spot));
      // Switching off and on restarts a burst node that is still active from an earlier smash.
      explodeParticle->SetActive(false);
      explodeParticle->SetActive(true);
      if (auto* burst = explodeParticle->GetComponentInChildren<engine::ParticleBurst>())
        burst->Play();
    }
    AudioManager::GetInstance()->PlayEffect("sound_eff_item_hammer");
    co_await engine::Wait(0.15);

    // The rising blocks take the cell over in the settle; the smashed view leaves it now.
    view = target.Get();
    if (view && blocks[static_cast<std::size_t>(cell)] == view)
      blocks[static_cast<std::size_t>(cell)] = nullptr;
    // Copied before PlayNextStep, which can run through to FinishCommand and clear m_steps.
    std::vector<std::function<void()>> notices = m_steps[stepIndex].notices;
    PlayNextStep();
    if ((view = target.Get())) {
      view->RemoveClick();
      m_pool.Free(view->GetNode());
    }
    BoardModel& model = Model();
    // Read before LeavePowerUp, because the listener removal below still needs the answer.
    // ClosePowerUp is not used here: it would ask for ads at once, while here they wait until the
    // burst has had its second.
    const bool selected = model.SelectedPowerUp() != 0;
    if (selected) {
      model.LeavePowerUp();
      ShowPowerUpPanel(true);
    }
    for (const auto& notice : notices)
      notice();
    if (HomeScreen* home = HomeScreen::GetInstance(); home && selected) home->RemoveListener();
    co_await engine::Wait(1.0);
    if (explodeParticle) explodeParticle->SetActive(false);
    AdBreakService::Get().StartAdFromPause();
  });
}
