#pragma once

#include "engine/Component.h"
#include "engine/KeyHandler.h"

// Keys 1-5 launch the current number into the five columns from the left, as a tap on a column
// does. Sits on the game screen's node, so it hears keys only while the screen shows and no
// popup's mask is over it; the screen's own guards decide whether the drop happens.
class ColumnKeys : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override;
};
