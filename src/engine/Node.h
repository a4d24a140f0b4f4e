#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Component;
class World;

// One object of the scene tree: a named rectangle with a local placement, ordered children and
// attached components. Its parent owns it (the world owns the two roots). Placement follows the
// canvas model: a node's pivot sits at its anchor reference point plus the anchored position; its
// rectangle is its size around the pivot; rotation is about z in degrees, counter-clockwise.
// Structural calls are allowed at any time, also while the world walks the tree: Destroy() is
// deferred to the end of the frame, and the per-frame walk runs over a snapshot.
class Node : public Object {
 public:
  ~Node() override;

  World& GetWorld() const { return *m_world; }

  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Active state: a node takes part in updates, drawing and input only when it and all its
  // ancestors are active. Changing it raises OnEnable / OnDisable on the affected components.
  bool IsActiveSelf() const { return m_activeSelf; }
  // Kept up to date by SetActive and re-parenting, so asking costs nothing per frame.
  bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  // --- hierarchy
  Node* GetParent() const { return m_parent; }
  // Moves this node under parent (null: under the scene root) as its last child. With
  // worldPositionStays the world position, rotation and scale are kept, otherwise the local ones.
  void SetParent(Node* parent, bool worldPositionStays = true);
  Node* CreateChild(std::string name);
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  Node* GetChild(int index) const;
  std::vector<Node*> GetChildren() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by a "/"-separated path of child names ("list/view"); inactive ones included.
  Node* Find(std::string_view path) const;
  // The first descendant (depth first, self excluded) with that name.
  Node* FindDeep(std::string_view name) const;
  bool IsChildOf(const Node* ancestor) const;
  Node* GetRoot();

  // --- placement (parent space unless "World")
  Vec3 GetLocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 GetPosition() const;  // world
  void SetPosition(Vec3 worldPosition);
  Vec2 GetAnchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(Vec2 position) { m_anchoredPosition = position; }
  Vec3 GetLocalScale() const { return m_localScale; }
  void SetLocalScale(Vec3 scale) { m_localScale = scale; }
  void SetLocalScale(float uniform) { m_localScale = {uniform, uniform, uniform}; }
  Vec3 GetLossyScale() const;                                 // world scale, ignoring skew
  float GetLocalRotation() const { return m_localRotation; }  // degrees about z
  void SetLocalRotation(float degrees) { m_localRotation = degrees; }
  float GetRotation() const;  // world, degrees about z
  void SetRotation(float worldDegrees);

  // --- rectangle
  Vec2 GetSizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(Vec2 size) { m_sizeDelta = size; }
  // The rectangle's size: the size delta on an axis whose anchors coincide, else the parent's
  // size between the anchors plus the size delta.
  Vec2 GetSize() const;
  void SetSize(Vec2 size);  // adjusts the size delta so that GetSize() == size
  Vec2 GetAnchorMin() const { return m_anchorMin; }
  Vec2 GetAnchorMax() const { return m_anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max) { m_anchorMin = min, m_anchorMax = max; }
  void SetAnchorMin(Vec2 min) { m_anchorMin = min; }
  void SetAnchorMax(Vec2 max) { m_anchorMax = max; }
  Vec2 GetPivot() const { return m_pivot; }
  void SetPivot(Vec2 pivot) { m_pivot = pivot; }
  // The rectangle in local space (pivot at the origin).
  Rect GetRect() const;

  // --- space conversion
  Affine LocalToParent() const;
  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  // Whether a world point lies in the rectangle.
  bool ContainsWorldPoint(Vec2 world) const {
    return GetRect().Contains(InverseTransformPoint(world));
  }

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the descendants depth first; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then the ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->m_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Removes the node with its subtree at the end of the frame. Its tweens and routines stop at
  // once and never call back; updates skip it from now on.
  void Destroy();
  bool IsDestroyed() const { return m_destroyPending; }

  // An inert copy of nothing: nodes come from World::CreateNode, CreateChild or a prefab.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

 private:
  friend class World;
  friend class Component;
  Node(World& world, std::string name);

  void Attach(std::unique_ptr<Component> component);
  static bool IsComponentDead(const Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return;
    for (const auto& c : m_components)  // straight into out: no list per node
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) out.push_back(t);
    for (const auto& child : m_children)
      child->CollectInChildren(out, includeInactive);
  }
  std::unique_ptr<Node> Detach();
  void AdoptChild(std::unique_ptr<Node> child, int index);
  Vec2 AnchorReference() const;
  void PropagateActive(bool wasActive);
  // Recomputes the cached hierarchy flag from the parent's, down the subtree while it changes.
  void RefreshActiveInHierarchy();
  void MarkDestroyed();

  World* m_world;
  std::string m_name;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;  // m_activeSelf and every ancestor's
  bool m_destroyPending = false;
  Node* m_parent = nullptr;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  Vec2 m_anchoredPosition;
  float m_z = 0;
  Vec3 m_localScale{1, 1, 1};
  float m_localRotation = 0;
  Vec2 m_sizeDelta{100, 100};
  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
};

}  // namespace engine
