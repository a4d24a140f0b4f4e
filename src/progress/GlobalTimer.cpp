/*
 * Notices that the day has changed and runs the daily work in a fixed order. Update compares the
 * clock with a remembered moment, and ChangeDay moves that moment on before it resets the tasks,
 * tells the listeners and runs the hooks. The date is also stored, so a change of day between two
 * sessions is noticed as well.
 */
#include "progress/GlobalTimer.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/GM.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"
#include "progress/TaskData.h"

GlobalTimer::GlobalTimer() : m_saveTimer(GetLocalTime()) {}

GlobalTimer& GlobalTimer::GetInstance() {
  return engine::World::Current().Instance<GlobalTimer>();
}

void GlobalTimer::Initialize() {
  // The listeners of RefreshHandle stay: the task page may already be subscribed.
  GlobalTimer& timer = GetInstance();
  // Read before SaveTime overwrites the stored date. With a date three days old, the next Update
  // runs ChangeDay once, not three times.
  timer.m_saveTimer = timer.GetLocalTime();
  timer.SaveTime();
}

void GlobalTimer::Update() {
  if (auto& ads = ProgressHooks::Get().adsUpdate) ads();
  // A negative difference counts too.
  if ((progress::Now() - m_saveTimer).Days() == 0) return;
  ChangeDay();
}

void GlobalTimer::ChangeDay() {
  m_saveTimer = progress::Now();
  SaveTime();
  TaskData::GetInstance().Reset();
  RefreshHandle.Raise();
  // Looked up again after each step: a listener may have set or cleared a slot.
  if (auto& login = ProgressHooks::Get().runSerialDay) login();
  if (auto& badges = ProgressHooks::Get().checkAllBadges) badges();
  GM& gm = GM::GetInstance();
  gm.ResetSkinFreeTime();
  gm.ResetFirstShare(0);
}

void GlobalTimer::SaveTime() {
  progress::Prefs().SetString(StoredKeys::Timer, progress::Now().FormatDate());
}

core::LocalDateTime GlobalTimer::GetLocalTime() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::Timer, "-1");
  if (stored == "-1") return progress::Now();
  if (auto date = progress::ParseStoredDate(stored)) return *date;
  engine::Log::Warning("Unreadable date of the last change of day \"" + stored +
                       "\", counting from now");
  return progress::Now();
}
