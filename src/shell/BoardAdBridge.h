#pragma once

// Joins the board's remote threshold to the ad calls: the board cannot name the layers above it,
// so the shell fills its slot.
class BoardAdBridge {
 public:
  // Points the BoardHooks slot startEliminationFrom at this world's AdCalls (their default once
  // the ad layer is gone).
  static void Connect();
};
