#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}
class Popup;
struct DialogEntry;

// What a popup asks of the stack that holds it: to open it, to close it, its record while it is
// open, a turn after the popups open now, and the top one. The dialog stack is the one
// (DialogStack.cpp defines Current and Live); a popup knows nothing else of it.
class PopupStack {
 public:
  // The stack popups open on: the newest living one, else a popup layer made above the scene.
  static PopupStack& Current();
  // The newest living stack, or null (none is made).
  static PopupStack* Live();

  virtual void Show(Popup* popup, bool isIgnoreBack, const std::string& soundName) = 0;
  virtual bool CloseDialog(const engine::Node* node, std::function<void()> callfunc = {}) = 0;
  virtual const DialogEntry* EntryOf(const Popup* popup) = 0;
  virtual void ShowWhenFree(std::function<void()> open) = 0;
  virtual bool IsShow() = 0;
  virtual Popup* TopPopup() = 0;

 protected:
  ~PopupStack() = default;
};
