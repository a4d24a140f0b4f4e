#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
}

// The home screen's entry to the day's challenge: a dot while today's challenge has no result.
// Today is the wall clock's day, looked at twice a second, so the dot comes back when midnight
// passes under a running window; a result finished after midnight belongs to its deal's day and
// leaves the new day's dot alone. A press opens the day's card (DailyResultPopup).
class DailyEntryButton : public engine::Component {
 public:
  static constexpr float kCheckSeconds = 0.5f;

  void Start() override;
  void Update(float dt) override;
  // Looks at the store and the clock now.
  void Refresh();
  void OnClick();
  // The day the dot was last worked out for.
  const std::string& Today() const { return m_today; }

  engine::Node* notification = nullptr;

 private:
  float m_sinceCheck = 0;
  std::string m_today;
};

// The home menu's entry at `at`, with its dot.
engine::Node* BuildDailyEntry(engine::Node* parent, engine::Vec2 at);
