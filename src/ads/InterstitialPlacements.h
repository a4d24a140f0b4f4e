#pragma once

#include <cstdint>
#include <string>

// Interstitial placements; the name of each is its remote key without the "IAd_" prefix.
enum class InterstitialAds : int32_t {
  None = 0,
  SplashToHome = 1,
  HomeToSettings = 2,
  SettingsToHome = 3,
  HomeToStore = 4,
  StoreToHome = 5,
  HomeToGame = 6,
  GameToStore = 7,
  StoreToGame = 8,
  GameToPause = 9,
  PauseToGame = 10,
  PauseToHome = 11,
  GameOverToGame = 12,
  GameOverToHome = 13,
  NewHighestPopup = 14,
};

// Interstitial placements, by the value of InterstitialAds (0 = None .. 14 = NewBlockCreated).
inline constexpr int kPlacementCount = 15;

// The placement's name ("PauseToHome"; "NewBlockCreated" for NewHighestPopup), "None" when unknown.
const char* PlacementName(InterstitialAds ad);
// The placement of a name ("PauseToHome" or "IAd_PauseToHome"); None when unknown.
InterstitialAds PlacementOf(const std::string& name);
// The placements the placement rule counts (HomeToSettings .. NewHighestPopup).
bool CountedPlacement(InterstitialAds ad);
