/*
 * Creates nodes under a given parent, dresses them with images, texts and buttons, and returns the
 * piece its caller goes on with. The larger builders are put together from the small ones: a
 * button is a node with an image, an optional icon and a label, and a card is a shadow and a panel
 * under one root. Nothing is remembered here between calls.
 */
#include "shell/LayoutKit.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"

namespace layout {

namespace {
// Button insides: the padding at either end, the gap between the icon and the label.
constexpr float kButtonPad = 24;
constexpr float kIconGap = 8;
}  // namespace

Node* MakeNode(Node* parent, const std::string& name, Vec2 size, Vec2 position) {
  Node* node = engine::World::Current().CreateNode(name, parent);
  node->SetSizeDelta(size);
  node->SetAnchoredPosition(position);
  return node;
}

Node* MakeStretch(Node* parent, const std::string& name) {
  Node* node = engine::World::Current().CreateNode(name, parent);
  // The anchors sit on the parent's opposite corners, so a size delta of zero makes the node
  // exactly as large as its parent.
  node->SetAnchors({0, 0}, {1, 1});
  node->SetSizeDelta({0, 0});
  return node;
}

engine::Image* AddImage(Node* node, const std::string& sprite, Color color, bool hit) {
  auto* image = node->AddComponent<engine::Image>(sprite);
  image->SetColor(color);
  image->SetRaycastTarget(hit);
  return image;
}

engine::Image* AddIcon(Node* node, const std::string& sprite, Color color) {
  engine::Image* image = AddImage(node, sprite, color);
  image->SetPreserveAspect(true);
  return image;
}

engine::Text* AddText(Node* node, int size, Color color, const std::string& value) {
  auto* text = node->AddComponent<engine::Text>(value);
  text->SetFont(Language::kFont);
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetBestFit(true);
  return text;
}

engine::Text* MakeLabel(Node* parent, const std::string& name, const std::string& textId, Vec2 size,
                        Vec2 position, int fontSize, Color color) {
  Node* node = MakeNode(parent, name, size, position);
  engine::Text* text = AddText(node, fontSize, color);
  // The text is created empty and its id goes to this component. Both spacings are assigned before
  // Set, so they are in place when it runs.
  auto* language = node->AddComponent<LanguageComponent>(textId);
  // Russian runs longer and wraps onto more lines: they sit a little closer.
  language->m_linespace_ru = kRussianLineSpacing;
  language->m_linespace_default = 1.0f;
  language->Set();
  return text;
}

engine::Text* MakePlainText(Node* parent, const std::string& name, const std::string& value,
                            Vec2 size, Vec2 position, int fontSize, Color color) {
  return AddText(MakeNode(parent, name, size, position), fontSize, color, value);
}

engine::Button* MakeButton(Node* parent, const std::string& name, Vec2 size, Vec2 position,
                           Color color, const std::string& labelId, const std::string& icon,
                           engine::Text** labelOut, float reserveRight) {
  Node* node = MakeNode(parent, name, size, position);
  AddImage(node, "button", color, true);
  auto* button = node->AddComponent<engine::Button>();
  const float iconSize = size.y * 0.55f;
  // For a 380 by 140 button, left starts at -190 + 24 = -166. A 77-wide icon is centred at -127.5
  // and moves left to -81. With nothing reserved, right is 166, so the label is 247 wide around x
  // = 42.5 and its font size is 58.8 cut to 58.
  float left = -size.x * 0.5f + kButtonPad;
  if (!icon.empty()) {
    AddIcon(MakeNode(node, "icon", {iconSize, iconSize}, {left + iconSize * 0.5f, 4}), icon);
    left += iconSize + kIconGap;
  }
  // The width is not clamped: the button must be wider than both pads, the icon with its gap and
  // the reserve together.
  const float right = size.x * 0.5f - kButtonPad - reserveRight;
  const Vec2 labelSize{right - left, size.y * 0.7f};
  const Vec2 labelAt{(left + right) * 0.5f, 4};
  const int fontSize = static_cast<int>(size.y * 0.42f);
  // Only a '#' in the first position counts: "#12" shows "12" as fixed text, with no language
  // component on it.
  engine::Text* label =
      labelId.rfind('#', 0) == 0
          ? MakePlainText(node, "label", labelId.substr(1), labelSize, labelAt, fontSize,
                          Color::White())
          : MakeLabel(node, "label", labelId, labelSize, labelAt, fontSize, Color::White());
  label->SetWrap(false);
  if (labelOut) *labelOut = label;
  return button;
}

Node* MakeBadge(Node* parent, const std::string& name, float size, Vec2 position, Color color,
                const std::string& icon, float iconSize) {
  Node* badge = MakeNode(parent, name, {size, size}, position);
  AddImage(badge, "circle", color);
  AddIcon(MakeNode(badge, "icon", {iconSize, iconSize}), icon);
  return badge;
}

Node* MakeCard(Node* parent, const std::string& name, Vec2 size, Node** cardOut) {
  Node* root = MakeNode(parent, name, size);
  // The shadow is made before the panel so that it lies behind it. Being 12 larger and 10 lower,
  // it shows 6 at either side and 16 below, and stays 4 short of the top edge.
  AddImage(MakeNode(root, "shadow", size + Vec2{12, 12}, {0, -10}), "panel", Color{0, 0, 0, 0.25f});
  Node* card = MakeNode(root, "panel", size);
  // This image takes presses, which keeps them from reaching the mask behind the card. cardOut is
  // written without a test, so it must not be null; contents go under it, while the popup's
  // component belongs on the returned root.
  AddImage(card, "panel", kPanel, true);
  *cardOut = card;
  return root;
}

}  // namespace layout
