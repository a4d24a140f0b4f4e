// Frame cost of the SDL renderer in software, and the start-up cost of an off-screen shot.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

engine::Node* Add(engine::World& world, engine::Node* parent, Vec2 position, Vec2 size) {
  engine::Node* node = world.CreateNode("n", parent);
  node->SetLocalPosition(Vec3(position));
  node->SetSizeDelta(size);
  return node;
}

// Sixty numbered tiles (a 12 x 5 grid) under a popup with a dim mask, a panel and two labels.
struct Scene {
  engine::World world;
  std::vector<engine::Text*> numbers;

  Scene() {
    engine::Node* board = Add(world, nullptr, {0, 0}, {560, 1320});
    for (int i = 0; i < 60; ++i) {
      engine::Node* tile =
          Add(world, board, {110.0f * (i % 5) - 220, 110.0f * (i / 5) - 660}, {100, 100});
      tile->AddComponent<engine::Image>("tile")->SetColor(Color::FromRgb(0x3d8fe0 + i * 0x030507));
      engine::Node* label = Add(world, tile, {0, 0}, {86, 60});
      auto* text = label->AddComponent<engine::Text>(std::to_string(2 << (i % 20)));
      text->SetFontSize(42);
      text->SetBestFit(true);
      numbers.push_back(text);
    }
    engine::Node* popup = Add(world, nullptr, {0, 0}, {1080, 1920});
    popup->AddComponent<engine::SortingOverride>(10);
    popup->AddComponent<engine::FadingGroup>();
    Add(world, popup, {0, 0}, {1080, 1920})
        ->AddComponent<engine::Image>("mask")
        ->SetColor({0, 0, 0, 0.6f});
    engine::Node* panel = Add(world, popup, {0, 0}, {860, 900});
    panel->AddComponent<engine::Image>("panel")->SetColor(Color::FromRgb(0xfdf6ec));
    Add(world, panel, {0, 350}, {700, 100})
        ->AddComponent<engine::Text>("Game over")
        ->SetFontSize(64);
    engine::Node* button = Add(world, panel, {0, -330}, {380, 130});
    button->AddComponent<engine::Image>("button")->SetColor(Color::FromRgb(0x43b05c));
    Add(world, button, {0, 0}, {300, 100})
        ->AddComponent<engine::Text>("Play again")
        ->SetFontSize(56);
    world.Frame(1.0 / 60);
  }
};

void RenderFrame(benchmark::State& state, bool changeNumbers, float textScale = 1) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  SDL_Init(0);
  {
    Scene scene;
    scene.world.Instance<engine::TextScale>().factor = textScale;
    const int width = static_cast<int>(state.range(0));
    const int height = width * 16 / 9;
    sdl::Offscreen target(width, height, scene.world.GetResources().AssetsDir());
    target.Render(scene.world);  // warm the caches: a steady frame reuses every texture
    long long frame = 0;
    for (auto _ : state) {
      if (changeNumbers) {
        ++frame;
        for (engine::Text* text : scene.numbers)
          text->SetText(std::to_string(frame % 100000));
      }
      target.Render(scene.world);
      benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(width) * height;
  }
  SDL_Quit();
}

// Every texture cached: what a frame of a running animation costs.
void BM_RenderFrame(benchmark::State& state) {
  RenderFrame(state, false);
}
BENCHMARK(BM_RenderFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// All sixty numbers change every frame: every label is laid out and rasterised again.
void BM_RenderFrameNewNumbers(benchmark::State& state) {
  RenderFrame(state, true);
}
BENCHMARK(BM_RenderFrameNewNumbers)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// The same with the larger-text option: every label is also fitted back into its rectangle.
void BM_RenderFrameNewNumbersLargeText(benchmark::State& state) {
  RenderFrame(state, true, 1.25f);
}
BENCHMARK(BM_RenderFrameNewNumbersLargeText)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// The still-screen check the window makes each tick: walk the tree and fingerprint it.
void BM_PrepareOnly(benchmark::State& state) {
  SDL_Init(0);
  {
    Scene scene;
    sdl::Offscreen target(540, 960, scene.world.GetResources().AssetsDir());
    for (auto _ : state) {
      benchmark::DoNotOptimize(target.Renderer().Prepare(scene.world, target.Fit()));
    }
  }
  SDL_Quit();
}
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMicrosecond);

// Process start to the first frame written: `upmerge --screenshot` of the demo scene.
void BM_ScreenshotProcess(benchmark::State& state) {
  std::error_code ec;
  std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "src" /
      "upmerge";
  if (!std::filesystem::exists(program)) {
    state.SkipWithError("upmerge program not built");
    return;
  }
  std::filesystem::path out = std::filesystem::temp_directory_path() / "upmerge_bench_shot.png";
  std::string command =
      "'" + program.string() + "' --screenshot '" + out.string() + "' >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("upmerge --screenshot failed");
      break;
    }
  }
  std::filesystem::remove(out, ec);
}
BENCHMARK(BM_ScreenshotProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
