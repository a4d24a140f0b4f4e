#pragma once

namespace app {

// The game's popups as the sim, the screenshots and the window's keys see them.
enum class PopupKind {
  None,
  Continue,       // game over: continue with gems, a power-up or an ad
  GameOver,       // the final score with play again / home
  NewHighest,     // a new highest number with the multiplier arrow
  NumberAdded,    // a higher number joins the queue
  NumberRemoved,  // the lowest number leaves the board
  DoubleIt,       // the offer to double the highest block
  LevelUp,
  FreeGemsOffer,  // the free-gems offer after a shortage
  Pause,
  Restart,
  Confirm,
  // the settings and common popups of the home scene
  Settings,
  Language,
  RatePrompt,
  NoInternet,   // the offline panel, over every popup
  SkinUnlock,   // a locked skin's unlock popup: buy or try it
  Consent,      // how ads may use the player's data
  AdSimulator,  // the simulated ad: close or skip
  Other,        // a popup on the dialog stack the program has no answer for
};

const char* PopupName(PopupKind kind);

// The popup a player is looking at: the free-gems offer over anything, then the top of the
// dialog stack, then the notices that open beside it.
PopupKind TopPopup();

// Presses the top popup's main button (play again, OK, the plain claim); false when none is open.
// A main button never spends gems: on a paid offer it is the free way on (the rewarded ad the
// offer shows, or no thanks).
bool PressMainButton();

// Answers the top popup the way a player who only wants to keep playing does: declines the
// continue and the offers, takes a new game at game over, closes notices. False when none is open.
bool DeclinePopup();

// Lets the dialog masks answer keys on the game's popups that take none themselves, from the same
// table: Enter presses the popup's main button, Back declines it. For the current world.
void AnswerPopupKeys();

}  // namespace app
