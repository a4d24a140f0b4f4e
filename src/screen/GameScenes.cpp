/*
 * Fills a world's prefab registry and scene table, and builds the home scene when it is loaded.
 * Both prefab sets are registered ahead of the scenes, because a scene builder such as
 * BuildHomeScene takes its screen from that registry by name.
 */
#include "screen/GameScenes.h"

#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "screen/GameHost.h"
#include "screen/ScreenTemplates.h"
#include "shell/HomeScreen.h"
#include "shell/HomeStartUp.h"
#include "shell/LoadingScreen.h"
#include "shell/SceneNames.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"
#include "shell/Splash.h"
#include "shell/SplashToHomeAdRequest.h"

void InstallGameScenes(engine::World& world) {
  RegisterShellPrefabs(world.Prefabs());
  RegisterScreenPrefabs(world.Prefabs());
  engine::SceneManager& scenes = world.Scenes();
  scenes.Register(shell::kSplashScene, Splash::BuildScene);
  scenes.Register(shell::kHomeScene, BuildHomeScene);
  scenes.Register(shell::kLoadingScene, LoadingScreen::BuildScene);
}

void BuildHomeScene(engine::Node* root) {
  engine::World& world = engine::World::Current();
  // Awake runs as the component is added: the single instances exist before the home screen's
  // layout reads the profile.
  world.CreateNode("Main", root)->AddComponent<HomeStartUp>();
  engine::Node* homeNode = world.Prefabs().Instantiate(shell::kHomeScreenPrefab, root);
  // The host is attached to the screen component, not to the node. If the prefab gives no node, or
  // one without a HomeScreen, that step is skipped.
  if (HomeScreen* home = homeNode ? homeNode->GetComponent<HomeScreen>() : nullptr)
    GameHost::Attach(*home);
  world.CreateNode("SplashToHomeAd", root)->AddComponent<SplashToHomeAdRequest>();
}
