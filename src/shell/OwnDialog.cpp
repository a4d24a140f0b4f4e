/*
 * Adds a null check; the dialog stack decides the rest.
 */
#include "shell/OwnDialog.h"

#include "engine/Node.h"
#include "shell/DialogStack.h"

bool CloseOwnDialog(engine::Node* popup) {
  return popup && DialogStack::GetInstance()->CloseDialog(popup);
}
