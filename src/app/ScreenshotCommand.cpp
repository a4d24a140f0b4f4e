/*
 * Turns a scene into a PNG without a display: it builds a world, advances it by fixed steps and
 * renders it once at the end. The game scene gets an in-memory store, optionally filled from the
 * data directory, and can be brought into a named state or played forward first. The demo scenes
 * use a bare world instead. A stop request during the frames ends the run before the file is
 * written.
 */
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/StopSignals.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "sdl/Offscreen.h"

namespace app {
namespace {

// The frame counts and the seed named here repeat values set in Shoot and GameWorld, so a change
// there needs one here.
const char* kHelp =
    "Screenshots: --scene game (the default) starts the game exactly as the window does and\n"
    "shows the playing screen; --seed seeds its random source, --moves plays that many greedy\n"
    "moves first (a popup that opens ends them, so the picture shows it), --state prepares a\n"
    "named situation on a fresh board, and --frames then runs that many frames of 1/60 s\n"
    "(default 60 for the game, 100 for the merge state, 1 for the demos); a state\n"
    "without --seed uses seed 1.\n"
    "Without --data-dir the game runs on an empty in-memory store; with it, on a copy of that\n"
    "store in memory, read without writing, so a screenshot never changes the data directory\n"
    "(a damaged store is left as it is and the game starts fresh).\n"
    "States: midgame (a busy board), merge (a long chain, pictured in motion), continue (the\n"
    "continue dialog), gameover (the game-over dialog), newhighest (the new-highest popup),\n"
    "swap (the power-up overlay with Swap selected).\n"
    "Home states: home (the home screen's game list), shop (the shop page), levelup (the\n"
    "level-up popup over the home screen).";

// upmerge --screenshot FILE: renders one picture off-screen with the software renderer at the
// reference resolution (no display needed) after running the chosen scene on the fake clock.
class ScreenshotCommand : public Command {
 public:
  explicit ScreenshotCommand(CLI::App& cli) {
    opt_ = cli.add_option("--screenshot", file_, "Render off-screen and write a PNG")
               ->type_name("FILE");
    // needs(opt_) makes the parser reject this option when --screenshot is absent; the same holds
    // for the seed, moves and state options.
    frames_ = cli.add_option("--frames", frameCount_,
                             "Frames of 1/60 s to run before the shot (default: see below)")
                  ->type_name("N")
                  ->check(CLI::NonNegativeNumber)
                  ->needs(opt_);
    seed_ = cli.add_option("--seed", seedValue_, "Seed of the game's random source")
                ->type_name("N")
                ->needs(opt_);
    cli.add_option("--moves", moves_, "Greedy moves to play before the shot")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber)
        ->needs(opt_);
    cli.add_option("--state", state_, "Situation to show: " + Join(GameStateNames()))
        ->type_name("NAME")
        ->check(CLI::IsMember(GameStateNames()))
        ->needs(opt_);
    // This replaces the main parser's footer, so text meant to stay must be added after this
    // constructor has run.
    cli.footer(kHelp);
  }
  // Counts the option and does not look at file_, so an empty file name still selects this command
  // and gets its own message from Run.
  bool Chosen() const override { return opt_->count() > 0; }
  int Run(const ProgramOptions& options) override {
    if (file_.empty()) {
      std::cerr << "upmerge: --screenshot needs a file name\n";
      return 2;
    }
    // The hint has to be set before video starts, as SDL picks its driver then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    // The world, the driver and the render target are locals of Shoot, so they are gone before
    // SDL_Quit runs.
    int status = Shoot(options);
    SDL_Quit();
    return status;
  }

 private:
  // The separator goes before each name but the first: "a" and "b" give "a, b", and an empty list
  // gives an empty string.
  static std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
      out += (out.empty() ? "" : ", ") + name;
    return out;
  }

  // The game on an in-memory store: empty, or a copy of the data directory's store.
  std::unique_ptr<engine::World> GameWorld(const ProgramOptions& options) {
    std::optional<std::uint64_t> seed;
    // Tests whether the option was given, not its value, so --seed 0 is a real seed and wins over
    // the fixed seed of a state. With neither, the seed stays empty and MakeGameWorld gets no
    // value.
    if (seed_->count() > 0) {
      seed = seedValue_;
    } else if (!state_.empty()) {
      // The same picture every time for a named state.
      seed = 1;
    }
    auto world = MakeGameWorld(":memory:", seed);
    const std::string file = engine::PrefStore::PathIn(options.dataDir);
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as absent and
    // the game starts on the empty store.
    if (options.dataDirGiven && std::filesystem::exists(file, ec)) {
      // Read-only: the repair that opening the store for the game does would change the
      // player's data directory.
      auto saved = engine::PrefStore::Open(file, engine::PrefStore::Durability::Normal,
                                           engine::PrefStore::Access::ReadOnly);
      // Copying must finish before StartGame, so that the game starts from the saved values.
      // Integer entries keep their kind; the others are copied as text.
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

  int Shoot(const ProgramOptions& options) {
    sdl::Offscreen::StartHeadlessVideo();
    const bool isGame = options.scene == kGameSceneName;
    // Both options act on the game's store or driver, which the demo scenes lack. The test is on
    // the value, so --moves 0 passes with a demo.
    if (!isGame && (!state_.empty() || moves_ > 0)) {
      std::cerr << "upmerge: --state and --moves need --scene game\n";
      return 2;
    }
    std::unique_ptr<engine::World> world;
    std::unique_ptr<ScreenDriver> game;
    int frames = frameCount_;
    if (isGame) {
      engine::Log::SetPrintLevel(engine::Log::Level::Warning);
      world = GameWorld(options);
      // A state is set up in two halves: PrepareState edits the store before the game starts on
      // it, and PlayState then acts through the running driver. Greedy moves come last and so
      // continue from that state.
      if (!state_.empty()) PrepareState(world->Prefs(), state_);
      game = StartGame(*world);
      if (!state_.empty()) PlayState(*game, state_);
      if (moves_ > 0) game->Autoplay(moves_);
      // At 1/60 s a frame, the default 60 frames are one second and the 100 for merge about 1.67
      // seconds. An explicit --frames 0 is kept and renders without a further step.
      if (frames_->count() == 0) frames = state_ == "merge" ? 100 : 60;
    } else {
      world = std::make_unique<engine::World>();
      SceneSetup setup = DemoSetup();
      // The scenes have to be registered before LoadScene can find one by name.
      setup.registerScenes(*world);
      if (!world->Scenes().LoadScene(options.scene == kDemoSceneName ? kDemoScene
                                                                     : kDemoBoardScene)) {
        std::cerr << "upmerge: no scene named \"" << options.scene << "\"\n";
        return 2;
      }
      if (frames_->count() == 0) frames = 1;
    }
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
    if (!target.SavePng(file_)) {
      std::cerr << "upmerge: cannot write " << file_ << "\n";
      return 1;
    }
    // The driver was started on this world, so it is released first. On the early returns the
    // declaration order does the same, since locals are destroyed in reverse.
    game.reset();
    return 0;
  }

  // The parser owns the options; these pointers are only for asking count() after parsing.
  CLI::Option* opt_ = nullptr;
  CLI::Option* frames_ = nullptr;
  CLI::Option* seed_ = nullptr;
  std::string file_;
  // Used only when --frames is given; otherwise Shoot puts the default of the scene in its place.
  int frameCount_ = 1;
  std::uint64_t seedValue_ = 0;
  int moves_ = 0;
  std::string state_;
};

}  // namespace

// The parser keeps references to the members, so the command is built at its final heap address
// and must not be moved or copied afterwards.
std::unique_ptr<Command> MakeScreenshotCommand(CLI::App& cli) {
  return std::make_unique<ScreenshotCommand>(cli);
}

}  // namespace app
