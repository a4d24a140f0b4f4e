#pragma once

#include <functional>

// Calls from the progress managers into parts of the game that are built on top of them (the
// login calendar, the badge manager, the ad manager, the board). The owner of each step sets its
// slot when it is created and clears it when destroyed; an empty slot skips the step. One set per
// world, reached through Get().
struct ProgressHooks {
  static ProgressHooks& Get();

  // Per-frame work of the ad manager, run first by DayChangeTimer::Update.
  std::function<void()> adsUpdate;
  // Advances the login calendar at a change of day (LoginData::RunSerialDay).
  std::function<void()> runSerialDay;
  // Lets the badge manager recheck every badge at a change of day.
  std::function<void()> checkAllBadges;
  // Lets the badge manager recheck the task badge after task progress or collection.
  std::function<void()> checkTaskBadge;
  // Lets the badge manager recheck the achievement badge after achievement progress or collection.
  std::function<void()> checkAchievementBadge;
  // Clears the board's highest number of the current game when a new game starts (the board sets
  // this while it exists).
  std::function<void()> resetBoardHighest;
};
