/*
 * Builds the node trees of the skin page and of the skin unlock popup, and the small board picture
 * both of them show. The builders create the nodes, attach the SkinPage or SkinUnlockPopup
 * component and store in its fields the nodes it later updates. Statuses are not read here:
 * SkinPage::Refresh sets the cards' real look, and SkinUnlockPopup::Load picks the skin the popup
 * shows. Colours of the preview come from SkinPalette, so it follows the palette of the skin it is
 * asked for.
 */
#include "shell/SkinPrefabs.h"

#include <cmath>
#include <string>

#include "core/BigNum.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/AdService.h"
#include "progress/Language.h"
#include "progress/SkinPalette.h"
#include "shell/ButtonAnalytics.h"
#include "shell/LayoutKit.h"
#include "shell/SkinPage.h"
#include "shell/SkinUnlockPopup.h"

namespace {

using namespace layout;

// The preview's tiles: the exponents of 2 shown, row by row from the top.
constexpr int kPreviewExponents[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};

// The page's cards: side by side under the title. The popup's title ribbon lies exactly over the
// page's, so nothing of the page's shows round it under the dimming.
constexpr Vec2 kCardSize{470, 860};
// Half the distance between the card centres. Cards 470 wide at -255 and 255 leave a gap of 40
// between them and 50 to each side of the 1080-wide page.
constexpr float kCardX = 255;
constexpr float kCardY = 20;
constexpr float kPreviewSize = 410;

Node* BuildSkinPage(Node* parent) {
  Node* root = MakeNode(parent, "skin", {1080, 1920});
  auto* page = root->AddComponent<SkinPage>();
  // The order is fixed by SkinPage::Refresh, which picks 0, 1 or 2 from the skin's status.
  page->m_sprites = {{
      {"check", kGrey},   // owned, not in use
      {"check", kGreen},  // in use
      {"lock", kOrange},  // locked
  }};

  Node* header = MakeNode(root, "header", {1000, 130}, {0, 600});
  Node* ribbon = MakeNode(header, "ribbon", {560, 130}, {0, 0});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", "TXT_NO_10015", {480, 100}, {0, 6}, 64, Color::White())
      ->SetWrap(false);
  Node* back = MakeBadge(header, "btn_return", 120, {-420, 0}, kBlue, "home", 70);
  back->GetComponent<engine::Image>()->SetRaycastTarget(true);
  OnClick(back->AddComponent<engine::Button>(), page, &SkinPage::OnClickReturn);

  for (int skin = 1; skin <= SkinPalette::kSkinCount; ++skin) {
    // Skin 1 goes to the left and any other id to the right, so the layout has just two places.
    const float x = skin == 1 ? -kCardX : kCardX;
    Node* cardRoot = MakeNode(root, "item" + std::to_string(skin), kCardSize, {x, kCardY});
    AddImage(MakeNode(cardRoot, "shadow", kCardSize + Vec2{10, 10}, {0, -10}), "panel",
             Color{0, 0, 0, 0.25f});
    Node* card = MakeNode(cardRoot, "panel", kCardSize);
    AddImage(card, "panel", kPanel, true);

    shell::BuildSkinPreview(card, skin, kPreviewSize)->SetAnchoredPosition({0, 170});

    // The centre lands at (195, 400) on a card whose corner is at (235, 430), so the 96-unit mark
    // overhangs the corner by 8 units sideways and 18 upwards.
    Node* status =
        MakeNode(card, "img_status", {96, 96}, {kCardSize.x * 0.5f - 40, kCardSize.y * 0.5f - 30});
    AddImage(MakeNode(status, "back", {96, 96}), "circle", Color::White());
    Node* mark = MakeNode(status, "mark", {80, 80});
    // The tick, the green button and its text are only starting values; Refresh replaces them once
    // the item is in m_items.
    engine::Image* markImage = AddIcon(mark, "check", kGrey);

    engine::Text* label = nullptr;
    engine::Button* button =
        MakeButton(card, "btn_use", {390, 140}, {0, -170}, kGreen, "TXT_NO_20009", "", &label);
    // The id is captured by value, since the loop variable moves on long before a click comes.
    OnClick(button, page, [skin](SkinPage& self) { self.OnClickSkin(skin); });

    // Under the button: the price of a locked skin, or the note of a skin on trial.
    Node* price = MakeNode(card, "price", {300, 80}, {0, -320});
    AddIcon(MakeNode(price, "icon_gem", {72, 72}, {-60, 0}), "gem");
    // A skin beyond the end of the price list shows 0 instead of reading past it.
    const auto cost = static_cast<std::size_t>(skin - 1) < SkinUnlockPopup::kPrices.size()
                          ? SkinUnlockPopup::kPrices[static_cast<std::size_t>(skin - 1)]
                          : 0;
    engine::Text* priceText =
        MakePlainText(price, "txt_price", std::to_string(cost), {150, 70}, {50, 2}, 56, kInk);
    priceText->SetAlignment(engine::Text::Alignment::MiddleLeft);
    priceText->SetWrap(false);

    // Shares its place at y -320 with the price. Refresh shows the price for a locked skin and
    // this note for one on trial, so the two do not overlap.
    engine::Text* note =
        MakeLabel(card, "txt_trial", "TXT_NO_50018", {420, 70}, {0, -320}, 36, kInkSoft);
    note->SetWrap(false);

    SkinPage::Item item;
    item.node = cardRoot;
    item.img_status = markImage;
    item.button = button->GetComponent<engine::Image>();
    item.label = label->GetNode()->GetComponent<LanguageComponent>();
    item.trialNote = note->GetNode();
    item.price = price;
    // Cards are pushed in skin order because Refresh takes the item at index i to be skin i + 1.
    page->m_items.push_back(item);
  }

  // The free video under the cards.
  page->m_video.Build(root, {0, -600}, "Skin");
  OnClick(page->m_video.button, page, &SkinPage::OnClickVideo);
  return root;
}

Node* BuildSkinBuy(Node* parent) {
  Node* card = nullptr;
  Node* root = MakeCard(parent, "skinBuy", {860, 1200}, &card);
  auto* popup = root->AddComponent<SkinUnlockPopup>();

  Node* ribbon = MakeNode(card, "ribbon", {560, 130}, {0, 600});
  AddImage(ribbon, "button", kPink);
  MakeLabel(ribbon, "lb_title", "TXT_NO_10015", {480, 100}, {0, 6}, 64, Color::White())
      ->SetWrap(false);

  Node* icon = MakeNode(card, "img_icon", {440, 440}, {0, 250});
  popup->m_skinIcon = icon;
  // A preview is built for each skin, one on top of the other at the same spot; Load leaves active
  // only the one at index id - 1.
  for (int skin = 1; skin <= SkinPalette::kSkinCount; ++skin)
    popup->m_skins.push_back(shell::BuildSkinPreview(icon, skin, 440));

  // The price sits in the buy button's right part, after its gem.
  constexpr Vec2 kBuySize{620, 150};
  constexpr float kPriceRoom = 190;
  engine::Button* buy = MakeButton(card, "btn_buy", kBuySize, {0, -110}, kGreen, "TXT_NO_20008", "",
                                   nullptr, kPriceRoom);
  // Measured from the button's right edge at 310: the gem is centred at 140 and spans 105 to 175,
  // and the price, centred at 230, spans 175 to 285, so they meet without overlapping.
  Node* gem = MakeNode(buy->GetNode(), "icon_gem", {70, 70}, {kBuySize.x * 0.5f - 170, 4});
  AddIcon(gem, "gem");
  popup->m_skinPrice = MakePlainText(buy->GetNode(), "txt_price", "100", {110, 80},
                                     {kBuySize.x * 0.5f - 80, 4}, 56, Color::White());
  popup->m_skinPrice->SetWrap(false);
  OnClick(buy, popup, &SkinUnlockPopup::OnClickBuy);

  engine::Button* video =
      MakeButton(card, "btn_vedio", kBuySize, {0, -290}, kOrange, "TXT_NO_20011", "video");
  OnClick(video, popup, &SkinUnlockPopup::OnClickVideo);
  ButtonAnalytics::Track(video->GetNode(), "SkinBuy", RewardedAdName(RewardedAdKind::Skin));
  MakeLabel(card, "txt_trial", "TXT_NO_50018", {620, 60}, {0, -400}, 36, kInkSoft)->SetWrap(false);

  engine::Button* close =
      MakeButton(card, "btn_close", {300, 110}, {0, -520}, kGrey, "TXT_NO_20014", "close");
  OnClick(close, popup, &SkinUnlockPopup::OnClickClose);
  // Must come after m_skins and m_skinPrice are filled, since Load writes to both. It gives the
  // template a consistent state with one preview showing; SkinPage::OpenUnlock loads the skin that
  // was clicked.
  popup->Load(2);
  return root;
}

}  // namespace

namespace shell {

// All inner sizes are fractions of size, so the same code serves the 410-unit card and the
// 440-unit popup.
engine::Node* BuildSkinPreview(engine::Node* parent, int32_t skin, float size) {
  Node* root = MakeNode(parent, "skin" + std::to_string(skin), {size, size});
  AddImage(root, "panel", SkinPalette::Of(SkinRole::GameBackground, skin));
  const float traySize = size * 0.88f;
  Node* tray = MakeNode(root, "tray", {traySize, traySize});
  AddImage(tray, "panel", SkinPalette::Of(SkinRole::BoardTray, skin));
  // For size 410 the tray is 360.8, a step about 120.3 and a tile about 108.2, which leaves some
  // 12 units between tiles.
  const float step = traySize / 3.0f;
  const float tile = step * 0.9f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int exponent = kPreviewExponents[row][col];
      const BlockColors colors = SkinPalette::Block(exponent, skin);
      // Cells are placed from the tray's centre: column 0 is one step to the left, and row 0 one
      // step up because y grows upwards.
      Node* cell =
          MakeNode(tray, "tile" + std::to_string(row * 3 + col), {tile, tile},
                   {step * static_cast<float>(col - 1), step * static_cast<float>(1 - row)});
      AddImage(cell, SkinPalette::TileSprite(skin), colors.tile);
      // Raises 2 to the exponent, so the top row reads 128, 256, 512 and the bottom row 2, 4, 8.
      const std::string number = BigNum(std::ldexp(1.0, exponent)).ToString();
      MakePlainText(cell, "txt", number, {tile * 0.86f, tile * 0.6f}, {0, tile * 0.03f},
                    static_cast<int>(tile * 0.42f), colors.text)
          ->SetWrap(false);
    }
  }
  return root;
}

}  // namespace shell

namespace templates {

// The leading :: is needed: an unqualified call would find this function itself and recurse
// without end. The qualified name reaches the builder in the unnamed namespace.
engine::Node* BuildSkinPage(engine::Node* parent) {
  return ::BuildSkinPage(parent);
}
engine::Node* BuildSkinBuy(engine::Node* parent) {
  return ::BuildSkinBuy(parent);
}

}  // namespace templates
