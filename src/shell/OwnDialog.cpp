/*
 * Compares popup with the open stack's top before closing, since Close takes no node.
 */
#include "shell/OwnDialog.h"

#include "engine/Node.h"
#include "shell/DialogStack.h"

bool CloseOwnDialog(engine::Node* popup) {
  DialogStack* dialogs = DialogStack::GetInstance();
  if (!popup || !dialogs->IsShow() || dialogs->Top() != popup) return false;
  dialogs->Close();
  return true;
}
