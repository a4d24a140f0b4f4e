#pragma once

namespace engine {

// The keys the game understands, as the platform layer names them: Back is the device's back key
// (Escape and Backspace on a desktop, B on a controller), Confirm presses the main button (Enter,
// Space, A), and the digits are the number row and the keypad alike. The four directions (arrows,
// d-pad, stick) and Next / Previous (Tab, Shift+Tab) move the focus or a screen's cursor.
enum class Key {
  Back,
  Confirm,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Left,
  Right,
  Up,
  Down,
  Next,
  Previous,
};

// The key of digit 0..9.
constexpr Key DigitKey(int digit) {
  return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}

// The digit of a digit key, -1 for any other key.
constexpr int DigitOf(Key key) {
  const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit0);
  return digit >= 0 && digit <= 9 ? digit : -1;
}

// Whether the key moves a focus or cursor rather than acting.
constexpr bool IsNavigationKey(Key key) {
  return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
         key == Key::Next || key == Key::Previous;
}

// Mixed into a component that reacts to keys. The router offers a key to the handlers in draw
// order from the top, the way a press finds its target: it walks the drawn content from the
// top-most down and, for each, bubbles from its node up through its ancestors, asking each handler
// once. The first that returns true has taken the key and nothing below sees it, so a handler that
// takes every key (a popup's dimming mask) is modal. Handlers under inactive nodes or a group that
// blocks no input are never asked, nor are nodes that draw nothing.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;

  // Whether the handler took the key.
  virtual bool OnKeyDown(Key key) = 0;
};

}  // namespace engine
