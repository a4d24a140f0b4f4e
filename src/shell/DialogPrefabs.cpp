/*
 * Builds the node trees of the settings, language, rating and no-internet popups. The first three
 * builders make a card, put the popup's component on the root, store the controls it drives in its
 * fields and connect the buttons to its methods; the no-internet tree has no component of its own
 * and calls NoInternetPanel instead. Settings and language are stacked from the top with a running
 * y, so the card's height formula and the steps taken by y must agree. The functions in templates
 * are the outside entry points and only forward to the builders in the unnamed namespace.
 */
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
#include "shell/ConsentService.h"
#include "shell/LanguagePopup.h"
#include "shell/LayoutKit.h"
#include "shell/NoInternetPanel.h"
#include "shell/RatePrompt.h"
#include "shell/SettingsPopup.h"

namespace {

using namespace layout;

// The light rows of the settings and language lists on the cream card.
constexpr Color kRow = Color::FromRgb(0xF1E6D6);
// The settings' rows: eleven of them fit the screen's height with the buttons below.
constexpr float kSettingWidth = 900;
constexpr float kRowWidth = 800;
constexpr float kRowHeight = 100;
// Leaves a gap of 12 between rows. The settings card's height is counted in these steps too.
constexpr float kRowStep = 112;
constexpr float kRowRight = kRowWidth * 0.5f;
// Where a row's control sits (its centre) and the room its label has up to it.
constexpr float kControlX = kRowRight - 90;
// The badge ends at -304, so the label starts 14 after it at -290. By default it ends at 224,
// which is 18 before a switch that begins at 242.
constexpr float kLabelLeft = -kRowRight + 110;
constexpr float kLabelRight = kControlX - 86;
constexpr float kSettingButtonHeight = 110;
// The button's height plus a gap of 14. The card grows by one step for each button under the rows.
constexpr float kSettingButtonStep = 124;

// The popup's title on a ribbon across the card's top edge.
void MakeRibbon(Node* card, float top, const std::string& textId, Color color) {
  // Centred on the card's top edge, so half of its height, 65, stands above the card and the other
  // half covers it. Content below has to start lower than that.
  Node* ribbon = MakeNode(card, "ribbon", {580, 130}, {0, top});
  AddImage(ribbon, "button", color);
  MakeLabel(ribbon, "lb_title", textId, {520, 100}, {0, 6}, 62, Color::White())->SetWrap(false);
}

// The round close button at the card's top right corner.
engine::Button* MakeCloseButton(Node* card, Vec2 cardSize) {
  // The centre lies 30 inside both edges and the radius is 52, so the button juts 22 out of the
  // corner.
  Node* node =
      MakeNode(card, "btn_close", {104, 104}, {cardSize.x * 0.5f - 30, cardSize.y * 0.5f - 30});
  AddImage(node, "circle", kPink, true);
  AddIcon(MakeNode(node, "icon", {52, 52}), "close");
  return node->AddComponent<engine::Button>();
}

// A settings row: a light pill that takes presses, a coloured badge with the icon and the label,
// which takes the room up to `labelRight`.
Node* MakeRow(Node* card, const std::string& name, float y, const std::string& icon, Color badge,
              const std::string& textId, float labelRight = kLabelRight) {
  Node* row = MakeNode(card, name, {kRowWidth, kRowHeight}, {0, y});
  AddImage(row, "pill", kRow, true);
  MakeBadge(row, "badge", 80, {-kRowRight + 56, 0}, badge, icon, 48);
  // The label's box is given by its two ends, turned into a width and a centre: ends of -290 and
  // 224 make a width of 514 centred at -33. With an end of -50, as in the language row, it is 240
  // wide and centred at -170.
  engine::Text* label = MakeLabel(row, "label", textId, {labelRight - kLabelLeft, 76},
                                  {(kLabelLeft + labelRight) * 0.5f, 2}, 44, kInk);
  label->SetAlignment(engine::Text::Alignment::MiddleLeft);
  // One row of text only: the box is 76 high, with no room for a second line at this size.
  label->SetWrap(false);
  return row;
}

// Only the look is made here, grey and with the knob in the middle, which is neither on nor off.
// The returned view is what the popup needs to show a state; the press belongs to the row's
// button.
SwitchView MakeSwitch(Node* row) {
  Node* track = MakeNode(row, "switch", {136, 68}, {kControlX, 0});
  SwitchView view;
  view.track = AddImage(track, "pill", kGrey);
  view.knob = MakeNode(track, "knob", {56, 56});
  AddImage(view.knob, "circle", Color::White());
  // Half the difference between the track's width and its height. A knob 34 off centre ends at 62
  // of the track's 68, leaving the same margin of 6 as above and below it.
  view.knobTravel = 34;
  return view;
}

// A row that leads on to a popup: an arrow at its end and a soft text before it.
engine::Text* MakeLeadOn(Node* row, const std::string& name, float textWidth) {
  // The text ends 40 before the arrow's centre, at x = 315, and grows to the left. With a width of
  // 300 it begins at 15, so the row's label must end before that; the language row ends its label
  // at -50 and the numbers row, with a width of 150, at 80.
  const float arrowX = kRowRight - 45;
  engine::Text* text = MakePlainText(row, name, "", {textWidth, 64},
                                     {arrowX - 40 - textWidth * 0.5f, 2}, 40, kInkSoft);
  text->SetAlignment(engine::Text::Alignment::MiddleRight);
  text->SetWrap(false);
  Node* arrow = MakeNode(row, "arrow", {40, 40}, {arrowX, 0});
  AddIcon(arrow, "arrow", kInkSoft);
  arrow->SetLocalRotation(-90);  // the art points up; this row leads on
  return text;
}

Node* BuildSetting(Node* parent) {
  // One switch row as data. The pointers to members name the SettingsPopup field that receives the
  // switch and the method its press calls, so a single lambda can build every switch.
  struct SwitchRow {
    const char* name;
    const char* icon;
    Color badge;
    const char* textId;
    SwitchView SettingsPopup::*view;
    void (SettingsPopup::*onClick)();
  };
  const SwitchRow audioRows[] = {
      {"music", "music", kPink, "TXT_NO_10003", &SettingsPopup::m_img_music_switch,
       &SettingsPopup::OnClickMusicBtn},
      {"effect", "sound", kOrange, "TXT_NO_10004", &SettingsPopup::m_img_effect_switch,
       &SettingsPopup::OnClickEffectBtn},
      {"vibration", "vibrate", kPurple, "TXT_NO_10005", &SettingsPopup::m_img_vibration_switch,
       &SettingsPopup::OnClickVibrationBtn},
  };
  // These rows come after language and speed, which is why there are two tables. A row added to
  // either table must be counted in kRows as well, or the buttons below run out of the card.
  const SwitchRow optionRows[] = {
      {"instant_chains", "sparkle", kGold, "TXT_NO_10302",
       &SettingsPopup::m_img_instant_chains_switch, &SettingsPopup::OnClickInstantChains},
      {"input_buffer", "buffer", kBlue, "TXT_NO_10303", &SettingsPopup::m_img_input_buffer_switch,
       &SettingsPopup::OnClickInputBuffer},
      {"reduced_motion", "motion", kPurple, "TXT_NO_10304",
       &SettingsPopup::m_img_reduced_motion_switch, &SettingsPopup::OnClickReducedMotion},
      {"block_marks", "shapes", kPink, "TXT_NO_10305", &SettingsPopup::m_img_block_marks_switch,
       &SettingsPopup::OnClickBlockMarks},
      {"large_text", "textsize", kOrange, "TXT_NO_10306", &SettingsPopup::m_img_large_text_switch,
       &SettingsPopup::OnClickLargeText},
  };
  // Audio, language, speed, the option switches, the numbers key.
  constexpr int kRows = 3 + 1 + 1 + 5 + 1;
  // Decided once, while the tree is built: without the service there is no consent button, its
  // field is not assigned and the card is one button step shorter.
  const bool consent = ConsentService::Find() != nullptr;
  const float buttons = (consent ? 2 : 1) * kSettingButtonStep;
  // Title, rows, the privacy (and consent) button, the version line.
  const Vec2 size{kSettingWidth, 100 + kRows * kRowStep + buttons + 90};
  Node* card = nullptr;
  // MakeCard returns the popup's root and hands the card back through the last argument. The
  // component goes on the root, the visible parts on the card.
  Node* root = MakeCard(parent, "setting", size, &card);
  auto* setting = root->AddComponent<SettingsPopup>();
  setting->m_asset_switch_on = kGreen;
  setting->m_asset_switch_off = kGrey;
  const float top = size.y * 0.5f;
  MakeRibbon(card, top, "TXT_NO_10002", kBlue);
  OnClick(MakeCloseButton(card, size), setting, &SettingsPopup::OnClickClose);

  // The y of the next row's centre. The first row's upper edge is 100 below the card's, clear of
  // the ribbon, which reaches down 65.
  float y = top - 100 - kRowHeight * 0.5f;
  // Takes y by reference and moves it one step down, so the order of the calls is the order on the
  // card.
  const auto addSwitch = [&](const SwitchRow& r) {
    Node* row = MakeRow(card, r.name, y, r.icon, r.badge, r.textId);
    setting->*r.view = MakeSwitch(row);
    OnClick(row->AddComponent<engine::Button>(), setting, r.onClick);
    y -= kRowStep;
  };
  for (const SwitchRow& r : audioRows)
    addSwitch(r);

  Node* language = MakeRow(card, "language", y, "globe", kBlue, "TXT_NO_10006", -50);
  setting->m_txt_language = MakeLeadOn(language, "txt_language", 300);
  OnClick(language->AddComponent<engine::Button>(), setting, &SettingsPopup::OnClickLanguage);
  y -= kRowStep;

  // The speed row's control is a pill with the speed on it; the whole row cycles it.
  Node* speed = MakeRow(card, "animation_speed", y, "speed", kGreen, "TXT_NO_10301");
  // Same size and place as a switch's track, so the controls line up and the default label width
  // fits here too.
  Node* pill = MakeNode(speed, "speed", {136, 68}, {kControlX, 0});
  AddImage(pill, "pill", kBlue);
  setting->m_txt_speed = MakePlainText(pill, "txt_speed", SettingsPopup::SpeedText(1), {116, 60},
                                       {0, 2}, 40, Color::White());
  setting->m_txt_speed->SetWrap(false);
  OnClick(speed->AddComponent<engine::Button>(), setting, &SettingsPopup::OnClickAnimationSpeed);
  y -= kRowStep;

  for (const SwitchRow& r : optionRows)
    addSwitch(r);

  // The letters of the large numbers, as a hint of what the key explains.
  Node* numbers = MakeRow(card, "numbers", y, "numbers", kGreen, "TXT_NO_10307", 80);
  MakeLeadOn(numbers, "txt_letters", 150)->SetText("K M B");
  OnClick(numbers->AddComponent<engine::Button>(), setting, &SettingsPopup::OnClickNumbers);
  // From the last row's centre to the button's centre: half a row, a gap of 24 and half a button,
  // 129 in all. No row step was taken after the numbers row, so this is the whole distance.
  y -= kRowHeight * 0.5f + 24 + kSettingButtonHeight * 0.5f;

  auto* privacy = MakeButton(card, "btn_privacy", {kRowWidth, kSettingButtonHeight}, {0, y}, kBlue,
                             "TXT_NO_10007", "lock");
  OnClick(privacy, setting, &SettingsPopup::PrivacyPolicy);
  y -= kSettingButtonStep;
  if (consent) {
    setting->m_btn_consent = MakeButton(card, "btn_consent", {kRowWidth, kSettingButtonHeight},
                                        {0, y}, kPurple, "TXT_NO_10071", "shield");
    OnClick(setting->m_btn_consent, setting, &SettingsPopup::OnClickConsent);
  }
  // Placed from the card's lower edge rather than from y, so it stays at the foot whether one or
  // two buttons stand above it. It starts empty.
  setting->version =
      MakePlainText(card, "version", "", {700, 56}, {0, -size.y * 0.5f + 44}, 34, kInkSoft);
  return root;
}

// The card's height follows the number of languages. The last row always ends 76 above the lower
// edge, since the fixed 160 covers the title's room and that margin.
Node* BuildLanguage(Node* parent) {
  const float step = 118;
  const Vec2 size{880, 160 + step * LanguagePopup::kLanguageCount};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "setting_language", size, &card);
  auto* popup = root->AddComponent<LanguagePopup>();
  const float top = size.y * 0.5f;
  MakeRibbon(card, top, "TXT_NO_10006", kGreen);
  OnClick(MakeCloseButton(card, size), popup, &LanguagePopup::OnClickClose);

  // One group for all rows, so that choosing a language releases the one chosen before.
  auto* group = card->AddComponent<engine::ToggleGroup>();
  float y = top - 150;
  for (int i = 0; i < LanguagePopup::kLanguageCount; ++i, y -= step) {
    Node* row = MakeNode(card, "toggle" + std::to_string(i), {720, 104}, {0, y});
    AddImage(row, "pill", kRow, true);
    // Drawn under the name: the chosen row turns green with a check at its end.
    Node* mark = MakeStretch(row, "checkmark");
    AddImage(mark, "pill", kGreen);
    AddIcon(MakeNode(mark, "check", {56, 56}, {300, 0}), "check");
    // The row's index ties things together: name i, toggle i and kNames entry i must all mean the
    // same language.
    popup->m_names[static_cast<size_t>(i)] = MakePlainText(
        row, "name", LanguagePopup::kNames[static_cast<size_t>(i)], {520, 76}, {0, 2}, 48, kInk);
    auto* toggle = row->AddComponent<engine::Toggle>();
    toggle->SetCheckmark(mark);
    toggle->SetGroup(group);
    // The weak reference makes a late change harmless once the popup is gone. The handler learns
    // only on or off, not which row, so the row has to be found through m_toggles.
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
  // Five stars, 112 apart around the centre, from -224 to 224. They are plain icons without a
  // click handler; the rating starts from the button below.
  for (int i = 0; i < 5; ++i)
    AddIcon(MakeNode(stars, "star" + std::to_string(i), {88, 88}, {-224.0f + 112.0f * i, 0}),
            "star", kGold);
  MakeLabel(card, "txt_content", "TXT_NO_50005", {740, 170}, {0, top - 420}, 48, kInkSoft);
  // Both buttons are kept in the prompt's fields as well as connected to its methods further down.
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
  // The returned card root is not needed: it already hangs under the dimming, and the outer root
  // is what the builder returns.
  MakeCard(root, "card", size, &card);
  MakeBadge(card, "badge", 160, {0, size.y * 0.5f}, kGrey, "nowifi", 96);
  MakeLabel(card, "txt_content", "TXT_NO_50004", {740, 260}, {0, 90}, 54, kInk);
  auto* retry =
      MakeButton(card, "btn_retry", {520, 150}, {0, -200}, kGreen, "TXT_NO_20012", "undo");
  // The panel is looked up at the moment of the press and nothing is captured, so this tree may be
  // built before the panel exists or outlive it. With no panel the press does nothing.
  retry->onClick.Add([] {
    if (NoInternetPanel* panel = NoInternetPanel::GetInstance()) panel->Retry();
  });
  return root;
}

}  // namespace

namespace templates {

// The leading :: is essential here and in the three functions below: without it the name would
// find this very function and call itself without end.
engine::Node* BuildSetting(engine::Node* parent) {
  return ::BuildSetting(parent);
}
engine::Node* BuildLanguage(engine::Node* parent) {
  return ::BuildLanguage(parent);
}
engine::Node* BuildRateUs(engine::Node* parent) {
  return ::BuildRateUs(parent);
}
engine::Node* BuildNoInternet(engine::Node* parent) {
  return ::BuildNoInternet(parent);
}

}  // namespace templates
