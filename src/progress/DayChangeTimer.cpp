#include "progress/DayChangeTimer.h"

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// The per-frame caller of DayChangeTimer::Update.
class DayChangeTicker : public engine::Component {
 public:
  void Update(float) override {
    DayChangeTimer::GetInstance().Update(engine::World::Current().GetClock().UnscaledDeltaTime());
  }
};

}  // namespace

DayChangeTimer::DayChangeTimer() : m_saveTimer(GetLocalTime()) {}

DayChangeTimer& DayChangeTimer::GetInstance() {
  return engine::World::Current().Instance<DayChangeTimer>();
}

void DayChangeTimer::Initialize() {
  // The listeners of RefreshHandle stay: the task page may already be subscribed.
  DayChangeTimer& timer = GetInstance();
  timer.m_saveTimer = timer.GetLocalTime();
  // A day missed while the game was closed is run before anything reads the day's tasks. Storing
  // today's date first and leaving the change to a later frame would lose that day whenever the
  // run ends before the frame.
  if (timer.DayHasChanged()) {
    timer.ChangeDay();
  } else {
    timer.SaveTime();
  }
}

void DayChangeTimer::StartTicking() {
  DayChangeTimer& timer = GetInstance();
  if (timer.m_ticker.Get()) return;
  engine::World& world = engine::World::Current();
  engine::Node* node = world.CreateNode("DayChangeTimer", world.PersistentRoot());
  timer.m_ticker = node->AddComponent<DayChangeTicker>();
}

void DayChangeTimer::Update(double frameSeconds) {
  if (auto& ads = ProgressHooks::Get().adsUpdate) ads();
  m_sinceCheck += frameSeconds;
  // Frame times summed in floating point may fall a hair short of a whole second.
  if (m_sinceCheck < kCheckEverySeconds - 1e-6) return;
  m_sinceCheck = 0;
  if (DayHasChanged()) ChangeDay();
}

bool DayChangeTimer::DayHasChanged() const {
  return (progress::Now() - m_saveTimer).Days() != 0;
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
  engine::Log::Warning("Unreadable date of the last change of day " + engine::Log::Quote(stored) +
                       ", counting from now");
  return progress::Now();
}
