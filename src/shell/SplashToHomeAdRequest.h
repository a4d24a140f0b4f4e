#pragma once

#include "engine/Component.h"

// Asks for the splash-to-home interstitial once, when the home scene starts; the ad layer's
// placement rule decides whether one shows (never before the first game's guide is done). Lives
// on the home scene.
class SplashToHomeAdRequest : public engine::Component {
 public:
  static constexpr const char* kPlacement = "SplashToHome";

  void Start() override;
};
