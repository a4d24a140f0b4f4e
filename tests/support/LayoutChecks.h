#pragma once

// Geometry checks shared by the layout tests of the shell's and the game screen's templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"

namespace layout_checks {

// The world-space bounds of a node's rectangle (nothing here is rotated).
struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  bool Inside(const Box& o) const {
    constexpr float kSlack = 0.5f;
    return left >= o.left - kSlack && right <= o.right + kSlack && bottom >= o.bottom - kSlack &&
           top <= o.top + kSlack;
  }
};

inline Box WorldBox(const engine::Node* node) {
  const engine::Rect r = node->GetRect();
  const engine::Vec2 a = node->TransformPoint({r.x, r.y});
  const engine::Vec2 b = node->TransformPoint({r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A button's label sits inside the button and clear of the named parts beside it (its icon, its
// price); the buttons shown at the same time stay apart and on their card ("panel"), when the
// popup has one.
inline void ExpectTidyButtons(engine::Node* root, const std::string& what,
                              std::initializer_list<const char*> partsBesideLabel,
                              bool labelRequired) {
  engine::Node* card = root->Find("panel");
  std::vector<engine::Node*> buttons;
  for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(false))
    buttons.push_back(button->GetNode());
  ASSERT_FALSE(buttons.empty()) << what;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* button = buttons[i];
    const std::string name = what + "/" + button->GetName();
    const Box box = WorldBox(button);
    if (card) {
      EXPECT_TRUE(box.Inside(WorldBox(card))) << name << " leaves its card";
    }
    engine::Node* label = button->Find("label");
    if (labelRequired) {
      ASSERT_NE(label, nullptr) << name;
    }
    if (label) {
      EXPECT_TRUE(WorldBox(label).Inside(box)) << name;
      for (const char* part : partsBesideLabel) {
        if (engine::Node* other = button->Find(part)) {
          EXPECT_FALSE(WorldBox(label).Overlaps(WorldBox(other)))
              << name << ": label over the " << part;
        }
      }
    }
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(box.Overlaps(WorldBox(buttons[j])))
          << name << " overlaps " << buttons[j]->GetName();
    }
  }
}

}  // namespace layout_checks
