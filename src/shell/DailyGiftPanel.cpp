/*
 * Runs the daily gift from the closed egg to the paid and perhaps doubled reward. Two routines
 * share the panel: one counts down each second, the other plays the opening, pays, holds the
 * doubling window and closes. The busy flag is set from the claim press until the opening ends,
 * and meanwhile it stops the countdown, Refresh and the close button from touching the nodes. A
 * second flag marks an ad in progress, which freezes the doubling window until the ad's callback
 * clears it.
 */
#include "shell/DailyGiftPanel.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/Clock.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/Popups.h"
#include "shell/RewardedAd.h"

namespace {

void SetShown(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

// The gift's item types by their number in the table. Gems are the one paying type and are named
// in the player's language; the others never pay and keep their item names.
constexpr int32_t kSnakeType = 1;
constexpr const char* kGemsName = "TXT_NO_10040";
constexpr const char* kOtherItemNames[] = {"Magnet", "Ghost", "ExtraLife"};  // types 2 to 4

// Type 2 gives index 0, "Magnet", and type 4 gives index 2, "ExtraLife". Type 5 gives index 3,
// past the table, and so an empty name.
std::string ItemName(int32_t type) {
  if (type == DailyGift::kGemType) return Language::GetText(kGemsName);
  const int32_t other = type - kSnakeType - 1;
  if (other >= 0 && other < static_cast<int32_t>(std::size(kOtherItemNames)))
    return kOtherItemNames[other];
  return "";
}

}  // namespace

std::string DailyGiftPanel::AmountText(const DailyGiftRow& row) {
  if (row.Type == kSnakeType) return "";
  const std::string name = ItemName(row.Type);
  // An item without a name shows only its count: a count of 3 reads "x3", not " x3".
  return (name.empty() ? "x" : name + " x") + std::to_string(row.Count);
}

DailyGiftPanel* DailyGiftPanel::Show() {
  auto* panel = Create<DailyGiftPanel>();
  if (panel) panel->OpenOnStack(Popups::kPopupSound);
  return panel;
}

void DailyGiftPanel::Start() {
  Refresh();
  StartRoutine([this] { return Countdown(); });
}

void DailyGiftPanel::Refresh() {
  // A redraw during the opening would hide the claim panel and the effects it is using.
  if (m_busy) return;
  const bool ready = m_gift.IsAvailable() && m_gift.NextGift();
  SetShown(aboutToBreakEgg, ready);
  SetShown(claimButton, ready);
  SetShown(readyText, ready);
  SetShown(openImage, !ready);
  SetShown(timerText ? timerText->GetNode() : nullptr, !ready);
  SetShown(claimedTxt, !ready);
  SetShown(doubleRewardsButton, false);
  SetShown(claimPanel ? claimPanel->GetNode() : nullptr, false);
  SetShown(breakEffect, false);
  SetShown(doubleEffects, false);
  if (!ready) ShowCountdownText();
}

void DailyGiftPanel::ShowCountdownText() {
  if (!timerText) return;
  timerText->SetText(Language::GetText("TXT_NO_10220") + " " +
                     DailyGift::FormatCountdown(m_gift.Remaining()));
}

engine::Routine DailyGiftPanel::Countdown() {
  // Once a second, on the real clock: the text follows the wall clock, and the egg comes back
  // when the interval has passed.
  bool wasReady = m_gift.IsAvailable();
  // Loops for as long as the routine lives. A full Refresh runs only when readiness flips;
  // otherwise just the text changes.
  while (true) {
    co_await engine::WaitRealtime(1);
    if (m_busy) continue;
    const bool ready = m_gift.IsAvailable();
    if (ready != wasReady)
      Refresh();
    else if (!ready)
      ShowCountdownText();
    wasReady = ready;
  }
}

void DailyGiftPanel::OnClickClaim() {
  if (m_busy || !m_gift.IsAvailable()) return;
  // Set before the routine starts, so a second press cannot start a second opening.
  m_busy = true;
  SetShown(claimButton, false);
  SetShown(readyText, false);
  StartRoutine([this] { return Open(); });
}

engine::Routine DailyGiftPanel::Open() {
  if (closeButton) closeButton->SetActive(false);
  if (aboutToBreakEgg) {
    // Stops any tween still running on the egg, so that it does not compete with this move.
    engine::KillTweens(aboutToBreakEgg);
    engine::DoLocalMoveX(aboutToBreakEgg, -12, 0.3f);
  }
  if (giftLid) {
    engine::DoLocalMoveX(giftLid, 118, 0.3f).SetEase(engine::Ease::OutQuad);
    engine::DoLocalMoveY(giftLid, giftLid->GetLocalPosition().y - 6, 0.3f)
        .SetEase(engine::Ease::InQuad);
    engine::DoLocalRotate(giftLid, -56.5f, 0.3f).SetEase(engine::Ease::OutQuad);
  }
  // The moves take 0.3 seconds. The flash comes at 0.6, the open egg at 1.0, and the coins end at
  // about 2.0, when the gift is claimed.
  co_await engine::Wait(0.6);
  SetShown(breakEffect, true);
  co_await engine::Wait(0.4);

  SetShown(openImage, true);
  SetShown(aboutToBreakEgg, false);
  // The amount is read here, while the gift is still unclaimed.
  if (const DailyGiftRow* row = m_gift.NextGift(); row && countText)
    countText->SetText(AmountText(*row));
  if (claimPanel) {
    claimPanel->SetAlpha(0);
    claimPanel->GetNode()->SetActive(true);
    engine::DoFade(claimPanel, 1, 0.4f);
  }
  co_await PlayCoins(false);
  // The gems and the record of the claim are stored together, as the coins land.
  m_gift.ClaimGift(true);

  // The doubling window: the bar empties over five seconds; it waits while an ad is showing.
  SetShown(doubleRewardsButton, m_gift.CanDouble());
  m_fillTime = kDoublingSeconds;
  // Ends when time runs out or doubling is no longer possible. A pending ad keeps it going even if
  // CanDouble turns false, and the time left stands still meanwhile.
  while (m_fillTime > 0 && (m_gift.CanDouble() || m_adPending)) {
    co_await engine::NextFrame();
    if (!m_adPending)
      m_fillTime -= static_cast<float>(engine::World::Current().GetClock().UnscaledDeltaTime());
    if (doubleFillImage)
      doubleFillImage->SetFillAmount(std::max(m_fillTime, 0.0f) / kDoublingSeconds);
  }
  m_gift.CloseDoubling();
  SetShown(doubleRewardsButton, false);
  // Time left over means the window ended early, as after a paid double, whose coins run in their
  // own routine. The wait is then 1.4 seconds, so that they finish before the panel closes.
  co_await engine::Wait(m_fillTime > 0 ? kCoinSeconds + 0.4 : 0.4);
  m_fillTime = 0;
  // Cleared before Refresh, which returns at once while the panel is busy.
  m_busy = false;
  if (closeButton) closeButton->SetActive(true);
  Refresh();
  // The gift is done: the panel closes itself, with the popup sound of every close.
  Close();
}

// Used for both payouts: the opening waits for it before claiming, while the double starts it
// after paying.
engine::Routine DailyGiftPanel::PlayCoins(bool doubled) {
  SetShown(doubleEffects, doubled);
  if (coinParticle) {
    coinParticle->GetNode()->SetActive(true);
    coinParticle->Play();
  }
  co_await engine::Wait(kCoinSeconds);
  SetShown(breakEffect, false);
}

void DailyGiftPanel::OnClickDouble() {
  if (!m_busy || m_adPending || !m_gift.CanDouble()) return;
  // Set before the ad is requested, so a callback that runs inside the call clears it and is not
  // overwritten afterwards.
  m_adPending = true;
  SetShown(doubleRewardsButton, false);
  // The panel may be gone when the ad ends, so the callbacks hold a Ref and test it instead of
  // capturing this.
  const engine::Ref<DailyGiftPanel> ref(this);
  const bool shown = ShowRewardedAd(
      RewardedAdKind::DailyRewardDouble,
      [ref] {
        DailyGiftPanel* self = ref.Get();
        if (!self) return;
        self->m_adPending = false;
        self->m_gift.PayDouble(true);
        SetShown(self->claimPanel ? self->claimPanel->GetNode() : nullptr, false);
        self->StartRoutine([self] { return self->PlayCoins(true); });
      },
      [ref] {
        DailyGiftPanel* self = ref.Get();
        if (!self) return;
        self->m_adPending = false;
        // The button comes back only if doubling is still possible, and the bar goes on from where
        // it stopped.
        SetShown(self->doubleRewardsButton, self->m_gift.CanDouble());
      });
  // No ad was shown, so the flag is cleared here to let the window run on.
  if (!shown) {
    m_adPending = false;
    SetShown(doubleRewardsButton, m_gift.CanDouble());
  }
}

void DailyGiftPanel::OnClickClose() {
  if (m_busy) return;
  Close();
}

bool DailyGiftPanel::Back() {
  // While the panel is busy this closes nothing, yet Back still counts as handled.
  OnClickClose();
  return true;
}
