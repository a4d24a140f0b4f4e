#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/BigNum.h"
#include "progress/GameTypes.h"

// The services the board's rules ask for and the layers above fill: remote values, the analytics
// of milestones, the ad break and the banner. The owner of each slot sets it when it is created and
// clears it when destroyed; an empty slot gives the default or skips the call, so the rules run the
// same without them. One set per world, reached through Get().
struct BoardHooks {
  static BoardHooks& Get();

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
