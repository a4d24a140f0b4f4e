/*
 * Steps an engine world frame by frame with reduced motion on and checks that animations lose
 * their movement but not their place in time. Punches and particle bursts show nothing yet last as
 * long as before, while flights jump to their end and fade in there. Tweens settle this when they
 * are made, so tests set the switch before creating them. The last test leaves that switch alone
 * and sets the clock's time scale, comparing waits in game time with waits in real time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Clock.h"
#include "engine/FadingGroup.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

using namespace engine;

namespace {

// The world's reduced-motion switch as the tween kinds and particle bursts honour it.
class ReducedMotionTest : public EngineFixture {
 protected:
  ReducedMotionTest() { world.SetReducedMotion(true); }

  // Made after the base class has built the world, but before the constructor body above turns
  // reduced motion on.
  Node* node = world.CreateNode("block");
};

// make starts a tween on the node, and read returns the one value that tween would swing, so a
// single test body serves the different kinds.
struct PunchCase {
  const char* name;
  std::function<Tween(Node*)> make;
  std::function<float(const Node*)> read;

  friend void PrintTo(const PunchCase& c, std::ostream* os) { *os << c.name; }
};

class StillPunches : public ReducedMotionTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(StillPunches, KeepTheirTimeButNotTheirSwing) {
  const PunchCase& c = GetParam();
  // Rotation and position start away from zero, so a punch that reset them would be noticed too.
  node->SetLocalRotation(10);
  node->SetLocalPosition({5, 6, 0});
  const float start = c.read(node);
  bool done = false;
  c.make(node).OnComplete([&] { done = true; });
  // At 60 frames a second 0.3 s is 18 frames: after 17 the tween is still running, and two more
  // leave a frame to spare for rounding.
  for (int i = 0; i < 17; ++i) {
    Step();
    EXPECT_FLOAT_EQ(c.read(node), start) << "frame " << i;
  }
  EXPECT_FALSE(done) << "a still punch lasts as long as its swing would";
  Step(2);
  EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StillPunches,
    ::testing::Values(PunchCase{"Rotation",
                                [](Node* n) {
                                  return DoPunchRotation(n, {0, 0, -40}, 0.3f);
                                },
                                [](const Node* n) { return n->GetLocalRotation(); }},
                      PunchCase{"Scale",
                                [](Node* n) {
                                  return DoPunchScale(n, {0.3f, 0.3f, 0}, 0.3f);
                                },
                                [](const Node* n) { return n->GetLocalScale().x; }},
                      PunchCase{"Position",
                                [](Node* n) {
                                  return DoPunchPosition(n, {24, 0, 0}, 0.3f, 12);
                                },
                                [](const Node* n) { return n->GetLocalPosition().x; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReducedMotionTest, PunchMadeWithFullMotionStillSwings) {
  // The switch is on again before the first frame, yet the punch swings: what counts is its state
  // when the tween was made.
  world.SetReducedMotion(false);
  DoPunchScale(node, {0.3f, 0.3f, 0}, 0.3f);
  world.SetReducedMotion(true);
  float highest = 1;
  for (int i = 0; i < 18; ++i) {
    Step();
    highest = std::max(highest, node->GetLocalScale().x);
  }
  EXPECT_GT(highest, 1.1f);
  EXPECT_FLOAT_EQ(node->GetLocalScale().x, 1);
}

TEST_F(ReducedMotionTest, FlightBecomesAShortFadeAtItsEnd) {
  bool started = false;
  bool done = false;
  Tween flight = DoLocalMove(node, {0, 600, 0}, 1.2f).AsFlight();
  flight.OnStart([&] { started = true; }).OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(flight.Duration(), Tween::kFlightFadeSeconds);
  Step();
  ASSERT_TRUE(started);
  // The whole 600 units are covered in the first frame; what remains of the flight is the fade.
  EXPECT_EQ(node->GetLocalPosition(), Vec3(0, 600, 0)) << "it appears where it was going";
  auto* group = node->GetComponent<FadingGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_GT(group->GetAlpha(), 0);
  EXPECT_LT(group->GetAlpha(), 0.2f);
  // Five frames in, the fade is unfinished; at ten it is complete. The fade therefore takes
  // between 5/60 and 10/60 of a second instead of 1.2.
  Step(4);
  EXPECT_FALSE(done);
  EXPECT_LT(group->GetAlpha(), 1);
  Step(5);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
  EXPECT_EQ(node->GetLocalPosition(), Vec3(0, 600, 0));
}

TEST_F(ReducedMotionTest, FadeCutShortGivesBackTheNodesOwnAlpha) {
  auto* group = node->AddComponent<FadingGroup>();
  // An alpha other than 1 shows that the fade gives back the node's own value and not full
  // opacity.
  group->SetAlpha(0.8f);
  DoMoveX(node, 300, 0.5f).AsFlight();
  Step(3);
  EXPECT_LT(group->GetAlpha(), 0.8f);
  KillTweens(node);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0.8f);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 300);
}

TEST_F(ReducedMotionTest, SequenceWithAFlightKeepsItsOrderInLessTime) {
  std::vector<std::string> order;
  Sequence s = Sequence::Create();
  s.Append(DoLocalMoveY(node, 500, 1.0f).AsFlight());
  s.AppendCallback([&] { order.push_back("landed"); });
  s.Append(DoScale(node, 2, 0.1f));
  s.AppendCallback([&] { order.push_back("grown"); });
  EXPECT_NEAR(s.Duration(), Tween::kFlightFadeSeconds + 0.1f, 1e-5);
  // Ten frames cover the fade and six the 0.1 s scale. At full length the sequence would need 66.
  Step(16);
  EXPECT_EQ(order, (std::vector<std::string>{"landed", "grown"}));
  EXPECT_FLOAT_EQ(node->GetLocalPosition().y, 500);
  EXPECT_FLOAT_EQ(node->GetLocalScale().x, 2);
}

TEST_F(ReducedMotionTest, OnlyMovesFlyAndOnlyWhenTheSwitchIsOn) {
  Tween grow = DoScale(node, 2, 0.5f).AsFlight();
  EXPECT_FLOAT_EQ(grow.Duration(), 0.5f) << "a scale is no flight";
  world.SetReducedMotion(false);
  Tween move = DoLocalMoveX(node, 100, 0.5f).AsFlight();
  EXPECT_FLOAT_EQ(move.Duration(), 0.5f);
  Step(3);
  // With the switch off the move is partway after 3 of its 30 frames, and no fading group was
  // added.
  EXPECT_GT(node->GetLocalPosition().x, 0);
  EXPECT_LT(node->GetLocalPosition().x, 100);
  EXPECT_EQ(node->GetComponent<FadingGroup>(), nullptr);
}

TEST_F(ReducedMotionTest, FlightMarkedInsideASequenceIsRefused) {
  Sequence s = Sequence::Create();
  Tween move = DoLocalMoveX(node, 100, 0.5f);
  s.Append(move);
  // The sequence has already taken the tween in with its 0.5 s, so shortening it now is refused
  // with an error and the length stays.
  move.AsFlight();
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  EXPECT_FALSE(errors.empty());
}

TEST_F(ReducedMotionTest, BurstKeepsItsTimeWithoutAParticle) {
  ParticleBurst::Settings settings;
  settings.count = 30;
  settings.emitDuration = 0.2f;
  settings.lifetime = 0.5f;
  auto* burst = node->AddComponent<ParticleBurst>(settings);
  Step();
  burst->Play();
  // Emission and lifetime add up to 0.7 s, or 42 frames: the burst still plays at 40 and has ended
  // by 45.
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_TRUE(burst->Particles().empty()) << "frame " << i;
    EXPECT_TRUE(burst->IsPlaying()) << "frame " << i;
  }
  Step(5);
  EXPECT_FALSE(burst->IsPlaying());
  world.SetReducedMotion(false);
  burst->Play();
  Step(3);
  EXPECT_FALSE(burst->Particles().empty());
}

TEST_F(ReducedMotionTest, HiddenBurstDrawsAsMuchChanceAsAShownOne) {
  // The world's source seeds the next games: the motion option must not move it.
  auto drawAfterBurst = [this](bool reduced) {
    world.SetReducedMotion(reduced);
    // Both runs start from the same seed, so the next bits agree only if the hidden burst left the
    // source where the shown one did.
    world.GetRandom().Seed(99);
    ParticleBurst::Settings settings;
    settings.emitDuration = 0.3f;
    auto* burst = node->AddComponent<ParticleBurst>(settings);
    Step();
    burst->Play();
    Step(40);
    EXPECT_EQ(burst->Particles().empty(), reduced);
    burst->Destroy();
    Step();
    return world.GetRandom().NextBits();
  };
  const auto shown = drawAfterBurst(false);
  EXPECT_EQ(drawAfterBurst(true), shown);
}

// --- the time scale as the animation speed: game time runs faster, real time does not

using AnimationSpeedTest = EngineFixture;

TEST_F(AnimationSpeedTest, FourTimesSpeedEndsGameWaitsInAQuarterOfTheFrames) {
  world.GetClock().SetTimeScale(4);
  int frame = 0;
  // -1 stands for a callback that has not run, so one that never fires cannot match an expected
  // frame.
  int gameFrames = -1;
  int realFrames = -1;
  int tweenFrames = -1;
  // The coroutine reaches its captures through the lambda object, so the lambda must outlive it.
  // Being a named local, it lasts until the test ends.
  auto game = [&]() -> Routine {
    co_await Wait(1.0);
    gameFrames = frame;
  };
  auto real = [&]() -> Routine {
    co_await WaitRealtime(1.0);
    realFrames = frame;
  };
  world.Routines().Start(game());
  world.Routines().Start(real());
  DelayedCall(1.0f, [&] { tweenFrames = frame; });
  // The callbacks read this loop variable as the current frame. At four times speed a game second
  // takes 60 / 4 = 15 frames and a real one still 60, so 70 frames cover both.
  for (frame = 1; frame <= 70; ++frame)
    Step();
  EXPECT_EQ(gameFrames, 15);
  EXPECT_EQ(tweenFrames, 15);
  EXPECT_EQ(realFrames, 60);
  EXPECT_NEAR(world.GetClock().RealTime(), 70 * kFrame, 1e-9);
  EXPECT_NEAR(world.GetClock().Time(), 4 * 70 * kFrame, 1e-9);
}

}  // namespace
