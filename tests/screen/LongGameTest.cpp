#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/World.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/GameScreen.h"
#include "screen/LevelUp.h"
#include "shell/DialogStack.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using LongGame = ScreenTest;

// Every occupied cell has exactly one shown view with its number at its cell, and nothing else
// of the pool is left visible on the board.
void ExpectViewsMatchBoard(GameScreen& screen, const BoardModel& board, const std::string& when) {
  int occupied = 0;
  for (int index = 0; index < BoardModel::kCellCount; ++index) {
    const BigNum number = board.GetNumber(index);
    BlockView* view = screen.blocks[static_cast<std::size_t>(index)];
    if (number.IsZero()) {
      EXPECT_EQ(view, nullptr) << when << ": cell " << index << " is empty";
      continue;
    }
    ++occupied;
    ASSERT_NE(view, nullptr) << when << ": cell " << index << " has no view";
    EXPECT_EQ(view->number, number) << when << ": cell " << index;
    EXPECT_EQ(view->index, index) << when;
    EXPECT_TRUE(view->GetNode()->IsActiveSelf()) << when << ": cell " << index;
    EXPECT_EQ(view->GetNode()->GetParent(), screen.m_map) << when;
    EXPECT_EQ(view->GetNode()->GetLocalPosition(), GameScreen::CellPosition(index)) << when;
  }
  int shown = 0;
  for (engine::Node* child : screen.m_map->GetChildren())
    if (child->IsActiveSelf() && child->GetComponent<BlockView>()) ++shown;
  EXPECT_EQ(shown, occupied) << when << ": stray views on the board";
}

// A greedy game through eliminations and milestone popups (closed as they come) until the board
// is full: after every settled move the views agree with the model.
TEST_F(LongGame, ViewsFollowTheBoardThroughAWholeGame) {
  BoardModel& board = Board();
  int moves = 0;
  bool eliminated = false;
  for (; moves < 400; ++moves) {
    const int col = driver->GreedyColumn();
    if (col < 0) break;
    const ScreenDriver::Move move = driver->TapColumn(col);
    ASSERT_TRUE(move.settled) << "move " << moves << " never settled";
    if (ContinueDialog::GetInstance()) break;
    while (driver->DialogOpen()) {
      DialogStack::GetInstance()->Close();
      driver->Run(0.6);
    }
    ASSERT_TRUE(driver->Settle());
    driver->Run(0.25);  // the last pop of the target ends
    eliminated = eliminated || board.HighestReached() >= BigNum(1024);
    ExpectViewsMatchBoard(Screen(), board, "after move " + std::to_string(moves));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(moves, 30);
  EXPECT_TRUE(eliminated) << "the game reached the elimination threshold";
}

TEST_F(LongGame, AutoplayStopsAtTheFirstDialog) {
  // A greedy game levels up on its way and reaches its first 1024 well within 400 moves; each
  // popup ends the autoplay, and the game goes on once the level-up is confirmed.
  int played = 0;
  int levelUps = 0;
  while (played < 400) {
    played += driver->Autoplay(400 - played);
    ASSERT_TRUE(driver->DialogOpen());
    auto* levelUp = DialogStack::GetInstance()->Top()->GetComponent<LevelUp>();
    if (!levelUp) break;
    ++levelUps;
    levelUp->OnClickOK();
    driver->Run(0.6);
    ASSERT_FALSE(Board().IsPaused());
  }
  EXPECT_GT(levelUps, 0);
  EXPECT_GT(played, 30);
  EXPECT_LT(played, 400);
  EXPECT_GE(Board().HighestReached(), BigNum(1024));
}

TEST_F(LongGame, NewHighestNumberOpensThePopupWithConfetti) {
  // 512 + 512 makes the first 1024: a new highest number at the threshold.
  SetBoard({{{7, 0}, 512}}, 512);
  Launch().DropIntoColumn(0);
  for (int i = 0; i < 600 && !driver->DialogOpen(); ++i)
    Frame();
  ASSERT_TRUE(driver->DialogOpen());
  engine::Node* top = DialogStack::GetInstance()->Top();
  ASSERT_NE(top, nullptr);
  auto* view = top->GetComponentInChildren<BlockView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->number, BigNum(1024));
  ASSERT_EQ(Steps().confettis.size(), 2u);
  for (engine::Node* confetti : Steps().confettis)
    EXPECT_TRUE(confetti->IsActiveSelf());
  const float lasts = Steps().confettis[1]->GetComponent<engine::ParticleBurst>()->Duration();
  driver->Run(lasts + 0.1);
  for (engine::Node* confetti : Steps().confettis)
    EXPECT_FALSE(confetti->IsActiveSelf());
}

TEST_F(LongGame, PushRisesTowardTheRestingHeightAndNoFurther) {
  SetBoard({});
  engine::Node* map = Screen().m_map;
  map->SetLocalPosition({0, -300, 0});
  Screen().PushBoard(GameScreen::BoardPush::Landing);
  driver->Run(0.2);
  EXPECT_FLOAT_EQ(map->GetLocalPosition().y, -250);
  Screen().PushBoard(GameScreen::BoardPush::Merge);
  driver->Run(0.2);
  EXPECT_FLOAT_EQ(map->GetLocalPosition().y, -150);
  Screen().PushBoard(GameScreen::BoardPush::Continue);
  driver->Run(0.2);
  EXPECT_FLOAT_EQ(map->GetLocalPosition().y, 0) << "a continue's push stops at the resting height";
  EXPECT_FALSE(Screen().IsBusy());
  Screen().PushBoard(GameScreen::BoardPush::Landing);
  driver->Run(0.2);
  EXPECT_FLOAT_EQ(map->GetLocalPosition().y, 0);
}

}  // namespace

namespace {

// Closing and reopening the program finds the game as it was: board, queue and score, shown.
TEST(ScreenResume, ReopenedGameShowsTheSavedBoard) {
  const QuietLog quietLog;
  TempDir dir("upmerge-screen-resume");
  const std::string path = (dir / "prefs.sqlite3").string();
  BoardModel::MapData board{};
  BigNum score;
  std::vector<BigNum> queue;
  {
    ScreenDriver::Options options;
    options.prefsPath = path;
    options.seed = 11;
    options.finishGuide = true;
    ScreenDriver driver(options);
    driver.Autoplay(12);
    ASSERT_TRUE(driver.IsSettled());
    board = driver.Board().Map();
    score = driver.Board().Score();
    queue = driver.Board().Queue();
  }
  {
    engine::WorldOptions options;
    options.prefsPath = path;
    engine::World world(std::move(options));
    ScreenDriver driver(world);
    BoardModel& model = driver.Board();
    EXPECT_TRUE(model.Map() == board);
    EXPECT_EQ(model.Score(), score);
    EXPECT_EQ(model.Queue()[2], queue[2]);
    EXPECT_EQ(model.Queue()[3], queue[3]);
    ExpectViewsMatchBoard(driver.Screen(), model, "after reopening");
    auto* current = driver.Screen().queueViews[GameScreen::kCurrentSlot]->GetComponent<BlockView>();
    EXPECT_EQ(current->number, queue[2]);
  }
}

// The program closed while a chain is still animating (the store is all that is left) reopens
// on the settled board the chain ends with, never on one between a merge and its gravity.
TEST(ScreenResume, ClosedMidChainReopensOnTheSettledBoard) {
  const QuietLog quietLog;
  TempDir dir("upmerge-screen-midchain");
  const std::string path = (dir / "prefs.sqlite3").string();
  BoardModel::MapData settled{};
  {
    ScreenDriver::Options options;
    options.prefsPath = path;
    options.seed = 3;
    options.finishGuide = true;
    ScreenDriver driver(options);
    // 2 2 under a 4 under an 8: a drop of 2 into the middle column merges three times.
    BoardModel& model = driver.Board();
    model.InitMap();
    model.SetNumber(7, 2, BigNum(8));
    model.SetNumber(6, 2, BigNum(4));
    model.SetNumber(5, 1, BigNum(2));
    model.SetNumber(7, 1, BigNum(16));
    model.SetNumber(6, 1, BigNum(32));
    model.SetQueueSlot(2, BigNum(2));
    model.SaveGame();
    driver.Screen().RefreshMap(false, true);
    driver.Screen().GetComponent<LaunchInput>()->DropIntoColumn(2);
    ASSERT_TRUE(driver.Screen().IsPlayingCommand());
    driver.Run(0.4);  // mid-chain: the first merge is still sliding
    ASSERT_TRUE(driver.Screen().IsPlayingCommand());
    settled = model.Map();
  }
  engine::WorldOptions options;
  options.prefsPath = path;
  engine::World world(std::move(options));
  ScreenDriver driver(world);
  EXPECT_TRUE(driver.Board().Map() == settled);
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    bool gap = false;
    for (int row = BoardModel::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
      const bool empty = driver.Board().GetNumber(row, col).IsZero();
      EXPECT_FALSE(gap && !empty) << "a hole under a block in column " << col;
      gap = gap || empty;
    }
  }
  ExpectViewsMatchBoard(driver.Screen(), driver.Board(), "after reopening mid-chain");
}

}  // namespace
