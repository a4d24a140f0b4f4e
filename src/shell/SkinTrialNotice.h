#pragma once

// Tells the player when a skin's free trial has ended ("TXT_NO_50021"), so the change back to the
// first skin at the change of day never comes unexplained. The toast waits for the next frame:
// a trial can end while the game is still starting, before anything can be shown. One follower
// per world, set up at start-up before the first change of day can run.
namespace SkinTrialNotice {

inline constexpr const char* kEndedText = "TXT_NO_50021";

void Follow();

}  // namespace SkinTrialNotice
