/*
 * Hands out block views, reusing hidden ones in the order they were freed before building from the
 * template, and passes their clicks on as one event.
 */
#include "screen/BlockPool.h"

#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "screen/BlockView.h"

engine::Node* BlockPool::Create(const BigNum& number, int index, engine::Node* parent) {
  engine::Node* view = nullptr;
  // A kept reference whose node has since been destroyed gives null and is dropped here.
  while (!m_free.empty() && view == nullptr) {
    view = m_free.front().Get();
    m_free.pop_front();
  }
  if (view == nullptr) {
    view = engine::World::Current().Prefabs().Instantiate(BlockView::kPrefab, parent);
    // Subscribed only when built; doing so on reuse would raise each click twice.
    if (auto* block = view ? view->GetComponent<BlockView>() : nullptr)
      m_clicks.push_back(block->Clicked.Subscribe([this](BlockView& v) { BlockClicked.Raise(v); }));
  }
  if (view == nullptr) return nullptr;
  view->SetActive(true);
  if (auto* block = view->GetComponent<BlockView>()) block->Init(number, index);
  view->SetParent(parent, false);
  return view;
}

void BlockPool::Free(engine::Node* view) {
  if (view == nullptr) return;
  view->SetActive(false);
  engine::World::Current().Tweens().KillAllOn(view);
  // Freeing a view twice must not queue it twice, or two blocks would share it.
  for (const auto& pooled : m_free) {
    if (pooled.Get() == view) return;
  }
  m_free.emplace_back(view);
}

engine::Node* BlockPool::FindActiveChild(engine::Node* parent) {
  if (parent == nullptr) return nullptr;
  for (engine::Node* child : parent->GetChildren()) {
    if (child->IsActiveSelf()) return child;
  }
  return nullptr;
}
