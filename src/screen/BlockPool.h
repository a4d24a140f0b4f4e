#pragma once

#include <deque>
#include <vector>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Object.h"

namespace engine {
class Node;
}
class BlockView;

// The game screen's reusable block views: a freed view is hidden and kept, and the next block
// takes it instead of building a new one from the template. A click on any view it made is raised
// as the pool's BlockClicked.
class BlockPool {
 public:
  // A view showing number for cell index under parent (from the pool, or built).
  engine::Node* Create(const BigNum& number, int index, engine::Node* parent);
  // Hides the view and keeps it; its tweens stop.
  void Free(engine::Node* view);
  std::size_t Size() const { return m_free.size(); }

  // The first active child of parent (the view a launcher slot shows).
  static engine::Node* FindActiveChild(engine::Node* parent);

  core::Event<BlockView&> BlockClicked;

 private:
  std::deque<engine::Ref<engine::Node>> m_free;
  std::vector<core::Subscription> m_clicks;  // one per view built
};
