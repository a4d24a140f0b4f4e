#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/WindowPlacement.h"
#include "sdl/SafeAreaFrame.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace sdl {

class NodeRenderer;
class SdlControllers;
class SdlHaptics;

// The playable window: portrait, resizable, high-DPI, the canvas letterboxed into it. Runs the
// world's frames, turns mouse, touch and keys into engine input, and draws only when what is
// visible changed. A still screen waits for events and ticks the world at a low rate; running
// tweens or particles tick it at the display rate. Keys go to the engine's input like presses do,
// so the top-most handler (a popup over the game) takes them; so do game controllers' buttons and
// sticks (SdlControllers). The mouse without a press hovers (once per pass of the loop, however
// many motions came). F11 and Alt+Enter toggle fullscreen; the window's place and fullscreen are
// handed to placementChanged when they settle and at quit. Owned by the app's window command.
class GameWindow {
 public:
  struct Options {
    std::string title = "Upmerge";
    int width = 0;  // 0: fit the screen's height (about 540 x 960)
    int height = 0;
    bool fullscreen = false;
    // Where the window was last time; it opens there, moved onto a display that exists now.
    std::optional<engine::WindowRect> placement;
    // The windowed place (kept through fullscreen) and fullscreen, after a change has settled
    // and at quit.
    std::function<void(const engine::WindowRect&, bool fullscreen)> placementChanged;
    bool vsync = true;
    // Force SDL's software renderer; otherwise the machine decides (see RendererChoice.h).
    bool software = false;
    int maxFrames = -1;  // stop after this many frames (tests); -1 runs until quit
    // Polled every pass of the loop; true closes the window as the player closing it does.
    std::function<bool()> stopRequested;
    // Called for F12 and the back-quote key instead of routing them; unset, they do nothing.
    std::function<void()> developerKey;
    // Asked before a frame is shown; true keeps it back (drawn at a later pass), so that the page
    // shows a move only once the store holds it.
    std::function<bool()> presentHeld;
    // After this long with nothing moving but endless loops (no input, no tween that ends, no
    // particles) those loops hold still until something else moves, so a still screen draws
    // nothing; 0 keeps them going (the desktop's changed-rectangle drawing makes them cheap).
    int restAfterMs = 0;
    // A phone's page: the safe area's insets in window points, asked whenever the window's size
    // changes. Set, the picture is drawn in the safe area and its edges out to the window's
    // (SafeAreaFrame); unset, the canvas letterboxes into the whole window.
    std::function<SafeAreaFrame::Insets()> safeArea;
  };

  GameWindow(engine::World& world, std::string assetsDir, Options options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and its renderer; false (logged) when SDL cannot.
  bool Open();
  // Runs until the window is closed, the world asks to quit, stopRequested says so or maxFrames
  // ran. Returns 0.
  int Run();
  // One pass of the loop: events, a world frame, a draw when needed. False once quitting.
  bool Step();
  void RequestQuit() { m_quit = true; }

  // Applies one SDL event (public so tests can feed synthetic ones).
  void HandleEvent(const SDL_Event& event);
  // Whether anything moves on its own: tweens, particles, a held pointer or recent input.
  bool IsAnimating() const;
  // How long the loop may wait before the next pass (0 while animating); for a loop that is
  // driven from outside (the page's frame callback) instead of Run.
  int MillisecondsToNextPass() const;

  engine::CanvasFit Fit() const { return m_fit; }
  SDL_Window* Window() const { return m_window; }
  SDL_Renderer* Renderer() const { return m_renderer; }
  std::int64_t FramesRun() const { return m_frames; }
  std::int64_t FramesDrawn() const { return m_drawn; }
  SdlHaptics* Haptics() const { return m_haptics; }
  void SetHaptics(SdlHaptics* haptics) { m_haptics = haptics; }

  // Window points -> canvas coordinates, through the drawable's pixel density.
  engine::Vec2 WindowPointToCanvas(float x, float y) const;
  // Output pixels -> canvas coordinates.
  engine::Vec2 OutputToCanvas(float x, float y) const;
  // The engine's key for an SDL key code: Escape, Backspace and the back button are Back,
  // Enter and Space Confirm, the number row and the keypad digits, the arrows, Tab Next (with
  // Shift, Previous); none for the rest.
  static std::optional<engine::Key> KeyOf(int sdlKeyCode, bool shift = false);
  // The window's place while windowed, as it would be stored.
  engine::WindowRect WindowedPlacement() const { return m_windowed; }
  bool IsFullscreen() const;

 private:
  void UpdateFit();
  void RenewOutput();
  void ToggleFullscreen();
  void EnterFullscreen();
  void LeaveFullscreen();
  void NotePlacement();
  void SavePlacement();
  void RouteKeys(const std::vector<engine::Key>& keys);
  double Seconds() const;
  void ReportFirstFrame();
  bool CreateRenderer();
  bool CreateSurfaceRenderer();
  void RecreateSurfaceRenderer();
  std::string OpenGlRendererName() const;
  void Present();
  std::uint64_t PeriodNow(bool animating) const;
  std::uint64_t DueAt(std::uint64_t now, bool animating) const;
  void UpdateRest(std::uint64_t now, bool animating);

  engine::World& m_world;
  std::string m_assetsDir;
  Options m_options;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Surface* m_surface = nullptr;  // the window's, while drawing on it
  std::unique_ptr<NodeRenderer> m_nodeRenderer;
  std::unique_ptr<SdlControllers> m_controllers;
  std::unique_ptr<SafeAreaFrame> m_frame;  // with Options::safeArea
  int m_outputWidth = 1;                   // the renderer's output, in pixels
  int m_outputHeight = 1;
  SdlHaptics* m_haptics = nullptr;
  engine::CanvasFit m_fit;
  float m_pixelsPerPoint = 1;
  bool m_quit = false;
  bool m_dirty = true;
  bool m_ownsVideo = false;
  bool m_onSurface = false;        // SDL's software renderer on the window's own surface
  bool m_coveringDisplay = false;  // fullscreen without a window manager: placed over the display
  std::uint64_t m_lastPrint = 0;
  std::uint64_t m_lastTicks = 0;
  std::uint64_t m_busyUntil = 0;  // ms: input keeps the loop at full rate for a moment
  std::uint64_t m_nextFrameDue = 0;
  std::int64_t m_frames = 0;
  std::int64_t m_drawn = 0;
  bool m_mouseDown = false;
  bool m_hoverDue = false;  // the mouse moved without a press since the last pass
  engine::Vec2 m_hoverAt;
  engine::WindowRect m_windowed;
  bool m_placementDirty = false;
  std::uint64_t m_placementChangedAt = 0;
  std::uint64_t m_lastMovedAt = 0;  // ms: the last pass that had more than endless loops moving
  bool m_resting = false;           // endless loops held still (restAfterMs)
};

}  // namespace sdl
