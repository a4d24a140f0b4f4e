#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace app {

// A demo shown by the window and the screenshot with --scene demo: the scenes a fresh world
// gets and the one to open first.
struct SceneSetup {
  std::function<void(engine::World&)> registerScenes;
  std::string firstScene;
};

inline constexpr const char* kDemoScene = "Demo";            // board, popup, seven languages
inline constexpr const char* kDemoBoardScene = "DemoBoard";  // the board alone

// The demo: tiles of the twenty block colours with their numbers, a popup over a dim mask and a
// text in each of the seven languages. Keys 1-5 drop a tile into a column, Enter closes the popup.
SceneSetup DemoSetup();

}  // namespace app
