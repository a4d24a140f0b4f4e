#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Node;

// A horizontal page view: the children of the content node are pages laid side by side, one
// viewport width apart. Dragging moves the content; on release it snaps to the nearest page, or
// to the neighbour in the direction of a quick swipe. onDrag is raised when a drag begins,
// onPageChanged when the current page changes. The content node defaults to the first child.
class Pager : public Component, public PointerHandler {
 public:
  core::Event<> onDrag;
  core::Event<int> onPageChanged;

  void SetContent(Node* content) { m_content = content; }
  Node* GetContent() const;
  int GetPageCount() const;
  int GetCurrentPage() const { return m_page; }
  // Moves to a page (clamped); animated glides there, otherwise it jumps.
  void SetPage(int page, bool animated = true);
  void Next() { SetPage(m_page + 1); }
  void Previous() { SetPage(m_page - 1); }
  float GetPageWidth() const;
  // Lays the pages out again (after pages were added or removed).
  void Relayout();
  bool IsMoving() const { return m_dragging || m_gliding; }

  void Start() override;
  void Update(float dt) override;
  bool OnPointerDown(const PointerEvent& e) override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  float TargetX(int page) const;

  Ref<Node> m_content;
  int m_page = 0;
  bool m_dragging = false;
  bool m_gliding = false;
  float m_dragStartX = 0;
  float m_dragStartContentX = 0;
};

}  // namespace engine
