/*
 * Runs the logo fade and the home scene's load side by side and joins them through one flag: the
 * fade sets it, and a per-frame routine reads it to release the scene. The same picture builder
 * serves the splash scene and the curtain laid over the home scene after the swap.
 */
#include "shell/Splash.h"

#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "shell/LayoutKit.h"
#include "shell/SceneNames.h"

namespace {

void Hide(engine::Image* logo) {
  if (!logo) return;
  logo->GetNode()->SetActive(false);
  // Show only activates the node, so the zero alpha set here is where the fade starts from.
  logo->SetColor(engine::Color{1, 1, 1, 0});
}

void Show(engine::Image* logo) {
  if (logo) logo->GetNode()->SetActive(true);
}

}  // namespace

void Splash::BuildScene(engine::Node* root) {
  engine::Image* logo = nullptr;
  engine::Image* maker = nullptr;
  engine::Node* canvas = BuildPicture(root, "Splash", &logo, &maker);
  // Awake runs as the splash is added and hides the logos: they are handed to it as it is made.
  canvas->AddComponent<Splash>(logo, maker);
}

engine::Node* Splash::BuildPicture(engine::Node* parent, const std::string& name,
                                   engine::Image** logo, engine::Image** maker) {
  using namespace layout;
  engine::Node* canvas = MakeStretch(parent, name);
  AddImage(canvas, "", kNight);
  *logo = AddIcon(MakeNode(canvas, "logo", {420, 420}, {0, 120}), kLogoSprite);
  *maker = AddIcon(MakeNode(canvas, "logo2", {120, 120}, {0, -620}), kMakerSprite);
  return canvas;
}

void Splash::CoverTheSwap() {
  engine::World& world = engine::World::Current();
  engine::Image* logo = nullptr;
  engine::Image* maker = nullptr;
  // The curtain gets no Splash component, so no Awake hides its logos.
  engine::Node* curtain = BuildPicture(world.SceneRoot(), kCurtainName, &logo, &maker);
  curtain->AddComponent<engine::SortingOverride>(kCurtainOrder);
  auto* group = curtain->AddComponent<engine::FadingGroup>();
  // The home screen under the curtain can be used while it fades.
  group->SetBlocksInput(false);
  engine::DoFade(group, 0.0f, kCrossFadeSeconds).OnComplete([curtain] { curtain->Destroy(); });
}

Splash::Splash(engine::Image* logo, engine::Image* logo2) : m_logo(logo), m_logo2(logo2) {}

void Splash::Awake() {
  Hide(m_logo);
  Hide(m_logo2);
}

void Splash::Start() {
  Show(m_logo);
  if (m_logo) {
    engine::Sequence fade = engine::Sequence::Create();
    fade.Append(engine::DoFade(m_logo, 1.0f, kFadeSeconds));
    fade.AppendCallback([this] { m_fadeDone = true; });
    fade.SetTarget(m_logo).BindTo(this);
  } else {
    // With no logo there is no fade to wait for; without this the home scene would never be
    // released.
    m_fadeDone = true;
  }
  Show(m_logo2);
  if (m_logo2) engine::DoFade(m_logo2, 1.0f, kFadeSeconds).BindTo(this);
  LoadHome();
}

void Splash::LoadHome() {
  // A load that could not be started leaves this null, so a later call may try again.
  if (m_load) return;
  m_load = GetWorld().Scenes().LoadSceneAsync(shell::kHomeScene);
  if (!m_load) return;
  m_load->allowSceneActivation = false;
  // A static function, since it must not depend on a splash that goes with its scene.
  m_load->OnCompleted(CoverTheSwap);
  StartRoutine([this]() -> engine::Routine {
    while (!m_load->IsDone()) {
      // If loading takes 0.3 seconds the swap waits for the fade's end at 1 second; if it takes 3,
      // the flag is long set and loading decides.
      if (m_fadeDone) m_load->allowSceneActivation = true;
      co_await engine::NextFrame();
    }
  });
}
