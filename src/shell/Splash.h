#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Node;
class SceneLoad;
}  // namespace engine

// The logo splash: both logos fade in over one second while the home scene loads in the
// background; the load may not swap the home scene in before the first logo's fade has ended,
// however fast it is. The load is started once, whoever asks again. Lives on the splash scene's
// root and goes with it when the home scene replaces it; the splash's picture then lies over the
// home scene for a moment and fades away, because a scene's first frame is drawn before its
// components have started (labels and balances come a frame later), and the fade keeps the
// window's frames coming at the animated pace until they have.
class Splash : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr const char* kLogoSprite = "logo";
  static constexpr const char* kMakerSprite = "sparkle";
  static constexpr const char* kCurtainName = "SplashCurtain";
  static constexpr float kCrossFadeSeconds = 0.25f;
  // Above the home screen's popups and black fade, below its toasts.
  static constexpr int kCurtainOrder = 190;

  // The splash scene's layout under root: the night backdrop, the game's mark and the maker's.
  static void BuildScene(engine::Node* root);

  Splash() = default;
  Splash(engine::Image* logo, engine::Image* logo2);

  void Awake() override;
  void Start() override;

  // Starts the home scene's load (once) and lets it activate when the fade has ended.
  void LoadHome();
  bool FadeDone() const { return m_fadeDone; }
  // The pending load of the home scene, null before LoadHome.
  const std::shared_ptr<engine::SceneLoad>& PendingLoad() const { return m_load; }

  engine::Image* m_logo = nullptr;
  engine::Image* m_logo2 = nullptr;

 private:
  // The backdrop and both logos under parent, as a node named name.
  static engine::Node* BuildPicture(engine::Node* parent, const std::string& name,
                                    engine::Image** logo, engine::Image** maker);
  // Lays the splash's picture over the home scene just swapped in, fading it away.
  static void CoverTheSwap();

  bool m_fadeDone = false;
  std::shared_ptr<engine::SceneLoad> m_load;
};
