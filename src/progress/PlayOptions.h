#pragma once

#include <cstdint>

// The player's options of pace, motion and legibility, each a stored integer read on every use
// so that a change takes effect at once everywhere (the store is the one place they live). Every
// setter that changes a value raises EventHub::PlayOptionsChanged.
namespace PlayOptions {

// How fast the game's sequences play: 1, 2 or 4 (another stored value reads as 1).
int32_t AnimationSpeed();
void SetAnimationSpeed(int32_t speed);
// The speed after `speed` in the settings' cycle 1 → 2 → 4 → 1.
int32_t NextAnimationSpeed(int32_t speed);

// A chain's merges resolve at once with one short settle.
bool InstantChains();
void SetInstantChains(bool on);

// A column chosen while a move plays is launched as soon as the board is still (one deep).
bool InputBuffer();
void SetInputBuffer(bool on);

// No confetti, shakes or punches; flights become short fades.
bool ReducedMotion();
void SetReducedMotion(bool on);

// Each block carries a mark of its magnitude band, so values are not told apart by colour alone.
bool BlockMarks();
void SetBlockMarks(bool on);

// Every label is drawn larger.
bool LargeText();
void SetLargeText(bool on);

}  // namespace PlayOptions
