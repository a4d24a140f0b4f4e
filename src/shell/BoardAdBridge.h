#pragma once

// Joins the board model's own ad slots to the ad calls for as long as the board model stops the
// ad break, reads remote prices and thresholds and asks for its gem ad itself; the ad layer
// cannot name the board. Goes when those move to the game screen.
class BoardAdBridge {
 public:
  // Points the BoardHooks slots stopAdBreak, powerUpPrice and startEliminationFrom at this
  // world's AdCalls (their defaults once the ad layer is gone).
  static void Connect();
  // Pays the in-game gem ad to the board model (BoardModel::OnRewarded).
  static void PayInGameGems();
};
