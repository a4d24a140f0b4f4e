#pragma once

#include <string>

class Popup;

namespace app {

// The popup a player is looking at, as the sim, the screenshots and the tests see it: the one in
// front of the dialog stack, else its top, else one shown beside it (Popup::Front); null when none.
Popup* TopPopup();

// Whether the popup in front is a T.
template <class T>
bool TopIs() {
  return dynamic_cast<T*>(TopPopup()) != nullptr;
}

// The name the popup in front reports ("continue", "game over"), "none" when none is open.
std::string TopPopupName();

// Presses the top popup's main button (play again, OK, the plain claim); false when none is open
// or it has none. A main button never spends gems.
bool PressMainButton();

// Answers the top popup the way a player who only wants to keep playing does: declines the
// continue and the offers, takes a new game at game over, closes notices. False when none is open.
bool DeclinePopup();

}  // namespace app
