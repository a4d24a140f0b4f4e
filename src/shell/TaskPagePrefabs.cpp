/*
 * Builds the task page and the achievement page, which share a frame, a row pitch and helpers for
 * the progress bar and the reward. A row maker creates the row's node, adds its component, and
 * fills in the ID or type and the pointers the component later writes through. The texts set here
 * are only starting values. The page builders collect the rows in display order and connect the
 * close and video buttons.
 */
#include "shell/TaskPagePrefabs.h"

#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/Language.h"
#include "shell/AchievementPage.h"
#include "shell/LayoutKit.h"
#include "shell/TaskPage.h"

namespace {

using namespace layout;

constexpr float kRowWidth = 960;
constexpr float kRowHeight = 220;
// Row height 220 plus 12 of space. From kFirstRowY the four rows are centred at 430, 198, -34 and
// -266, so the last ends at -376. A fifth would be centred at -498 and run into the video button
// at -480.
constexpr float kRowGap = 232;
constexpr float kFirstRowY = 430;
// The video button under the rows, clear of the bottom bar.
constexpr float kVideoY = -480;

// The tasks and chains the pages show, in their order.
constexpr std::array<int32_t, 4> kTaskIds{100101, 100102, 100104, 100105};
// One achievement row is built per entry, so a longer list also needs room under the last row.
constexpr std::array<int32_t, 4> kChainTypes{1, 2, 5, 6};

// Null when the text is null or carries no LanguageComponent, so whoever uses the stored pointer
// has to allow for that.
LanguageComponent* LanguageOf(engine::Text* text) {
  return text ? text->GetComponent<LanguageComponent>() : nullptr;
}

// The page's frame: its background, title ribbon and close button.
Node* MakePageFrame(Node* parent, const std::string& name, const std::string& titleId,
                    Node** panelOut, engine::Button** closeOut) {
  Node* root = MakeStretch(parent, name);
  AddImage(root, "", kNight, true);
  // The panel has no picture of its own; it only gives the ribbon, button and rows a common centre
  // to be placed from. The ribbon's lower edge at 555 stays clear of the first row's top at 540.
  Node* panel = MakeNode(root, "panel", {1000, 1400}, {0, 0});
  Node* ribbon = MakeNode(panel, "ribbon", {620, 130}, {0, 620});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", titleId, {560, 100}, {0, 6}, 60, Color::White())->SetWrap(false);
  Node* close = MakeNode(panel, "btn_close", {120, 120}, {420, 620});
  AddImage(close, "circle", kGrey, true);
  AddIcon(MakeNode(close, "icon", {64, 64}), "close");
  *closeOut = close->AddComponent<engine::Button>();
  *panelOut = panel;
  return root;
}

// The row's progress bar: a groove and its fill.
engine::Image* MakeProgressBar(Node* row, Vec2 position, float width) {
  Node* groove = MakeNode(row, "progress", {width, 34}, position);
  AddImage(groove, "button", Color::FromRgb(0xE4DDF0));
  // The fill is as large as its groove, and progress is shown by the filled share instead of the
  // node's width. It starts at 0, so the bar is empty until the row is bound.
  engine::Image* fill = AddImage(MakeNode(groove, "img_progress", {width, 34}), "button", kGreen);
  fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fill->SetFillAmount(0);
  return fill;
}

// The reward of a row: a gem and "+N".
engine::Text* MakeAward(Node* row, Vec2 position) {
  // Inside the reward the gem ends at x -34 and the text box begins at -30, so a longer number
  // grows to the right, away from the gem.
  Node* award = MakeNode(row, "award", {200, 60}, position);
  AddIcon(MakeNode(award, "icon_gem", {52, 52}, {-60, 0}), "gem");
  engine::Text* text = MakePlainText(award, "txt_awards", "+0", {140, 56}, {40, 0}, 44, kInk);
  text->SetAlignment(engine::Text::Alignment::MiddleLeft);
  return text;
}

// --- the task page

TaskPageRow* MakeTaskRow(Node* panel, int index, int32_t id) {
  Node* node = MakeNode(panel, "item" + std::to_string(index), {kRowWidth, kRowHeight},
                        {0, kFirstRowY - kRowGap * static_cast<float>(index)});
  AddImage(node, "panel", kPanel, true);
  auto* row = node->AddComponent<TaskPageRow>();
  // Has to be set before the row's Start, which looks the task up by this ID; 0 would leave the
  // starting texts in place.
  row->id = id;
  MakeBadge(node, "badge", 130, {-380, 0}, kBlue, "task", 76);
  engine::Text* desc = MakeLabel(node, "txt_desc", "TXT_NO_30101", {440, 60}, {-80, 52}, 42, kInk);
  desc->SetWrap(false);
  desc->SetAlignment(engine::Text::Alignment::MiddleLeft);
  row->txt_desc = LanguageOf(desc);
  row->img_progress = MakeProgressBar(node, {-80, -4}, 440);
  row->txt_progress =
      MakePlainText(node, "txt_progress", "0/0", {440, 50}, {-80, -58}, 36, kInkSoft);
  row->txt_awards = MakeAward(node, {330, 62});
  engine::Text* label = nullptr;
  // MakeButton hands its label back through the last argument, so the row can change the wording
  // along with the button's state.
  row->button = MakeButton(node, "btn", {250, 110}, {330, -36}, kGreen, "TXT_NO_20002", "", &label);
  row->txt_button = LanguageOf(label);
  layout::OnClick(row->button, row, &TaskPageRow::OnClickButton);
  return row;
}

Node* BuildTaskPage(Node* parent) {
  Node* panel = nullptr;
  engine::Button* close = nullptr;
  Node* root = MakePageFrame(parent, "task", "TXT_NO_10012", &panel, &close);
  auto* page = root->AddComponent<TaskPage>();
  OnClick(close, page, &TaskPage::OnClickReturn);
  // The order of items is also the order in which the page slides the rows in, since the delay
  // grows with the index.
  for (size_t i = 0; i < kTaskIds.size(); ++i)
    page->items.push_back(MakeTaskRow(panel, static_cast<int>(i), kTaskIds[i]));
  // Build has to come first: it sets video.button, which the next line connects.
  page->video.Build(panel, {0, kVideoY}, "Task");
  OnClick(page->video.button, page, &TaskPage::OnClickVideo);
  return root;
}

// --- the achievement page

AchievementPageRow* MakeAchievementRow(Node* panel, int index, int32_t type) {
  Node* node = MakeNode(panel, "item" + std::to_string(index), {kRowWidth, kRowHeight},
                        {0, kFirstRowY - kRowGap * static_cast<float>(index)});
  AddImage(node, "panel", kPanel, true);
  auto* row = node->AddComponent<AchievementPageRow>();
  // An achievement row is keyed by its chain type where a task row has a task ID.
  row->type = type;
  Node* badge = MakeBadge(node, "badge", 130, {-380, 0}, kGold, "trophy", 76);
  // Looked up by name in the finished badge; if there is no such child, img_icon isn't set here.
  if (Node* icon = badge->Find("icon")) row->img_icon = icon->GetComponent<engine::Image>();
  // The first name is the one the badge was built with, so the list and the starting picture
  // agree.
  row->sprites = {"trophy", "star", "crown", "sparkle", "gem"};
  engine::Text* title =
      MakeLabel(node, "txt_title", "TXT_NO_31001", {440, 56}, {-80, 62}, 42, kInk);
  title->SetWrap(false);
  title->SetAlignment(engine::Text::Alignment::MiddleLeft);
  row->title = LanguageOf(title);
  engine::Text* desc =
      MakeLabel(node, "txt_desc", "TXT_NO_32001", {440, 44}, {-80, 16}, 32, kInkSoft);
  desc->SetWrap(false);
  desc->SetAlignment(engine::Text::Alignment::MiddleLeft);
  row->desc = LanguageOf(desc);
  row->img_progress = MakeProgressBar(node, {-80, -34}, 440);
  // Four lines share this row's height of 220: title at 62, description at 16, bar at -34 and
  // count at -80. The count's box ends at -102, just inside the lower edge at -110.
  row->txt_src = MakePlainText(node, "txt_src", "0/0", {440, 44}, {-80, -80}, 32, kInkSoft);
  row->txt_awards = MakeAward(node, {330, 62});
  engine::Text* label = nullptr;
  row->button = MakeButton(node, "btn", {250, 110}, {330, -36}, kGreen, "TXT_NO_20001", "", &label);
  row->txt_button = LanguageOf(label);
  layout::OnClick(row->button, row, &AchievementPageRow::OnClickButton);
  return row;
}

Node* BuildAchievementPage(Node* parent) {
  Node* panel = nullptr;
  engine::Button* close = nullptr;
  Node* root = MakePageFrame(parent, "achive", "TXT_NO_10013", &panel, &close);
  auto* page = root->AddComponent<AchievementPage>();
  OnClick(close, page, &AchievementPage::OnClickReturn);
  for (size_t i = 0; i < kChainTypes.size(); ++i)
    page->m_items.push_back(MakeAchievementRow(panel, static_cast<int>(i), kChainTypes[i]));
  page->video.Build(panel, {0, kVideoY}, "Achievement");
  OnClick(page->video.button, page, &AchievementPage::OnClickVideo);
  return root;
}

}  // namespace

namespace templates {

// The leading :: is needed: an unqualified BuildTaskPage would find this very function and call
// itself without end. The same holds for the achievement page below.
engine::Node* BuildTaskPage(engine::Node* parent) {
  return ::BuildTaskPage(parent);
}
engine::Node* BuildAchievementPage(engine::Node* parent) {
  return ::BuildAchievementPage(parent);
}

}  // namespace templates
