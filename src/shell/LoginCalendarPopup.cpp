/*
 * Shows the login days in their stored states, claims the one that is due and plays its reward.
 * Start hides the reward's parts and calls Fill; a tap leads to Claim, directly or by way of an
 * ad, and a paid claim refreshes the cards and runs PlayReward, which ends by closing the popup.
 * m_rewarding spans both the ad and the sequence, and while it is set the claim, double and close
 * handlers do nothing.
 */
#include "shell/LoginCalendarPopup.h"

#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/SkinPalette.h"
#include "shell/DialogStack.h"
#include "shell/GameScreenHost.h"
#include "shell/LayoutKit.h"
#include "shell/RewardedAd.h"

namespace {

// A day still ahead: a shade off the card, so it reads as a card of its own.
constexpr layout::Color kAheadColor = layout::Color::FromRgb(0xECE6F5);

// A node that was not wired up is skipped, so a layout may leave parts out.
void SetShown(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void LoginCalendarPopup::Start() {
  SetShown(firstGlow, false);
  SetShown(secondGlow, false);
  if (rewardText) SetShown(rewardText->GetNode(), false);
  Fill();
}

void LoginCalendarPopup::Fill() {
  const LoginData::DayStates states = LoginData::GetInstance().GetSignInData();
  bool claimable = false;
  for (int32_t i = 0; i < LoginData::kDays; ++i) {
    const DayCard& card = days[static_cast<size_t>(i)];
    const int32_t state = states[static_cast<size_t>(i)];
    // Cards count from 0 and the table's days from 1, so card 0 looks up day 1. A day without a
    // row shows "-".
    const LoginDayRow* row = DesignData::LoginDays().Find(i + 1);
    if (card.gems) card.gems->SetText(row ? std::to_string(row->Item) : "-");
    SetShown(card.claimedMark, state == LoginData::kClaimed);
    SetShown(card.claimedText, state == LoginData::kClaimed);
    // The gem count and the claimed text share one place on the card, so exactly one of them is
    // shown.
    if (card.gems) SetShown(card.gems->GetNode(), state != LoginData::kClaimed);
    // The reached and the claimed days wear the skin's colours, as the task rows do.
    if (card.background) {
      card.background->SetColor(state == LoginData::kClaimable ? SkinPalette::Of(SkinRole::RowClaim)
                                : state == LoginData::kClaimed ? SkinPalette::Of(SkinRole::RowDone)
                                                               : kAheadColor);
    }
    claimable = claimable || state == LoginData::kClaimable;
  }
  // While a reward runs, the buttons, the note and the close button are all hidden; the first glow
  // stays on even though the day already reads as claimed.
  const bool offer = claimable && !m_rewarding;
  SetShown(claimButton, offer);
  SetShown(doubleButton, offer);
  SetShown(comeBackNote, !claimable && !m_rewarding);
  SetShown(firstGlow, claimable || m_rewarding);
  SetShown(closeButton, !m_rewarding);
}

void LoginCalendarPopup::OnClickClaim() {
  if (m_rewarding) return;
  Claim(1);
}

void LoginCalendarPopup::OnClickDouble() {
  if (m_rewarding) return;
  m_rewarding = true;  // no second tap while the ad is up
  SetShown(claimButton, false);
  SetShown(doubleButton, false);
  // The ad's callbacks may arrive after the popup is gone, so they hold a Ref and then do nothing.
  const engine::Ref<LoginCalendarPopup> self(this);
  auto claimTimes = [self](int32_t multiplier) {
    if (LoginCalendarPopup* popup = self.Get()) {
      // Lowered before Claim, which raises it again only when gems were paid. If nothing is paid,
      // the popup can be closed again.
      popup->m_rewarding = false;
      popup->Claim(multiplier);
    }
  };
  const bool shown = ShowRewardedAd(
      RewardedAdKind::LoginRewardDouble, [claimTimes] { claimTimes(2); },
      [claimTimes] { claimTimes(1); });
  if (!shown) claimTimes(1);
}

void LoginCalendarPopup::Claim(int32_t multiplier) {
  LoginData& login = LoginData::GetInstance();
  const int32_t day = login.ClaimableDay();
  // Day 0 stands for no claimable day and gives 0 gems, which ends the claim below without a
  // sequence.
  const int32_t gems = day ? login.Claim(day, multiplier) : 0;
  // The buttons shrink away even when the day cannot be claimed.
  for (engine::Node* button : {claimButton, doubleButton})
    if (button && button->IsActiveSelf()) engine::DoScale(button, 0.0f, 0.2f).BindTo(this);
  if (gems == 0) return;
  m_claimedGems = gems;
  // Must be set before Fill, which reads it to hide the close button and keep the glow lit.
  m_rewarding = true;
  SetShown(secondGlow, true);
  Fill();
  PlayReward(gems);
}

void LoginCalendarPopup::PlayReward(int32_t gems) {
  if (box) {
    // Starting at -8, the box swings to 8 and back, 0.15 seconds each way, with no end of its own;
    // the last step of the sequence stops it.
    box->SetLocalRotation(-8);
    m_boxShake =
        engine::DoLocalRotate(box, 8, 0.15f).SetLoops(-1, engine::LoopType::Yoyo).BindTo(this);
  }
  // Counted from the claim, confetti and sound come at 1.8 seconds, the gems and "+n" at 2.0, and
  // the popup closes at 4.0. The callbacks use a bare this, which is why the sequence is bound to
  // the popup.
  engine::Sequence::Create()
      .AppendInterval(kBoxSeconds)
      .AppendCallback([this] {
        if (confetti) {
          confetti->GetNode()->SetActive(true);
          confetti->Play();
        }
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(kPrizeSound);
      })
      .AppendInterval(kConfettiSeconds)
      .AppendCallback([this, gems] {
        if (firstGlow) {
          engine::DoScale(firstGlow, 0.0f, 0.2f).BindTo(this).OnComplete([this] {
            SetShown(firstGlow, false);
          });
        }
        if (secondGlow) {
          SetShown(secondGlow, true);
          engine::DoScale(secondGlow, 0.0f, 0.5f).BindTo(this).OnComplete([this] {
            SetShown(secondGlow, false);
          });
        }
        BurstGems();
        if (rewardText) {
          rewardText->SetText("+" + std::to_string(gems));
          engine::Node* node = rewardText->GetNode();
          node->SetActive(true);
          // Set to nothing first, so the amount grows to full size over half a second.
          node->SetLocalScale(0);
          engine::DoScale(node, 1.0f, 0.5f).BindTo(this);
        }
      })
      .AppendInterval(kShowSeconds)
      .AppendCallback([this] {
        m_boxShake.Kill();
        Close();
      })
      .BindTo(this);
}

void LoginCalendarPopup::BurstGems() {
  if (!gemParticle) return;
  // The gems fly to the home screen's counter when there is one, else they fall.
  if (GameScreenHost* host = GameScreenHost::Current(); host && host->GemCounter())
    gemParticle->SetAttractor(host->GemCounter());
  // The template leaves this node inactive, so it is switched on before the burst plays.
  gemParticle->GetNode()->SetActive(true);
  gemParticle->Play();
}

void LoginCalendarPopup::OnClickClose() {
  if (m_rewarding) return;
  Close();
}

bool LoginCalendarPopup::Back() {
  OnClickClose();
  // True is returned even when a running reward made OnClickClose do nothing.
  return true;
}

void LoginCalendarPopup::Close() {
  // The flag is not lowered again, so Popup::Close is reached at most once through here.
  if (m_closing) return;
  m_closing = true;
  Popup::Close();
}
