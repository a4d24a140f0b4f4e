/*
 * Keeps one set of listener lists per world and raises the announcements through them, at once or
 * later. Each Emit function wraps its raise in a closure and passes it to Announce, which runs it
 * or, while the hub is holding, appends it to a queue that TakeHeld empties. The accessors hand
 * out the lists themselves, so a raise made directly on a list goes past that queue.
 */
#include "progress/EventHub.h"

#include <utility>

#include "engine/World.h"

namespace {

// The hub's lists, one set per world.
struct Hub {
  EventHub::GemEvent gemsGained;
  EventHub::IntEvent gemsSpent;
  EventHub::BoolEvent addExp;
  EventHub::IntEvent refreshTask;
  EventHub::IntEvent refreshAchievements;
  EventHub::MaxScoreEvent refreshMaxScore;
  EventHub::VoidEvent transiformSkin;
  EventHub::IntEvent skinTrialEnded;
  EventHub::VoidEvent playOptionsChanged;
  bool holding = false;
  std::vector<std::function<void()>> held;
};

Hub& TheHub() {
  return engine::World::Current().Instance<Hub>();
}

// Raises now, or keeps the raise for later while the hub is holding.
template <class Fn>
void Announce(Fn&& raise) {
  Hub& hub = TheHub();
  if (hub.holding) {
    // A held raise runs after the Emit call has returned, so the closure must own its arguments
    // rather than refer to the caller's.
    hub.held.emplace_back(std::forward<Fn>(raise));
    return;
  }
  raise();
}

}  // namespace

void EventHub::Hold(bool on) {
  // Switching holding off raises nothing by itself: whatever was held stays queued until TakeHeld
  // fetches it.
  TheHub().holding = on;
}

bool EventHub::IsHolding() {
  return TheHub().holding;
}

std::vector<std::function<void()>> EventHub::TakeHeld() {
  // Leaves an empty queue and the holding flag as it was. The closures raise directly instead of
  // going through Announce, so running them while still holding does not queue them again.
  return std::exchange(TheHub().held, {});
}

EventHub::GemEvent& EventHub::GemsGained() {
  return TheHub().gemsGained;
}
EventHub::IntEvent& EventHub::GemsSpent() {
  return TheHub().gemsSpent;
}
EventHub::BoolEvent& EventHub::AddExpHandle() {
  return TheHub().addExp;
}
EventHub::IntEvent& EventHub::OnRefreshTaskHandle() {
  return TheHub().refreshTask;
}
EventHub::IntEvent& EventHub::AchievementsChanged() {
  return TheHub().refreshAchievements;
}
EventHub::MaxScoreEvent& EventHub::OnRefreshMaxScoreHandle() {
  return TheHub().refreshMaxScore;
}
EventHub::VoidEvent& EventHub::DoTransformSkin() {
  return TheHub().transiformSkin;
}
EventHub::IntEvent& EventHub::SkinTrialEnded() {
  return TheHub().skinTrialEnded;
}
EventHub::VoidEvent& EventHub::PlayOptionsChanged() {
  return TheHub().playOptionsChanged;
}

void EventHub::EmitGemsGained(int32_t number, bool isPlayAni, int32_t gemsForAnim,
                              AnimGemPosition pos) {
  Announce([=] { GemsGained().Raise(number, isPlayAni, gemsForAnim, pos); });
}
void EventHub::EmitGemsSpent(int32_t number) {
  Announce([=] { GemsSpent().Raise(number); });
}
void EventHub::EmitAddExpHandle(bool isLevelUp) {
  Announce([=] { AddExpHandle().Raise(isLevelUp); });
}
void EventHub::EmitRefreshTaskHandle(int32_t id) {
  Announce([=] { OnRefreshTaskHandle().Raise(id); });
}
void EventHub::EmitAchievementsChanged(int32_t id) {
  Announce([=] { AchievementsChanged().Raise(id); });
}
void EventHub::EmitRefreshMaxScoreHandle(const std::vector<std::string>& array) {
  // Copies the vector into the closure, since the caller's may be gone when a held raise runs.
  Announce([array] { OnRefreshMaxScoreHandle().Raise(array); });
}
