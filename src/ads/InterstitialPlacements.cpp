/*
 * Translates between placement values and their names, with one table serving both directions, and
 * tells which placements the placement rule counts.
 */
#include "ads/InterstitialPlacements.h"

namespace {

// Indexed by the enum's value, so a new placement needs its name at the same position.
constexpr const char* kNames[kPlacementCount] = {
    "None",        "SplashToHome", "HomeToSettings", "SettingsToHome", "HomeToStore",
    "StoreToHome", "HomeToGame",   "GameToStore",    "StoreToGame",    "GameToPause",
    "PauseToGame", "PauseToHome",  "GameOverToGame", "GameOverToHome", "NewBlockCreated",
};

}  // namespace

const char* PlacementName(InterstitialAds ad) {
  const int value = static_cast<int>(ad);
  return value >= 0 && value < kPlacementCount ? kNames[value] : "None";
}

InterstitialAds PlacementOf(const std::string& name) {
  // "IAd_PauseToHome" loses its first four characters and then matches entry 11.
  const std::string bare = name.rfind("IAd_", 0) == 0 ? name.substr(4) : name;
  for (int i = 0; i < kPlacementCount; ++i) {
    if (bare == kNames[i]) return static_cast<InterstitialAds>(i);
  }
  return InterstitialAds::None;
}

bool CountedPlacement(InterstitialAds ad) {
  const int value = static_cast<int>(ad);
  return value >= static_cast<int>(InterstitialAds::HomeToSettings) &&
         value <= static_cast<int>(InterstitialAds::NewHighestPopup);
}
