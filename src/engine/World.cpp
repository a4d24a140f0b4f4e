/*
 * Owns one run of the engine and drives it frame by frame. Frame starts new components, then runs
 * the update hooks, tweens and routines from flat lists that RebuildSnapshot gathers from the two
 * trees whenever m_treeDirty is set. Those lists hold raw pointers, so destruction is only queued
 * while m_inFrame is set, and FlushDestroyed does the freeing once the walks are over. Any change
 * to the tree has to go through TreeChanged or ActiveChanged, or the lists and the FindComponents
 * answers go stale. The destructor takes the tree down before the single instances and the
 * managers.
 */
#include "engine/World.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Resources.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Slack for rounding when the accumulated time is compared with a fixed step.
constexpr double kFixedEpsilon = 1e-9;
}  // namespace

// Members are built in the order the header declares them, so the clock exists before the tweens
// and routines that keep a reference to it. The world becomes current only in the body: Current()
// called while a manager is being built still gives the previous world, but the root nodes are
// made with this one current.
World::World(WorldOptions options)
    : m_clock(std::make_unique<Clock>()),
      m_store(options.store ? std::move(options.store) : PrefStore::Open(options.prefsPath)),
      m_platform(std::make_unique<Platform>()),
      m_resources(std::make_unique<Resources>(options.assetsDir)),
      m_prefabs(std::make_unique<PrefabRegistry>()),
      m_tweens(std::make_unique<TweenManager>(*m_clock)),
      m_routines(std::make_unique<RoutineRunner>(*m_clock)),
      m_input(std::make_unique<Input>(*this)),
      m_scenes(std::make_unique<SceneManager>(*this)),
      m_random(options.seed ? core::Random(options.seed) : core::Random()) {
  m_previous = g_current;
  g_current = this;
  m_sceneRoot.reset(new Node(*this, "SceneRoot"));
  m_persistentRoot.reset(new Node(*this, "PersistentRoot"));
  for (Node* root : {m_sceneRoot.get(), m_persistentRoot.get()})
    root->SetSizeDelta({CanvasFit::kWidth, CanvasFit::kHeight});
}

World::~World() {
  m_tearingDown = true;
  // The tree first, with its lifecycle, while managers and instances still exist.
  for (Node* root : {m_sceneRoot.get(), m_persistentRoot.get()}) {
    for (Node* child : root->GetChildren())
      child->Destroy();
    root->m_destroyPending = true;
  }
  // FlushDestroyed returns at once while this flag is set, which would leave the tree standing.
  m_inFrame = false;
  FlushDestroyed();
  m_routines->StopAll();
  m_tweens->KillAll(false);
  // Instances in reverse order of creation; one may still ask for another while going.
  while (!m_singletons.empty()) {
    // Taken off the list and out of its slot before it is destroyed, so a destructor that asks for
    // its own type does not find the dying object. An instance made meanwhile lands at the back of
    // the list and goes in the next turn.
    auto last = std::move(m_singletons.back());
    m_singletons.pop_back();
    m_instanceBySlot[last.slot] = nullptr;
    last.object.reset();
  }
  // Run again because destructors of the instances may have started routines or tweens.
  m_routines->StopAll();
  m_tweens->KillAll(false);
  m_sceneRoot.reset();
  m_persistentRoot.reset();
  if (g_current == this) g_current = m_previous;
}

bool World::ReducedMotion() const {
  return m_tweens->ReducedMotion();
}

void World::SetReducedMotion(bool on) {
  m_tweens->SetReducedMotion(on);
}

World& World::Current() {
  if (!g_current) {
    std::fputs("engine::World::Current(): no world exists\n", stderr);
    std::abort();
  }
  return *g_current;
}

World* World::TryCurrent() {
  return g_current;
}

Node* World::CreateNode(std::string name, Node* parent) {
  if (!parent) parent = m_sceneRoot.get();
  std::unique_ptr<Node> node(new Node(*this, std::move(name)));
  Node* raw = node.get();
  parent->AdoptChild(std::move(node), parent->GetChildCount());
  return raw;
}

// Climbs to the ancestor directly under the scene root and moves that whole branch, so siblings
// and parents of node come along. A null node, one already persistent, the scene root itself and a
// detached branch are left alone.
void World::DontDestroyOnLoad(Node* node) {
  if (!node || node->IsChildOf(m_persistentRoot.get())) return;
  Node* top = node;
  while (top->GetParent() && top->GetParent() != m_sceneRoot.get())
    top = top->GetParent();
  if (top->GetParent() != m_sceneRoot.get()) return;
  top->SetParent(m_persistentRoot.get(), true);
}

// Tries the path from both roots, the scene first, before any deep search, so a direct match under
// the persistent root beats a nested one in the scene. A path with a slash is never searched deep.
Node* World::FindNode(std::string_view path) const {
  for (Node* root : {m_sceneRoot.get(), m_persistentRoot.get()}) {
    if (Node* n = root->Find(path)) return n;
  }
  if (path.find('/') == std::string_view::npos) {
    for (Node* root : {m_sceneRoot.get(), m_persistentRoot.get()})
      if (Node* n = root->FindDeep(path)) return n;
  }
  return nullptr;
}

// Adds a node's components before those of its children, which makes parents run before children
// in each walk.
void World::Collect(Node* node, std::vector<Component*>& out) {
  // Nothing under an inactive node starts or runs; becoming active rebuilds the lists.
  if (!node->m_activeInHierarchy) return;
  for (auto& c : node->m_components)
    out.push_back(c.get());
  for (auto& child : node->m_children)
    Collect(child.get(), out);
}

void World::RebuildSnapshot() {
  if (!m_treeDirty) return;
  m_snapshot.clear();
  Collect(m_sceneRoot.get(), m_snapshot);
  Collect(m_persistentRoot.get(), m_snapshot);
  // Most components have no per-frame hook; the walks below visit only those that may.
  m_unstarted.clear();
  m_updaters.clear();
  m_fixedUpdaters.clear();
  m_lateUpdaters.clear();
  for (Component* c : m_snapshot) {
    if (!c->m_started) m_unstarted.push_back(c);
    if (c->m_hooks & Component::kHasUpdate) m_updaters.push_back(c);
    if (c->m_hooks & Component::kHasFixedUpdate) m_fixedUpdaters.push_back(c);
    if (c->m_hooks & Component::kHasLateUpdate) m_lateUpdaters.push_back(c);
  }
  m_treeDirty = false;
}

// A component added during a walk joins the lists at a later rebuild, but its hooks stay silent
// until the next frame's Start pass, because each walk tests m_started.
void World::Frame(double dt) {
  if (m_inFrame) {
    Log::Error("World::Frame called from inside a frame");
    return;
  }
  m_inFrame = true;
  m_clock->BeginFrame(dt);
  const auto delta = static_cast<float>(m_clock->DeltaTime());

  RebuildSnapshot();
  // The walks read the lists in place: a component added meanwhile only marks the tree changed
  // (the lists are rebuilt between walks) and a destroyed one is freed after the frame.
  if (!m_unstarted.empty()) {
    for (Component* c : m_unstarted)
      if (!c->m_started && c->IsActiveAndEnabled()) {
        // Set before the call, so the component already counts as started inside its own Start.
        c->m_started = true;
        c->Start();
      }
    // Disabled components stay on the list and get their Start in a later frame, once enabled,
    // even if nothing rebuilds the lists.
    std::erase_if(m_unstarted, [](const Component* c) { return c->m_started; });
  }
  for (Component* c : m_updaters)
    if (c->m_started && (c->m_hooks & Component::kHasUpdate) && c->IsActiveAndEnabled())
      c->Update(delta);

  // Leftover time carries over. With a step of 0.02, a delta of 0.05 runs two steps and keeps
  // 0.01; the next 0.05 makes 0.06 and runs three. The slack lets a remainder that rounding left
  // just under 0.02 still count as a step.
  m_fixedAccumulator += m_clock->DeltaTime();
  while (m_fixedAccumulator >= Clock::kFixedDeltaTime - kFixedEpsilon) {
    m_fixedAccumulator -= Clock::kFixedDeltaTime;
    RebuildSnapshot();
    for (Component* c : m_fixedUpdaters)
      if (c->m_started && (c->m_hooks & Component::kHasFixedUpdate) && c->IsActiveAndEnabled())
        c->FixedUpdate();
  }

  // Tweens move before routines step, and both before LateUpdate, so late hooks see this frame's
  // final values.
  m_tweens->Update();
  m_routines->Step();

  RebuildSnapshot();
  for (Component* c : m_lateUpdaters)
    if (c->m_started && (c->m_hooks & Component::kHasLateUpdate) && c->IsActiveAndEnabled())
      c->LateUpdate();

  m_input->EndFrame();
  // Has to be cleared before FlushDestroyed, which does nothing inside a frame. The scene
  // manager's turn comes after the flush, when no walk is using the lists.
  m_inFrame = false;
  FlushDestroyed();
  m_scenes->EndFrame();
}

void World::Run(int frames, double dt) {
  for (int i = 0; i < frames; ++i)
    Frame(dt);
}

void World::RunFor(double seconds, double dt) {
  // The slack avoids an extra frame when the summed steps end a hair below the target, as sixty
  // steps of 1/60 may.
  const double end = m_clock->Time() + seconds - 1e-9;
  while (m_clock->Time() < end)
    Frame(dt);
}

std::size_t World::NextFoundSlot() {
  static std::size_t next = 0;
  return next++;
}

std::size_t World::NextTypeSlot() {
  static std::size_t next = 0;
  return next++;
}

void World::QueueDestroy(Node* node) {
  m_destroyNodes.push_back(node);
  TreeChanged();
}

// Tweens and routines end right away, although the component itself stays in memory until the
// flush.
void World::QueueDestroy(Component* component) {
  m_destroyComponents.push_back(component);
  TreeChanged();
  m_tweens->ObjectDestroyed(component);
  m_routines->StopAll(component);
}

// Covers this node's own components only; DestroyNow calls it for each node of the subtree.
void World::NodeGoingAway(Node* node) {
  m_tweens->ObjectDestroyed(node);
  for (auto& c : node->m_components) {
    m_tweens->ObjectDestroyed(c.get());
    m_routines->StopAll(c.get());
  }
  TreeChanged();
}

void World::FlushDestroyed() {
  if (m_inFrame) return;  // the walk holds raw pointers until the frame ends
  if (m_destroyNodes.empty() && m_destroyComponents.empty()) return;
  // Destroy callbacks may destroy more: loop until nothing is queued.
  while (!m_destroyNodes.empty() || !m_destroyComponents.empty()) {
    // Refs turn null when their target is freed, so an entry queued twice, or freed by an earlier
    // callback, is skipped. The queue is emptied first, so what the callbacks add waits for the
    // next turn of the loop.
    std::vector<Ref<Component>> components(m_destroyComponents.begin(), m_destroyComponents.end());
    m_destroyComponents.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      Node* node = c->m_node;
      if (c->m_live) {
        // Flags change before the callbacks, so a nested destroy cannot call them twice.
        c->m_live = false;
        c->OnDisable();
      }
      if (c->m_awoken && !c->m_destroyed) {
        c->m_destroyed = true;
        c->OnDestroy();
      }
      m_tweens->ObjectDestroyed(c);
      m_routines->StopAll(c);
      auto& list = node->m_components;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          // Held until the entry has left the list, so the destructor runs with the list already
          // in order.
          std::unique_ptr<Component> doomed = std::move(*it);
          list.erase(it);
          break;
        }
    }

    std::vector<Ref<Node>> nodes(m_destroyNodes.begin(), m_destroyNodes.end());
    m_destroyNodes.clear();
    for (auto& ref : nodes) {
      Node* node = ref.Get();
      if (!node) continue;  // went with an ancestor
      DestroyNow(node);
    }
  }
  // The walk lists may still point at freed components; this forces a rebuild before they are read
  // again.
  TreeChanged();
}

void World::DestroyNow(Node* node) {
  // Disable bottom-up, then OnDestroy bottom-up, then free the subtree in one piece.
  std::vector<Node*> order;
  // Parents enter order before their children, and reading it backwards gives the bottom-up order.
  // For A with children B and C, order is A, C, B and the reverse B, C, A.
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    order.push_back(n);
    for (auto& child : n->m_children)
      stack.push_back(child.get());
  }
  std::vector<Ref<Component>> components;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (auto& c : (*it)->m_components)
      components.emplace_back(c.get());
  // All OnDisable calls come before the first OnDestroy, so no component is torn down while
  // another in the subtree is still live.
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (c && c->m_live) {
      c->m_live = false;
      c->OnDisable();
    }
  }
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (c && c->m_awoken && !c->m_destroyed) {
      c->m_destroyed = true;
      c->OnDestroy();
    }
  }
  // OnDestroy may have started tweens or routines on the dying nodes: end them silently.
  Ref<Node> keep(node);
  for (Node* n : order) {
    n->m_destroyPending = true;
    NodeGoingAway(n);
  }
  if (!keep) return;
  // Detach hands over ownership, and the reset frees the node with everything below it. A node
  // without a parent is not freed here; the two roots belong to the world's own pointers.
  if (node->m_parent) {
    std::unique_ptr<Node> doomed = node->Detach();
    doomed.reset();
  }
}

}  // namespace engine
