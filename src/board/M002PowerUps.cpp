// The board model's side of the power-ups: the swap choice and its sequence, the in-game rewarded
// ad for gems, and the decline delay of the free-gems offer.
#include <algorithm>

#include "ads/AdAndAnalyticsManager.h"
#include "board/BoardHooks.h"
#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "progress/StaticsAndConstants.h"
#include "screen/Finish.h"
#include "screen/G00201.h"
#include "screen/GemBurst.h"
#include "shell/MainScene.h"
#include "shell/ToastManager.h"

namespace {

constexpr float kSwapMoveSeconds = 0.3f;
// Slightly longer than the move, so that both flights are over before the numbers change.
constexpr double kSwapWait = 0.31;

void ShowMark(G00201* block, bool on) {
  if (block == nullptr) return;
  if (engine::Node* mark = block->SelectMark()) mark->SetActive(on);
}

}  // namespace

// Collects the choice one block at a time. Choosing a marked block again cancels the whole choice,
// and the second different block decides: unequal numbers start the swap, equal ones only show a
// message and cost nothing.
void M002::GetBlocksToSwap(G00201* block) {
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

void M002::ClearSwap() {
  for (G00201* block : blocksToSwap)
    ShowMark(block, false);
  blocksToSwap.clear();
}

// The flag keeps a second sequence from starting while one runs. The chosen blocks stay in the
// list, as swapAnim reads them from there.
void M002::Swap() {
  if (isUsingPowerUp || blocksToSwap.size() < 2) return;
  StartRoutine([this]() -> engine::Routine { return swapAnim(); });
}

engine::Routine M002::swapAnim() {
  isUsingPowerUp = true;
  isPlaying = true;
  engine::Ref<G00201> a = blocksToSwap[0];
  engine::Ref<G00201> b = blocksToSwap[1];
  // The cells are remembered before the wait, because ApplySwap works on cell indices and runs
  // even when a view has gone by then.
  const int idxA = a->index;
  const int idxB = b->index;
  // Each view flies to the other's cell; the refresh that follows rebuilds the views in place.
  engine::DoLocalMove(a->GetNode(), G00201::GetToPosition(idxB), kSwapMoveSeconds)
      .SetEase(engine::Ease::OutQuint);
  engine::DoLocalMove(b->GetNode(), G00201::GetToPosition(idxA), kSwapMoveSeconds)
      .SetEase(engine::Ease::OutQuint);
  AudioManager::GetInstance()->PlayEffect("sound_eff_task");
  co_await engine::Wait(kSwapWait);

  if (G00201* viewA = a.Get(); viewA && b.Get()) {
    // Copied first, since setNum on the first view replaces the number the second one needs.
    const BigNum numberA = viewA->number;
    viewA->setNum(b->number);
    b->setNum(numberA);
  }
  // The choice is emptied before ApplySwap, so no block is still marked or listed when the views
  // are rebuilt.
  ClearSwap();
  ApplySwap(idxA, idxB);

  BoardHooks& hooks = BoardHooks::Get();
  if (hooks.setUndoInteractable) hooks.setUndoInteractable(false);
  m_curPropId = static_cast<int>(PowerUps::Swap);
  isPlaying = false;
  if (hooks.closePowerUp) hooks.closePowerUp(currentPowerUp);
  // The gems are taken only here, after the swap has been applied to the board.
  GM::GetInstance().ConsumeGEM(hooks.PowerUpPrice(PowerUps::Swap));
  if (MainScene* home = MainScene::instance()) home->RemoveListener();
  isPlaying = false;
  isUsingPowerUp = false;
}

void M002::WatchRewardedAd() {
  StaticsAndConstants::rewardAdType() = RewardAdType::InGame;
  AdAndAnalyticsManager::GetInstance().ShowRewardedAd();
}

void M002::OnRewarded() {
  GM::GetInstance().AddDiamond(AdAndAnalyticsManager::GetInstance().rewardAmount, false,
                               AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle.Get());
}

void M002::DelayNoThanks() {
  StartRoutine([this]() -> engine::Routine { return nothanksDelay(); });
}

// The fade is on from 0 s, the dialog's parent appears under it at 0.3 s, and the fade goes off at
// 0.5 s. The instances are looked up again after each wait, as either may have gone meanwhile.
engine::Routine M002::nothanksDelay() {
  if (MainScene* home = MainScene::instance()) home->SetBlackFade(true);
  co_await engine::Wait(0.3);
  if (Finish* dialog = Finish::instance()) {
    if (engine::Node* parent = dialog->GetNode()->GetParent()) parent->SetActive(true);
  }
  co_await engine::Wait(0.2);
  if (MainScene* home = MainScene::instance()) home->SetBlackFade(false);
}
