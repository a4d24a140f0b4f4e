#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "progress/GameStatistics.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The statistics page ("Prefabs/Statistics", a home page): the player's figures, the last games'
// scores with the best marked, how often each highest block was reached and the day's challenge
// over the last days, all from GameStatistics::Read, the model `upmerge stats` prints. It reads
// the store whenever it is shown, so a game finished since is in it. Its template is built by
// StatisticsPrefab; the figures' values and the charts' bars are made here.
class StatisticsPage : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/Statistics";
  static constexpr const char* kTitleId = "TXT_NO_10401";
  static constexpr const char* kScoresId = "TXT_NO_10409";
  static constexpr const char* kBlocksId = "TXT_NO_10410";
  static constexpr const char* kDailyId = "TXT_NO_10411";
  static constexpr const char* kNoGamesId = "TXT_NO_10412";
  static constexpr const char* kStreakId = "TXT_NO_10413";

  // One figure as the page shows it: its label's text id and its value's text.
  struct Figure {
    const char* labelId;
    std::string value;
  };
  // Games, moves, merges, best score, highest block, longest chain and the last games' average,
  // in the page's order; the numbers as `upmerge stats` prints them.
  static std::vector<Figure> FiguresOf(const GameStatistics& stats);
  // A bar's height in a chart of the given height for value against the chart's largest:
  // at least a sliver for any value above zero, so a played game never looks unplayed.
  static float BarHeight(const BigNum& value, const BigNum& largest, float height);

  void Start() override;
  void OnEnable() override;
  void Refresh();
  const GameStatistics& Shown() const { return m_stats; }
  // The figures' value labels, in FiguresOf's order.
  const std::vector<engine::Text*>& FigureValues() const { return m_figureValues; }
  void OnClickClose();

  // Scene parts made by the template.
  engine::Node* figures = nullptr;      // the figures' grid
  engine::Node* scoresChart = nullptr;  // the charts' plotting areas, bars grow from their bottom
  engine::Node* blocksChart = nullptr;
  engine::Node* dailyChart = nullptr;
  engine::Text* streak = nullptr;

 private:
  void BuildFigures();
  void BuildScores();
  void BuildBlocks();
  void BuildDaily();

  GameStatistics m_stats;
  std::vector<engine::Text*> m_figureValues;
  bool m_started = false;
};

namespace templates {
engine::Node* BuildStatisticsPage(engine::Node* parent);
}  // namespace templates
