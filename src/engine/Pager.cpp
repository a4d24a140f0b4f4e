/*
 * Lines up the children of a content node as pages and shows one by shifting the content sideways.
 * Page i sits i page widths to the right, so the content rests at minus that offset. A drag moves
 * the content directly; its end picks a page through SetPage, and Update then glides there.
 * m_dragging and m_gliding keep the two from moving it at once.
 */
#include "engine/Pager.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {

namespace {
constexpr float kSwipeShare = 0.2f;  // of a page width: a drag this long turns the page
constexpr float kGlideRate = 14;     // per second, exponential approach
}  // namespace

Node* Pager::GetContent() const {
  if (Node* c = m_content.Get()) return c;
  return GetNode()->GetChild(0);
}

int Pager::GetPageCount() const {
  Node* content = GetContent();
  return content ? content->GetChildCount() : 0;
}

float Pager::GetPageWidth() const {
  // The floor of 1 keeps the division in OnEndDrag valid for a node of zero width.
  return std::max(1.0f, GetNode()->GetSize().x);
}

float Pager::TargetX(int page) const {
  return -static_cast<float>(page) * GetPageWidth();
}

void Pager::Relayout() {
  Node* content = GetContent();
  if (!content) return;
  const float w = GetPageWidth();
  for (int i = 0; i < content->GetChildCount(); ++i) {
    Node* page = content->GetChild(i);
    Vec3 p = page->GetLocalPosition();
    p.x = static_cast<float>(i) * w;
    page->SetLocalPosition(p);
  }
  // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  m_page = std::clamp(m_page, 0, std::max(0, GetPageCount() - 1));
  // During a drag the content keeps following the pointer.
  if (!m_dragging) {
    Vec3 c = content->GetLocalPosition();
    c.x = TargetX(m_page);
    content->SetLocalPosition(c);
  }
}

void Pager::SetPage(int page, bool animated) {
  page = std::clamp(page, 0, std::max(0, GetPageCount() - 1));
  const bool changed = page != m_page;
  m_page = page;
  Node* content = GetContent();
  if (content && !animated) {
    Vec3 c = content->GetLocalPosition();
    c.x = TargetX(m_page);
    content->SetLocalPosition(c);
    m_gliding = false;
  } else {
    m_gliding = content != nullptr;
  }
  // Raised when the page is chosen, before any glide has finished.
  if (changed) onPageChanged.Raise(m_page);
}

void Pager::Start() {
  Relayout();
}

void Pager::Update(float dt) {
  Node* content = GetContent();
  if (!content || m_dragging || !m_gliding) return;
  Vec3 c = content->GetLocalPosition();
  const float target = TargetX(m_page);
  // A step of 0.02 s covers 0.28 of the remaining distance; the cap stops a long frame from
  // overshooting.
  const float k = std::min(1.0f, dt * kGlideRate);
  c.x += (target - c.x) * k;
  // The steps shrink with the distance, so the last half unit is snapped to end the glide.
  if (std::fabs(target - c.x) < 0.5f) {
    c.x = target;
    m_gliding = false;
  }
  content->SetLocalPosition(c);
}

bool Pager::OnPointerDown(const PointerEvent&) {
  return true;
}

void Pager::OnBeginDrag(const PointerEvent& e) {
  Node* content = GetContent();
  if (!content) return;
  m_dragging = true;
  m_gliding = false;
  // Measured from the press, so travel before the drag began counts too.
  m_dragStartX = Input::ScreenToLocal(GetNode(), e.pressPosition).x;
  m_dragStartContentX = content->GetLocalPosition().x;
  onDrag.Raise();
}

void Pager::OnDrag(const PointerEvent& e) {
  Node* content = GetContent();
  if (!content || !m_dragging) return;
  const float x = Input::ScreenToLocal(GetNode(), e.position).x;
  Vec3 c = content->GetLocalPosition();
  const float minX = TargetX(std::max(0, GetPageCount() - 1));
  // Resist past the first and last page.
  float wanted = m_dragStartContentX + (x - m_dragStartX);
  // Pulling 100 units past the first page moves the content only 35.
  if (wanted > 0) wanted *= 0.35f;
  if (wanted < minX) wanted = minX + (wanted - minX) * 0.35f;
  c.x = wanted;
  content->SetLocalPosition(c);
}

void Pager::OnEndDrag(const PointerEvent& e) {
  if (!m_dragging) return;
  m_dragging = false;
  Node* content = GetContent();
  if (!content) return;
  const float w = GetPageWidth();
  const float moved = Input::ScreenToLocal(GetNode(), e.position).x - m_dragStartX;
  int page = static_cast<int>(std::lround(-content->GetLocalPosition().x / w));
  // The nearest page is still the current one, so a shorter swipe may decide: at width 300 a drag
  // of -70 rounds to no change but passes -60 and turns the page. SetPage clamps a step beyond
  // either end.
  if (page == m_page) {
    if (moved < -kSwipeShare * w) ++page;
    if (moved > kSwipeShare * w) --page;
  }
  SetPage(page, true);
}

}  // namespace engine
