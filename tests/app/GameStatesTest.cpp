/*
 * Starts the game in named, prepared states and checks what the player would find there: the popup
 * on top, the page shown, the score, the selected power-up or the skin. Start comes from the
 * shared fixture and leaves the running game and its world in the members game and world. Several
 * tests then answer popups through the app functions and run the game for a while before looking
 * again, because a popup's answer plays out over frames. The last test fills the preferences
 * itself, to combine a state with a skin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "StartedStateFixture.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/SkinPalette.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/SkinPage.h"
#include "shell/SkinUnlockPopup.h"

namespace {

using GameStateTest = StartedStateTest;

struct StateCase {
  const char* state;
  // The name expected from TopPopupName, where "none" stands for no popup open. States that show a
  // page or the bare board, such as shop and swap, expect that.
  std::string shown;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.state;
}

// The fixture already is a GoogleTest test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StatesShowTheirPopup : public GameStateTest,
                             public ::testing::WithParamInterface<StateCase> {};

TEST_P(StatesShowTheirPopup, AsNamed) {
  Start(GetParam().state);
  EXPECT_EQ(app::TopPopupName(), GetParam().shown) << app::TopPopupName();
}

INSTANTIATE_TEST_SUITE_P(
    Names, StatesShowTheirPopup,
    ::testing::Values(StateCase{"midgame", "none"}, StateCase{"merge", "none"},
                      StateCase{"continue", "continue"}, StateCase{"gameover", "game over"},
                      StateCase{"newhighest", "new highest"}, StateCase{"swap", "none"},
                      StateCase{"settings", "settings"}, StateCase{"language", "language"},
                      StateCase{"rate", "rate"}, StateCase{"nointernet", "no internet"},
                      StateCase{"consent", "consent"}, StateCase{"adsim", "simulated ad"},
                      StateCase{"adbreak", "none"}, StateCase{"home", "none"},
                      StateCase{"shop", "none"}, StateCase{"levelup", "level up"}),
    [](const auto& p) { return std::string(p.param.state); });

TEST_F(GameStateTest, HomeStateStaysOnTheHomeScreen) {
  Start("home");
  ASSERT_NE(game->Home(), nullptr);
  EXPECT_TRUE(game->Home()->gamelist->IsActiveInHierarchy());
  EXPECT_FALSE(game->InGame());
  EXPECT_EQ(app::TopPopupName(), "none");
}

// The end of a long game shows the score it made, not a fresh game's 0.
TEST_F(GameStateTest, EndOfGameStatesCarryAPlayedGamesScore) {
  for (const char* state : {"continue", "gameover"}) {
    SCOPED_TRACE(state);
    Start(state);
    EXPECT_GE(game->Board().Score().ToDouble(), 10000);
    EXPECT_GE(game->Board().MaxScore().ToDouble(), game->Board().Score().ToDouble());
  }
}

TEST_F(GameStateTest, HomeStatesLeaveTheGameForTheirPage) {
  struct Case {
    const char* state;
    HomePage page;
  };
  // The levelup state belongs to the main page: its popup lies over that page and has none of its
  // own.
  for (const Case& c : {Case{"home", HomePage::Main}, Case{"shop", HomePage::Shop},
                        Case{"levelup", HomePage::Main}}) {
    Start(c.state);
    HomeScreen* home = HomeScreen::GetInstance();
    ASSERT_NE(home, nullptr) << c.state;
    EXPECT_EQ(home->currentPage, c.page) << c.state;
    EXPECT_FALSE(home->content->IsActiveSelf()) << c.state;
    EXPECT_TRUE(home->pages[c.page]->IsActiveInHierarchy()) << c.state;
    EXPECT_TRUE(home->bottomBar->IsActiveInHierarchy()) << c.state;
    // The game was started on this world, so it is released first.
    game.reset();
    world.reset();
  }
}

// This state opens no popup, so the selected power-up and the paused board are what identifies it.
TEST_F(GameStateTest, SwapStateHasSwapSelected) {
  Start("swap");
  EXPECT_EQ(game->Board().SelectedPowerUp(), static_cast<int>(PowerUps::Swap));
  EXPECT_TRUE(game->Board().IsPaused());
}

TEST_F(GameStateTest, DecliningTheContinueLeadsToGameOverWhosePlayAgainStartsFresh) {
  Start("continue");
  ASSERT_EQ(app::TopPopupName(), "continue");
  ASSERT_TRUE(app::DeclinePopup());
  // The next dialog is looked for after the game has run on, not straight after the answer.
  game->Run(1.5);
  ASSERT_EQ(app::TopPopupName(), "game over");
  // The game-over dialog's main button is play again.
  ASSERT_TRUE(app::PressMainButton());
  game->Run(1.5);
  EXPECT_EQ(app::TopPopupName(), "none");
  EXPECT_FALSE(game->Board().IsGameOver());
  // The largest number reads 1, not 0, when the board holds nothing.
  EXPECT_EQ(game->Board().GetMapMaxNumber().ToDouble(), 1) << "an empty board";
  // A row of 0 or more means the tap placed a block, so the new game really takes moves.
  EXPECT_GE(game->TapColumn(2).row, 0);
  EXPECT_FALSE(app::PressMainButton()) << "nothing open to press";
}

TEST_F(GameStateTest, TheNewHighestClaimClosesThePopupAndPlayGoesOn) {
  Start("newhighest");
  ASSERT_EQ(app::TopPopupName(), "new highest");
  ASSERT_TRUE(app::PressMainButton());
  // Further notices may follow the claim. Each round runs the game and declines whatever is still
  // open; the limit of 10 turns a popup that keeps coming back into a failure instead of an
  // endless loop.
  for (int i = 0; i < 10 && app::TopPopupName() != "none"; ++i) {
    game->Run(2.0);
    if (app::TopPopupName() != "none") app::DeclinePopup();
  }
  EXPECT_EQ(app::TopPopupName(), "none");
  EXPECT_GE(game->TapColumn(4).row, 0);
}

// --- skin states

TEST_F(GameStateTest, SkinStatesShowThePageAndSkinTwosPopup) {
  Start("skins");
  SkinPage* page = SkinPage::GetInstance();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->GetNode()->IsActiveInHierarchy());
  EXPECT_EQ(app::TopPopupName(), "none");
  // The second half starts another state, so the first game and then its world are dropped.
  game.reset();
  world.reset();

  Start("skinbuy");
  DialogStack* dialogs = DialogStack::GetInstance();
  ASSERT_TRUE(dialogs->IsShow());
  auto* popup = dialogs->Top()->GetComponent<SkinUnlockPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_skinID, 2);
  EXPECT_EQ(app::TopPopupName(), "skin unlock");
  // The program's answer closes it without buying.
  ASSERT_TRUE(app::PressMainButton());
  game->Run(0.6);
  EXPECT_EQ(app::TopPopupName(), "none");
  // Both the gems and the skin data have to be unchanged. The second entry stays 1 here, while the
  // next test reads 0 there once skin 2 has been prepared.
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 1000);
  EXPECT_EQ(PlayerProfile::GetInstance().GetSkinData(), (std::vector<int32_t>{0, 1}));
}

TEST_F(GameStateTest, PreparedSkinTwoDressesTheGame) {
  world = app::MakeGameWorld(":memory:", 1);
  // The state and the skin are both written to the preferences before StartGame, so the game comes
  // up with the skin already chosen.
  app::PrepareState(world->Prefs(), "midgame");
  app::PrepareSkin(world->Prefs(), 2);
  game = app::StartGame(*world);
  game->Run(0.5);
  EXPECT_EQ(PlayerProfile::GetInstance().m_skinID, 2);
  EXPECT_EQ(PlayerProfile::GetInstance().GetSkinData(), (std::vector<int32_t>{0, 0}));
  // The profile alone would not prove that the skin is drawn, so the tray's actual colour is
  // compared with the palette entry for skin 2.
  engine::Node* tray = game->Screen().GetNode()->Find("touch/board/tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->GetComponent<engine::Image>()->GetColor(),
            SkinPalette::Of(SkinRole::BoardTray, 2));
}

}  // namespace
