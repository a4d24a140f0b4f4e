/*
 * Opens an SDL window for the engine's world and runs the loop that feeds it. Each Step waits for
 * events until a frame is due, hands them to the world's input, runs one world frame and paints
 * only if the number from Prepare changed or m_dirty is set. Painting goes either through a
 * renderer that redraws whole frames or onto the window's own surface, where only changed
 * rectangles are sent; m_onSurface tells which. Resizing goes through RenewOutput, which rebuilds
 * the surface renderer when there is one and then the fit that pointer positions are converted
 * with. Open has to succeed first, since Step returns false without a renderer.
 */
#include "sdl/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/FocusNavigator.h"
#include "engine/Log.h"
#include "engine/ParticleBurst.h"
#include "engine/Platform.h"
#include "engine/RoutineRunner.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "sdl/NodeRenderer.h"
#include "sdl/RendererChoice.h"
#include "sdl/SdlControllers.h"
#include "sdl/SdlHaptics.h"
#include "sdl/WindowManagerCheck.h"

namespace sdl {
namespace {

constexpr std::uint64_t kAnimatedFrameMs = 16;  // when no vsync paces the loop
constexpr std::uint64_t kRoutineFrameMs = 33;   // only timed routines and delayed calls waiting
// Only endless pulses: ten pictures a second keep a slow breathing smooth enough, and each is
// a repaint of the pulse and of everything drawn over it.
constexpr std::uint64_t kAmbientFrameMs = 100;
constexpr std::uint64_t kIdleFrameMs = 100;     // nothing moves: timers still tick
constexpr std::uint64_t kRestingFrameMs = 250;  // resting (restAfterMs): input wakes the loop
// Counted from the last press or release: a click at 5000 ms keeps IsAnimating true until 5600.
constexpr std::uint64_t kInputGraceMs = 600;    // clicks often start scene loads and popups
// In seconds. After a 3 s stall the world advances by 0.25 s, not by one 3 s step.
constexpr double kMaxFrameDelta = 0.25;
constexpr std::uint64_t kPlacementSettleMs = 1000;  // a drag of the window stores once
// In window points: the smallest size the player can drag to, and the lower bound given to
// PlaceWindow for a remembered size.
constexpr int kMinimumWidth = 270;
constexpr int kMinimumHeight = 480;

// A display whose bounds cannot be read is left out, so a position in the result need not be SDL's
// display index. A negative count from SDL gives an empty list.
std::vector<engine::WindowRect> UsableDisplays() {
  std::vector<engine::WindowRect> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    // The usable bounds leave out taskbars and docks; the full bounds stand in when SDL cannot
    // tell them.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      displays.push_back({r.x, r.y, r.w, r.h});
  }
  return displays;
}

}  // namespace

std::optional<engine::Key> GameWindow::KeyOf(int sdlKeyCode, bool shift) {
  const SDL_Keycode key = sdlKeyCode;
  switch (key) {
    case SDLK_LEFT:
      return engine::Key::Left;
    case SDLK_RIGHT:
      return engine::Key::Right;
    case SDLK_UP:
      return engine::Key::Up;
    case SDLK_DOWN:
      return engine::Key::Down;
    case SDLK_TAB:
      return shift ? engine::Key::Previous : engine::Key::Next;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return engine::Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return engine::Key::Confirm;
    case SDLK_KP_0:
      return engine::Key::Digit0;
    default:
      break;
  }
  // The number row's codes are consecutive characters, so SDLK_7 minus SDLK_0 is 7.
  if (key >= SDLK_0 && key <= SDLK_9) return engine::DigitKey(static_cast<int>(key - SDLK_0));
  // The keypad's 1-9 are consecutive codes; its 0 follows them.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return engine::DigitKey(1 + static_cast<int>(key - SDLK_KP_1));
  return std::nullopt;
}

// Makes no SDL call; that work waits for Open. The world is kept by reference and has to outlive
// the window.
GameWindow::GameWindow(engine::World& world, std::string assetsDir, Options options)
    : m_world(world), m_assetsDir(std::move(assetsDir)), m_options(std::move(options)) {}

// Tears down in reverse order of dependence: the frame and the node renderer were built on
// m_renderer, and the renderer on the window. Video is shut down last, and only if Open started
// it.
GameWindow::~GameWindow() {
  m_controllers.reset();
  m_frame.reset();
  m_nodeRenderer.reset();
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The hints come first because SDL reads them when it makes the window, the textures and the touch
// events. After a failure, whatever was already made stays in the members for the destructor to
// release.
bool GameWindow::Open() {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Touch arrives as finger events; the synthetic mouse copies would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // If video already runs, its starter keeps charge of it and m_ownsVideo stays false, so closing
  // this window leaves it running.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      engine::Log::Error(std::string("Cannot start video: ") + SDL_GetError());
      return false;
    }
    m_ownsVideo = true;
  }
  int width = m_options.width;
  int height = m_options.height;
  // One missing dimension replaces both. The height is nine tenths of the usable height, at most
  // 960, and the width 9/16 of it: 800 usable points give 405 x 720, and 1080 give 540 x 960.
  if (width <= 0 || height <= 0) {
    height = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
      height = std::min(960, usable.h * 9 / 10);
    }
    width = height * 9 / 16;
  }
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (m_options.placement) {
    const std::vector<engine::WindowRect> displays = UsableDisplays();
    // A result replaces position and size together; with none, the centred default stands.
    if (const auto placed =
            engine::PlaceWindow(*m_options.placement, displays, kMinimumWidth, kMinimumHeight)) {
      x = placed->x, y = placed->y, width = placed->width, height = placed->height;
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_window = SDL_CreateWindow(m_options.title.c_str(), x, y, width, height, flags);
  if (m_window == nullptr) {
    engine::Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(m_window, kMinimumWidth, kMinimumHeight);
  // Fullscreen from the start still leaves the window at its windowed place.
  m_windowed = {x, y, width, height};
  // A centred window was asked for with SDL's placeholder, not coordinates, so the real position
  // is read back. When fullscreen the placeholder may stay in m_windowed, which
  // SDL_SetWindowPosition accepts later as well.
  if (!IsFullscreen()) SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
  // The window was created with the fullscreen flag. Where the desktop does not act on it, the
  // flag is dropped and EnterFullscreen covers the display instead.
  if (IsFullscreen() && !DesktopTakesFullscreen(m_window)) {
    SDL_SetWindowFullscreen(m_window, 0);
    EnterFullscreen();
  }
  m_controllers = std::make_unique<SdlControllers>();
  if (!CreateRenderer()) return false;
  UpdateFit();
  m_lastTicks = SDL_GetTicks64();
  m_nextFrameDue = m_lastTicks;
  return true;
}

// Tries up to three ways in turn: an accelerated renderer if one is chosen, then the window's
// surface, then whatever SDL can make. A null m_renderer after one step is what leads into the
// next, and the node renderer is built last on the one that remains.
bool GameWindow::CreateRenderer() {
  const MachineGraphics machine = ReadMachineGraphics();
  if (!machine.override.empty() && !IsKnownRendererOverride(machine.override)) {
    engine::Log::Warning("UPMERGE_RENDERER=" + machine.override +
                         " is neither software nor accelerated; choosing by the machine");
  }
  // Options::software wins over both the environment's override and the machine's own choice.
  const RendererKind kind = m_options.software ? RendererKind::Software : ChooseRenderer(machine);
  if (kind == RendererKind::Accelerated) {
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | (m_options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m_renderer = SDL_CreateRenderer(m_window, -1, flags);
    // The driver's name can be asked only after the renderer exists, because its OpenGL context
    // comes with it.
    const std::string glRenderer = m_renderer != nullptr ? OpenGlRendererName() : std::string();
    if (IsCpuRasteriser(glRenderer) && machine.override.empty()) {
      engine::Log::Info("OpenGL draws on the CPU here (" + glRenderer +
                        "); using the software renderer");
      // SDL does not let a window's surface be combined with a renderer made for the window, so
      // this one goes before CreateSurfaceRenderer asks for the surface.
      SDL_DestroyRenderer(m_renderer);
      m_renderer = nullptr;
    }
  }
  if (m_renderer == nullptr && !CreateSurfaceRenderer()) {
    // No window surface of its own (some video drivers): any renderer SDL can make, whole
    // frames each time.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer == nullptr) {
      engine::Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
      return false;
    }
  }
  m_nodeRenderer = std::make_unique<NodeRenderer>(m_renderer, m_assetsDir);
  if (m_onSurface) m_nodeRenderer->UseStillLayer(m_surface->format->format);
  return true;
}

bool GameWindow::CreateSurfaceRenderer() {
  // The window's own pixels, kept between frames, so that only what changed is repainted and
  // sent to the display. Without this hint SDL would back the surface with an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The surface belongs to the window: SDL frees it on a resize or with the window, so it is never
  // freed here.
  m_surface = SDL_GetWindowSurface(m_window);
  if (m_surface == nullptr) return false;
  m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  m_onSurface = m_renderer != nullptr;
  return m_onSurface;
}

std::string GameWindow::OpenGlRendererName() const {
  SDL_RendererInfo info;
  // Comparing six characters accepts "opengl", "opengles" and "opengles2" alike; other drivers
  // give an empty name.
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || info.name == nullptr ||
      std::string_view(info.name).substr(0, 6) != "opengl") {
    return {};
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // Fetched through SDL, so the program need not link against OpenGL itself. The call needs a
  // current context, which the renderer just created provides.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

void GameWindow::RecreateSurfaceRenderer() {
  // A resized window has a new surface; the textures of the old renderer go with it.
  m_nodeRenderer.reset();
  SDL_DestroyRenderer(m_renderer);
  m_renderer = nullptr;
  if (!CreateSurfaceRenderer()) {
    engine::Log::Error(std::string("Cannot renew the window's renderer: ") + SDL_GetError());
    return;
  }
  m_nodeRenderer = std::make_unique<NodeRenderer>(m_renderer, m_assetsDir);
  m_nodeRenderer->UseStillLayer(m_surface->format->format);
}

void GameWindow::RenewOutput() {
  // A resized window frees its surface (a new one may come at the same address): the renderer
  // that drew on it goes first, then a new one takes the new surface.
  if (m_onSurface) RecreateSurfaceRenderer();
  // Comes after the renderer is renewed because it reads the output size from it. It also sets
  // m_dirty, so the new size is painted even if the world stands still.
  UpdateFit();
}

void GameWindow::UpdateFit() {
  if (m_renderer == nullptr) return;
  int pw = 0;
  int ph = 0;
  SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(m_window, &ww, &wh);
  // Pixels per window point: an output 1080 pixels wide in a window of 540 points gives 2. A
  // window without width falls back to 1 and avoids a division by zero.
  m_pixelsPerPoint = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  // Kept at 1 or more, so the fit is never computed for an output of no size.
  m_outputWidth = std::max(pw, 1);
  m_outputHeight = std::max(ph, 1);
  // The frame is used only where whole frames are drawn, because Present calls its Begin and End
  // on that path alone. It is made once and can keep m_renderer, since only the surface renderer
  // is ever replaced.
  if (m_options.safeArea && !m_onSurface) {
    if (!m_frame) m_frame = std::make_unique<SafeAreaFrame>(m_renderer);
    SafeAreaFrame::Insets insets = m_options.safeArea();
    const auto pixels = [this](int points) {
      return static_cast<int>(std::lround(static_cast<float>(points) * m_pixelsPerPoint));
    };
    // Insets come in window points and Place works in output pixels: 44 points at a density of 3
    // become 132.
    insets = {pixels(insets.top), pixels(insets.right), pixels(insets.bottom), pixels(insets.left)};
    m_fit = m_frame->Place(m_outputWidth, m_outputHeight, insets);
  } else {
    m_fit.windowWidth = m_outputWidth;
    m_fit.windowHeight = m_outputHeight;
  }
  m_dirty = true;
}

// Mouse events count in points, the fit in pixels: at a density of 2, the point (100, 200) is
// looked up as pixel (200, 400).
engine::Vec2 GameWindow::WindowPointToCanvas(float x, float y) const {
  return OutputToCanvas(x * m_pixelsPerPoint, y * m_pixelsPerPoint);
}

engine::Vec2 GameWindow::OutputToCanvas(float x, float y) const {
  // With a frame, m_fit describes the area Place chose and not the whole output, so the point is
  // first moved into that area's coordinates.
  if (m_frame) return m_fit.WindowToCanvas(m_frame->ToFitX(x), m_frame->ToFitY(y));
  return m_fit.WindowToCanvas(x, y);
}

bool GameWindow::IsFullscreen() const {
  if (m_window == nullptr) return false;
  // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test recognises
  // both kinds.
  return m_coveringDisplay || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The output is renewed at once instead of waiting for a size event, and the new state is stored
// without the settling delay.
void GameWindow::ToggleFullscreen() {
  if (IsFullscreen()) {
    LeaveFullscreen();
  } else {
    EnterFullscreen();
  }
  RenewOutput();
  SavePlacement();
}

void GameWindow::EnterFullscreen() {
  if (DesktopTakesFullscreen(m_window)) {
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Nobody would answer the request: the window covers its display itself, with no frame to hide.
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &bounds) != 0) return;
  // Set before the window is moved and resized, so NotePlacement ignores the events that follow
  // and m_windowed keeps the place to return to.
  m_coveringDisplay = true;
  SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
  SDL_SetWindowSize(m_window, bounds.w, bounds.h);
}

void GameWindow::LeaveFullscreen() {
  if (m_coveringDisplay) {
    m_coveringDisplay = false;
  } else {
    SDL_SetWindowFullscreen(m_window, 0);
  }
  // The windowed place is set again rather than awaited: a desktop that never took the
  // fullscreen sends no change back, and SDL would keep the display's size.
  SDL_SetWindowSize(m_window, m_windowed.width, m_windowed.height);
  SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
}

void GameWindow::NotePlacement() {
  // Fullscreen and maximised sizes are the display's; the windowed place is what comes back.
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  if (m_coveringDisplay) return;
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  engine::WindowRect now;
  SDL_GetWindowPosition(m_window, &now.x, &now.y);
  SDL_GetWindowSize(m_window, &now.width, &now.height);
  // Events that report an unchanged place neither mark it for storing nor restart the delay.
  if (now == m_windowed) return;
  m_windowed = now;
  m_placementDirty = true;
  // Each change restarts the delay: with changes at 5000 and 5400 ms, the place is stored at the
  // first pass from 6400 on.
  m_placementChangedAt = SDL_GetTicks64();
}

void GameWindow::SavePlacement() {
  m_placementDirty = false;
  if (m_window != nullptr && m_options.placementChanged)
    m_options.placementChanged(m_windowed, IsFullscreen());
}

// Events and held-direction repeats are both stamped with this clock, so the controllers can
// compare their times.
double GameWindow::Seconds() const {
  return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

void GameWindow::RouteKeys(const std::vector<engine::Key>& keys) {
  for (engine::Key key : keys)
    m_world.GetInput().KeyDown(key);
}

bool GameWindow::IsAnimating() const {
  if (m_mouseDown || m_world.GetInput().IsPointerDown()) return true;
  if (m_controllers && m_controllers->IsHoldingDirection()) return true;
  if (SDL_GetTicks64() < m_busyUntil) return true;
  // Endless tweens are left out here; PeriodNow counts them with true and gives them the slower
  // ambient rate.
  if (m_world.Tweens().CountPlaying(false) > 0) return true;
  // Left for last because it searches the world for components, while the checks above can answer
  // without that.
  for (const engine::ParticleBurst* burst : m_world.FindComponents<engine::ParticleBurst>()) {
    if (burst->IsPlaying()) return true;
  }
  return false;
}

void GameWindow::HandleEvent(const SDL_Event& event) {
  engine::Input& input = m_world.GetInput();
  switch (event.type) {
    case SDL_QUIT:
      m_quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          RenewOutput();
          NotePlacement();
          break;
        case SDL_WINDOWEVENT_MOVED:
          NotePlacement();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // Drops a hover still waiting for this pass; otherwise Step would apply it after
          // PointerLeft, with the mouse already outside.
          m_hoverDue = false;
          input.PointerLeft();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          m_dirty = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          m_world.GetPlatform().applicationPaused.Raise(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          m_dirty = true;
          m_world.GetPlatform().applicationPaused.Raise(false);
          // HandleEvent can be called before Open, when there is no node renderer yet.
          if (m_nodeRenderer) m_nodeRenderer->Invalidate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The release may go to another window, so the press is cancelled now instead of staying
          // held. With m_mouseDown cleared, a late button-up is ignored.
          if (input.IsPointerDown()) input.PointerCancel();
          m_mouseDown = false;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Leaves m_mouseDown alone, so a right click during a left press does not end that press.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT) {
        input.SecondaryClick(WindowPointToCanvas(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y)));
        break;
      }
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      m_mouseDown = true;
      input.PointerDown(WindowPointToCanvas(static_cast<float>(event.button.x),
                                            static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      // The event carries the cursor's position as it was when the wheel turned; older SDL can
      // only tell where the mouse is now.
      const int x = event.wheel.mouseX;
      const int y = event.wheel.mouseY;
#else
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
#endif
      // A flipped wheel reports the opposite sign, so -1.5 becomes 1.5. The precise value keeps
      // the fractions that touchpads send.
      const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                            : event.wheel.preciseY;
      input.Wheel(WindowPointToCanvas(static_cast<float>(x), static_cast<float>(y)), notches);
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Without a press only the latest position is kept: forty motions in one pass lead to a
      // single PointerHover in Step.
      if (!m_mouseDown) {
        m_hoverDue = true;
        m_hoverAt = WindowPointToCanvas(static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y));
        break;
      }
      input.PointerMove(WindowPointToCanvas(static_cast<float>(event.motion.x),
                                            static_cast<float>(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // The press began elsewhere or was cancelled when focus was lost, so there is nothing to
      // release.
      if (!m_mouseDown) break;
      m_mouseDown = false;
      input.PointerUp(WindowPointToCanvas(static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 of the window; pointer ids above the mouse's 0.
      engine::Vec2 p = OutputToCanvas(event.tfinger.x * static_cast<float>(m_outputWidth),
                                      event.tfinger.y * static_cast<float>(m_outputHeight));
      // The low 16 bits plus one: finger 0 becomes pointer 1 and stays apart from the mouse.
      int id = 1 + static_cast<int>(event.tfinger.fingerId & 0xffff);
      if (event.type == SDL_FINGERDOWN) input.PointerDown(p, id);
      if (event.type == SDL_FINGERMOTION) input.PointerMove(p, id);
      if (event.type == SDL_FINGERUP) input.PointerUp(p, id);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      // Tested before KeyOf, which would turn Alt+Enter into Confirm. Repeats are swallowed, so a
      // held key toggles once.
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (event.key.repeat == 0) ToggleFullscreen();
        break;
      }
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      const std::optional<engine::Key> routed = KeyOf(key, shift);
      // Held arrows and Tab repeat as the system repeats keys; nothing else does.
      if (event.key.repeat != 0 && !(routed && engine::IsNavigationKey(*routed))) break;
      // Comes after the repeat check, so holding the key calls the handler once.
      if ((key == SDLK_F12 || key == SDLK_BACKQUOTE) && m_options.developerKey) {
        m_options.developerKey();
        break;
      }
      if (routed) input.KeyDown(*routed);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (m_haptics != nullptr) m_haptics->HandleEvent(event);
      if (m_controllers) RouteKeys(m_controllers->HandleEvent(event, Seconds()));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (m_controllers) RouteKeys(m_controllers->HandleEvent(event, Seconds()));
      break;
    default:
      break;
  }
  // Plain mouse motion and stick movement are not listed: neither should hold the full rate by
  // itself, and a held direction is covered by IsHoldingDirection.
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
      event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_KEYDOWN ||
      event.type == SDL_CONTROLLERBUTTONDOWN) {
    m_busyUntil = SDL_GetTicks64() + kInputGraceMs;
  }
}

void GameWindow::Present() {
  if (!m_onSurface) {
    // A GPU repaints the whole frame faster than it could keep track of pieces of it.
    const bool framed = m_frame && m_frame->Begin();
    m_nodeRenderer->Render();
    if (framed) m_frame->End();
    SDL_RenderPresent(m_renderer);  // paced by vsync when it is on
    return;
  }
  // Something outside the node tree changed, such as the size or an exposed window, so the kept
  // pixels cannot be relied on and everything is repainted.
  if (m_dirty) m_nodeRenderer->Invalidate();
  const std::vector<SDL_Rect>& painted = m_nodeRenderer->RenderChanges();
  // SDL queues drawing commands; they have to reach the surface before its rectangles are sent to
  // the display.
  SDL_RenderFlush(m_renderer);
  if (!painted.empty()) {
    SDL_UpdateWindowSurfaceRects(m_window, painted.data(), static_cast<int>(painted.size()));
  }
}

void GameWindow::ReportFirstFrame() {
  // The start-up benchmark times process start to this line.
  const char* report = SDL_getenv("UPMERGE_REPORT_FIRST_FRAME");
  // Unset, empty or starting with 0 means off. The flush lets a process reading stderr see the
  // line at once.
  if (report != nullptr && *report != '\0' && *report != '0') {
    std::fputs("upmerge: first frame presented\n", stderr);
    std::fflush(stderr);
  }
}

// The first case that applies wins: with an endless pulse playing and a routine waiting, the
// period is 100 ms. While resting the pulse is skipped, leaving 33 ms if something waits and 250
// if nothing does.
std::uint64_t GameWindow::PeriodNow(bool animating) const {
  if (animating) return kAnimatedFrameMs;
  if (!m_resting && m_world.Tweens().CountPlaying(true) > 0) return kAmbientFrameMs;
  const bool waiting = m_world.Routines().Count() > 0 || m_world.Tweens().CountWaiting() > 0;
  if (waiting) return kRoutineFrameMs;
  return m_resting ? kRestingFrameMs : kIdleFrameMs;
}

std::uint64_t GameWindow::DueAt(std::uint64_t now, bool animating) const {
  // The first frame is drawn as soon as the window is there.
  if (m_frames == 0) return now;
  // The later of two times, though the period counts only when nothing animates. After a frame at
  // 1000 ms with the next due at 1016, an idle screen waits until 1100, and an animating one until
  // 1016.
  return std::max(m_nextFrameDue, m_lastTicks + (animating ? 0 : PeriodNow(animating)));
}

int GameWindow::MillisecondsToNextPass() const {
  const bool animating = IsAnimating();
  if (animating) return 0;
  const std::uint64_t now = SDL_GetTicks64();
  const std::uint64_t due = DueAt(now, animating);
  // The comparison protects the unsigned subtraction, which would wrap to a huge wait for a frame
  // already overdue.
  return due > now ? static_cast<int>(due - now) : 0;
}

void GameWindow::UpdateRest(std::uint64_t now, bool animating) {
  if (m_options.restAfterMs <= 0) return;
  // Zero means no pass has been timed yet, so the count starts at the first one. With restAfterMs
  // at 5000 and the last movement at 20000, rest begins at the first pass from 25000 on.
  if (animating || m_lastMovedAt == 0) m_lastMovedAt = now;
  const bool rest = now - m_lastMovedAt >= static_cast<std::uint64_t>(m_options.restAfterMs);
  if (rest != m_resting) {
    m_resting = rest;
    // Called only when the state flips, so the loops are held once and let go once.
    m_world.Tweens().HoldEndless(rest);
  }
}

bool GameWindow::Step() {
  if (m_renderer == nullptr) return false;
  std::uint64_t now = SDL_GetTicks64();
  bool animating = IsAnimating();
  const std::uint64_t period = PeriodNow(animating);
  const std::uint64_t due = DueAt(now, animating);
  SDL_Event event;
  int timeout = due > now ? static_cast<int>(due - now) : 0;
#ifdef __EMSCRIPTEN__
  // In the page each pass is the browser's frame callback; waiting there would stall the page.
  timeout = 0;
#endif
  // The first event ends the wait and the rest are drained with it, so all input already queued
  // reaches the same frame.
  if (SDL_WaitEventTimeout(&event, timeout) != 0) {
    HandleEvent(event);
    while (SDL_PollEvent(&event) != 0)
      HandleEvent(event);
  }
  // Runs after every queued event, so m_hoverAt is the newest position and a press or leave has
  // already been applied.
  if (m_hoverDue) {
    m_hoverDue = false;
    engine::FocusNavigator& focus = m_world.GetInput().Focus();
    const engine::Component* was = focus.Hovered();
    m_world.GetInput().PointerHover(m_hoverAt);
    // A light that came or went is drawn now rather than at the next idle tick.
    if (focus.Hovered() != was) m_busyUntil = SDL_GetTicks64() + kAnimatedFrameMs * 3;
  }
  if (m_controllers) RouteKeys(m_controllers->TakeRepeats(Seconds()));
  // Polled before the check for a due frame, so a stop request is seen even on passes that draw
  // nothing.
  if (m_options.stopRequested && m_options.stopRequested()) m_quit = true;
  if (m_quit || m_world.GetPlatform().System().QuitRequested()) return false;
  now = SDL_GetTicks64();
  if (m_placementDirty && now - m_placementChangedAt >= kPlacementSettleMs) SavePlacement();
  // An event may arrive before the frame is due; input is applied at once and the frame waits.
  if (now < due && !IsAnimating()) return true;

  // The first frame follows window and scene set-up, whose time is no part of the game's.
  double dt = m_frames == 0 ? 1.0 / 60
                            : std::clamp(static_cast<double>(now - m_lastTicks) / 1000.0, 0.0,
                                         kMaxFrameDelta);
  // Moved only when a frame really runs, so time spent in passes that returned early is counted in
  // the next dt.
  m_lastTicks = now;
  // Before the world's frame, so loops that are held or released already behave that way in it.
  UpdateRest(now, IsAnimating());
  m_world.Frame(dt);
  ++m_frames;

  std::uint64_t print = m_nodeRenderer->Prepare(m_world, m_fit);
  // presentHeld is asked only when there is something new to show. The world has already advanced;
  // only the picture is kept back.
  if ((print != m_lastPrint || m_dirty) && m_options.presentHeld && m_options.presentHeld()) {
    m_dirty = true;  // shown at the first pass after the hold
  } else if (print != m_lastPrint || m_dirty) {
    Present();
    m_lastPrint = print;
    m_dirty = false;
    if (m_drawn == 0) ReportFirstFrame();
    ++m_drawn;
    // With vsync the present has already waited for the display, so the next frame is due at once.
    // Otherwise it is due 16 ms after this one began: a frame started at 2000 that took 5 ms
    // leaves 11 to wait.
    m_nextFrameDue = m_options.vsync && !m_onSurface ? SDL_GetTicks64() : now + kAnimatedFrameMs;
  } else {
    // Nothing was presented, so vsync did not pace this pass; without a time set here an animating
    // loop would spin.
    m_nextFrameDue = now + (IsAnimating() ? kAnimatedFrameMs : period);
  }
  // Counts world frames, painted or not. A limit of 0 still runs one frame, because the check
  // follows it.
  if (m_options.maxFrames >= 0 && m_frames >= m_options.maxFrames) return false;
  return !m_quit;
}

int GameWindow::Run() {
  if (m_renderer == nullptr && !Open()) return 1;
  while (Step()) {
  }
  // Stores the place even when nothing is marked, so a move made less than a second before
  // quitting is not lost.
  SavePlacement();
  return 0;
}

}  // namespace sdl
