#include "shell/ShellPrefabs.h"

#include <string>

#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/LanguageManager.h"
#include "shell/Confirm.h"
#include "shell/DialogManager.h"
#include "shell/MainScene.h"
#include "shell/OverlayNumber.h"
#include "shell/Pause.h"
#include "shell/Restart.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The shell's palette: a cream card on a deep night-blue screen, candy-coloured buttons.
constexpr Color kPanel = Color::FromRgb(0xFFF7EC);
constexpr Color kInk = Color::FromRgb(0x3B3660);
constexpr Color kInkSoft = Color::FromRgb(0x8A84B0);
constexpr Color kGreen = Color::FromRgb(0x43C46B);
constexpr Color kBlue = Color::FromRgb(0x4C8DF0);
constexpr Color kOrange = Color::FromRgb(0xF6A623);
constexpr Color kGrey = Color::FromRgb(0xA7AABD);
constexpr Color kPink = Color::FromRgb(0xF0607A);
constexpr Color kNight = Color::FromRgb(0x1F2340);
constexpr Color kNightBar = Color::FromRgb(0x2C315A);
constexpr Color kGem = Color::FromRgb(0x47D7F5);

// Button insides: the padding at either end, the gap between the icon and the label.
constexpr float kButtonPad = 24;
constexpr float kIconGap = 8;

// The power-up overlay's rows: the tip strip over the game screen's tip box, the explanation
// panel in the band under the game screen's power-up panel.
constexpr float kOverlayTipsY = 640;
constexpr float kOverlayPanelY = -848;

Node* MakeNode(Node* parent, const std::string& name, Vec2 size, Vec2 position = {}) {
  Node* node = engine::World::Current().CreateNode(name, parent);
  node->SetSizeDelta(size);
  node->SetAnchoredPosition(position);
  return node;
}

Node* MakeStretch(Node* parent, const std::string& name) {
  Node* node = engine::World::Current().CreateNode(name, parent);
  node->SetAnchors({0, 0}, {1, 1});
  node->SetSizeDelta({0, 0});
  return node;
}

engine::Image* AddImage(Node* node, const std::string& sprite, Color color) {
  auto* image = node->AddComponent<engine::Image>(sprite);
  image->SetColor(color);
  return image;
}

engine::Text* AddText(Node* node, int size, Color color) {
  auto* text = node->AddComponent<engine::Text>();
  text->SetFont(Language::kFont);
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetBestFit(true);
  return text;
}

// A label kept in the current language.
engine::Text* MakeLabel(Node* parent, const std::string& name, const std::string& textId, Vec2 size,
                        Vec2 position, int fontSize, Color color) {
  Node* node = MakeNode(parent, name, size, position);
  engine::Text* text = AddText(node, fontSize, color);
  auto* language = node->AddComponent<LanguageComponent>(textId);
  language->m_linespace_default = 0;  // keep the label's own spacing
  return text;
}

engine::Text* MakePlainText(Node* parent, const std::string& name, const std::string& value,
                            Vec2 size, Vec2 position, int fontSize, Color color) {
  Node* node = MakeNode(parent, name, size, position);
  engine::Text* text = AddText(node, fontSize, color);
  text->SetText(value);
  return text;
}

// A big rounded button with a language label and an optional icon on its left; the label takes
// the room beside the icon on one line (a long word shrinks instead of breaking).
engine::Button* MakeButton(Node* parent, const std::string& name, Vec2 size, Vec2 position,
                           Color color, const std::string& labelId, const std::string& icon = "") {
  Node* node = MakeNode(parent, name, size, position);
  AddImage(node, "button", color);
  auto* button = node->AddComponent<engine::Button>();
  const float iconSize = size.y * 0.55f;
  float left = -size.x * 0.5f + kButtonPad;
  if (!icon.empty()) {
    Node* iconNode = MakeNode(node, "icon", {iconSize, iconSize}, {left + iconSize * 0.5f, 4});
    auto* image = AddImage(iconNode, icon, Color::White());
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    left += iconSize + kIconGap;
  }
  const float right = size.x * 0.5f - kButtonPad;
  engine::Text* label =
      MakeLabel(node, "label", labelId, {right - left, size.y * 0.7f}, {(left + right) * 0.5f, 4},
                static_cast<int>(size.y * 0.42f), Color::White());
  label->SetWrap(false);
  return button;
}

template <class T, class Fn>
void OnClick(engine::Button* button, T* owner, Fn fn) {
  button->onClick.Add([ref = engine::Ref<T>(owner), fn] {
    if (T* self = ref.Get()) (self->*fn)();
  });
}

// A popup root: an empty holder (so the nearest image above it is the mask) with a card.
Node* MakeCard(Node* parent, const std::string& name, Vec2 size, Node** cardOut) {
  Node* root = MakeNode(parent, name, size);
  Node* shadow = MakeNode(root, "shadow", size + Vec2{12, 12}, {0, -10});
  AddImage(shadow, "panel", Color{0, 0, 0, 0.25f})->SetRaycastTarget(false);
  Node* card = MakeNode(root, "panel", size);
  AddImage(card, "panel", kPanel);
  *cardOut = card;
  return root;
}

Node* BuildMask(Node* parent) {
  Node* mask = MakeStretch(parent, "mask");
  AddImage(mask, "mask", Color{0, 0, 0, 0.6f});
  return mask;
}

Node* BuildToast(Node* parent) {
  Node* node = MakeNode(parent, "toast", {760, 110});
  auto* toast = node->AddComponent<Toast>();
  // Darker than any board or card colour, so a toast stands out wherever it appears.
  toast->image = AddImage(node, "pill", Color::FromRgb(0x0E1024, 0.92f));
  toast->image->SetRaycastTarget(false);
  toast->text = MakePlainText(node, "text", "", {700, 80}, {0, 2}, 42, Color::White());
  return node;
}

Node* BuildConfirm(Node* parent, bool video) {
  Node* card = nullptr;
  Node* root =
      MakeCard(parent, video ? "confirm02" : "confirm", {860, video ? 700.0f : 620.0f}, &card);
  auto* confirm = root->AddComponent<Confirm>();
  const float top = video ? 350.0f : 310.0f;

  Node* badge = MakeNode(card, "badge", {150, 150}, {0, top});
  AddImage(badge, "circle", video ? kOrange : kBlue)->SetRaycastTarget(false);
  Node* badgeIcon = MakeNode(badge, "icon", {84, 84});
  auto* icon = AddImage(badgeIcon, video ? "video" : "star", Color::White());
  icon->SetRaycastTarget(false);
  icon->SetPreserveAspect(true);

  Node* contentNode = MakeNode(card, "txt_content", {740, 230}, {0, video ? 120.0f : 90.0f});
  confirm->m_txt_content = AddText(contentNode, 50, kInk);
  auto* language = contentNode->AddComponent<LanguageComponent>("TXT_NO_50002");
  language->m_linespace_default = 0;

  Node* valueRow = MakeNode(card, "value", {400, 100}, {0, -60});
  Node* gem = MakeNode(valueRow, "icon_gem", {84, 84}, {-70, 0});
  auto* gemImage = AddImage(gem, "gem", Color::White());
  gemImage->SetRaycastTarget(false);
  gemImage->SetPreserveAspect(true);
  confirm->m_txt_value = MakePlainText(valueRow, "txt_value", "0", {220, 90}, {90, 0}, 64, kInk);
  confirm->m_txt_value->SetAlignment(engine::Text::Alignment::MiddleLeft);
  valueRow->SetActive(video);

  const float buttonY = video ? -230.0f : -190.0f;
  // The video offer gives its longer "watch" label the wider half of the row.
  const Vec2 yesSize = video ? Vec2{420, 140} : Vec2{360, 140};
  const Vec2 noSize = video ? Vec2{320, 140} : Vec2{360, 140};
  const float yesX = video ? 170.0f : 195.0f;
  const float noX = video ? -220.0f : -195.0f;
  confirm->m_btn_confirm =
      MakeButton(card, "btn_confirm", {420, 140}, {0, buttonY}, kGreen, "TXT_NO_20005", "check");
  confirm->m_btn_ok =
      MakeButton(card, "btn_ok", yesSize, {yesX, buttonY}, kGreen, "TXT_NO_20005", "check");
  confirm->m_btn_cancel =
      MakeButton(card, "btn_cancel", noSize, {noX, buttonY}, kGrey, "TXT_NO_20006", "close");
  confirm->m_btn_vedio =
      MakeButton(card, "btn_vedio", yesSize, {yesX, buttonY}, kOrange, "TXT_NO_20007", "video");
  OnClick(confirm->m_btn_confirm, confirm, &Confirm::OnClickOk);
  OnClick(confirm->m_btn_ok, confirm, &Confirm::OnClickOk);
  OnClick(confirm->m_btn_vedio, confirm, &Confirm::OnClickOk);
  OnClick(confirm->m_btn_cancel, confirm, &Confirm::OnClickCancel);
  // The type the confirmation templates carry: a question, and the video offer.
  confirm->m_type = video ? Confirm::ConfirmType::VEDIO : Confirm::ConfirmType::OkAndCancel;
  return root;
}

Node* BuildPause(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "pause", {860, 1040}, &card);
  auto* pause = root->AddComponent<Pause>();

  Node* ribbon = MakeNode(card, "ribbon", {560, 130}, {0, 520});
  AddImage(ribbon, "button", kPink)->SetRaycastTarget(false);
  pause->m_lb_title =
      MakeLabel(ribbon, "lb_title", "TXT_NO_10008", {500, 100}, {0, 6}, 64, Color::White());
  pause->m_lb_title->SetWrap(false);

  pause->m_lb_score =
      MakeLabel(card, "lb_score", "TXT_NO_10009", {600, 70}, {0, 340}, 46, kInkSoft);
  pause->m_lb_score_value =
      MakePlainText(card, "lb_score_value", "0", {720, 140}, {0, 240}, 110, kInk);

  pause->m_btn_continue =
      MakeButton(card, "btn_continue", {600, 160}, {0, 40}, kGreen, "TXT_NO_10018", "play");
  pause->m_btn_refresh =
      MakeButton(card, "btn_refresh", {600, 160}, {-0.0f, -160}, kBlue, "TXT_NO_10019", "undo");
  pause->m_btn_home =
      MakeButton(card, "btn_home", {600, 160}, {0, -360}, kOrange, "TXT_NO_10016", "home");
  OnClick(pause->m_btn_continue, pause, &Pause::OnClickContinue);
  OnClick(pause->m_btn_refresh, pause, &Pause::OnClickRestart);
  OnClick(pause->m_btn_home, pause, &Pause::OnClickHome);
  return root;
}

Node* BuildRestart(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "Restart", {860, 640}, &card);
  auto* restart = root->AddComponent<Restart>();
  Node* badge = MakeNode(card, "badge", {150, 150}, {0, 320});
  AddImage(badge, "circle", kBlue)->SetRaycastTarget(false);
  auto* icon = AddImage(MakeNode(badge, "icon", {84, 84}), "undo", Color::White());
  icon->SetRaycastTarget(false);
  icon->SetPreserveAspect(true);
  MakeLabel(card, "lb_title", "TXT_NO_10019", {700, 90}, {0, 180}, 64, kInk)->SetWrap(false);
  MakeLabel(card, "txt_content", "TXT_NO_50003", {740, 180}, {0, 40}, 46, kInkSoft);
  auto* no = MakeButton(card, "btn_no", {360, 140}, {-195, -200}, kGrey, "TXT_NO_20006", "close");
  auto* yes = MakeButton(card, "btn_yes", {360, 140}, {195, -200}, kGreen, "TXT_NO_20005", "check");
  OnClick(yes, restart, &Restart::OnClickYes);
  OnClick(no, restart, &Restart::OnClickNo);
  return root;
}

Node* BuildGem(Node* parent) {
  Node* gem = MakeNode(parent, "eff_gem", {72, 72});
  auto* image = AddImage(gem, "gem", Color::White());
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  return gem;
}

// The power-up choice overlay: dimming, the tip line, and one cancel button per power-up. The
// game screen's tip box and its power-up panel stay where they are under the dimming, and the
// lent panel button keeps its place above it; so the tip line sits on its own strip over the
// dimmed tip box, and the explanation panel takes the free band under the power-up panel, clear
// of every button that can be lent.
void BuildOverlay(Node* root, MainScene* scene) {
  Node* handle = MakeStretch(root, "panel_handle");
  AddImage(handle, "mask", Color{0, 0, 0, 0.7f});
  scene->panel_handle = handle;
  Node* strip = MakeNode(handle, "tips_back", {1040, 132}, {0, kOverlayTipsY});
  AddImage(strip, "pill", kNightBar)->SetRaycastTarget(false);
  MakeLabel(handle, "txt_tips", "TXT_NO_50009", {960, 100}, {0, kOverlayTipsY + 2}, 52,
            Color::White());

  Node* prop = MakeNode(handle, "propPanel", {960, 168}, {0, kOverlayPanelY});
  AddImage(prop, "panel", Color::FromRgb(0x2C315A, 0.95f));
  scene->propPanel = prop;
  const char* icons[] = {"swap", "hammer", "undo"};
  const char* labels[] = {"TXT_NO_10026", "TXT_NO_10027", "TXT_NO_10028"};
  const Color colors[] = {kBlue, kPink, kOrange};
  for (int i = 0; i < 3; ++i) {
    scene->propObj[static_cast<std::size_t>(i)] = MakeButton(
        prop, "item" + std::to_string(i + 1), {460, 104}, {0, 16}, colors[i], labels[i], icons[i]);
  }
  MakeLabel(prop, "txt_cancel", "TXT_NO_20006", {400, 38}, {0, -58}, 30, Color::FromRgb(0xC9CBE0));
  prop->SetActive(false);
  handle->SetActive(false);
}

Node* BuildHomeScreen(Node* parent) {
  Node* root = MakeStretch(parent, "MainScene");
  auto* scene = root->AddComponent<MainScene>();

  Node* bg = MakeStretch(root, "bgImage");
  AddImage(bg, "", kNight)->SetRaycastTarget(false);
  scene->bgImage = bg;

  Node* pages = MakeStretch(root, "panel_content");
  scene->panel_cotent = pages;
  scene->gamelist = MakeStretch(pages, "gamelist");
  // Until the game pages exist, the list offers this game's start, so a trip home leads back.
  engine::Button* start = MakeButton(scene->gamelist, "btn_start", {560, 170}, {0, -120}, kGreen,
                                     "TXT_NO_10001", "play");
  start->onClick.Add([ref = engine::Ref<MainScene>(scene)] {
    if (MainScene* home = ref.Get()) home->OnClickStartGame(0);
  });
  scene->content = MakeStretch(pages, "content");
  scene->content->SetActive(false);

  scene->MenuStuff = MakeStretch(root, "MenuStuff");

  // Top bar: level on the left, the gem balance on the right, the score in the middle.
  Node* top = MakeNode(root, "panel_top", {1080, 190});
  top->SetAnchors({0, 1}, {1, 1});
  top->SetSizeDelta({0, 190});
  top->SetAnchoredPosition({0, -95});
  AddImage(top, "", kNightBar)->SetRaycastTarget(false);
  scene->panel_top = top;

  Node* level = MakeNode(top, "level", {330, 110}, {-340, 0});
  Node* star = MakeNode(level, "icon_lv", {110, 110}, {-110, 0});
  AddImage(star, "circle", kOrange)->SetRaycastTarget(false);
  scene->txt_lv = MakePlainText(star, "txt_lv", "1", {90, 70}, {0, 0}, 46, Color::White());
  Node* barBack = MakeNode(level, "exp_back", {200, 30}, {60, -10});
  AddImage(barBack, "bar", Color::FromRgb(0x151833))->SetRaycastTarget(false);
  Node* bar = MakeNode(barBack, "img_exp", {200, 30});
  scene->img_exp = AddImage(bar, "bar", kGreen);
  scene->img_exp->SetRaycastTarget(false);
  scene->img_exp->SetFillMethod(engine::Image::FillMethod::Horizontal);
  scene->img_exp->SetFillAmount(0);
  MakeLabel(level, "lb_lv", "TXT_NO_10011", {200, 44}, {60, 28}, 32, Color::FromRgb(0xC9CBE0));

  Node* gems = MakeNode(top, "diamondButton", {300, 100}, {350, 0});
  AddImage(gems, "pill", Color::FromRgb(0x151833));
  scene->diamondButton = gems;
  Node* gemIcon = MakeNode(gems, "icon_gem", {96, 96}, {-118, 4});
  auto* gemImage = AddImage(gemIcon, "gem", Color::White());
  gemImage->SetRaycastTarget(false);
  gemImage->SetPreserveAspect(true);
  scene->icon_gem = gemIcon;
  Node* balance = MakeNode(gems, "txt_diamond", {190, 80}, {40, 2});
  AddText(balance, 52, Color::White())->SetAlignment(engine::Text::Alignment::MiddleRight);
  scene->txt_diamond = balance->AddComponent<OverlayNumber>();

  // The score keeps clear of the level on its left and the gem balance on its right; a long
  // score shrinks.
  scene->txt_score = MakePlainText(top, "txt_score", "0", {310, 130}, {0, -2}, 96, Color::White());
  scene->txt_score->GetNode()->AddComponent<OverlayNumber>();  // reset by the score display
  scene->txt_score->GetNode()->SetActive(false);

  Node* rate = MakeNode(scene->MenuStuff, "rateUsButton", {140, 140}, {-440, 670});
  AddImage(rate, "circle", kPink);
  auto* rateIcon = AddImage(MakeNode(rate, "icon", {80, 80}), "star", Color::White());
  rateIcon->SetRaycastTarget(false);
  rate->AddComponent<engine::Button>();
  scene->rateUsButton = rate;

  Node* settings = MakeNode(scene->MenuStuff, "settingButton", {140, 140}, {440, 670});
  AddImage(settings, "circle", kBlue);
  auto* settingsIcon = AddImage(MakeNode(settings, "icon", {80, 80}), "settings", Color::White());
  settingsIcon->SetRaycastTarget(false);
  settings->AddComponent<engine::Button>();
  scene->settingButton = settings;

  Node* banner = MakeNode(root, "bannerHolder", {1080, 170});
  banner->SetAnchors({0, 0}, {1, 0});
  banner->SetSizeDelta({0, 170});
  banner->SetAnchoredPosition({0, 85});
  AddImage(banner, "", Color::FromRgb(0x111325))->SetRaycastTarget(false);
  banner->SetActive(false);
  scene->bannerHolder = banner;

  BuildOverlay(root, scene);

  // Flying gems draw above the highlighted counter.
  Node* maxTop = MakeStretch(root, "panel_maxTop");
  maxTop->AddComponent<engine::SortingOverride>(MainScene::kHighlightOrder + 10);
  scene->panel_maxTop = maxTop;

  Node* dialogs = MakeStretch(root, "Dialogs");
  dialogs->AddComponent<engine::SortingOverride>(DialogManager::kLayerOrder);
  auto* dialogManager = dialogs->AddComponent<DialogManager>();
  dialogManager->m_parent = dialogs;

  Node* fade = MakeStretch(root, "blackFade");
  AddImage(fade, "", Color::Black());
  fade->AddComponent<engine::SortingOverride>(DialogManager::kLayerOrder + 50);
  fade->SetActive(false);
  scene->blackFade = fade;

  Node* toasts = MakeStretch(root, "Toasts");
  toasts->AddComponent<engine::SortingOverride>(ToastManager::kLayerOrder);
  Node* toastParent = MakeNode(toasts, "toast_parent", {760, 110}, {0, -300});
  auto* toastManager = toasts->AddComponent<ToastManager>();
  toastManager->m_parent = toastParent;
  return root;
}

}  // namespace

void RegisterShellPrefabs(engine::PrefabRegistry& registry) {
  registry.Register(DialogManager::kMaskPrefab, BuildMask);
  registry.Register(ToastManager::kToastPrefab, BuildToast);
  registry.Register("Prefabs/confirm", [](Node* parent) { return BuildConfirm(parent, false); });
  registry.Register("Prefabs/confirm02", [](Node* parent) { return BuildConfirm(parent, true); });
  registry.Register("Prefabs/pause", BuildPause);
  registry.Register(Pause::kRestartPrefab, BuildRestart);
  registry.Register(MainScene::kGemPrefab, BuildGem);
  registry.Register(shell::kHomeScreenPrefab, BuildHomeScreen);
}
