// The skin page and the unlock popup as laid out: every button's label inside its button and
// clear of its icon and price, buttons apart and on their card, the page's parts on the canvas
// between the home screen's top and bottom bars.
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/SkinPage.h"
#include "shell/SkinPrefabs.h"
#include "shell/SkinUnlockPopup.h"
#include "support/LayoutChecks.h"

namespace {

using layout_checks::Box;
using layout_checks::WorldBox;

class SkinLayout : public ShellWorld {
 protected:
};

TEST_F(SkinLayout, UnlockPopupButtonsAreTidy) {
  engine::Node* popup = world->Prefabs().Instantiate(SkinUnlockPopup::kPrefab);
  ASSERT_NE(popup, nullptr);
  DialogStack::GetInstance()->Show(popup->GetComponent<Popup>(), false, SkinPage::kPopupSound);
  Run(0.6);
  layout_checks::ExpectTidyButtons(popup, "skinBuy", {"icon", "icon_gem", "txt_price"}, true);
  // The price sits inside its button.
  engine::Node* buy = popup->Find("panel/btn_buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(WorldBox(buy->Find("txt_price")).Inside(WorldBox(buy)));
}

TEST_F(SkinLayout, PageCardsSitSideBySideBetweenTheBars) {
  engine::Node* page = world->Prefabs().Instantiate(SkinPage::kPrefab);
  ASSERT_NE(page, nullptr);
  Frame();
  // The canvas less the home screen's top bar (190 units at the top) and its bottom bar (200).
  const Box free{-540, -960 + 200, 540, 960 - 190};
  Box cards[2]{};
  for (int skin = 1; skin <= 2; ++skin) {
    const std::string name = "item" + std::to_string(skin);
    engine::Node* card = page->Find(name);
    ASSERT_NE(card, nullptr) << name;
    layout_checks::ExpectTidyButtons(card, name, {"icon"}, true);
    cards[skin - 1] = WorldBox(card->Find("panel"));
    EXPECT_TRUE(cards[skin - 1].Inside(free)) << name;
    for (const char* part : {"skin1", "skin2", "img_status", "price", "txt_trial"}) {
      engine::Node* node = card->Find(std::string("panel/") + part);
      if (node) {
        EXPECT_TRUE(WorldBox(node).Inside(free)) << name << "/" << part;
      }
    }
  }
  EXPECT_FALSE(cards[0].Overlaps(cards[1]));
  engine::Node* header = page->Find("header");
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(WorldBox(header->Find("btn_return")).Inside(free));
  EXPECT_FALSE(WorldBox(header).Overlaps(cards[0]));
}

}  // namespace
