/*
 * Draws one reading of the player's statistics as figure cells and bar charts. Start, and OnEnable
 * once Start has run, call Refresh, which fills m_stats before the four Build methods draw from
 * it, so the whole page shows the same reading. A Build method whose node is null draws nothing;
 * otherwise it replaces its previous drawing through FreshBars. The charts share AddBar for
 * placing and BarHeight for scaling, and positions count from the middle of the plotting area.
 */
#include "shell/StatisticsPage.h"

#include <algorithm>

#include "core/Placeholders.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/HomePage.h"
#include "shell/LayoutKit.h"
#include "shell/ShellEvents.h"

namespace {

using namespace layout;

// Height of the smallest bar for a value above zero and also of an unplayed day's stub, so at this
// height only the colour tells the two apart.
constexpr float kMinBar = 6;
constexpr Color kBar = Color::FromRgb(0x4C8DF0);
constexpr Color kBestBar = Color::FromRgb(0xF6A623);
constexpr Color kUnplayed = Color::FromRgb(0xD9D4E6);
constexpr Color kPlayed = Color::FromRgb(0x43C46B);

// The chart's bars live under one node made anew at each refresh; the old one leaves the
// drawing at once and goes at the end of the frame.
Node* FreshBars(Node* chart) {
  // The old node exists until the frame ends, so it gives up its name: a second refresh in the
  // same frame has to find the new node, not the dying one.
  if (Node* old = chart->Find("bars")) {
    old->SetActive(false);
    old->SetName("bars-old");
    old->Destroy();
  }
  Node* bars = MakeStretch(chart, "bars");
  return bars;
}

// A bar standing on the chart's bottom edge, x its centre from the chart's left edge.
Node* AddBar(Node* bars, const Vec2& chartSize, float x, float width, float height, Color color) {
  // Positions count from the chart's centre, hence the half sizes. In a 900 by 230 chart, a bar 90
  // high with x 9 is centred at (-441, -70), which puts its foot on the bottom edge at -115.
  Node* bar = MakeNode(bars, "bar", {width, height},
                       {x - chartSize.x * 0.5f, -chartSize.y * 0.5f + height * 0.5f});
  AddImage(bar, "", color);
  return bar;
}

// The label hangs under the bars node, so the next refresh removes it together with the old
// drawing.
void NoGames(Node* bars) {
  MakeLabel(bars, "lb_empty", StatisticsPage::kNoGamesId, {860, 70}, {}, 40, kInkSoft);
}

}  // namespace

std::vector<StatisticsPage::Figure> StatisticsPage::FiguresOf(const GameStatistics& stats) {
  return {
      {"TXT_NO_10402", std::to_string(stats.games)},
      {"TXT_NO_10403", std::to_string(stats.moves)},
      {"TXT_NO_10404", std::to_string(stats.merges)},
      {"TXT_NO_10405", stats.best.ToString()},
      {"TXT_NO_10406", stats.highest.ToString()},
      {"TXT_NO_10407", std::to_string(stats.longestChain)},
      {"TXT_NO_10408", stats.recentAverage.ToString()},
  };
}

// The height is the value's share of the largest. With height 180, 25 of 100 gives 45, while 1 of
// 100 would give 1.8 and is raised to kMinBar. A value not above zero gives 0, and the check on
// largest keeps zero out of the divisor.
float StatisticsPage::BarHeight(const BigNum& value, const BigNum& largest, float height) {
  if (!(value > BigNum())) return 0;
  if (!(largest > BigNum())) return kMinBar;
  const double share = std::clamp((value / largest).ToDouble(), 0.0, 1.0);
  return std::max(kMinBar, static_cast<float>(share) * height);
}

// The template fills the parts after the page is made: the first look is at Start, every later
// one when the page is shown again.
void StatisticsPage::Start() {
  m_started = true;
  Refresh();
}

// A call that comes before Start is ignored, because the template may not have set the node
// pointers yet.
void StatisticsPage::OnEnable() {
  if (m_started) Refresh();
}

void StatisticsPage::Refresh() {
  engine::World& world = GetWorld();
  // The clock's present time picks the day the reading is made for, so a page shown again after
  // midnight moves on to the new day.
  m_stats = GameStatistics::Read(world.Prefs(), DailyChallenge::DayOf(world.GetClock().Now()));
  BuildFigures();
  BuildScores();
  BuildBlocks();
  BuildDaily();
  if (streak) {
    streak->SetText(
        core::FillPlaceholders(Language::GetText(kStreakId), {std::to_string(m_stats.streak)}));
  }
}

void StatisticsPage::BuildFigures() {
  // These labels belong to the node FreshBars is about to retire, so the pointers to them are
  // dropped first.
  m_figureValues.clear();
  if (!figures) return;
  Node* cells = FreshBars(figures);
  const std::vector<Figure> shown = FiguresOf(m_stats);
  // Two columns, the last figure (the average) across both.
  for (size_t i = 0; i < shown.size(); ++i) {
    // Seven figures make three pairs and leave index 6 alone: it is the last and the count is odd,
    // so it gets the wide cell at x 0. With an even count no cell is wide.
    const bool wide = i + 1 == shown.size() && shown.size() % 2 == 1;
    const float x = wide ? 0 : (i % 2 == 0 ? -235.0f : 235.0f);
    // Integer division puts both cells of a pair on one row: indices 4 and 5 give 2, so y is -45.
    const float y = 135 - 90.0f * static_cast<float>(i / 2);
    Node* cell = MakeNode(cells, "figure", {wide ? 920.0f : 450.0f, 84}, {x, y});
    AddImage(cell, "panel", Color::FromRgb(0xF8EEDF));
    engine::Text* label = MakeLabel(cell, "lb_label", shown[i].labelId,
                                    {wide ? 560.0f : 250.0f, 64}, {-0, 0}, 32, kInkSoft);
    label->SetAlignment(engine::Text::Alignment::MiddleLeft);
    label->GetNode()->SetAnchoredPosition({wide ? -160.0f : -85.0f, 0});
    engine::Text* value = MakePlainText(cell, "txt_value", shown[i].value,
                                        {wide ? 300.0f : 180.0f, 64}, {0, 0}, 42, kInk);
    value->SetAlignment(engine::Text::Alignment::MiddleRight);
    value->GetNode()->SetAnchoredPosition({wide ? 290.0f : 125.0f, 0});
    m_figureValues.push_back(value);
  }
}

void StatisticsPage::BuildScores() {
  if (!scoresChart) return;
  Node* bars = FreshBars(scoresChart);
  const Vec2 size = scoresChart->GetSizeDelta();
  // Leaving here also keeps the max_element result below from being dereferenced on an empty list.
  if (m_stats.recent.empty()) return NoGames(bars);
  const BigNum largest = *std::max_element(m_stats.recent.begin(), m_stats.recent.end());
  // Always fifty slots wide, so a new player's few games fill the chart from the left.
  const float slot = size.x / GameStatistics::kRecentGames;
  for (size_t i = 0; i < m_stats.recent.size(); ++i) {
    const bool best = static_cast<int>(i) == m_stats.recentBest;
    // The 50 kept free holds the best score's label: centred 24 above the bar and 44 high, it ends
    // 46 above it.
    const float h = BarHeight(m_stats.recent[i], largest, size.y - 50);
    const float x = slot * (static_cast<float>(i) + 0.5f);
    AddBar(bars, size, x, slot * 0.7f, h, best ? kBestBar : kBar);
    if (best) {
      engine::Text* mark =
          MakePlainText(bars, "txt_best", m_stats.recent[i].ToString(), {220, 44}, {}, 32, kInk);
      // Keeps half the label's width of 220 inside both edges. With fifty slots on a width of 900
      // the first bar stands at x 9, but its label is centred at 110. The clamp needs a chart at
      // least 220 wide.
      const float left = std::clamp(x, 110.0f, size.x - 110.0f);
      mark->GetNode()->SetAnchoredPosition({left - size.x * 0.5f, -size.y * 0.5f + h + 24});
    }
  }
}

void StatisticsPage::BuildBlocks() {
  if (!blocksChart) return;
  Node* bars = FreshBars(blocksChart);
  const Vec2 size = blocksChart->GetSizeDelta();
  if (m_stats.highestBlocks.empty()) return NoGames(bars);
  int64_t most = 0;
  for (const GameStatistics::BlockCount& count : m_stats.highestBlocks)
    most = std::max(most, count.games);
  // Fewer than six blocks still get sixths of the width, and left centres the group. Two blocks on
  // 900 get slots of 150 with left at 300, so the bars stand at 375 and 525; nine get slots of 100
  // and left is 0.
  const float slot = size.x / static_cast<float>(std::max<size_t>(m_stats.highestBlocks.size(), 6));
  const float left = (size.x - slot * static_cast<float>(m_stats.highestBlocks.size())) * 0.5f;
  for (size_t i = 0; i < m_stats.highestBlocks.size(); ++i) {
    const GameStatistics::BlockCount& count = m_stats.highestBlocks[i];
    const float x = left + slot * (static_cast<float>(i) + 0.5f);
    // Room above for the count and below the chart for the block.
    const float h = BarHeight(BigNum(static_cast<double>(count.games)),
                              BigNum(static_cast<double>(most)), size.y - 50);
    AddBar(bars, size, x, slot * 0.6f, h, kBar);
    MakePlainText(bars, "txt_games", std::to_string(count.games), {slot, 40},
                  {x - size.x * 0.5f, -size.y * 0.5f + h + 22}, 30, kInk);
    MakePlainText(bars, "txt_block", count.block.ToString(), {slot - 4, 40},
                  {x - size.x * 0.5f, -size.y * 0.5f - 26}, 30, kInkSoft);
  }
}

void StatisticsPage::BuildDaily() {
  if (!dailyChart) return;
  Node* bars = FreshBars(dailyChart);
  const Vec2 size = dailyChart->GetSizeDelta();
  BigNum largest;
  for (const DailyDay& day : m_stats.daily)
    if (day.result && day.result->score > largest) largest = day.result->score;
  // The floor of 1 avoids a division by zero when the list of days is empty.
  const float slot = size.x / static_cast<float>(std::max<size_t>(m_stats.daily.size(), 1));
  for (size_t i = 0; i < m_stats.daily.size(); ++i) {
    const DailyDay& day = m_stats.daily[i];
    const float x = slot * (static_cast<float>(i) + 0.5f);
    if (day.result) {
      AddBar(bars, size, x, slot * 0.7f, BarHeight(day.result->score, largest, size.y), kPlayed);
    } else {
      // A day not played is a low grey stub: the run of days reads at a glance.
      AddBar(bars, size, x, slot * 0.7f, kMinBar, kUnplayed);
    }
  }
  // Today's slot is underlined.
  Node* today =
      MakeNode(bars, "today", {slot * 0.9f, 6}, {size.x * 0.5f - slot * 0.5f, -size.y * 0.5f - 12});
  // The line lies under the rightmost slot, which is today's only while m_stats.daily ends with
  // today.
  AddImage(today, "", kInk);
}

void StatisticsPage::OnClickClose() {
  ShellEvents::RequestPage(HomePage::Main);
}
