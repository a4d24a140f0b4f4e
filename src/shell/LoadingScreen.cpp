/*
 * Lays out the loading scene and runs its wait. Two timers work side by side: FixedUpdate fills
 * the bar, and a routine started in Start waits before it asks for the next scene. They share the
 * duration constant and nothing else, so the scene load does not depend on how full the bar is.
 */
#include "shell/LoadingScreen.h"

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"
#include "shell/LayoutKit.h"
#include "shell/Splash.h"

void LoadingScreen::BuildScene(engine::Node* root) {
  using namespace layout;
  engine::Node* canvas = MakeStretch(root, "Loading");
  AddImage(canvas, "", kNight);
  AddIcon(MakeNode(canvas, "logo", {420, 420}, {0, 120}), Splash::kLogoSprite);
  engine::Node* back = MakeNode(canvas, "bar_back", {720, 48}, {0, -420});
  AddImage(back, "bar", kNightBar);
  engine::Image* bar = AddImage(MakeNode(back, "loadingBar", {720, 48}), "bar", kGreen);
  // A horizontal fill reveals the sprite from one end, so its size can stay equal to the back's.
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->SetFillAmount(0);
  canvas->AddComponent<LoadingScreen>()->loadingBar = bar;
}

void LoadingScreen::Start() {
  if (loadingBar) loadingBar->SetFillAmount(0);
  GetWorld().Prefs().SetInt(StoredKeys::SplashToHomeAd, 1);
  // A missing bar does not hold this routine up.
  StartRoutine([this]() -> engine::Routine {
    co_await engine::Wait(kLoadSeconds);
    GetWorld().Scenes().LoadSceneAsync(kNextBuildIndex);
  });
}

void LoadingScreen::FixedUpdate() {
  // The bar fills at 1/8 a second; the image holds the fill at 1.
  if (loadingBar)
    loadingBar->SetFillAmount(loadingBar->GetFillAmount() +
                              static_cast<float>(engine::Clock::kFixedDeltaTime) / kLoadSeconds);
}
