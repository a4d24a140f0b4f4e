/*
 * Steps the game screen frame by frame and checks what the player sees of a move: when blocks
 * slide, which badge, score and crowns show, and where the coin goes. A test lays out the cells,
 * drops a number into a column and then either samples each frame or lets the driver run until the
 * screen is settled. Board() gives the state of the game, while View() and Shown() give what is on
 * screen, so a test can tell the two apart while an animation is playing. Times come from the
 * world's clock and are therefore exact only to about a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressRecord.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/HomeScreen.h"
#include "support/RunUntil.h"

namespace {

using MoveAnimation = ScreenTest;

// An L of four 2s whose target is the landing cell (6, 2): the far corner (7, 0) is three steps
// away, (6, 0) two and (6, 1) one.
TEST_F(MoveAnimation, LShapedGroupStartsItsBlocksOneTenthApart) {
  // The 16 at the top of column 2 makes the dropped 2 land at (6, 2). The 64 at (7, 1) closes the
  // short way, so the 2 at (7, 0) reaches the target only through (6, 0) and (6, 1).
  SetBoard({{{7, 0}, 2}, {{6, 0}, 2}, {{7, 1}, 64}, {{6, 1}, 2}, {{7, 2}, 16}});
  // Follows one block until it first leaves its start; a movedAt of -1 means it hasn't moved yet.
  // The node is held by a Ref, as it may be gone before the loop ends.
  struct Watched {
    engine::Ref<engine::Node> node;
    engine::Vec3 start;
    double movedAt = -1;
  };
  std::map<std::string, Watched> watched;
  // The nodes and their places are taken before the drop, because the cells no longer hold these
  // blocks afterwards.
  for (auto [name, row, col] : {std::tuple{"far", 7, 0}, {"middle", 6, 0}, {"near", 6, 1}}) {
    engine::Node* node = View(row, col)->GetNode();
    watched[name] = {node, node->GetLocalPosition()};
  }
  Launch().DropIntoColumn(2);
  double landedAt = -1;
  engine::World& world = driver->World();
  // Ends when the screen is settled, or after 240 frames, so a move that never finishes fails the
  // test instead of hanging it.
  for (int frame = 0; frame < 240 && !driver->IsSettled(); ++frame) {
    Frame();
    const double now = world.GetClock().Time();
    // The target shows its merged 8 as soon as the merge begins, before the others have reached
    // it, so this first sight of the 8 marks the start of the slides.
    if (landedAt < 0 && Screen().IsPlayingCommand() && Shown(6, 2) == BigNum(8)) landedAt = now;
    for (auto& [name, w] : watched) {
      engine::Node* node = w.node.Get();
      if (w.movedAt < 0 && node && node->GetLocalPosition() != w.start) w.movedAt = now;
    }
  }
  ASSERT_GE(landedAt, 0) << "the group never merged";
  const double frame = ScreenDriver::kFrame;
  // The farthest block leaves first and each nearer one a tenth later: 0, 0.1 and 0.2 s. Both
  // times of each difference are sampled once a frame, hence the tolerance of one and a half
  // frames.
  EXPECT_NEAR(watched["far"].movedAt - landedAt, 0.0, frame * 1.5);
  EXPECT_NEAR(watched["middle"].movedAt - watched["far"].movedAt, 0.1, frame * 1.5);
  EXPECT_NEAR(watched["near"].movedAt - watched["far"].movedAt, 0.2, frame * 1.5);
  // Four 2s make one 8 (x4) at the landing cell, packed up to the top.
  EXPECT_EQ(Board().GetNumber(7, 2), BigNum(16));
  EXPECT_EQ(Board().GetNumber(6, 2), BigNum(8));
  ASSERT_NE(View(6, 2), nullptr);
  EXPECT_EQ(View(6, 2)->number, BigNum(8));
  EXPECT_EQ(View(7, 0), nullptr);
  EXPECT_EQ(View(6, 0), nullptr);
  EXPECT_EQ(View(6, 1), nullptr);
}

TEST_F(MoveAnimation, PairSlidesAtOnceAndEndsInTwoTenths) {
  SetBoard({{{7, 3}, 2}});
  // Held by a Ref from before the drop, because the cell loses its view in the merge while the
  // test still asks about the block.
  engine::Ref<engine::Node> partner(View(7, 3)->GetNode());
  Launch().DropIntoColumn(3);
  // The landed 2 becomes the target at (6, 3); its partner above slides into it.
  ASSERT_TRUE(RunFramesUntil(
      [&] { Frame(); }, [&] { return Screen().IsPlayingCommand() && Shown(6, 3) == BigNum(4); },
      120, "the merge of the pair"));
  const double mergeAt = driver->World().GetClock().Time();
  // Taken in the frame in which the merge is first seen; a start delay like that of a larger group
  // would leave the block here one frame later.
  const engine::Vec3 start = partner->GetLocalPosition();
  Frame();
  EXPECT_NE(partner->GetLocalPosition(), start) << "a pair waits for nothing";
  driver->Run(0.2);
  EXPECT_FALSE(partner->IsActiveSelf()) << "the slid block is back in the pool";
  // The expected time has one frame added for the single Frame() above, which ran before the 0.2
  // s.
  EXPECT_NEAR(driver->World().GetClock().Time() - mergeAt, 0.2 + ScreenDriver::kFrame, 0.02);
  ASSERT_TRUE(driver->Settle());
  EXPECT_EQ(Board().GetNumber(7, 3), BigNum(4));
  EXPECT_FALSE(Screen().m_img_double->GetNode()->IsActiveSelf()) << "one merge shows no badge";
}

// The number of merges picks the board, and the badge is the text that must show at the end of the
// chain.
struct ChainCase {
  const char* name;
  int merges;
  std::string badge;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.name;
}

class ComboBadge : public MoveAnimation, public ::testing::WithParamInterface<ChainCase> {};

// A dropped 2 on a 2 under a 4 (and an 8 beside it): 2+2 makes a 4 that rises to the 4, their 8
// meets the 8.
TEST_P(ComboBadge, ChainShowsItsLength) {
  const ChainCase& c = GetParam();
  // Without the 8 the chain stops after 2+2 and 4+4. With it, the resulting 8 finds a partner and
  // makes a third merge.
  if (c.merges == 2)
    SetBoard({{{7, 1}, 4}, {{6, 1}, 2}});
  else
    SetBoard({{{7, 0}, 8}, {{7, 1}, 4}, {{6, 1}, 2}});
  engine::Node* badge = Screen().m_img_double->GetNode();
  std::string shown;
  int variantsSeen = 0;
  Launch().DropIntoColumn(1);
  for (int frame = 0; frame < 600 && !driver->IsSettled(); ++frame) {
    Frame();
    if (badge->IsActiveSelf()) {
      // Overwritten in each frame that shows the badge, so the text kept is that of the last merge
      // counted.
      shown = badge->Find("txt")->GetComponent<engine::Text>()->GetText();
      int active = 0;
      // The first six children are the badge's variants. The largest number active in one frame is
      // kept, so two showing together even briefly would be caught, and a result of 0 would mean
      // none ever showed.
      for (int i = 0; i < 6; ++i)
        active += badge->GetChild(i)->IsActiveSelf() ? 1 : 0;
      variantsSeen = std::max(variantsSeen, active);
    }
  }
  EXPECT_EQ(Screen().m_comboCount, c.merges);
  EXPECT_EQ(shown, c.badge);
  EXPECT_EQ(variantsSeen, 1) << "exactly one of the six variants shows";
}

INSTANTIATE_TEST_SUITE_P(Chains, ComboBadge,
                         ::testing::Values(ChainCase{"two", 2, "2"}, ChainCase{"three", 3, "3"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MoveAnimation, TargetUnderItsPartnerRisesIntoPlace) {
  // The landed 2 joins a 2 in the row above: the target is the landing cell, which then rises.
  SetBoard({{{7, 0}, 2}});
  driver->TapColumn(0);
  EXPECT_TRUE(driver->IsSettled());
  EXPECT_EQ(Board().GetNumber(7, 0), BigNum(4));
  EXPECT_TRUE(Board().GetNumber(6, 0).IsZero());
  ASSERT_NE(View(7, 0), nullptr);
  // The rise must end exactly on the cell's resting place, not merely near it.
  EXPECT_EQ(View(7, 0)->GetNode()->GetLocalPosition(), GameScreen::CellPosition(7, 0));
  EXPECT_FALSE(Screen().IsPlayingCommand());
}

// A 2 landing at the top beside a 2 merges into itself (the higher index); nothing falls, so the
// settle ends in the same step and the 4 then meets the 4 below its old partner at once.
TEST_F(MoveAnimation, SettleWithNothingMovingGoesStraightOn) {
  // The dropped 2 lands at (7, 1) between the other two. The pair becomes a 4 at (7, 1), which
  // merges with the 4 at (7, 2) into an 8 there. All of it happens in the top row, where nothing
  // can rise.
  SetBoard({{{7, 0}, 2}, {{7, 2}, 4}});
  Launch().DropIntoColumn(1);
  ASSERT_TRUE(RunFramesUntil(
      [&] { Frame(); }, [&] { return Screen().IsPlayingCommand() && Shown(7, 1) == BigNum(4); },
      120, "the first merge"));
  const double firstMerge = driver->World().GetClock().Time();
  ASSERT_TRUE(RunFramesUntil([&] { Frame(); }, [&] { return Shown(7, 2) == BigNum(8); }, 120,
                             "the second merge"));
  // The second merge starts as the first ends: 0.2 s, with no settle animation between them.
  EXPECT_NEAR(driver->World().GetClock().Time() - firstMerge, 0.2, 1.5 * ScreenDriver::kFrame);
  ASSERT_TRUE(driver->Settle());
  EXPECT_EQ(Screen().m_comboCount, 2);
}

struct ScoreCase {
  double score;
  const char* text;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << static_cast<long long>(c.score) << " shows " << c.text;
}

class ScoreBands : public MoveAnimation, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreBands, ScoreTextFollowsItsBand) {
  // Changing the score in the model doesn't update the label, so the screen is told to refresh it.
  Board().SetScore(BigNum(GetParam().score));
  Screen().RefreshScore(false);
  HomeScreen* home = driver->Home();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->ScoreLabel()->GetText(), GetParam().text);
  EXPECT_TRUE(home->ScoreLabel()->GetNode()->IsActiveInHierarchy());
}

// A round thousand is shortened, 1000 to "1K", while 1500 keeps all its digits as "1,500". 2500000
// is rounded to whole millions and shows "3M".
INSTANTIATE_TEST_SUITE_P(Bands, ScoreBands,
                         ::testing::Values(ScoreCase{999, "999"}, ScoreCase{1000, "1K"},
                                           ScoreCase{1500, "1,500"}, ScoreCase{2500000, "3M"}),
                         [](const auto& p) {
                           return "Score" + std::to_string(static_cast<long long>(p.param.score));
                         });

// One merge of 2+2 brings the score to 10, and the model and the text on screen have to agree on
// it.
TEST_F(MoveAnimation, MergeRaisesTheScoreOnScreen) {
  SetBoard({{{7, 2}, 2}});
  driver->TapColumn(2);
  EXPECT_EQ(Board().Score(), BigNum(10));
  EXPECT_EQ(Screen().shownScoreText, "10");
}

// The three values go into columns 0, 2 and 4 of the top row, and the flags say which of them must
// wear a crown.
struct CrownCase {
  const char* name;
  double a, b, c;
  bool crownA, crownB, crownC;
};

void PrintTo(const CrownCase& c, std::ostream* os) {
  *os << c.name;
}

class Crowns : public MoveAnimation, public ::testing::WithParamInterface<CrownCase> {};

TEST_P(Crowns, HighestBlocksAtTheThresholdWearOne) {
  const CrownCase& c = GetParam();
  // The empty columns between them keep equal values, such as the two 2048s, from being
  // neighbours.
  SetBoard({{{7, 0}, c.a}, {{7, 2}, c.b}, {{7, 4}, c.c}});
  Screen().SetCrowns();
  EXPECT_EQ(View(7, 0)->crown->IsActiveSelf(), c.crownA);
  EXPECT_EQ(View(7, 2)->crown->IsActiveSelf(), c.crownB);
  EXPECT_EQ(View(7, 4)->crown->IsActiveSelf(), c.crownC);
}

// A crown needs both conditions. The 1024 wears one when it is the highest but not below a 2048,
// and 512 gets none even as the highest, so the threshold lies above 512 and not above 1024.
INSTANTIATE_TEST_SUITE_P(
    Boards, Crowns,
    ::testing::Values(CrownCase{"TwoEqualHighest", 2048, 2048, 1024, true, true, false},
                      CrownCase{"OneHighest", 1024, 512, 256, true, false, false},
                      CrownCase{"BelowThreshold", 512, 512, 256, false, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MoveAnimation, LandingOnTheCoinGivesExactlyOneGem) {
  SetBoard({{{7, 0}, 8}});
  // The coin is placed in the model and then shown, two separate steps; without ShowCoin the image
  // wouldn't follow the new cell.
  Board().SetCoinCell(BoardModel::GetIndex(7, 4));
  Screen().ShowCoin();
  ASSERT_TRUE(Screen().m_img_coin->IsActiveSelf());
  EXPECT_EQ(Screen().m_img_coin->GetLocalPosition(), GameScreen::CellPosition(7, 4));
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  driver->TapColumn(4);
  driver->Run(2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems + 1);
  // -1 means there is no coin on the board.
  EXPECT_EQ(Board().CoinCell(), -1);
  EXPECT_FALSE(Screen().m_img_coin->IsActiveSelf());
  // The next landing elsewhere pays nothing.
  driver->TapColumn(3);
  driver->Run(2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems + 1);
}

// Column 0 holds a 4 over an 8 with the coin in the free cell under them. A 4 dropped into the
// empty column 1 takes the 4 away; the 8 rises and the coin follows it, then the 8s merge and
// the coin rises once more, to the top.
TEST_F(MoveAnimation, CoinRisesWhenTheBlocksAboveItAreCleared) {
  // The 4 after the cells is the number to be dropped. It lands at (7, 1) beside the 4 in column
  // 0, and the pair merges in column 1, the higher index.
  SetBoard({{{7, 0}, 4}, {{6, 0}, 8}}, 4);
  Board().SetCoinCell(BoardModel::GetIndex(5, 0));
  Screen().ShowCoin();
  driver->TapColumn(1);
  driver->Run(0.5);
  EXPECT_EQ(Board().GetNumber(7, 1), BigNum(16));
  EXPECT_TRUE(Board().GetNumber(7, 0).IsZero());
  // The coin started at row 5, moved to row 6 when the 8 rose, and to row 7 when that 8 left for
  // column 1. Model and image must both have followed.
  EXPECT_EQ(Board().CoinCell(), BoardModel::GetIndex(7, 0));
  EXPECT_EQ(Screen().m_img_coin->GetLocalPosition(), GameScreen::CellPosition(7, 0));
}

TEST_F(MoveAnimation, LandingReportsADroppedNumberAndEnablesUndo) {
  SetBoard({});
  EXPECT_FALSE(Screen().undoButton->IsInteractable());
  // The task may already have a count, so the drop is measured as an increase of one over this
  // value.
  const BigNum dropped = DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value;
  driver->TapColumn(0);
  EXPECT_TRUE(Screen().undoButton->IsInteractable());
  EXPECT_TRUE(Board().UndoCells()[7][0].IsZero()) << "the snapshot is the board before the drop";
  // The number that was launched is kept with the snapshot, since undoing the drop has to hand the
  // 2 back as well.
  EXPECT_EQ(Board().UndoCurrent(), BigNum(2));
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value, dropped + BigNum(1));
}

}  // namespace
