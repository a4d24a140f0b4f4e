#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "shell/DialogEntry.h"
#include "shell/PopupStack.h"

class Popup;

// The popup stack: it holds popups (Popup), and every popup opens inside a fresh dimming mask and
// scales in, and the newest one is closed first with a scale-out and a completion callback. One per
// scene that shows popups (the newest living one is the instance); when no scene made one,
// GetInstance() makes a popup layer above the scene so a popup can always be shown. Records are
// popped when their close starts, so a second Close during an animation closes the next popup.
// Every mask carries a DialogMask, which keeps keys from the screen under an open popup.
class DialogStack : public engine::Component, public PopupStack {
 public:
  static constexpr const char* kMaskPrefab = "Prefabs/mask";
  static constexpr float kShowDuration = 0.4f;
  static constexpr float kCloseDuration = 0.4f;
  static constexpr float kQueuedPause = 0.05f;  // after a popup has gone, before the next one
  static constexpr int kLayerOrder = 100;       // draw layer of the popup layer made on demand

  static DialogStack* GetInstance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Opens popup as the top popup: inside a new mask, scaled in from 0, with a sound. Popups open
  // themselves with Popup::OpenOnStack.
  void Show(Popup* popup, bool isIgnoreBack, const std::string& soundName) override;
  // Closes the top popup and then calls callfunc; nothing (no callback) when none is open. Only
  // for what answers whatever is on top (the back key); a popup never closes itself with it.
  void Close(std::function<void()> callfunc = {});
  // Closes the open popup that is or holds node, wherever it lies on the stack, then calls
  // callfunc; false (nothing closed, no callback) when node is in no open popup. Every popup
  // closes itself with this (Popup::Close): what opened while it waited or what it asked for on its
  // way out (an ad) may lie on top of it.
  bool CloseDialog(const engine::Node* node, std::function<void()> callfunc = {}) override;
  bool IsShow() override;
  // Runs open, which shows a popup, at once when none is open or closing; otherwise after the
  // last of them has gone and a short pause, in the order asked. What one move brings opens one
  // after another this way instead of over each other.
  void ShowWhenFree(std::function<void()> open) override;
  // Whether a popup waits for its turn.
  bool HasWaiting() const { return !m_waiting.empty(); }
  // The top popup's back-key flag (false when none is open).
  bool TopIgnoresBack();

  // A fresh mask from the template under the popup parent at the origin, for popups that
  // manage their own mask.
  engine::Node* CreateMask();
  // The record of the popup open in mask, or null (closing, or not opened through show).
  const DialogEntry* EntryOfMask(const engine::Node* mask);
  // The record of popup while it is open (not closing), or null.
  const DialogEntry* EntryOf(const Popup* popup) override;

  // The popup on top and its node, or null.
  Popup* TopPopup() override;
  engine::Node* Top();
  int Count();

  std::string m_maskTemplate = kMaskPrefab;
  engine::Ref<engine::Node> m_parent;  // masks go here (the manager's own node when unset)

 private:
  void DropDead();
  void CloseEntry(size_t index, std::function<void()> callfunc);
  engine::Node* MaskParent() const;
  void MakeModal(engine::Node* mask);
  void OpenNextWaiting();

  std::vector<DialogEntry> m_children;
  engine::Ref<engine::Node> m_mask;  // made at start and kept hidden
  std::deque<std::function<void()>> m_waiting;
  int m_closing = 0;       // close animations still running
  bool m_nextDue = false;  // the pause before the next waiting popup has started
};
