#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/BigNum.h"
#include "progress/GameTypes.h"

// The services the board's rules ask for and the layers above fill: the remote elimination
// threshold, the banner at the end of the guide and the analytics of milestones. The owner of
// each slot sets it when it is created and clears it when destroyed; an empty slot gives the
// default or skips the call, so the rules run the same without them. One set per world, reached
// through Get().
struct BoardHooks {
  static BoardHooks& Get();

  std::function<void()> showBanner;
  // Remote elimination threshold; 1024 while the remote layer is absent.
  std::function<int32_t()> startEliminationFrom;
  // Analytics: a new highest block, the double-it offer (display form of the block).
  std::function<void(const std::string& block)> newBlockUnlockedEvent;
  std::function<void(const std::string& block)> doubleItEvent;

  int32_t StartEliminationFrom() const {
    return startEliminationFrom ? startEliminationFrom() : 1024;
  }
};
