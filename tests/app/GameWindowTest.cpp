#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "WindowSession.h"
#include "ads/AdManager.h"
#include "ads/AdNetworkManager.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/DailyTasks.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredKeys.h"
#include "screen/DoubleItOffer.h"
#include "screen/ScreenDriver.h"
#include "sdl/GameWindow.h"
#include "shell/DotManager.h"
#include "shell/GameStartButton.h"
#include "shell/HomeScreen.h"
#include "shell/SceneNames.h"
#include "support/FakeServices.h"
#include "support/LayoutChecks.h"

namespace {

using window_test::GameWindowTest;
using window_test::Key;
using window_test::Session;

TEST_F(GameWindowTest, NumberKeysPlayColumnsAndAReopenFindsTheGameAsItWas) {
  std::string board, queue, score;
  {
    Session first(dir, true);
    ASSERT_TRUE(first.opened);
    ASSERT_EQ(app::TopPopupName(), "none");
    ASSERT_TRUE(first.EnterGame());
    first.Press(SDLK_1);
    EXPECT_TRUE(first.ColumnHasBlock(0));
    first.Press(SDLK_5);
    EXPECT_TRUE(first.ColumnHasBlock(4));
    first.Press(SDLK_3);
    EXPECT_TRUE(first.ColumnHasBlock(2));
    EXPECT_FALSE(first.ColumnHasBlock(1)) << "only the pressed columns were played";
    board = BoardModel::MapToText(first.Board().Map());
    queue = BoardModel::QueueToText(first.Board().Queue());
    score = first.Board().Score().ToString();
  }
  Session second(dir, false);
  ASSERT_TRUE(second.opened);
  ASSERT_TRUE(second.EnterGame());
  EXPECT_EQ(BoardModel::MapToText(second.Board().Map()), board);
  EXPECT_EQ(BoardModel::QueueToText(second.Board().Queue()), queue);
  EXPECT_EQ(second.Board().Score().ToString(), score);
}

TEST_F(GameWindowTest, BackOpensThePauseWhichTakesTheKeysUntilEnterContinues) {
  Session session(dir, true);
  ASSERT_TRUE(session.opened);
  ASSERT_TRUE(session.EnterGame());
  session.Press(SDLK_ESCAPE);
  ASSERT_EQ(app::TopPopupName(), "pause");
  const std::string before = BoardModel::MapToText(session.Board().Map());
  session.Press(SDLK_2);
  EXPECT_EQ(BoardModel::MapToText(session.Board().Map()), before) << "a column key under a popup";
  session.Press(SDLK_RETURN);
  EXPECT_EQ(app::TopPopupName(), "none");
  EXPECT_FALSE(session.Board().IsPaused());
  session.Press(SDLK_2);
  EXPECT_TRUE(session.ColumnHasBlock(1));
}

// Enter presses the main button of a popup, which on an offer with a gem price is the way on that
// costs nothing: no thanks, or the rewarded ad the offer shows.
struct PaidOfferCase {
  const char* name;
  const char* state;
  bool adReady;
  std::string before;
  std::string after;
  int rewardedAds;
};

void PrintTo(const PaidOfferCase& c, std::ostream* os) {
  *os << c.name << " from " << c.state << (c.adReady ? " with an ad ready" : "");
}

class EnterOnAPaidOffer : public GameWindowTest,
                          public ::testing::WithParamInterface<PaidOfferCase> {};

TEST_P(EnterOnAPaidOffer, SpendsNoGems) {
  const PaidOfferCase& c = GetParam();
  Session session(dir, false, c.state);
  ASSERT_TRUE(session.opened);
  ASSERT_TRUE(session.EnterGame());
  FakeAdService ads;
  ads.rewardedReady = [&c] { return c.adReady; };
  int rewarded = 0;
  ads.showRewarded = [&](RewardedAdKind, std::function<void()>, std::function<void()>) {
    ++rewarded;
    return true;
  };
  session.Play(c.state);
  if (c.before == "double it") {
    // The 256 at the top of the third column has just been matched.
    ASSERT_NE(DoubleItOffer::Open(BigNum(256), BoardModel::GetIndex(7, 2)), nullptr);
    session.game->Run(0.5);
  }
  ASSERT_EQ(app::TopPopupName(), c.before) << app::TopPopupName();
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  const std::string board = BoardModel::MapToText(session.Board().Map());
  ASSERT_GT(gems, 500) << "enough for any offer";

  session.Press(SDLK_RETURN);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems);
  EXPECT_EQ(app::TopPopupName(), c.after) << app::TopPopupName();
  EXPECT_EQ(rewarded, c.rewardedAds);
  if (c.before == "double it") {
    EXPECT_EQ(BoardModel::MapToText(session.Board().Map()), board) << "nothing was doubled";
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, EnterOnAPaidOffer,
                         ::testing::Values(PaidOfferCase{"DoubleIt", "midgame", false, "double it",
                                                         "none", 0},
                                           PaidOfferCase{"ContinueWithoutAnAd", "continue", false,
                                                         "continue", "game over", 0},
                                           PaidOfferCase{"ContinueWithAnAdReady", "continue", true,
                                                         "continue", "continue", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The milestone popups of a new highest number, answered from the keyboard: Enter claims, Esc
// leaves each notice its own way, and none of it pauses the game underneath.
TEST_F(GameWindowTest, EscOnTheMilestoneNoticesClosesThemAndNeverPauses) {
  Session session(dir, false, "newhighest");
  ASSERT_TRUE(session.opened);
  ASSERT_TRUE(session.EnterGame());
  // A new highest number that also takes the lowest number out of play.
  session.world->Prefs().SetInt(StoredKeys::EliminateCount, 0);
  session.Play("newhighest");
  ASSERT_EQ(app::TopPopupName(), "new highest");
  session.Press(SDLK_RETURN);
  session.game->Run(2.0);
  ASSERT_EQ(app::TopPopupName(), "number added") << app::TopPopupName();
  session.Press(SDLK_ESCAPE);
  ASSERT_EQ(app::TopPopupName(), "number removed") << app::TopPopupName();
  for (int i = 0; i < 3; ++i) {
    session.window->HandleEvent(Key(SDLK_ESCAPE));
    session.game->Frame();
  }
  session.game->Run(1.0);
  EXPECT_EQ(app::TopPopupName(), "none") << app::TopPopupName();
  EXPECT_FALSE(session.Board().IsPaused());
  session.Press(SDLK_4);
  EXPECT_TRUE(session.ColumnHasBlock(3)) << "the game takes the number keys again";
}

}  // namespace

namespace {

// The window opens on the splash and then the home screen's game list: no game runs until Play,
// which a click or Enter presses; the back key in the game pauses it, the pause's home button
// leads back to the list, and the back key there asks whether to quit.
TEST_F(GameWindowTest, OpensOnTheHomeScreenAndAClickOnPlayLeadsIntoTheGame) {
  Session session(dir, true);
  ASSERT_TRUE(session.opened);
  HomeScreen* home = HomeScreen::GetInstance();
  ASSERT_NE(home, nullptr) << "the splash has handed over to the home screen";
  EXPECT_FALSE(session.game->InGame());
  EXPECT_TRUE(home->gamelist->IsActiveInHierarchy());
  session.Press(SDLK_1);
  EXPECT_EQ(BoardModel::GetInstance(), nullptr) << "a number key on the home screen plays nothing";

  auto* play = home->gamelist->GetComponentInChildren<GameStartButton>();
  ASSERT_NE(play, nullptr);
  session.Click(play->GetNode()->GetPosition().XY());
  ASSERT_TRUE(session.game->InGame());
  session.Press(SDLK_3);
  EXPECT_TRUE(session.ColumnHasBlock(2));

  session.Press(SDLK_ESCAPE);
  ASSERT_EQ(app::TopPopupName(), "pause");
  engine::Node* homeButton = session.world->FindNode("btn_home");
  ASSERT_NE(homeButton, nullptr);
  session.Click(homeButton->GetPosition().XY());
  session.game->Run(1.0);
  EXPECT_EQ(app::TopPopupName(), "none") << app::TopPopupName();
  EXPECT_FALSE(session.game->InGame());
  EXPECT_TRUE(home->gamelist->IsActiveInHierarchy()) << "the pause's home button leads home";

  session.Press(SDLK_ESCAPE);
  EXPECT_EQ(app::TopPopupName(), "confirm") << "the back key at home asks to quit";
}

TEST_F(GameWindowTest, BackOnTheHomeScreenAsksToQuitWithAGameSaved) {
  {
    Session first(dir, true);
    ASSERT_TRUE(first.EnterGame());
    first.Press(SDLK_2);
    ASSERT_TRUE(first.ColumnHasBlock(1));
  }
  Session again(dir, false);
  ASSERT_TRUE(again.opened);
  ASSERT_FALSE(again.game->InGame());
  again.Press(SDLK_ESCAPE);
  EXPECT_EQ(app::TopPopupName(), "confirm") << app::TopPopupName();
  EXPECT_FALSE(again.game->InGame()) << "the saved game was not opened by the key";
}

// Nothing here calls the change-of-day timer: the window's own loop runs the frames that drive
// it, while the wall clock passes midnight.
TEST_F(GameWindowTest, ARunningWindowAcrossMidnightStartsTheNewDay) {
  engine::FakeWallClock wall(*core::LocalDateTime::Make(2026, 12, 23, 23, 59, 56));
  Session session(dir, false, "", [&](engine::World& world) {
    wall.Install(world.GetClock());
    engine::PrefStore& prefs = world.Prefs();
    prefs.SetString(StoredKeys::InitTime, "2026-12-01");
    prefs.SetString(StoredKeys::Timer, "2026-12-23");  // started today, as every start stores
    // Today's day of the login week is already claimed.
    prefs.SetInt(StoredKeys::SerialLogin, 1);
    prefs.SetString(StoredKeys::LastLogin, "2026-12-23");
    prefs.SetString(StoredKeys::SignData, "2,0,0,0,0,0,0");
  });
  ASSERT_TRUE(session.opened);
  ASSERT_NE(HomeScreen::GetInstance(), nullptr);
  DailyTasks& tasks = DailyTasks::GetInstance();
  tasks.Add(DailyTasks::kDropNumbers, BigNum(3), false);
  ASSERT_EQ(tasks.Get(DailyTasks::kDropNumbers).value, BigNum(3));
  DotManager* dots = DotManager::GetInstance();
  ASSERT_NE(dots, nullptr);
  ASSERT_NE(dots->m_loginDot, nullptr);
  EXPECT_FALSE(dots->m_loginDot->IsActiveSelf()) << "nothing to claim before midnight";

  int stepsPastMidnight = -1;
  // The day is looked at once a second of frames, while the wall clock runs ahead of them here.
  for (int step = 0; step < 200 && stepsPastMidnight < 0; ++step) {
    const bool newDay = wall.Now().day == 24;
    ASSERT_TRUE(session.window->Step());
    if (!newDay) {
      ASSERT_EQ(tasks.Get(DailyTasks::kDropNumbers).value, BigNum(3)) << "reset before midnight";
    } else if (tasks.Get(DailyTasks::kDropNumbers).value.IsZero()) {
      stepsPastMidnight = step;
    }
    wall.AdvanceSeconds(0.5);
  }
  ASSERT_GE(stepsPastMidnight, 0) << "the tasks were never reset";
  EXPECT_EQ(session.world->Prefs().GetString(StoredKeys::Timer, ""), "2026-12-24");
  EXPECT_EQ(LoginData::GetInstance().ClaimableDay(), 2);
  // The dots are looked at twice a second; a few more frames of the window's own.
  for (int i = 0; i < 20; ++i)
    session.window->Step();
  EXPECT_TRUE(dots->m_loginDot->IsActiveSelf()) << "the new day's claim lights the calendar";
}

// A first start with the ad network as the program starts it: the consent question comes on the
// home screen, never lost with the splash, and no key gives consent by reflex.
struct ConsentKeysCase {
  const char* name;
  std::vector<SDL_Keycode> keys;
  int answer;  // the stored AdConsent, 0 while the question is still open

  friend void PrintTo(const ConsentKeysCase& c, std::ostream* os) {
    *os << "keys";
    for (SDL_Keycode key : c.keys)
      *os << " " << SDL_GetKeyName(key);
  }
};

class ConsentOnFirstStart : public GameWindowTest,
                            public ::testing::WithParamInterface<ConsentKeysCase> {};

TEST_P(ConsentOnFirstStart, IsAskedOnTheHomeScreenAndAnsweredOnlyByAChosenKey) {
  const ConsentKeysCase& c = GetParam();
  Session session(dir, true, "", [](engine::World&) {
    std::string error;
    ASSERT_TRUE(app::StartAdNetwork("", error)) << error;
  });
  session.game->Run(1.0);
  ASSERT_NE(HomeScreen::GetInstance(), nullptr);
  ASSERT_EQ(app::TopPopupName(), "consent") << app::TopPopupName();
  EXPECT_EQ(session.world->Prefs().GetInt(StoredKeys::GdprAcept, -1), 1) << "ads wait";
  for (SDL_Keycode key : c.keys)
    session.Press(key);
  EXPECT_EQ(session.world->Prefs().GetInt(StoredKeys::AdConsent, 0), c.answer);
  EXPECT_EQ(app::TopPopupName() == "consent", c.answer == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConsentOnFirstStart,
    ::testing::Values(ConsentKeysCase{"EnterWithNothingFocused", {SDLK_RETURN}, 0},
                      ConsentKeysCase{"Escape", {SDLK_ESCAPE}, 2},
                      ConsentKeysCase{"TabToTheFirstButtonThenEnter", {SDLK_TAB, SDLK_RETURN}, 1},
                      ConsentKeysCase{"TabTwiceThenEnter", {SDLK_TAB, SDLK_TAB, SDLK_RETURN}, 2}),
    [](const ::testing::TestParamInfo<ConsentKeysCase>& param) { return param.param.name; });

TEST_F(GameWindowTest, AfterConsentTheFirstVideoOfTheHomeScreenLoadsAndPays) {
  Session session(dir, true, "", [](engine::World&) {
    std::string error;
    ASSERT_TRUE(app::StartAdNetwork("", error)) << error;
  });
  session.game->Run(1.0);
  ASSERT_EQ(app::TopPopupName(), "consent");
  session.Press(SDLK_ESCAPE);
  session.game->Run(2.0);
  ASSERT_TRUE(AdService::Get().RewardedReady()) << "the network started and loaded a video";
  const int gems = progress::ReadStoredInt(StoredKeys::Gems).value;
  HomeScreen* home = HomeScreen::GetInstance();
  ASSERT_NE(home, nullptr);
  session.Click(home->freeGemsButton->GetPosition().XY());
  ASSERT_EQ(app::TopPopupName(), "simulated ad") << app::TopPopupName();
  session.game->Run(5.0);
  session.Press(SDLK_RETURN);
  EXPECT_EQ(app::TopPopupName(), "none");
  EXPECT_EQ(progress::ReadStoredInt(StoredKeys::Gems).value,
            gems + RemoteSettings::Get().FreeGemsReward());
}

// No button lies under the banner: the home screen's bottom bar and the game's panels keep
// clear of its strip at the foot of the screen.
void ExpectNothingUnderTheBanner(const std::string& where) {
  SCOPED_TRACE(where);
  AdNetworkManager* network = AdNetworkManager::GetInstance();
  ASSERT_NE(network, nullptr);
  engine::Node* banner = network->Network().BannerNode();
  ASSERT_NE(banner, nullptr) << "the banner shows";
  const layout_checks::Box strip = layout_checks::WorldBox(banner);
  int buttons = 0;
  for (engine::Button* button : engine::World::Current().FindComponents<engine::Button>()) {
    engine::Node* node = button->GetNode();
    if (!node->IsActiveInHierarchy() || node->IsChildOf(banner)) continue;
    ++buttons;
    EXPECT_FALSE(layout_checks::WorldBox(node).Overlaps(strip)) << node->GetName();
  }
  EXPECT_GT(buttons, 0);
}

TEST_F(GameWindowTest, TheBannerHasItsOwnRoomAtHomeAndInTheGame) {
  Session session(dir, true, "", [](engine::World& world) {
    world.Prefs().SetInt(StoredKeys::AdConsent, 1);
    std::string error;
    ASSERT_TRUE(app::StartAdNetwork("", error)) << error;
  });
  session.game->Run(3.0);
  HomeScreen* home = HomeScreen::GetInstance();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->bannerHolder->IsActiveSelf());
  ExpectNothingUnderTheBanner("home");
  ASSERT_TRUE(session.EnterGame());
  ExpectNothingUnderTheBanner("game");
}

}  // namespace
