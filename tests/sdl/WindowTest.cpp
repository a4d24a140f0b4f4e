#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DemoScene.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyHandler.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "sdl/GameWindow.h"
#include "support/DummyVideo.h"
#include "support/QuietLog.h"
#include "support/SdlEvents.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::Vec2;
using engine::Vec3;

// A board container with a clickable tile in every cell, placed off-centre and scaled like a
// screen would, so the mapping has to go through the whole transform chain.
struct ClickBoard {
  // Cells lie 110 apart, 5 across and 8 along: x runs from -220 to 220 and y from -440 to 330,
  // before the board's own scale and offset. The click handlers keep a pointer to this object, so
  // it must not be moved or copied, and it must outlive the last click.
  explicit ClickBoard(engine::World& world) {
    board = world.CreateNode("board");
    board->SetLocalPosition({30, -120, 0});
    board->SetLocalScale(1.2f);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 5; ++column) {
        engine::Node* cell = world.CreateNode("cell", board);
        cell->SetLocalPosition({110.0f * column - 220, 110.0f * row - 440, 0});
        cell->SetSizeDelta({110, 110});
        cell->AddComponent<engine::Image>("tile");
        // Numbered row by row: row 3, column 2 is 3 * 5 + 2 = 17, and the last cell is 39.
        int index = row * 5 + column;
        cell->AddComponent<engine::Button>()->onClick += [this, index] { clicked = index; };
      }
    }
  }
  engine::Node* board = nullptr;
  // -1 means no cell was hit since the last reset.
  int clicked = -1;
};

// SDL carries mouse positions as whole pixels, so the point is rounded, which moves it by half a
// pixel at most. A which of 0 is an ordinary mouse, unlike SDL_TOUCH_MOUSEID, which marks mouse
// events made from touches.
SDL_Event MouseButton(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = static_cast<int>(std::lround(x));
  e.button.y = static_cast<int>(std::lround(y));
  return e;
}

struct WindowSize {
  int width;
  int height;
};

// A click at a cell centre lands on that cell in windows letterboxed either way.
TEST(WindowInput, AClickAtACellCentreHitsThatCellThroughTheLetterbox) {
  const QuietLog quietLog;
  const DummyVideo video;
  ASSERT_TRUE(video.Started()) << SDL_GetError();
  for (WindowSize size : {WindowSize{900, 900}, WindowSize{400, 1000}, WindowSize{540, 960}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    engine::World world;
    ClickBoard board(world);
    sdl::GameWindow::Options options;
    options.width = size.width;
    options.height = size.height;
    options.software = true;
    options.vsync = false;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    engine::CanvasFit fit = window.Fit();
    for (int index : {0, 4, 12, 35, 39}) {
      int row = index / 5;
      int column = index % 5;
      Vec2 world0 = board.board->TransformPoint({110.0f * column - 220, 110.0f * row - 440});
      Vec2 pixel = fit.CanvasToWindow(world0);
      board.clicked = -1;
      window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, pixel.x, pixel.y));
      window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, pixel.x, pixel.y));
      EXPECT_EQ(board.clicked, index);
    }
    // A finger tap goes the same way (positions 0..1 of the window).
    Vec2 cell17 =
        fit.CanvasToWindow(board.board->TransformPoint({110.0f * 2 - 220, 110.0f * 3 - 440}));
    SDL_Event finger{};
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = cell17.x / static_cast<float>(fit.windowWidth);
    finger.tfinger.y = cell17.y / static_cast<float>(fit.windowHeight);
    board.clicked = -1;
    finger.type = SDL_FINGERDOWN;
    window.HandleEvent(finger);
    finger.type = SDL_FINGERUP;
    window.HandleEvent(finger);
    EXPECT_EQ(board.clicked, 17);
    // A click on a letterbox bar (or outside the board) hits no cell.
    board.clicked = -1;
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 1, 1));
    EXPECT_EQ(board.clicked, -1);
  }
}

// Records the keys offered to it; takes all of them but Back, which goes on to the screen.
class KeyRecorder : public engine::Component, public engine::KeyHandler {
 public:
  // True takes the key and false passes it on. The key is noted first, so a Back shows both here
  // and in the input's onBack.
  bool OnKeyDown(engine::Key key) override {
    keys.push_back(key);
    return key != engine::Key::Back;
  }
  std::vector<engine::Key> keys;
};

TEST(WindowInput, KeysGoThroughTheEngineInputAndAnUntakenBackReachesTheScreen) {
  const DummyVideo video;
  ASSERT_TRUE(video.Started()) << SDL_GetError();
  {
    engine::World world;
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    engine::Node* screen = world.CreateNode("screen");
    screen->SetSizeDelta({1080, 1920});
    screen->AddComponent<engine::Image>();
    auto* recorder = screen->AddComponent<KeyRecorder>();
    int backs = 0;
    world.GetInput().onBack += [&] { ++backs; };

    using engine::Key;
    const struct {
      SDL_Keycode sdl;
      std::optional<Key> key;
    } table[] = {
        {SDLK_1, Key::Digit1},         {SDLK_5, Key::Digit5},      {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},         {SDLK_KP_1, Key::Digit1},   {SDLK_KP_5, Key::Digit5},
        {SDLK_KP_9, Key::Digit9},      {SDLK_KP_0, Key::Digit0},   {SDLK_RETURN, Key::Confirm},
        {SDLK_KP_ENTER, Key::Confirm}, {SDLK_SPACE, Key::Confirm}, {SDLK_ESCAPE, Key::Back},
        {SDLK_BACKSPACE, Key::Back},   {SDLK_AC_BACK, Key::Back},  {SDLK_a, std::nullopt},
        {SDLK_F1, std::nullopt},       {SDLK_TAB, Key::Next},      {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},      {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
    };
    std::vector<Key> expected;
    for (const auto& row : table) {
      EXPECT_EQ(sdl::GameWindow::KeyOf(row.sdl), row.key) << SDL_GetKeyName(row.sdl);
      window.HandleEvent(KeyDownEvent(row.sdl));
      if (row.key) expected.push_back(*row.key);
    }
    window.HandleEvent(KeyRepeatEvent(SDLK_2));  // a held key repeats nothing
    // ... but a held arrow walks on, and Shift turns Tab around.
    window.HandleEvent(KeyRepeatEvent(SDLK_DOWN));
    expected.push_back(Key::Down);
    SDL_Event shiftTab = KeyDownEvent(SDLK_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    window.HandleEvent(shiftTab);
    expected.push_back(Key::Previous);
    EXPECT_EQ(sdl::GameWindow::KeyOf(SDLK_TAB, true), Key::Previous);
    EXPECT_EQ(recorder->keys, expected);
    EXPECT_EQ(backs, 3);
  }
}

// A still screen draws once and then only ticks the world; an animation draws every frame.
TEST(WindowLoop, AStillScreenIsNotRedrawnButAnimationIs) {
  const DummyVideo video;
  ASSERT_TRUE(video.Started()) << SDL_GetError();
  {
    engine::World world;
    app::SceneSetup setup = app::DemoSetup();
    setup.registerScenes(world);
    ASSERT_TRUE(world.Scenes().LoadScene(app::kDemoBoardScene));
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    options.vsync = false;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(window.Step());
    EXPECT_FALSE(window.IsAnimating());
    std::int64_t drawn = window.FramesDrawn();
    EXPECT_GE(drawn, 1);
    for (int i = 0; i < 3; ++i)
      window.Step();
    EXPECT_EQ(window.FramesDrawn(), drawn);

    window.HandleEvent(KeyDownEvent(SDLK_3));  // launches a tile with a tween
    EXPECT_NE(world.FindNode("board")->Find("drop_17"), nullptr) << "row 3 of column 3";
    EXPECT_TRUE(window.IsAnimating());
    std::int64_t before = window.FramesDrawn();
    for (int i = 0; i < 4; ++i)
      window.Step();
    EXPECT_GE(window.FramesDrawn() - before, 3);
  }
}

// Finds a free X display number by its lock file.
int FreeDisplay() {
  for (int n = 97; n < 140; ++n) {
    // A number counts as free only if neither its lock file nor its socket exists; either one may
    // be there without the other. With 97 to 139 all in use the result is -1.
    if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
      return n;
    }
  }
  return -1;
}

std::string FindXvfb() {
  for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

// The real window on a real X server: opens, draws the demo, answers a close request.
TEST(WindowUnderX, OpensRendersAndClosesCleanly) {
  std::string xvfb = FindXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); skipping";
  int display = FreeDisplay();
  if (display < 0) GTEST_SKIP() << "no free X display number";
  std::string name = ":" + std::to_string(display);
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    // On success this never returns, as the child becomes the server. The list's closing null is
    // cast because a variadic call needs a real pointer there.
    execl(xvfb.c_str(), "Xvfb", name.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    // Reached only when the server could not be started. _exit skips the exit handlers and output
    // buffers copied from the test process, which would otherwise run or print twice.
    _exit(127);
  }
  // The server goes away however the test ends.
  struct ServerGuard {
    pid_t pid;
    // Runs also when an ASSERT leaves the test early. Waiting after the signal collects the child,
    // so no zombie process stays behind.
    ~ServerGuard() {
      unsetenv("DISPLAY");
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  } guard{server};
  std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  // The socket file is the sign that the server is up. 100 tries of 50 ms give it about five
  // seconds.
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";

  // Set before SDL_Init, because the x11 driver connects to the display named here.
  setenv("DISPLAY", name.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
  // The X and GL driver libraries keep allocations for the life of the process (some in JIT
  // memory no suppression can name); our own code is leak-checked by the off-screen tests.
  struct LeakCheckPause {
    // Between these two calls LeakSanitizer leaves this thread's allocations out of its report.
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
  } leakCheckPause;
#endif
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    engine::World world;
    app::SceneSetup setup = app::DemoSetup();
    setup.registerScenes(world);
    ASSERT_TRUE(world.Scenes().LoadScene(app::kDemoScene));
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), {});
    ASSERT_TRUE(window.Open());
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.Window(), &w, &h);
    EXPECT_GT(h, w) << "portrait";
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(window.Step());
    EXPECT_GE(window.FramesDrawn(), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before Run, which would otherwise go on looping with nobody to close the window.
    SDL_PushEvent(&quit);
    EXPECT_EQ(window.Run(), 0);  // returns once the close request is handled
  }
  SDL_Quit();
}

}  // namespace

// The window draws on its own surface; a new size brings a new surface, drawn whole.
TEST(WindowDrawing, AResizedWindowIsDrawnWholeOnItsNewSurface) {
  const QuietLog quietLog;
  const DummyVideo video;
  ASSERT_TRUE(video.Started()) << SDL_GetError();
  {
    engine::World world;
    engine::Node* backdrop = world.CreateNode("bg");
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    backdrop->AddComponent<engine::Image>("")->SetColor(engine::Color::FromRgb(0x305070));
    sdl::GameWindow::Options options;
    options.width = 270;
    options.height = 480;
    options.software = true;
    options.vsync = false;
    sdl::GameWindow window(world, world.GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    auto pixel = [&](int x, int y) {
      SDL_Surface* surface = SDL_GetWindowSurface(window.Window());
      Uint8 r = 0;
      Uint8 g = 0;
      Uint8 b = 0;
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        y * surface->pitch);
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      return (r << 16) | (g << 8) | b;
    };
    for (int i = 0; i < 3; ++i)
      window.Step();
    EXPECT_EQ(pixel(135, 240), 0x305070);
    const std::int64_t drawn = window.FramesDrawn();
    SDL_SetWindowSize(window.Window(), 600, 500);
    for (int i = 0; i < 3; ++i)
      window.Step();
    EXPECT_EQ(window.Fit().windowWidth, 600);
    EXPECT_GT(window.FramesDrawn(), drawn);
    EXPECT_EQ(pixel(300, 250), 0x305070);  // the canvas
    EXPECT_EQ(pixel(5, 250), 0x305070);    // a bar beside it
    EXPECT_EQ(pixel(594, 5), 0x305070);
  }
}
