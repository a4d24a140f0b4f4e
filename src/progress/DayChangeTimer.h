#pragma once

#include "core/Date.h"
#include "core/Event.h"
#include "engine/Object.h"

namespace engine {
class Component;
}

// Detects the change of day, checked once per frame by the home scene's start-up component (or,
// in a world without a home scene, by StartTicking's persistent node), and runs the daily resets
// of the other managers in their fixed order. One per world; the wall clock is the world's, so
// tests move through days by setting the fake clock.
class DayChangeTimer {
 public:
  // Starts from the stored date of the last change of day, like Initialize without storing.
  DayChangeTimer();

  static DayChangeTimer& GetInstance();

  // Start-up: takes the stored date of the last change of day; when that is another day, runs the
  // change of day at once, otherwise stores today's date.
  static void Initialize();

  // For a world without a home scene: from the next frame on, Update runs in every frame's
  // updates for the rest of the world's life, from a node under the persistent root that scene
  // loads leave alone. A second call changes nothing.
  static void StartTicking();

  // Per frame, with the real seconds since the previous call: the ad manager's frame work, then
  // the change of day when a whole day has passed since the last one (or the clock was set back
  // by a day or more). The wall clock is read at most once a second; the first call reads it.
  void Update(double frameSeconds);

  static constexpr double kCheckEverySeconds = 1.0;

  // Stores today's date under "LocalData_Timer".
  void SaveTime();

  // The stored date of the last change of day at midnight, or now when none (or damaged).
  core::LocalDateTime GetLocalTime() const;

  // Raised at each change of day, after the daily tasks were reset.
  core::Event<> RefreshHandle;

  // The moment of the last change of day (or the stored date at midnight after a start).
  core::LocalDateTime m_saveTimer{};

 private:
  bool DayHasChanged() const;
  void ChangeDay();

  engine::Ref<engine::Component> m_ticker;
  double m_sinceCheck = kCheckEverySeconds;
};
