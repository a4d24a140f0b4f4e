#pragma once

namespace web {

// Keeps the browser's copy of the save store (the data folder on IndexedDB) up to date: every
// SQLite commit of the process marks the folder changed, and the page writes it to IndexedDB at
// the end of the frame that committed. A sync still under way is followed by one more, so the
// last commit always reaches IndexedDB. Set up once, before the store opens.
class StoreSync {
 public:
  // Registers the commit watch with SQLite (for every connection opened after it).
  static void Install();
  // Starts a sync when anything was committed since the last one; called once a frame.
  static void AfterFrame();
  // Whether something was committed that no sync has taken yet: the frame that shows it waits.
  static bool HasUnstored();
};

}  // namespace web
