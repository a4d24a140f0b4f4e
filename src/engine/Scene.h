#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class World;

// An asynchronous scene load. It makes progress over a few frames up to 0.9 and waits there
// while allowSceneActivation is false; once allowed, the next frame swaps the scene in and
// progress becomes 1 (isDone). Completion listeners run after the new scene was built.
class SceneLoad {
 public:
  bool allowSceneActivation = true;

  float Progress() const { return m_progress; }
  bool IsDone() const { return m_done; }
  const std::string& SceneName() const { return m_name; }
  void OnCompleted(std::function<void()> fn);

 private:
  friend class SceneManager;
  std::string m_name;
  float m_progress = 0;
  bool m_done = false;
  int m_framesLoading = 0;
  std::vector<std::function<void()>> m_completed;
};

// Registered scene builders by name and build index (the order of registration). Loading a
// scene destroys everything under the scene root (the persistent root survives) and runs the
// builder on the fresh root. Loads requested during a frame happen at the end of it. Owned by the
// World.
class SceneManager {
 public:
  using Builder = std::function<void(Node* sceneRoot)>;
  static constexpr int kLoadFrames = 3;  // frames an async load takes before it may activate

  explicit SceneManager(World& world);

  // Returns the build index.
  int Register(std::string name, Builder builder);
  int SceneCount() const { return static_cast<int>(m_scenes.size()); }
  int BuildIndexOf(std::string_view name) const;  // -1 when unknown
  const std::string& ActiveScene() const { return m_active; }
  int ActiveBuildIndex() const { return BuildIndexOf(m_active); }

  // Replaces the scene at the end of the current frame (at once between frames). False with an
  // error in the log for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Null with an error in the log for an unknown scene.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);

  // Called by the world at the end of each frame.
  void EndFrame();
  // Runs a pending load now (used between frames and by the world).
  void ApplyPending();

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  void Activate(const std::string& name);

  World& m_world;
  std::vector<Entry> m_scenes;
  std::string m_active;
  std::string m_pending;
  bool m_activating = false;
  std::vector<std::shared_ptr<SceneLoad>> m_loads;
};

}  // namespace engine
