#include "shell/Splash.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "shell/LayoutKit.h"
#include "shell/SceneNames.h"

namespace {

void Hide(engine::Image* logo) {
  if (!logo) return;
  logo->GetNode()->SetActive(false);
  logo->SetColor(engine::Color{1, 1, 1, 0});
}

void Show(engine::Image* logo) {
  if (logo) logo->GetNode()->SetActive(true);
}

}  // namespace

void Splash::BuildScene(engine::Node* root) {
  using namespace layout;
  engine::Node* canvas = MakeStretch(root, "Splash");
  AddImage(canvas, "", kNight);
  // Awake runs as the splash is added and hides the logos: they are handed to it as it is made.
  engine::Node* logo = MakeNode(canvas, "logo", {420, 420}, {0, 120});
  engine::Image* logoImage = AddIcon(logo, kLogoSprite);
  engine::Node* maker = MakeNode(canvas, "logo2", {120, 120}, {0, -620});
  engine::Image* makerImage = AddIcon(maker, kMakerSprite);
  canvas->AddComponent<Splash>(logoImage, makerImage);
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
    m_fadeDone = true;
  }
  Show(m_logo2);
  if (m_logo2) engine::DoFade(m_logo2, 1.0f, kFadeSeconds).BindTo(this);
  LoadHome();
}

void Splash::LoadHome() {
  if (m_load) return;
  m_load = GetWorld().Scenes().LoadSceneAsync(shell::kHomeScene);
  if (!m_load) return;
  m_load->allowSceneActivation = false;
  StartRoutine([this]() -> engine::Routine {
    while (!m_load->IsDone()) {
      if (m_fadeDone) m_load->allowSceneActivation = true;
      co_await engine::NextFrame();
    }
  });
}
