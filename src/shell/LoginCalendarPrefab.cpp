/*
 * Builds the node trees of the login calendar and of the one-day notice, and hands each popup
 * component pointers to the nodes it will change later. Both builders read the login day table as
 * they run, so the design tables must be loaded first. What is built is only a starting state:
 * LoginCalendarPopup::Fill sets each card's gems, marks and colour once the calendar starts. The
 * functions in templates are the way in from outside.
 */
#include "shell/LoginCalendarPrefab.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/AdService.h"
#include "progress/DesignData.h"
#include "shell/ActivityDialog.h"
#include "shell/ButtonAnalytics.h"
#include "shell/LayoutKit.h"
#include "shell/LoginCalendarPopup.h"

namespace {

using namespace layout;

// With a step of 212, cards 196 wide stand 16 apart, and four of them span 832 of the calendar's
// 920. The rows lie 270 apart, which leaves 20 between cards 250 tall.
constexpr Vec2 kDaySize{196, 250};
constexpr float kDayStep = 212;

// Days 1-4 on the first row, 5-7 centred on the second.
Vec2 DayPosition(int index) {
  // Index 0 lands at x = -318 and index 3 at 318; on the second row, indexes 4 to 6 land at -212,
  // 0 and 212.
  if (index < 4) return {kDayStep * (static_cast<float>(index) - 1.5f), 300};
  return {kDayStep * (static_cast<float>(index - 4) - 1.0f), 30};
}

// Days count from 1 here, while DayPosition takes an index from 0. The returned struct holds only
// the nodes whose look depends on the day's state; the name and the gem icon stay as built.
LoginCalendarPopup::DayCard BuildDay(Node* parent, int day) {
  LoginCalendarPopup::DayCard card;
  Node* node = MakeNode(parent, "item" + std::to_string(day), kDaySize, DayPosition(day - 1));
  card.background = AddImage(node, "panel", kPanel);
  const LoginDayRow* row = DesignData::LoginDays().Find(day);
  // A day missing from the table still gets its card, with an empty text id for its name.
  MakeLabel(node, "txt_desc01", row ? row->Desc : "", {180, 50}, {0, 92}, 34, kInk)->SetWrap(false);
  AddIcon(MakeNode(node, "img_icon", {90, 90}, {0, 12}), "gem");
  card.gems = MakePlainText(node, "txt_value", "0", {180, 60}, {0, -76}, 44, kInk);
  card.gems->SetWrap(false);
  Node* finish = MakeNode(node, "img_finish", {70, 70}, {58, 40});
  AddIcon(finish, "check", kGreen);
  finish->SetActive(false);
  card.claimedMark = finish;
  // Placed at the same spot as the gem count, which it replaces once the day is claimed; it starts
  // hidden, like the check mark.
  engine::Text* claimed =
      MakeLabel(node, "txt_claimed", "TXT_NO_50006", {184, 70}, {0, -76}, 28, kInk);
  claimed->GetNode()->SetActive(false);
  card.claimedText = claimed->GetNode();
  return card;
}

engine::ParticleBurst* MakeBurst(Node* parent, const std::string& name, Vec2 position,
                                 engine::ParticleBurst::Settings settings) {
  Node* node = MakeNode(parent, name, {20, 20}, position);
  auto* burst = node->AddComponent<engine::ParticleBurst>(settings);
  // Left inactive until the popup switches the node on and plays the burst.
  node->SetActive(false);
  return burst;
}

Node* BuildActivity(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "activity", {920, 1420}, &card);
  // The component sits on the root, while everything visible goes under the card that MakeCard
  // hands back.
  auto* popup = root->AddComponent<LoginCalendarPopup>();

  // Centred at 710, half the card's height of 1420, so the ribbon straddles the top edge with 65
  // above it.
  Node* ribbon = MakeNode(card, "ribbon", {620, 130}, {0, 710});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", "TXT_NO_10240", {560, 100}, {0, 6}, 60, Color::White())
      ->SetWrap(false);
  MakeLabel(card, "lb_hint", "TXT_NO_10241", {820, 70}, {0, 540}, 36, kInkSoft);

  for (int day = 1; day <= LoginData::kDays; ++day)
    popup->days[static_cast<size_t>(day - 1)] = BuildDay(card, day);

  // The gift box with its glows behind it and the "+n" over it.
  constexpr Vec2 kBoxAt{0, -230};
  // Both glows are made before the box so that they lie behind it. They are built visible, and the
  // popup's Start hides them.
  Node* firstGlow = MakeNode(card, "firstGlow", {360, 360}, kBoxAt);
  AddIcon(firstGlow, "sparkle", Color{1, 0.82f, 0.4f, 0.8f});
  popup->firstGlow = firstGlow;
  Node* secondGlow = MakeNode(card, "secondGlow", {520, 520}, kBoxAt);
  AddIcon(secondGlow, "star", Color{1, 0.9f, 0.5f, 0.9f});
  popup->secondGlow = secondGlow;
  Node* box = MakeNode(card, "boxAnim", {230, 230}, kBoxAt);
  AddIcon(box, "gift");
  popup->box = box;
  // The "+0" is a placeholder; PlayReward writes the claimed amount before it shows the text.
  popup->rewardText = MakePlainText(card, "rewardText", "+0", {400, 120}, {0, -470}, 100, kGreen);
  popup->rewardText->SetWrap(false);

  engine::ParticleBurst::Settings confetti;
  confetti.count = 60;
  confetti.lifetime = 1.6f;
  confetti.speedMin = 400;
  confetti.speedMax = 1100;
  confetti.color = kPink;
  confetti.colorVariant = kGold;
  popup->confetti = MakeBurst(card, "confetti", kBoxAt, confetti);
  engine::ParticleBurst::Settings gems;
  gems.count = 14;
  gems.lifetime = 1.1f;
  gems.gravity = -300;
  gems.sizeMin = 40;
  gems.sizeMax = 60;
  gems.sprite = "gem";
  popup->gemParticle = MakeBurst(card, "gemParticle", kBoxAt, gems);

  // The two buttons are 380 wide and centred at -200 and 200, which leaves 20 between them. The
  // come-back note is centred on the same row, so Fill must not show it together with them.
  engine::Button* claim =
      MakeButton(card, "btn_claim", {380, 140}, {-200, -500}, kGreen, "TXT_NO_20001");
  OnClick(claim, popup, &LoginCalendarPopup::OnClickClaim);
  popup->claimButton = claim->GetNode();
  engine::Button* twice =
      MakeButton(card, "btn_reward2x", {380, 140}, {200, -500}, kOrange, "TXT_NO_10242", "video");
  OnClick(twice, popup, &LoginCalendarPopup::OnClickDouble);
  // The name comes from the same ad kind that OnClickDouble shows, so a change of kind has to be
  // made in both places.
  ButtonAnalytics::Track(twice->GetNode(), "Activity",
                         RewardedAdName(RewardedAdKind::LoginRewardDouble));
  popup->doubleButton = twice->GetNode();
  popup->comeBackNote =
      MakeLabel(card, "lb_comeBack", "TXT_NO_50019", {760, 120}, {0, -500}, 40, kInkSoft)
          ->GetNode();

  engine::Button* close =
      MakeButton(card, "btn_close", {300, 110}, {0, -640}, kGrey, "TXT_NO_20014", "close");
  OnClick(close, popup, &LoginCalendarPopup::OnClickClose);
  popup->closeButton = close->GetNode();
  return root;
}

// The one-day notice: the calendar's title, the day's name, its gems on a turning glow, OK.
Node* BuildActivityDialog(Node* parent) {
  constexpr Vec2 kCardSize{760, 860};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "activityDialog", kCardSize, &card);
  auto* dialog = root->AddComponent<ActivityDialog>();
  // Half the card's height, 430: the ribbon is centred on the top edge and the day's name 150
  // below it, at 280.
  const float top = kCardSize.y * 0.5f;

  Node* ribbon = MakeNode(card, "ribbon", {560, 120}, {0, top});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", "TXT_NO_10240", {500, 96}, {0, 6}, 54, Color::White())
      ->SetWrap(false);
  // Built without a text id. The ids of all the days are copied into m_languages below, with day 1
  // at index 0.
  dialog->m_txt_day = MakeLabel(card, "txt_day", "", {600, 90}, {0, top - 150}, 60, kInk);
  dialog->m_txt_day->SetWrap(false);
  for (int day = 1; day <= LoginData::kDays; ++day) {
    const LoginDayRow* row = DesignData::LoginDays().Find(day);
    dialog->m_languages[static_cast<size_t>(day - 1)] = row ? row->Desc : "";
  }

  constexpr Vec2 kGemAt{0, 20};
  // The glow is a node of its own, made before the gem, so it can turn behind the gem without
  // turning it.
  Node* circle = MakeNode(card, "img_circle", {380, 380}, kGemAt);
  AddIcon(circle, "sparkle", Color{1, 0.82f, 0.4f, 0.85f});
  dialog->m_img_circle = circle;
  AddIcon(MakeNode(card, "img_gem", {170, 170}, kGemAt), "gem");
  dialog->m_txt_awards = MakePlainText(card, "txt_awards", "+0", {400, 110}, {0, -185}, 90, kGreen);
  dialog->m_txt_awards->SetWrap(false);

  engine::Button* ok = MakeButton(card, "button", {340, 130}, {0, -335}, kGreen, "TXT_NO_20005");
  OnClick(ok, dialog, &ActivityDialog::OnClickButton);
  dialog->m_button = ok->GetNode();
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildActivity(engine::Node* parent) {
  // The leading :: picks the builder in the unnamed namespace; without it the call would find this
  // function itself and recurse without end.
  return ::BuildActivity(parent);
}
engine::Node* BuildActivityDialog(engine::Node* parent) {
  return ::BuildActivityDialog(parent);
}

}  // namespace templates
