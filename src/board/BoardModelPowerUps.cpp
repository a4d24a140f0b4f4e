// The board model's side of the power-ups: the swap choice and its sequence, the in-game rewarded
// ad for gems, and the decline delay of the free-gems offer.
#include <algorithm>

#include "ads/AdManager.h"
#include "board/BoardHooks.h"
#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/GemBurst.h"
#include "shell/HomeScreen.h"
#include "shell/ToastManager.h"

namespace {

constexpr float kSwapMoveSeconds = 0.3f;
// Slightly longer than the 0.3 s moves, so both views have arrived before the numbers are
// exchanged and the board is changed.
constexpr double kSwapWait = 0.31;

void ShowMark(BlockView* block, bool on) {
  if (block == nullptr) return;
  if (engine::Node* mark = block->SelectMark()) mark->SetActive(on);
}

}  // namespace

// Builds the choice one tap at a time. Tapping a block that is already chosen cancels the whole
// choice, and the second distinct block either starts the swap or, when both numbers are equal,
// drops the choice before any gems are spent.
void BoardModel::GetBlocksToSwap(BlockView* block) {
  if (block == nullptr) return;
  if (std::find(blocksToSwap.begin(), blocksToSwap.end(), block) != blocksToSwap.end()) {
    ClearSwap();
    return;
  }
  blocksToSwap.push_back(block);
  ShowMark(block, true);
  if (blocksToSwap.size() != 2) return;
  if (blocksToSwap[0]->number != blocksToSwap[1]->number) {
    Swap();
  } else {
    ToastManager::GetInstance()->Show("No need to swap same numbers", false);
    ClearSwap();
  }
}

// The marks go off before the list is emptied, because the list is what tells which blocks carry
// one.
void BoardModel::ClearSwap() {
  for (BlockView* block : blocksToSwap)
    ShowMark(block, false);
  blocksToSwap.clear();
}

void BoardModel::Swap() {
  // The flag stays set until swapAnim ends, so a second swap cannot start, or be paid for, while
  // one is running.
  if (isUsingPowerUp || blocksToSwap.size() < 2) return;
  StartRoutine([this]() -> engine::Routine { return swapAnim(); });
}

engine::Routine BoardModel::swapAnim() {
  isUsingPowerUp = true;
  isPlaying = true;
  // The views and their cells are taken before the wait; afterwards the list may have changed and
  // a view may be gone, yet the two indices still name the cells to swap.
  engine::Ref<BlockView> a = blocksToSwap[0];
  engine::Ref<BlockView> b = blocksToSwap[1];
  const int idxA = a->index;
  const int idxB = b->index;
  // Each view flies to the other's cell; the refresh that follows rebuilds the views in place.
  engine::DoLocalMove(a->GetNode(), BlockView::GetToPosition(idxB), kSwapMoveSeconds)
      .SetEase(engine::Ease::OutQuint);
  engine::DoLocalMove(b->GetNode(), BlockView::GetToPosition(idxA), kSwapMoveSeconds)
      .SetEase(engine::Ease::OutQuint);
  AudioManager::GetInstance()->PlayEffect("sound_eff_task");
  co_await engine::Wait(kSwapWait);

  if (BlockView* viewA = a.Get(); viewA && b.Get()) {
    // A copy is needed because setNum replaces the first view's number: with 2 and 8, the first
    // becomes 8 and the second receives the saved 2.
    const BigNum numberA = viewA->number;
    viewA->setNum(b->number);
    b->setNum(numberA);
  }
  ClearSwap();
  ApplySwap(idxA, idxB);

  BoardHooks& hooks = BoardHooks::Get();
  if (hooks.setUndoInteractable) hooks.setUndoInteractable(false);
  m_curPropId = static_cast<int>(PowerUps::Swap);
  isPlaying = false;
  if (hooks.closePowerUp) hooks.closePowerUp(currentPowerUp);
  // Payment comes after ApplySwap, so a cancelled choice costs nothing.
  PlayerProfile::GetInstance().SpendGems(hooks.PowerUpPrice(PowerUps::Swap));
  if (HomeScreen* home = HomeScreen::instance()) home->RemoveListener();
  isPlaying = false;
  isUsingPowerUp = false;
}

void BoardModel::WatchRewardedAd() {
  // Stored before the ad is shown, so the type is already in place when the reward arrives.
  StoredFlags::rewardAdType() = RewardAdType::InGame;
  AdManager::GetInstance().ShowRewardedAd();
}

void BoardModel::OnRewarded() {
  PlayerProfile::GetInstance().AddGems(AdManager::GetInstance().rewardAmount, false,
                                       AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle.Get());
}

void BoardModel::DelayNoThanks() {
  StartRoutine([this]() -> engine::Routine { return nothanksDelay(); });
}

// The black fade covers the switch: the dialog's parent is activated at 0.3 s and the fade is
// lifted at 0.5 s. The instances are looked up afresh after each wait, and a missing one is
// skipped.
engine::Routine BoardModel::nothanksDelay() {
  if (HomeScreen* home = HomeScreen::instance()) home->SetBlackFade(true);
  co_await engine::Wait(0.3);
  if (ContinueDialog* dialog = ContinueDialog::instance()) {
    if (engine::Node* parent = dialog->GetNode()->GetParent()) parent->SetActive(true);
  }
  co_await engine::Wait(0.2);
  if (HomeScreen* home = HomeScreen::instance()) home->SetBlackFade(false);
}
