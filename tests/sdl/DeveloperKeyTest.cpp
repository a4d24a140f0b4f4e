#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"
#include "support/DummyVideo.h"
#include "support/SdlEvents.h"

namespace {

// F12 and the back-quote key go to the developer panel's toggle, once per press (a held key
// repeats nothing); a window without the toggle ignores them.
TEST(WindowInput, TheDeveloperKeysCallTheirToggleOncePerPress) {
  const DummyVideo video;
  ASSERT_TRUE(video.Started()) << SDL_GetError();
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
    window.HandleEvent(KeyDownEvent(SDLK_F12));
    window.HandleEvent(KeyDownEvent(SDLK_BACKQUOTE));
    window.HandleEvent(KeyRepeatEvent(SDLK_F12));
    window.HandleEvent(KeyDownEvent(SDLK_1));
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
    window.HandleEvent(KeyDownEvent(SDLK_F12));  // nothing to call, nothing happens
  }
}

}  // namespace
