#include "screen/ValuePeek.h"

#include <algorithm>
#include <optional>

#include "board/BoardModel.h"
#include "core/ExactDigits.h"
#include "core/Placeholders.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/Language.h"
#include "screen/BlockView.h"
#include "screen/BoardLayout.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/NotationKeyPopup.h"

namespace {

using namespace layout;

constexpr float kPad = 28;
constexpr float kHeaderHeight = 110;
constexpr float kTileSize = 96;
constexpr int kDigitsFont = 44;
constexpr float kLineHeight = 56;
constexpr float kButtonHeight = 96;
constexpr float kGap = 18;
// The distance between the block's edge and the panel.
constexpr float kBlockGap = 24;
constexpr float kBlockHalf = BoardLayout::kCellWidth * 0.5f;
// The home screen's bar with the score and the gems across the top of the game.
constexpr float kTopBarHeight = 190;

int CountLines(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

ValuePeek* ValuePeek::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<ValuePeek>() : nullptr;
}

void ValuePeek::Awake() {
  GetWorld().SetLive(this);
  m_secondaryClicks = GetWorld().Instance<BlockSecondaryClick>().clicked.Subscribe(
      [this](BlockView& view, bool& taken) { taken = taken || PeekAt(&view); });
}

void ValuePeek::OnDestroy() {
  Close();
  m_secondaryClicks.Reset();
  GetWorld().ClearLive(this);
}

void ValuePeek::OnDisable() {
  // The game screen went away (home, another page): nothing stays over it.
  Close();
  m_hold = Hold{};
  m_pressTaken = false;
}

std::string ValuePeek::DigitLines(const std::string& grouped, int groupsPerLine) {
  const std::string_view sep = core::kDigitGroupSeparator;
  std::string out;
  int groups = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = grouped.find(sep, start);
    out += grouped.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (at == std::string::npos) break;
    ++groups;
    out += groups % groupsPerLine == 0 ? std::string("\n") : std::string(sep);
    start = at + sep.size();
  }
  return out;
}

engine::Vec2 ValuePeek::PanelCentre(engine::Vec2 block, engine::Vec2 size) {
  const float halfWidth = engine::CanvasFit::kWidth * 0.5f - kScreenMargin;
  const float halfHeight = engine::CanvasFit::kHeight * 0.5f - kScreenMargin;
  const float x = std::clamp(block.x, -halfWidth + size.x * 0.5f, halfWidth - size.x * 0.5f);
  // Above the block, where a finger on it leaves it in sight, unless it would cover the score
  // bar; then below, unless that leaves the screen; then wherever it fits.
  const float above = block.y + kBlockHalf + kBlockGap + size.y * 0.5f;
  const float below = block.y - kBlockHalf - kBlockGap - size.y * 0.5f;
  float y = above;
  if (above + size.y * 0.5f > halfHeight - kTopBarHeight) {
    y = below - size.y * 0.5f >= -halfHeight ? below : above;
  }
  y = std::clamp(y, -halfHeight + size.y * 0.5f, halfHeight - size.y * 0.5f);
  return {x, y};
}

BlockView* ValuePeek::BlockAt(engine::Vec2 position) {
  GameScreen* screen = GameScreen::GetInstance();
  if (!screen) return nullptr;
  for (BlockView* view : screen->blocks) {
    if (!view || !view->GetNode()->IsActiveInHierarchy() || view->number.IsZero()) continue;
    if (view->GetNode()->ContainsWorldPoint(position)) return view;
  }
  return nullptr;
}

void ValuePeek::OnBoardDown(const engine::PointerEvent& e) {
  m_hold = Hold{};
  m_pressTaken = false;
  GameScreen* screen = GameScreen::GetInstance();
  if (!screen || screen->IsBusy() || IsOpen()) return;
  BlockView* block = BlockAt(e.position);
  if (!block) return;
  m_hold.active = true;
  m_hold.block = block->GetNode();
  m_hold.since = GetWorld().GetClock().RealTime();
}

bool ValuePeek::EndPress() {
  const bool taken = m_pressTaken;
  m_hold = Hold{};
  m_pressTaken = false;
  return taken;
}

void ValuePeek::Update(float) {
  // A dialog opening by itself (game over, a level-up) takes the screen: the peek goes. The key
  // it opened itself keeps it, for the way back.
  if (IsOpen()) {
    engine::Node* top = DialogStack::GetInstance()->Top();
    if (top && !top->GetComponentInChildren<NotationKeyPopup>(true)) Close();
  }
  if (!m_hold.active) return;
  engine::Node* node = m_hold.block.Get();
  const engine::Input& input = GetWorld().GetInput();
  GameScreen* screen = GameScreen::GetInstance();
  // Leaving the block, letting go or a move starting ends the hold.
  if (!node || !node->IsActiveInHierarchy() || !input.IsPointerDown() ||
      !node->ContainsWorldPoint(input.PointerPosition()) || !screen || screen->IsBusy()) {
    m_hold = Hold{};
    return;
  }
  if (GetWorld().GetClock().RealTime() - m_hold.since < kHoldSeconds) return;
  m_hold = Hold{};
  if (!Open(node->GetComponent<BlockView>())) return;
  m_pressTaken = true;
  if (auto* launch = screen->GetNode()->GetComponent<LaunchInput>()) launch->DestroyDropGhost();
  if (AudioManager* audio = AudioManager::GetInstance())
    audio->PlayHaptic(engine::HapticPreset::LightImpact);
}

bool ValuePeek::OnSecondaryClick(const engine::PointerEvent& e) {
  // A block's own view answers a right click on it (PeekAt); this is a click beside the blocks,
  // which closes an open peek like a press does.
  if (BlockView* block = BlockAt(e.position)) return PeekAt(block);
  if (!IsOpen()) return false;
  Close();
  return true;
}

bool ValuePeek::PeekAt(BlockView* view) {
  GameScreen* screen = GameScreen::GetInstance();
  if (!view || !screen || screen->IsPlayingCommand()) return false;
  const auto& blocks = screen->blocks;
  if (std::find(blocks.begin(), blocks.end(), view) == blocks.end()) return false;
  return Open(view);
}

bool ValuePeek::Open(BlockView* block) {
  if (!block || block->number.IsZero()) return false;
  Close();
  m_value = block->number;
  m_panel = BuildPanel(block);
  return IsOpen();
}

void ValuePeek::Close() {
  if (engine::Node* panel = m_panel.Get()) panel->Destroy();
  m_panel.Reset();
  m_card.Reset();
  m_lines.clear();
}

engine::Node* ValuePeek::Card() const {
  return m_panel.Get() ? m_card.Get() : nullptr;
}

void ValuePeek::OpenNotationKey() {
  if (!IsOpen()) return;
  NotationKeyPopup::Show(m_value);
}

engine::Node* ValuePeek::BuildPanel(BlockView* block) {
  engine::Node* screenNode =
      GameScreen::GetInstance() ? GameScreen::GetInstance()->GetNode() : GetNode()->GetParent();
  if (!screenNode) return nullptr;

  // The digits: whole for any value a game reaches, the first ones of an absurd one.
  const std::optional<core::ExactValue> exact = core::ExactValueOf(m_value);
  std::string grouped = exact ? core::GroupDigits(exact->digits) : std::string();
  const std::size_t digitCount = exact ? exact->integerDigits : 0;
  if (digitCount > kShownDigitLimit) {
    // Cut at a group boundary so that the groups still read from the right.
    const std::size_t firstGroup = (digitCount - 1) % 3 + 1;
    const std::size_t groups = (kShownDigitLimit - firstGroup) / 3;
    const std::size_t keep = firstGroup + groups * (3 + core::kDigitGroupSeparator.size());
    grouped = grouped.substr(0, keep) + " \xE2\x80\xA6";
  }
  const std::string lines = DigitLines(grouped, kGroupsPerLine);
  const int lineCount = CountLines(lines);
  m_lines = lines;
  // A list that scrolls shows half a line more, which tells that there is more.
  const float visibleLines =
      lineCount > kVisibleLines ? kVisibleLines + 0.5f : static_cast<float>(lineCount);
  const float digitsHeight = visibleLines * kLineHeight + 16;
  const engine::Vec2 size{kPanelWidth,
                          kPad + kHeaderHeight + kGap + digitsHeight + kGap + kButtonHeight + kPad};

  Node* root = MakeStretch(screenNode, "ValuePeek");
  root->AddComponent<engine::SortingOverride>(kLayerOrder);
  root->AddComponent<ValuePeekKeys>()->peek = this;
  // A press anywhere but on the card closes the peek and goes no further.
  AddImage(root, "rect", Color::Clear(), true);
  auto* outside = root->AddComponent<engine::EventTrigger>();
  outside->onDown.Add([peek = engine::Ref<ValuePeek>(this)](const engine::PointerEvent&) {
    if (ValuePeek* self = peek.Get()) self->Close();
  });

  // A ring marks the block the panel speaks of.
  const engine::Vec2 blockAt = root->InverseTransformPoint(block->GetNode()->GetPosition().XY());
  Node* ring = MakeNode(root, "ring", {126, 126}, blockAt);
  AddImage(ring, "ring", kGold);

  const engine::Vec2 centre = PanelCentre(blockAt, size);
  AddImage(MakeNode(root, "shadow", size + Vec2{12, 12}, centre + Vec2{0, -8}), "panel",
           Color{0, 0, 0, 0.3f});
  Node* card = MakeNode(root, "card", size, centre);
  AddImage(card, "panel", kPanel, true);
  // Presses on the card stay on it.
  card->AddComponent<engine::EventTrigger>()->onDown.Add([](const engine::PointerEvent&) {});
  m_card = card;

  const float top = size.y * 0.5f;
  const float headerY = top - kPad - kHeaderHeight * 0.5f;
  const float left = -size.x * 0.5f + kPad;
  Node* tile = MakeNode(card, "tile", {kTileSize, kTileSize}, {left + kTileSize * 0.5f, headerY});
  AddImage(tile, block->img_block ? block->img_block->GetSprite() : "tile",
           block->img_block ? block->img_block->GetColor() : kBlue);
  MakePlainText(tile, "number", BlockView::NumberText(m_value), {86, 66}, {0, 2}, 46,
                block->TextColor())
      ->SetWrap(false);

  const float textLeft = left + kTileSize + 24;
  const float textWidth = size.x * 0.5f - kPad - textLeft;
  // The power stays on the value's line, out of the translated one: the kana faces lack the
  // superscript digits.
  std::string display = m_value.ToString();
  if (exact && exact->powerOfTwo) display += " = 2" + core::Superscript(*exact->powerOfTwo);
  engine::Text* shown = MakePlainText(card, "display", display, {textWidth, 64},
                                      {textLeft + textWidth * 0.5f, headerY + 22}, 56, kInk);
  shown->SetWrap(false);
  shown->SetBestFit(true);
  shown->SetAlignment(engine::Text::Alignment::MiddleLeft);

  const std::string facts = core::FillPlaceholders(Language::GetText("TXT_NO_10361"),
                                                   {core::GroupDigits(std::to_string(digitCount))});
  engine::Text* factsText =
      MakePlainText(card, "facts", facts, {textWidth, 44},
                    {textLeft + textWidth * 0.5f, headerY - 32}, 34, kInkSoft);
  factsText->SetWrap(false);
  factsText->SetAlignment(engine::Text::Alignment::MiddleLeft);

  // The digits scroll when they need more than kVisibleLines lines.
  const float digitsY = headerY - kHeaderHeight * 0.5f - kGap - digitsHeight * 0.5f;
  Node* area = MakeNode(card, "digits", {size.x - 2 * kPad, digitsHeight}, {0, digitsY});
  AddImage(area, "panel", Color::FromRgb(0xF1E6D6), true);
  area->AddComponent<engine::RectMask>();
  auto* scroll = area->AddComponent<engine::ScrollView>();
  const float contentHeight = static_cast<float>(lineCount) * kLineHeight + 16;
  Node* content = MakeNode(area, "content", {size.x - 2 * kPad, contentHeight});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  scroll->SetContent(content);
  // One label per line at fixed steps, so the lines fill exactly the room counted for them.
  std::size_t start = 0;
  for (int i = 0; i < lineCount; ++i) {
    const std::size_t end = lines.find('\n', start);
    const std::string line = lines.substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? lines.size() : end + 1;
    Node* lineNode =
        MakeNode(content, "line" + std::to_string(i), {size.x - 2 * kPad - 20, kLineHeight});
    lineNode->SetAnchors({0.5f, 1}, {0.5f, 1});
    lineNode->SetPivot({0.5f, 1});
    lineNode->SetAnchoredPosition({0, -8 - kLineHeight * static_cast<float>(i)});
    engine::Text* text = AddText(lineNode, kDigitsFont, kInk, line);
    text->SetWrap(false);
    text->SetRichText(false);
  }

  const float buttonY = -top + kPad + kButtonHeight * 0.5f;
  engine::Button* notation = MakeButton(card, "btn_notation", {400, kButtonHeight}, {0, buttonY},
                                        kBlue, NotationKeyPopup::kTitleId, "question");
  OnClick(notation, this, &ValuePeek::OpenNotationKey);
  return root;
}

bool ValuePeekKeys::OnKeyDown(engine::Key key) {
  ValuePeek* owner = peek.Get();
  if (!owner || !owner->IsOpen()) return false;
  owner->Close();
  return key == engine::Key::Back || key == engine::Key::Confirm;
}
