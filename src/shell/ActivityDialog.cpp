/*
 * Shows the login award of one day, either on request or by itself when the day changes.
 * OfferAtChangeOfDay subscribes on behalf of the world, the callback waits a frame, and
 * OfferClaimableDay then decides whether Show may open a dialog.
 */
#include "shell/ActivityDialog.h"

#include <string>

#include "core/Event.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/Popups.h"

namespace {

// The world's hold on the change of day.
struct DayNoticeFollower {
  core::Subscription dayChanged;
};

void OfferClaimableDay() {
  const LoginData& login = LoginData::GetInstance();
  if (!login.ShouldOffer()) return;
  HomeScreen* home = HomeScreen::GetInstance();
  // While a game is shown or another dialog is open the offer is skipped, not queued for later.
  if (!home || home->IsGameShown()) return;
  DialogStack* dialogs = DialogStack::GetInstance();
  if (dialogs->IsShow()) return;
  ActivityDialog::Show(login.ClaimableDay());
}

}  // namespace

ActivityDialog* ActivityDialog::Show(int32_t day) {
  // Checked before Create so that an unknown day leaves no empty dialog behind.
  if (!DesignData::LoginDays().Find(day)) return nullptr;
  auto* dialog = Create<ActivityDialog>();
  if (!dialog) return nullptr;
  dialog->Load(day);
  dialog->OpenOnStack(Popups::kPopupSound);
  return dialog;
}

void ActivityDialog::OfferAtChangeOfDay() {
  engine::World::Current().Instance<DayNoticeFollower>().dayChanged =
      DayChangeTimer::GetInstance().RefreshHandle.Subscribe([] {
        // The calendar steps after the change of day's first listeners: look on the next frame.
        engine::DelayedCall(0, OfferClaimableDay);
      });
}

void ActivityDialog::Load(int32_t day) {
  const LoginDayRow* row = DesignData::LoginDays().Find(day);
  if (!row) return;
  m_day = day;
  if (m_txt_awards) m_txt_awards->SetText("+" + std::to_string(row->Item));
  if (m_txt_day) {
    // Days count from 1 and the list from 0, so day 1 takes m_languages[0].
    const std::string& id = m_languages[static_cast<size_t>(day - 1)];
    if (auto* label = m_txt_day->GetNode()->GetComponent<LanguageComponent>()) {
      label->SetText(id);
    } else {
      m_txt_day->SetText(Language::GetText(id));
    }
  }
  if (m_img_circle) {
    // The turn never ends by itself, so without this a second Load would add another on top.
    engine::KillTweens(m_img_circle);
    engine::DoLocalRotate(m_img_circle, kCircleTurnDegrees, kCircleTurnSeconds)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .BindTo(this);
  }
}

void ActivityDialog::OnClickButton() {
  // A second tap or Back while the dialog is closing must not close it twice.
  if (m_closing) return;
  m_closing = true;
  Close();
}

bool ActivityDialog::Back() {
  OnClickButton();
  return true;
}
