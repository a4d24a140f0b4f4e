/*
 * Shows the daily tasks as rows and turns a row's button into a claim or a change of page. The
 * page slides its rows in whenever it is shown, and a day change refills them without the slide. A
 * row reads its record from DailyTasks for both drawing and clicking, so the stored status
 * decides, not what the button last showed. A claim passes through an interstitial before Collect
 * pays and redraws the row.
 */
#include "shell/TaskPage.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "shell/RowLook.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"
#include "shell/VideoGateService.h"

// --- one row

void TaskPageRow::Start() {
  m_started = true;
  // The event carries a task ID, so a row redraws only for its own task. The handler holds a plain
  // this, which is why OnDestroy drops the subscription.
  m_refresh = EventHub::OnRefreshTaskHandle().Subscribe([this](int32_t type) {
    if (type == id) BindDataToUI();
  });
  BindDataToUI();
}

void TaskPageRow::OnEnable() {
  // The first filling waits for Start: the template sets the fields after adding this.
  if (m_started) BindDataToUI();
}

void TaskPageRow::OnDestroy() {
  m_refresh = {};
}

void TaskPageRow::BindDataToUI() {
  const TaskRow* row = id == 0 ? nullptr : DesignData::Tasks().Find(id);
  // With id 0 or an ID missing from the design data the row keeps whatever it showed before.
  if (!row) return;
  const ProgressRecord record = DailyTasks::GetInstance().Get(id);
  if (txt_awards) txt_awards->SetText(row_look::Award(row->Item));
  if (txt_desc) txt_desc->SetText(row->Desc);
  if (txt_progress) txt_progress->SetText(row_look::ProgressText(record.value, row->Value));
  row_look::ShowFill(img_progress, record.value, row->Value);
  switch (record.status) {
    case ProgressStatus::Completed:
      row_look::ShowButton(button, txt_button, RowButtonState::Claim, "TXT_NO_20001");
      break;
    case ProgressStatus::Collected:
      row_look::ShowButton(button, txt_button, RowButtonState::Done, "TXT_NO_20004");
      break;
    default:
      row_look::ShowButton(button, txt_button, RowButtonState::Go, "TXT_NO_20002");
      break;
  }
  // Tied to the Completed status alone, so the redraw after a successful collect also ends the
  // nudging.
  SetAttention(record.status == ProgressStatus::Completed);
}

void TaskPageRow::OnClickButton() {
  if (id == 0 || !DesignData::Tasks().Find(id)) return;
  const ProgressRecord record = DailyTasks::GetInstance().Get(id);
  if (record.status == ProgressStatus::Collected) {
    if (ToastManager* toasts = ToastManager::GetInstance()) toasts->Show(kReceivedToast, true);
    return;
  }
  if (record.status == ProgressStatus::Completed) {
    // A second tap while the interstitial is pending is ignored, so one claim doesn't start two of
    // them.
    if (m_collecting) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(kCollectSound);
    // The collect waits for the interstitial the ad layer shows first.
    m_collecting = true;
    // The flag is set before this call, so it ends up cleared even if the callback runs at once.
    // The Ref lets the callback notice that the row has gone in the meantime; then nothing is
    // collected here.
    VideoGateService::Get().PlayTaskInterstitial([ref = engine::Ref<TaskPageRow>(this)] {
      TaskPageRow* row = ref.Get();
      if (!row) return;
      row->m_collecting = false;
      // When nothing was paid, the player is sent to the main page instead of staying on the row.
      if (!row->Collect()) ShellEvents::RequestPage(HomePage::Main);
    });
    return;
  }
  // Still to do: the videos are watched from the shop, everything else is played on the game list.
  if (id == DailyTasks::kWatchVideos) {
    ShellEvents::RequestPage(HomePage::Shop);
    return;
  }
  ShellEvents::RequestPage(HomePage::Main);
}

bool TaskPageRow::Collect() {
  // The store pays with the flying gems; the row shows "done" at once.
  const bool paid = DailyTasks::GetInstance().Collect(id) > 0;
  // Redraws whether or not anything was paid, so the row matches the store in both cases.
  BindDataToUI();
  return paid;
}

void TaskPageRow::SetAttention(bool on) {
  // Acts only on a change, so repeated redraws of a claimable row don't start the nudge again.
  // Without a button m_attention stays as it was.
  if (on == m_attention || !button) return;
  m_attention = on;
  row_look::ShowAttention(button, on, this);
}

// --- the page

TaskPage* TaskPage::GetInstance() {
  // Null when there is no current world or no live task page, so callers have to check.
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<TaskPage>() : nullptr;
}

void TaskPage::Awake() {
  GetWorld().SetLive(this);
}

void TaskPage::OnDestroy() {
  m_dayChanged = {};
  GetWorld().ClearLive(this);
}

void TaskPage::Start() {
  m_started = true;
  m_dayChanged = DayChangeTimer::GetInstance().RefreshHandle.Subscribe([this] { Refresh(); });
  Show();
}

void TaskPage::OnEnable() {
  if (m_started) Show();
}

void TaskPage::Refresh() {
  for (TaskPageRow* row : items)
    if (row) row->BindDataToUI();
}

void TaskPage::Update(float dt) {
  video.Tick(this, dt);
}

void TaskPage::Show() {
  video.StopAttention();
  video.Refresh(this);
  // Taken before the first slide moves anything; later the rows may be caught halfway, and reading
  // them again would make that their resting place. A null row stores 0 to keep the indices in
  // step with items.
  if (m_rowY.empty()) {
    for (TaskPageRow* row : items)
      m_rowY.push_back(row ? row->GetNode()->GetLocalPosition().y : 0.0f);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    engine::Node* node = items[i]->GetNode();
    // Ends a slide left over from an earlier showing, which would otherwise compete with the new
    // one for the row's height.
    engine::KillTweens(node);
    const engine::Vec3 at = node->GetLocalPosition();
    node->SetLocalPosition({at.x, kRowStartY, at.z});
    // A row stays hidden at the start height until its delay is over. With four rows the delays
    // are 0, 0.05, 0.1 and 0.15 seconds, so the last one arrives after 0.35.
    node->SetActive(false);
    engine::DoLocalMoveY(node, m_rowY[i], kRowSeconds)
        .SetDelay(kRowStagger * static_cast<float>(i))
        .OnStart([node] { node->SetActive(true); })
        .SetTarget(node)
        .BindTo(this);
  }
}

void TaskPage::OnClickReturn() {
  ShellEvents::RequestPage(HomePage::Main);
}

void TaskPage::OnClickVideo() {
  PageVideoButton::Play();
}
