#pragma once

// The game's scenes, registered in this build order: the splash first, the home scene at build
// index 1 (the one the loading screen loads), the loading screen after them.
namespace shell {
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kHomeScene = "MainScene";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr int kHomeBuildIndex = 1;
}  // namespace shell
