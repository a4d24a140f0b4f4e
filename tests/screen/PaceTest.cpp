/*
 * Checks that the pace options (animation speed, instant chains, reduced motion, input buffer)
 * change how a move is shown and how long it takes, but not its result. Options are stored through
 * PlayOptions and reach the running world once PaceSettings::Follow has been called; ApplyPace
 * does both for a case. The central test plays one seeded game at the plain pace and again at each
 * other pace, and compares boards, announcements and popups. The remaining tests time single
 * moves, look at what is on screen during a chain, press keys in mid-flight and go through the
 * guide of a first game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "core/Event.h"
#include "engine/Clock.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/PaceSettings.h"
#include "progress/PlayOptions.h"
#include "progress/PlayerProfile.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/GameScreen.h"
#include "shell/DialogStack.h"
#include "support/QuietLog.h"
#include "support/RunUntil.h"

namespace {

// The options a case plays with; the plain pace when not following them.
struct Pace {
  const char* name;
  int speed = 1;
  bool instant = false;
  bool reduced = false;
  // When false, the options are stored but the world isn't told to follow them, so the game must
  // still run at the plain pace.
  bool follow = true;
};

void PrintTo(const Pace& p, std::ostream* os) {
  *os << p.name;
}

// Stores the options first and follows them last, so the world takes up all of them at once. It
// needs a world to act on, so the driver must already exist.
void ApplyPace(const Pace& pace) {
  PlayOptions::SetAnimationSpeed(pace.speed);
  PlayOptions::SetInstantChains(pace.instant);
  PlayOptions::SetReducedMotion(pace.reduced);
  if (pace.follow) PaceSettings::Follow();
}

// What a greedy game looked like after each move and what it announced on the way, in order.
struct PlayedGame {
  // One line of text per move with board, queue, score, gems, level and experience, so that two
  // games can be compared move by move.
  std::vector<std::string> moves;
  std::vector<std::string> announced;
  std::vector<std::string> popups;  // as the player closed them
  std::vector<int> frames;          // per move
};

// Plays up to the given number of moves, in the column the driver's greedy choice names. The seed
// is fixed and the choice depends on the board, so two games can part only if the pace changed
// something in the game itself.
PlayedGame PlayGreedy(const Pace& pace, int moves) {
  ScreenDriver::Options options;
  options.seed = 7;
  options.finishGuide = true;
  ScreenDriver driver(options);
  ApplyPace(pace);
  PlayedGame game;
  // Keeps the subscriptions alive for the whole game. The callbacks write into game by reference,
  // and since this vector is declared after it, they end before game does.
  std::vector<core::Subscription> listening;
  listening.push_back(
      EventHub::GemsGained().Subscribe([&](int32_t n, bool, int32_t, AnimGemPosition) {
        game.announced.push_back("gems+" + std::to_string(n));
      }));
  listening.push_back(EventHub::AddExpHandle().Subscribe(
      [&](bool up) { game.announced.push_back(up ? "level up" : "exp"); }));
  listening.push_back(EventHub::OnRefreshTaskHandle().Subscribe(
      [&](int32_t id) { game.announced.push_back("task " + std::to_string(id)); }));
  listening.push_back(EventHub::AchievementsChanged().Subscribe(
      [&](int32_t id) { game.announced.push_back("badge " + std::to_string(id)); }));
  BoardModel& board = driver.Board();
  const PlayerProfile& profile = PlayerProfile::GetInstance();
  for (int i = 0; i < moves; ++i) {
    const int col = driver.GreedyColumn();
    // The game can end before all moves are played, when no column is left or the continue dialog
    // is up. The number of moves is therefore a result to be compared as well.
    if (col < 0 || ContinueDialog::GetInstance()) break;
    const ScreenDriver::Move move = driver.TapColumn(col);
    EXPECT_TRUE(move.settled) << pace.name << ": move " << i;
    // Counts the frames of the move alone; the time spent on closing popups below isn't part of
    // it.
    game.frames.push_back(move.frames);
    // Closing one popup can bring up the next, so this goes on until none is open, with 0.6 s
    // after each for the close and a possible successor. The names are recorded in the order of
    // closing.
    while (driver.DialogOpen()) {
      game.popups.push_back(DialogStack::GetInstance()->Top()->GetName());
      DialogStack::GetInstance()->Close();
      driver.Run(0.6);
    }
    // Popups can leave something still running, so the state is written down only when the screen
    // is at rest.
    driver.Settle();
    game.moves.push_back(BoardModel::MapToText(board.Map()) + " | " +
                         BoardModel::QueueToText(board.Queue()) + " | " + board.Score().ToString() +
                         " | gems " + std::to_string(profile.gemBalance) + " lv " +
                         std::to_string(profile.lv) + " exp " + std::to_string(profile.exp));
  }
  return game;
}

class SameGameAtEveryPace : public ::testing::TestWithParam<Pace> {
 protected:
  QuietLog quietLog;
};

// The options change how a move is shown, never what it does: the same seed and columns give
// the same boards, queue, score, gems and levels, announced in the same order, popups included.
TEST_P(SameGameAtEveryPace, BoardsAndAnnouncementsMatchThePlainGame) {
  constexpr int kMoves = 200;
  // Static, so the plain game is played once and shared by all the paces; it doesn't depend on the
  // parameter.
  static const PlayedGame plain = PlayGreedy({"plain", 1, false, false, false}, kMoves);
  // Guards against a comparison that proves little because the game ended after a few moves.
  ASSERT_GT(plain.moves.size(), 40u);
  // True if any announcement begins with the given text, so "task " matches every task id.
  auto announces = [&](const std::string& start) {
    return std::any_of(plain.announced.begin(), plain.announced.end(),
                       [&](const std::string& a) { return a.rfind(start, 0) == 0; });
  };
  ASSERT_TRUE(!plain.popups.empty() && announces("level up") && announces("task "))
      << "the game compared reaches popups, a level and tasks: "
      << ::testing::PrintToString(plain.announced);
  const PlayedGame paced = PlayGreedy(GetParam(), kMoves);
  // An assertion and not an expectation, because the loop below indexes both lists by the same i.
  ASSERT_EQ(paced.moves.size(), plain.moves.size());
  for (std::size_t i = 0; i < plain.moves.size(); ++i)
    ASSERT_EQ(paced.moves[i], plain.moves[i]) << "after move " << i;
  // Ends as the length of the common beginning of both lists, which is also the index of the first
  // difference.
  std::size_t same = 0;
  while (same < paced.announced.size() && same < plain.announced.size() &&
         paced.announced[same] == plain.announced[same])
    ++same;
  auto around = [same](const std::vector<std::string>& list) {
    std::string text;
    // Shows up to three entries on either side of the difference, with the differing one in
    // brackets: for same = 10, entries 7 to 13. The test for same > 3 keeps the unsigned
    // subtraction from wrapping around.
    for (std::size_t i = same > 3 ? same - 3 : 0; i < list.size() && i < same + 4; ++i)
      text += (i == same ? "[" : "") + list[i] + (i == same ? "] " : " ");
    return text;
  };
  EXPECT_TRUE(same == paced.announced.size() && same == plain.announced.size())
      << "the announcements part at " << same << " of " << plain.announced.size() << ": "
      << around(paced.announced) << " instead of " << around(plain.announced);
  EXPECT_EQ(paced.popups, plain.popups);
  int plainFrames = 0, pacedFrames = 0;
  for (std::size_t i = 0; i < plain.frames.size(); ++i) {
    plainFrames += plain.frames[i];
    pacedFrames += paced.frames[i];
  }
  // Only a followed higher speed or instant chains must save frames. Reduced motion by itself
  // isn't held to that, and options that aren't followed can't save any.
  if (GetParam().follow && (GetParam().speed > 1 || GetParam().instant)) {
    EXPECT_LT(pacedFrames, plainFrames);
  }
}

// The first case stores every option but doesn't follow them. The last one combines all three, so
// effects that show only together are covered too.
INSTANTIATE_TEST_SUITE_P(Paces, SameGameAtEveryPace,
                         ::testing::Values(Pace{"Stored4xNotFollowed", 4, true, true, false},
                                           Pace{"Speed1x", 1}, Pace{"Speed2x", 2},
                                           Pace{"Speed4x", 4}, Pace{"Instant", 1, true},
                                           Pace{"Instant4x", 4, true},
                                           Pace{"Reduced", 1, false, true},
                                           Pace{"Reduced4xInstant", 4, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- following the options

using PaceFollowing = ScreenTest;

// Uses one world in two states. Options set before Follow must leave it at the plain pace, Follow
// then applies what is stored, and from there on each change reaches the world without another
// call.
TEST_F(PaceFollowing, ChangesTakeEffectAtOnceAndOnlyInAWorldThatFollows) {
  engine::World& world = driver->World();
  PlayOptions::SetAnimationSpeed(4);
  PlayOptions::SetReducedMotion(true);
  PlayOptions::SetInstantChains(true);
  EXPECT_DOUBLE_EQ(world.GetClock().TimeScale(), 1) << "a world that does not follow: plain pace";
  EXPECT_FALSE(world.ReducedMotion());
  EXPECT_FALSE(PaceSettings::InstantChains());
  PaceSettings::Follow();
  EXPECT_DOUBLE_EQ(world.GetClock().TimeScale(), 4) << "the stored speed applies at the start";
  EXPECT_TRUE(world.ReducedMotion());
  EXPECT_TRUE(PaceSettings::InstantChains());
  PlayOptions::SetAnimationSpeed(2);
  PlayOptions::SetReducedMotion(false);
  EXPECT_DOUBLE_EQ(world.GetClock().TimeScale(), 2);
  EXPECT_FALSE(world.ReducedMotion());
  PlayOptions::SetAnimationSpeed(1);
  EXPECT_DOUBLE_EQ(world.GetClock().TimeScale(), 1);
}

// The speed is a scale on the world's clock, so a pause must hold against it and not be undone by
// the faster time.
TEST_F(PaceFollowing, PauseHoldsTheBoardAtFourTimesSpeed) {
  PlayOptions::SetAnimationSpeed(4);
  PaceSettings::Follow();
  SetBoard({});
  Board().Pause();
  Launch().DropIntoColumn(2);
  Run(2);
  EXPECT_FALSE(Screen().IsBusy());
  EXPECT_TRUE(Board().GetNumber(7, 2).IsZero()) << "no drop while paused";
  Board().Resume();
  // Row 7 is the first to fill, so landing there shows that the column was still empty and that
  // the drop tried during the pause hadn't been kept.
  EXPECT_EQ(driver->TapColumn(2).row, 7);
}

// --- the time of a move at each pace (frames of 1/60 s from the press to a still board)

struct MoveSeconds {
  double launch = 0;  // a launch six rows up (nothing merges)
  double chain = 0;   // a three-merge chain
};

// Times two fixed moves in a world of its own, so nothing is carried over from the pace measured
// before.
MoveSeconds TimeMoves(const Pace& pace) {
  ScreenDriver::Options options;
  options.seed = 7;
  options.finishGuide = true;
  ScreenDriver driver(options);
  ApplyPace(pace);
  // Replaces the whole board, so the second move doesn't depend on the first. The number to launch
  // is set to 2, and the coin is removed so that no payout mixes into the time. The refresh brings
  // the blocks on screen in line with the changed model.
  auto setBoard = [&](std::initializer_list<std::pair<std::pair<int, int>, double>> cells) {
    BoardModel& board = driver.Board();
    board.InitMap();
    for (const auto& [cell, value] : cells)
      board.SetNumber(cell.first, cell.second, BigNum(value));
    board.SetQueueSlot(2, BigNum(2));
    board.SetCoinCell(-1);
    driver.Screen().RefreshMap(false, true);
  };
  MoveSeconds seconds;
  // Row 7 holds a 4, so the 2 comes to rest six rows up without a merge.
  setBoard({{{7, 2}, 4}});
  const ScreenDriver::Move launch = driver.TapColumn(2);
  // Confirms the layout before its time is used; a merge or another landing row would make the
  // figure meaningless.
  EXPECT_EQ(launch.row, 6) << pace.name;
  seconds.launch = launch.frames * ScreenDriver::kFrame;
  // A 2 under a 2 under a 4 beside an 8: 2+2, 4+4, 8+8.
  setBoard({{{7, 0}, 8}, {{7, 1}, 4}, {{6, 1}, 2}});
  const ScreenDriver::Move chain = driver.TapColumn(1);
  EXPECT_EQ(chain.merges, 3) << pace.name;
  seconds.chain = chain.frames * ScreenDriver::kFrame;
  return seconds;
}

using MoveTime = SameGameAtEveryPace;

// Takes the fixture only for its quiet log. As a TEST_F it has no parameter, so GetParam must not
// be called here.
TEST_F(MoveTime, FollowsTheSpeedAndInstantChains) {
  const MoveSeconds plain = TimeMoves({"1x", 1});
  const MoveSeconds twice = TimeMoves({"2x", 2});
  const MoveSeconds fourfold = TimeMoves({"4x", 4});
  const MoveSeconds instant = TimeMoves({"instant", 1, true});
  const MoveSeconds instantFourfold = TimeMoves({"instant 4x", 4, true});
  // A frame is the unit, so each figure is good to about a frame.
  constexpr double kSlack = 2.5 / 60;
  EXPECT_GT(plain.launch, 1.2) << "a launch six rows up takes its time at the plain pace";
  EXPECT_NEAR(twice.launch, plain.launch / 2, kSlack);
  EXPECT_NEAR(fourfold.launch, plain.launch / 4, kSlack);
  EXPECT_NEAR(twice.chain, plain.chain / 2, kSlack);
  EXPECT_NEAR(fourfold.chain, plain.chain / 4, kSlack);
  EXPECT_NEAR(instant.launch, plain.launch, kSlack) << "a move without merges is not changed";
  // The merges and settles give way to one settle of kInstantSettleSeconds.
  EXPECT_LT(instant.chain, plain.chain - 0.3);
  EXPECT_NEAR(instantFourfold.chain, instant.chain / 4, kSlack);
}

// --- instant chains

using InstantChain = ScreenTest;

TEST_F(InstantChain, ShowsTheEndOfTheChainInOneShortSettle) {
  ApplyPace({"instant", 1, true});
  // The same three-merge board as in the timing above: 2+2 makes 4, 4+4 makes 8 and 8+8 makes 16.
  SetBoard({{{7, 0}, 8}, {{7, 1}, 4}, {{6, 1}, 2}});
  Launch().DropIntoColumn(1);
  std::vector<std::string> shownBoards;
  std::string badge;
  for (int frame = 0; frame < 600 && !driver->IsSettled(); ++frame) {
    Frame();
    const std::string shown = BoardModel::MapToText(Screen().Showing().board);
    // Adds a board only when it differs from the last one, so the list holds changes and not
    // frames. A merge shown on its own would add a third entry.
    if (shownBoards.empty() || shownBoards.back() != shown) shownBoards.push_back(shown);
    engine::Node* badgeNode = Screen().m_img_double->GetNode();
    if (badgeNode->IsActiveSelf())
      badge = badgeNode->Find("txt")->GetComponent<engine::Text>()->GetText();
  }
  ASSERT_TRUE(driver->IsSettled());
  // Before the drop, the landed 2, then at once the end of the chain.
  ASSERT_EQ(shownBoards.size(), 2u) << "no merge of the chain is shown on its own";
  EXPECT_EQ(shownBoards.back(), BoardModel::MapToText(Board().Map()));
  EXPECT_EQ(badge, "3") << "the combo badge counts the whole chain";
  // One sound for the whole chain; playing the merges one after another in silence would still
  // show up here.
  EXPECT_EQ(ShotsOf("sound_eff_clear_2"), 1);
  int made = -1;
  for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
    BlockView* view = Screen().blocks[static_cast<std::size_t>(cell)];
    // An empty cell has no view and counts as zero, so this catches both a block missing on screen
    // and one left over after the chain.
    EXPECT_EQ(view ? view->number : BigNum(), Board().GetNumber(cell)) << "cell " << cell;
    if (Board().GetNumber(cell) == BigNum(16)) made = cell;
  }
  ASSERT_GE(made, 0) << "2+2, 4+4 and 8+8 make a 16";
  // The block that holds the 16 was faded in by the settle. If the fade stopped short of its end,
  // the block would stay partly transparent on a board that counts as settled.
  auto* group = Screen()
                    .blocks[static_cast<std::size_t>(made)]
                    ->GetNode()
                    ->GetComponent<engine::FadingGroup>();
  ASSERT_NE(group, nullptr) << "the changed cell came in with the settle";
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1) << "the settle ends fully shown";
}

TEST_F(InstantChain, NewHighestPopupStillOpensAfterTheChain) {
  // Instant chains at four times the speed, the pace that leaves the least time between the merge
  // and the popup.
  ApplyPace({"instant", 4, true});
  SetBoard({{{7, 0}, 512}}, 512);
  Launch().DropIntoColumn(0);
  for (int i = 0; i < 600 && !driver->DialogOpen(); ++i)
    Frame();
  ASSERT_TRUE(driver->DialogOpen());
  auto* view = DialogStack::GetInstance()->Top()->GetComponentInChildren<BlockView>(true);
  ASSERT_NE(view, nullptr);
  // The popup must show the 1024 made by 512 + 512, which is higher than anything before it.
  EXPECT_EQ(view->number, BigNum(1024));
}

// --- the input buffer

struct BufferCase {
  const char* name;
  bool buffer;
  std::vector<int> pressedDuringTheMove;
  int launched;  // column of the second drop, -1 for none
};

void PrintTo(const BufferCase& c, std::ostream* os) {
  *os << c.name;
}

class InputBuffer : public ScreenTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(InputBuffer, LaunchesTheLastColumnChosenOnceTheBoardIsStill) {
  const BufferCase& c = GetParam();
  PlayOptions::SetInputBuffer(c.buffer);
  // A full row of 4s makes every drop come to rest in row 6, and neither the 2 nor the 8 can merge
  // with a 4. Row 6 therefore shows directly where a drop went.
  SetBoard({{{7, 0}, 4}, {{7, 1}, 4}, {{7, 2}, 4}, {{7, 3}, 4}, {{7, 4}, 4}});
  Board().SetQueueSlot(3, BigNum(8));  // the second number, so it lands without merging
  Launch().DropIntoColumn(2);
  // Still within the flight, as the assertion confirms; a key pressed on a still board would
  // launch at once and test nothing about the buffer.
  Run(0.3);
  ASSERT_TRUE(Screen().IsPlayingCommand());
  for (int column : c.pressedDuringTheMove)
    Launch().OnColumnKey(column);
  ASSERT_TRUE(driver->Settle());
  // The kept column is launched only after the board has come to rest. The short run lets that
  // second move begin, and the next Settle waits for its end.
  Run(0.1);
  ASSERT_TRUE(driver->Settle());
  for (int col = 0; col < GameScreen::kCols; ++col) {
    // Column 2 is left out because the first drop already fills row 6 there. For an expected -1 no
    // column matches, so every one of them must be free.
    const bool second = !Board().GetNumber(6, col).IsZero() && col != 2;
    EXPECT_EQ(second, col == c.launched) << "column " << col;
  }
  EXPECT_EQ(Launch().BufferedColumn(), -1);
}

// With the buffer off, the press is lost. With it on, one column is kept, and each new press
// replaces it: 4, 1, 0 launches column 0 alone.
INSTANTIATE_TEST_SUITE_P(Cases, InputBuffer,
                         ::testing::Values(BufferCase{"OffDropsThePress", false, {4}, -1},
                                           BufferCase{"OnLaunchesIt", true, {4}, 4},
                                           BufferCase{"LastOneWins", true, {4, 1, 0}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

using InputBufferAndPopups = ScreenTest;

TEST_F(InputBufferAndPopups, BufferedColumnIsForgottenWhenAPopupOpens) {
  PlayOptions::SetInputBuffer(true);
  // 512 + 512 makes the first 1024: the new-highest popup opens at the end of the move.
  SetBoard({{{7, 0}, 512}}, 512);
  Launch().DropIntoColumn(0);
  Run(0.2);
  Launch().OnColumnKey(3);
  // Shows that the press really was kept; otherwise its absence later on would prove nothing.
  EXPECT_EQ(Launch().BufferedColumn(), 3);
  for (int i = 0; i < 600 && !driver->DialogOpen(); ++i)
    Frame();
  ASSERT_TRUE(driver->DialogOpen());
  // The launcher needs a frame with the popup open to notice it and drop the kept column.
  Frame();
  EXPECT_EQ(Launch().BufferedColumn(), -1);
  DialogStack::GetInstance()->Close();
  // Time for a launch to happen after the close, if the column had been kept in spite of the
  // popup. Column 3 must then be empty in every row.
  Run(1);
  ASSERT_TRUE(driver->Settle());
  for (int row = 0; row < GameScreen::kRows; ++row)
    EXPECT_TRUE(Board().GetNumber(row, 3).IsZero()) << "row " << row;
}

// --- reduced motion on the board

using ReducedMotionBoard = ScreenTest;

TEST_F(ReducedMotionBoard, LaunchFadesInAtItsCellAndNothingPops) {
  ApplyPace({"reduced", 1, false, true});
  // Row 7 holds a 2 at column 3: the launched 2 lands below it and the pair merges.
  SetBoard({{{7, 3}, 2}});
  Launch().DropIntoColumn(3);
  // Two frames are enough for the launched block to exist, and few enough to meet it before its
  // fade is complete.
  Frame();
  Frame();
  engine::Node* launched = nullptr;
  for (engine::Node* child : Screen().m_map->GetChildren()) {
    auto* group = child->GetComponent<engine::FadingGroup>();
    // During the launch, the block in flight is recognised as the active one that isn't fully
    // opaque, since the resting blocks don't fade.
    if (child->IsActiveSelf() && child->GetComponent<BlockView>() && group && group->GetAlpha() < 1)
      launched = child;
  }
  ASSERT_NE(launched, nullptr) << "the launched block fades in";
  EXPECT_EQ(launched->GetLocalPosition(), GameScreen::CellPosition(6, 3))
      << "it appears where it lands, with no flight from the launcher";
  // Collects the largest scale that any block reaches in any frame. A pop would take it above 1,
  // even if the block were back at 1 by the end.
  float largest = 0;
  int frames = 0;
  for (; frames < 600 && !driver->IsSettled(); ++frames) {
    Frame();
    for (BlockView* view : Screen().blocks)
      if (view) largest = std::max(largest, view->GetNode()->GetLocalScale().x);
  }
  EXPECT_EQ(Board().GetNumber(7, 3), BigNum(4));
  EXPECT_FLOAT_EQ(largest, 1) << "the merged block does not pop";
  // For comparison, the launch to row 6 at the plain pace is expected to take more than 1.2 s.
  EXPECT_LT(frames * ScreenDriver::kFrame, 0.8) << "a fade is quicker than the flight";
}

TEST_F(ReducedMotionBoard, NewHighestOpensWithoutConfetti) {
  ApplyPace({"reduced", 1, false, true});
  SetBoard({{{7, 0}, 512}}, 512);
  Launch().DropIntoColumn(0);
  for (int i = 0; i < 600 && !driver->DialogOpen(); ++i)
    Frame();
  ASSERT_TRUE(driver->DialogOpen());
  // The confetti would be in the air by now, so an empty burst isn't simply one that has yet to
  // begin.
  Run(0.3);
  ASSERT_EQ(Steps().confettis.size(), 2u);
  for (engine::Node* confetti : Steps().confettis) {
    auto* burst = confetti->GetComponent<engine::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    // The burst still runs for its usual time, so a step that waits for it goes on as it would
    // with the paper showing.
    EXPECT_TRUE(burst->IsPlaying()) << "the burst keeps its time";
    EXPECT_TRUE(burst->Particles().empty()) << "but shows no paper";
  }
}

}  // namespace

namespace {

// A new player meets the pace where it matters: the first game's guide offers the speed, and a
// key pressed during a flight is kept without any setting.
TEST_F(FirstGameTest, TheGuideOffersTheSpeedAndAKeyPressedInFlightIsKept) {
  engine::Node* speed = GameGuide().guideSpeedButton;
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(speed->IsActiveInHierarchy());
  EXPECT_EQ(GameGuide().guideSpeedText->GetText(), "1\u00D7");
  engine::Input& input = driver->World().GetInput();
  // Each tap moves on to the next speed and 4 goes back to 1. The list ends on 2, so the drops
  // below are played at twice the speed.
  for (int expected : {2, 4, 1, 2}) {
    const engine::Vec2 at = speed->GetPosition().XY();
    input.PointerDown(at);
    input.PointerUp(at);
    Frame();
    EXPECT_EQ(PlayOptions::AnimationSpeed(), expected);
    EXPECT_EQ(GameGuide().guideSpeedText->GetText(), std::to_string(expected) + "\u00D7");
  }
  EXPECT_TRUE(PlayOptions::InputBuffer()) << "on for a new player";

  // The guide's drops: the second key comes while the first number flies.
  input.KeyDown(engine::Key::Digit3);
  Run(0.1);
  ASSERT_TRUE(Screen().IsPlayingCommand());
  // Pressed during the flight, so it has to wait in the buffer. The second 2 then meets the first
  // in the same column and makes the 4 checked below.
  input.KeyDown(engine::Key::Digit3);
  ASSERT_TRUE(driver->Settle());
  Run(0.2);
  ASSERT_TRUE(driver->Settle());
  EXPECT_EQ(Board().GetNumber(7, 2), BigNum(4)) << "both guided drops landed and merged";
  // Two more drops finish the guide, and the speed button must go away with it.
  for (int drop = 0; drop < 2; ++drop) {
    driver->TapColumn(0);
    driver->Settle();
  }
  EXPECT_FALSE(speed->IsActiveInHierarchy()) << "the guide is over";
}

}  // namespace
