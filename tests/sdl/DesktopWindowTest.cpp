// The window as a desktop player meets it: the mouse hovering the buttons, fullscreen on F11 and
// Alt+Enter, and the window's place handed back to be kept and restored onto a display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"
#include "support/DummyVideo.h"
#include "support/SdlEvents.h"

namespace {

// One report from the window's placementChanged callback.
struct Placement {
  engine::WindowRect rect;
  bool fullscreen = false;
};

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(video.Started()) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  }
  // The window was built on a reference to the world, so it goes first. Both go before the members
  // are destroyed, because saved is declared last and would otherwise vanish while the window that
  // reports into it still exists.
  void TearDown() override {
    window.reset();
    world.reset();
  }
  // A width or height that is zero or less becomes 270 x 480. The software and vsync settings and
  // the callback are overwritten whatever the test passed in. Returns whether the window opened,
  // which each test asserts before it uses the window.
  bool Open(sdl::GameWindow::Options options) {
    world = std::make_unique<engine::World>();
    options.width = options.width > 0 ? options.width : 270;
    options.height = options.height > 0 ? options.height : 480;
    options.software = true;
    options.vsync = false;
    // Reports are appended in order, so saved.back() is the latest placement.
    options.placementChanged = [this](const engine::WindowRect& rect, bool fullscreen) {
      saved.push_back({rect, fullscreen});
    };
    window = std::make_unique<sdl::GameWindow>(*world, world->GetResources().AssetsDir(), options);
    return window->Open();
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  const DummyVideo video;  // first made, last gone
  SDL_Rect display{};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<sdl::GameWindow> window;
  std::vector<Placement> saved;
};

TEST_F(DesktopWindow, TheMouseHoversAButtonWithoutPressingIt) {
  ASSERT_TRUE(Open({}));
  engine::Node* node = world->CreateNode("play");
  // On a canvas of 1080 x 1920 shown at 270 x 480 this is 100 x 50 window pixels, about x 85 to
  // 185 and y 215 to 265. The point 135, 240 lies inside it and 10, 10 outside.
  node->SetSizeDelta({400, 200});
  node->AddComponent<engine::Image>();
  auto* button = node->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  ASSERT_TRUE(window->Step());
  engine::FocusNavigator& focus = world->GetInput().Focus();
  // The window is 270 x 480: its centre is the canvas origin.
  window->HandleEvent(Motion(130, 245));
  window->HandleEvent(Motion(135, 240));
  ASSERT_TRUE(window->Step());
  EXPECT_EQ(focus.Hovered(), button);
  EXPECT_TRUE(window->IsAnimating()) << "the light is drawn at once, not at the next idle tick";
  window->HandleEvent(Motion(10, 10));
  ASSERT_TRUE(window->Step());
  EXPECT_EQ(focus.Hovered(), nullptr);
  // Hovers the button again so that the leave event has something to clear; otherwise the last
  // check would pass without it.
  window->HandleEvent(Motion(135, 240));
  ASSERT_TRUE(window->Step());
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  window->HandleEvent(leave);
  // No Step runs in between: leaving the window has to clear the hover while the event is handled.
  EXPECT_EQ(focus.Hovered(), nullptr);
  EXPECT_EQ(clicks, 0);
}

// Records the keys offered to it and takes them all.
class KeyLog : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override {
    keys.push_back(key);
    return true;
  }
  std::vector<engine::Key> keys;
};

TEST_F(DesktopWindow, AControllersButtonsArriveAsTheGamesKeys) {
  ASSERT_TRUE(Open({}));
  engine::Node* screen = world->CreateNode("screen");
  screen->SetSizeDelta({1080, 1920});
  screen->AddComponent<engine::Image>();
  auto* log = screen->AddComponent<KeyLog>();
  auto button = [&](Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    window->HandleEvent(e);
  };
  using engine::Key;
  for (Uint8 which : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_X}) {
    button(which, true);
    button(which, false);
  }
  // Seven buttons give six keys: B and Start both arrive as Back, and X produces none. The
  // releases add nothing either, since only key presses are logged.
  EXPECT_EQ(log->keys, (std::vector<Key>{Key::Confirm, Key::Back, Key::Back, Key::Left, Key::Down,
                                         Key::Next}));
}

TEST_F(DesktopWindow, F11AndAltEnterToggleFullscreenAndEachToggleIsKept) {
  ASSERT_TRUE(Open({}));
  EXPECT_FALSE(window->IsFullscreen());
  window->HandleEvent(KeyDownEvent(SDLK_F11));
  EXPECT_TRUE(window->IsFullscreen());
  // Must hold before back() is called, which is undefined on an empty vector.
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(saved.back().fullscreen);
  // The windowed place survives fullscreen.
  EXPECT_EQ(saved.back().rect.width, 270);
  EXPECT_EQ(saved.back().rect.height, 480);
  window->HandleEvent(KeyDownEvent(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(window->IsFullscreen());
  // The last report said fullscreen, so this passes only if leaving it was reported too.
  EXPECT_FALSE(saved.back().fullscreen);
  // Enter alone is the game's Confirm, never a toggle.
  window->HandleEvent(KeyDownEvent(SDLK_RETURN));
  EXPECT_FALSE(window->IsFullscreen());
}

TEST_F(DesktopWindow, AStartFullscreenIsReportedAsFullscreenAtQuit) {
  sdl::GameWindow::Options options;
  options.fullscreen = true;
  options.placement = engine::WindowRect{20, 30, 300, 540};
  // No event here asks the window to quit, so the frame limit is what lets Run return.
  options.maxFrames = 2;
  ASSERT_TRUE(Open(options));
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(window->Run(), 0);
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(saved.back().fullscreen);
  // The rectangle is still the windowed one given in the options, not the size of the fullscreen
  // window.
  EXPECT_EQ(saved.back().rect, (engine::WindowRect{20, 30, 300, 540}));
}

TEST_F(DesktopWindow, ARememberedPlaceOffTheDisplayOpensOnIt) {
  sdl::GameWindow::Options options;
  // Wrong in three ways: it starts 500 pixels past the right edge, lies far above the top and is
  // much taller than the display. On a display 1024 wide at x 0, x would be 1524. Only the width
  // of 300 is usable, and it must come back unchanged.
  options.placement = engine::WindowRect{display.x + display.w + 500, -4000, 300, 100000};
  options.maxFrames = 2;
  ASSERT_TRUE(Open(options));
  // Taken before Run so that it can be compared with what is reported at the end: the corrected
  // place is kept, not the one asked for.
  const engine::WindowRect placed = window->WindowedPlacement();
  EXPECT_EQ(placed.width, 300);
  EXPECT_LE(placed.height, display.h);
  EXPECT_GE(placed.x, display.x);
  EXPECT_LE(placed.x + placed.width, display.x + display.w);
  EXPECT_GE(placed.y, display.y);
  EXPECT_LE(placed.y + placed.height, display.y + display.h);
  EXPECT_EQ(window->Run(), 0);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back().rect, placed);
  EXPECT_FALSE(saved.back().fullscreen);
}

}  // namespace
