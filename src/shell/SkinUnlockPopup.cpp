/*
 * Unlocks one skin, either for gems or as a trial earned by a rewarded ad. Load chooses the skin,
 * and both ways then write its new status to PlayerProfile, report it through OnUnlockSuccess and
 * close. m_closing is the shared guard that keeps a late click or a late ad from acting twice.
 */
#include "shell/SkinUnlockPopup.h"

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "shell/DialogStack.h"
#include "shell/RewardedAd.h"
#include "shell/ToastManager.h"

void SkinUnlockPopup::Load(int32_t skinID) {
  m_skinID = skinID;
  if (m_skinIcon) {
    // Skin ids start at 1 and the previews at index 0, so skin 2 activates m_skins[1] and hides
    // the others.
    for (std::size_t i = 0; i < m_skins.size(); ++i) {
      if (m_skins[i]) m_skins[i]->SetActive(static_cast<int32_t>(i) == skinID - 1);
    }
  }
  if (m_skinPrice) m_skinPrice->SetText(std::to_string(Price()));
}

int32_t SkinUnlockPopup::Price() const {
  const auto index = static_cast<std::size_t>(m_skinID - 1);
  // An id of 0 would wrap to a huge index, and one past the list has no entry; both give a price
  // of 0.
  return m_skinID >= 1 && index < prices.size() ? prices[index] : 0;
}

namespace {

bool IsOwned(int32_t skinID) {
  const std::vector<int32_t> statuses = PlayerProfile::GetInstance().GetSkinData();
  // True for Owned only, so a skin on trial can still be bought.
  return skinID >= 1 && static_cast<std::size_t>(skinID) <= statuses.size() &&
         statuses[static_cast<std::size_t>(skinID - 1)] == static_cast<int32_t>(SkinStatus::Owned);
}

}  // namespace

void SkinUnlockPopup::OnClickBuy() {
  if (m_closing) return;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (IsOwned(m_skinID)) {
    // Bought already: it is worn, never paid for twice.
    if (OnUnlockSuccess) OnUnlockSuccess(m_skinID);
    Close();
    return;
  }
  const int32_t price = Price();
  if (!gm.CanAfford(price)) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    return;
  }
  {
    // The gems and the skin go together: a save never holds one without the other.
    engine::PrefStore::Transaction transaction(progress::Prefs());
    gm.SpendGems(price);
    gm.SetSkinData(m_skinID, static_cast<int32_t>(SkinStatus::Owned));
    // Called while the transaction is open, so what the callback stores, such as the skin now in
    // use, belongs to the same save as the purchase.
    if (OnUnlockSuccess) OnUnlockSuccess(m_skinID);
  }
  ToastManager::GetInstance()->Show("TXT_NO_50012", true);
  Close();
}

void SkinUnlockPopup::OnClickVideo() {
  if (m_closing) return;
  // An ad that pays after the popup has gone starts nothing.
  ShowRewardedAd(RewardedAdKind::Skin, [ref = engine::Ref<SkinUnlockPopup>(this)] {
    if (SkinUnlockPopup* self = ref.Get()) self->StartTrial();
  });
}

void SkinUnlockPopup::StartTrial() {
  // Checked again because the ad may pay while the popup is already on its way out.
  if (m_closing) return;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (IsOwned(m_skinID)) {
    // A trial would turn a bought skin into one that ends: it is simply worn.
    if (OnUnlockSuccess) OnUnlockSuccess(m_skinID);
    Close();
    return;
  }
  {
    engine::PrefStore::Transaction transaction(progress::Prefs());
    gm.SetSkinData(m_skinID, static_cast<int32_t>(SkinStatus::OnTrial));
    // The start time is written in the same transaction as the status, so a saved trial is not
    // left without its time.
    gm.SetSkinFreeTime(m_skinID, progress::Now());
    if (OnUnlockSuccess) OnUnlockSuccess(m_skinID);
  }
  ToastManager::GetInstance()->Show("TXT_NO_50018", true);
  Close();
}

void SkinUnlockPopup::OnClickClose() {
  if (m_closing) return;
  Close();
}

void SkinUnlockPopup::Close() {
  // Set before the base class closes the popup, so any click that arrives during the closing
  // returns early.
  m_closing = true;
  Popup::Close();
}

void SkinUnlockPopup::SetOnUnlockSuccess(std::function<void(int32_t)> callfunc) {
  OnUnlockSuccess = std::move(callfunc);
}

// Confirming only dismisses the popup, just as declining does; gems are spent through the buy
// button alone.
bool SkinUnlockPopup::Confirm() {
  OnClickClose();
  return true;
}

bool SkinUnlockPopup::Decline() {
  OnClickClose();
  return true;
}
