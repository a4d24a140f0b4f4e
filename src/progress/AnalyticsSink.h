#pragma once

#include <cstdint>
#include <string>

// The moments of a game the analytics report, each with the display form of its block.
enum class GameMilestone : int32_t {
  NewBlockUnlocked,  // a new highest block unlocks a new number range
  DoubleItOffered,   // the double-it offer opens
  BlockRemoved,      // a number is taken out of play
  BlockAdded,        // a number is added to play
};

// Where the board, the shell and the screens report what the analytics record; this base drops
// every report. The ad layer's Analytics registers itself as the sink (engine::ServiceToken); with
// none registered, Get() answers the base.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual void ReportMilestone(GameMilestone, const std::string& /*block*/) {}
  // A click on a tracked button (ButtonAnalytics): its panel and its name.
  virtual void TrackButton(const std::string& /*panel*/, const std::string& /*button*/) {}

  static AnalyticsSink& Get();
};
