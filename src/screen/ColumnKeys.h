#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

// The game screen's keys: 1-5 launch the current number into the five columns from the left, as
// a tap on a column does; Left and Right (arrows, d-pad, stick) move a column cursor, shown as a
// light over the chosen column, and Confirm launches into the column it shows, through the same
// path as the number keys. The cursor shows from its first key until a pointer press or until
// the focus moves to one of the screen's buttons (Up, Down, Tab); during the first game's guide it
// stays on the guided column. Sits on the game screen's node,
// so it hears keys only while the screen shows and no popup's mask is over it; the screen's own
// guards decide whether the drop happens.
class ColumnKeys : public engine::Component, public engine::KeyHandler {
 public:
  static constexpr int kStartColumn = 2;  // the middle one

  bool OnKeyDown(engine::Key key) override;
  void LateUpdate() override;

  int CursorColumn() const { return m_column; }
  bool IsCursorShown() const { return m_shown; }
  // The light over the cursor's column (made on first use).
  engine::Node* Marker() const { return m_marker.Get(); }

 private:
  void ShowCursor(int column);
  void HideCursor();
  bool Launch(int column);
  bool IsBoardUncovered() const;
  int StartingColumn() const;

  int m_column = kStartColumn;
  bool m_shown = false;
  std::uint64_t m_pressCount = 0;  // the input's presses when the cursor showed
  bool m_popupWasOpen = false;
  engine::Ref<engine::Node> m_marker;
};
