#pragma once

#include "core/BigNum.h"

// The second chance: when the player starts a new game over an unfinished one, the unfinished
// game (every key of SavedGameKeys) is kept in the store, and the game list offers to resume it
// until the new game has had kOfferDrops drops. Resuming puts the kept game back as the saved
// game and drops the new one; the player's gems, experience, tasks, achievements and best score
// are never touched. Static accessors over the world's store, like StoredFlags.
class SecondChance {
 public:
  static constexpr int kOfferDrops = 3;

  // Keeps the saved game in the store aside, replacing any game kept before.
  static void Keep();
  // The player starts a new game over an unfinished one: keeps that one, unless a kept game is
  // still on offer (the game left is then the one begun since, hardly played), which stays kept
  // and is offered for the new game's first drops again.
  static void NewGameOverUnfinished();
  // A kept game is there and the new one has had fewer than kOfferDrops drops.
  static bool IsOffered();
  // One drop of the new game; the kept game is let go at the kOfferDrops-th.
  static void CountDrop();
  // The kept game's score (zero without one).
  static BigNum KeptScore();
  // Makes the kept game the saved game again; false (nothing changed) without a readable one.
  static bool Restore();
  static void Forget();
};
