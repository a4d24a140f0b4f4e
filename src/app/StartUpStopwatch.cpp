#include "app/StartUpStopwatch.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "shell/HomeScreen.h"

namespace app {
namespace {

// Taken while the program's statics are made, before main.
const auto kProcessStart = std::chrono::steady_clock::now();

// Watches for the home screen from a persistent node: the first Update that finds it is in the
// frame in which it started, since a scene's components start before anything updates.
class FirstHomeFrameWatch : public engine::Component {
 public:
  void Update(float) override {
    if (!HomeScreen::GetInstance()) return;
    char line[64];
    std::snprintf(line, sizeof line, "First home frame after %.0f ms",
                  MillisecondsSinceProcessStart());
    engine::Log::Info(line);
    GetNode()->Destroy();
  }
};

}  // namespace

double MillisecondsSinceProcessStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
      .count();
}

void ReportFirstHomeFrame(engine::World& world) {
  world.CreateNode("FirstHomeFrameWatch", world.PersistentRoot())
      ->AddComponent<FirstHomeFrameWatch>();
}

}  // namespace app
