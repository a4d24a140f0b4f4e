/*
 * Builds the shop page and the level-up burst as node trees in code. BuildShop puts a ShopPage on
 * the root, then works down the panel, making the three offer rows with MakeShopRow and the price
 * row by hand, and hands the buttons and texts to the page's fields while binding the clicks.
 * Amounts and prices not known here start as "+0" or "0", to be written later through those
 * fields.
 */
#include "shell/HomePagePrefabs.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/AdService.h"
#include "shell/ButtonAnalytics.h"
#include "shell/FreeVideoGate.h"
#include "shell/LayoutKit.h"
#include "shell/ShopPage.h"
#include "shell/TaskPagePrefabs.h"

namespace {

using namespace layout;

// --- the shop page

// One row of the shop: a card with an icon, a title and what it gives.
Node* MakeShopRow(Node* panel, const std::string& name, float y, float height,
                  const std::string& icon, Color iconColor, const std::string& titleId) {
  // Places count from the row's middle and leave the right side free for a button. Of the 960
  // width, the badge covers -440 to -300, the title -275 to 55, and a button 340 wide at 285 takes
  // 115 to 455.
  Node* row = MakeNode(panel, name, {960, height}, {0, y});
  AddImage(row, "panel", kPanel, true);
  MakeBadge(row, "badge", 140, {-370, 0}, iconColor, icon, 84);
  MakeLabel(row, "lb_title", titleId, {330, 64}, {-110, 34}, 44, kInk)->SetWrap(false);
  return row;
}

// The amount a row gives: a gem and "+N".
engine::Text* MakeRowAmount(Node* row) {
  // Shares the title's x of -110 and sits 70 below it, so the two form one column.
  Node* amount = MakeNode(row, "amount", {330, 64}, {-110, -36});
  AddIcon(MakeNode(amount, "icon_gem", {56, 56}, {-150, 0}), "gem");
  engine::Text* text = MakePlainText(amount, "txt_amount", "+0", {280, 60}, {30, 0}, 48, kInk);
  text->SetAlignment(engine::Text::Alignment::MiddleLeft);
  return text;
}

Node* BuildShop(Node* parent) {
  Node* root = MakeStretch(parent, "shop");
  AddImage(root, "", kNight, true);
  // Added before the children, since the rest of the build stores its buttons and texts in this
  // component.
  auto* shop = root->AddComponent<ShopPage>();
  Node* panel = MakeNode(root, "panel", {1000, 1400}, {0, 0});
  shop->panel = panel;

  Node* ribbon = MakeNode(panel, "ribbon", {560, 130}, {0, 620});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", "TXT_NO_10014", {500, 100}, {0, 6}, 64, Color::White())
      ->SetWrap(false);
  Node* close = MakeNode(panel, "btn_close", {120, 120}, {420, 620});
  AddImage(close, "circle", kGrey, true);
  AddIcon(MakeNode(close, "icon", {64, 64}), "close");
  shop->closeButton = close->AddComponent<engine::Button>();
  OnClick(shop->closeButton, shop, &ShopPage::OnClickReturn);

  // The free video: a few gems once every cooldown.
  Node* video = MakeShopRow(panel, "row_video", 400, 230, "gift", kOrange, "TXT_NO_10032");
  // kAward is also the default award of FreeVideoGate::Play, so the "+5" shown here matches what a
  // Play without arguments pays.
  MakeRowAmount(video)->SetText("+" + std::to_string(FreeVideoGate::kAward));
  shop->videoButton = MakeButton(video, "btn_video", {340, 130}, {285, 0}, kOrange, "#", "video");
  OnClick(shop->videoButton, shop, &ShopPage::OnClickAds);
  ButtonAnalytics::Track(shop->videoButton->GetNode(), "Shop",
                         RewardedAdName(RewardedAdKind::FreeVideo));
  Node* videoButton = shop->videoButton->GetNode();
  // The label shows "free" or the cooldown left in the button's label place.
  Node* label = videoButton->Find("label");
  // Place and size are copied before the label is destroyed, with fixed values standing in if the
  // button has none. The two texts made below share this one spot.
  const Vec2 labelAt = label ? label->GetAnchoredPosition() : Vec2{40, 4};
  const Vec2 labelSize = label ? label->GetSizeDelta() : Vec2{180, 90};
  if (label) label->Destroy();
  engine::Text* freeLabel = MakeLabel(videoButton, "txt_free", ShopPage::kFreeText, labelSize,
                                      labelAt, 54, Color::White());
  freeLabel->SetWrap(false);
  shop->videoFree = freeLabel->GetNode();
  // The starting text is what FormatTimer gives for the full 600 s cooldown.
  shop->txt_videoTimer =
      MakePlainText(videoButton, "txt_videoTimer", "10:00", labelSize, labelAt, 54, Color::White());

  // Gems for a rewarded ad, as often as there is an ad.
  Node* ad = MakeShopRow(panel, "row_ad", 140, 230, "gem", kBlue, "TXT_NO_10040");
  shop->txt_adGems = MakeRowAmount(ad);
  shop->adGemsButton =
      MakeButton(ad, "btn_ad", {340, 130}, {285, 0}, kGreen, "TXT_NO_20007", "video");
  OnClick(shop->adGemsButton, shop, &ShopPage::OnClickAdGems);
  ButtonAnalytics::Track(shop->adGemsButton->GetNode(), "Shop",
                         RewardedAdName(RewardedAdKind::HomeGems));

  // What gems are good for: the skins, and the power-ups at their prices.
  Node* skins = MakeShopRow(panel, "row_skin", -120, 230, "sparkle", kPurple, "TXT_NO_10015");
  // This row has no amount under its title, so the title moves from y 34 to the middle.
  skins->Find("lb_title")->SetAnchoredPosition({-110, 0});
  shop->skinButton =
      MakeButton(skins, "btn_skin", {340, 130}, {285, 0}, kBlue, "TXT_NO_20002", "arrow");
  OnClick(shop->skinButton, shop, &ShopPage::OnClickSkins);

  Node* prices = MakeNode(panel, "row_prices", {960, 330}, {0, -440});
  AddImage(prices, "panel", kPanel, true);
  const char* icons[] = {"swap", "hammer", "undo"};
  const char* labels[] = {"TXT_NO_10026", "TXT_NO_10027", "TXT_NO_10028"};
  const Color colors[] = {kBlue, kPink, kOrange};
  for (int i = 0; i < 3; ++i) {
    // Gives columns at -310, 0 and 310, where labels 290 wide leave 20 between them. The index
    // ties icon, label, colour and txt_prices together, so a change of order must be made in all
    // of them and in whatever fills the prices.
    const float x = 310.0f * static_cast<float>(i - 1);
    MakeBadge(prices, std::string("badge") + std::to_string(i + 1), 120, {x, 80}, colors[i],
              icons[i], 72);
    MakeLabel(prices, std::string("lb_prop") + std::to_string(i + 1), labels[i], {290, 56},
              {x, -20}, 38, kInk)
        ->SetWrap(false);
    Node* price =
        MakeNode(prices, std::string("price") + std::to_string(i + 1), {220, 60}, {x, -100});
    AddIcon(MakeNode(price, "icon_gem", {50, 50}, {-60, 0}), "gem");
    shop->txt_prices[i] = MakePlainText(price, "txt_price", "0", {140, 56}, {30, 0}, 44, kInk);
    shop->txt_prices[i]->SetAlignment(engine::Text::Alignment::MiddleLeft);
  }
  return root;
}

// The burst over the screen when a level is reached.
Node* BuildLevelUpEffect(Node* parent) {
  Node* node = MakeNode(parent, "eff_levelup", {20, 20}, {0, 200});
  engine::ParticleBurst::Settings sparks;
  sparks.count = 40;
  sparks.lifetime = 1.6f;
  sparks.speedMin = 300;
  sparks.speedMax = 900;
  // Pulls the sparks back down: one sent straight up at 900 peaks after 1.5 s, about 675 higher,
  // just before its 1.6 s life ends.
  sparks.gravity = -600;
  sparks.sizeMin = 30;
  sparks.sizeMax = 56;
  sparks.color = kGold;
  sparks.colorVariant = kOrange;
  sparks.sprite = "sparkle";
  auto* burst = node->AddComponent<engine::ParticleBurst>(sparks);
  // Started here, so building the template is what plays the effect.
  burst->Play();
  return node;
}

}  // namespace

namespace templates {

// The leading :: picks the function in the unnamed namespace; without it the call would find this
// function itself and recurse without end.
engine::Node* BuildShop(engine::Node* parent) {
  return ::BuildShop(parent);
}
engine::Node* BuildLevelUpEffect(engine::Node* parent) {
  return ::BuildLevelUpEffect(parent);
}

}  // namespace templates
