/*
 * Runs a reward popup whose gem multiplier depends on where a swinging arrow stops. Awake
 * registers the popup in its world and reads the base reward, and FixedUpdate keeps the button
 * text in step with the arrow. Either claim stops the arrow and fixes the multiplier; StartReward
 * then launches the routine that pays, closes the popup and moves on to an ad break or the next
 * popup.
 */
#include "screen/NewBlockCreated.h"

#include <cmath>
#include <string>

#include "ads/AdAndAnalyticsManager.h"
#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/GM.h"
#include "progress/StaticsAndConstants.h"
#include "screen/G00201.h"
#include "screen/G00204.h"
#include "screen/GemBurst.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"

namespace {

// Kept per World, so each world has its own current popup.
struct NewBlockSlot {
  engine::Ref<NewBlockCreated> live;
};

}  // namespace

NewBlockCreated* NewBlockCreated::instance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Instance<NewBlockSlot>().live.Get() : nullptr;
}

// Works on the distance from the centre, and a bound belongs to the lower multiplier: x = -100
// gives 3, and exactly 24.3 gives 4.
int32_t NewBlockCreated::MultiplierAt(float x) {
  const float distance = std::fabs(x);
  if (distance >= 121.0f) return 2;
  if (distance >= 72.5f) return 3;
  if (distance >= 24.3f) return 4;
  return 5;
}

void NewBlockCreated::Awake() {
  GetWorld().Instance<NewBlockSlot>().live = this;
  m_base = StaticsAndConstants::NewBlockCreatedReward();
  if (rewardText) rewardText->SetText("+" + std::to_string(m_base));
}

void NewBlockCreated::Start() {
  if (rewardText) rewardText->SetText("+" + std::to_string(m_base));
  if (arrow) {
    // The tween runs from the current position, so the arrow must start at the left end for the
    // yoyo to cover the full travel.
    arrow->SetLocalPosition({-kArrowSwing, arrow->GetLocalPosition().y, 0});
    m_arrowTween = engine::DoLocalMoveX(arrow, kArrowSwing, kArrowSeconds)
                       .SetEase(engine::Ease::InOutSine)
                       .SetLoops(-1, engine::LoopType::Yoyo);
  }
  ShowButtonText();
}

void NewBlockCreated::FixedUpdate() {
  if (!clicked) ShowButtonText();
}

void NewBlockCreated::OnDestroy() {
  m_arrowTween.Kill();
  NewBlockSlot* slot = GetWorld().FindInstance<NewBlockSlot>();
  // The slot is emptied only if it still holds this popup; a newer one may have registered since.
  if (slot && slot->live.Get() == this) slot->live.Reset();
}

void NewBlockCreated::SetNumber(const BigNum& number) {
  if (block) block->setNum(number);
}

int32_t NewBlockCreated::RewardShown() const {
  const int32_t multiplier = arrow ? MultiplierAt(arrow->GetLocalPosition().x) : 1;
  return m_base * multiplier;
}

void NewBlockCreated::ShowButtonText() {
  if (buttonText) buttonText->SetText("+ " + std::to_string(RewardShown()));
}

void NewBlockCreated::OnAdClicked() {
  if (clicked || m_paying) return;
  clicked = true;
  m_arrowTween.Pause();
  // The multiplier is taken now, from the stopped arrow. When the ad does show, nothing is paid
  // here: the gems wait for StartReward.
  rewardMultiplier = arrow ? MultiplierAt(arrow->GetLocalPosition().x) : 1;
  StaticsAndConstants::rewardAdType() = RewardAdType::Slider;
  if (!AdAndAnalyticsManager::GetInstance().ShowRewardedAd()) {
    // No ad: the popup stays open and the arrow swings on.
    clicked = false;
    m_arrowTween.Play();
  }
}

void NewBlockCreated::OnNoClicked() {
  if (m_paying) return;
  clicked = true;
  m_arrowTween.Pause();
  rewardMultiplier = 1;
  StartReward();
}

void NewBlockCreated::StartReward() {
  // Guards against a second payment, whichever claim comes first.
  if (m_paying) return;
  m_paying = true;
  StartRoutine([this]() -> engine::Routine { return OnRewarded(); });
}

engine::Routine NewBlockCreated::OnRewarded() {
  // The player gets what the popup promised; the next popup starts from the raised base.
  const int32_t amount = m_base * rewardMultiplier;
  // The raised base is stored before the first wait, while the gems are added a second later.
  StaticsAndConstants::NewBlockCreatedReward(m_base + kBaseStep);
  screen::PlayGemBurst(gemParticle);
  co_await engine::Wait(1.0);
  GM::GetInstance().AddDiamond(amount, false, AnimGemPosition::Center);
  co_await engine::Wait(0.5);
  DialogManager::GetInstance()->Close();
  M002* board = M002::GetInstance();
  // isOnlyCreated works once: it is cleared here, and the ad break takes the place of the
  // follow-up popup.
  if (board && board->isOnlyCreated) {
    board->isOnlyCreated = false;
    AdCalls::Get().StartAdBreak();
  } else {
    G00204::Open(board ? board->GetNode() : nullptr);
  }
}
