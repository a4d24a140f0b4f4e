#include "screen/ScreenPrefabs.h"

#include <array>
#include <string>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "progress/SkinComponent.h"
#include "progress/SkinPalette.h"
#include "screen/BlockView.h"
#include "screen/ColumnKeys.h"
#include "screen/DropGhost.h"
#include "screen/FirstGameGuide.h"
#include "screen/GameOverFlow.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "screen/PowerUpMode.h"
#include "screen/StepPlayer.h"
#include "screen/ValuePeek.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/SettingsPopup.h"
#include "shell/SkinPrefabs.h"

namespace {

using namespace layout;

// The board's tray, rim and wells, the backgrounds and the bars take the skin's colours
// (SkinPalette); the danger line is the same in every skin.
constexpr Color kDanger = Color::FromRgb(0xF0607A, 0.45f);

// Board placement on the canvas: the board container's origin, the launcher row.
constexpr float kBoardY = 110;
constexpr float kLauncherY = -460;
constexpr float kPanelY = -650;
constexpr float kTipsY = 640;

// The game screen's texts stay on one line unless told otherwise.
engine::Text* AddLine(Node* node, int size, Color color, const std::string& value = "") {
  engine::Text* text = AddText(node, size, color, value);
  text->SetWrap(false);
  return text;
}

// --- block view

Node* BuildBlock(Node* parent) {
  Node* root = MakeNode(parent, "G00201", {100, 100});
  auto* view = root->AddComponent<BlockView>();
  view->img_block = AddImage(root, SkinPalette::TileSprite(), SkinPalette::Block(1).tile, true);

  Node* label = MakeNode(root, "txt", {90, 72}, {0, 3});
  view->txt_number = AddLine(label, 50, Color::White(), "2");

  Node* crown = MakeNode(root, "crown", {54, 42}, {0, 58});
  AddIcon(crown, "crown");
  crown->SetLocalRotation(12);
  crown->SetAnchoredPosition({30, 52});
  crown->SetActive(false);
  view->crown = crown;

  Node* select = MakeNode(root, "select", {122, 122});
  AddImage(select, "ring", kPanel);
  select->SetActive(false);

  view->SetNumber(BigNum(2));
  return root;
}

Node* BuildPreview(Node* parent) {
  Node* root = MakeNode(parent, "Preview Block", {100, 100});
  auto* preview = root->AddComponent<DropGhost>();
  Node* tail = MakeNode(root, "tail", {84, 0}, {0, -50});
  preview->tail = AddImage(tail, "bar", Color{1, 1, 1, DropGhost::kTileAlpha});
  Node* block = MakeNode(root, "block", {100, 100});
  preview->block = AddImage(block, "tile", Color{1, 1, 1, DropGhost::kTileAlpha});
  Node* number = MakeNode(root, "number", {90, 72}, {0, 3});
  preview->number = AddLine(number, 50, Color{1, 1, 1, DropGhost::kTextAlpha});
  return root;
}

Node* BuildScore(Node* parent) {
  Node* root = MakeNode(parent, "score", {180, 64});
  Node* label = MakeNode(root, "txt", {180, 64});
  AddLine(label, 44, Color::FromRgb(0xFFE27A), "+0");
  return root;
}

// --- the playing screen

// The game screen's components, each one job, on its root node.
struct GameScreenParts {
  GameScreen* screen = nullptr;
  FirstGameGuide* guide = nullptr;
  PowerUpMode* powerUps = nullptr;
  StepPlayer* steps = nullptr;
  LaunchInput* input = nullptr;
  GameOverFlow* ends = nullptr;
};

Node* BuildBoard(Node* root, const GameScreenParts& parts) {
  GameScreen* screen = parts.screen;
  // The touch area covers the board and the launcher row; the column of a release is read from
  // its x alone, so a tap below the board drops as well.
  Node* touch = MakeNode(root, "touch", {620, 1080}, {0, kBoardY - 115});
  AddImage(touch, "rect", Color::Clear(), true);
  auto* trigger = touch->AddComponent<engine::EventTrigger>();
  // A press held on a block peeks at its value instead of dropping.
  engine::Ref<ValuePeek> peek(touch->AddComponent<ValuePeek>());
  trigger->onDown.Add([peek](const engine::PointerEvent& e) {
    if (ValuePeek* p = peek.Get()) p->OnBoardDown(e);
  });
  engine::Ref<LaunchInput> ref(parts.input);
  trigger->onDrag.Add([ref, peek](const engine::PointerEvent& e) {
    if (peek && peek->TakesPress()) return;
    if (LaunchInput* self = ref.Get()) self->OnMapDrag(e);
  });
  trigger->onUp.Add([ref, peek](const engine::PointerEvent& e) {
    if (ValuePeek* p = peek.Get(); p && p->EndPress()) return;
    if (LaunchInput* self = ref.Get()) self->OnMapUp(e);
  });

  // The board container's origin is the board's centre line; the cells (rows -440..330) sit
  // 55 below it, so the tray is centred there.
  Node* board = MakeNode(touch, "board", {550, 880}, {0, 115});
  Node* rim = MakeNode(board, "rim", {604, 934}, {0, -55});
  AddImage(rim, "panel", SkinPalette::Of(SkinRole::BoardRim));
  SkinComponent::ThemeImage(rim, SkinRole::BoardRim);
  Node* tray = MakeNode(board, "tray", {584, 914}, {0, -55});
  AddImage(tray, "panel", SkinPalette::Of(SkinRole::BoardTray));
  SkinComponent::ThemeImage(tray, SkinRole::BoardTray);

  Node* wells = MakeNode(board, "cells", {550, 880});
  for (int index = 0; index < BoardModel::kCellCount; ++index) {
    Node* well = MakeNode(wells, "cell" + std::to_string(index), {100, 100});
    well->SetLocalPosition(GameScreen::CellPosition(index));
    // Rows alternate their wells' shade, so a row reads at a glance.
    const SkinRole role =
        BoardModel::GetRow(index) % 2 == 0 ? SkinRole::BoardWell : SkinRole::BoardWellAlt;
    AddImage(well, "slot", SkinPalette::Of(role));
    SkinComponent::ThemeImage(well, role);
  }

  Node* columns = MakeNode(board, "columns", {550, 880});
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    Node* column = MakeNode(columns, "column" + std::to_string(col), {110, 880},
                            {BlockView::GetToPosition(0, col).x, -55});
    parts.input->mapColumns.push_back(column);
  }

  // The danger line between rows 1 and 2: a block at or under it is cleared by a continue. It
  // stays put while the board is pushed, and a block flying past passes over it.
  Node* endPos = MakeNode(board, "endPos", {560, 6}, {0, -440 + 165});
  AddImage(endPos, "bar", kDanger);
  parts.ends->m_objEndPos = endPos;

  Node* map = MakeNode(board, "map", {550, 880});
  screen->m_map = map;

  Node* coin = MakeNode(map, "img_coin", {72, 72});
  AddIcon(coin, "coin");
  coin->SetActive(false);
  screen->m_img_coin = coin;
  return touch;
}

void BuildLauncher(Node* root, const GameScreenParts& parts) {
  GameScreen* screen = parts.screen;
  Node* pad = MakeNode(root, "launcher", {600, 112}, {0, kLauncherY - 6});
  AddImage(pad, "pill", SkinPalette::Of(SkinRole::Bar));
  SkinComponent::ThemeImage(pad, SkinRole::Bar);
  Node* ring = MakeNode(root, "slot_ring", {104, 104}, {0, kLauncherY});
  AddImage(ring, "ring", Color{1, 1, 1, 0.25f});

  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    Node* slot = MakeNode(root, "pos" + std::to_string(col), {110, 110},
                          {BlockView::GetToPosition(0, col).x, kLauncherY});
    screen->launcherSlots.push_back(slot);
  }
  // The current number takes presses of its own: a tap drops it into its column.
  Node* current = screen->launcherSlots[GameScreen::kCurrentSlot];
  AddImage(current, "rect", Color::Clear(), true);
  auto* trigger = current->AddComponent<engine::EventTrigger>();
  engine::Ref<LaunchInput> ref(parts.input);
  trigger->onDown.Add([ref](const engine::PointerEvent& e) {
    if (LaunchInput* self = ref.Get()) self->OnLauncherDown(e);
  });
  trigger->onDrag.Add([ref](const engine::PointerEvent& e) {
    if (LaunchInput* self = ref.Get()) self->OnLauncherDrag(e);
  });
  trigger->onUp.Add([ref](const engine::PointerEvent& e) {
    if (LaunchInput* self = ref.Get()) self->OnLauncherUp(e);
  });

  // The guide's last finger target: the next number beside the launcher.
  Node* guide = MakeNode(root, "pos_guide", {110, 110}, {82.5f, -560});
  screen->launcherSlots.push_back(guide);

  // The next number, anchored to the screen's lower left corner like the queue animations expect.
  Node* next = MakeNode(root, "item3", {60, 60});
  next->SetAnchors({0, 0}, {0, 0});
  next->SetAnchoredPosition({622.5f, 478.5f});
  screen->nextNumberHolder = next;
  Node* nextView = engine::World::Current().Prefabs().Instantiate(BlockView::kPrefab, next);
  if (nextView) {
    nextView->SetLocalPosition({0, 0, 0});
    nextView->SetLocalScale(0.6f);
    if (auto* image = nextView->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
    screen->nextNumber = nextView;
  }
}

void BuildTips(Node* root, const GameScreenParts& parts) {
  FirstGameGuide* guide = parts.guide;
  Node* box = MakeNode(root, "tips", {780, 110}, {60, kTipsY});
  AddImage(box, "pill", SkinPalette::Of(SkinRole::Bar), true);
  SkinComponent::ThemeImage(box, SkinRole::Bar);
  auto* close = box->AddComponent<engine::Button>();
  OnClick(close, guide, [](FirstGameGuide& self) { self.HideTxtTips(); });
  Node* bulb = MakeNode(box, "icon", {64, 64}, {-340, 0});
  AddIcon(bulb, "star", kOrange);
  Node* label = MakeNode(box, "txt_tips", {640, 84}, {20, 2});
  engine::Text* text = AddLine(label, 40, Color::White());
  text->SetWrap(true);
  auto* language = label->AddComponent<LanguageComponent>(guide->m_data_tiptxts[0]);
  language->m_linespace_default = 0;
  guide->m_txt_tips = language;

  Node* pause = MakeNode(root, "btn_pause", {110, 110}, {-450, kTipsY});
  AddImage(pause, "circle", kBlue, true);
  for (int i = 0; i < 2; ++i) {
    Node* bar = MakeNode(pause, "bar" + std::to_string(i), {16, 48}, {i == 0 ? -13.0f : 13.0f, 0});
    AddImage(bar, "bar", Color::White());
  }
  auto* button = pause->AddComponent<engine::Button>();
  OnClick(button, parts.ends, [](GameOverFlow& self) { self.Pause(); });
  parts.screen->pauseButton = pause;
}

// The first game's offer of the animation speed, where the power-up panel comes after the guide.
void BuildGuideSpeed(Node* root, FirstGameGuide* guide) {
  auto* button = MakeButton(root, "btn_guide_speed", {640, 120}, {0, kPanelY}, kGreen,
                            "TXT_NO_10301", "speed", nullptr, 130);
  guide->guideSpeedText = MakePlainText(button->GetNode(), "txt_speed", SettingsPopup::SpeedText(1),
                                        {110, 70}, {250, 2}, 50, Color::White());
  OnClick(button, guide, &FirstGameGuide::OnClickGuideSpeed);
  guide->guideSpeedButton = button->GetNode();
  button->GetNode()->SetActive(false);
}

// The power-up panel "img_pros": Swap, Hammer and Undo with their gem prices.
void BuildProps(Node* root, const GameScreenParts& parts) {
  GameScreen* screen = parts.screen;
  PowerUpMode* powerUps = parts.powerUps;
  Node* panel = MakeNode(root, "img_pros", {900, 170}, {0, kPanelY});
  AddImage(panel, "panel", SkinPalette::Of(SkinRole::Bar));
  SkinComponent::ThemeImage(panel, SkinRole::Bar);
  screen->m_powerUpPanel = panel;
  const char* icons[] = {"swap", "hammer", "undo"};
  const Color colors[] = {kBlue, kPink, kOrange};
  for (int i = 0; i < 3; ++i) {
    Node* item = MakeNode(panel, "item" + std::to_string(i + 1), {250, 130},
                          {-290.0f + 290.0f * static_cast<float>(i), 0});
    AddImage(item, "button", colors[i], true);
    auto* button = item->AddComponent<engine::Button>();
    Node* icon = MakeNode(item, "icon", {72, 72}, {-66, 6});
    AddIcon(icon, icons[i]);
    Node* gem = MakeNode(item, "icon_gem", {40, 40}, {14, 6});
    AddIcon(gem, "gem");
    Node* price = MakeNode(item, "txt_price", {100, 60}, {74, 6});
    powerUps->powerUpPrices[static_cast<std::size_t>(i)] = AddLine(price, 40, Color::White(), "0");
    const int type = i + 1;
    if (type == static_cast<int>(PowerUps::Undo)) {
      screen->undoButton = button;
      OnClick(button, powerUps, [type](PowerUpMode& self) { self.UndoPowerUp(type); });
      button->onRefusedClick.Add([ref = engine::Ref<PowerUpMode>(powerUps)] {
        if (PowerUpMode* self = ref.Get()) self->OnUndoUnavailable();
      });
    } else {
      OnClick(button, powerUps, [type](PowerUpMode& self) { self.TogglePowerUp(type); });
    }
  }
}

void BuildEffects(Node* root, const GameScreenParts& parts) {
  GameScreen* screen = parts.screen;
  StepPlayer* steps = parts.steps;
  // Hammer and explosion share the board container's space, above the blocks.
  Node* fx = MakeNode(root, "fx", {550, 880}, {0, kBoardY});
  Node* hammer = MakeNode(fx, "hammer", {160, 160});
  Node* head = MakeNode(hammer, "head", {160, 160});
  AddIcon(head, "hammer");
  hammer->SetActive(false);
  steps->hammerImage = hammer;

  Node* explode = MakeNode(fx, "explode", {120, 120});
  engine::ParticleBurst::Settings burst;
  burst.count = 26;
  burst.lifetime = 0.7f;
  burst.speedMin = 250;
  burst.speedMax = 650;
  burst.gravity = -600;
  burst.color = kGold;
  burst.colorVariant = kPink;
  burst.playOnEnable = true;
  burst.sprite = "sparkle";
  explode->AddComponent<engine::ParticleBurst>(burst);
  explode->SetActive(false);
  steps->explodeParticle = explode;

  // The combo badge: six word variants, the count and its "x".
  Node* badge = MakeNode(root, "img_double", {380, 130}, {0, 330});
  screen->m_img_double = AddImage(badge, "pill", kPanel);
  const char* words[] = {"Nice", "Great", "Super", "Awesome", "Amazing", "Incredible"};
  const Color inks[] = {kBlue, kGreen, kOrange, kPink, kPurple, Color::FromRgb(0xE8505B)};
  for (int i = 0; i < 6; ++i) {
    Node* word = MakeNode(badge, words[i], {230, 90}, {-60, 2});
    AddLine(word, 54, inks[i], std::string(words[i]) + "!");
    word->SetActive(false);
  }
  Node* count = MakeNode(badge, "txt", {90, 100}, {130, 2});
  AddLine(count, 72, kInk, "2");
  Node* times = MakeNode(badge, "x", {36, 50}, {82, -4});
  AddLine(times, 36, kInkSoft, "x");
  badge->SetActive(false);

  // Confetti from both upper corners for a new highest number.
  for (int side = 0; side < 2; ++side) {
    Node* confetti = MakeNode(root, side == 0 ? "confetti_left" : "confetti_right", {20, 20},
                              {side == 0 ? -460.0f : 460.0f, 600});
    engine::ParticleBurst::Settings paper;
    paper.count = 70;
    paper.emitDuration = 0.3f;
    paper.lifetime = 2.2f;
    paper.speedMin = 500;
    paper.speedMax = 1100;
    paper.sizeMin = 14;
    paper.sizeMax = 26;
    paper.gravity = -800;
    paper.color = side == 0 ? kGold : kBlue;
    paper.colorVariant = side == 0 ? kPink : kGreen;
    paper.sprite = "confetti";
    confetti->AddComponent<engine::ParticleBurst>(paper);
    // The new-highest popup opens with the confetti: the paper falls behind its card (and its
    // dimming), never over the claim buttons.
    confetti->AddComponent<engine::SortingOverride>(DialogStack::kLayerOrder - 1);
    confetti->SetActive(false);
    steps->confettis.push_back(confetti);
  }
}

}  // namespace

namespace screen {

Node* BuildGameScreen(Node* parent) {
  Node* root = MakeStretch(parent, "G002");
  root->AddComponent<BoardModel>();
  GameScreenParts parts;
  parts.screen = root->AddComponent<GameScreen>();
  parts.guide = root->AddComponent<FirstGameGuide>();
  parts.powerUps = root->AddComponent<PowerUpMode>();
  parts.steps = root->AddComponent<StepPlayer>();
  parts.input = root->AddComponent<LaunchInput>();
  parts.ends = root->AddComponent<GameOverFlow>();
  GameScreen* screen = parts.screen;
  root->AddComponent<ColumnKeys>();

  Node* bg = MakeStretch(root, "bg");
  AddImage(bg, "", SkinPalette::Of(SkinRole::GameBackground));
  SkinComponent::ThemeImage(bg, SkinRole::GameBackground);

  BuildBoard(root, parts);

  // The mask moves with the board; its rim marks the ceiling the blocks rest against.
  Node* mask = MakeNode(root, "mask", {590, 20}, {0, kBoardY});
  Node* ceiling = MakeNode(mask, "ceiling", {540, 8}, {0, 392});
  AddImage(ceiling, "bar", SkinPalette::Of(SkinRole::BoardCeiling));
  SkinComponent::ThemeImage(ceiling, SkinRole::BoardCeiling);
  screen->m_mask = mask;

  BuildLauncher(root, parts);
  BuildTips(root, parts);
  BuildGuideSpeed(root, parts.guide);
  BuildProps(root, parts);
  BuildEffects(root, parts);

  Node* finger = MakeNode(root, "img_finger", {110, 110}, {40, kLauncherY - 95});
  parts.guide->m_img_finger = AddIcon(finger, "finger");
  finger->SetActive(false);

  Node* gems = MakeNode(root, "gemParticle", {20, 20});
  engine::ParticleBurst::Settings gemBurst;
  gemBurst.count = 12;
  gemBurst.lifetime = 1.2f;
  gemBurst.sprite = "gem";
  gemBurst.sizeMin = 40;
  gemBurst.sizeMax = 56;
  gems->AddComponent<engine::ParticleBurst>(gemBurst);
  gems->SetActive(false);
  screen->gemParticle = gems;
  return root;
}

}  // namespace screen

namespace templates {

engine::Node* BuildBlock(engine::Node* parent) {
  return ::BuildBlock(parent);
}
engine::Node* BuildPreview(engine::Node* parent) {
  return ::BuildPreview(parent);
}
engine::Node* BuildScore(engine::Node* parent) {
  return ::BuildScore(parent);
}

}  // namespace templates
