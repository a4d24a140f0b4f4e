/*
 * Lays out, in code, the node trees of the daily gift's panel and of its round button. Each
 * builder makes nodes under the given parent, adds the component that runs them, binds clicks to
 * that component's methods and hands it the nodes it works with through its public fields. The
 * panel's different looks (whole egg, open egg, claim line, texts, buttons) all sit in one tree,
 * several on the same spot, and the builder leaves all but the coin burst active, so which of them
 * show is decided elsewhere.
 */
#include "shell/DailyGiftPrefabs.h"

#include <string>

#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/SkinComponent.h"
#include "shell/DailyGiftButton.h"
#include "shell/DailyGiftPanel.h"
#include "shell/LayoutKit.h"

namespace {

using namespace layout;

constexpr Color kDot = Color::FromRgb(0xFF3B4E);
constexpr Color kEggShell = Color::FromRgb(0xFFE3A3);

// MakeCard hands back two nodes: the root, which carries the DailyGiftPanel and is returned, and
// the card, which takes the content. The component is added first because the click bindings below
// need its pointer.
Node* BuildPanel(Node* parent) {
  const Vec2 size{860, 1180};
  Node* card = nullptr;
  Node* root = MakeCard(parent, "dailyRewardsPanel", size, &card);
  auto* panel = root->AddComponent<DailyGiftPanel>();
  // Positions count from the card's middle with y upward, so the upper edge is 1180 * 0.5 = 590
  // and the title sits at 590 - 150 = 440.
  const float top = size.y * 0.5f;
  MakeBadge(card, "badge", 160, {0, top}, kGold, "gift", 92);
  MakeLabel(card, "lb_title", "TXT_NO_10221", {700, 90}, {0, top - 150}, 64, kInk)->SetWrap(false);

  Node* close = MakeNode(card, "closeButton", {110, 110}, {size.x * 0.5f - 70, top - 70});
  AddImage(close, "circle", kGrey, true);
  AddIcon(MakeNode(close, "icon", {60, 60}), "close");
  OnClick(close->AddComponent<engine::Button>(), panel, &DailyGiftPanel::OnClickClose);
  panel->closeButton = close;

  // The egg's stage: the flash behind, the egg with its lid, the open egg.
  Node* stage = MakeNode(card, "stage", {600, 480}, {0, 130});
  Node* flash = MakeNode(stage, "breakEffect", {520, 520});
  AddIcon(flash, "star", Color{1, 0.84f, 0.4f, 0.55f});
  panel->breakEffect = flash;
  Node* glow = MakeNode(stage, "doubleEffects", {600, 480});
  AddIcon(MakeNode(glow, "star_l", {150, 150}, {-230, 150}), "star", kPink);
  AddIcon(MakeNode(glow, "star_r", {150, 150}, {230, 150}), "star", kPurple);
  panel->doubleEffects = glow;

  Node* opened = MakeNode(stage, "openImage", {330, 330}, {0, -40});
  AddIcon(opened, "egg", Color{1, 1, 1, 0.45f});
  panel->openImage = opened;

  // At 360 units against 330, and nearly on the same spot, the whole egg covers the open one while
  // both are active.
  Node* egg = MakeNode(stage, "aboutToBreakEgg", {360, 360}, {0, -30});
  AddIcon(egg, "egg", kEggShell);
  panel->aboutToBreakEgg = egg;
  // A child of the egg, so hiding or moving the egg takes the lid along.
  Node* lid = MakeNode(egg, "giftLid", {190, 70}, {0, 150});
  AddImage(lid, "pill", kPink);
  panel->giftLid = lid;

  Node* burst = MakeNode(stage, "coinParticle", {20, 20}, {0, 0});
  engine::ParticleBurst::Settings coins;
  coins.count = 18;
  coins.lifetime = 1.1f;
  coins.sizeMin = 44;
  coins.sizeMax = 64;
  coins.sprite = "coin";
  panel->coinParticle = burst->AddComponent<engine::ParticleBurst>(coins);
  burst->SetActive(false);

  // What the gift gave: its amount over the open egg.
  Node* claim = MakeNode(stage, "claimPanel", {540, 140}, {0, -30});
  AddImage(claim, "pill", Color{0.12f, 0.14f, 0.25f, 0.85f});
  SkinComponent::ThemeImage(claim, SkinRole::Sunken);  // skin colour
  AddIcon(MakeNode(claim, "iconImage", {100, 100}, {-190, 0}), "gem");
  // One line: a long item name shrinks to fit rather than break.
  panel->countText = MakePlainText(claim, "countText", "", {370, 100}, {55, 0}, 64, kGold);
  panel->countText->SetWrap(false);
  // The group sits on the claim node itself, so one alpha fades the pill, the gem and the count
  // together.
  panel->claimPanel = claim->AddComponent<engine::FadingGroup>();

  Node* ready = MakeNode(card, "readyText", {740, 80}, {0, -190});
  MakeLabel(ready, "lb_ready", "TXT_NO_10225", {740, 80}, {}, 48, kInkSoft)->SetWrap(false);
  panel->readyText = ready;
  // Shares its spot with readyText: with both active the two lines would print over each other.
  Node* claimed = MakeNode(card, "claimedTxt", {740, 80}, {0, -190});
  MakeLabel(claimed, "lb_claimed", "TXT_NO_10224", {740, 80}, {}, 48, kInkSoft)->SetWrap(false);
  panel->claimedTxt = claimed;
  panel->timerText = MakePlainText(card, "timerText", "", {760, 80}, {0, -300}, 50, kInk);

  auto* open =
      MakeButton(card, "claimButton", {600, 150}, {0, -360}, kGreen, "TXT_NO_10222", "gift");
  OnClick(open, panel, &DailyGiftPanel::OnClickClaim);
  panel->claimButton = open->GetNode();

  // Overlaps claimButton: this one spans y -415 to -265, the other -435 to -285, so only one of
  // them can sensibly be active at a time.
  auto* twice = MakeButton(card, "doubleRewardsButton", {600, 150}, {0, -340}, kOrange,
                           "TXT_NO_10223", "video");
  OnClick(twice, panel, &DailyGiftPanel::OnClickDouble);
  // Hangs from the button and hides with it; 95 below its middle leaves the bar just under the
  // button's lower edge at -75.
  Node* bar = MakeNode(twice->GetNode(), "doubleFillImage", {560, 18}, {0, -95});
  AddImage(MakeNode(bar, "track", {560, 18}), "pill", kGrey);
  panel->doubleFillImage = AddImage(MakeNode(bar, "fill", {560, 18}), "pill", kGold);
  // With a horizontal fill the gold bar is cut by its fill amount and not resized, while the grey
  // track behind stays whole.
  panel->doubleFillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
  panel->doubleRewardsButton = twice->GetNode();
  return root;
}

}  // namespace

engine::Node* BuildDailyGiftButton(engine::Node* parent, engine::Vec2 at) {
  Node* node = MakeNode(parent, "dailyGiftButton", {140, 140}, at);
  AddImage(node, "circle", kGold, true);
  AddIcon(MakeNode(node, "icon", {84, 84}), "gift");
  auto* gift = node->AddComponent<DailyGiftButton>();
  OnClick(node->AddComponent<engine::Button>(), gift, &DailyGiftButton::OnClick);
  Node* day = MakeNode(node, "menuDay", {64, 48}, {0, -78});
  AddImage(day, "pill", Color::FromRgb(0x151833));
  SkinComponent::ThemeImage(day, SkinRole::Sunken);  // skin colour
  gift->menuDayText = MakePlainText(day, "menuDayText", "1", {56, 40}, {}, 32, Color::White());
  Node* dot = MakeNode(node, "notification", {44, 44}, {52, 52});
  AddImage(dot, "circle", kDot);
  AddImage(MakeNode(dot, "ring", {44, 44}), "ring", Color::White());
  // Starts hidden; the gift component gets the pointer to turn the dot on.
  dot->SetActive(false);
  gift->notification = dot;
  return node;
}

namespace templates {

engine::Node* BuildDailyGiftPanel(engine::Node* parent) {
  // The leading :: starts the lookup at global scope, where the unnamed namespace's names are
  // visible, so a BuildPanel in templates could not be picked instead.
  return ::BuildPanel(parent);
}

}  // namespace templates
