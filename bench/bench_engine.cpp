// One engine frame of a busy screen: 200 nodes (each with an image and a small per-frame
// component) and 100 running tweens, against the same tree without tweens as the baseline.
// Also the draw list and a hit test over that tree, which the renderer and input pay per frame.
#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/DrawOrder.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update(float dt) override {
    GetNode()->SetLocalRotation(GetNode()->GetLocalRotation() + 10 * dt);
  }
};

// 40 rows of 5 blocks, like a board of views with their labels.
void BuildTree(engine::World& world) {
  engine::Node* board = world.CreateNode("board");
  for (int i = 0; i < 200; ++i) {
    engine::Node* n = board->CreateChild("block");
    n->SetSizeDelta({100, 100});
    n->SetLocalPosition(
        {110.0f * static_cast<float>(i % 5) - 220, 110.0f * static_cast<float>(i / 5) - 440, 0});
    n->AddComponent<engine::Image>("tile");
    n->AddComponent<Spinner>();
  }
}

void StartTweens(engine::World& world, int count) {
  engine::Node* board = world.FindNode("board");
  for (int i = 0; i < count; ++i) {
    engine::Node* n = board->GetChild(i * 2);
    engine::DoLocalMoveY(n, 30, 0.5f).SetRelative().SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void BM_FrameNoTweens(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  engine::World world;
  BuildTree(world);
  world.Frame(1.0 / 60);
  for (auto _ : state)
    world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameNoTweens);

void BM_Frame200Nodes100Tweens(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  engine::World world;
  BuildTree(world);
  StartTweens(world, 100);
  world.Frame(1.0 / 60);
  for (auto _ : state)
    world.Frame(1.0 / 60);
}
BENCHMARK(BM_Frame200Nodes100Tweens);

void BM_Frame200Nodes100TweensInSequences(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  engine::World world;
  BuildTree(world);
  engine::Node* board = world.FindNode("board");
  for (int s = 0; s < 10; ++s) {
    engine::Sequence seq = engine::Sequence::Create();
    for (int i = 0; i < 10; ++i)
      seq.Insert(0.05f * static_cast<float>(i),
                 engine::DoScale(board->GetChild(s * 10 + i), 1.2f, 0.3f));
    seq.SetLoops(-1, engine::LoopType::Yoyo);
  }
  world.Frame(1.0 / 60);
  for (auto _ : state)
    world.Frame(1.0 / 60);
}
BENCHMARK(BM_Frame200Nodes100TweensInSequences);

void BM_DrawList200Nodes(benchmark::State& state) {
  engine::World world;
  BuildTree(world);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::BuildDrawList(world));
}
BENCHMARK(BM_DrawList200Nodes);

void BM_HitTest200Nodes(benchmark::State& state) {
  engine::World world;
  BuildTree(world);
  for (auto _ : state)
    benchmark::DoNotOptimize(world.GetInput().HitTest({0, 0}));
}
BENCHMARK(BM_HitTest200Nodes);

}  // namespace
