#include "screen/NewHighestPopup.h"

#include <cmath>
#include <string>

#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/GemBurst.h"
#include "screen/NumberAddedPopup.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/RewardedAd.h"
#include "shell/RollingCounter.h"

namespace {}  // namespace

NewHighestPopup* NewHighestPopup::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<NewHighestPopup>() : nullptr;
}

// The sign of x is dropped, so both sides pay alike: 50 and -50 both give 4, and 121 gives 2.
int32_t NewHighestPopup::MultiplierAt(float x) {
  const float distance = std::fabs(x);
  if (distance >= 121.0f) return 2;
  if (distance >= 72.5f) return 3;
  if (distance >= 24.3f) return 4;
  return 5;
}

void NewHighestPopup::Awake() {
  GetWorld().SetLive(this);
  m_base = StoredFlags::NewBlockCreatedReward();
  if (rewardText) rewardText->SetText("+" + std::to_string(m_base));
}

void NewHighestPopup::Start() {
  if (rewardText) rewardText->SetText("+" + std::to_string(m_base));
  if (arrow) {
    // Placed at the left end first, because the tween starts from wherever the arrow stands.
    arrow->SetLocalPosition({-kArrowSwing, arrow->GetLocalPosition().y, 0});
    m_arrowTween = engine::DoLocalMoveX(arrow, kArrowSwing, kArrowSeconds)
                       .SetEase(engine::Ease::InOutSine)
                       .SetLoops(-1, engine::LoopType::Yoyo);
  }
  ShowButtonText();
}

void NewHighestPopup::LateUpdate() {
  // After the frame's tweens: the button reads the arrow where it is drawn.
  if (!clicked) ShowButtonText();
}

void NewHighestPopup::OnDestroy() {
  m_arrowTween.Kill();
  GetWorld().ClearLive(this);
}

void NewHighestPopup::SetNumber(const BigNum& number) {
  if (block) block->SetNumber(number);
}

int32_t NewHighestPopup::RewardShown() const {
  return m_base * m_shownMultiplier;
}

void NewHighestPopup::ShowButtonText() {
  m_shownMultiplier = arrow ? MultiplierAt(arrow->GetLocalPosition().x) : 1;
  if (buttonText) buttonText->SetText("+ " + RollingCounter::CountText(RewardShown()));
}

void NewHighestPopup::OnAdClicked() {
  if (clicked || m_paying) return;
  clicked = true;
  m_arrowTween.Pause();
  // The tap pays what the button showed, wherever the arrow has moved since it was drawn.
  rewardMultiplier = m_shownMultiplier;
  engine::Ref<NewHighestPopup> self(this);
  const bool shown = ShowRewardedAd(
      RewardedAdKind::NewHighestGems,
      [self] {
        if (NewHighestPopup* popup = self.Get()) popup->StartReward();
      },
      [self] {
        if (NewHighestPopup* popup = self.Get()) popup->SwingAgain();
      });
  if (!shown) SwingAgain();
}

// The m_paying check matters when a failure arrives after a payment has begun: the arrow must stay
// stopped and the multiplier fixed.
void NewHighestPopup::SwingAgain() {
  // Without a reward the popup stays open for another try.
  if (m_paying) return;
  clicked = false;
  m_arrowTween.Play();
}

void NewHighestPopup::OnNoClicked() {
  // Tests m_paying and not clicked, so a plain claim still works while an ad claim is pending. An
  // ad reward that arrives later is then stopped in StartReward.
  if (m_paying) return;
  clicked = true;
  m_arrowTween.Pause();
  rewardMultiplier = 1;
  StartReward();
}

void NewHighestPopup::StartReward() {
  if (m_paying) return;
  m_paying = true;
  StartRoutine([this]() -> engine::Routine { return OnRewarded(); });
}

engine::Routine NewHighestPopup::OnRewarded() {
  // The player gets what the popup promised; the next popup starts from the raised base.
  const int32_t amount = m_base * rewardMultiplier;
  StoredFlags::NewBlockCreatedReward(m_base + kBaseStep);
  // Stored before the burst plays: a game closed during the animation keeps the gems.
  PlayerProfile::GetInstance().AddGems(amount, false, AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle);
  co_await engine::Wait(1.5);
  // An ad opened during the wait lies on top of this popup: it closes itself, not the top.
  Close();
  BoardModel* board = BoardModel::GetInstance();
  if (board && board->TakeOnlyCelebrates()) {
    AdBreakService::Get().StartAdBreak();
  } else {
    NumberAddedPopup::Open(board ? board->GetNode() : nullptr);
  }
}

bool NewHighestPopup::Confirm() {
  OnNoClicked();
  return true;
}

bool NewHighestPopup::Decline() {
  OnNoClicked();
  return true;
}
