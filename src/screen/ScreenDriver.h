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
class BoardModel;
class FirstGameGuide;
class GameOverFlow;
class GameScreen;
class HomeScreen;
class LaunchInput;
class PowerUpMode;
class StepPlayer;

// Plays the real game headless: a world started as the game starts (the game's scenes
// installed, the home scene loaded with its start-up), then, unless asked to stay home, Play
// pressed on the game list as a player does, which loads the game screen into the home screen's
// content area; drops through the controller or through injected pointer presses, and the engine
// clock fast-forwarded 1/60 s at a time until the move has settled or a dialog opened. Used by
// the tests, the sim command and the screenshot command; it owns the world when it made it.
class ScreenDriver {
 public:
  static constexpr double kFrame = 1.0 / 60;
  // A move that never settles within this much game time is reported as stuck.
  static constexpr double kMaxMoveSeconds = 120;

  // Where the driver leaves the player: in the game, on the home screen, or wherever a start
  // the caller made itself has got to (the window's splash).
  enum class Opening { Game, Home, AsStarted };

  struct Options {
    std::string prefsPath = ":memory:";
    std::optional<std::uint64_t> seed;
    // Store the first-game guide as done before the game starts.
    bool finishGuide = false;
    Opening opening = Opening::Game;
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
  // Starts the game on a world the caller owns (the screenshot command, the window, sim).
  explicit ScreenDriver(engine::World& world, Opening opening = Opening::Game);
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  // Installs the game's templates and scenes in the world (before any of them loads).
  static void Install(engine::World& world);
  // Loads the home scene (its start-up runs as it is built) and runs the frame in which the
  // home screen starts; returns it, null when it could not be made.
  static HomeScreen* LoadHome(engine::World& world);
  // Presses Play on the game list of the home screen as a player does and runs the frames until
  // the game screen has started and its page-in has ended. Returns the game screen's controller,
  // null when no game opened.
  static GameScreen* PressPlay(engine::World& world);
  // The home scene loaded and Play pressed. Returns the game screen's controller.
  static GameScreen* BuildGameScene(engine::World& world);

  engine::World& World() { return *m_live; }
  // The game screen; only once a game was opened.
  GameScreen& Screen();
  // The game screen's parts.
  LaunchInput& Launch();
  PowerUpMode& PowerUps();
  StepPlayer& Steps();
  GameOverFlow& Ends();
  FirstGameGuide& Guide();
  bool InGame();
  BoardModel& Board();
  HomeScreen* Home();
  // Play on the game list, as PressPlay.
  void OpenGame();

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

  void Open(Opening opening);

  std::unique_ptr<engine::World> m_world;  // when the driver made it
  engine::World* m_live = nullptr;
};
