/*
 * Builds a hand-placed picture of the game from engine nodes and gives it a little life through
 * keys and buttons. DemoSetup registers two scene builders that share BuildBoard, one with the
 * language popup and one without. BuildBoard lays out everything through the small Add helpers and
 * attaches DemoKeys to the board node. After that no state is kept outside the node tree: the key
 * actions find the board, the dropped tiles and the popup by node name, so those names must stay
 * in step with BuildBoard.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/SkinPalette.h"
#include "screen/BlockView.h"

namespace app {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

Node* AddNode(Node* parent, const char* name, Vec2 position, Vec2 size) {
  Node* node = parent->CreateChild(name);
  node->SetLocalPosition(Vec3(position));
  node->SetSizeDelta(size);
  return node;
}

engine::Image* AddImage(Node* parent, const char* name, const char* sprite, Vec2 position,
                        Vec2 size, Color colour) {
  Node* node = AddNode(parent, name, position, size);
  auto* image = node->AddComponent<engine::Image>(sprite);
  image->SetColor(colour);
  return image;
}

engine::Text* AddText(Node* parent, const char* name, const std::string& text, Vec2 position,
                      Vec2 size, int fontSize, Color colour) {
  Node* node = AddNode(parent, name, position, size);
  auto* label = node->AddComponent<engine::Text>(text);
  label->SetFontSize(fontSize);
  label->SetColor(colour);
  label->SetBestFit(true);
  return label;
}

// Slots, numbered tiles and dropped tiles all take their place from here, in the board node's
// local space, so they line up with one another.
Vec2 CellPosition(int row, int column) {
  return BlockView::GetToPosition(row, column).XY();
}

// A tile of 2^exponent in the block view's colour and number rules (its colour index is the
// exponent).
Node* AddTile(Node* parent, int exponent, Vec2 position, float size) {
  // Text box, offset and font scale with size, so a tile keeps its proportions: size 110 gives
  // font size 46, as 46.2 is cut to an int.
  const BlockColors colours = SkinPalette::Block(exponent, 1);
  engine::Image* tile = AddImage(parent, "tile", "tile", position, {size, size}, colours.tile);
  const Color textColour = colours.text;
  AddText(tile->GetNode(), "txt_number", BlockView::NumberText(BigNum(std::pow(2.0, exponent))),
          {0, size * 0.03f}, {size * 0.86f, size * 0.6f}, static_cast<int>(size * 0.42f),
          textColour);
  return tile->GetNode();
}

// Declared ahead because BuildBoard attaches the keys, while DemoKeys is defined below the
// functions it calls.
void AddDemoKeys(Node* board);

void BuildBoard(Node* root, bool withPopup) {
  AddText(root, "title", "Upmerge", {0, 800}, {900, 140}, 110, Color::White());
  engine::Image* gemBar =
      AddImage(root, "gems", "pill", {330, 650}, {300, 84}, Color{0, 0, 0, 0.28f});
  AddImage(gemBar->GetNode(), "icon", "gem", {-110, 0}, {70, 70}, Color::White());
  AddText(gemBar->GetNode(), "count", "1,250", {30, 0}, {190, 70}, 48, Color::White());
  engine::Image* best =
      AddImage(root, "best", "pill", {-330, 650}, {300, 84}, Color{0, 0, 0, 0.28f});
  AddImage(best->GetNode(), "icon", "crown", {-110, 2}, {66, 66}, Color::White());
  AddText(best->GetNode(), "score", "1.048M", {30, 0}, {190, 70}, 48, Color::White());

  Node* board = AddNode(root, "board", {0, 40}, {560, 880});
  AddDemoKeys(board);
  AddImage(board, "backdrop", "panel", {0, -55}, {590, 910}, Color::FromRgb(0x1a2138));
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 5; ++column) {
      AddImage(board, "slot", "slot", CellPosition(row, column), {100, 100}, Color{1, 1, 1, 0.06f});
    }
  }
  for (int exponent = 1; exponent <= 20; ++exponent) {
    // Five tiles to a row, counting down from row 7: exponent 1 goes to row 7, column 0, exponent
    // 7 to row 6, column 1, and exponent 20 to row 4, column 4. Rows 0-3 stay empty for
    // DropInColumn.
    int row = 7 - (exponent - 1) / 5;
    int column = (exponent - 1) % 5;
    Node* tile = AddTile(board, exponent, CellPosition(row, column), 100);
    tile->SetName("block_" + std::to_string(exponent));
    if (exponent == 20) {
      engine::Image* crown = AddImage(tile, "crown", "crown", {-34, 40}, {46, 46}, Color::White());
      crown->GetNode()->SetLocalRotation(22);
    }
  }

  Node* launcher = AddNode(root, "launcher", {0, -560}, {560, 160});
  AddImage(launcher, "arrow", "arrow", {0, 95}, {40, 40}, Color{1, 1, 1, 0.5f});
  AddTile(launcher, 6, {0, 0}, 110)->SetName("current");
  Node* next = AddTile(launcher, 3, {150, -10}, 110);
  next->SetName("next");
  // Scaling the node shrinks tile and number together: 110 units show as 71.5.
  next->SetLocalScale(0.65f);

  const char* icons[] = {"swap", "hammer", "undo"};
  for (int i = 0; i < 3; ++i) {
    // Centred on the middle button: i = 0, 1, 2 gives x = -240, 0, 240, and the prices below come
    // out as 100, 200 and 300.
    engine::Image* button = AddImage(root, "powerup", "button", {(i - 1) * 240.0f, -770},
                                     {210, 120}, Color::FromRgb(0x3b4a7a));
    AddImage(button->GetNode(), "icon", icons[i], {-45, 8}, {70, 70}, Color::White());
    AddImage(button->GetNode(), "gem", "gem", {30, 8}, {36, 36}, Color::White());
    AddText(button->GetNode(), "price", std::to_string(100 * (i + 1)), {70, 8}, {70, 50}, 36,
            Color::White());
  }
  if (!withPopup) return;

  Node* popup = AddNode(root, "popup", {0, 0}, {1080, 1920});
  popup->AddComponent<engine::SortingOverride>(10);
  auto* group = popup->AddComponent<engine::FadingGroup>();
  AddImage(popup, "mask", "mask", {0, 0}, {1080, 1920}, Color{0.02f, 0.03f, 0.08f, 0.62f});
  engine::Image* panel =
      AddImage(popup, "panel", "panel", {0, 0}, {860, 1080}, Color::FromRgb(0xfdf6ec));
  Node* p = panel->GetNode();
  AddImage(p, "header", "card", {0, 470}, {860 - 40, 110}, Color::FromRgb(0xffb341));
  AddText(p, "title", "Language", {0, 470}, {700, 100}, 64, Color::White());
  const char* samples[][2] = {
      {"English", "Play again"},        {"简体中文", "再玩一次"},
      {"繁體中文", "再玩一次"},         {"Bahasa Indonesia", "Main lagi"},
      {"Português", "Jogar novamente"}, {"日本語", "もう一度プレイ"},
      {"Русский", "Играть снова"},
  };
  // The bound repeats the number of entries in samples, so change both together.
  for (int i = 0; i < 7; ++i) {
    // Rows run from y = 330 down to -246; a step of 96 with cards 84 high leaves a gap of 12.
    float y = 330.0f - static_cast<float>(i) * 96.0f;
    AddImage(p, "row", "card", {0, y}, {760, 84},
             i == 0 ? Color::FromRgb(0xdff3e4) : Color::FromRgb(0xf1e8da));
    engine::Text* name =
        AddText(p, "name", samples[i][0], {-120, y}, {400, 70}, 40, Color::FromRgb(0x3a3350));
    name->SetAlignment(engine::Text::Alignment::MiddleLeft);
    engine::Text* sample =
        AddText(p, "sample", samples[i][1], {190, y}, {340, 70}, 38, Color::FromRgb(0x7a6f8a));
    sample->SetAlignment(engine::Text::Alignment::MiddleRight);
    if (i == 0) AddImage(p, "check", "check", {-348, y}, {38, 38}, Color::FromRgb(0x43a047));
  }
  engine::Image* ok = AddImage(p, "ok", "button", {0, -430}, {380, 130}, Color::FromRgb(0x43b05c));
  AddText(ok->GetNode(), "label", "OK", {0, 6}, {300, 100}, 64, Color::White());
  auto* okButton = ok->GetNode()->AddComponent<engine::Button>();
  engine::Image* close =
      AddImage(p, "close", "circle", {400, 510}, {96, 96}, Color::FromRgb(0xef5350));
  AddImage(close->GetNode(), "x", "close", {0, 0}, {46, 46}, Color::White());
  auto* closeButton = close->GetNode()->AddComponent<engine::Button>();
  // Captures the pointers by value because the handlers run long after BuildBoard has returned.
  // The popup is switched off only when the fade completes, since hiding it at once would cut the
  // fade short.
  auto dismiss = [popup, group] {
    engine::DoFade(group, 0, 0.25f).OnComplete([popup] { popup->SetActive(false); });
  };
  okButton->onClick += dismiss;
  closeButton->onClick += dismiss;
}

// Keys 1-5 launch a tile from below into the lowest free demo cell of that column.
bool DropInColumn(engine::World& world, int column) {
  Node* board = world.FindNode("board");
  if (board == nullptr || column < 0 || column > 4) return false;
  int row = -1;
  // The numbered tiles fill rows 4-7, so the search starts at row 3, right beside them, and works
  // towards row 0. A cell is taken when a child bears its name: in column 2 the drops become
  // drop_17, drop_12, drop_7 and drop_2, and a fifth press returns false.
  for (int r = 3; r >= 0; --r) {
    if (board->Find("drop_" + std::to_string(r * 5 + column)) == nullptr) {
      row = r;
      break;
    }
  }
  if (row < 0) return false;
  // The start is in board space: with the board at y = 40, -620 is -580 under the root, close to
  // the launcher at -560. Exponent 6 matches the launcher's current tile.
  Node* tile = AddTile(board, 6, {CellPosition(0, column).x, -620}, 100);
  // Named before the move starts, so a quick second press sees the cell as taken while this tile
  // is still on its way.
  tile->SetName("drop_" + std::to_string(row * 5 + column));
  engine::DoLocalMove(tile, Vec3(CellPosition(row, column)), 0.25f).SetEase(engine::Ease::OutQuad);
  return true;
}

// Goes through the OK button's click, so Enter runs the same dismiss handler as the mouse. Returns
// false when the scene has no popup or it is already hidden.
bool ClosePopup(engine::World& world) {
  Node* popup = world.FindNode("popup");
  if (popup == nullptr || !popup->IsActiveInHierarchy()) return false;
  // This path relies on the node names "panel" and "ok" given in BuildBoard.
  if (Node* ok = popup->Find("panel/ok")) {
    if (auto* button = ok->GetComponent<engine::Button>()) {
      button->Click();
      return true;
    }
  }
  return false;
}

// Keys 1-5 drop a tile, Enter closes the popup.
class DemoKeys : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override {
    if (key == engine::Key::Confirm) return ClosePopup(GetWorld());
    const int digit = engine::DigitOf(key);
    // The range test comes first, so other keys never reach the board; digit 3 means column 2. A
    // full column also yields false.
    return digit >= 1 && digit <= 5 && DropInColumn(GetWorld(), digit - 1);
  }
};

void AddDemoKeys(Node* board) {
  board->AddComponent<DemoKeys>();
}

}  // namespace

SceneSetup DemoSetup() {
  SceneSetup setup;
  setup.registerScenes = [](engine::World& world) {
    // Each scene name is bound to a builder that receives the root to fill; the flag alone decides
    // whether the popup is added.
    world.Scenes().Register(kDemoScene, [](Node* root) { BuildBoard(root, true); });
    world.Scenes().Register(kDemoBoardScene, [](Node* root) { BuildBoard(root, false); });
  };
  setup.firstScene = kDemoScene;
  return setup;
}

}  // namespace app
