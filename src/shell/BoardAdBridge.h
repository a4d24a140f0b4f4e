#pragma once

// Joins the board's remote threshold, banner and milestone analytics to the ad calls: the board
// cannot name the layers above it, so the shell fills its slot.
class BoardAdBridge {
 public:
  // Points the BoardHooks slots at this world's AdCalls (their default, or nothing, once the ad
  // layer is gone).
  static void Connect();
};
