#pragma once

#include <functional>

#include "core/Date.h"

namespace engine {

// The world's sense of time. Frame time is whatever World::Frame was given (never read from the
// system), so tests step it exactly; game time is scaled by the time scale, real time is not. The
// wall clock (the local calendar date-time) is injectable so that tests can move through days.
// Owned by the World.
class Clock {
 public:
  static constexpr double kFixedDeltaTime = 0.02;

  Clock();

  double DeltaTime() const { return m_deltaTime; }  // scaled delta of the current frame
  double UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
  double Time() const { return m_time; }  // game time since the world started
  double RealTime() const { return m_realTime; }
  long long FrameCount() const { return m_frameCount; }
  double TimeScale() const { return m_timeScale; }
  void SetTimeScale(double scale) { m_timeScale = scale < 0 ? 0 : scale; }
  double FixedDeltaTime() const { return kFixedDeltaTime; }

  int TargetFrameRate() const { return m_targetFrameRate; }
  void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

  // The local date-time of the wall clock (the default wall clock unless replaced).
  core::LocalDateTime Now() const;
  // An empty function puts the default wall clock back.
  void SetWallClock(std::function<core::LocalDateTime()> now);

  // The wall clock every clock made from now on starts with: the system's unless replaced. Test
  // programs replace it with a fixed date far from any fixture's, so a reading that bypasses a
  // fixture's fake clock (or the world's clock altogether) shows years apart instead of matching
  // the real day by chance.
  static void SetDefaultWallClock(std::function<core::LocalDateTime()> now);

  // Called by the world at the start of each frame.
  void BeginFrame(double unscaledDelta);

 private:
  double m_deltaTime = 0;
  double m_unscaledDeltaTime = 0;
  double m_time = 0;
  double m_realTime = 0;
  long long m_frameCount = 0;
  double m_timeScale = 1;
  int m_targetFrameRate = 60;
  std::function<core::LocalDateTime()> m_now;
};

// A wall clock that stands still until told to move; install it with Install(clock).
class FakeWallClock {
 public:
  explicit FakeWallClock(core::LocalDateTime start) : m_now(start) {}

  core::LocalDateTime Now() const { return m_now; }
  void Set(core::LocalDateTime now) { m_now = now; }
  void AdvanceSeconds(double seconds) { m_now = m_now.AddSeconds(seconds); }
  void AdvanceDays(int days) { m_now = m_now.AddDays(days); }
  // The clock reads this object, which must outlive it (or be uninstalled).
  void Install(Clock& clock) {
    clock.SetWallClock([this] { return m_now; });
  }

 private:
  core::LocalDateTime m_now;
};

}  // namespace engine
