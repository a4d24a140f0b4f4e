/*
 * Shows each achievement chain's current step as a row and lets the player collect it. A row reads
 * its record from AchievementProgress and its texts from DesignData every time it binds, and binds
 * again when EventHub reports its own type. A tap goes through OnClickButton to Collect, which
 * pays, rebinds and hands back the gems for the video offer. The page slides its rows in on each
 * Show and passes frame time to the video button.
 */
#include "shell/AchievementPage.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "shell/ConfirmPopup.h"
#include "shell/Popups.h"
#include "shell/RowLook.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

namespace {

void ShowToast(const char* id) {
  if (ToastManager* toasts = ToastManager::GetInstance()) toasts->Show(id, true);
}

}  // namespace

// --- one row

void AchievementPageRow::Start() {
  m_started = true;
  m_refresh = EventHub::AchievementsChanged().Subscribe([this](int32_t changed) {
    if (changed == type) BindDataToUI();
  });
  BindDataToUI();
}

void AchievementPageRow::OnEnable() {
  // Enabling before Start does nothing, as Start subscribes and binds by itself.
  if (m_started) BindDataToUI();
}

void AchievementPageRow::OnDestroy() {
  m_refresh = {};
}

void AchievementPageRow::BindDataToUI() {
  const ProgressRecord record = AchievementProgress::GetInstance().Get(type);
  const AchievementRow* step = DesignData::Achievements().Find(record.key);
  if (!step) return;
  row_look::ShowFill(img_progress, record.value, step->Value);
  if (title) title->SetText(step->Title);
  if (desc) desc->SetText(step->Desc);
  if (txt_src) txt_src->SetText(row_look::ProgressText(record.value, step->Value));
  if (txt_awards) txt_awards->SetText(row_look::Award(step->Item));
  if (img_icon && !sprites.empty()) {
    // The entry counts from 1 and is clamped: with 5 sprites, ID 1003 shows sprites[2], 1009 shows
    // sprites[4] and 1100 shows sprites[0].
    const size_t entry =
        static_cast<size_t>(std::clamp(step->ID % 100, 1, static_cast<int32_t>(sprites.size())));
    img_icon->SetSprite(sprites[entry - 1]);
  }
  switch (record.status) {
    case ProgressStatus::Completed:
      row_look::ShowButton(button, txt_button, RowButtonState::Claim, "TXT_NO_20001");
      break;
    case ProgressStatus::Collected:
      row_look::ShowButton(button, txt_button, RowButtonState::Done, "TXT_NO_20004");
      break;
    default:
      // A step still to reach offers to go for it, as a task does, never to collect.
      row_look::ShowButton(button, txt_button, RowButtonState::Go, "TXT_NO_20002");
      break;
  }
  SetAttention(record.status == ProgressStatus::Completed);
}

void AchievementPageRow::OnClickButton() {
  // The status is read afresh instead of relying on how the button was last drawn. A step neither
  // in progress nor collected goes on to Collect.
  const ProgressRecord record = AchievementProgress::GetInstance().Get(type);
  if (record.status == ProgressStatus::InProgress) {
    ShowToast(kNotDoneToast);
    return;
  }
  if (record.status == ProgressStatus::Collected) {
    ShowToast(kAllClaimedToast);
    return;
  }
  const int32_t gems = Collect();
  if (gems <= 0) return;
  Popups::ShowVideoConfirm(gems, kVideoOfferText, ConfirmPopup::ConfirmType::VEDIO);
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(kCollectSound);
}

int32_t AchievementPageRow::Collect() {
  const int32_t gems = AchievementProgress::GetInstance().Collect(type);
  // Rebinding after the payment moves the row on to whatever state the chain now has, and ends the
  // attention if nothing is ready.
  BindDataToUI();
  return gems;
}

void AchievementPageRow::SetAttention(bool on) {
  // Repeated binds in the same state stop here, so the nudge is only started or ended on a change.
  if (on == m_attention || !button) return;
  m_attention = on;
  row_look::ShowAttention(button, on, this);
}

// --- the page

AchievementPage* AchievementPage::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<AchievementPage>() : nullptr;
}

void AchievementPage::Awake() {
  GetWorld().SetLive(this);
}

void AchievementPage::OnDestroy() {
  GetWorld().ClearLive(this);
}

void AchievementPage::Start() {
  m_started = true;
  Show();
}

void AchievementPage::OnEnable() {
  if (m_started) Show();
}

void AchievementPage::Refresh() {
  for (AchievementPageRow* row : m_items)
    if (row) row->BindDataToUI();
}

void AchievementPage::Update(float dt) {
  video.Tick(this, dt);
}

void AchievementPage::Show() {
  video.StopAttention();
  video.Refresh(this);
  // Resting positions are recorded once, before the first slide moves the rows; on a later Show a
  // row may still be in mid-slide, and its x would be wrong.
  if (m_rowX.empty()) {
    for (AchievementPageRow* row : m_items)
      m_rowX.push_back(row ? row->GetNode()->GetLocalPosition().x : 0.0f);
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (!m_items[i]) continue;
    engine::Node* node = m_items[i]->GetNode();
    // A slide still running from the previous Show would fight the new one over x.
    engine::KillTweens(node);
    const engine::Vec3 at = node->GetLocalPosition();
    node->SetLocalPosition({kRowStartX, at.y, at.z});
    node->SetActive(false);
    // The third row waits 0.2 s and arrives at 0.6 s. A row stays inactive until its own slide
    // begins, so waiting rows are not seen at kRowStartX.
    engine::DoLocalMoveX(node, m_rowX[i], kRowSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kRowStagger * static_cast<float>(i))
        .OnStart([node] { node->SetActive(true); })
        .SetTarget(node)
        .BindTo(this);
  }
}

void AchievementPage::OnClickReturn() {
  ShellEvents::RequestPage(HomePage::Main);
}

void AchievementPage::OnClickVideo() {
  // One ad per tap: the free video is itself the rewarded ad.
  PageVideoButton::Play();
}
