/*
 * Merges stick and buttons into one held direction and queues a key when that direction changes or
 * its repeat falls due. SetStick and SetButton record input and call Changed, which compares the
 * winner with m_emitted; TakeDue adds a repeat and empties the queue. The times passed in must
 * come from one clock.
 */
#include "engine/DirectionRepeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int IndexOf(Key direction) {
  switch (direction) {
    case Key::Left:
      return 0;
    case Key::Right:
      return 1;
    case Key::Up:
      return 2;
    case Key::Down:
      return 3;
    default:
      return -1;
  }
}

constexpr std::array<Key, 4> kDirections{Key::Left, Key::Right, Key::Up, Key::Down};

}  // namespace

std::optional<Key> DirectionRepeat::StickDirection(float x, float y, std::optional<Key> held) {
  const float ax = std::abs(x);
  const float ay = std::abs(y);
  if (held) {
    // Held along its axis while still past the release zone and the other axis is not stronger.
    const bool horizontal = *held == Key::Left || *held == Key::Right;
    const float along = horizontal ? (*held == Key::Left ? -x : x) : (*held == Key::Up ? -y : y);
    const float across = horizontal ? ay : ax;
    // With Right held, (0.4, 0.3) stays Right although 0.4 is inside the dead zone, while (0.4,
    // 0.45) lets go.
    if (along >= kReleaseZone && along >= across) return held;
  }
  if (std::max(ax, ay) < kDeadZone) return std::nullopt;
  if (ax >= ay) return x < 0 ? Key::Left : Key::Right;
  return y < 0 ? Key::Up : Key::Down;
}

void DirectionRepeat::SetStick(float x, float y, double now) {
  const std::optional<Key> direction = StickDirection(x, y, m_stick);
  if (direction == m_stick) return;
  m_stick = direction;
  Changed(now);
}

void DirectionRepeat::SetButton(Key direction, bool down, double now) {
  const int index = IndexOf(direction);
  if (index < 0 || m_buttons[static_cast<std::size_t>(index)] == down) return;
  m_buttons[static_cast<std::size_t>(index)] = down;
  if (down) {
    m_lastButton = direction;
  } else if (m_lastButton == direction) {
    // Press order is not remembered, so the last of kDirections still down takes over: Up if Left
    // and Up remain.
    m_lastButton.reset();
    for (Key other : kDirections)
      if (m_buttons[static_cast<std::size_t>(IndexOf(other))]) m_lastButton = other;
  }
  Changed(now);
}

std::optional<Key> DirectionRepeat::Held() const {
  return m_lastButton ? m_lastButton : m_stick;
}

void DirectionRepeat::Changed(double now) {
  const std::optional<Key> held = Held();
  // A stick moving under a held button changes nothing here, so the repeat delay is not restarted.
  if (held == m_emitted) return;
  m_emitted = held;
  if (!held) return;
  m_pending.push_back(*held);
  m_nextRepeat = now + kFirstRepeat;
}

std::vector<Key> DirectionRepeat::TakeDue(double now) {
  // With a repeat due at 1.00, a poll at 1.05 sets the next to 1.12, and a poll at 1.30 sets it to
  // 1.42.
  if (m_emitted && now >= m_nextRepeat) {
    m_pending.push_back(*m_emitted);
    // A late poll repeats once, not once per missed period.
    m_nextRepeat =
        now - m_nextRepeat > kRepeatEvery ? now + kRepeatEvery : m_nextRepeat + kRepeatEvery;
  }
  std::vector<Key> due;
  due.swap(m_pending);
  return due;
}

void DirectionRepeat::Reset() {
  m_stick.reset();
  m_buttons = {};
  m_lastButton.reset();
  m_emitted.reset();
  m_pending.clear();
}

}  // namespace engine
