/*
 * Registers scene builders and swaps the active scene. LoadScene() records one pending name,
 * applied at once outside a frame and otherwise in EndFrame(); LoadSceneAsync() queues a load that
 * EndFrame() advances and then activates. Both paths end in Activate(), which empties the scene
 * root before running the builder. m_activating keeps a load requested by a builder from nesting
 * inside the activation under way.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace engine {

void SceneLoad::OnCompleted(std::function<void()> fn) {
  if (!fn) return;
  if (m_done)
    fn();
  else
    m_completed.push_back(std::move(fn));
}

SceneManager::SceneManager(World& world) : m_world(world) {}

int SceneManager::Register(std::string name, Builder builder) {
  for (size_t i = 0; i < m_scenes.size(); ++i)
    if (m_scenes[i].name == name) {
      // Replacing the builder in place keeps the scene's build index.
      m_scenes[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  m_scenes.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(m_scenes.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < m_scenes.size(); ++i)
    if (m_scenes[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    return false;
  }
  // One slot only: a second request before it is applied replaces the first.
  m_pending = std::string(name);
  if (!m_world.InFrame() && !m_activating) ApplyPending();
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(m_scenes[static_cast<size_t>(buildIndex)].name);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->m_name = std::string(name);
  // The manager shares ownership, so a caller dropping the handle does not cancel the load.
  m_loads.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  return LoadSceneAsync(m_scenes[static_cast<size_t>(buildIndex)].name);
}

void SceneManager::ApplyPending() {
  // Loops because a builder may itself request a scene, which is activated after the current one
  // is done.
  while (!m_pending.empty() && !m_activating) {
    std::string name = std::move(m_pending);
    m_pending.clear();
    Activate(name);
  }
}

void SceneManager::Activate(const std::string& name) {
  const int index = BuildIndexOf(name);
  if (index < 0) return;
  m_activating = true;
  Node* root = m_world.SceneRoot();
  for (Node* child : root->GetChildren())
    child->Destroy();
  m_world.FlushDestroyed();
  m_active = name;
  // Copied, because a builder that registers scenes can reallocate m_scenes while it runs.
  Builder builder = m_scenes[static_cast<size_t>(index)].builder;
  if (builder) builder(root);
  m_activating = false;
}

void SceneManager::EndFrame() {
  ApplyPending();
  // Loads advance one step per frame; at most one scene is swapped in per frame.
  bool activated = false;
  // Iterates a copy: builders and callbacks may queue further loads, which start counting next
  // frame.
  const auto loads = m_loads;
  for (const auto& load : loads) {
    if (load->m_done) continue;
    ++load->m_framesLoading;
    // Climbs to 0.9 and stays there while activation is held back or another load has this frame's
    // turn; 1 means activated.
    load->m_progress =
        std::min(0.9f, 0.9f * static_cast<float>(load->m_framesLoading) / kLoadFrames);
    if (activated || load->m_framesLoading < kLoadFrames || !load->allowSceneActivation) continue;
    activated = true;
    Activate(load->m_name);
    load->m_progress = 1;
    load->m_done = true;
    // m_done is already set, so a callback that calls OnCompleted() has its function run at once
    // and the list stays unchanged during the loop.
    auto callbacks = std::move(load->m_completed);
    for (auto& fn : callbacks)
      fn();
  }
  std::erase_if(m_loads, [](const std::shared_ptr<SceneLoad>& l) { return l->m_done; });
  // Picks up scenes requested by the builders and callbacks above, within the same frame.
  ApplyPending();
}

}  // namespace engine
