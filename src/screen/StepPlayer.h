#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "board/MoveStep.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}  // namespace engine
class FirstGameGuide;
class GameScreen;
class PowerUpMode;

// Plays the steps of a command the board model has applied, one after the other with the game's
// timings: each step shows itself on the game screen's views and then calls PlayNextStep, at once
// or when its animation ends; the screen is busy (GameScreen::IsPlayingCommand) until the last
// one. With instant chains, a chain's merges are shown at once as one short settle, their
// announcements still played in order. It hears the commands GameScreen::Play hands on and raises
// Launched when a launched number leaves the launcher. It lives on the game screen's root node
// beside GameScreen; the layout builder sets its fields.
class StepPlayer : public engine::Component {
 public:
  static constexpr const char* kNewBlockPrefab = "prefabs/New Block Created";
  static constexpr float kMergeStepDelay = 0.1f;
  static constexpr float kNewNumberDelay = 0.1f;
  // The one settle that shows a whole chain at once (instant chains).
  static constexpr float kInstantSettleSeconds = 0.2f;

  // Plays the steps of a command the model has applied; refused reports are ignored. A command
  // made while another plays is queued behind it.
  void Play(MoveReport report);
  // The new-highest celebration: the popup (once the dialogs are free) with its confetti.
  void PlayNewNumber(const BigNum& number);
  void DisableConfetti();

  // A launched number has left the launcher (the queue has moved on).
  core::Event<> Launched;

  // --- fields (scene objects are made by the layout builder)
  float m_upSpeed = 500;  // the launch's speed up the board
  engine::Node* hammerImage = nullptr;
  engine::Node* explodeParticle = nullptr;
  std::vector<engine::Node*> confettis;

 protected:
  void Awake() override;

 private:
  GameScreen& Screen() const { return *m_screen; }
  FirstGameGuide* Guide() const;
  PowerUpMode* PowerUps() const;

  void PlayNextStep();
  void FinishCommand();
  void ShowLaunch(const MoveStep& step);
  void ShowLand(const MoveStep& step);
  void ShowNoMatch(const MoveStep& step);
  void ShowMerge(const MoveStep& step);
  void ShowSettle(const MoveStep& step);
  void ShowEliminate(const MoveStep& step);
  void ShowSwap(const MoveStep& step);
  void ShowSmash(const MoveStep& step);
  void ShowDouble(const MoveStep& step);
  void ShowRestore(const MoveStep& step);
  void ShowClearRows(const MoveStep& step);
  void ShowChainEnd(const MoveStep& step);
  // Instant chains: the merges and settles from the next step on, shown as their end state.
  void ShowInstantChain();
  // The board is still after a settle: the guide points at its next column.
  void ShowGuideNext();
  // The swap's two picked views fly to each other's cells.
  engine::Routine SwapFlight(int cellA, int cellB);

  GameScreen* m_screen = nullptr;
  std::deque<MoveStep> m_steps;  // kept until the command ends, so a step outlives its handler
  std::size_t m_nextStep = 0;
  core::Subscription m_commandMade;
};
