#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Node;
}  // namespace engine
class GameScreen;

// The ends of a game on the playing screen: a board whose second row can take nothing more
// opens the continue dialog (or, after too many continues, the game-over dialog), a granted
// continue clears the rows under the danger line and pushes the board back, and the pause
// button (or the host's back) opens the pause with its ways home and to a new game. The full-board
// test runs after every launch (StepPlayer::Launched), once the board is still. It lives on the
// game screen's root node beside GameScreen; the layout builder sets its fields.
class GameOverFlow : public engine::Component {
 public:
  static constexpr float kGameOverCheckDelay = 0.6f;

  void CheckGameOver();
  void GameOver();
  void ClearRowsForContinue();
  // The pause button: through the home screen's host when there is one (its interstitial
  // first), else the pause at once.
  void Pause();
  // The pause popup over the game (nothing while a command plays).
  void ShowPause();

  engine::Node* m_objEndPos = nullptr;  // the danger line

 protected:
  void Awake() override;
  void Start() override;

 private:
  GameScreen& Screen() const { return *m_screen; }
  void ScheduleGameOverCheck();

  GameScreen* m_screen = nullptr;
  core::Subscription m_launched;
  core::Subscription m_continueGranted;
  core::Subscription m_pauseAsked;
};
