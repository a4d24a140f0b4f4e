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

// Where the board, the shell and the screens report what the analytics record. The ad layer's
// Analytics registers itself as the sink (engine::ServiceToken); with none registered, Get()
// answers a sink that drops every report.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual void ReportMilestone(GameMilestone milestone, const std::string& block) = 0;
  // A click on a tracked button (ButtonAnalytics): its panel and its name.
  virtual void TrackButton(const std::string& panel, const std::string& button) = 0;

  static AnalyticsSink& Get();
};
