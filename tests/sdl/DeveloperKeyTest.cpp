#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"

namespace {

SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// F12 and the back-quote key go to the developer panel's toggle, once per press (a held key
// repeats nothing); a window without the toggle ignores them.
TEST(WindowInput, TheDeveloperKeysCallTheirToggleOncePerPress) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    engine::World world;
    int toggles = 0;
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    options.developerKey = [&toggles] { ++toggles; };
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    window.HandleEvent(KeyDown(SDLK_F12));
    window.HandleEvent(KeyDown(SDLK_BACKQUOTE));
    window.HandleEvent(KeyDown(SDLK_F12, true));
    window.HandleEvent(KeyDown(SDLK_1));
    EXPECT_EQ(toggles, 2);
  }
  {
    engine::World world;
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    window.HandleEvent(KeyDown(SDLK_F12));  // nothing to call, nothing happens
  }
  SDL_Quit();
}

}  // namespace
