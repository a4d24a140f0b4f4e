#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Commands.h"
#include "app/DemoScene.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlHaptics.h"
#include "sdl/SdlSystem.h"

namespace app {

// The default mode: a world on the save store in the data directory, SDL audio, rumble and
// system services, the program's scenes, and the window loop until the player closes it.
int RunWindow(const ProgramOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "upmerge: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  int status = 0;
  {
    engine::WorldOptions worldOptions;
    if (!options.dataDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(options.dataDir, ec);
      worldOptions.prefsPath = engine::PrefStore::PathIn(options.dataDir);
    }
    engine::World world(std::move(worldOptions));
    const std::string assets = world.GetResources().AssetsDir();
    world.GetPlatform().SetAudio(std::make_unique<sdl::SdlAudio>(assets));
    auto haptics = std::make_unique<sdl::SdlHaptics>();
    sdl::SdlHaptics* rumble = haptics.get();
    world.GetPlatform().SetHaptics(std::move(haptics));
    world.GetPlatform().SetSystem(std::make_unique<sdl::SdlSystem>());

    sdl::GameWindow window(world, assets, {});
    window.SetHaptics(rumble);
    if (!window.Open()) {
      std::cerr << "upmerge: cannot open the window: " << SDL_GetError() << "\n";
      status = 1;
    } else {
      SceneSetup& setup = ProgramSceneSetup();
      if (setup.registerScenes) setup.registerScenes(world);
      if (setup.attachWindow) setup.attachWindow(world, window);
      if (!world.Scenes().LoadScene(setup.firstScene)) {
        std::cerr << "upmerge: no scene named \"" << setup.firstScene << "\"\n";
        status = 2;
      } else {
        status = window.Run();
      }
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace app
