// Linked into every test program that has a world: the default wall clock stands still on a day
// years from the real one and from every fixture's fixed date. Code that reads the calendar behind
// the world's clock, or a fixture that reads it before installing its own fake, then sees dates
// years apart and fails on every day alike, not only on the days the real clock disagrees.

#include "core/Date.h"
#include "engine/Clock.h"

namespace {

const bool kInstalled = [] {
  engine::Clock::SetDefaultWallClock([] { return *core::LocalDateTime::Make(2041, 3, 17, 10, 0); });
  return true;
}();

}  // namespace
