/*
 * Keeps the scene tree consistent while callbacks may change it, and derives world placement on
 * demand by walking the parent links. Moves go through Detach and then AdoptChild, which refresh
 * the cached active flags and tell the world that the tree changed. Enable and disable callbacks
 * run later, in PropagateActive, which needs the state from before the change, so callers read
 * that first. Destroy only marks the subtree and queues its top node.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Node::Node(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

Node::~Node() {
  // Components first: they may still look at their children while being torn down.
  m_components.clear();
  m_children.clear();
}

void Node::RefreshActiveInHierarchy() {
  const bool active = m_activeSelf && (m_parent == nullptr || m_parent->m_activeInHierarchy);
  if (active == m_activeInHierarchy) return;  // the subtree below already agrees with it
  // Written before the recursion, because each child computes its own flag from this one.
  m_activeInHierarchy = active;
  m_world->ActiveChanged();
  for (auto& child : m_children)
    child->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
  if (m_activeSelf == active) return;
  const bool wasActive = IsActiveInHierarchy();
  m_activeSelf = active;
  RefreshActiveInHierarchy();
  // Below an inactive parent the state is false before and after, so this returns at once and only
  // m_activeSelf has changed.
  PropagateActive(wasActive);
}

void Node::PropagateActive(bool wasActive) {
  const bool nowActive = IsActiveInHierarchy();
  if (nowActive == wasActive || m_destroyPending) return;
  // Callbacks may change the tree: work on copies and re-check before each call.
  std::vector<Component*> components;
  for (auto& c : m_components)
    components.push_back(c.get());
  for (Component* c : components) {
    // When a callback flips this node's state, that change runs its own pass, so the rest of this
    // one is skipped.
    if (c->m_destroyPending || IsActiveInHierarchy() != nowActive) continue;
    if (nowActive) {
      if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
      }
      // Checked again because Awake may have deactivated the node or already led to OnEnable.
      if (c->m_enabled && !c->m_live && IsActiveInHierarchy()) {
        // Set before the call, so a nested activation pass does not enable the component twice.
        c->m_live = true;
        c->OnEnable();
      }
    } else if (c->m_live) {
      c->m_live = false;
      c->OnDisable();
      c->StopAllRoutines();
    }
  }
  // Weak references, so a child freed by a callback reads as null; the parent check below drops
  // one that was moved away.
  std::vector<Ref<Node>> children;
  for (auto& child : m_children)
    children.emplace_back(child.get());
  for (auto& ref : children) {
    Node* child = ref.Get();
    // A child that is inactive itself does not change with its parent. An active one had this
    // node's former state, so wasActive is passed on as it is.
    if (child && child->m_parent == this && child->m_activeSelf) child->PropagateActive(wasActive);
  }
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->m_node = this;
  m_components.push_back(std::move(component));
  m_world->TreeChanged();
  // On an inactive node Awake waits for the PropagateActive pass that first finds it active.
  if (m_destroyPending || !IsActiveInHierarchy()) return;
  c->m_awoken = true;
  c->Awake();
  if (c->m_enabled && !c->m_live && !c->m_destroyPending && IsActiveInHierarchy()) {
    c->m_live = true;
    c->OnEnable();
  }
}

// Defined here because the header's templates see Component only as a forward declaration.
bool Node::IsComponentDead(const Component* c) {
  return c->m_destroyPending;
}

// --- hierarchy

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (!parent) parent = m_world->SceneRoot();
  if (!m_parent) {
    Log::Error("Node::SetParent: a root cannot be re-parented");
    return;
  }
  // A cycle would cut the subtree off from its root and make the upward parent walks endless.
  if (parent == this || parent->IsChildOf(this)) {
    Log::Error("Node::SetParent: '" + m_name + "' cannot become a child of its own subtree");
    return;
  }
  if (&parent->GetWorld() != m_world) {
    Log::Error("Node::SetParent: parent belongs to another world");
    return;
  }
  // The old state and world placement must be read before Detach clears m_parent.
  const bool wasActive = IsActiveInHierarchy();
  const Vec3 worldPosition = GetPosition();
  const float worldRotation = GetRotation();
  const Vec3 worldScale = GetLossyScale();
  // The arguments may be evaluated in either order, so under the same parent the count may still
  // include this node. AdoptChild clamps the index, and the node ends up last either way.
  parent->AdoptChild(Detach(), parent->GetChildCount());
  // Without this step the anchored position is kept, now measured from the new parent's anchor
  // reference.
  if (worldPositionStays) {
    const Vec3 parentScale = parent->GetLossyScale();
    // World scale 2 under a parent of scale 4 gives 0.5. A zero parent scale cannot be divided
    // out, so the world value is stored unchanged.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    m_localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                    divide(worldScale.z, parentScale.z)};
    SetRotation(worldRotation);
    SetPosition(worldPosition);
  }
  // Last, so that the callbacks see the final parent and placement.
  PropagateActive(wasActive);
}

// Requires a parent. The caller receives ownership and must pass it on, or the node is deleted.
std::unique_ptr<Node> Node::Detach() {
  auto& siblings = m_parent->m_children;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  // Ownership leaves the slot before the erase, which would otherwise delete this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  m_parent = nullptr;
  // While parentless, the node's state is just m_activeSelf. AdoptChild corrects it before
  // SetParent runs any enable callbacks.
  RefreshActiveInHierarchy();
  m_world->TreeChanged();
  return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
  child->m_parent = this;
  child->RefreshActiveInHierarchy();
  index = std::clamp(index, 0, GetChildCount());
  m_children.insert(m_children.begin() + index, std::move(child));
  m_world->TreeChanged();
}

Node* Node::CreateChild(std::string name) {
  return m_world->CreateNode(std::move(name), this);
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

std::vector<Node*> Node::GetChildren() const {
  std::vector<Node*> out;
  out.reserve(m_children.size());
  for (auto& c : m_children)
    out.push_back(c.get());
  return out;
}

int Node::GetSiblingIndex() const {
  if (!m_parent) return 0;
  const auto& siblings = m_parent->m_children;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!m_parent) return;
  Node* parent = m_parent;
  index = std::clamp(index, 0, parent->GetChildCount() - 1);
  // The index counts positions after removal: moving A to 2 in A, B, C leaves B, C, and inserting
  // at 2 gives B, C, A.
  parent->AdoptChild(Detach(), index);
}

void Node::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(m_parent->GetChildCount() - 1);
}

// Follows the first live match at each level without backtracking, so a path that exists only
// below a second child of the same name is not found.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b/" means the same as "a/b".
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& child : current->m_children)
      if (child->m_name == part && !child->m_destroyPending) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Node*>(current);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child.
Node* Node::FindDeep(std::string_view name) const {
  for (auto& child : m_children) {
    if (child->m_name == name && !child->m_destroyPending) return child.get();
    if (Node* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = m_parent; n; n = n->m_parent)
    if (n == ancestor) return true;
  return false;
}

Node* Node::GetRoot() {
  Node* n = this;
  while (n->m_parent)
    n = n->m_parent;
  return n;
}

// --- placement

Vec2 Node::AnchorReference() const {
  if (!m_parent) return {};
  const Rect parentRect = m_parent->GetRect();
  // The pivot picks the point between the anchors. A parent 200 wide with a centred pivot starts
  // at -100, so anchors both at 0.25 give -100 + 200 * 0.25 = -50.
  return {parentRect.x + parentRect.width * Lerp(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
          parentRect.y + parentRect.height * Lerp(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
}

Vec3 Node::GetLocalPosition() const {
  return Vec3(AnchorReference() + m_anchoredPosition, m_z);
}

void Node::SetLocalPosition(Vec3 position) {
  m_anchoredPosition = position.XY() - AnchorReference();
  m_z = position.z;
}

Vec3 Node::GetPosition() const {
  const Vec3 local = GetLocalPosition();
  if (!m_parent) return local;
  const Vec3 parentPosition = m_parent->GetPosition();
  // Depth simply adds up along the ancestors, unaffected by their scale or rotation.
  return Vec3(m_parent->LocalToWorld().Apply(local.XY()), parentPosition.z + local.z);
}

void Node::SetPosition(Vec3 worldPosition) {
  if (!m_parent) {
    SetLocalPosition(worldPosition);
    return;
  }
  // Under a parent with zero scale the inverse maps every point to the origin, so the requested x
  // and y are lost.
  const Vec2 local = m_parent->InverseTransformPoint(worldPosition.XY());
  SetLocalPosition(Vec3(local, worldPosition.z - m_parent->GetPosition().z));
}

Vec3 Node::GetLossyScale() const {
  Vec3 s = m_localScale;
  for (const Node* n = m_parent; n; n = n->m_parent)
    s = {s.x * n->m_localScale.x, s.y * n->m_localScale.y, s.z * n->m_localScale.z};
  return s;
}

float Node::GetRotation() const {
  float r = 0;
  for (const Node* n = this; n; n = n->m_parent)
    r += n->m_localRotation;
  return r;
}

void Node::SetRotation(float worldDegrees) {
  m_localRotation = worldDegrees - (m_parent ? m_parent->GetRotation() : 0.0f);
}

Vec2 Node::GetSize() const {
  Vec2 size = m_sizeDelta;
  if (!m_parent) return size;
  const bool stretchX = m_anchorMin.x != m_anchorMax.x;
  const bool stretchY = m_anchorMin.y != m_anchorMax.y;
  if (!stretchX && !stretchY) return size;
  const Vec2 parentSize = m_parent->GetSize();
  // With a parent 400 wide, anchors 0.25 to 0.75 and a delta of -20, the width is 200 - 20 = 180.
  if (stretchX) size.x += parentSize.x * (m_anchorMax.x - m_anchorMin.x);
  if (stretchY) size.y += parentSize.y * (m_anchorMax.y - m_anchorMin.y);
  return size;
}

void Node::SetSize(Vec2 size) {
  Vec2 delta = size;
  if (m_parent && (m_anchorMin.x != m_anchorMax.x || m_anchorMin.y != m_anchorMax.y)) {
    const Vec2 parentSize = m_parent->GetSize();
    // On an axis whose anchors coincide the difference is zero, so the delta is the size itself.
    delta.x -= parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    delta.y -= parentSize.y * (m_anchorMax.y - m_anchorMin.y);
  }
  m_sizeDelta = delta;
}

Rect Node::GetRect() const {
  const Vec2 size = GetSize();
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Affine Node::LocalToParent() const {
  return Affine::Compose(GetLocalPosition().XY(), m_localRotation,
                         {m_localScale.x, m_localScale.y});
}

Affine Node::LocalToWorld() const {
  Affine m = LocalToParent();
  // Ancestors multiply from the left, so the node's own transform applies first and the root's
  // last.
  for (const Node* n = m_parent; n; n = n->m_parent)
    m = n->LocalToParent() * m;
  return m;
}

// --- destruction

void Node::Destroy() {
  // Also covers descendants of a destroyed node: they are already marked and are not queued
  // separately.
  if (m_destroyPending) return;
  if (!m_parent) {
    Log::Error("Node::Destroy: the world's roots cannot be destroyed");
    return;
  }
  MarkDestroyed();
  m_world->QueueDestroy(this);
}

void Node::MarkDestroyed() {
  m_destroyPending = true;
  m_world->NodeGoingAway(this);
  for (auto& child : m_children)
    child->MarkDestroyed();
}

}  // namespace engine
