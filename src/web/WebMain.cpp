#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/StartUpStopwatch.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/PaceSettings.h"
#include "sdl/GameWindow.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlHaptics.h"
#include "shell/SceneNames.h"
#include "web/PageAudio.h"
#include "web/PageState.h"
#include "web/PageSystem.h"
#include "web/StoreSync.h"

// The page's program: the window command's start-up on the data folder that web/page.js mounted
// from IndexedDB (/data), and the window's loop as the browser's frame callback, so nothing
// blocks the page: web/page.js runs the passes, at the display's rate while something moves, on a
// timer when still, and none while the store is being written (a move is shown once stored). The
// page has taken the game's lock before this runs: a second tab never starts the game. Query
// parameters take the command line's place: ?remote-config=URL, and in test builds ?seed=N.
namespace {

constexpr const char* kDataDir = "/data";

struct Page {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<sdl::GameWindow> window;
};

// A query parameter of the page's address; empty when absent.
std::string QueryParameter(const char* name) {
  char value[2048];
  const int length = EM_ASM_INT(
      {
        const value = new URLSearchParams(location.search).get(UTF8ToString($0));
        if (!value) return -1;
        stringToUTF8(value, $1, $2);
        return lengthBytesUTF8(value);
      },
      name, value, sizeof value);
  if (length < 0 || length >= static_cast<int>(sizeof value)) return {};
  return std::string(value, static_cast<std::size_t>(length));
}

Page* g_page = nullptr;

// How long a still screen shows its endless pulses after the last thing that moved: then they
// hold still, and the page draws nothing until the player touches it or something else moves.
constexpr int kRestAfterMs = 4000;

}  // namespace

// One pass of the window's loop, run by web/page.js as the browser's frame callback or a timer.
// Returns how many milliseconds the page may wait before the next pass (0: the next frame; -1:
// the game has quit).
extern "C" EMSCRIPTEN_KEEPALIVE int upmerge_frame() {
#ifdef UPMERGE_WEB_TEST
  const double started = emscripten_get_now();
  const std::int64_t drawnBefore = g_page->window->FramesDrawn();
#endif
  const bool goesOn = g_page->window->Step();
  web::StoreSync::AfterFrame();
  web::PageAudio::AfterFrame();
#ifdef UPMERGE_WEB_TEST
  // The budget benchmark reads each pass's time and whether a move was playing in it.
  EM_ASM(
      {
        (Module.upmergeFrames = Module.upmergeFrames || []).push([ $0, $1 ]);
      },
      emscripten_get_now() - started, web::PageBusy() ? 1 : 0);
  // The moves on screen: the kill test checks that a killed page kept at least these.
  if (g_page->window->FramesDrawn() != drawnBefore)
    EM_ASM({ Module.upmergeShownMoves = $0; }, web::PageMoveCount());
#endif
  return goesOn ? g_page->window->MillisecondsToNextPass() : -1;
}

#ifdef UPMERGE_WEB_TEST
extern "C" EMSCRIPTEN_KEEPALIVE const char* upmerge_state() {
  static std::string json;
  json = web::PageStateJson();
  return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* upmerge_popup() {
  return web::PagePopupName();
}

extern "C" EMSCRIPTEN_KEEPALIVE int upmerge_busy() {
  return web::PageBusy() ? 1 : 0;
}
#endif

int main() {
  std::string error;
  const std::string prefsPath = app::PrefsPathIn(kDataDir, error);
  if (prefsPath.empty()) {
    std::cerr << "upmerge: cannot create the data folder: " << error << "\n";
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "upmerge: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  std::optional<std::uint64_t> seed;
#ifdef UPMERGE_WEB_TEST
  if (const std::string text = QueryParameter("seed"); !text.empty())
    seed = std::strtoull(text.c_str(), nullptr, 10);
#endif
  // The browser's WebGL draws at the device's pixel ratio; SDL's software path in the page fills
  // only the canvas's size in CSS pixels, which blurs text on a phone.
  setenv("UPMERGE_RENDERER", "accelerated", 0);
#ifdef UPMERGE_WEB_TEST
  // The page notes when the first frame was presented (window.upmergeFirstFrameAt).
  setenv("UPMERGE_REPORT_FIRST_FRAME", "1", 1);
#endif
  web::StoreSync::Install();
  auto* page = g_page = new Page;  // lives as long as the page
  page->world = app::MakeGameWorld(prefsPath, seed);
  engine::World& world = *page->world;
#ifdef UPMERGE_WEB_TEST
  // ?state=NAME: the store as the desktop's --state NAME writes it (a nearly full board for
  // "gameover"), for tests that start from there.
  if (const std::string state = QueryParameter("state"); app::FindGameState(state) != nullptr)
    app::PrepareState(world.Prefs(), state);
  // ?pref=KEY=TEXT: a stored text as `upmerge prefs set KEY TEXT` writes it.
  if (const std::string pref = QueryParameter("pref"); pref.find('=') != std::string::npos)
    world.Prefs().SetString(pref.substr(0, pref.find('=')), pref.substr(pref.find('=') + 1));
#endif
  const std::string assets = world.GetResources().AssetsDir();
  world.GetPlatform().SetAudio(std::make_unique<sdl::SdlAudio>(assets));
  auto haptics = std::make_unique<sdl::SdlHaptics>();
  sdl::SdlHaptics* rumble = haptics.get();
  world.GetPlatform().SetHaptics(std::move(haptics));
  world.GetPlatform().SetSystem(std::make_unique<web::PageSystem>());

  sdl::GameWindow::Options options;
  // The canvas fills the page (web/index.html); the window takes the page's size.
  options.width = EM_ASM_INT({ return Module.upmergeViewport().width; });
  options.height = EM_ASM_INT({ return Module.upmergeViewport().height; });
  // The browser's frame callback paces the passes (web/page.js), not a swap interval.
  options.vsync = false;
  options.presentHeld = [] { return web::StoreSync::HasUnstored(); };
  options.restAfterMs = kRestAfterMs;
  if (EM_ASM_INT({ return Module.upmergeFillsScreen() ? 1 : 0; }) != 0) {
    options.safeArea = [] {
      sdl::SafeAreaFrame::Insets insets;
      insets.top = EM_ASM_INT({ return Module.upmergeSafeArea().top; });
      insets.right = EM_ASM_INT({ return Module.upmergeSafeArea().right; });
      insets.bottom = EM_ASM_INT({ return Module.upmergeSafeArea().bottom; });
      insets.left = EM_ASM_INT({ return Module.upmergeSafeArea().left; });
      return insets;
    };
  }
  page->window = std::make_unique<sdl::GameWindow>(world, assets, std::move(options));
  page->window->SetHaptics(rumble);
  PaceSettings::Follow();
  if (!page->window->Open()) {
    std::cerr << "upmerge: cannot open the canvas: " << SDL_GetError() << "\n";
    return 1;
  }
  app::StartThrough(world, shell::kSplashScene, QueryParameter("remote-config"));
  app::ReportFirstHomeFrame(world);
  std::string adsError;
  app::StartAdNetwork("", adsError);
  EM_ASM({ Module.upmergeStarted(); });
  EM_ASM({ Module.upmergeRunPasses(); });
  return 0;
}
