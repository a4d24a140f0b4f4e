#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}
namespace sdl {
class GameWindow;
}

namespace app {

// A demo shown by the window and the screenshot with --scene demo: the scenes a fresh world
// gets, the one to open first, and the hook-up of a window's keys (columns, confirm) to it.
struct SceneSetup {
  std::function<void(engine::World&)> registerScenes;
  std::string firstScene;
  std::function<void(engine::World&, sdl::GameWindow&)> attachWindow;  // may be empty
};

inline constexpr const char* kDemoScene = "Demo";            // board, popup, seven languages
inline constexpr const char* kDemoBoardScene = "DemoBoard";  // the board alone

// The demo: tiles of the twenty block colours with their numbers, a popup over a dim mask and a
// text in each of the seven languages. Keys 1-5 drop a tile into a column, Enter closes the popup.
SceneSetup DemoSetup();

}  // namespace app
