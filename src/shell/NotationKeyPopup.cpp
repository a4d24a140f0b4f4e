/*
 * Fills the notation key's list from BigNum's own names and exponents. Show hands the value over
 * before opening; Start makes the rows, and a SetValue after that makes them again. BuildRows sets
 * the summary, then walks the listed magnitudes with a running y, measured down from the content's
 * top: AddRule, AddGap and AddEntry each place one row and return the y for the next. The final y
 * becomes the content's height, and ScrollToMarked then brings the marked row into view.
 */
#include "shell/NotationKeyPopup.h"

#include <algorithm>

#include "core/ExactDigits.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/Popups.h"

namespace {

using namespace layout;

constexpr float kRowWidth = 780;
constexpr float kRowHeight = 104;
// 60 more than an ordinary row, the room for the value line under the name.
constexpr float kMarkedRowHeight = 164;
constexpr float kRowGap = 12;
constexpr float kRuleHeight = 120;
constexpr float kGapHeight = 52;
constexpr Color kRowColor = Color::FromRgb(0xF1E6D6);
// The summary's note sits over the value line when there is a value.
constexpr float kSummaryNoteY = 50;

// Lays a node out from the top edge of the list's content.
Node* MakeTopNode(Node* parent, const std::string& name, Vec2 size, float y) {
  Node* node = MakeNode(parent, name, size);
  node->SetAnchors({0.5f, 1}, {0.5f, 1});
  node->SetPivot({0.5f, 1});
  // The y given counts downwards while anchored positions count upwards, hence the sign: y = 12
  // puts the top edge at -12.
  node->SetAnchoredPosition({0, -y});
  return node;
}

}  // namespace

NotationKeyPopup* NotationKeyPopup::Show(const std::optional<BigNum>& value) {
  auto* popup = Create<NotationKeyPopup>();
  if (!popup) return nullptr;
  if (value) popup->SetValue(*value);
  popup->OpenOnStack(Popups::kPopupSound);
  return popup;
}

// With a at magnitude 6, z at 31 and aa at 32, the letters add 6, 7, 8, 31, 32, 33 and the pair
// around the first three-letter name to the named ones.
std::vector<int32_t> NotationKeyPopup::ListedMagnitudes(std::optional<int32_t> marked) {
  std::vector<int32_t> out;
  for (int32_t m = 1; m <= BigNum::kNamedMagnitudes; ++m)
    out.push_back(m);
  // a, b, c … z; aa, ab … zz; aaa: where each length of name starts and ends.
  const auto one = static_cast<int32_t>(BigNum::FirstMagnitudeWithLetters(1));
  const auto two = static_cast<int32_t>(BigNum::FirstMagnitudeWithLetters(2));
  const auto three = static_cast<int32_t>(BigNum::FirstMagnitudeWithLetters(3));
  for (int32_t m : {one, one + 1, one + 2, two - 1, two, two + 1, three - 1, three})
    out.push_back(m);
  // A magnitude of 0 has no name to list, so a value below 1000 adds no row.
  if (marked && *marked > 0) out.push_back(*marked);
  // The marked magnitude may be listed already, and unique only drops neighbours, so the sort
  // comes first. BuildRows also needs ascending order to find its gaps.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

NotationKeyPopup::Entry NotationKeyPopup::EntryOf(int32_t magnitude) {
  Entry entry;
  entry.magnitude = magnitude;
  entry.name = BigNum::MagnitudeName(magnitude);
  entry.power = "10" + core::Superscript(BigNum::DecimalExponent(magnitude));
  if (magnitude >= 1 && magnitude <= BigNum::kNamedMagnitudes) {
    // Magnitudes start at 1 for K while the array starts at 0.
    entry.wordId = kWordIds[static_cast<std::size_t>(magnitude - 1)];
  } else {
    // For a, magnitude 6, this takes the name of magnitude 5 and gives "1 000 Q".
    entry.timesPrevious = core::GroupDigits("1000") + " " + BigNum::MagnitudeName(magnitude - 1);
  }
  return entry;
}

std::string NotationKeyPopup::ValueLine(const BigNum& value) {
  const std::string shown = value.ToString();
  // Below 1000 there is no name to cut off and no power to show, so the number stands alone.
  if (value.magnitude <= 0 || value.IsZero()) return shown;
  const std::string name = BigNum::MagnitudeName(value.magnitude);
  // Relies on ToString ending with exactly this name: "1.267e" less the one character of "e"
  // leaves "1.267".
  const std::string coefficient = shown.substr(0, shown.size() - name.size());
  return shown + " = " + coefficient + " \xC3\x97 10" +
         core::Superscript(BigNum::DecimalExponent(value.magnitude));
}

void NotationKeyPopup::Start() {
  m_started = true;
  BuildRows();
}

// Before Start the value is only stored, and the first build picks it up.
void NotationKeyPopup::SetValue(const BigNum& value) {
  m_value = value;
  if (m_started) BuildRows();
}

void NotationKeyPopup::ClearRows() {
  for (engine::Node* row : m_rows)
    row->Destroy();
  m_rows.clear();
  // The marked row is one of those just destroyed; a pointer kept here would mislead
  // ScrollToMarked when the new rows have no mark.
  m_markedRow = nullptr;
}

float NotationKeyPopup::AddRule(const std::string& textId, float y) {
  Node* row = MakeTopNode(content, "rule", {kRowWidth, kRuleHeight}, y);
  engine::Text* text =
      MakeLabel(row, "text", textId, {kRowWidth - 40, kRuleHeight - 16}, {}, 40, kInkSoft);
  text->SetWrap(true);
  m_rows.push_back(row);
  // The next row's top: a rule at 12 gives 12 + 120 + 12 = 144.
  return y + kRuleHeight + kRowGap;
}

float NotationKeyPopup::AddGap(float y) {
  Node* row = MakeTopNode(content, "gap", {kRowWidth, kGapHeight}, y);
  MakePlainText(row, "dots", "\xE2\x80\xA6", {200, kGapHeight}, {}, 44, kInkSoft)->SetWrap(false);
  m_rows.push_back(row);
  return y + kGapHeight + kRowGap;
}

float NotationKeyPopup::AddEntry(const Entry& entry, float y) {
  const bool marked = m_value && m_value->magnitude == entry.magnitude;
  const float height = marked ? kMarkedRowHeight : kRowHeight;
  Node* row = MakeTopNode(content, "row_" + entry.name, {kRowWidth, height}, y);
  AddImage(row, "pill", marked ? kGold : kRowColor);
  // The first line of a marked row sits where an ordinary row's does.
  const float line = marked ? (height - kRowHeight) * 0.5f : 0;

  // Children are placed from the row's middle, which lies 82 under the top of a marked row and 52
  // under that of an ordinary one; line is then 30 and makes up the difference.
  Node* tile = MakeNode(row, "name", {150, 80}, {-kRowWidth * 0.5f + 100, line});
  AddImage(tile, "pill", kBlue);
  MakePlainText(tile, "text", entry.name, {130, 70}, {0, 2}, 52, Color::White())->SetWrap(false);

  engine::Text* meaning =
      entry.wordId.empty()
          ? MakePlainText(row, "meaning", entry.timesPrevious, {330, 76}, {-20, line + 2}, 44, kInk)
          : MakeLabel(row, "meaning", entry.wordId, {330, 76}, {-20, line + 2}, 44, kInk);
  meaning->SetWrap(false);
  meaning->SetAlignment(engine::Text::Alignment::MiddleLeft);

  engine::Text* power = MakePlainText(row, "power", entry.power, {220, 76},
                                      {kRowWidth * 0.5f - 140, line + 2}, 44, kInkSoft);
  power->SetWrap(false);
  power->SetAlignment(engine::Text::Alignment::MiddleRight);

  if (marked) {
    // The middle of the value line is 40 above the row's bottom edge, so its 56 units of height
    // run from 12 to 68 above it.
    Node* valueNode = MakeNode(row, "value", {kRowWidth - 60, 56}, {0, -height * 0.5f + 40});
    engine::Text* value = AddText(valueNode, 40, kInk);
    value->SetWrap(false);
    valueNode->AddComponent<LanguageComponent>(kYourBlockId, ": " + m_value->ToString())
        ->m_linespace_default = 0;
    m_markedRow = row;
  }
  m_rows.push_back(row);
  return y + height + kRowGap;
}

void NotationKeyPopup::BuildRows() {
  if (!content || !list) return;
  // The old rows go first, as this also runs when a value arrives after Start.
  ClearRows();

  // Over the list: the value and its power of ten, or without one the rule of every step.
  const bool withValue = m_value.has_value();
  if (summaryValue) {
    summaryValue->GetNode()->SetActive(withValue);
    if (withValue) summaryValue->SetText(ValueLine(*m_value));
  }
  if (summaryNote) {
    if (auto* language = summaryNote->GetNode()->GetComponent<LanguageComponent>())
      language->SetText(withValue ? kYourBlockId : kStepRuleId);
    // Without a value the note has the summary to itself and sits in its middle.
    summaryNote->GetNode()->SetAnchoredPosition({0, withValue ? kSummaryNoteY : 0});
  }

  float y = kRowGap;
  // A value below 1000 marks no row, so this rule at the top of the list speaks for it.
  if (withValue && m_value->magnitude <= 0) y = AddRule(kPlainRuleId, y);
  // With a value the summary's note says "Your block", so the step rule moves into the list.
  if (withValue) y = AddRule(kStepRuleId, y);
  const std::vector<int32_t> magnitudes =
      ListedMagnitudes(withValue ? std::optional<int32_t>(m_value->magnitude) : std::nullopt);
  // 0 means no row yet; it keeps a gap from being put before the first one.
  int32_t previous = 0;
  for (int32_t m : magnitudes) {
    if (m == BigNum::kNamedMagnitudes + 1) y = AddRule(kLettersRuleId, y);
    // A jump in the magnitudes shows as dots: after 8 comes 31, not 9, so a gap goes between them.
    if (previous != 0 && m != previous + 1) y = AddGap(y);
    y = AddEntry(EntryOf(m), y);
    previous = m;
  }
  // y already includes the gap after the last row, which leaves a margin at the bottom. The size
  // must be set before ScrollToMarked asks for the scroll range.
  content->SetSizeDelta({content->GetSize().x, y});
  content->SetAnchoredPosition({0, 0});
  ScrollToMarked();
}

void NotationKeyPopup::ScrollToMarked() {
  if (!list) return;
  const float range = list->ScrollRange();
  // Also keeps the division below from a range of 0, when all rows fit the list.
  if (!m_markedRow || range <= 0) {
    list->SetNormalizedPosition(0);
    return;
  }
  // The marked row in the middle of the viewport, as far as the list lets it.
  const float rowMiddle = -m_markedRow->GetAnchoredPosition().y + m_markedRow->GetSize().y * 0.5f;
  // With c marked, its row starts at 1088 and is 164 high, so its middle is at 1170; half of a
  // 1220 list is 610, and the offset is 560.
  const float offset = rowMiddle - list->GetNode()->GetSize().y * 0.5f;
  list->SetNormalizedPosition(offset / range);
}

void NotationKeyPopup::OnClickClose() {
  Close();
}

bool NotationKeyPopup::Back() {
  OnClickClose();
  return true;
}
