/*
 * Builds the static layout of the statistics page and hands the page component the nodes it later
 * draws into. Positions count from the centre of a fixed-size panel, so the figures and charts are
 * stacked by hand-set heights that have to be changed together. No statistics are read here; the
 * streak text stays empty until the page refreshes.
 */
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/SkinComponent.h"
#include "shell/LayoutKit.h"
#include "shell/StatisticsPage.h"

namespace {

using namespace layout;

constexpr Vec2 kPanelSize{1000, 1280};
constexpr float kChartWidth = 900;

// A chart's title over its plotting area; the area is where StatisticsPage draws its bars.
Node* MakeChart(Node* panel, const char* name, const char* titleId, float titleY, float height) {
  // The plotting area starts 40 below the title's centre. For the scores chart, titleY 160 and
  // height 230 give a top at 120, a centre at 5 and a bottom at -110, clear of the next title,
  // whose box starts at -135.
  engine::Text* title = MakeLabel(panel, std::string("lb_") + name, titleId, {kChartWidth, 50},
                                  {0, titleY}, 36, kInk);
  title->SetAlignment(engine::Text::Alignment::MiddleLeft);
  title->SetWrap(false);
  Node* chart = MakeNode(panel, name, {kChartWidth, height}, {0, titleY - 40 - height * 0.5f});
  // The chart's baseline.
  AddImage(MakeNode(chart, "axis", {kChartWidth, 3}, {0, -height * 0.5f - 1.5f}), "", kInkSoft);
  return chart;
}

Node* BuildStatistics(Node* parent) {
  Node* root = MakeStretch(parent, "stats");
  AddImage(root, "", kNight, true);
  SkinComponent::ThemeImage(root, SkinRole::HomeBackground);
  // The component is added before its node pointers are set further down, so it must not draw
  // until Start.
  auto* page = root->AddComponent<StatisticsPage>();
  Node* panel = MakeNode(root, "panel", kPanelSize, {0, 60});
  AddImage(panel, "panel", kPanel, true);
  const float top = kPanelSize.y * 0.5f;

  Node* ribbon = MakeNode(panel, "ribbon", {580, 120}, {0, top});
  AddImage(ribbon, "button", kBlue);
  MakeLabel(ribbon, "lb_title", StatisticsPage::kTitleId, {520, 96}, {0, 6}, 60, Color::White())
      ->SetWrap(false);
  // Centred 40 inside the panel's right edge, the 110 wide button reaches 15 beyond it.
  Node* close = MakeNode(panel, "btn_close", {110, 110}, {kPanelSize.x * 0.5f - 40, top});
  AddImage(close, "circle", kGrey, true);
  AddIcon(MakeNode(close, "icon", {60, 60}), "close");
  OnClick(close->AddComponent<engine::Button>(), page, &StatisticsPage::OnClickClose);

  page->figures = MakeNode(panel, "figures", {kChartWidth, 360}, {0, top - 260});
  page->scoresChart = MakeChart(panel, "scores", StatisticsPage::kScoresId, 160, 230);
  // The block names below this chart reach 46 under its bottom at -350, so to -396; the daily
  // title's box begins at -400. A taller chart here needs the daily one moved down.
  page->blocksChart = MakeChart(panel, "blocks", StatisticsPage::kBlocksId, -160, 150);
  page->dailyChart = MakeChart(panel, "daily", StatisticsPage::kDailyId, -425, 100);
  // Shares the daily title's line: the title is aligned left, and this box ends at the chart's
  // right edge, 300 + 150 = 450.
  engine::Text* streak =
      MakePlainText(panel, "txt_streak", "", {300, 50}, {kChartWidth * 0.5f - 150, -425}, 36, kInk);
  streak->SetAlignment(engine::Text::Alignment::MiddleRight);
  page->streak = streak;
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildStatisticsPage(engine::Node* parent) {
  return ::BuildStatistics(parent);
}

}  // namespace templates
