#include <SDL.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"
#include "app/DemoScene.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "sdl/Offscreen.h"

namespace app {
namespace {

// upmerge --screenshot FILE [--frames N] [--scene NAME]: runs a fresh world with an in-memory
// save store for N frames of 1/60 s on the fake clock, then renders the reference canvas with
// the software renderer (no display needed) and writes it as a PNG.
class ScreenshotCommand : public Command {
 public:
  explicit ScreenshotCommand(CLI::App& cli) {
    opt_ = cli.add_option("--screenshot", file_, "Render off-screen and write a PNG")
               ->type_name("FILE");
    cli.add_option("--frames", frames_, "Frames of 1/60 s to run before the shot (default 1)")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber)
        ->needs(opt_);
    cli.add_option("--scene", scene_, "Scene to show (default: the first scene)")
        ->type_name("NAME")
        ->needs(opt_);
  }
  bool Chosen() const override { return opt_->count() > 0; }
  int Run(const ProgramOptions&) override {
    if (file_.empty()) {
      std::cerr << "upmerge: --screenshot needs a file name\n";
      return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    int status = Shoot();
    SDL_Quit();
    return status;
  }

 private:
  int Shoot() {
    sdl::Offscreen::StartHeadlessVideo();
    engine::World world;
    SceneSetup& setup = ProgramSceneSetup();
    if (setup.registerScenes) setup.registerScenes(world);
    std::string scene = scene_.empty() ? setup.firstScene : scene_;
    if (!world.Scenes().LoadScene(scene)) {
      std::cerr << "upmerge: no scene named \"" << scene << "\"\n";
      return 2;
    }
    world.Run(frames_, 1.0 / 60);
    sdl::Offscreen target(1080, 1920, world.GetResources().AssetsDir());
    if (!target.IsOk()) {
      std::cerr << "upmerge: cannot render off-screen: " << SDL_GetError() << "\n";
      return 1;
    }
    target.Render(world);
    if (!target.SavePng(file_)) {
      std::cerr << "upmerge: cannot write " << file_ << "\n";
      return 1;
    }
    return 0;
  }

  CLI::Option* opt_ = nullptr;
  std::string file_;
  int frames_ = 1;
  std::string scene_;
};

}  // namespace

std::unique_ptr<Command> MakeScreenshotCommand(CLI::App& cli) {
  return std::make_unique<ScreenshotCommand>(cli);
}

}  // namespace app
