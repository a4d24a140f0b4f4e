#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"

namespace engine {

class Clock;
class Component;
class Input;
class Platform;
class PrefabRegistry;
class Resources;
class RoutineRunner;
class SceneManager;
class TweenManager;

struct WorldOptions {
  // The save store file; ":memory:" for tests. Ignored when `store` is given.
  std::string prefsPath = ":memory:";
  std::unique_ptr<PrefStore> store;
  // Empty: the folder Resources::DefaultAssetsDir finds for this process.
  std::string assetsDir;
  // Seed of the shared random source; 0 seeds from the clock.
  std::uint64_t seed = 0;
};

// The slot behind World::Live<T>: the registered components, oldest first.
template <class T>
struct LiveSlot {
  std::vector<Ref<T>> registered;
};

// Everything process-wide for one run of the game: the clock, the scene tree (scene root and
// persistent root), tweens, routines, input, resources and prefabs, scenes, platform services,
// the save store, and the game's single instances. One world is current at a time (the newest
// living one); tests make a fresh world per case so nothing leaks between them. Frame(dt) runs
// one frame:
//   Start of new components, Update, fixed steps of 0.02 s (FixedUpdate), tweens, routines,
//   LateUpdate, deferred destroys, pending scene load.
// Input is dispatched by the caller (Input) before the frame. Components and nodes created or
// destroyed during the walk are safe: the walk runs over a snapshot and removals are deferred.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The live world; aborts with a clear message when there is none.
  static World& Current();
  static World* TryCurrent();

  void Frame(double dt);
  // Runs `frames` frames of dt each.
  void Run(int frames, double dt = 1.0 / 60);
  // Runs frames of dt until the game time advanced by `seconds`.
  void RunFor(double seconds, double dt = 1.0 / 60);
  bool InFrame() const { return m_inFrame; }

  // A process-wide single instance, made on first use and destroyed with the world in reverse
  // order of creation (after the scene tree, so OnDestroy may still reach the managers).
  template <class T>
  T& Instance() {
    if (T* found = FindInstance<T>()) return *found;
    // T's constructor may itself ask for instances: insert only after it is built.
    auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(holder.get());
    const std::size_t slot = TypeSlot<T>();
    if (slot >= m_instanceBySlot.size()) m_instanceBySlot.resize(slot + 1, nullptr);
    m_instanceBySlot[slot] = raw;
    m_singletons.push_back({slot, std::move(holder)});
    return *raw;
  }
  template <class T>
  T* FindInstance() {
    const std::size_t slot = TypeSlot<T>();
    return slot < m_instanceBySlot.size() ? static_cast<T*>(m_instanceBySlot[slot]) : nullptr;
  }
  template <class T>
  void DestroyInstance() {
    const std::size_t slot = TypeSlot<T>();
    for (auto it = m_singletons.begin(); it != m_singletons.end(); ++it)
      if (it->slot == slot) {
        auto keep = std::move(it->object);
        m_singletons.erase(it);
        m_instanceBySlot[slot] = nullptr;
        return;
      }
  }

  // The live component of its kind in this world (the board, the game screen, the dialog stack):
  // a component registers itself while it lives; the newest registered one that is not marked
  // for destruction serves, and Live() is null when there is none.
  template <class T>
  T* Live() {
    auto* slot = FindInstance<LiveSlot<T>>();
    if (!slot) return nullptr;
    for (auto it = slot->registered.rbegin(); it != slot->registered.rend(); ++it) {
      if (T* live = it->Get(); live && !live->IsDestroyed()) return live;
    }
    return nullptr;
  }
  template <class T>
  void SetLive(T* component) {
    auto& registered = Instance<LiveSlot<T>>().registered;
    std::erase_if(registered,
                  [component](const Ref<T>& ref) { return !ref || ref.Get() == component; });
    registered.emplace_back(component);
  }
  template <class T>
  void ClearLive(const T* component) {
    if (auto* slot = FindInstance<LiveSlot<T>>()) {
      std::erase_if(slot->registered,
                    [component](const Ref<T>& ref) { return !ref || ref.Get() == component; });
    }
  }

  Clock& GetClock() { return *m_clock; }
  const Clock& GetClock() const { return *m_clock; }
  TweenManager& Tweens() { return *m_tweens; }
  RoutineRunner& Routines() { return *m_routines; }
  Input& GetInput() { return *m_input; }
  Resources& GetResources() { return *m_resources; }
  PrefabRegistry& Prefabs() { return *m_prefabs; }
  SceneManager& Scenes() { return *m_scenes; }
  Platform& GetPlatform() { return *m_platform; }
  PrefStore& Prefs() { return *m_store; }
  core::Random& GetRandom() { return m_random; }
  // The player's wish for less motion: no particles, punches hold still, flights become fades.
  // Kept by the tween manager, which applies it to the tweens it makes.
  bool ReducedMotion() const;
  void SetReducedMotion(bool on);

  // --- the tree: the scene root is the canvas (1080 x 1920, centred on the origin); the
  // persistent root holds objects that survive scene loads and draws above the scene.
  Node* SceneRoot() const { return m_sceneRoot.get(); }
  Node* PersistentRoot() const { return m_persistentRoot.get(); }
  // A new node under parent (null: the scene root).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Moves a top-level object of the scene under the persistent root, keeping its placement.
  void DontDestroyOnLoad(Node* node);
  // A node by "/"-path from either root ("Canvas/panel"); a bare name searches the whole tree.
  Node* FindNode(std::string_view path) const;
  // Every live component of type T, in tree order. The answer is kept until the tree or an
  // active flag changes, so asking every frame costs no walk.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;

  // Destroys what Destroy() marked (the world does this at the end of each frame).
  void FlushDestroyed();

  // --- used by Node and Component
  void TreeChanged() {
    m_treeDirty = true;
    ++m_hierarchyVersion;
  }
  // A node became active or inactive in the hierarchy: the frame walks skip inactive subtrees.
  void ActiveChanged() {
    m_treeDirty = true;
    ++m_hierarchyVersion;
  }
  void QueueDestroy(Node* node);
  void QueueDestroy(Component* component);
  void NodeGoingAway(Node* node);

 private:
  // A FindComponents answer and the hierarchy version it was found at.
  struct Found {
    std::uint64_t version = 0;
    std::vector<void*> components;
  };
  static std::size_t NextFoundSlot();
  template <class T>
  static std::size_t FoundSlot() {
    static const std::size_t slot = NextFoundSlot();
    return slot;
  }
  // A number per type, the same in every world: the key of its single instance.
  static std::size_t NextTypeSlot();
  template <class T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }

  struct Singleton {
    std::size_t slot;
    std::shared_ptr<void> object;
  };
  void RebuildSnapshot();
  void DestroyNow(Node* node);
  static void Collect(Node* node, std::vector<Component*>& out);

  std::unique_ptr<Clock> m_clock;
  std::unique_ptr<PrefStore> m_store;
  std::unique_ptr<Platform> m_platform;
  std::unique_ptr<Resources> m_resources;
  std::unique_ptr<PrefabRegistry> m_prefabs;
  std::unique_ptr<TweenManager> m_tweens;
  std::unique_ptr<RoutineRunner> m_routines;
  std::unique_ptr<Input> m_input;
  std::unique_ptr<SceneManager> m_scenes;
  core::Random m_random;
  std::unique_ptr<Node> m_sceneRoot;
  std::unique_ptr<Node> m_persistentRoot;
  std::vector<Singleton> m_singletons;  // in order of creation
  std::vector<void*> m_instanceBySlot;  // by TypeSlot<T>(); null where none

  std::uint64_t m_hierarchyVersion = 1;  // moves on every change that FindComponents sees
  mutable std::vector<Found> m_found;    // by FoundSlot<T>() * 2 + includeInactive
  std::vector<Component*> m_snapshot;    // every component, in tree order
  std::vector<Component*> m_unstarted;   // those of the snapshot not started yet
  std::vector<Component*> m_updaters;    // those of the snapshot with each hook
  std::vector<Component*> m_fixedUpdaters;
  std::vector<Component*> m_lateUpdaters;
  bool m_treeDirty = true;
  bool m_inFrame = false;
  bool m_tearingDown = false;
  double m_fixedAccumulator = 0;
  std::vector<Node*> m_destroyNodes;
  std::vector<Component*> m_destroyComponents;
  World* m_previous = nullptr;
};

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  const std::size_t index = FoundSlot<T>() * 2 + (includeInactive ? 1 : 0);
  if (index >= m_found.size()) m_found.resize(index + 1);
  Found& found = m_found[index];
  std::vector<T*> out;
  if (found.version == m_hierarchyVersion) {
    out.reserve(found.components.size());
    for (void* c : found.components)
      out.push_back(static_cast<T*>(c));
    return out;
  }
  for (Node* root : {m_sceneRoot.get(), m_persistentRoot.get()}) {
    auto inTree = root->template GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), inTree.begin(), inTree.end());
  }
  found.components.assign(out.begin(), out.end());
  found.version = m_hierarchyVersion;
  return out;
}

}  // namespace engine
