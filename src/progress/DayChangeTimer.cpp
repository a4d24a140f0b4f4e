#include "progress/DayChangeTimer.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

DayChangeTimer::DayChangeTimer() : m_saveTimer(GetLocalTime()) {}

DayChangeTimer& DayChangeTimer::GetInstance() {
  return engine::World::Current().Instance<DayChangeTimer>();
}

void DayChangeTimer::Initialize() {
  // The listeners of RefreshHandle stay: the task page may already be subscribed.
  DayChangeTimer& timer = GetInstance();
  timer.m_saveTimer = timer.GetLocalTime();
  timer.SaveTime();
}

void DayChangeTimer::Update() {
  if (auto& ads = ProgressHooks::Get().adsUpdate) ads();
  if ((progress::Now() - m_saveTimer).Days() == 0) return;
  ChangeDay();
}

void DayChangeTimer::ChangeDay() {
  m_saveTimer = progress::Now();
  SaveTime();
  DailyTasks::GetInstance().Reset();
  RefreshHandle.Raise();
  // Looked up again after each step: a listener may have set or cleared a slot.
  if (auto& login = ProgressHooks::Get().runSerialDay) login();
  if (auto& badges = ProgressHooks::Get().checkAllBadges) badges();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.ResetSkinFreeTime();
  gm.ResetFirstShare(0);
}

void DayChangeTimer::SaveTime() {
  progress::Prefs().SetString(StoredKeys::Timer, progress::Now().FormatDate());
}

core::LocalDateTime DayChangeTimer::GetLocalTime() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::Timer, "-1");
  if (stored == "-1") return progress::Now();
  if (auto date = progress::ParseStoredDate(stored)) return *date;
  engine::Log::Warning("Unreadable date of the last change of day \"" + stored +
                       "\", counting from now");
  return progress::Now();
}
