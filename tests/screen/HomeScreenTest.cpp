// The home screen with the whole game behind it: the record block, the level bar and the
// level-up popup over the home screen and over a game.

#include <gtest/gtest.h>

#include "PopupWorld.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "progress/AchievementProgress.h"
#include "progress/EventHub.h"
#include "screen/ContinueDialog.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameOverFlow.h"
#include "screen/LaunchInput.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/StepPlayer.h"
#include "shell/DialogStack.h"
#include "shell/GameListPage.h"
#include "shell/HomePages.h"
#include "shell/Pause.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShopPage.h"

namespace {

// Plays the game frame by frame through the fixture and then reads the nodes, labels and
// singletons behind what the player sees. Most tests open a game first and reach the home screen
// through GoHome; those about a first visit instantiate the home prefab themselves and must then
// point home at the new instance, because List() reads through it. The runs between steps let
// dialogs and animations finish, so their lengths and their order are part of what is tested.
class HomeScreenTest : public PopupWorld {
 protected:
  // Leaves the game the player's way: pause, then home.
  void GoHome() {
    // The dialog gets half a second to reach the top of the stack; the next step uses Top() and
    // its Pause component without a null check.
    screen->GetComponent<GameOverFlow>()->Pause();
    Run(0.5);
    DialogStack::GetInstance()->Top()->GetComponent<Pause>()->OnClickHome();
    Run(0.5);
  }
  // Looks the page up on every call, so it follows home when a test replaces it. Callers assert on
  // null before using the result.
  GameListPage* List() { return home->gamelist->GetComponent<GameListPage>(); }
};

TEST_F(HomeScreenTest, RecordBlockShowsTheRecordAfterItsAnimation) {
  OpenGame({}, 2, 4);
  GoHome();
  // Alpha and label reach their final state only at the end of the block's animation, so the
  // checks wait for it. The 64 is the floor of the record: the board was opened empty.
  Run(1.5);
  GameListPage* list = List();
  ASSERT_NE(list, nullptr);
  auto* view = list->m_maxNumber02->GetComponent<BlockView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(list->m_maxNumber02->IsActiveInHierarchy());
  EXPECT_EQ(view->number, BigNum(64));
  EXPECT_FLOAT_EQ(view->img_block->GetAlpha(), 1.0f);
  EXPECT_TRUE(view->txt_number->GetNode()->IsActiveSelf());
}

// A player one point short of level 2 whose next drop merges two 2s.
class LevelUpInGame : public HomeScreenTest {
 protected:
  // Row 7 is the top row and blocks come to rest from there downwards, so the launched 2 stops
  // under the 2 at (7, 0) and merges with it.
  void SetUp() override {
    std::vector<double> cells(BoardModel::kCellCount, 0);
    cells[static_cast<size_t>(Cell(7, 0))] = 2;
    OpenGame(cells, 2, 4);
    PlayerProfile& gm = PlayerProfile::GetInstance();
    // Stops one point below the threshold of level 1, so the experience has to come from the merge
    // itself and the level-up happens inside a played move.
    gm.AddExp(DesignData::Levels().Find(1)->Exp - 1);
    screen->GetComponent<LaunchInput>()->DropIntoColumn(0);
    // Runs until a dialog shows, but for 300 frames at most. If none comes, Popup() returns null
    // and the tests fail on their first assertion instead of hanging.
    for (int i = 0; i < 300 && !DialogStack::GetInstance()->IsShow(); ++i)
      Frame();
  }
  // Null when no dialog is open and also when the top one is not a level-up.
  LevelUp* Popup() {
    engine::Node* top = DialogStack::GetInstance()->Top();
    return top ? top->GetComponent<LevelUp>() : nullptr;
  }
};

TEST_F(LevelUpInGame, AMergeThatLevelsUpOpensThePopupAndTheGameWaits) {
  LevelUp* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(PlayerProfile::GetInstance().lv, 2);
  EXPECT_EQ(home->txt_lv->GetText(), "2");
  EXPECT_TRUE(board->IsPaused());
  Run(0.6);
  EXPECT_EQ(popup->m_txt_lv_value->GetText(), "Level 2");
  // Read before OK is pressed, so that the difference afterwards is exactly the Item value in the
  // row of level 2, the level just reached.
  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  popup->OnClickOK();
  Run(2.5);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before + DesignData::Levels().Find(2)->Item);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  // A row of 0 or more means the launch was carried out; a negative one means that nothing was
  // launched.
  EXPECT_GE(screen->GetComponent<LaunchInput>()->LastRow(), 0);
}

TEST_F(LevelUpInGame, TheBackKeyClosesThePopupAndTheGameGoesOn) {
  ASSERT_NE(Popup(), nullptr);
  Run(0.6);
  world->GetInput().Back();
  Run(1.0);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_FALSE(board->IsPaused());
  Run(1.0);
  // Column 2 is empty, so the block travels up to row 7, where the last check looks for it.
  screen->GetComponent<LaunchInput>()->DropIntoColumn(2);
  Run(2.0);
  EXPECT_FALSE(board->GetNumber(Cell(7, 2)).IsZero());
}

// A move that levels up and makes a new highest number: the popups open one after the other,
// with a pause between them in which no drop is taken.
TEST_F(HomeScreenTest, ALevelUpAndANewHighestOfOneMoveOpenOneAfterTheOther) {
  OpenGame({}, 2, 4);
  // Passes the threshold directly, without a merge, so that the level-up and the new number below
  // belong to the same step.
  PlayerProfile::GetInstance().AddExp(DesignData::Levels().Find(1)->Exp + 1);
  screen->GetComponent<StepPlayer>()->PlayNewNumber(BigNum(2048));
  Run(0.8);
  DialogStack* dialogs = DialogStack::GetInstance();
  // The count is 1 although two popups are due: the waiting one is not counted until it opens.
  ASSERT_EQ(dialogs->Count(), 1);
  auto* levelUp = dialogs->Top()->GetComponent<LevelUp>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(NewHighestPopup::GetInstance(), nullptr);

  levelUp->OnClickOK();
  // Ends just after the closing animation, inside the pause before the next popup. No dialog is
  // showing at this moment, so the drop below must be refused for the pause alone.
  Run(DialogStack::kCloseDuration + 0.02);
  EXPECT_FALSE(dialogs->IsShow());
  screen->GetComponent<LaunchInput>()->DropIntoColumn(2);
  Run(DialogStack::kQueuedPause + 0.05);
  ASSERT_NE(NewHighestPopup::GetInstance(), nullptr);
  EXPECT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->Top(), NewHighestPopup::GetInstance()->GetNode());
  EXPECT_LT(screen->GetComponent<LaunchInput>()->LastRow(), 0)
      << "the tap in the pause launched nothing";
}

TEST_F(HomeScreenTest, TheFirstVisitGuidesToTheStartButtonOnce) {
  // Has to be stored before the prefab is instantiated, since the guide is already running one
  // frame later.
  world->Prefs().SetInt(StoredKeys::FirstGame, 0);
  engine::Node* first = world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
  Frame();
  home = HomeScreen::GetInstance();
  GameListPage* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsGuiding());
  // The flag is cleared while the guide still runs, not when it ends, so it cannot start a second
  // time.
  EXPECT_FALSE(PlayerProfile::GetInstance().IsFirstGame());
  Run(0.5);
  const float y = list->m_img_finger->GetLocalPosition().y;
  Run(0.3);
  EXPECT_GT(list->m_img_finger->GetLocalPosition().y, y);  // it moves up to the button
  home->OpenPage(HomePage::Shop);
  EXPECT_FALSE(list->IsGuiding());

  // The next home screen does not guide again.
  first->Destroy();
  Frame();
  world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
  Frame();
  // Until this line home refers to the destroyed screen, and List() would read through it.
  home = HomeScreen::GetInstance();
  EXPECT_FALSE(List()->IsGuiding());
}

TEST_F(HomeScreenTest, AHomeScreenWithoutAGameYetStartsOneFromItsButton) {
  world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
  Frame();
  home = HomeScreen::GetInstance();
  ASSERT_EQ(GameScreen::GetInstance(), nullptr);
  engine::Node* start = home->gamelist->Find("m_node002/btn_start");
  ASSERT_NE(start, nullptr);
  // Presses and releases at the button's own position, so the tap takes the input route instead of
  // calling a handler.
  const engine::Vec2 at = start->GetPosition().XY();
  world->GetInput().PointerDown(at);
  world->GetInput().PointerUp(at);
  Run(0.5);
  ASSERT_NE(GameScreen::GetInstance(), nullptr);
  EXPECT_TRUE(GameScreen::GetInstance()->GetNode()->IsActiveInHierarchy());
  EXPECT_FALSE(home->gamelist->IsActiveInHierarchy());
  EXPECT_FALSE(home->bottomBar->IsActiveInHierarchy());
}

TEST_F(HomeScreenTest, TheRecordBlockGrowsWithTheBlockOfOneGame) {
  OpenGame({}, 2, 4);
  GoHome();
  GameListPage* list = List();
  ASSERT_NE(list, nullptr);
  AchievementProgress::GetInstance().Add(GameListPage::kRecordAchievement, BigNum(32), false);
  EXPECT_EQ(list->m_record_number, BigNum(64));  // never below 64
  // Neither a frame nor Init() comes between this call and the checks, so the page has to take
  // over the new record at once.
  AchievementProgress::GetInstance().Add(GameListPage::kRecordAchievement, BigNum(4096), false);
  EXPECT_EQ(list->m_record_number, BigNum(4096));
  EXPECT_EQ(list->m_maxNumber02->GetComponent<BlockView>()->number, BigNum(4096));
  // The score text is read after Init(). It is cut to whole millions: 1234567 becomes "1M".
  PlayerProfile::GetInstance().SaveScoreRecord(BoardModel::kGameId, BigNum(1234567));
  list->Init();
  EXPECT_EQ(list->highScoreText->GetText(), "1M");
}

// "Highest Block" and the record card show the player's record: what one game made stays after
// the next game starts, whatever lies on the board.
TEST_F(HomeScreenTest, TheHighestBlockAndTheRecordCardShowThePlayersRecord) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 1024;
  cells[static_cast<size_t>(Cell(7, 3))] = 256;
  OpenGame(cells, 1024, 4);
  screen->GetComponent<LaunchInput>()->DropIntoColumn(0);
  Run(3.0);
  ASSERT_EQ(board->GetNumber(7, 0), BigNum(2048));
  // One move can queue several popups. Each round has to outlast the closing and the pause after
  // it, or IsShow() could be false while another popup still waits.
  while (DialogStack::GetInstance()->IsShow()) {
    DialogStack::GetInstance()->Close();
    Run(0.5);
  }
  board->StartNewGame();  // the next game starts from an empty board
  Run(0.5);
  GoHome();
  auto* view = home->menuBlock->GetComponent<BlockView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->number, BigNum(2048));
  Run(1.5);
  EXPECT_EQ(List()->m_record_number, BigNum(2048));
  EXPECT_EQ(List()->m_maxNumber02->GetComponent<BlockView>()->number, BigNum(2048));
}

// A game that ended at its game-over dialog, left by the dialog's home button: every page closed
// afterwards brings the whole menu back (its buttons vanished after the shop and its offer).
TEST_F(HomeScreenTest, PagesClosedAfterAGameEndedAtItsDialogBringTheMenuBack) {
  // The game opens in a lost position: the continue dialog comes up without any drop, and
  // declining it leads to the game-over dialog.
  OpenGame(Checkered(1), 8, 8);
  Run(0.5);
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  Click(ContinueDialog::GetInstance()->m_btn_no->GetNode());
  Run(0.5);
  engine::Node* over = DialogStack::GetInstance()->Top();
  ASSERT_TRUE(over && over->GetComponent<GameOverDialog>());
  Click(over->GetComponent<GameOverDialog>()->m_btn_main->GetNode());
  ASSERT_TRUE(home->menuButtons->IsActiveInHierarchy());
  // Two rounds, because the offer has to appear each time the shop closes and the menu has to
  // survive each of them.
  for (int visit = 1; visit <= 2; ++visit) {
    Click(home->pageButtons[HomePage::Shop]);
    ASSERT_EQ(home->currentPage, HomePage::Shop);
    Click(ShopPage::GetInstance()->closeButton->GetNode());
    FreeGemsOffer* offer = FreeGemsOffer::GetInstance();
    ASSERT_NE(offer, nullptr) << "visit " << visit;
    Click(offer->GetNode()->Find("panel/btn_no"));
    EXPECT_TRUE(home->menuButtons->IsActiveInHierarchy()) << "visit " << visit;
    EXPECT_TRUE(home->menuBlock->IsActiveInHierarchy()) << "visit " << visit;
  }
  // Leaves a page by switching back to Main, a way that needs no close button and no offer.
  Click(home->pageButtons[HomePage::Tasks]);
  Click(home->pageButtons[HomePage::Main]);
  EXPECT_TRUE(home->settingButton->IsActiveInHierarchy());
}

}  // namespace
