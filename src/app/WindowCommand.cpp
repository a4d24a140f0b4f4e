#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>
#include <memory>
#include <utility>

#include "app/Commands.h"
#include "app/DataDirLock.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/GameSummaryWatch.h"
#include "app/StartUpStopwatch.h"
#include "app/StopSignals.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/WindowPlacement.h"
#include "engine/World.h"
#include "progress/PaceSettings.h"
#include "progress/StoredKeys.h"
#include "screen/ScreenDriver.h"
#include "sdl/GameWindow.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlHaptics.h"
#include "sdl/SdlSystem.h"
#include "shell/SceneNames.h"
#ifdef UPMERGE_DEVELOPER_PANEL
#include "app/DeveloperActions.h"
#include "shell/DeveloperPanel.h"
#endif

namespace app {

namespace {

// The window opens where it was left, fullscreen if it was; both are kept when they change.
void RememberWindow(engine::PrefStore& prefs, sdl::GameWindow::Options& options) {
  options.placement = engine::ParseWindowRect(prefs.GetString(StoredKeys::WindowRect));
  options.fullscreen = prefs.GetInt(StoredKeys::WindowFullscreen) != 0;
  options.placementChanged = [&prefs](const engine::WindowRect& rect, bool fullscreen) {
    const std::string text = engine::FormatWindowRect(rect);
    if (prefs.GetString(StoredKeys::WindowRect) != text)
      prefs.SetString(StoredKeys::WindowRect, text);
    if ((prefs.GetInt(StoredKeys::WindowFullscreen) != 0) != fullscreen)
      prefs.SetInt(StoredKeys::WindowFullscreen, fullscreen ? 1 : 0);
  };
}

}  // namespace

// The default mode: a world on the save store in the data directory, SDL audio, rumble and
// system services, the game started through the logo splash onto the home screen (straight into
// the playing screen with --scene game, or a demo scene), and the window loop until the player
// closes it. Keys reach the game through the engine's input as presses do; for the popups that
// take no keys themselves, the popup answers say what Enter and Back do. The store writes
// through, so closing the window at any moment keeps the game as it was; the window's place and
// fullscreen are stored when they settle and at quit and restored at the next start. A second
// window on the same data directory only says that the game is open there: its writes would
// interleave with the first one's. SIGINT and SIGTERM close the window as the player closing it
// does.
int RunWindow(const ProgramOptions& options) {
  std::string error;
  const std::string prefsPath = PrefsPathIn(options.dataDir, error);
  if (prefsPath.empty()) {
    std::cerr << "upmerge: cannot create the data directory " << options.dataDir << ": " << error
              << "\n";
    return 1;
  }
  DataDirLock lock;
  if (const auto refused = lock.AcquireOrSay(options.dataDir, 0)) return *refused;
#if defined(__GLIBC__)
  // Textures and pictures of a megabyte and more come and go with the popups. glibc would raise
  // its mmap threshold to the size of the first one freed and serve the next ones from the heap,
  // where a freed one stays resident between smaller blocks; a fixed threshold keeps each mapped
  // on its own and hands it back whole when it goes.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "upmerge: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  int status = 0;
  {
    std::unique_ptr<engine::World> world = MakeGameWorld(prefsPath);
    const std::string assets = world->GetResources().AssetsDir();
    world->GetPlatform().SetAudio(std::make_unique<sdl::SdlAudio>(assets));
    auto haptics = std::make_unique<sdl::SdlHaptics>();
    sdl::SdlHaptics* rumble = haptics.get();
    world->GetPlatform().SetHaptics(std::move(haptics));
    world->GetPlatform().SetSystem(std::make_unique<sdl::SdlSystem>());

    sdl::GameWindow::Options windowOptions;
    windowOptions.stopRequested = StopRequested;
    RememberWindow(world->Prefs(), windowOptions);
#ifdef UPMERGE_DEVELOPER_PANEL
    // --- developer builds: the panel lives beside every scene, closed until its key.
    DeveloperPanel* developerPanel = DeveloperPanel::Create(*world);
    AddDeveloperActions(*developerPanel);
    windowOptions.developerKey = [developerPanel] { developerPanel->ToggleOpen(); };
    // ---
#endif
    sdl::GameWindow window(*world, assets, std::move(windowOptions));
    window.SetHaptics(rumble);
    // The player's pace and motion options hold in the window (the sim and screenshots keep the
    // game's own pace).
    PaceSettings::Follow();
    std::unique_ptr<ScreenDriver> game;
    if (!window.Open()) {
      std::cerr << "upmerge: cannot open the window: " << SDL_GetError() << "\n";
      status = 1;
    } else if (options.scene == kDemoSceneName || options.scene == kDemoBoardSceneName) {
      SceneSetup setup = DemoSetup();
      setup.registerScenes(*world);
      world->Scenes().LoadScene(options.scene == kDemoSceneName ? kDemoScene : kDemoBoardScene);
      status = window.Run();
    } else {
      GameSummaryWatch::Install(*world);
      if (options.scene == kGameSceneName) {
        game = StartGame(*world, options.remoteConfig);
      } else {
        // The player's way in: the splash, then the home screen (or the loading screen first).
        StartThrough(
            *world, options.scene == kLoadingSceneName ? shell::kLoadingScene : shell::kSplashScene,
            options.remoteConfig);
        ReportFirstHomeFrame(*world);
      }
      std::string adsError;
      StartAdNetwork(options.ads, adsError);  // checked when the command line was read
      status = window.Run();
    }
    // The screen goes with the world; the driver only steps it.
    game.reset();
  }
  SDL_Quit();
  if (status == 0 && StopRequested()) return StoppedStatus();
  return status;
}

}  // namespace app
