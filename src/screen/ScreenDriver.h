#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
class World;
}  // namespace engine
class GameScreen;
class BoardModel;
class HomeScreen;

// Plays the real game screen headless: a world started as the game starts (design data, profile,
// stores, every template), the home screen with the game screen loaded into its content area,
// drops through the controller or through injected pointer presses, and the engine clock
// fast-forwarded 1/60 s at a time until the move has settled or a dialog opened. Used by the
// tests, the sim command and the screenshot command; it owns the world when it made it.
class ScreenDriver {
 public:
  static constexpr double kFrame = 1.0 / 60;
  // A move that never settles within this much game time is reported as stuck.
  static constexpr double kMaxMoveSeconds = 120;

  struct Options {
    std::string prefsPath = ":memory:";
    std::optional<std::uint64_t> seed;
    // Store the first-game guide as done before the screen starts.
    bool finishGuide = false;
  };

  struct Move {
    int col = -1;          // the column played (the guide may choose it), -1 when refused
    int row = -1;          // landing row, -1 when the column refused the number
    bool settled = false;  // the move ended with nothing left animating
    bool dialog = false;   // a dialog is open afterwards
    int frames = 0;        // frames stepped
    int merges = 0;        // merges of the drop's chain
  };

  explicit ScreenDriver(Options options);
  ScreenDriver();
  // Starts the game on a world the caller owns (the screenshot command, the window).
  explicit ScreenDriver(engine::World& world);
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  // What the program's start-up does before a screen shows: tables, profile, stores, sound,
  // language, and every template of the shell, the popups and the game screen.
  static void StartUp(engine::World& world);
  // The home screen, started, and then the game screen loaded into it (the game list's way,
  // without the page animation); runs the frames in which each starts. Returns the game screen's
  // controller.
  static GameScreen* BuildGameScene(engine::World& world);
  // The same for a scene builder, which may not step the clock: the home screen now under
  // sceneRoot, the game screen two frames later (once the home screen has started).
  static void BuildGameSceneIn(engine::Node* sceneRoot);

  engine::World& World() { return *m_live; }
  GameScreen& Screen();
  BoardModel& Board();
  HomeScreen* Home();

  void Frame();
  void Run(double seconds);
  // Steps frames until the move is over or a dialog is open (at most maxSeconds of game time);
  // true when it ended that way.
  bool Settle(double maxSeconds = kMaxMoveSeconds);
  bool IsSettled();
  bool DialogOpen();

  // A drop into col through the controller, then Settle.
  Move TapColumn(int col);
  // The same through the pointer: a press and release over the column's cell at row.
  Move PressColumn(int col, int row = 4);
  // A tap on the current number in the launcher.
  Move TapCurrent();
  // The column a greedy player picks: most cells merged over the whole chain, then the lowest
  // landing row, then the leftmost; -1 when no column takes the current number.
  int GreedyColumn();
  // Plays up to `moves` greedy moves, stopping when a dialog opens or nothing can be dropped;
  // returns the moves played.
  int Autoplay(int moves);
  // The world point of a board cell, and of the launcher's current number.
  engine::Vec2 CellPoint(int row, int col);
  engine::Vec2 CurrentPoint();

 private:
  template <class Fn>
  Move Play(Fn&& drop);

  std::unique_ptr<engine::World> m_world;  // when the driver made it
  engine::World* m_live = nullptr;
  GameScreen* m_screen = nullptr;
};
