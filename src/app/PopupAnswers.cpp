/*
 * Answers for the player by passing each request to the popup that Popup::Front returns, with a
 * fallback when it is null.
 */
#include "app/PopupAnswers.h"

#include "shell/Popup.h"

namespace app {

Popup* TopPopup() {
  return Popup::Front();
}

std::string TopPopupName() {
  Popup* popup = TopPopup();
  return popup ? popup->Name() : "none";
}

bool PressMainButton() {
  Popup* popup = TopPopup();
  return popup && popup->Confirm();
}

bool DeclinePopup() {
  Popup* popup = TopPopup();
  return popup && popup->Decline();
}

}  // namespace app
