#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/BigNum.h"
#include "progress/GameTypes.h"

namespace engine {
class Node;
}

// Calls from the board model into the screens, popups and services built on top of it (the game
// screen, the block views, the home screen, the ad layer). The owner of each step sets its slot
// when it is created and clears it when destroyed; an empty slot skips the step, so the rules
// never depend on a view being there. One set per world, reached through Get().
struct BoardHooks {
  static BoardHooks& Get();

  // --- block views
  // Initialises a pooled block view for a number at a cell (the view's Init).
  std::function<void(engine::Node* view, const BigNum& number, int idx)> initBlockView;
  // The next-number preview; zero shows "?".
  std::function<void(const BigNum& next)> showNextNumber;
  // The game screen's current-number view (launcher slot 2).
  std::function<void(const BigNum& current)> showCurrentNumber;
  // The grow-in of the current-number view and of "item3" after the queue advanced.
  std::function<void()> playQueueAdvance;

  // --- game screen
  std::function<void()> setCrowns;
  std::function<void(bool interactable)> setUndoInteractable;
  std::function<void()> showTipLine;
  // Shows or hides the power-up panel (ShowPowerUpPanel).
  std::function<void(bool show)> showPowerUpPanel;
  // The screen's power-up button (OnClickProp): selects a power-up, or closes the selection when
  // one is selected (as after an undo or a swap).
  std::function<void(PowerUps powerUp)> closePowerUp;
  // The undo's grow-in of "item3" and of the current-number view.
  std::function<void()> playUndo;

  // --- home screen
  std::function<void()> hideHomeBackground;
  // Highlights the gem counter while the double-it offer is open.
  std::function<void()> highlightGems;

  // --- popups
  // Opens the double-it offer for the number at a cell.
  std::function<void(const BigNum& number, int current)> showCreatedAgain;

  // --- ads and remote values
  std::function<void()> stopAdBreak;
  std::function<void()> showBanner;
  // Remote elimination threshold; 1024 while the remote layer is absent.
  std::function<int32_t()> startEliminationFrom;
  // Remote gem price of a power-up; {300, 200, 100} while the remote layer is absent.
  std::function<int32_t(PowerUps powerUp)> powerUpPrice;
  // Analytics: a new highest block, the double-it offer (display form of the block).
  std::function<void(const std::string& block)> newBlockUnlockedEvent;
  std::function<void(const std::string& block)> doubleItEvent;

  int32_t StartEliminationFrom() const {
    return startEliminationFrom ? startEliminationFrom() : 1024;
  }
  int32_t PowerUpPrice(PowerUps powerUp) const;
};
