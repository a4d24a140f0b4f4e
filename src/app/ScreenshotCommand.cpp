/*
 * Turns one command line into one PNG without a display. The constructor binds the options to
 * fields; Run checks the file name and language and brackets the work with SDL start and shutdown;
 * Shoot does the rest in a fixed order: settle the scene, fill the store, start the scene, play
 * the state and moves, run the frames, render, write. The store has to be complete before the
 * scene starts, so the copied data, language, state and skin all go in first. Bad arguments end
 * with 2, a failed rendering or write with 1.
 */
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/RemoteConfig.h"
#include "app/Commands.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/LanguageCodes.h"
#include "app/ReplaceFile.h"
#include "app/SeedOption.h"
#include "app/StopSignals.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"
#include "screen/ScreenDriver.h"
#include "sdl/Offscreen.h"
#include "shell/SceneNames.h"

namespace app {
namespace {

// Default frames of the start scenes: the logos half faded in, the loading bar half full.
constexpr int kSplashFrames = 30;
constexpr int kLoadingFrames = 240;

const char* kHelp =
    "Screenshots: --scene game (the default) starts the game exactly as the window does and\n"
    "presses Play on the game list; --scene home stays on the home screen; --scene splash and\n"
    "--scene loading show the logo splash and the loading screen after --frames frames (default\n"
    "30: the logos half faded; 240: the bar half full). --seed seeds the random source, --moves\n"
    "plays that many greedy moves first (a popup that opens ends them, so the picture shows it),\n"
    "--state prepares a named situation (in its own scene, which --scene may name but not\n"
    "contradict), and --frames then runs that many frames of 1/60 s (default 60, 100 for the\n"
    "merge state, 1 for the demos); a state without --seed uses seed 1. --lang CODE shows the\n"
    "game in that language: en, zh, zh-TW, id, pt, ja or ru (another code exits 2). --skin 2\n"
    "shows any state in the second skin, stored as owned and in use before the game starts;\n"
    "--skin 1 (the default for a fresh store) in the first.\n"
    "Without --data-dir the game runs on an empty in-memory store; with it, on a copy of that\n"
    "store in memory, read without writing, so a screenshot never changes the data directory\n"
    "(a damaged store is left as it is and the game starts fresh).\n"
    "Ad states start the simulated ad network as the window does (other pictures run without\n"
    "it).\n"
    "States: ";

// upmerge --screenshot FILE: renders one picture off-screen with the software renderer at the
// reference resolution (no display needed) after running the chosen scene on the fake clock.
class ScreenshotCommand : public Command {
 public:
  // The parser writes straight into this object's fields, so the command must stay at the same
  // address until parsing is done. Each needs(opt_) makes the parser refuse that option when
  // --screenshot is absent.
  explicit ScreenshotCommand(CLI::App& cli) {
    opt_ = cli.add_option("--screenshot", file_, "Render off-screen and write a PNG")
               ->type_name("FILE");
    frames_ = cli.add_option("--frames", frameCount_,
                             "Frames of 1/60 s to run before the shot (default: see below)")
                  ->type_name("N")
                  ->check(CLI::NonNegativeNumber)
                  ->needs(opt_);
    seed_ = cli.add_option("--seed", seedValue_, "Seed of the game's random source")
                ->type_name("N")
                ->check(SeedDigits())
                ->needs(opt_);
    cli.add_option("--moves", moves_, "Greedy moves to play before the shot")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber)
        ->needs(opt_);
    cli.add_option("--state", state_, "Situation to show: " + Join(GameStateNames()))
        ->type_name("NAME")
        ->check(CLI::IsMember(GameStateNames()))
        ->needs(opt_);
    cli.add_option("--lang", lang_, "Language of the picture: " + LanguageCodeList())
        ->type_name("CODE")
        ->needs(opt_);
    cli.add_option("--skin", skin_, "Skin in use for the shot: 1 or 2")
        ->type_name("N")
        ->check(CLI::Range(1, 2))
        ->needs(opt_);
    cli.footer(Wrap(std::string(kHelp) + DescribeGameStates() + "."));
  }
  bool Chosen() const override { return opt_->count() > 0; }
  int Run(const ProgramOptions& options) override {
    // Chosen counts the option and not its text, so an empty name given as --screenshot "" gets
    // this far.
    if (file_.empty()) {
      std::cerr << "upmerge: --screenshot needs a file name\n";
      return 2;
    }
    // The option has no check of its own, so an unknown code stops here. Shoot relies on this when
    // it dereferences LanguageOfCode without a test.
    if (!lang_.empty() && !LanguageOfCode(lang_)) {
      std::cerr << "upmerge: unknown language code \"" << lang_
                << "\" (known: " << LanguageCodeList() << ")\n";
      return 2;
    }
    // The hint has to be set before the video subsystem starts; SDL_Init(0) starts no subsystem
    // yet.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    // Shoot's world and render target are its locals, so they are gone on every return path before
    // SDL_Quit runs.
    int status = Shoot(options);
    SDL_Quit();
    return status;
  }

 private:
  // Breaks the last paragraph's long line at spaces, as the rest of the help is broken.
  static std::string Wrap(const std::string& text, size_t width = 92) {
    // Each break replaces a space with a newline, so the text keeps its length and positions stay
    // valid. With width 92, the 93rd character of a line triggers a break at the last space seen;
    // if that character is itself a space, the line keeps its full 92. A word with no space before
    // it on its line stays whole and may run over.
    std::string out;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (char c : text) {
      out += c;
      if (c == '\n') {
        lineStart = out.size();
        lastSpace = std::string::npos;
      } else if (c == ' ') {
        lastSpace = out.size() - 1;
      }
      if (out.size() - lineStart > width && lastSpace != std::string::npos) {
        out[lastSpace] = '\n';
        lineStart = lastSpace + 1;
        lastSpace = std::string::npos;
      }
    }
    return out;
  }

  static std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
      out += (out.empty() ? "" : ", ") + name;
    return out;
  }

  // The game on an in-memory store: empty, or a copy of the data directory's store.
  std::unique_ptr<engine::World> GameWorld(const ProgramOptions& options) {
    std::optional<std::uint64_t> seed;
    // Asking for the count tells a given --seed 0 from the field's default 0. With neither a seed
    // nor a state, the empty optional goes to MakeGameWorld.
    if (seed_->count() > 0) {
      seed = seedValue_;
    } else if (!state_.empty()) {
      // The same picture every time for a named state.
      seed = 1;
    }
    auto world = MakeGameWorld(":memory:", seed);
    const std::string file = engine::PrefStore::PathIn(options.dataDir);
    std::error_code ec;
    // With the error code overload a path that cannot be examined counts as absent, and the store
    // stays empty instead of an exception ending the run.
    if (options.dataDirGiven && std::filesystem::exists(file, ec)) {
      // Read-only: the repair that opening the store for the game does would change the
      // player's data directory.
      auto saved = engine::PrefStore::Open(file, engine::PrefStore::Durability::Normal,
                                           engine::PrefStore::Access::ReadOnly);
      for (const auto& entry : saved->List()) {
        if (entry.kind == engine::PrefStore::Kind::Int) {
          world->Prefs().SetInt(entry.key, entry.intValue);
        } else {
          world->Prefs().SetString(entry.key, entry.textValue);
        }
      }
    }
    return world;
  }

  // The scene to show: the one named, else the state's own, else the game.
  std::string SceneOf(const ProgramOptions& options, std::string& error) const {
    // The returned scene is usable only while error is still empty: on a contradiction the --scene
    // value is returned all the same. A home state without --scene gives the home scene; the same
    // state with --scene game sets the error.
    const GameState* state = state_.empty() ? nullptr : FindGameState(state_);
    const std::string own = !state                             ? ""
                            : state->scene == StateScene::Home ? kHomeSceneName
                                                               : kGameSceneName;
    if (!options.sceneGiven) return own.empty() ? kGameSceneName : own;
    if (!own.empty() && options.scene != own)
      error = "--state " + state_ + " is shown in --scene " + own;
    return options.scene;
  }

  int Shoot(const ProgramOptions& options) {
    sdl::Offscreen::StartHeadlessVideo();
    std::string error;
    const std::string scene = SceneOf(options, error);
    const bool isDemo = scene == kDemoSceneName || scene == kDemoBoardSceneName;
    // The test uses the settled scene, so --moves is also refused with a home state when no
    // --scene was given.
    if (error.empty() && moves_ > 0 && scene != kGameSceneName)
      error = "--moves needs --scene game";
    if (error.empty() && isDemo && !lang_.empty()) error = "--lang needs a scene of the game";
    if (!error.empty()) {
      std::cerr << "upmerge: " << error << "\n";
      return 2;
    }
    // Locals are destroyed in reverse order, so on an early return the driver goes before the
    // world it was started on. Keep this order.
    std::unique_ptr<engine::World> world;
    std::unique_ptr<ScreenDriver> game;
    int frames = frameCount_;
    if (!isDemo) {
      engine::Log::SetPrintLevel(engine::Log::Level::Warning);
      world = GameWorld(options);
      // Written after the copy of the saved store, so it replaces the language stored there.
      if (!lang_.empty()) world->Prefs().SetInt(StoredKeys::LanguageId, *LanguageOfCode(lang_));
      const GameState* state = state_.empty() ? nullptr : FindGameState(state_);
      // The skin follows the state, so an explicit --skin has the last word; 0 leaves whatever the
      // store holds.
      if (state) PrepareState(world->Prefs(), state_);
      if (skin_ > 0) PrepareSkin(world->Prefs(), skin_);
      int defaultFrames = state ? state->frames : 60;
      if (state) {
        game = state->scene == StateScene::Home ? StartHome(*world, options.remoteConfig)
                                                : StartGame(*world, options.remoteConfig);
      } else if (scene == kHomeSceneName) {
        game = StartHome(*world, options.remoteConfig);
      } else if (scene == kSplashSceneName) {
        // These two start functions give no driver, so game stays null for the splash and the
        // loading screen.
        StartThrough(*world, shell::kSplashScene, options.remoteConfig);
        defaultFrames = kSplashFrames;
      } else if (scene == kLoadingSceneName) {
        StartThrough(*world, shell::kLoadingScene, options.remoteConfig);
        defaultFrames = kLoadingFrames;
      } else {
        game = StartGame(*world, options.remoteConfig);
      }
      // The picture shows the remote values of the document, whatever the server's speed.
      RemoteConfig::GetInstance()->FinishFetch(std::chrono::seconds(12));
      // game cannot be null in these two calls: a state always starts its driver above, and
      // --moves was refused for any scene but the game.
      if (state) PlayState(*game, state_);
      if (moves_ > 0) game->Autoplay(moves_);
      // The count is tested and not the value, so --frames 0 is honoured and renders without
      // running a further frame.
      if (frames_->count() == 0) frames = defaultFrames;
    } else {
      // A demo gets a bare world with its own scenes; the data directory's store, the language and
      // the remote values play no part.
      world = std::make_unique<engine::World>();
      SceneSetup setup = DemoSetup();
      setup.registerScenes(*world);
      if (!world->Scenes().LoadScene(scene == kDemoSceneName ? kDemoScene : kDemoBoardScene)) {
        std::cerr << "upmerge: no scene named \"" << scene << "\"\n";
        return 2;
      }
      if (frames_->count() == 0) frames = 1;
    }
    // A stop request is looked for before each frame and leaves before anything is written. At
    // 1/60 s a frame, the default 60 frames advance the game by one second, and the loading
    // screen's 240 by four.
    for (int frame = 0; frame < frames; ++frame) {
      if (StopRequested()) return StoppedStatus();
      world->Frame(ScreenDriver::kFrame);
    }
    sdl::Offscreen target(1080, 1920, world->GetResources().AssetsDir());
    if (!target.IsOk()) {
      std::cerr << "upmerge: cannot render off-screen: " << SDL_GetError() << "\n";
      return 1;
    }
    target.Render(*world);
    const std::string png = target.EncodePng();
    // An empty string is how a failed encoding shows; it must not reach ReplaceFile, which would
    // put an empty file under the name.
    if (png.empty()) {
      std::cerr << "upmerge: cannot make the picture: " << SDL_GetError() << "\n";
      return 1;
    }
    // A full disk or a cut-off write leaves no half picture under the name, and says why.
    if (std::string writeError; !ReplaceFile(file_, png, writeError)) {
      std::cerr << "upmerge: cannot write " << file_ << ": " << writeError << "\n";
      return 1;
    }
    // The driver is released while the world and the render target still exist.
    game.reset();
    return 0;
  }

  // These point at options that belong to the parser, so they are not deleted here; they are kept
  // to ask later whether an option was given.
  CLI::Option* opt_ = nullptr;
  CLI::Option* frames_ = nullptr;
  CLI::Option* seed_ = nullptr;
  std::string file_;
  // Counts only when --frames is given; otherwise Shoot puts the scene's or state's default in its
  // place.
  int frameCount_ = 1;
  std::uint64_t seedValue_ = 0;
  int moves_ = 0;
  std::string state_;
  std::string lang_;
  int skin_ = 0;  // 0: as stored
};

}  // namespace

std::unique_ptr<Command> MakeScreenshotCommand(CLI::App& cli) {
  return std::make_unique<ScreenshotCommand>(cli);
}

}  // namespace app
