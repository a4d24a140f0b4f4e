/*
 * Accumulates game and real time from the deltas given to BeginFrame, and answers date queries
 * through a replaceable function that falls back to the system's clock.
 */
#include "engine/Clock.h"

namespace engine {

Clock::Clock() : m_now([] { return core::LocalDateTime::Now(); }) {}

core::LocalDateTime Clock::Now() const {
  return m_now();
}

void Clock::SetWallClock(std::function<core::LocalDateTime()> now) {
  if (now)
    m_now = std::move(now);
  else
    m_now = [] { return core::LocalDateTime::Now(); };
}

void Clock::BeginFrame(double unscaledDelta) {
  // A negative delta counts as zero, so neither total runs backwards.
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++m_frameCount;
  m_unscaledDeltaTime = unscaledDelta;
  m_deltaTime = unscaledDelta * m_timeScale;
  m_realTime += m_unscaledDeltaTime;
  m_time += m_deltaTime;
}

}  // namespace engine
