/*
 * Drives the game screen through taps, presses, drags and keys, and checks which column launches,
 * where the number lands and what feedback the player gets. Moves go through ScreenDriver, whose
 * Move reports the column, the landing row and whether play settled; a row of -1 means nothing was
 * dropped. Columns count from 0 to 4, and an empty column is filled from row 7. The Guide tests
 * run the first game, where the guide chooses the column for the opening drops, and the last test
 * reaches a game from the home scene without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "progress/PlayOptions.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/ColumnKeys.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/SceneNames.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/QuietLog.h"

namespace {

using ScreenInput = ScreenTest;

// Counts over everything played so far, so a test takes the number before and after an action and
// compares the two.
int LightPulses(engine::World& world) {
  const auto& played = world.GetPlatform().HeadlessHapticsOrNull()->Played();
  return static_cast<int>(
      std::count(played.begin(), played.end(), engine::HapticPreset::LightImpact));
}

TEST_F(ScreenInput, TapOnTheCurrentNumberDropsIntoColumnTwoWithOneLightPulse) {
  SetBoard({});
  const int before = LightPulses(driver->World());
  const int clicks = ShotsOf("sound_eff_click_1");
  // No column is named here: a tap on the current number itself goes to column 2, and on an empty
  // board it lands in row 7.
  const ScreenDriver::Move move = driver->TapCurrent();
  EXPECT_EQ(move.col, 2);
  EXPECT_EQ(move.row, 7);
  EXPECT_EQ(ShotsOf("sound_eff_click_1"), clicks + 1);
  EXPECT_TRUE(move.settled);
  EXPECT_EQ(LightPulses(driver->World()), before + 1);
}

TEST_F(ScreenInput, RefusedTapOnTheCurrentNumberStillPulsesOnce) {
  // Column 2 is full down to row 1 with numbers that differ from the current 2.
  SetBoard(
      {{{7, 2}, 4}, {{6, 2}, 8}, {{5, 2}, 4}, {{4, 2}, 8}, {{3, 2}, 4}, {{2, 2}, 8}, {{1, 2}, 4}});
  const int before = LightPulses(driver->World());
  const int clicks = ShotsOf("sound_eff_click_1");
  // A copy of the map, so the comparison after the tap shows that no cell changed.
  const BoardModel::MapData board = Board().Map();
  const ScreenDriver::Move move = driver->TapCurrent();
  EXPECT_EQ(move.row, -1);
  EXPECT_EQ(ShotsOf("sound_eff_click_1"), clicks) << "a refused drop makes no sound";
  EXPECT_EQ(LightPulses(driver->World()), before + 1);
  EXPECT_FALSE(Screen().IsPlayingCommand());
  EXPECT_TRUE(Board().Map() == board);
  EXPECT_EQ(Board().CurrentNumber(), BigNum(2)) << "a refused drop keeps the current number";
}

// A refused column answers: its blocks shake, a short buzz plays, and the first refusal ever says
// why; with reduced motion only the shake is left out.
TEST_F(ScreenInput, ARefusedColumnShakesBuzzesAndTheFirstTimeSaysWhy) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    PlayOptions::SetReducedMotion(reduced);
    // The explanation is given once per store, so the key is cleared to make both passes of the
    // loop start as a first refusal.
    driver->World().Prefs().DeleteKey(StoredKeys::RefusedColumnTold);
    SetBoard({{{7, 2}, 4},
              {{6, 2}, 8},
              {{5, 2}, 4},
              {{4, 2}, 8},
              {{3, 2}, 4},
              {{2, 2}, 8},
              {{1, 2}, 4}});
    const int buzzes = ShotsOf(LaunchInput::kRefuseSound);
    const size_t toasts = ToastManager::GetInstance()->Toasts().size();
    // Digit keys count from 1, so Digit3 asks for the full column 2.
    driver->World().GetInput().KeyDown(engine::Key::Digit3);
    // Six frames stop in the middle of the shake, while the blocks are still away from their
    // cells.
    driver->World().Run(6, ScreenDriver::kFrame);
    EXPECT_EQ(ShotsOf(LaunchInput::kRefuseSound), buzzes + 1);
    const engine::Vec3 at = View(4, 2)->GetNode()->GetLocalPosition();
    // With full motion the block must be off its cell, with reduced motion exactly on it; the buzz
    // and the toast are expected in both passes.
    EXPECT_EQ(at != GameScreen::CellPosition(4, 2), !reduced) << "the column shakes";
    ASSERT_EQ(ToastManager::GetInstance()->Toasts().size(), toasts + 1);
    EXPECT_EQ(ToastManager::GetInstance()->Toasts().back()->text->GetText(),
              Language::GetText(LaunchInput::kRefusedText));
    // Once the shake is over the block must be back exactly on its cell, with no offset left
    // behind.
    Run(1.0);
    EXPECT_EQ(View(4, 2)->GetNode()->GetLocalPosition(), GameScreen::CellPosition(4, 2));

    driver->World().GetInput().KeyDown(engine::Key::Digit3);
    Run(0.5);
    EXPECT_EQ(ShotsOf(LaunchInput::kRefuseSound), buzzes + 2) << "every refusal buzzes";
    EXPECT_EQ(ToastManager::GetInstance()->Toasts().size(), toasts + 1) << "said only once";
    // Without this wait the toast of this pass could vanish during the next one and upset its
    // count.
    Run(3.0);  // the toast has gone
  }
}

TEST_F(ScreenInput, PressOnAColumnDropsThere) {
  SetBoard({});
  // Three different columns, so each number finds an empty column and lands in row 7 without
  // meeting an earlier one.
  for (int col : {0, 4, 1}) {
    const ScreenDriver::Move move = driver->PressColumn(col);
    EXPECT_EQ(move.col, col);
    EXPECT_EQ(move.row, 7);
  }
}

TEST_F(ScreenInput, DropIsIgnoredWhilePausedOrMoving) {
  SetBoard({});
  Board().Pause();
  EXPECT_EQ(driver->TapColumn(0).row, -1);
  Board().Resume();
  Launch().DropIntoColumn(0);
  // Taken after the first launch, since the model already holds that move while the views are
  // still playing it. The second call must add nothing to this state.
  const BoardModel::MapData during = Board().Map();
  Launch().DropIntoColumn(1);  // the first launch is still flying
  EXPECT_TRUE(Board().Map() == during);
  ASSERT_TRUE(driver->Settle());
  // Checked after settling as well: the ignored drop was not kept back to be played later.
  EXPECT_TRUE(Board().GetNumber(7, 1).IsZero());
}

struct PreviewCase {
  int col;
  int filledRows;  // cells of the column filled from row 7 down
  float y;         // expected ghost height
};

// GoogleTest prints the case through this when a test fails, in place of its raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) {
  *os << "column " << c.col << " with " << c.filledRows << " filled lands at y " << c.y;
}

class DragPreview : public ScreenInput, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(DragPreview, GhostShowsTheLandingRow) {
  const PreviewCase& c = GetParam();
  BoardModel& board = Board();
  board.InitMap();
  // Fills upward in count from row 7 with 4 and 8 in turn, so 3 cells give 4, 8, 4 in rows 7, 6
  // and 5. Neighbours differ from one another and from the current 2, which leaves nothing to
  // merge.
  for (int i = 0; i < c.filledRows; ++i)
    board.SetNumber(7 - i, c.col, BigNum(i % 2 == 0 ? 4 : 8));
  board.SetQueueSlot(2, BigNum(2));
  Screen().RefreshMap(false, true);

  engine::Input& input = driver->World().GetInput();
  // The press starts in a different column from the one under test, so the ghost has to follow the
  // pointer and not stay where the finger went down.
  const engine::Vec2 from = driver->CellPoint(4, c.col == 0 ? 1 : 0);
  const engine::Vec2 over = driver->CellPoint(3, c.col);
  input.PointerDown(from);
  input.PointerMove(over);
  Frame();
  engine::Node* ghost = Launch().dropGhost.Get();
  ASSERT_NE(ghost, nullptr);
  // Columns are 110 apart and centred on column 2: column 0 is at -220, column 2 at 0 and column 4
  // at 220.
  EXPECT_FLOAT_EQ(ghost->GetLocalPosition().x, 110.0f * static_cast<float>(c.col) - 220);
  EXPECT_FLOAT_EQ(ghost->GetLocalPosition().y, c.y);
  EXPECT_EQ(ghost->GetParent(), Screen().m_map);

  input.PointerUp(over);
  EXPECT_FALSE(Launch().dropGhost) << "a release over a column takes the ghost away";
}

// The first three heights follow 110 * row - 440: row 7 gives 330, row 4 gives 0 and row 1 gives
// -330. With seven cells filled the expected -550 is what the same formula gives for row -1, the
// row of a refused drop, and not the -440 of row 0.
INSTANTIATE_TEST_SUITE_P(Rows, DragPreview,
                         ::testing::Values(PreviewCase{0, 0, 330}, PreviewCase{3, 3, 0},
                                           PreviewCase{4, 6, -330}, PreviewCase{1, 7, -550}),
                         [](const auto& p) {
                           // Builds names such as Column3With3Filled; GoogleTest needs them unique
                           // and made of letters, digits and underscores.
                           return "Column" + std::to_string(p.param.col) + "With" +
                                  std::to_string(p.param.filledRows) + "Filled";
                         });

TEST_F(ScreenInput, ReleaseOutsideTheColumnsIsIgnored) {
  SetBoard({});
  engine::Input& input = driver->World().GetInput();
  // Inside the touch area, beyond the board's right edge.
  const engine::Vec2 outside = driver->CellPoint(4, 4) + engine::Vec2{70, 0};
  input.PointerDown(outside);
  input.PointerUp(outside);
  // The release must start no launch, so the screen is neither playing a command nor busy.
  EXPECT_FALSE(Screen().IsPlayingCommand());
  EXPECT_FALSE(driver->Screen().IsBusy());
}

TEST_F(ScreenInput, GhostCopiesTheCurrentNumber) {
  SetBoard({}, 64);
  engine::Input& input = driver->World().GetInput();
  input.PointerDown(driver->CellPoint(4, 0));
  input.PointerMove(driver->CellPoint(3, 2));
  Frame();
  ASSERT_NE(Launch().dropGhost.Get(), nullptr);
  auto* current = Screen().queueViews[GameScreen::kCurrentSlot]->GetComponent<BlockView>();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->number, BigNum(64));
  input.PointerUp(driver->CellPoint(3, 2));
}

using Guide = FirstGameTest;

TEST_F(Guide, FirstDropsGoToTheGuideColumnsAndThePanelComesAtTheFifth) {
  GameScreen& screen = Screen();
  EXPECT_FALSE(Board().IsFinishGuide());
  EXPECT_FALSE(screen.m_powerUpPanel->IsActiveSelf());
  EXPECT_TRUE(screen.GetComponent<FirstGameGuide>()->m_img_finger->GetNode()->IsActiveSelf());
  // Every tap below is on column 0. The guide sends the first three drops to columns 2, 2 and 3,
  // and from the fourth on the number goes where the player taps.
  const std::vector<int> expected = {2, 2, 3, 0, 0};
  for (std::size_t drop = 0; drop < expected.size(); ++drop) {
    const ScreenDriver::Move move = driver->TapColumn(0);
    EXPECT_EQ(move.col, expected[drop]) << "drop " << drop + 1;
    EXPECT_TRUE(move.settled);
    const bool panel = screen.m_powerUpPanel->IsActiveSelf();
    // The index counts from 0, so the panel comes with the fifth drop, one drop after the guide is
    // marked finished at the fourth.
    EXPECT_EQ(panel, drop == 4) << "drop " << drop + 1;
    EXPECT_EQ(Board().IsFinishGuide(), drop >= 3) << "drop " << drop + 1;
  }
  EXPECT_EQ(screen.GetComponent<FirstGameGuide>()->m_step, 4);
  const ScreenDriver::Move sixth = driver->TapColumn(1);
  EXPECT_EQ(sixth.col, 1);
  EXPECT_TRUE(screen.m_powerUpPanel->IsActiveSelf()) << "the panel stays from then on";
}

// The column cursor stays on the guided column, so Confirm always launches where the finger
// points; once the player chooses, it moves freely.
TEST_F(Guide, TheColumnCursorFollowsTheFinger) {
  GameScreen& screen = Screen();
  auto* keys = screen.GetNode()->GetComponent<ColumnKeys>();
  ASSERT_NE(keys, nullptr);
  engine::Input& input = screen.GetWorld().GetInput();
  // An attempt to move away before the first guided drop; the cursor must still be on column 2
  // when the loop looks.
  input.KeyDown(engine::Key::Left);
  driver->Run(0.1);
  for (int guided : {2, 2, 3}) {
    ASSERT_EQ(screen.GetComponent<LaunchInput>()->GuidedColumn(), guided);
    EXPECT_EQ(keys->CursorColumn(), guided);
    input.KeyDown(engine::Key::Right);  // refused: the cursor comes back
    driver->Run(0.1);
    EXPECT_EQ(keys->CursorColumn(), guided);
    input.KeyDown(engine::Key::Confirm);
    EXPECT_EQ(screen.GetComponent<LaunchInput>()->LastColumn(), guided);
    // The move has to finish before the guide can name its next column, which the next pass reads.
    ASSERT_TRUE(driver->Settle());
    driver->Run(0.1);
  }
  // -1 means that no column is guided and the choice is the player's.
  EXPECT_EQ(screen.GetComponent<LaunchInput>()->GuidedColumn(), -1);
  input.KeyDown(engine::Key::Left);
  driver->Run(0.1);
  // The cursor was left on column 3 by the last guided drop, so one step to the left, now
  // accepted, brings it to 2.
  EXPECT_EQ(keys->CursorColumn(), 2);
}

// Keys name their columns: during the guide only the column the finger points at launches, and
// when the player's own turn comes the finger goes.
TEST_F(Guide, KeysFollowTheFingerAndTheFingerGoesWhenThePlayerChooses) {
  GameScreen& screen = Screen();
  engine::Node* finger = screen.GetComponent<FirstGameGuide>()->m_img_finger->GetNode();
  for (int guided : {2, 2, 3}) {
    ASSERT_EQ(screen.GetComponent<LaunchInput>()->GuidedColumn(), guided);
    const BoardModel::MapData before = Board().Map();
    // Picks a column that is not guided: 0 while the finger is on 2, and 4 while it is on 3. A
    // refused key returns false and leaves the map as it was.
    EXPECT_FALSE(screen.GetComponent<LaunchInput>()->OnColumnKey(guided == 2 ? 0 : 4))
        << "a key for another column";
    EXPECT_EQ(Board().Map(), before);
    EXPECT_TRUE(screen.GetComponent<LaunchInput>()->OnColumnKey(guided));
    EXPECT_EQ(screen.GetComponent<LaunchInput>()->LastColumn(), guided);
    ASSERT_TRUE(driver->Settle());
    // The finger shows exactly while a column is guided, so it is gone after the third drop, when
    // GuidedColumn turns to -1.
    EXPECT_EQ(finger->IsActiveSelf(), screen.GetComponent<LaunchInput>()->GuidedColumn() >= 0);
  }
  EXPECT_EQ(screen.GetComponent<LaunchInput>()->GuidedColumn(), -1);
  EXPECT_EQ(screen.GetComponent<FirstGameGuide>()->m_txt_tips->Id(), "TXT_NO_50035");
  driver->Run(1.0);
  // Looked at again a second later, in case something brings the finger back after the move has
  // settled.
  EXPECT_FALSE(finger->IsActiveSelf()) << "the finger stays away on the player's turn";
  EXPECT_TRUE(screen.GetComponent<LaunchInput>()->OnColumnKey(0));
  EXPECT_EQ(screen.GetComponent<LaunchInput>()->LastColumn(), 0);
}

TEST_F(Guide, NoGhostDuringTheGuide) {
  engine::Input& input = driver->World().GetInput();
  input.PointerDown(driver->CellPoint(4, 0));
  input.PointerMove(driver->CellPoint(3, 2));
  Frame();
  // A drag from column 0 to column 2 like the one that shows a ghost in a normal game.
  EXPECT_FALSE(Launch().dropGhost);
  input.PointerUp(driver->CellPoint(3, 2));
}

TEST_F(Guide, FingerBouncesAndStopsAtALaunch) {
  engine::Node* finger = GameGuide().m_img_finger->GetNode();
  const engine::Vec3 rest = GameGuide().m_saveFingerPos;
  // The bounce has been running since the game opened: over a second it reaches both ends.
  float lowest = finger->GetLocalPosition().y;
  float highest = lowest;
  // Sixty frames are one second. The extremes are gathered frame by frame because the bounce may
  // be at any point when the test begins.
  for (int i = 0; i < 60; ++i) {
    driver->Frame();
    lowest = std::min(lowest, finger->GetLocalPosition().y);
    highest = std::max(highest, finger->GetLocalPosition().y);
    EXPECT_FLOAT_EQ(finger->GetLocalPosition().x, rest.x);
  }
  // The finger moves from its saved position to 10 below it and back. The tolerance of 1 allows
  // for frames that fall just beside an end.
  EXPECT_NEAR(lowest, rest.y - 10, 1.0f);
  EXPECT_NEAR(highest, rest.y, 1.0f);
  Launch().DropIntoColumn(0);
  // Hidden within the launch call itself, before another frame runs.
  EXPECT_FALSE(finger->IsActiveSelf());
  ASSERT_TRUE(driver->Settle());
  EXPECT_TRUE(finger->IsActiveSelf()) << "the guide shows the finger again once the move is over";
}

}  // namespace

namespace {

// What the window does: the home scene loaded between frames, the clock stepped by the window,
// and Play pressed on the game list.
TEST(GameScene, HomeSceneLoadedBetweenFramesLeadsIntoTheGameThroughPlay) {
  const QuietLog quietLog;
  engine::World world;
  // The game's parts are installed before the scene is loaded, as there is no fixture here to do
  // it.
  ScreenDriver::Install(world);
  ASSERT_TRUE(world.Scenes().LoadScene(shell::kHomeScene));
  world.Run(4);
  EXPECT_EQ(GameScreen::GetInstance(), nullptr) << "the home screen opens without a game";
  GameScreen* screen = ScreenDriver::PressPlay(world);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->GetNode()->IsActiveInHierarchy());
  EXPECT_NE(screen->queueViews[GameScreen::kCurrentSlot], nullptr) << "the current number is shown";
  // Asks for column 0, but in a fresh world the guide is still on, so the number is looked for in
  // column 2.
  screen->GetComponent<LaunchInput>()->DropIntoColumn(0);
  // Long enough for the launch to land, since this test has no driver to settle the move.
  world.RunFor(1.5);
  EXPECT_FALSE(BoardModel::GetInstance()->GetNumber(7, 2).IsZero()) << "the guide's first drop";
}

}  // namespace
