#include "shell/ShellPrefabs.h"

#include <string>

#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/Language.h"
#include "progress/SkinComponent.h"
#include "shell/ButtonAnalytics.h"
#include "shell/ConfirmPopup.h"
#include "shell/DailyEntryButton.h"
#include "shell/DailyGiftPrefabs.h"
#include "shell/DialogPrefabs.h"
#include "shell/DialogStack.h"
#include "shell/DotManager.h"
#include "shell/GameListPage.h"
#include "shell/GameStartButton.h"
#include "shell/HomePagePrefabs.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"
#include "shell/LayoutKit.h"
#include "shell/LoginCalendarPrefab.h"
#include "shell/NoInternetPanel.h"
#include "shell/NotationKeyPrefab.h"
#include "shell/NumberTiles.h"
#include "shell/Pause.h"
#include "shell/Popups.h"
#include "shell/Restart.h"
#include "shell/RollingCounter.h"
#include "shell/ShellEvents.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

using namespace layout;

// The power-up overlay's rows: the tip strip over the game screen's tip box, the explanation
// panel in the band under the game screen's power-up panel.
constexpr float kOverlayTipsY = 640;
constexpr float kOverlayPanelY = -848;
// The bottom bar's height and the distance between its buttons.
constexpr float kBottomBarHeight = 200;
constexpr float kBottomButtonGap = 216;
// The attention dot.
constexpr engine::Color kDot = engine::Color::FromRgb(0xFF3B4E);

Node* BuildMask(Node* parent) {
  Node* mask = MakeStretch(parent, "mask");
  AddImage(mask, "mask", Color{0, 0, 0, 0.6f}, true);
  return mask;
}

Node* BuildToast(Node* parent) {
  Node* node = MakeNode(parent, "toast", {760, 110});
  auto* toast = node->AddComponent<Toast>();
  // Darker than any board or card colour, so a toast stands out wherever it appears.
  toast->image = AddImage(node, "pill", Color::FromRgb(0x0E1024, 0.92f));
  toast->text = MakePlainText(node, "text", "", {700, 80}, {0, 2}, 42, Color::White());
  return node;
}

Node* BuildConfirm(Node* parent, bool video) {
  Node* card = nullptr;
  Node* root =
      MakeCard(parent, video ? "confirm02" : "confirm", {860, video ? 700.0f : 620.0f}, &card);
  auto* confirm = root->AddComponent<ConfirmPopup>();
  const float top = video ? 350.0f : 310.0f;

  MakeBadge(card, "badge", 150, {0, top}, video ? kOrange : kBlue, video ? "video" : "star", 84);

  Node* contentNode = MakeNode(card, "txt_content", {740, 230}, {0, video ? 120.0f : 90.0f});
  confirm->m_txt_content = AddText(contentNode, 50, kInk);
  auto* language = contentNode->AddComponent<LanguageComponent>("TXT_NO_50002");
  language->m_linespace_default = 0;

  Node* valueRow = MakeNode(card, "value", {400, 100}, {0, -60});
  Node* gem = MakeNode(valueRow, "icon_gem", {84, 84}, {-70, 0});
  AddIcon(gem, "gem");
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
  confirm->m_videoButton =
      MakeButton(card, "btn_vedio", yesSize, {yesX, buttonY}, kOrange, "TXT_NO_20007", "video");
  OnClick(confirm->m_btn_confirm, confirm, &ConfirmPopup::OnClickOk);
  OnClick(confirm->m_btn_ok, confirm, &ConfirmPopup::OnClickOk);
  OnClick(confirm->m_videoButton, confirm, &ConfirmPopup::OnClickOk);
  if (video) {
    ButtonAnalytics::Track(confirm->m_videoButton->GetNode(), "VideoConfirm",
                           RewardedAdName(RewardedAdKind::VideoOffer));
  }
  OnClick(confirm->m_btn_cancel, confirm, &ConfirmPopup::OnClickCancel);
  // The type the confirmation templates carry: a question, and the video offer.
  confirm->m_type =
      video ? ConfirmPopup::ConfirmType::VEDIO : ConfirmPopup::ConfirmType::OkAndCancel;
  return root;
}

Node* BuildPause(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "pause", {860, 1040}, &card);
  auto* pause = root->AddComponent<Pause>();

  Node* ribbon = MakeNode(card, "ribbon", {560, 130}, {0, 520});
  AddImage(ribbon, "button", kPink);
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
  MakeBadge(card, "badge", 150, {0, 320}, kBlue, "undo", 84);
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
  AddIcon(gem, "gem");
  return gem;
}

// The power-up choice overlay: dimming, the tip line, and one cancel button per power-up. The
// game screen's tip box and its power-up panel stay where they are under the dimming, and the
// lent panel button keeps its place above it; so the tip line sits on its own strip over the
// dimmed tip box, and the explanation panel takes the free band under the power-up panel, clear
// of every button that can be lent.
void BuildOverlay(Node* root, HomeScreen* scene) {
  Node* handle = MakeStretch(root, "panel_handle");
  AddImage(handle, "mask", Color{0, 0, 0, 0.7f}, true);
  scene->panel_handle = handle;
  Node* strip = MakeNode(handle, "tips_back", {1040, 132}, {0, kOverlayTipsY});
  AddImage(strip, "pill", kNightBar);
  SkinComponent::ThemeImage(strip, SkinRole::Bar);  // skin colour
  MakeLabel(handle, "txt_tips", "TXT_NO_50009", {960, 100}, {0, kOverlayTipsY + 2}, 52,
            Color::White());

  Node* prop = MakeNode(handle, "propPanel", {960, 168}, {0, kOverlayPanelY});
  AddImage(prop, "panel", Color::FromRgb(0x2C315A, 0.95f), true);
  SkinComponent::ThemeImage(prop, SkinRole::Bar);  // skin colour
  scene->propPanel = prop;
  const char* icons[] = {"swap", "hammer", "undo"};
  const char* labels[] = {"TXT_NO_10026", "TXT_NO_10027", "TXT_NO_10028"};
  const Color colors[] = {kBlue, kPink, kOrange};
  for (int i = 0; i < 3; ++i) {
    scene->propObj[static_cast<std::size_t>(i)] = MakeButton(
        prop, "item" + std::to_string(i + 1), {460, 104}, {0, 16}, colors[i], labels[i], icons[i]);
  }
  MakeLabel(prop, "txt_cancel", "TXT_NO_20006", {400, 38}, {0, -58}, 30, kNightInk);
  prop->SetActive(false);
  handle->SetActive(false);
}

// A red attention dot in the top-right corner of a button.
Node* MakeDot(Node* button, Vec2 at) {
  Node* dot = MakeNode(button, "dot", {44, 44}, at);
  AddImage(dot, "circle", kDot);
  AddImage(MakeNode(dot, "ring", {44, 44}), "ring", Color::White());
  dot->SetActive(false);
  return dot;
}

// A round icon button of the home menu.
Node* MakeRoundButton(Node* parent, const std::string& name, Vec2 at, Color color,
                      const std::string& icon) {
  Node* node = MakeNode(parent, name, {140, 140}, at);
  AddImage(node, "circle", color, true);
  AddIcon(MakeNode(node, "icon", {80, 80}), icon);
  node->AddComponent<engine::Button>();
  return node;
}

template <class Fn>
void OnPress(Node* node, HomeScreen* scene, Fn fn) {
  OnClick(node->GetComponent<engine::Button>(), scene, fn);
}

// The game list (page "main"): this game's card with the record block and the best score, the
// start button and the guide finger. The content area a game is loaded into lies beside it on the
// same page.
void BuildGameList(Node* mainPage, HomeScreen* scene) {
  Node* list = MakeStretch(mainPage, "gamelist");
  scene->gamelist = list;
  auto* page = list->AddComponent<GameListPage>();

  AddImage(MakeNode(list, "shadow", {872, 852}, {0, -132}), "panel", Color{0, 0, 0, 0.25f});
  Node* card = MakeNode(list, "m_node002", {860, 840}, {0, -120});
  AddImage(card, "panel", kPanel, true);
  MakeBadge(card, "crown", 130, {0, 420}, kGold, "crown", 80);
  // The crown says what the block is: the highest ever made in one game.
  page->m_maxNumber02 = NumberTiles::Make(card, "m_maxNumber02", 250, {0, 160});

  Node* best = MakeNode(card, "best", {700, 70}, {0, -40});
  AddIcon(MakeNode(best, "icon", {60, 60}, {-150, 0}), "trophy");
  engine::Text* bestLabel =
      MakeLabel(best, "lb_best", "TXT_NO_10010", {260, 64}, {20, 0}, 44, kInkSoft);
  bestLabel->SetWrap(false);
  bestLabel->SetAlignment(engine::Text::Alignment::MiddleLeft);
  page->highScoreText = MakePlainText(card, "txt_maxScore", "0", {700, 110}, {0, -125}, 90, kInk);

  engine::Button* start =
      MakeButton(card, "btn_start", {560, 160}, {0, -305}, kGreen, "TXT_NO_10001", "play");
  // The start goes through its GameStartButton (Enter presses it too).
  auto* select = start->GetNode()->AddComponent<GameStartButton>();
  select->onStart = [select, ref = engine::Ref<HomeScreen>(scene)](int32_t value) {
    HomeScreen* live = ref.Get();
    if (!live) return;
    live->SetStartPage(select->pageIndex);
    live->OnClickStartGame(value);
  };
  select->page = 0;
  OnClick(start, select, [](GameStartButton& button) {
    button.HomeToGameAds();
    button.PlayGame(button.page);
  });

  Node* finger = MakeNode(list, "m_img_finger", {130, 130}, {120, -720});
  AddIcon(finger, "finger");
  finger->SetActive(false);
  page->m_img_finger = finger;
}

// The bottom bar: one button per page, a marker under the selected one, the attention dots.
DotManager* BuildBottomBar(Node* root, HomeScreen* scene) {
  Node* bar = MakeNode(root, "panel_bottom", {1080, kBottomBarHeight});
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetSizeDelta({0, kBottomBarHeight});
  bar->SetAnchoredPosition({0, kBottomBarHeight / 2});
  AddImage(bar, "", kNightBar, true);
  scene->bottomBar = bar;

  Node* marker = MakeNode(bar, "tab_marker", {196, 176}, {0, 4});
  AddImage(marker, "button", kNight);
  scene->tabMarker = marker;

  auto* dots = bar->AddComponent<DotManager>();
  int i = 0;
  for (const HomePageRow& b : HomePages()) {
    if (!b.icon) continue;
    Node* node = MakeNode(bar, std::string("btn_") + b.name, {196, 176},
                          {kBottomButtonGap * static_cast<float>(i++ - 2), 4});
    AddImage(node, "", Color{0, 0, 0, 0}, true);
    AddIcon(MakeNode(node, "icon", {84, 84}, {0, 24}), b.icon);
    MakeLabel(node, "label", b.labelId, {188, 44}, {0, -52}, 30, kNightInk)->SetWrap(false);
    auto* button = node->AddComponent<engine::Button>();
    OnClick(button, scene, [page = b.page](HomeScreen& home) { home.OpenPage(page); });
    scene->pageButtons[b.page] = node;
    if (b.page == HomePage::Shop) dots->m_videoDot = MakeDot(node, {56, 62});
    if (b.page == HomePage::Tasks) dots->m_taskDot = MakeDot(node, {56, 62});
    if (b.page == HomePage::Achievements) dots->m_achievDot = MakeDot(node, {56, 62});
  }
  return dots;
}

Node* BuildHomeScreen(Node* parent) {
  Node* root = MakeStretch(parent, "MainScene");
  auto* scene = root->AddComponent<HomeScreen>();

  Node* bg = MakeStretch(root, "bgImage");
  AddImage(bg, "", kNight);
  scene->bgImage = bg;

  Node* pages = MakeStretch(root, "panel_content");
  scene->panel_content = pages;
  Node* mainPage = MakeStretch(pages, "main");
  scene->pages[HomePage::Main] = mainPage;
  BuildGameList(mainPage, scene);
  scene->content = MakeStretch(mainPage, "content");
  scene->content->SetActive(false);

  scene->menuButtons = MakeStretch(root, "MenuStuff");

  // Top bar: level on the left, the gem balance on the right, the score in the middle.
  Node* top = MakeNode(root, "panel_top", {1080, 190});
  top->SetAnchors({0, 1}, {1, 1});
  top->SetSizeDelta({0, 190});
  top->SetAnchoredPosition({0, -95});
  AddImage(top, "", kNightBar);
  scene->panel_top = top;

  Node* level = MakeNode(top, "level", {330, 110}, {-340, 0});
  AddImage(level, "", Color{0, 0, 0, 0}, true);
  level->AddComponent<engine::Button>();
  OnPress(level, scene, &HomeScreen::OnClickLevel);
  scene->levelButton = level;
  Node* star = MakeNode(level, "icon_lv", {110, 110}, {-110, 0});
  AddImage(star, "circle", kOrange);
  scene->txt_lv = MakePlainText(star, "txt_lv", "1", {90, 70}, {0, 0}, 46, Color::White());
  Node* barBack = MakeNode(level, "exp_back", {200, 30}, {60, -10});
  AddImage(barBack, "bar", Color::FromRgb(0x151833));
  Node* bar = MakeNode(barBack, "img_exp", {200, 30});
  scene->img_exp = AddImage(bar, "bar", kGreen);
  scene->img_exp->SetFillMethod(engine::Image::FillMethod::Horizontal);
  scene->img_exp->SetFillAmount(0);
  MakeLabel(level, "lb_lv", "TXT_NO_10011", {200, 44}, {60, 28}, 32, kNightInk);

  Node* gems = MakeNode(top, "diamondButton", {300, 100}, {350, 0});
  AddImage(gems, "pill", Color::FromRgb(0x151833), true);
  gems->AddComponent<engine::Button>();
  OnPress(gems, scene, &HomeScreen::Shop);
  scene->gemButton = gems;
  Node* gemIcon = MakeNode(gems, "icon_gem", {96, 96}, {-118, 4});
  AddIcon(gemIcon, "gem");
  scene->icon_gem = gemIcon;
  Node* balance = MakeNode(gems, "txt_diamond", {190, 80}, {40, 2});
  AddText(balance, 52, Color::White())->SetAlignment(engine::Text::Alignment::MiddleRight);
  scene->txt_gems = balance->AddComponent<RollingCounter>();

  // The score keeps clear of the level on its left and the gem balance on its right; a long
  // score shrinks.
  engine::Text* score =
      MakePlainText(top, "txt_score", "0", {310, 130}, {0, -2}, 96, Color::White());
  score->GetNode()->AddComponent<RollingCounter>();  // reset by the score display
  score->GetNode()->SetActive(false);
  scene->SetScoreLabel(score);

  // The home menu: rate and settings in the corners, the highest block of the board between
  // them, free gems under the settings.
  Node* rate = MakeRoundButton(scene->menuButtons, "rateUsButton", {-440, 670}, kPink, "star");
  OnPress(rate, scene, &HomeScreen::Rate);
  scene->rateUsButton = rate;

  Node* settings =
      MakeRoundButton(scene->menuButtons, "settingButton", {440, 670}, kBlue, "settings");
  OnPress(settings, scene, &HomeScreen::OnClickSetting);
  scene->settingButton = settings;

  MakeLabel(scene->menuButtons, "lb_highest", "TXT_NO_10036", {480, 50}, {0, 735}, 36, kNightInk)
      ->SetWrap(false);
  scene->menuBlock = NumberTiles::Make(scene->menuButtons, "menuBlock", 130, {0, 630});

  Node* free = MakeRoundButton(scene->menuButtons, "icon_ads", {430, 500}, kOrange, "video");
  OnPress(free, scene, &HomeScreen::OnClickAds);
  ButtonAnalytics::Track(free, "Home", RewardedAdName(RewardedAdKind::HomeGems));
  scene->freeGemsButton = free;
  // The daily gift, opposite the free gems.
  BuildDailyGiftButton(scene->menuButtons, {-430, 500});
  // The login calendar beside it, to look at the week or claim a day declined at the start.
  Node* calendar =
      MakeRoundButton(scene->menuButtons, "loginCalendarButton", {-250, 500}, kPurple, "calendar");
  OnPress(calendar, scene, [](HomeScreen&) { Popups::ShowLoginCalendar(); });
  // The day's challenge and the statistics, between the calendar and the free gems.
  BuildDailyEntry(scene->menuButtons, {110, 500});
  Node* stats = MakeRoundButton(scene->menuButtons, "statsButton", {270, 500}, kBlue, "chart");
  OnPress(stats, scene, [](HomeScreen&) { ShellEvents::RequestPage(HomePage::Statistics); });
  Node* freeAmount = MakeNode(scene->menuButtons, "free_amount", {190, 56}, {430, 400});
  AddImage(freeAmount, "pill", Color::FromRgb(0x151833));
  AddIcon(MakeNode(freeAmount, "icon_gem", {48, 48}, {-62, 2}), "gem");
  scene->txt_freeGemsAmount = MakePlainText(freeAmount, "txt_freeGemsAmount", "+100", {120, 48},
                                            {24, 2}, 36, Color::White());
  Node* burst = MakeNode(scene->menuButtons, "gemParticle", {20, 20}, {430, 500});
  engine::ParticleBurst::Settings gemsBurst;
  gemsBurst.count = 14;
  gemsBurst.lifetime = 1.1f;
  gemsBurst.gravity = -300;
  gemsBurst.sizeMin = 40;
  gemsBurst.sizeMax = 60;
  gemsBurst.sprite = "gem";
  auto* particles = burst->AddComponent<engine::ParticleBurst>(gemsBurst);
  particles->SetAttractor(gemIcon);
  burst->SetActive(false);
  scene->gemParticle = particles;

  BuildBottomBar(root, scene)->m_loginDot = MakeDot(calendar, {52, 52});

  Node* banner = MakeNode(root, "bannerHolder", {1080, 170});
  banner->SetAnchors({0, 0}, {1, 0});
  banner->SetSizeDelta({0, 170});
  banner->SetAnchoredPosition({0, 85});
  AddImage(banner, "", Color::FromRgb(0x111325));
  banner->SetActive(false);
  scene->bannerHolder = banner;

  BuildOverlay(root, scene);

  // Flying gems draw above the highlighted counter.
  Node* maxTop = MakeStretch(root, "panel_maxTop");
  maxTop->AddComponent<engine::SortingOverride>(HomeScreen::kHighlightOrder + 10);
  scene->panel_maxTop = maxTop;

  Node* dialogs = MakeStretch(root, "Dialogs");
  dialogs->AddComponent<engine::SortingOverride>(DialogStack::kLayerOrder);
  auto* dialogManager = dialogs->AddComponent<DialogStack>();
  dialogManager->m_parent = dialogs;

  Node* fade = MakeStretch(root, "blackFade");
  AddImage(fade, "", Color::Black(), true);
  fade->AddComponent<engine::SortingOverride>(DialogStack::kLayerOrder + 50);
  fade->SetActive(false);
  scene->blackFade = fade;

  NoInternetPanel::AttachTo(root);
  // --- skin colours: the backdrop and the top bar follow the skin in use.
  SkinComponent::ThemeImage(bg, SkinRole::HomeBackground);
  SkinComponent::ThemeImage(top, SkinRole::Bar);
  SkinComponent::ThemeImage(barBack, SkinRole::Sunken);
  SkinComponent::ThemeImage(gems, SkinRole::Sunken);
  // ---

  Node* toasts = MakeStretch(root, "Toasts");
  toasts->AddComponent<engine::SortingOverride>(ToastManager::kLayerOrder);
  Node* toastParent = MakeNode(toasts, "toast_parent", {760, 110}, {0, ToastManager::kStackY});
  auto* toastManager = toasts->AddComponent<ToastManager>();
  toastManager->m_parent = toastParent;
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildConfirm(engine::Node* parent) {
  return ::BuildConfirm(parent, false);
}
engine::Node* BuildVideoConfirm(engine::Node* parent) {
  return ::BuildConfirm(parent, true);
}
engine::Node* BuildMask(engine::Node* parent) {
  return ::BuildMask(parent);
}
engine::Node* BuildToast(engine::Node* parent) {
  return ::BuildToast(parent);
}
engine::Node* BuildPause(engine::Node* parent) {
  return ::BuildPause(parent);
}
engine::Node* BuildRestart(engine::Node* parent) {
  return ::BuildRestart(parent);
}
engine::Node* BuildGem(engine::Node* parent) {
  return ::BuildGem(parent);
}
engine::Node* BuildHomeScreen(engine::Node* parent) {
  return ::BuildHomeScreen(parent);
}

}  // namespace templates
