/*
 * Builds the popups' node trees in code, from cards, ribbons, labels, buttons and number blocks. A
 * popup's builder makes a card, adds the popup component to the root, stores in its fields the
 * parts the popup changes later, and binds the buttons to its methods. The helpers at the top hold
 * the pieces that several popups share. BuildClearBurst differs: it makes a lone particle node
 * with no card. The functions in templates are the way in from outside and only forward to the
 * builders above them.
 */
#include "screen/PopupPrefabs.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/Language.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/ButtonAnalytics.h"
#include "shell/LayoutKit.h"

namespace {

using namespace layout;

// The popups' own colour: the sunken well on a card.
constexpr Color kWell = Color::FromRgb(0xEFE6D8);

// The right part of a wide button kept for its gem price (the price row starts 90 right of the
// centre of a 640 button).
constexpr float kPriceRoom = 214;

// The title ribbon across the top edge of a card.
void MakeRibbon(Node* card, float top, Color color, const std::string& textId) {
  // The ribbon is centred on top, so its 130 of height straddles the card's edge. Callers pass
  // about half the card's height, such as 550 for a card 1100 high. The title does not wrap, which
  // keeps it on one line.
  Node* ribbon = MakeNode(card, "ribbon", {640, 130}, {0, top});
  AddImage(ribbon, "button", color);
  MakeLabel(ribbon, "lb_title", textId, {590, 100}, {0, 6}, 62, Color::White())->SetWrap(false);
}

// A gem with an amount beside it ("x200", "+30").
engine::Text* MakeGemAmount(Node* parent, const std::string& name, Vec2 position, float height,
                            Color ink, float width = 260) {
  // The icon is a square at the left end and the text takes the rest, less a gap of 10. With width
  // 200 and height 56 the icon spans -100 to -44 and the text -34 to 100, with a font size of 44.
  // A width not well above the height leaves no room for the amount.
  Node* row = MakeNode(parent, name, {width, height}, position);
  AddIcon(MakeNode(row, "icon_gem", {height, height}, {-width * 0.5f + height * 0.5f, 0}), "gem");
  engine::Text* text = MakePlainText(row, "txt", "", {width - height - 10, height},
                                     {height * 0.5f + 5, 0}, static_cast<int>(height * 0.8f), ink);
  // Left alignment keeps the amount next to the gem however many digits it has.
  text->SetAlignment(engine::Text::Alignment::MiddleLeft);
  return text;
}

// A block view of the template, placed in a popup (not pooled, not tappable).
BlockView* MakeBlock(Node* parent, const std::string& name, Vec2 position, float scale) {
  Node* view = engine::World::Current().Prefabs().Instantiate(BlockView::kPrefab, parent);
  // Callers get null when the template cannot be made, so they must check before they hang
  // anything on the block.
  if (view == nullptr) return nullptr;
  view->SetName(name);
  view->SetLocalPosition({position.x, position.y, 0});
  view->SetLocalScale(scale);
  auto* block = view->GetComponent<BlockView>();
  if (block && block->crown) block->crown->SetActive(false);
  // With the raycast target off, the block's image does not take pointer hits.
  if (auto* image = view->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
  return block;
}

Node* MakeGemBurst(Node* parent, Vec2 position) {
  Node* node = MakeNode(parent, "gemParticle", {20, 20}, position);
  engine::ParticleBurst::Settings gems;
  gems.count = 14;
  gems.lifetime = 1.1f;
  gems.speedMin = 250;
  gems.speedMax = 600;
  gems.gravity = -300;
  gems.sizeMin = 40;
  gems.sizeMax = 60;
  gems.sprite = "gem";
  node->AddComponent<engine::ParticleBurst>(gems);
  // The burst is built inactive, so it stays hidden until its popup plays it. NewHighestPopup does
  // so from OnRewarded, after the gems are stored.
  node->SetActive(false);
  return node;
}

// --- continue dialog
Node* BuildFinish(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "finish", {860, 1100}, &card);
  auto* dialog = root->AddComponent<ContinueDialog>();
  MakeRibbon(card, 550, kPink, "TXT_NO_10018");
  MakeLabel(card, "txt_content", "TXT_NO_50002", {740, 90}, {0, 400}, 52, kInk);

  // The block sits a little below the centre of the well, which leaves the top strip to the label.
  Node* well = MakeNode(card, "well", {300, 300}, {0, 190});
  AddImage(well, "card", kWell);
  MakeLabel(well, "lb_highest", "TXT_NO_10036", {280, 50}, {0, 112}, 34, kInkSoft);
  dialog->m_block = MakeBlock(well, "block", {0, -18}, 1.7f);

  // The hammer continue: the player smashes a block of the full board.
  dialog->m_btn_power = MakeButton(card, "btn_power", {640, 150}, {0, -50}, kBlue, "TXT_NO_10027",
                                   "hammer", nullptr, kPriceRoom);
  // The price is a child of the button, so it moves and hides with it. At 200 wide and centred on
  // 190 it spans 90 to 290, inside the button's right edge at 320. kPriceRoom keeps the button's
  // own label out of that part, so the two have to change together.
  dialog->priceText =
      MakeGemAmount(dialog->m_btn_power->GetNode(), "price", {190, 4}, 56, Color::White(), 200);
  OnClick<ContinueDialog>(dialog->m_btn_power, dialog, [](ContinueDialog& self) {
    self.OnClickPowerUp(static_cast<int32_t>(PowerUps::Delete));
  });

  // This button has the same place and size as btn_continue below, so one would cover the other if
  // both were visible. The builder makes both and hides neither; the dialog holds both pointers.
  dialog->m_btn_coins = MakeButton(card, "btn_coins", {640, 150}, {0, -230}, kGreen, "TXT_NO_10018",
                                   "play", nullptr, kPriceRoom);
  dialog->coinPriceText =
      MakeGemAmount(dialog->m_btn_coins->GetNode(), "price", {190, 4}, 56, Color::White(), 200);
  OnClick<ContinueDialog>(dialog->m_btn_coins, dialog,
                          [](ContinueDialog& self) { self.OnClickCoin(); });

  dialog->m_btn_continue =
      MakeButton(card, "btn_continue", {640, 150}, {0, -230}, kOrange, "TXT_NO_20007", "video");
  OnClick<ContinueDialog>(dialog->m_btn_continue, dialog,
                          [](ContinueDialog& self) { self.OnClickAds(); });
  // The ad's name is taken from its RewardedAdKind and not typed again, so it has to be the kind
  // that the button's handler shows.
  ButtonAnalytics::Track(dialog->m_btn_continue->GetNode(), "Continue",
                         RewardedAdName(RewardedAdKind::Continue));

  dialog->m_btn_no = MakeButton(card, "btn_no", {460, 120}, {0, -430}, kGrey, "TXT_NO_10033");
  OnClick<ContinueDialog>(dialog->m_btn_no, dialog,
                          [](ContinueDialog& self) { self.OnClickAgain(); });
  return root;
}

// --- game-over dialog
Node* BuildGameOver(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "G00203", {860, 1220}, &card);
  auto* dialog = root->AddComponent<GameOverDialog>();
  MakeRibbon(card, 620, kPurple, "TXT_NO_10017");

  MakeBadge(card, "badge", 170, {0, 440}, kGold, "trophy", 100);

  MakeLabel(card, "lb_score", "TXT_NO_10009", {500, 60}, {0, 310}, 42, kInkSoft);
  // The text is only a starting value; the dialog keeps the pointer to fill in the score.
  dialog->m_txt_score_value =
      MakePlainText(card, "txt_score_value", "0", {760, 150}, {0, 210}, 120, kInk);
  dialog->m_txt_record_value =
      MakePlainText(card, "txt_record_value", "", {740, 64}, {0, 100}, 44, kInkSoft);

  // The tips strip: a ring walks over the three power-ups while the line explains each.
  Node* tips = MakeNode(card, "tips", {740, 250}, {0, -60});
  AddImage(tips, "card", kWell);
  const char* icons[] = {"swap", "hammer", "undo"};
  const Color colors[] = {kBlue, kPink, kOrange};
  // The icon, the colour and the stored position of a tip share one index. Indexes 0, 1 and 2 give
  // x of -200, 0 and 200. A change in the number of tips has to reach both arrays, this loop and
  // m_tips_component.
  for (int i = 0; i < 3; ++i) {
    const Vec2 at{-200.0f + 200.0f * static_cast<float>(i), 40};
    MakeBadge(tips, std::string("tip") + std::to_string(i), 110, at, colors[i], icons[i], 66);
    dialog->m_tips_component[static_cast<size_t>(i)] = at;
  }
  // The ring starts on the first tip, using the position the loop stored, so it must be made after
  // the loop. At 150 it leaves 20 on each side of a 110 badge.
  Node* circle = MakeNode(tips, "img_circle", {150, 150}, dialog->m_tips_component[0]);
  dialog->m_img_circle = AddImage(circle, "ring", kGold);
  circle->SetActive(false);
  Node* tipLine = MakeNode(tips, "txt_tips", {700, 70}, {0, -70});
  AddText(tipLine, 36, kInk);
  // The line starts with the first tip's text, which matches the ring's starting place.
  auto* language = tipLine->AddComponent<LanguageComponent>(dialog->m_tips_content[0]);
  language->m_linespace_default = 0;
  dialog->m_txt_tips = language;

  // The four buttons form a grid of two by two. At 380 wide and centred on -200 and 200 they leave
  // a gap of 20; at 140 high and centred on -300 and -470 they leave 30. The dialog keeps pointers
  // to btn_again and btn_main, while the other two are only bound to their handlers.
  auto* ads =
      MakeButton(card, "btn_ads", {380, 140}, {-200, -300}, kOrange, "TXT_NO_10018", "video");
  OnClick<GameOverDialog>(ads, dialog, [](GameOverDialog& self) { self.OnClickAds(); });
  ButtonAnalytics::Track(ads->GetNode(), "GameOver",
                         RewardedAdName(RewardedAdKind::GameOverContinue));
  dialog->m_btn_again =
      MakeButton(card, "btn_again", {380, 140}, {200, -300}, kGreen, "TXT_NO_10020", "play");
  OnClick<GameOverDialog>(dialog->m_btn_again, dialog,
                          [](GameOverDialog& self) { self.OnClickAgain(); });
  dialog->m_btn_main =
      MakeButton(card, "btn_main", {380, 140}, {-200, -470}, kBlue, "TXT_NO_10016", "home");
  OnClick<GameOverDialog>(dialog->m_btn_main, dialog,
                          [](GameOverDialog& self) { self.OnClickHome(); });
  auto* share =
      MakeButton(card, "btn_share", {380, 140}, {200, -470}, kPink, "TXT_NO_10021", "star");
  OnClick<GameOverDialog>(share, dialog, [](GameOverDialog& self) { self.OnClickShare(); });
  return root;
}

// --- new-highest popup
Node* BuildNewBlock(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "New Block Created", {860, 1160}, &card);
  // The component is added before its parts exist, so its pointers are null until the lines below
  // set them. Code that runs during AddComponent has to allow for that, as the null checks in the
  // popup's Awake do.
  auto* popup = root->AddComponent<NewHighestPopup>();
  MakeRibbon(card, 580, kOrange, "TXT_NO_10029");

  Node* glow = MakeNode(card, "glow", {360, 360}, {0, 300});
  AddImage(glow, "circle", Color{kGold.r, kGold.g, kGold.b, 0.35f});
  AddIcon(MakeNode(card, "crown", {120, 90}, {0, 445}), "crown");
  popup->block = MakeBlock(card, "block", {0, 290}, 2.2f);

  Node* reward = MakeNode(card, "reward", {300, 90}, {0, 100});
  popup->rewardText = MakeGemAmount(reward, "txt_reward", {0, 0}, 80, kInk, 280);

  // The multiplier bar: five bands per side of the arrow's travel, the middle worth most.
  Node* bar = MakeNode(card, "arrowRect", {290, 44}, {0, -60});
  // The scale enlarges the bar on screen without changing its inner units. The needle is a child
  // of the bar, so its local x still runs from -145 to 145, the units MultiplierAt expects, while
  // the bar is drawn 696 wide.
  bar->SetLocalScale(2.4f);
  popup->arrowRect = bar;
  struct Band {
    float from, to;
    int32_t multiplier;
    Color color;
  };
  // These cells are only the picture; the reward comes from NewHighestPopup::MultiplierAt. The
  // edges 24.3, 72.5 and 121 have to equal the bounds there, or the needle would point at one
  // multiplier and pay another. A needle at 60 lies in the cell from 24.3 to 72.5 and MultiplierAt
  // gives 4 as well.
  const Band bands[] = {{-145, -121, 2, kGrey},       {-121, -72.5f, 3, kBlue},
                        {-72.5f, -24.3f, 4, kOrange}, {-24.3f, 24.3f, 5, kPink},
                        {24.3f, 72.5f, 4, kOrange},   {72.5f, 121, 3, kBlue},
                        {121, 145, 2, kGrey}};
  AddImage(MakeNode(bar, "frame", {310, 54}), "pill", kInk);  // a rim round the end caps too
  for (const Band& band : bands) {
    const float width = band.to - band.from;
    const bool end = band.multiplier == 2;
    const std::string label = std::string("x").append(std::to_string(band.multiplier));
    // An end cell is made 8 wider and moved 4 outward, so its rounded cap grows without shifting
    // the inner edge. The left one goes from -145..-121 to -153..-121. That still fits the frame,
    // which reaches 155 on each side.
    Node* cell = MakeNode(bar, label, {width + (end ? 8 : 0), 42},
                          {(band.from + band.to) * 0.5f + (band.from < 0 ? -4.0f : 4.0f) * end, 0});
    AddImage(cell, end ? "pill" : "rect", band.color);
    MakePlainText(cell, "txt", label, {width - 4, 28}, {0, 1}, 14, Color::White());
  }
  // The needle: a slim post with a knob, reaching over the bar.
  Node* arrow = MakeNode(bar, "arrow", {10, 66}, {-NewHighestPopup::kArrowSwing, 0});
  AddImage(arrow, "bar", Color::White());
  AddImage(MakeNode(arrow, "edge", {4, 58}), "bar", kInk);
  AddImage(MakeNode(arrow, "knob", {22, 22}, {0, 38}), "circle", kInk);
  popup->arrow = arrow;

  engine::Text* adLabel = nullptr;
  // MakeButton hands its label back through the last argument. The popup rewrites that label with
  // the current reward until a button is pressed, so the text given here is only a starting value.
  auto* ad = MakeButton(card, "btn_ads", {640, 150}, {0, -250}, kGreen, "#+ 0", "video", &adLabel);
  popup->buttonText = adLabel;
  OnClick<NewHighestPopup>(ad, popup, [](NewHighestPopup& self) { self.OnAdClicked(); });
  ButtonAnalytics::Track(ad->GetNode(), "NewHighest",
                         RewardedAdName(RewardedAdKind::NewHighestGems));
  auto* plain = MakeButton(card, "btn_no", {460, 120}, {0, -430}, kGrey, "TXT_NO_20001");
  OnClick<NewHighestPopup>(plain, popup, [](NewHighestPopup& self) { self.OnNoClicked(); });
  // The burst is centred on the reward row, which is also at a height of 100.
  popup->gemParticle = MakeGemBurst(card, {0, 100});
  return root;
}

// Three numbers in a row with chevrons between: half, the number, double.
void MakeNumberRow(Node* card, float y, BlockView** prev, BlockView** current, BlockView** next) {
  // The blocks are written straight into the caller's popup fields. Any of them may come back
  // null, which is why the chevrons are guarded here and the callers check before adding a badge.
  Node* row = MakeNode(card, "numbers", {760, 260}, {0, y});
  AddImage(row, "card", kWell);
  constexpr float kSide = 1.25f;
  *prev = MakeBlock(row, "prev", {-250, 0}, kSide);
  *current = MakeBlock(row, "current", {0, 0}, 1.9f);
  *next = MakeBlock(row, "next", {250, 0}, kSide);
  // Each chevron belongs to its side block, so a hidden half takes its chevron along.
  if (*prev) {
    // Being a child of the block, the chevron is scaled with it, so the offset is divided by
    // kSide. 115 / 1.25 is 92 inside the block and 115 again in the row, which puts this chevron
    // at -250 + 115 = -135. The one on the right mirrors it at 135.
    MakePlainText((*prev)->GetNode(), "chevron", ">", {32, 48}, {115 / kSide, 0}, 38, kInkSoft);
  }
  if (*next) {
    MakePlainText((*next)->GetNode(), "chevron", ">", {32, 48}, {-115 / kSide, 0}, 38, kInkSoft);
  }
}

// --- number-added popup
Node* BuildNumberAdded(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "G00204", {860, 820}, &card);
  auto* popup = root->AddComponent<NumberAddedPopup>();
  MakeRibbon(card, 410, kGreen, "TXT_NO_10037");
  MakeLabel(card, "txt_content", "TXT_NO_10035", {740, 80}, {0, 250}, 50, kInk);
  // The popup's UpdateTexts sets the numbers in these blocks and hides the half when it is below
  // the range shown.
  MakeNumberRow(card, 40, &popup->prevAdded, &popup->currentAdded, &popup->nextAdded);
  if (popup->currentAdded) {
    // The star is a child of the block and takes its scale of 1.9, so an offset of 46 is about 87
    // on the card. A new block scale moves and resizes the star too.
    Node* star = MakeNode(popup->currentAdded->GetNode(), "new", {44, 44}, {46, 46});
    AddIcon(star, "sparkle", kGold);
  }
  auto* next =
      MakeButton(card, "btn_continue", {460, 140}, {0, -250}, kGreen, "TXT_NO_10023", "play");
  OnClick<NumberAddedPopup>(next, popup, [](NumberAddedPopup& self) { self.Continue(); });
  return root;
}

// --- removed-number notice
Node* BuildNumberRemoved(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "G00205", {860, 820}, &card);
  auto* notice = root->AddComponent<NumberRemovedNotice>();
  MakeRibbon(card, 410, kBlue, "TXT_NO_10034");
  MakeBadge(card, "badge", 110, {0, 260}, kGold, "sparkle", 64);
  // This is the same row as in the number-added popup, here with the removed number in the middle.
  MakeNumberRow(card, 40, &notice->prevRemoved, &notice->currentRemoved, &notice->nextRemoved);
  if (notice->currentRemoved) {
    // The removed number wears a red cross in its corner.
    MakeBadge(notice->currentRemoved->GetNode(), "cross", 40, {44, 44}, kPink, "close", 24);
  }
  auto* ok = MakeButton(card, "btn_ok", {460, 140}, {0, -250}, kGreen, "TXT_NO_20005", "check");
  // The button calls the same method as Confirm and Decline, so the guard in Continue covers all
  // three.
  OnClick<NumberRemovedNotice>(ok, notice, [](NumberRemovedNotice& self) { self.Continue(); });
  return root;
}

// --- double-it offer
Node* BuildDoubleIt(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "G00206", {860, 960}, &card);
  auto* offer = root->AddComponent<DoubleItOffer>();
  MakeRibbon(card, 480, kPink, "TXT_NO_10030");
  MakeLabel(card, "txt_content", "TXT_NO_50010", {740, 80}, {0, 330}, 50, kInk);
  Node* glow = MakeNode(card, "glow", {330, 330}, {0, 120});
  AddImage(glow, "circle", Color{kGold.r, kGold.g, kGold.b, 0.3f});
  offer->block = MakeBlock(card, "block", {0, 120}, 2.0f);
  // The badge is 100 right of and 100 above the block's centre. It is a child of the card, so the
  // block's scale does not affect it and moving the block leaves it behind.
  Node* times = MakeNode(card, "x2", {110, 110}, {120, 220});
  AddImage(times, "circle", kPink);
  MakePlainText(times, "txt", "x2", {90, 70}, {0, 2}, 50, Color::White());

  // The price is centred on 200 here, not on 190 as in the continue dialog, so it spans 100 to
  // 300. The room kept for it is therefore 10 smaller.
  auto* buy = MakeButton(card, "btn_double", {640, 150}, {0, -150}, kGreen, "TXT_NO_10030", "",
                         nullptr, kPriceRoom - 10);
  offer->price = MakeGemAmount(buy->GetNode(), "price", {200, 4}, 56, Color::White(), 200);
  OnClick<DoubleItOffer>(buy, offer, [](DoubleItOffer& self) { self.DoubleIt(); });
  auto* no = MakeButton(card, "btn_no", {460, 120}, {0, -330}, kGrey, "TXT_NO_10033");
  OnClick<DoubleItOffer>(no, offer, [](DoubleItOffer& self) { self.NoThanks(); });
  return root;
}

// --- level-up popup
Node* BuildLevelUp(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "LevelUp", {860, 900}, &card);
  auto* popup = root->AddComponent<LevelUp>();
  MakeRibbon(card, 450, kPurple, "TXT_NO_10031");
  Node* glow = MakeNode(card, "img_circle", {380, 380}, {0, 200});
  // LevelUp::Start scales this ring from 0.8 to 1.2 while fading it, so its size runs from 304 to
  // 456. The badge is 220 wide, so the ring begins outside it and moves away.
  popup->m_img_circle = AddImage(glow, "ring", kGold);  // a ripple round the badge
  MakeBadge(card, "badge", 220, {0, 200}, kOrange, "star", 130);
  // LevelUp::Start replaces this text with the translated line for the level reached.
  popup->m_txt_lv_value =
      MakePlainText(card, "txt_lv_value", "Level 1", {700, 110}, {0, -40}, 90, kInk);
  Node* award = MakeNode(card, "awards", {300, 80}, {0, -150});
  // The amount stays empty until LevelUp::Start finds the level's row.
  popup->m_txt_awards = MakeGemAmount(award, "txt_awards", {0, 0}, 70, kInk, 260);
  auto* ok = MakeButton(card, "btn_ok", {460, 140}, {0, -320}, kGreen, "TXT_NO_20001", "check");
  OnClick<LevelUp>(ok, popup, [](LevelUp& self) { self.OnClickOK(); });
  return root;
}

// --- free-gems offer
Node* BuildGetGems(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "Get Gems", {860, 900}, &card);
  auto* popup = root->AddComponent<FreeGemsOffer>();
  MakeRibbon(card, 450, kBlue, "TXT_NO_10032");
  Node* glow = MakeNode(card, "glow", {320, 320}, {0, 210});
  AddImage(glow, "circle", Color{0.28f, 0.84f, 0.96f, 0.25f});
  AddIcon(MakeNode(card, "icon_gem", {200, 200}, {0, 210}), "gem");
  // The offer keeps the pointer, so the amount can differ from this starting text.
  popup->gemsText = MakePlainText(card, "txt_gems", "+100", {400, 110}, {0, 20}, 96, kInk);
  auto* get = MakeButton(card, "btn_get", {640, 150}, {0, -160}, kOrange, "TXT_NO_20007", "video");
  OnClick<FreeGemsOffer>(get, popup, [](FreeGemsOffer& self) { self.Get(); });
  ButtonAnalytics::Track(get->GetNode(), "GetGems", RewardedAdName(RewardedAdKind::FreeGems));
  auto* no = MakeButton(card, "btn_no", {460, 120}, {0, -340}, kGrey, "TXT_NO_10033");
  OnClick<FreeGemsOffer>(no, popup, [](FreeGemsOffer& self) { self.NoThanks(); });
  popup->gemParticle = MakeGemBurst(card, {0, 210});
  // The fade hangs on the root and not on the card, and repeats the 860 by 900 passed to MakeCard.
  // A new card size has to be entered here too. It is built inactive, and the offer holds the
  // pointer that can turn it on.
  Node* fade = MakeNode(root, "fade", {860, 900});
  AddImage(fade, "panel", Color{0, 0, 0, 0.4f});
  fade->SetActive(false);
  popup->fade = fade;
  return root;
}

// --- the burst of a block cleared by a continue
Node* BuildClearBurst(Node* parent) {
  // Unlike the gem burst, this node is left active and no popup field points to it, so whoever
  // builds it has to hold on to the returned node.
  Node* node = MakeNode(parent, "eff_comp", {110, 110});
  engine::ParticleBurst::Settings burst;
  burst.count = 18;
  burst.lifetime = 0.8f;
  burst.speedMin = 200;
  burst.speedMax = 520;
  burst.gravity = -700;
  burst.sizeMin = 14;
  burst.sizeMax = 30;
  burst.sprite = "confetti";
  node->AddComponent<engine::ParticleBurst>(burst);
  return node;
}

}  // namespace

namespace templates {

engine::Node* BuildFinish(engine::Node* parent) {
  // The leading :: is needed: inside templates the plain name would find this function itself and
  // call it without end. The same holds for the forwarders below.
  return ::BuildFinish(parent);
}
engine::Node* BuildGameOver(engine::Node* parent) {
  return ::BuildGameOver(parent);
}
engine::Node* BuildNewBlock(engine::Node* parent) {
  return ::BuildNewBlock(parent);
}
engine::Node* BuildNumberAdded(engine::Node* parent) {
  return ::BuildNumberAdded(parent);
}
engine::Node* BuildNumberRemoved(engine::Node* parent) {
  return ::BuildNumberRemoved(parent);
}
engine::Node* BuildDoubleIt(engine::Node* parent) {
  return ::BuildDoubleIt(parent);
}
engine::Node* BuildLevelUp(engine::Node* parent) {
  return ::BuildLevelUp(parent);
}
engine::Node* BuildGetGems(engine::Node* parent) {
  return ::BuildGetGems(parent);
}
engine::Node* BuildClearBurst(engine::Node* parent) {
  return ::BuildClearBurst(parent);
}

}  // namespace templates
