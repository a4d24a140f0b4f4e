/*
 * Keeps the attention dots in step with what waits for the player by working each one out anew
 * from the stores, so there is no count that could drift. Start wires hooks and events to the
 * Check methods and then paints the dots once, while Update polls the two that also change with
 * time alone. The dot pointers must be set before Start for that first pass to show.
 */
#include "shell/DotManager.h"

#include "engine/Node.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/EventHub.h"
#include "progress/LoginData.h"
#include "progress/ProgressHooks.h"
#include "shell/FreeVideoGate.h"

namespace {

// A null dot is skipped, and SetActive is called only on a real change, so polling does not keep
// toggling nodes.
void Show(engine::Node* dot, bool on) {
  if (dot && dot->IsActiveSelf() != on) dot->SetActive(on);
}

}  // namespace

DotManager* DotManager::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<DotManager>() : nullptr;
}

void DotManager::Awake() {
  GetWorld().SetLive(this);
}

void DotManager::Start() {
  // The stores ask after every change of a record, collections included; the day's restart asks
  // for every dot.
  ProgressHooks& hooks = ProgressHooks::Get();
  // These lambdas hold a bare this inside an object that can outlive the component, so OnDestroy
  // has to empty them.
  hooks.checkTaskBadge = [this] { CheckTask(); };
  hooks.checkAchievementBadge = [this] { CheckAchiev(); };
  hooks.checkAllBadges = [this] { Check(); };
  m_tasksChanged = EventHub::OnRefreshTaskHandle().Subscribe([this](int32_t) { CheckTask(); });
  m_achievementsChanged =
      EventHub::AchievementsChanged().Subscribe([this](int32_t) { CheckAchiev(); });
  m_videoWatched = FreeVideoGate::Get().Watched.Subscribe([this] { CheckVideo(); });
  Check();
}

void DotManager::Update(float dt) {
  m_sinceVideoCheck += dt;
  if (m_sinceVideoCheck < kVideoCheckSeconds) return;
  // The excess is dropped, so with frames of 0.2 s the checks come every 0.6 s.
  m_sinceVideoCheck = 0;
  CheckVideo();
  CheckLogin();
}

void DotManager::OnDestroy() {
  if (auto* hooks = GetWorld().FindInstance<ProgressHooks>()) {
    hooks->checkTaskBadge = nullptr;
    hooks->checkAchievementBadge = nullptr;
    hooks->checkAllBadges = nullptr;
  }
  GetWorld().ClearLive(this);
}

void DotManager::Check() {
  CheckAchiev();
  CheckTask();
  CheckVideo();
  CheckLogin();
}

void DotManager::CheckAchiev() {
  const AchievementProgress& achievements = AchievementProgress::GetInstance();
  bool waiting = false;
  for (int32_t type : kAchievements) {
    if (achievements.Get(type).status == ProgressStatus::Completed) waiting = true;
  }
  Show(m_achievDot, waiting);
}

void DotManager::CheckTask() {
  const DailyTasks& tasks = DailyTasks::GetInstance();
  bool waiting = false;
  for (int32_t type : kTasks) {
    if (tasks.Get(type).status == ProgressStatus::Completed) waiting = true;
  }
  Show(m_taskDot, waiting);
}

void DotManager::CheckLogin() {
  // As the start-up offer: nothing on the install day.
  Show(m_loginDot, LoginData::GetInstance().ShouldOffer());
}

void DotManager::CheckVideo() {
  Show(m_videoDot, FreeVideoGate::Get().IsWatch());
}
