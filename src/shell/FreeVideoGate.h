#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Event.h"

// The free video's cooldown: one free video of a few gems every 600 s, counted from the last one,
// whose moment is kept as Unix seconds in text under "LocalData_PreVedioTime" ("nil" before the
// first). The shop page plays it and shows its timer; the attention dots ask whether it is ready.
// The ad itself goes through ShowRewardedAd; a paid video counts the video task. One per
// world (Get()); it keeps no copy of the stored time, so a change of the wall clock is seen at
// once. The ad layer's reward-video gate plays its free video through it.
class FreeVideoGate {
 public:
  static constexpr int32_t kCooldownSeconds = 600;
  static constexpr int32_t kAward = 5;
  static constexpr const char* kNotReadyText = "TXT_NO_50013";

  static FreeVideoGate& Get();

  // A last video stored in the future (a clock set back, a save from another device) would lock
  // the video for that long: it is rewritten as now, with a warning. Called at start-up.
  void ClampFutureTime();
  // Unix seconds of the last free video, 0 before the first.
  int64_t LastVideoSeconds() const;
  // Unix seconds of the engine's wall clock.
  static int64_t NowSeconds();

  // The cooldown has ended: a free video may be watched.
  bool IsWatch() const;
  // Whole seconds until the next free video, 0 when it is ready. A wall clock set back before
  // the last video waits one full cooldown, never longer.
  int32_t SecondsLeft() const;
  // "m:ss" of a count of seconds (the timer under the video button).
  static std::string FormatTimer(int32_t seconds);

  // Plays the free video. Not ready: the toast "TXT_NO_50013" and false. Otherwise a rewarded ad;
  // when it pays, now becomes the last free video and `award` gems are added with the flying-gem
  // animation. False when no ad could be shown (the ad layer tells the player); then onUnavailable
  // runs.
  bool Play(int32_t award = kAward, std::function<void()> onUnavailable = {});

  // Raised when a free video paid (the cooldown restarted).
  core::Event<> Watched;
};
