// The home screen's side of the playing screen: the gem balance with flying gems and its rolling
// counter, the highlight, the power-up overlay hand-over, page switching and the event hub.

#include <gtest/gtest.h>

#include <set>

#include "ShellFixture.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "shell/HomeScreen.h"
#include "shell/RollingCounter.h"
#include "shell/ShellEvents.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShopPage.h"

namespace {

using engine::Node;
using engine::Ref;

// Builds the home screen from its prefab for each test, then drives it through PlayerProfile,
// EventHub, ShellEvents and OpenPage and reads the result from its nodes. A gain in the profile
// travels as an event to the screen, which flies gems, highlights the balance and rolls the
// counter, so the label trails the stored balance. Timing therefore matters: the tests step the
// world by set amounts between checks. OverlayNumberTest below runs RollingCounter alone, without
// the home screen, to pin down its steps and its text.
class HomeTest : public ShellWorld {
 protected:
  // The frame between creating the prefab and fetching the instance lets the screen start up, so
  // every test begins with a running screen. The ad recorder is a member and so already exists
  // when this body runs.
  HomeTest() {
    world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
    Frame();
    scene = HomeScreen::GetInstance();
  }

  // Returns the text on screen, not the profile's balance; the two differ while gems fly or the
  // counter waits and rolls.
  std::string Balance() const { return scene->txt_gems->GetComponent<engine::Text>()->GetText(); }
  // Counts every child of panel_maxTop, so the number is right only while nothing but flying gems
  // is parented there.
  int FlyingGems() const { return scene->panel_maxTop->GetChildCount(); }
  // True only if both the label and the icon carry a sorting override at the highlight order; a
  // missing component counts as not highlighted, so a half-applied highlight fails.
  bool Highlighted() const {
    auto* a = scene->txt_gems->GetComponent<engine::SortingOverride>();
    auto* b = scene->icon_gem->GetComponent<engine::SortingOverride>();
    return a && b && a->GetOrder() == HomeScreen::kHighlightOrder &&
           b->GetOrder() == HomeScreen::kHighlightOrder;
  }

  HomeScreen* scene = nullptr;
  AdRecorder ads;
};

// The starting balance of 500 checked here is the base for the later sums: 505, 530, 600 and 400.
TEST_F(HomeTest, StartShowsTheProfileAndHidesTheGameParts) {
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Balance(), "500");
  EXPECT_EQ(scene->txt_lv->GetText(), "1");
  EXPECT_FALSE(scene->ScoreLabel()->GetNode()->IsActiveSelf());
  EXPECT_FALSE(scene->bannerHolder->IsActiveSelf());
  EXPECT_FALSE(scene->panel_handle->IsActiveSelf());
  EXPECT_TRUE(engine::IsTweening(scene->icon_gem));
  EXPECT_TRUE(scene->rateUsButton->IsActiveSelf());
}

TEST_F(HomeTest, FlyingGemsArriveThenTheCounterRolls) {
  PlayerProfile::GetInstance().AddGems(5, true, AnimGemPosition::Center);
  EXPECT_EQ(ShotsOf("Collect_Point"), 1);
  // Each gem is checked on the frame it appears: its in-back flight first swings outward.
  std::set<Node*> seen;
  // Six frames are enough for all five gems to appear one after another, yet too few for the first
  // to arrive, so the count after the loop is still 5.
  for (int frame = 0; frame < 6; ++frame) {
    Run(kFrame);
    for (Node* gem : scene->panel_maxTop->GetChildren()) {
      // insert reports false for a gem met on an earlier frame; skipping it keeps the start range
      // from being applied to a gem already on its way.
      if (!seen.insert(gem).second) continue;
      EXPECT_FLOAT_EQ(gem->GetLocalScale().x, 0.8f);
      const auto p = gem->GetLocalPosition();
      EXPECT_GE(p.x, -80.0f);
      EXPECT_LT(p.x, 80.0f);
      EXPECT_GE(p.y, 0.0f);
      EXPECT_LT(p.y, 80.0f);
    }
  }
  EXPECT_EQ(FlyingGems(), 5);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Balance(), "500");
  Run(0.8);
  EXPECT_EQ(FlyingGems(), 0);
  EXPECT_TRUE(Highlighted());
  EXPECT_EQ(Balance(), "500");  // the counter waits a second before rolling
  Run(1.1);
  EXPECT_EQ(Balance(), "505");
  EXPECT_TRUE(Highlighted());
  Run(0.4);
  EXPECT_FALSE(Highlighted());  // the timed highlight lasts 1.5 s from the arrival
}

// The source node has to be set before the gain, because the Custom position names no place
// itself. A single frame is run so that the gem exists but has barely left the coin, hence the
// tolerance of 40.
TEST_F(HomeTest, GemsFromACustomPlaceStartThere) {
  Node* coin = world->CreateNode("coin");
  coin->SetLocalPosition({200, -300, 0});
  scene->SetGemSource(coin);
  PlayerProfile::GetInstance().AddGems(1, true, AnimGemPosition::Custom);
  Frame();
  ASSERT_EQ(FlyingGems(), 1);
  Node* gem = scene->panel_maxTop->GetChild(0);
  // It has started moving towards the gem icon but is still near the coin.
  EXPECT_NEAR(gem->GetPosition().x, 200.0f, 40.0f);
  EXPECT_NEAR(gem->GetPosition().y, -300.0f, 40.0f);
  Run(0.9);
  EXPECT_EQ(FlyingGems(), 0);
}

// The balance is raised directly and the event sent by hand, because this needs a gain of 30 with
// a flying count of 0. No arrival can then start the highlight and the roll, so the event itself
// must.
TEST_F(HomeTest, AGainWithNoGemsToFlyStillRollsAndHighlights) {
  PlayerProfile::GetInstance().gemBalance += 30;
  EventHub::EmitGemsGained(30, true, 0, AnimGemPosition::Center);
  EXPECT_TRUE(Highlighted());
  Run(1.7);
  EXPECT_EQ(Balance(), "530");
}

TEST_F(HomeTest, GainWithoutAnimationAndSpendingUpdateTheCounter) {
  PlayerProfile::GetInstance().AddGems(100, false, AnimGemPosition::Center);
  EXPECT_EQ(FlyingGems(), 0);
  EXPECT_TRUE(Highlighted());
  Run(1.6);
  EXPECT_EQ(Balance(), "600");
  // Spending starts from the settled 600, so the label must come down to 400.
  PlayerProfile::GetInstance().SpendGems(200);
  Run(1.2);
  EXPECT_EQ(Balance(), "400");
}

TEST_F(HomeTest, HighlightWithoutLimitStaysUntilRemoved) {
  scene->Highlight();
  // Two seconds outlast the 1.5 s of a timed highlight, so one that wrongly had a limit would be
  // gone by now.
  Run(2.0);
  EXPECT_TRUE(Highlighted());
  scene->RemoveHighlight();
  Frame();
  EXPECT_FALSE(Highlighted());
}

TEST_F(HomeTest, OverlayTakesTheLentObjectsAndTheyReturnWhereTheyWere) {
  BoardModel& board = OpenBoard();
  // The overlay event carries no power-up kind, so the board must have one pressed before the
  // event is sent. Delete shows propObj[1] here; the Swap case further down looks at propObj[0].
  board.PressPowerUp(PowerUps::Delete, 0);
  Node* map = world->CreateNode("m_map");
  map->SetLocalPosition({0, 120, 0});
  map->SetLocalScale(0.9f);
  std::vector<Node*> lent;
  std::vector<engine::Vec3> before;
  for (int i = 0; i < 3; ++i) {
    Node* block = world->CreateNode("block", map);
    // The blocks sit at x -220, -110 and 0 inside a map scaled by 0.9 and raised by 120. The first
    // is thus at (-198, -276) in the world, and a move that kept local instead of world positions
    // would show up.
    block->SetLocalPosition({110.0f * static_cast<float>(i) - 220, -440.0f + 110.0f * i, 0});
    lent.push_back(block);
    before.push_back(block->GetPosition());
  }
  int cancels = 0;
  scene->SetPowerUpCancel([&] { ++cancels; });

  // The first argument is false to open the overlay and true to close it. Opening reparents the
  // lent nodes to panel_handle while they keep their world positions.
  ShellEvents::EmitPowerUpOverlay(false, lent);
  EXPECT_TRUE(scene->panel_handle->IsActiveSelf());
  EXPECT_TRUE(scene->propPanel->IsActiveSelf());
  for (std::size_t i = 0; i < lent.size(); ++i) {
    EXPECT_EQ(lent[i]->GetParent(), scene->panel_handle);
    EXPECT_NEAR(lent[i]->GetPosition().x, before[i].x, 0.01f);
    EXPECT_NEAR(lent[i]->GetPosition().y, before[i].y, 0.01f);
  }
  EXPECT_FALSE(scene->propObj[0]->GetNode()->IsActiveSelf());
  EXPECT_TRUE(scene->propObj[1]->GetNode()->IsActiveSelf());
  EXPECT_FALSE(scene->propObj[2]->GetNode()->IsActiveSelf());
  EXPECT_TRUE(
      engine::IsTweening(scene->panel_handle->Find("txt_tips")->GetComponent<engine::Text>()));

  // Opening the overlay twice leaves one cancel listener.
  ShellEvents::EmitPowerUpOverlay(false, {});
  Frame();
  Tap(scene->propObj[1]->GetNode());
  EXPECT_EQ(cancels, 1);

  // The screen takes its objects back, keeping their place on screen.
  for (Node* block : lent)
    block->SetParent(map, true);
  // Closing passes no nodes: the lender has already taken its blocks back, so the overlay only has
  // to hide itself.
  ShellEvents::EmitPowerUpOverlay(true, {});
  EXPECT_FALSE(scene->panel_handle->IsActiveSelf());
  for (std::size_t i = 0; i < lent.size(); ++i) {
    EXPECT_NEAR(lent[i]->GetPosition().x, before[i].x, 0.01f);
    EXPECT_NEAR(lent[i]->GetPosition().y, before[i].y, 0.01f);
    // Back under the map the world scale must be the map's 0.9 again; a scale changed by either
    // reparenting would remain here.
    EXPECT_NEAR(lent[i]->GetLossyScale().x, 0.9f, 0.001f);
  }

  scene->RemoveListener();
  EXPECT_FALSE(scene->propPanel->IsActiveSelf());
  EXPECT_TRUE(scene->propObj[1]->onClick.Empty());
}

// The board runs out of moves before the power-up is pressed. In that state the overlay opens
// without a click listener, and RemoveListener leaves propPanel showing, unlike in the test above.
TEST_F(HomeTest, AfterTheGameOverConditionTheOverlayButtonDoesNotCancel) {
  BoardModel& board = OpenBoard();
  board.RunOutOfMoves();
  board.PressPowerUp(PowerUps::Swap, 0);
  ShellEvents::EmitPowerUpOverlay(false, {});
  EXPECT_TRUE(scene->propObj[0]->onClick.Empty());
  scene->RemoveListener();
  EXPECT_TRUE(scene->propPanel->IsActiveSelf());  // kept while the game is ending
}

TEST_F(HomeTest, PagesAreMadeOnceAndMissingOnesAreNotShown) {
  int made = 0;
  // The factory counts its calls, which shows whether a page is reused, and names its node "task
  // page", so the later check for "task" proves that opening the page renames it.
  world->Prefabs().Register("Prefabs/task", [&](Node* parent) {
    ++made;
    return world->CreateNode("task page", parent);
  });
  Node* mainPage = scene->pages[HomePage::Main].Get();
  ASSERT_NE(mainPage, nullptr);

  scene->OpenPage(HomePage::Tasks);
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(scene->pages.count(HomePage::Tasks));
  Node* task = scene->pages[HomePage::Tasks].Get();
  EXPECT_EQ(task->GetParent(), scene->panel_content);
  EXPECT_EQ(task->GetName(), "task");
  EXPECT_FALSE(mainPage->IsActiveSelf());
  EXPECT_FALSE(scene->menuButtons->IsActiveSelf());

  // Opening for gems gives shop type 2, while the plain opening further down gives 1 on the same
  // node, so the type must be set on each opening and not just when the page is made.
  scene->OpenPage(HomePage::Shop, PageEntry::ForGems);
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"HomeToStore"});
  EXPECT_EQ(scene->currentPage, HomePage::Shop);
  EXPECT_EQ(scene->ShopOpenType(), 2);
  EXPECT_FALSE(task->IsActiveSelf());
  ASSERT_TRUE(scene->pages.count(HomePage::Shop));
  ASSERT_NE(ShopPage::GetInstance(), nullptr);
  EXPECT_EQ(ShopPage::GetInstance()->m_type, 2);

  // A page whose template is not there: logged, and the shown page stays.
  std::vector<std::string> errors;
  // Only error lines are kept, copied into strings because the listener gets just a view. It is
  // removed right after the call, since it refers to a local vector.
  auto listener = engine::Log::AddListener([&](engine::Log::Level level, std::string_view text) {
    if (level == engine::Log::Level::Error) errors.emplace_back(text);
  });
  scene->OpenPage(HomePage::Game3List);
  engine::Log::RemoveListener(listener);
  EXPECT_EQ(scene->currentPage, HomePage::Shop);
  // count is used because indexing the map would itself add an entry for the page and hide whether
  // OpenPage had left one behind.
  EXPECT_FALSE(scene->pages.count(HomePage::Game3List));
  EXPECT_TRUE(scene->pages[HomePage::Shop]->IsActiveSelf());
  EXPECT_FALSE(errors.empty());

  scene->OpenPage(HomePage::Tasks);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(task->IsActiveSelf());
  Node* shopNode = scene->pages[HomePage::Shop].Get();
  scene->OpenPage(HomePage::Shop);
  EXPECT_EQ(scene->pages[HomePage::Shop].Get(), shopNode);
  EXPECT_EQ(ShopPage::GetInstance()->m_type, 1);

  scene->OpenPage(HomePage::Main);
  EXPECT_TRUE(mainPage->IsActiveSelf());
  EXPECT_TRUE(scene->menuButtons->IsActiveSelf());
  EXPECT_EQ(ads.stopAdBreak, 1);
}

TEST_F(HomeTest, TheShownMainPageAgainGoesHome) {
  int goHome = 0;
  // The handler captures a local counter, so it must be removed before the test ends.
  auto handle = ShellEvents::GoHome().Add([&] { ++goHome; });
  scene->OpenPage(HomePage::Main);
  EXPECT_EQ(goHome, 1);
  // The failed opening must leave Main as the current page; otherwise the next request would count
  // as a page change and goHome would stay at 1.
  scene->OpenPage(HomePage::Game3List);  // no template: the game list stays
  EXPECT_EQ(scene->currentPage, HomePage::Main);
  scene->OpenPage(HomePage::Main);
  EXPECT_EQ(goHome, 2);
  ShellEvents::GoHome().Remove(handle);
}

TEST_F(HomeTest, ShopFromAGameAsksForTheGamePlacement) {
  OpenBoard();
  scene->OpenPage(HomePage::Shop, PageEntry::ForGems);
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"GameToStore"});
  // Goes through the page event instead of calling OpenPage, which covers the screen's
  // subscription too.
  ShellEvents::RequestPage(HomePage::Main);
  EXPECT_EQ(scene->currentPage, HomePage::Main);
}

TEST_F(HomeTest, DestroyedScreenStopsListening) {
  // From here on scene must not be used. The gain at the end has no expectation: it passes if an
  // animated gain with no screen listening runs through without a crash.
  scene->GetNode()->Destroy();
  Frame();
  EXPECT_EQ(HomeScreen::GetInstance(), nullptr);
  EXPECT_TRUE(EventHub::GemsGained().Empty());
  EXPECT_TRUE(EventHub::GemsSpent().Empty());
  EXPECT_TRUE(ShellEvents::PowerUpOverlay().Empty());
  EXPECT_TRUE(ShellEvents::PageRequested().Empty());
  PlayerProfile::GetInstance().AddGems(5, true, AnimGemPosition::Center);
  Run(1.0);
}

// --- rolling counter

class OverlayNumberTest : public ShellWorld {
 protected:
  // Text and counter share one node, and the tests read through the text what the counter writes.
  OverlayNumberTest() {
    Node* node = world->CreateNode("counter");
    text = node->AddComponent<engine::Text>();
    counter = node->AddComponent<RollingCounter>();
    Frame();
  }
  engine::Text* text = nullptr;
  RollingCounter* counter = nullptr;
};

TEST_F(OverlayNumberTest, ScoreTextBands) {
  struct Case {
    double value;
    const char* text;
  };
  // Exactly 1000 is shortened to 1K, but other values up to 999,999 are written in full with
  // separators. From a million on only whole units remain: 2,600,000 is 2.6 million and reads 3M.
  const Case cases[] = {
      {0, "0"},        {999, "999"},    {1000, "1K"},        {1001, "1,001"},
      {1500, "1,500"}, {2000, "2,000"}, {999999, "999,999"}, {1000000, "1M"},
      {1048576, "1M"}, {2600000, "3M"}, {3.5e9, "4B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RollingCounter::ScoreText(BigNum(c.value)), c.text) << c.value;
}

TEST_F(OverlayNumberTest, RollsByACeilingThirtiethAfterOneSecondAndStopsExactly) {
  counter->SetStartNumber(BigNum(0));
  counter->SetNumber(BigNum(100));
  Run(0.95);
  EXPECT_EQ(text->GetText(), "0");
  std::vector<std::string> seen;
  // A gap of 100 gives a step of ceil(100 / 30) = 4, so 25 frames lead from 4 to 100. With the
  // rest of the one-second wait that stays below the limit of 40, which only guards against an
  // endless roll.
  for (int i = 0; i < 40 && counter->IsRolling(); ++i) {
    Frame();
    if (text->GetText() != "0") seen.push_back(text->GetText());
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "4");
  EXPECT_EQ(seen[1], "8");
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(seen.back(), "100");
  Run(0.5);
  EXPECT_EQ(text->GetText(), "100");
}

TEST_F(OverlayNumberTest, SetStartNumberShowsAtOnceAndResetClears) {
  counter->SetStartNumber(BigNum(1500));
  EXPECT_EQ(text->GetText(), "1,500");
  counter->SetNumber(BigNum(3000));
  // Reset comes while the roll to 3000 is still waiting; two seconds later a roll that survived it
  // would have changed the zero.
  counter->Reset();
  EXPECT_EQ(text->GetText(), "0");
  Run(2.0);
  EXPECT_EQ(text->GetText(), "0");
}

TEST_F(OverlayNumberTest, HugeGapsStillArrive) {
  counter->SetStartNumber(BigNum(1, 40));
  counter->SetNumber(BigNum(5, 41));
  Run(2.0);
  EXPECT_FALSE(counter->IsRolling());
  // The start number ends up equal to the target, so the next roll would set out from the value
  // reached.
  EXPECT_EQ(counter->StartNumber(), BigNum(5, 41));
}

}  // namespace
