// Fullscreen on an X server with no window manager: nothing answers the request, so the window
// itself has to cover the display, and going back has to bring its own size back. What the
// player sees is the part of the window's surface the X window really shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"
#include "support/QuietLog.h"
#include "support/SdlEvents.h"
#include "support/XServer.h"
#include "support/XWindowGeometry.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr Uint32 kBackdrop = 0x305070;
constexpr Uint32 kMarker = 0xE0A020;

// Gives the pixel as 0xRRGGBB whatever the surface's channel order, so it compares directly with
// kBackdrop and kMarker. Rows are stepped by pitch in bytes, as a row may be padded, and each
// pixel is read as four bytes. A missing surface or a point past the right or bottom edge gives 0,
// which equals neither constant; x and y must not be negative.
Uint32 SurfacePixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || x >= surface->w || y >= surface->h) return 0;
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    y * surface->pitch);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(row[x], surface->format, &r, &g, &b);
  return (r << 16) | (g << 8) | b;
}

struct ToggleCase {
  const char* name;
  bool startFullscreen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ToggleCase& c, std::ostream* out) {
  *out << c.name;
}

class FullscreenWithoutWindowManager : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(FullscreenWithoutWindowManager, EachToggleShowsTheWholeCanvasAtTheWindowsRealSize) {
#if !defined(UPMERGE_HAVE_X11)
  GTEST_SKIP() << "built without X";
#endif
  const char* xvfb = "/usr/bin/Xvfb";
  if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
  const XServer server(xvfb);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  // Has to be set before SDL_Init, which is when the x11 driver connects to the display.
  setenv("DISPLAY", server.Display().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
  // The X libraries keep allocations for the life of the process.
  struct LeakCheckPause {
    // Allocations made between the two calls stay out of the leak report. The destructor turns the
    // check on again even when a failed ASSERT leaves the test early.
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
  } leakCheckPause;
#endif
  const QuietLog quietLog;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct VideoGuard {
    // Locals are destroyed in reverse order: the window and world at the end of the inner block,
    // then SDL here, and the XServer object last, so SDL closes its connection first.
    ~VideoGuard() {
      SDL_Quit();
      unsetenv("DISPLAY");
    }
  } videoGuard;
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  const XWindowGeometry fullRect{display.x, display.y, display.w, display.h};
  {
    engine::World world;
    engine::Node* backdrop = world.CreateNode("backdrop");
    // Anchors at both corners with no size delta stretch the backdrop over its whole parent, so a
    // miss of the marker reads as a different colour.
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    backdrop->AddComponent<engine::Image>("")->SetColor(engine::Color::FromRgb(kBackdrop));
    engine::Node* marker = world.CreateNode("marker");
    marker->SetSizeDelta({200, 200});  // at the canvas centre
    marker->AddComponent<engine::Image>("")->SetColor(engine::Color::FromRgb(kMarker));
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    options.vsync = false;
    options.fullscreen = GetParam().startFullscreen;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());

    // A failed ASSERT in here returns from the lambda alone, so the test body still goes on to the
    // next toggle.
    auto expectShownWhole = [&](const char* when) {
      SCOPED_TRACE(when);
      // The size changes come back as events: a few passes of the loop take them and draw.
      for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(window.Step());
      const XWindowGeometry shown = ShownGeometry(window.Window());
      // In fullscreen the position counts as well as the size; windowed, the size alone is
      // compared.
      if (window.IsFullscreen()) {
        EXPECT_EQ(shown, fullRect);
      } else {
        EXPECT_EQ(shown.width, 270);
        EXPECT_EQ(shown.height, 480);
      }
      // Asked for anew at each check, because SDL invalidates the old surface when the window
      // changes size.
      SDL_Surface* surface = SDL_GetWindowSurface(window.Window());
      ASSERT_NE(surface, nullptr);
      EXPECT_EQ(surface->w, shown.width);
      EXPECT_EQ(surface->h, shown.height);
      EXPECT_EQ(window.Fit().windowWidth, shown.width);
      EXPECT_EQ(window.Fit().windowHeight, shown.height);
      // For the 270 x 480 window this reads (135, 240). A surface drawn for another size would put
      // the marker's centre elsewhere.
      EXPECT_EQ(SurfacePixel(window.Window(), shown.width / 2, shown.height / 2), kMarker)
          << "the canvas centre at the centre of what is shown";
    };
    // The Windowed case enters, leaves and enters fullscreen again; the Fullscreen case leaves,
    // enters and leaves. Both keys, F11 and Alt+Return, drive the same state, so the second undoes
    // the first.
    expectShownWhole("opened");
    EXPECT_EQ(window.IsFullscreen(), GetParam().startFullscreen);
    window.HandleEvent(KeyDownEvent(SDLK_F11));
    EXPECT_NE(window.IsFullscreen(), GetParam().startFullscreen);
    expectShownWhole("first toggle");
    window.HandleEvent(KeyDownEvent(SDLK_RETURN, KMOD_LALT));
    EXPECT_EQ(window.IsFullscreen(), GetParam().startFullscreen);
    expectShownWhole("second toggle");
    window.HandleEvent(KeyDownEvent(SDLK_F11));
    expectShownWhole("third toggle");
  }
}

// The names end up in the test names, so they must be unique and hold letters and digits alone.
INSTANTIATE_TEST_SUITE_P(Start, FullscreenWithoutWindowManager,
                         ::testing::Values(ToggleCase{"Windowed", false},
                                           ToggleCase{"Fullscreen", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
