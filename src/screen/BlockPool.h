#pragma once

#include <deque>

#include "core/BigNum.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

// The game screen's reusable block views: a freed view is hidden and kept, and the next block
// takes it instead of building a new one from the template.
class BlockPool {
 public:
  // A view showing number for cell index under parent (from the pool, or built).
  engine::Node* Create(const BigNum& number, int index, engine::Node* parent);
  // Hides the view and keeps it; its tweens stop.
  void Free(engine::Node* view);
  std::size_t Size() const { return m_free.size(); }

  // The first active child of parent (the view a launcher slot shows).
  static engine::Node* FindActiveChild(engine::Node* parent);

 private:
  std::deque<engine::Ref<engine::Node>> m_free;
};
