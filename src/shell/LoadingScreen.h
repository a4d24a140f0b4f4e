#pragma once

#include "engine/Component.h"
#include "shell/SceneNames.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The loading screen: a bar that fills in eight seconds on the fixed step, and at its end the
// load of the scene at build index 1 (the home scene). Each start marks "SplashToHomeAd" in the
// store. Not on the way of an ordinary start (the splash leads straight home); it lives on the
// loading scene's root and goes with it.
class LoadingScreen : public engine::Component {
 public:
  static constexpr float kLoadSeconds = 8.0f;
  static constexpr int kNextBuildIndex = shell::kHomeBuildIndex;

  // The loading scene's layout under root: the game's mark over an empty bar.
  static void BuildScene(engine::Node* root);

  void Start() override;
  void FixedUpdate() override;

  engine::Image* loadingBar = nullptr;
};
