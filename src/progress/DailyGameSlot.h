#pragma once

#include <string>

// The day's challenge has its own saved game beside the main one. The board plays whatever game
// the store's saved-game keys hold, so opening the challenge sets the main game's keys aside
// (those of SavedGameKeys and what a replay's start holds besides: the best score, the guide
// flag, the remote values) and puts the day's in their place: its game kept from an earlier
// visit that day, else the keys of a fresh deal (the guide done, the date, no best, no remote
// values), as `sim --daily` deals it. Closing keeps the day's unfinished game and puts the main
// game's keys back exactly; the player's gems, experience, tasks, achievements and second chance
// are never among them. Static accessors over the world's store, like SecondChance.
namespace DailyGameSlot {

// Opens date's game in the saved-game keys; false (nothing changed) when one is open already.
bool Open(const std::string& date);
// Puts the main game back; the day's game is kept for the same day's next visit when keep is set
// (an unfinished game), else let go. False when no challenge was open.
bool Close(bool keep);
bool IsOpen();
// The day of the open challenge's deal, empty when none is open.
std::string OpenDate();

}  // namespace DailyGameSlot
