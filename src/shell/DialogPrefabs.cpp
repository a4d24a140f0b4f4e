#include "shell/DialogPrefabs.h"

#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "shell/AdCalls.h"
#include "shell/LanguagePopup.h"
#include "shell/LayoutKit.h"
#include "shell/NoInternetPanel.h"
#include "shell/RatePrompt.h"
#include "shell/SettingsPopup.h"

namespace {

using namespace layout;

// The light rows of the settings and language lists on the cream card.
constexpr Color kRow = Color::FromRgb(0xF1E6D6);
constexpr float kRowWidth = 780;
constexpr float kRowHeight = 124;
constexpr float kRowStep = 142;

// The popup's title on a ribbon across the card's top edge.
void MakeRibbon(Node* card, float top, const std::string& textId, Color color) {
  Node* ribbon = MakeNode(card, "ribbon", {580, 130}, {0, top});
  AddImage(ribbon, "button", color);
  MakeLabel(ribbon, "lb_title", textId, {520, 100}, {0, 6}, 62, Color::White())->SetWrap(false);
}

// The round close button at the card's top right corner.
engine::Button* MakeCloseButton(Node* card, Vec2 cardSize) {
  Node* node =
      MakeNode(card, "btn_close", {104, 104}, {cardSize.x * 0.5f - 30, cardSize.y * 0.5f - 30});
  AddImage(node, "circle", kPink, true);
  AddIcon(MakeNode(node, "icon", {52, 52}), "close");
  return node->AddComponent<engine::Button>();
}

// A list row: a light pill that takes presses, a coloured badge with the icon and the label.
Node* MakeRow(Node* card, const std::string& name, float y, const std::string& icon, Color badge,
              const std::string& textId) {
  Node* row = MakeNode(card, name, {kRowWidth, kRowHeight}, {0, y});
  AddImage(row, "pill", kRow, true);
  MakeBadge(row, "badge", 92, {-kRowWidth * 0.5f + 64, 0}, badge, icon, 56);
  engine::Text* label = MakeLabel(row, "label", textId, {380, 80}, {-80, 2}, 48, kInk);
  label->SetAlignment(engine::Text::Alignment::MiddleLeft);
  label->SetWrap(false);
  return row;
}

SwitchView MakeSwitch(Node* row) {
  Node* track = MakeNode(row, "switch", {150, 76}, {kRowWidth * 0.5f - 110, 0});
  SwitchView view;
  view.track = AddImage(track, "pill", kGrey);
  view.knob = MakeNode(track, "knob", {62, 62});
  AddImage(view.knob, "circle", Color::White());
  view.knobTravel = 37;
  return view;
}

Node* BuildSetting(Node* parent) {
  const bool consent = static_cast<bool>(AdCalls::Get().showConsent);
  // Title, four rows, the privacy (and consent) button, the version line.
  const Vec2 size{880, 160 + 4 * kRowStep + 20 + (consent ? 2 : 1) * 150.0f + 40};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "setting", size, &card);
  auto* setting = root->AddComponent<SettingsPopup>();
  setting->m_asset_switch_on = kGreen;
  setting->m_asset_switch_off = kGrey;
  const float top = size.y * 0.5f;
  MakeRibbon(card, top, "TXT_NO_10002", kBlue);
  OnClick(MakeCloseButton(card, size), setting, &SettingsPopup::OnClickClose);

  struct SwitchRow {
    const char* name;
    const char* icon;
    Color badge;
    const char* textId;
    SwitchView SettingsPopup::*view;
    void (SettingsPopup::*onClick)();
  };
  const SwitchRow rows[] = {
      {"music", "music", kPink, "TXT_NO_10003", &SettingsPopup::m_img_music_switch,
       &SettingsPopup::OnClickMusicBtn},
      {"effect", "sound", kOrange, "TXT_NO_10004", &SettingsPopup::m_img_effect_switch,
       &SettingsPopup::OnClickEffectBtn},
      {"vibration", "vibrate", kPurple, "TXT_NO_10005", &SettingsPopup::m_img_vibration_switch,
       &SettingsPopup::OnClickVibrationBtn},
  };
  float y = top - 160;
  for (const SwitchRow& r : rows) {
    Node* row = MakeRow(card, r.name, y, r.icon, r.badge, r.textId);
    setting->*r.view = MakeSwitch(row);
    OnClick(row->AddComponent<engine::Button>(), setting, r.onClick);
    y -= kRowStep;
  }

  Node* language = MakeRow(card, "language", y, "globe", kBlue, "TXT_NO_10006");
  language->Find("label")->SetSizeDelta({300, 80});
  language->Find("label")->SetAnchoredPosition({-120, 2});
  setting->m_txt_language =
      MakePlainText(language, "txt_language", "", {250, 70}, {180, 2}, 42, kInkSoft);
  setting->m_txt_language->SetAlignment(engine::Text::Alignment::MiddleRight);
  setting->m_txt_language->SetWrap(false);
  Node* arrow = MakeNode(language, "arrow", {44, 44}, {kRowWidth * 0.5f - 50, 0});
  AddIcon(arrow, "arrow", kInkSoft);
  arrow->SetLocalRotation(-90);  // the art points up; this row leads on
  OnClick(language->AddComponent<engine::Button>(), setting, &SettingsPopup::OnClickLanguage);
  y -= kRowStep + 20;

  auto* privacy =
      MakeButton(card, "btn_privacy", {kRowWidth, 136}, {0, y}, kBlue, "TXT_NO_10007", "lock");
  OnClick(privacy, setting, &SettingsPopup::PrivacyPolicy);
  y -= 150;
  if (consent) {
    setting->m_btn_consent = MakeButton(card, "btn_consent", {kRowWidth, 136}, {0, y}, kPurple,
                                        "TXT_NO_10071", "shield");
    OnClick(setting->m_btn_consent, setting, &SettingsPopup::OnClickConsent);
    y -= 150;
  }
  setting->version =
      MakePlainText(card, "version", "", {700, 60}, {0, -size.y * 0.5f + 55}, 36, kInkSoft);
  return root;
}

Node* BuildLanguage(Node* parent) {
  const float step = 118;
  const Vec2 size{880, 160 + step * LanguagePopup::kLanguageCount};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "setting_language", size, &card);
  auto* popup = root->AddComponent<LanguagePopup>();
  const float top = size.y * 0.5f;
  MakeRibbon(card, top, "TXT_NO_10006", kGreen);
  OnClick(MakeCloseButton(card, size), popup, &LanguagePopup::OnClickClose);

  auto* group = card->AddComponent<engine::ToggleGroup>();
  float y = top - 150;
  for (int i = 0; i < LanguagePopup::kLanguageCount; ++i, y -= step) {
    Node* row = MakeNode(card, "toggle" + std::to_string(i), {720, 104}, {0, y});
    AddImage(row, "pill", kRow, true);
    // Drawn under the name: the chosen row turns green with a check at its end.
    Node* mark = MakeStretch(row, "checkmark");
    AddImage(mark, "pill", kGreen);
    AddIcon(MakeNode(mark, "check", {56, 56}, {300, 0}), "check");
    popup->m_names[static_cast<size_t>(i)] = MakePlainText(
        row, "name", LanguagePopup::kNames[static_cast<size_t>(i)], {520, 76}, {0, 2}, 48, kInk);
    auto* toggle = row->AddComponent<engine::Toggle>();
    toggle->SetCheckmark(mark);
    toggle->SetGroup(group);
    toggle->onValueChanged.Add([ref = engine::Ref<LanguagePopup>(popup)](bool on) {
      if (LanguagePopup* self = ref.Get()) self->OnClickToggle(on);
    });
    popup->m_toggles[static_cast<size_t>(i)] = toggle;
  }
  return root;
}

Node* BuildRateUs(Node* parent) {
  const Vec2 size{860, 900};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "RateUsPanel", size, &card);
  auto* prompt = root->AddComponent<RatePrompt>();
  const float top = size.y * 0.5f;
  MakeBadge(card, "badge", 160, {0, top}, kGold, "star", 92);
  MakeLabel(card, "lb_title", "TXT_NO_10022", {700, 90}, {0, top - 150}, 64, kInk)->SetWrap(false);
  Node* stars = MakeNode(card, "stars", {560, 90}, {0, top - 260});
  for (int i = 0; i < 5; ++i)
    AddIcon(MakeNode(stars, "star" + std::to_string(i), {88, 88}, {-224.0f + 112.0f * i, 0}),
            "star", kGold);
  MakeLabel(card, "txt_content", "TXT_NO_50005", {740, 170}, {0, top - 420}, 48, kInkSoft);
  prompt->m_btn_rate =
      MakeButton(card, "btn_rate", {600, 150}, {0, -160}, kGreen, "TXT_NO_10022", "star");
  prompt->m_btn_close =
      MakeButton(card, "btn_close", {600, 130}, {0, -330}, kGrey, "TXT_NO_10033", "close");
  OnClick(prompt->m_btn_rate, prompt, &RatePrompt::RateUsButton);
  OnClick(prompt->m_btn_close, prompt, &RatePrompt::CloseRateUs);
  return root;
}

// The panel NoInternetPanel shows: a dimming that takes every press and a card with Retry. The
// checker beside it answers the button.
Node* BuildNoInternet(Node* parent) {
  Node* root = MakeStretch(parent, "NoInternet");
  AddImage(root, "mask", Color{0, 0, 0, 0.75f}, true);
  Node* card = nullptr;
  const Vec2 size{860, 720};
  MakeCard(root, "card", size, &card);
  MakeBadge(card, "badge", 160, {0, size.y * 0.5f}, kGrey, "nowifi", 96);
  MakeLabel(card, "txt_content", "TXT_NO_50004", {740, 260}, {0, 90}, 54, kInk);
  auto* retry =
      MakeButton(card, "btn_retry", {520, 150}, {0, -200}, kGreen, "TXT_NO_20012", "undo");
  retry->onClick.Add([] {
    if (NoInternetPanel* panel = NoInternetPanel::GetInstance()) panel->Retry();
  });
  return root;
}

}  // namespace

void RegisterDialogPrefabs(engine::PrefabRegistry& registry) {
  registry.Register(SettingsPopup::kPrefab, BuildSetting);
  registry.Register(SettingsPopup::kLanguagePrefab, BuildLanguage);
  registry.Register(RatePrompt::kPrefab, BuildRateUs);
  registry.Register(NoInternetPanel::kPrefab, BuildNoInternet);
}
