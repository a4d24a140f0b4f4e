// Skins end to end: buying with gems, the free trial after a rewarded ad until its change of day
// (across a restart too), the skin page's choices, and views already on screen taking a new skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/SkinComponent.h"
#include "progress/SkinPalette.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/DialogStack.h"
#include "shell/ShellEvents.h"
#include "shell/SkinPage.h"
#include "shell/SkinUnlockPopup.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/FakeServices.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

core::LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
  return *core::LocalDateTime::Make(year, month, day, hour, minute, 0);
}

// The whole game on a store file in a temporary folder, with a fake wall clock and an ad layer
// that answers when the test says so; Restart closes the game and starts it again on the same
// file, as a player quitting and coming back.
class SkinTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  struct Ad {
    RewardedAdKind kind;
    std::function<void()> onReward;
    std::function<void()> onCancel;
  };

  SkinTest() { Launch(); }
  ~SkinTest() override { Close(); }

  void Launch() {
    engine::WorldOptions options;
    options.prefsPath = engine::PrefStore::PathIn(dir.String());
    world = std::make_unique<engine::World>(std::move(options));
    clock.Install(world->GetClock());
    world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    driver = std::make_unique<ScreenDriver>(*world);
    ads.clear();
    adLayer.emplace();
    adLayer->showRewarded = [this](RewardedAdKind kind, std::function<void()> onReward,
                                   std::function<void()> onCancel) {
      if (!adLoaded) return false;
      ads.push_back({kind, std::move(onReward), std::move(onCancel)});
      return true;
    };
  }
  void Close() {
    adLayer.reset();
    driver.reset();
    world.reset();
  }
  void Restart() {
    Close();
    Launch();
  }

  void Run(double seconds) { driver->Run(seconds); }
  PlayerProfile& Profile() { return PlayerProfile::GetInstance(); }
  // The stored status list, with its default while nothing was written.
  std::string Statuses() { return world->Prefs().GetString(StoredKeys::SkinData, "0,1"); }

  // The skin page, shown from the home screen as the player reaches it.
  SkinPage* OpenSkinPage() {
    ShellEvents::EmitGoHome();
    ShellEvents::RequestPage(HomePage::Skins);
    Run(0.1);
    return SkinPage::GetInstance();
  }
  // Skin 2's unlock popup, opened by its card, once it has scaled in.
  SkinUnlockPopup* OpenPopup() {
    SkinPage* page = OpenSkinPage();
    if (!page) return nullptr;
    page->OnClickSkin(2);
    Run(0.6);
    return TopPopup();
  }
  SkinUnlockPopup* TopPopup() {
    DialogStack* dialogs = DialogStack::GetInstance();
    engine::Node* top = dialogs && dialogs->IsShow() ? dialogs->Top() : nullptr;
    return top ? top->GetComponent<SkinUnlockPopup>() : nullptr;
  }
  // Presses a button of the popup the way the player does: on the screen, through the pointer.
  void Press(engine::Node* popup, const std::string& button) {
    engine::Node* node = popup->Find("panel/" + button);
    ASSERT_NE(node, nullptr) << button;
    const engine::Vec2 at = node->GetPosition().XY();
    world->GetInput().PointerDown(at);
    world->GetInput().PointerUp(at);
    driver->Frame();
  }
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (const auto& toast : ToastManager::GetInstance()->Toasts())
      if (toast && toast->text) texts.push_back(toast->text->GetText());
    return texts;
  }

  TempDir dir{"upmerge-skins"};
  engine::FakeWallClock clock{At(2026, 6, 1, 12, 0)};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> driver;
  std::vector<Ad> ads;
  std::optional<FakeAdService> adLayer;
  bool adLoaded = true;
};

// --- buying

struct PurchaseCase {
  const char* name;
  int gems;
  bool bought;

  friend void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.gems << " gems " << (c.bought ? "buy the skin" : "fall short");
  }
};

class SkinPurchase : public SkinTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(SkinPurchase, SpendsThePriceOrShowsTheShortage) {
  const PurchaseCase& c = GetParam();
  Profile().gemBalance = c.gems;
  world->Prefs().SetInt(StoredKeys::Gems, c.gems);
  SkinUnlockPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Price(), 100);
  EXPECT_EQ(popup->m_skinPrice->GetText(), "100");
  engine::Ref<engine::Node> node(popup->GetNode());

  Press(node.Get(), "btn_buy");
  Run(0.6);

  const std::vector<std::string> toasts = ToastTexts();
  ASSERT_EQ(toasts.size(), 1u);
  if (c.bought) {
    EXPECT_EQ(Profile().gemBalance, 0);
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::Gems), 0);
    EXPECT_EQ(Statuses(), "0,0");
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SkinID), 2);
    EXPECT_EQ(Profile().m_skinID, 2);
    EXPECT_EQ(toasts[0], Language::GetText("TXT_NO_50012"));
    EXPECT_TRUE(!node || node->IsDestroyed()) << "the popup closes";
  } else {
    EXPECT_EQ(Profile().gemBalance, c.gems);
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::Gems), c.gems);
    EXPECT_EQ(Statuses(), "0,1");
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SkinID, 1), 1);
    EXPECT_EQ(toasts[0], "Not enough gems!");
    EXPECT_EQ(TopPopup(), popup) << "the popup stays open";
  }
}

INSTANTIATE_TEST_SUITE_P(Gems, SkinPurchase,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 100, true},
                                           PurchaseCase{"OneGemShort", 99, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The gems and the unlock reach the file in one commit: a reader of the file sees neither
// until both are there (a kill between them can leave neither gems lost nor a skin for free).
TEST_F(SkinTest, PurchaseIsOneCommit) {
  SkinUnlockPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  world->Prefs().SetInt(StoredKeys::Gems, Profile().gemBalance);
  const std::string file = engine::PrefStore::PathIn(dir.String());
  const auto readFile = [&file] {
    auto reader = engine::PrefStore::Open(file, engine::PrefStore::Durability::Normal,
                                          engine::PrefStore::Access::ReadOnly);
    return std::make_pair(reader->GetInt(StoredKeys::Gems, -1),
                          reader->GetString(StoredKeys::SkinData, "0,1"));
  };
  bool checked = false;
  auto putInUse = popup->OnUnlockSuccess;
  popup->SetOnUnlockSuccess([&](int32_t skin) {
    // Both writes are made, the commit is not.
    EXPECT_EQ(Profile().gemBalance, 400);
    EXPECT_EQ(readFile(), std::make_pair(500, std::string("0,1")));
    checked = true;
    putInUse(skin);
  });
  popup->OnClickBuy();
  EXPECT_TRUE(checked);
  EXPECT_EQ(readFile(), std::make_pair(400, std::string("0,0")));
}

// A popup for a skin that is already bought (a second popup, a stale one) never charges for it
// again, nor turns it into a trial that would end.
TEST_F(SkinTest, OwnedSkinIsNeverPaidForTwiceNorPutOnTrial) {
  SkinUnlockPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  world->Prefs().SetString(StoredKeys::SkinData, "0,0");
  popup->OnClickVideo();
  ASSERT_EQ(ads.size(), 1u);
  ads[0].onReward();
  EXPECT_EQ(Statuses(), "0,0");
  EXPECT_EQ(Profile().m_skinID, 2);
  Run(0.6);

  Profile().SetLocalSkinID(1);
  popup = OpenPopup();
  ASSERT_EQ(popup, nullptr) << "an owned skin opens no popup";
  SkinPage::GetInstance()->OpenUnlock(2);
  Run(0.6);
  popup = TopPopup();
  ASSERT_NE(popup, nullptr);
  popup->OnClickBuy();
  EXPECT_EQ(Profile().gemBalance, 500);
  EXPECT_EQ(Statuses(), "0,0");
  EXPECT_EQ(Profile().m_skinID, 2);
}

TEST_F(SkinTest, BoughtSkinStaysOwnedAcrossDaysAndRestarts) {
  Profile().gemBalance = 300;
  SkinUnlockPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->OnClickBuy();
  clock.AdvanceDays(10);
  Run(0.2);
  Restart();
  EXPECT_EQ(Profile().GetSkinData(), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(Profile().m_skinID, 2);
  EXPECT_EQ(Profile().gemBalance, 200);
}

// --- the free trial

TEST_F(SkinTest, TrialStartsOnlyWhenTheAdPays) {
  SkinUnlockPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);

  adLoaded = false;  // no ad to show: nothing starts, the popup stays
  Press(popup->GetNode(), "btn_vedio");
  EXPECT_TRUE(ads.empty());
  EXPECT_EQ(TopPopup(), popup);

  adLoaded = true;
  Press(popup->GetNode(), "btn_vedio");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].kind, RewardedAdKind::Skin);
  if (ads[0].onCancel) ads[0].onCancel();  // closed before it paid
  Run(0.6);
  EXPECT_EQ(Statuses(), "0,1");
  EXPECT_EQ(Profile().m_skinID, 1);
  EXPECT_EQ(TopPopup(), popup);

  Press(popup->GetNode(), "btn_vedio");
  ASSERT_EQ(ads.size(), 2u);
  ads[1].onReward();
  Run(0.6);
  EXPECT_EQ(Statuses(), "0,2");
  EXPECT_EQ(Profile().m_skinID, 2);
  EXPECT_EQ(Profile().gemBalance, 500) << "a trial costs no gems";
  EXPECT_EQ(Profile().GetSkinFreeTime(2).FormatDate(), "2026-06-01");
  EXPECT_EQ(TopPopup(), nullptr);
}

// Started on 1 June, the three-day trial lasts through the changes of day of 2, 3 and 4 June and
// ends at the one of 5 June, when skin 1 is put back in use. Played on, a change of day comes 24
// hours after the last one; after a restart, at the first frame of a new day.
struct TrialCase {
  const char* name;
  bool restartBetween;

  friend void PrintTo(const TrialCase& c, std::ostream* os) {
    *os << (c.restartBetween ? "the game restarted at every look" : "the game left running");
  }
};

class SkinTrial : public SkinTest, public ::testing::WithParamInterface<TrialCase> {
 protected:
  void StartTrial() {
    SkinUnlockPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    popup->OnClickVideo();
    ASSERT_EQ(ads.size(), 1u);
    ads[0].onReward();
    Run(0.6);
    ASSERT_EQ(Profile().m_skinID, 2);
  }
  // Moves the wall clock to the day and lets the game see it, played on or restarted.
  void GoTo(int day, int hour) {
    clock.Set(At(2026, 6, day, hour, 0));
    if (GetParam().restartBetween) Restart();
    Run(1.0);  // played on, the day is looked at once a second
  }
};

TEST_P(SkinTrial, LastsUntilTheChangeOfDayAfterThreeDays) {
  StartTrial();
  for (int day = 2; day <= 4; ++day) {
    GoTo(day, 9);
    EXPECT_EQ(Profile().m_skinID, 2) << "June " << day;
    EXPECT_EQ(Statuses(), "0,2") << "June " << day;
  }
  GoTo(4, 23);
  EXPECT_EQ(Profile().m_skinID, 2) << "still June 4";
  if (!GetParam().restartBetween) {
    GoTo(5, 8);
    EXPECT_EQ(Profile().m_skinID, 2) << "the change of day of June 5 has not come yet";
  }

  GoTo(5, 9);
  EXPECT_EQ(Profile().m_skinID, 1);
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SkinID), 1);
  EXPECT_EQ(Statuses(), "0,1");
  const std::vector<std::string> toasts = ToastTexts();
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Free trial ended"), 1);
  // The board wears skin 1 again, and the page offers skin 2 for sale once more.
  engine::Node* tray = driver->Screen().GetNode()->Find("touch/board/tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->GetComponent<engine::Image>()->GetColor(),
            SkinPalette::Of(SkinRole::BoardTray, 1));
  SkinPage* page = OpenSkinPage();
  ASSERT_NE(page, nullptr);
  page->OnClickSkin(2);
  Run(0.6);
  EXPECT_NE(TopPopup(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Days, SkinTrial,
                         ::testing::Values(TrialCase{"WhilePlaying", false},
                                           TrialCase{"AcrossRestarts", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the page

TEST_F(SkinTest, PageSwitchesOwnedSkinsAtOnceAndMarksTheOneInUse) {
  world->Prefs().SetString(StoredKeys::SkinData, "0,0");
  SkinPage* page = OpenSkinPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->m_items.size(), 2u);
  const auto mark = [page](std::size_t item) { return page->m_items[item].img_status->GetColor(); };
  EXPECT_EQ(mark(0), page->m_sprites[1].color) << "skin 1 in use";
  EXPECT_EQ(mark(1), page->m_sprites[0].color) << "skin 2 owned";

  page->OnClickSkin(2);
  EXPECT_EQ(TopPopup(), nullptr) << "an owned skin needs no popup";
  EXPECT_EQ(Profile().m_skinID, 2);
  EXPECT_EQ(mark(1), page->m_sprites[1].color);

  page->OnClickSkin(1);
  EXPECT_EQ(TopPopup(), nullptr);
  EXPECT_EQ(Profile().m_skinID, 1);
  EXPECT_EQ(mark(0), page->m_sprites[1].color);
  EXPECT_EQ(mark(1), page->m_sprites[0].color);

  page->OnClickSkin(3);  // no such skin
  EXPECT_EQ(Profile().m_skinID, 1);
  EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(SkinTest, LockedSkinIsMarkedAndItsPopupClosesWithTheBackKey) {
  SkinPage* page = OpenSkinPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_items[1].img_status->GetSprite(), page->m_sprites[2].sprite);
  ASSERT_NE(OpenPopup(), nullptr);
  world->GetInput().KeyDown(engine::Key::Back);
  Run(0.6);
  EXPECT_EQ(TopPopup(), nullptr);
  EXPECT_EQ(Statuses(), "0,1");
}

// --- views on screen

TEST_F(SkinTest, SkinChangeRecoloursWhatIsAlreadyShown) {
  driver->Screen().nextNumber->GetComponent<BlockView>()->SetNumber(BigNum(8));
  BlockView* block = driver->Screen().nextNumber->GetComponent<BlockView>();
  engine::Node* tray = driver->Screen().GetNode()->Find("touch/board/tray");
  ASSERT_NE(tray, nullptr);
  const int index = BlockView::ColorIndex(BigNum(8));
  EXPECT_EQ(block->img_block->GetColor(), SkinPalette::Block(index, 1).tile);
  EXPECT_EQ(tray->GetComponent<engine::Image>()->GetColor(),
            SkinPalette::Of(SkinRole::BoardTray, 1));

  Profile().SetLocalSkinID(2);
  EXPECT_EQ(block->img_block->GetColor(), SkinPalette::Block(index, 2).tile);
  EXPECT_EQ(block->txt_number->GetColor(), SkinPalette::Block(index, 2).text);
  EXPECT_EQ(block->img_block->GetSprite(), SkinPalette::TileSprite(2));
  EXPECT_EQ(tray->GetComponent<engine::Image>()->GetColor(),
            SkinPalette::Of(SkinRole::BoardTray, 2));
  EXPECT_EQ(block->txt_number->GetText(), "8") << "only the colours change";

  Profile().SetLocalSkinID(1);
  EXPECT_EQ(block->img_block->GetColor(), SkinPalette::Block(index, 1).tile);
}

}  // namespace
