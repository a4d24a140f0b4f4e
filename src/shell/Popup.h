#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"

// What every popup is: a template opened on the dialog stack inside a dimming mask, answering for
// itself. The dialog stack holds popups and hands Enter and Back of the top one's mask to it; the
// program's own answers (the screenshots, sim, replays) ask the popup in front the same way, so no
// list of popup classes exists anywhere. A popup class derives from it, keeps its template path
// as kPrefab and overrides the answers that are not "close it".
class Popup : public engine::Component {
 public:
  static constexpr const char* kSound = "sound_eff_popup";

  // Joins the current world's list of popups, which Front() reads instead of walking the tree.
  Popup();

  // Enter: presses the main button, never one that spends gems (on a paid offer the free way on).
  // False when the popup has no main button.
  virtual bool Confirm() { return false; }
  // The answer of a player who only wants to keep playing: closes it unless a popup says more.
  virtual bool Decline() { return Close(); }
  // The back key: declines, except on a popup opened to ignore it.
  virtual bool Back() { return IgnoresBack() || Decline(); }
  // The name the program reports it by ("continue", "game over").
  virtual const char* Name() const { return "other"; }
  // Above zero while it is in front of the top of the dialog stack (the higher, the more in front):
  // the offline panel, the free-gems offer over the dialog that ran short.
  virtual int FrontRank() const { return 0; }
  // Whether it is on screen while not on the dialog stack: one that keeps its own mask, or one
  // still showing on its way out.
  virtual bool ShownBesideStack() const { return false; }

  // Opens it as the top popup of the dialog stack with sound; Back leaves it open when ignoreBack.
  void OpenOnStack(const std::string& sound = kSound, bool ignoreBack = false);
  // Closes it wherever it lies on the stack, then calls then; false (no callback) when it is not
  // open: a second press, or a popup shown some other way, closes nothing else.
  bool Close(std::function<void()> then = {});
  // Open on the dialog stack and not closing.
  bool IsOpen() const;
  bool IgnoresBack() const;

  // A new instance of T's template under parent, or null (logged) when the template or its
  // component is missing.
  template <class T>
  static T* Create(engine::Node* parent = nullptr) {
    return Create<T>(T::kPrefab, parent);
  }
  // The same from another template of T (a popup with two looks).
  template <class T>
  static T* Create(const char* path, engine::Node* parent = nullptr) {
    engine::Node* node = engine::World::Current().Prefabs().Instantiate(path, parent);
    return static_cast<T*>(
        Checked(path, node, node ? node->template GetComponentInChildren<T>(true) : nullptr));
  }
  // Runs open, which opens a popup, at once when no popup is open or closing, else in turn after
  // them: what one move brings opens one after another instead of over each other.
  static void OpenWhenFree(std::function<void()> open);
  // The popup a player is looking at: the one most in front of the dialog stack, else the stack's
  // top, else the newest shown beside the stack; null when none is.
  static Popup* Front();

 private:
  static Popup* Checked(const char* path, engine::Node* node, Popup* popup);
};
