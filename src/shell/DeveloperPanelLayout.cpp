/*
 * Builds the developer panel's node tree in code and makes the lines and buttons added to it
 * later. LayOutDeveloperPanel runs first and stores each part in DeveloperPanelParts; the later
 * functions take the content nodes it stored there as parents and return null without one.
 * Positions on the sheet count from its centre, y upwards, so the blocks hang from half its height
 * or stand on its lower edge. The size constants are shared between the layout and the line height
 * estimate, so a new list width or font changes both.
 */
#include "shell/DeveloperPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "shell/LayoutKit.h"

namespace {

using layout::Color;
using layout::Node;
using layout::Vec2;

constexpr Vec2 kSheetSize{1040, 1480};
constexpr Vec2 kSheetAt{0, 190};
constexpr Vec2 kListSize{980, 900};
constexpr int kLineFont = 28;
constexpr float kLineStep = kLineFont * 1.3f;
// Glyphs of the game's font average a little over half their size in width.
constexpr float kGlyphWidth = kLineFont * 0.56f;
// Longer messages are cut to this height in the estimate: four rows of 36.4, or 145.6.
constexpr int kMaxLineRows = 4;
constexpr Vec2 kCategorySize{230, 76};
constexpr Vec2 kControlSize{320, 84};

constexpr Color kSheetColor = Color::FromRgb(0x14172C, 0.94f);
constexpr Color kListColor = Color::FromRgb(0x0B0D1C, 0.9f);

// Column 1 is centred at x = 0, with columns 0 and 2 at -332 and 332. Row 0 sits at the parent's
// centre and row 1 96 below it. The '#' is added here, so callers pass the bare caption.
engine::Button* MakeControl(Node* parent, const char* name, const char* label, int column, int row,
                            Color color) {
  const float x = (static_cast<float>(column) - 1) * (kControlSize.x + 12);
  const float y = -static_cast<float>(row) * (kControlSize.y + 12);
  return layout::MakeButton(parent, name, kControlSize, {x, y}, color, std::string("#") + label);
}

}  // namespace

void LayOutDeveloperPanel(engine::Node* layer, DeveloperPanelParts& panel) {
  Node* groupNode = layout::MakeStretch(layer, "group");
  panel.group = groupNode->AddComponent<engine::FadingGroup>();

  Node* sheet = layout::MakeNode(groupNode, "sheet", kSheetSize, kSheetAt);
  layout::AddImage(sheet, "panel", kSheetColor, true);
  // With top at 740, the category row is centred at 600, the list covers 540 down to -360, the
  // delegate row is centred at -418 and the first control row at -586. A taller block has to take
  // its room from these gaps.
  const float top = kSheetSize.y * 0.5f;
  layout::MakePlainText(sheet, "title", "DEVELOPER PANEL", {700, 70}, {-150, top - 55}, 44,
                        layout::kGold)
      ->SetAlignment(engine::Text::Alignment::MiddleLeft);

  panel.categoryContent =
      layout::MakeNode(sheet, "categoryContent", {kListSize.x, kCategorySize.y}, {0, top - 140});

  // The list scrolls: a drag moves the content, which grows with its lines from the top.
  Node* list = layout::MakeNode(sheet, "logList", {kListSize.x + 20, kListSize.y},
                                {0, top - 200 - kListSize.y * 0.5f});
  layout::AddImage(list, "panel", kListColor, true);
  list->AddComponent<engine::RectMask>();
  panel.logView = list->AddComponent<engine::ScrollView>();
  Node* content = layout::MakeNode(list, "logContent", kListSize);
  // Anchored and pivoted at its top centre, the content keeps its upper edge in place and gains
  // height downwards only.
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  panel.logView->SetContent(content);
  panel.logContent = content;

  panel.delegateContent =
      layout::MakeNode(sheet, "delegateContent", {kListSize.x, kCategorySize.y},
                       {0, top - 200 - kListSize.y - 20 - kCategorySize.y * 0.5f});

  Node* controls = layout::MakeNode(sheet, "controlPanel", {kListSize.x, 2 * kControlSize.y + 12},
                                    {0, -top + 70 + kControlSize.y});
  panel.controlPanel = controls;
  panel.lockButton = MakeControl(controls, "lockButton", "LOCK", 0, 0, layout::kBlue);
  panel.clearButton = MakeControl(controls, "clearButton", "CLEAR", 1, 0, layout::kOrange);
  panel.deflogButton = MakeControl(controls, "deflogButton", "DEFAULT LOG", 2, 0, Color::White());
  // White lettering would vanish on the white button, so its text, found by the child name
  // "label", is darkened.
  if (auto* label = panel.deflogButton->GetNode()->Find("label"))
    label->GetComponent<engine::Text>()->SetColor(layout::kInk);
  panel.showAllButton = MakeControl(controls, "showAllButton", "SHOW ALL", 0, 1, layout::kPurple);
  panel.hideAllButton = MakeControl(controls, "hideAllButton", "HIDE ALL", 1, 1, layout::kGrey);
  panel.closeButton = MakeControl(controls, "closeButton", "CLOSE", 2, 1, layout::kPink);

  // Beside the title, outside the group: the one control that takes presses while locked.
  Node* unlock =
      layout::MakeNode(layer, "unlockPanel", {260, 84}, {kSheetAt.x + 360, kSheetAt.y + top - 55});
  // The holder hangs on the layer, so the sheet's offset is added by hand: y is 190 + 740 - 55 =
  // 875, level with the title.
  panel.unlockButton =
      layout::MakeButton(unlock, "unlockButton", {260, 84}, {}, layout::kGreen, "#UNLOCK");
  panel.unlockPanel = unlock;
}

// The line starts one row high at the content's top; the caller has to place it and give it the
// height from DeveloperPanelLineHeight.
engine::Text* MakeDeveloperPanelLine(engine::Node* logContent, engine::Color color) {
  if (!logContent) return nullptr;
  engine::Text* line =
      layout::MakePlainText(logContent, "line", "", {kListSize.x, kLineStep}, {}, kLineFont, color);
  line->SetAlignment(engine::Text::Alignment::UpperLeft);
  // The font must stay at its fixed size, because the height estimate counts glyphs of that size.
  line->SetBestFit(false);
  line->SetRichText(true);  // a logged "<color=green>..</color>" colours its words
  line->SetWrap(true);
  engine::Node* node = line->GetNode();
  node->SetAnchors({0.5f, 1}, {0.5f, 1});
  node->SetPivot({0.5f, 1});
  return line;
}

// An estimate from the character count, not a measurement. A row holds floor(980 / 15.68) = 62
// glyphs, so 130 characters need 3 rows, or 109.2. Empty text still gets one row.
float DeveloperPanelLineHeight(const engine::Text& line) {
  const float perRow = std::floor(kListSize.x / kGlyphWidth);
  // Colour marks take no room on screen.
  const std::size_t shown = engine::Log::PlainText(line.GetText()).size();
  const float rows = std::ceil(static_cast<float>(shown) / perRow);
  return kLineStep * std::clamp(rows, 1.0f, static_cast<float>(kMaxLineRows));
}

engine::Button* MakeDeveloperPanelCategoryButton(engine::Node* categoryContent,
                                                 const std::string& category, int index,
                                                 engine::Color color) {
  if (!categoryContent) return nullptr;
  // The first button is flush with the list's left edge at x = -375; each further one is 250 to
  // the right, so index 3 ends flush with the right edge.
  const float left = -kListSize.x * 0.5f + kCategorySize.x * 0.5f;
  const float x = left + static_cast<float>(index) * (kCategorySize.x + 20);
  engine::Text* label = nullptr;
  engine::Button* button = layout::MakeButton(categoryContent, category, kCategorySize, {x, 0},
                                              color, "#" + category, "", &label);
  if (label) label->SetColor(layout::kInk);
  return button;
}

engine::Button* MakeDeveloperPanelDelegateButton(engine::Node* delegateContent,
                                                 const std::string& name, int index) {
  if (!delegateContent) return nullptr;
  const float left = -kListSize.x * 0.5f + kCategorySize.x * 0.5f;
  // Four to a row; further rows stack upwards over the foot of the list.
  const float x = left + static_cast<float>(index % 4) * (kCategorySize.x + 20);
  // Integer division picks the row: index 5 is column 1 of row 1, at x = -125 and y = 88.
  const float y = static_cast<float>(index / 4) * (kCategorySize.y + 12);
  return layout::MakeButton(delegateContent, name, kCategorySize, {x, y}, layout::kBlue,
                            "#" + name);
}
