#pragma once

namespace app {

// The game's popups as the program's key hooks, the sim and the screenshots see them.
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
  Other,  // a popup on the dialog stack the program has no answer for
};

const char* PopupName(PopupKind kind);

// The popup a player is looking at: the free-gems offer over anything, then the top of the
// dialog stack, then the notices that open beside it.
PopupKind TopPopup();

// Presses the top popup's main button (continue, play again, OK, claim); false when none is open.
bool PressMainButton();

// Answers the top popup the way a player who only wants to keep playing does: declines the
// continue and the offers, takes a new game at game over, closes notices. False when none is open.
bool DeclinePopup();

}  // namespace app
