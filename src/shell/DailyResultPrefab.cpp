/*
 * Builds the daily result card and the home screen's round entry button for the daily challenge.
 * The card's builder only places the parts and stores them in the DailyResultPopup's fields;
 * texts, tiles and visibility come later from SetAttempt, which is why parts for the played and
 * unplayed states share places here. Several positions and sizes must agree with what the popup
 * computes, above all the board's tray and the two lower buttons.
 */
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/DailyEntryButton.h"
#include "shell/DailyResultPopup.h"
#include "shell/LayoutKit.h"
#include "shell/NumberTiles.h"

namespace {

using namespace layout;

constexpr Vec2 kCardSize{900, 1560};
constexpr Color kDot = Color::FromRgb(0xFF3B4E);

// A figure's label over its value.
engine::Text* MakeFigure(Node* figures, const char* name, const char* labelId, float x) {
  // One name gives both nodes, so "score" makes lb_score and txt_score. Only the value is
  // returned, as the label never changes after this.
  MakeLabel(figures, std::string("lb_") + name, labelId, {280, 50}, {x, 50}, 34, kInkSoft)
      ->SetWrap(false);
  return MakePlainText(figures, std::string("txt_") + name, "0", {280, 80}, {x, -20}, 56, kInk);
}

Node* BuildCard(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "DailyResult", kCardSize, &card);
  auto* popup = root->AddComponent<DailyResultPopup>();
  const float top = kCardSize.y * 0.5f;

  Node* ribbon = MakeNode(card, "ribbon", {620, 130}, {0, top});
  AddImage(ribbon, "button", kGreen);
  MakeLabel(ribbon, "lb_title", DailyResultPopup::kTitleId, {560, 100}, {0, 6}, 58, Color::White())
      ->SetWrap(false);
  // Its middle lies 30 inside the corner and its half size is 52, so the button sticks out 22 past
  // both edges.
  Node* close = MakeNode(card, "btn_close", {104, 104}, {kCardSize.x * 0.5f - 30, top - 30});
  AddImage(close, "circle", kPink, true);
  AddIcon(MakeNode(close, "icon", {52, 52}), "close");
  // The cross does the same as the home button: it closes the card and asks for the main page.
  OnClick(close->AddComponent<engine::Button>(), popup, &DailyResultPopup::OnClickHome);

  popup->date = MakePlainText(card, "txt_date", "", {600, 56}, {0, top - 120}, 40, kInkSoft);
  popup->practice = MakeLabel(card, "lb_practice", DailyResultPopup::kPracticeId, {600, 60},
                              {0, top - 180}, 46, kPink);
  popup->practice->SetWrap(false);

  // The board's tray goes with the board: a day without one shows no empty tray.
  popup->board = MakeNode(card, "board", {448, 698}, {0, 175});
  // The popup lays 84-unit cells around this node's middle, 420 by 672 in all, so the 448 by 698
  // tray leaves a rim of 14 and 13. The tray's image must stay on the node itself: ShowBoard
  // destroys every child of the board.
  AddImage(popup->board, "panel", Color::FromRgb(0x2C315A));

  Node* figures = MakeNode(card, "figures", {840, 160}, {0, -290});
  popup->score = MakeFigure(figures, "score", "TXT_NO_10009", -280);
  MakeLabel(figures, "lb_highest", "TXT_NO_10406", {280, 50}, {0, 50}, 34, kInkSoft)
      ->SetWrap(false);
  popup->highest = NumberTiles::Make(figures, "highest", 100, {0, -30});
  popup->moves = MakeFigure(figures, "moves", "TXT_NO_10403", 280);
  popup->figures = figures;
  // Lies where the figures lie; SetAttempt shows one or the other.
  popup->notPlayed = MakeLabel(card, "lb_notPlayed", DailyResultPopup::kNotPlayedId, {800, 80},
                               {0, -290}, 48, kInk);

  popup->streak = MakePlainText(card, "txt_streak", "", {700, 60}, {0, -450}, 44, kInk);

  auto* share = MakeButton(card, "btn_share", {380, 140}, {-200, -620}, kGreen, "TXT_NO_10417");
  OnClick(share, popup, &DailyResultPopup::OnClickShare);
  popup->shareButton = share->GetNode();
  // Placed as the mirror of the share button at -200, the rule SetAttempt applies again each time
  // it fills the card.
  auto* home = MakeButton(card, "btn_home", {380, 140}, {200, -620}, kBlue, "TXT_NO_10418", "home");
  OnClick(home, popup, &DailyResultPopup::OnClickHome);
  popup->homeButton = home->GetNode();
  return root;
}

}  // namespace

engine::Node* BuildDailyEntry(engine::Node* parent, engine::Vec2 at) {
  Node* node = MakeNode(parent, "dailyButton", {140, 140}, at);
  AddImage(node, "circle", kGreen, true);
  AddIcon(MakeNode(node, "icon", {80, 80}), "daily");
  // Added before the button is bound, because the click needs the component's pointer.
  auto* entry = node->AddComponent<DailyEntryButton>();
  OnClick(node->AddComponent<engine::Button>(), entry, &DailyEntryButton::OnClick);
  Node* dot = MakeNode(node, "notification", {44, 44}, {52, 52});
  AddImage(dot, "circle", kDot);
  AddImage(MakeNode(dot, "ring", {44, 44}), "ring", Color::White());
  dot->SetActive(false);
  entry->notification = dot;
  return node;
}

namespace templates {

engine::Node* BuildDailyResult(engine::Node* parent) {
  // The :: reaches the file's own BuildCard even if templates should get a function of that name.
  return ::BuildCard(parent);
}

}  // namespace templates
