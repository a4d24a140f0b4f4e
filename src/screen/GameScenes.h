#pragma once

namespace engine {
class Node;
class World;
}  // namespace engine

// The game's scenes and templates, installed once per world before the first scene loads: every
// template of the shell, the popups and the game screen, then the scenes in build order (the
// splash, the home scene, the loading screen; see shell/SceneNames.h). The window starts on the
// splash; the headless commands and the tests load the home scene directly, so every start runs
// the same home scene and its start-up.
void InstallGameScenes(engine::World& world);

// The home scene under root: its start-up first (the game's single instances), then the home
// screen with the host of the game screens, then the splash-to-home ad request.
void BuildHomeScene(engine::Node* root);
