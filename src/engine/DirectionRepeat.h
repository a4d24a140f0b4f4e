#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/KeyHandler.h"

namespace engine {

// Turns a held direction into navigation keys the way a menu expects: one key when the direction
// is taken, then repeats after a pause for as long as it is held. A direction is held by a
// button (a d-pad's) or by a stick pushed past its dead zone along its stronger axis; a stick
// lets go only once it is back under a smaller release zone, so a thumb resting near the edge
// of the dead zone does not chatter. The newest button wins over the stick. Times are seconds
// on any steady clock; the platform layer feeds it and routes the keys. Owned by the platform's
// controller input.
class DirectionRepeat {
 public:
  static constexpr float kDeadZone = 0.5f;  // of the stick's full travel
  static constexpr float kReleaseZone = 0.35f;
  static constexpr double kFirstRepeat = 0.4;  // seconds held before the first repeat
  static constexpr double kRepeatEvery = 0.12;

  // The stick's position, each axis -1..1, x to the right and y downwards (as pads report).
  void SetStick(float x, float y, double now);
  // A direction button (Left, Right, Up or Down) went down or up.
  void SetButton(Key direction, bool down, double now);
  // Every key due by now: a new direction at once, then its repeats.
  std::vector<Key> TakeDue(double now);
  // Whether a direction is held (the caller keeps polling while it is).
  bool IsHeld() const { return Held().has_value(); }
  // Lets go of everything (the controller was unplugged).
  void Reset();

  // The direction a stick at (x, y) holds, given the one it held so far.
  static std::optional<Key> StickDirection(float x, float y, std::optional<Key> held);

 private:
  std::optional<Key> Held() const;
  void Changed(double now);

  std::optional<Key> m_stick;
  std::array<bool, 4> m_buttons{};  // Left, Right, Up, Down
  std::optional<Key> m_lastButton;  // the newest button still down
  std::optional<Key> m_emitted;     // the direction the keys came for
  double m_nextRepeat = 0;
  std::vector<Key> m_pending;
};

}  // namespace engine
