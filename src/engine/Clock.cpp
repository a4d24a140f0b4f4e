/*
 * Advances game and real time from each frame's given delta, while calendar time comes separately
 * from a replaceable function, copied at construction from a shared default.
 */
#include "engine/Clock.h"

namespace engine {

namespace {

// Built on first use, so a clock constructed during static initialisation finds it ready.
std::function<core::LocalDateTime()>& DefaultWallClock() {
  static std::function<core::LocalDateTime()> now = [] { return core::LocalDateTime::Now(); };
  return now;
}

}  // namespace

Clock::Clock() : m_now(DefaultWallClock()) {}

core::LocalDateTime Clock::Now() const {
  return m_now();
}

void Clock::SetWallClock(std::function<core::LocalDateTime()> now) {
  if (now)
    m_now = std::move(now);
  else
    m_now = DefaultWallClock();
}

void Clock::SetDefaultWallClock(std::function<core::LocalDateTime()> now) {
  DefaultWallClock() = now ? std::move(now) : [] { return core::LocalDateTime::Now(); };
}

void Clock::BeginFrame(double unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++m_frameCount;
  m_unscaledDeltaTime = unscaledDelta;
  // At scale 0.5, a 0.1 s frame adds 0.05 to game time, 0.1 to real time.
  m_deltaTime = unscaledDelta * m_timeScale;
  m_realTime += m_unscaledDeltaTime;
  m_time += m_deltaTime;
}

}  // namespace engine
