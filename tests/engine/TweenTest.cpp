/*
 * Runs tweens and sequences on a hand-stepped clock and checks positions, callbacks and live
 * counts at chosen frames. The timing rests on the fixture's Step: twelve default steps finish a
 * 0.2 s tween, so one step is 1/60 s, while the tables pass 0.05 s to make the same tween last
 * four steps. Tests create tweens through the Do... functions or a Sequence, step the world, then
 * read the node back. The two parameterised tables hold loop and timeline cases as data, and the
 * single tests cover node lifetime, killing, reverse play, time scale and the counts kept by the
 * tween manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/TweenAnimation.h"
#include "engine/TweenManager.h"

using namespace engine;

namespace {

// gtest builds a fresh fixture object for each test, so tweens from one test cannot reach the next
// one's node.
class TweenTest : public EngineFixture {
 protected:
  // The initialiser uses world, which belongs to the base class and is therefore already
  // constructed.
  Node* node = world.CreateNode("block");
  float X() const { return node->GetLocalPosition().x; }
  float Y() const { return node->GetLocalPosition().y; }
};

// --- exact timing on the clock

std::string EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::OutBounce:
      return "OutBounce";
    default:
      // These strings become part of the test names, which gtest wants unique and free of
      // punctuation. The number keeps an ease without a case of its own distinguishable.
      return "Ease" + std::to_string(static_cast<int>(ease));
  }
}

}  // namespace

// gtest looks for the printer of an engine type in engine's namespace.
namespace engine {
static void PrintTo(Ease ease, std::ostream* os) {
  *os << EaseName(ease);
}
}  // namespace engine

namespace {

class MoveTiming : public TweenTest, public ::testing::WithParamInterface<Ease> {};

// At 1/60 s a frame, eleven frames make about 0.183 s and the twelfth reaches 0.2 s. The early
// check only asks that the node is not exactly on the target, because an ease that overshoots may
// already have gone past it.
TEST_P(MoveTiming, EndsAtTargetOnTheFrameThatCrossesItsDuration) {
  int completions = 0;
  DoLocalMove(node, {100, -40, 0}, 0.2f).SetEase(GetParam()).OnComplete([&] { ++completions; });
  for (int frame = 1; frame <= 11; ++frame) {
    Step();
    EXPECT_NE(node->GetLocalPosition(), (Vec3{100, -40, 0})) << "frame " << frame;
    EXPECT_EQ(completions, 0);
  }
  Step();
  EXPECT_EQ(node->GetLocalPosition(), (Vec3{100, -40, 0}));
  EXPECT_EQ(completions, 1);
  // Half a second more shows that the end is final: the callback does not repeat and the position
  // does not drift.
  Step(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(node->GetLocalPosition(), (Vec3{100, -40, 0}));
  EXPECT_FALSE(IsTweening(node));
}

// The last argument names each case after its ease, so a failure shows up under OutBack and not
// under an index.
INSTANTIATE_TEST_SUITE_P(Eases, MoveTiming,
                         ::testing::Values(Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack,
                                           Ease::InOutQuint, Ease::OutBounce),
                         [](const auto& p) { return EaseName(p.param); });

// A tween made inside a frame counts from that moment, not from the frame's start.
class Spawner : public Component {
 public:
  int frame = 0;
  int completedAt = -1;
  void Update(float) override {
    // The callback captures this, so the component has to live as long as the tween can still
    // complete. It records the value of frame at that moment, not the value at creation.
    if (++frame == 3) DoLocalMoveX(GetNode(), 50, 0.2f).OnComplete([this] { completedAt = frame; });
  }
};

// The tween is made in frame 3 and needs twelve full frames, so it ends in frame 15. Were the rest
// of frame 3 counted, it would end in frame 14. Reading 15 also shows that Update has run before
// the tween completes within the same step.
TEST_F(TweenTest, MadeDuringUpdateCompletesDurationAfterItsCreation) {
  auto* spawner = node->AddComponent<Spawner>();
  Step(14);
  EXPECT_EQ(spawner->completedAt, -1);
  Step();
  EXPECT_EQ(spawner->completedAt, 15);
  EXPECT_FLOAT_EQ(X(), 50);
}

// The node is moved to 60 after the tween is made but before it first runs. Half of 0.2 s then
// gives 60 + (100 - 60) / 2 = 80; a start value taken at creation would give 50.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  Tween t = DoLocalMoveX(node, 100, 0.2f).SetEase(Ease::Linear);
  node->SetLocalPosition({60, 0, 0});
  Step(6);
  EXPECT_NEAR(X(), 80, 1e-3);
}

// In steps of 0.05 s the delay fills steps 1 and 2 and the movement steps 3 to 6. OnStart runs as
// the delay ends, with x still 0. Step 3 is a quarter of the way at 25, step 5 is at three
// quarters and not complete, and step 6 ends it at 0.3 s.
TEST_F(TweenTest, DelayHoldsTheStartAndShiftsCompletion) {
  int started = 0, completed = 0;
  DoLocalMoveX(node, 100, 0.2f)
      .SetEase(Ease::Linear)
      .SetDelay(0.1f)
      .OnStart([&] { ++started; })
      .OnComplete([&] { ++completed; });
  Step(1, 0.05);
  EXPECT_EQ(started, 0);
  Step(1, 0.05);
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(X(), 0);
  Step(1, 0.05);
  EXPECT_NEAR(X(), 25, 1e-3);
  Step(2, 0.05);
  EXPECT_EQ(completed, 0);
  Step(1, 0.05);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(X(), 100);
}

// --- lifetime bound to the node

TEST_F(TweenTest, TargetDestroyedMidTweenGetsNoCallback) {
  int updates = 0, completions = 0, kills = 0;
  DoLocalMove(node, {100, 0, 0}, 0.2f)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completions; })
      .OnKill([&] { ++kills; });
  Step(5);
  // Updates did run while the node lived, so the count is saved here and compared later instead of
  // being expected to be zero.
  const int updatesBefore = updates;
  node->Destroy();
  Step(30);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  // Losing the target drops the tween silently. OnKill stays quiet too, unlike after an explicit
  // Kill(), so cleanup code must not rely on it when a node is destroyed.
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(world.Tweens().Count(), 0);
}

// Only the parent is destroyed. One tween targets the child node and the other a component on it,
// so both kinds of target have to be released through the tree.
TEST_F(TweenTest, DestroyingTheParentEndsTheChildsTweensAndFades) {
  Node* child = node->CreateChild("child");
  auto* image = child->AddComponent<Image>();
  int calls = 0;
  DoScale(child, 2.0f, 0.3f).OnComplete([&] { ++calls; });
  DoFade(image, 0.0f, 0.3f).OnComplete([&] { ++calls; });
  Step(3);
  node->Destroy();
  Step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(world.Tweens().Count(), 0);
}

// SetTarget ties the whole sequence to the node, including the callback at 0.2 s that does not
// touch the node itself. The handle s remains usable afterwards and simply reports that it is
// inactive.
TEST_F(TweenTest, SequenceBoundToItsTargetDiesWithIt) {
  int calls = 0;
  Sequence s = Sequence::Create();
  s.Append(DoLocalMoveX(node, 100, 0.2f))
      .AppendCallback([&] { ++calls; })
      .SetTarget(node)
      .OnComplete([&] { ++calls; });
  Step(3);
  node->Destroy();
  Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.IsActive());
}

// --- loops

struct Checkpoint {
  // Counted from the start of the tween, not from the previous checkpoint, so the entries of a
  // case must be in ascending order.
  int step;
  float x;
};
struct LoopCase {
  const char* name;
  // Number of passes in total; -1 repeats without end.
  int loops;
  LoopType type;
  std::vector<Checkpoint> checkpoints;  // x after that many steps of 0.05 s
  int completions;                      // after the last checkpoint
  // Ends of single passes, the last one included, so a finished tween of two loops has 2 here and
  // 1 in completions.
  int stepCompletions;
  bool activeAtEnd;
};

// Without a printer gtest would show the parameter as raw bytes in its messages.
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// One pass lasts 0.2 s, which is four steps of 0.05 s, each worth 25 units with the linear ease.
TEST_P(Loops, FollowTheirType) {
  const LoopCase& c = GetParam();
  int completions = 0, steps = 0;
  Tween t = DoLocalMoveX(node, 100, 0.2f)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type)
                .OnStepComplete([&] { ++steps; })
                .OnComplete([&] { ++completions; });
  int done = 0;
  for (const Checkpoint& cp : c.checkpoints) {
    // Checkpoints are absolute, so only the difference is stepped: from checkpoint 5 to 8 that is
    // three steps.
    Step(cp.step - done, 0.05);
    done = cp.step;
    EXPECT_NEAR(X(), cp.x, 1e-3) << c.name << " after " << cp.step << " steps";
  }
  EXPECT_EQ(completions, c.completions) << c.name;
  EXPECT_EQ(steps, c.stepCompletions) << c.name;
  EXPECT_EQ(t.IsActive(), c.activeAtEnd) << c.name;
}

// A step that lands on the end of a pass shows the end value, not the start of the next pass:
// "forever" is at 100 after 100 steps (25 passes) and at 25 one step later. An even number of yoyo
// passes ends at 0, an odd number at 100. Incremental starts its second pass where the first
// ended, so step 5 gives 125.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(
        LoopCase{
            "restart2", 2, LoopType::Restart, {{1, 25}, {4, 100}, {5, 25}, {8, 100}}, 1, 2, false},
        LoopCase{
            "yoyo2", 2, LoopType::Yoyo, {{2, 50}, {4, 100}, {5, 75}, {8, 0}, {12, 0}}, 1, 2, false},
        LoopCase{"yoyo3", 3, LoopType::Yoyo, {{6, 50}, {8, 0}, {10, 50}, {12, 100}}, 1, 3, false},
        LoopCase{
            "incremental2", 2, LoopType::Incremental, {{4, 100}, {5, 125}, {8, 200}}, 1, 2, false},
        LoopCase{"forever", -1, LoopType::Restart, {{100, 100}, {101, 25}}, 0, 25, true},
        LoopCase{"foreverYoyo", -1, LoopType::Yoyo, {{6, 50}, {400, 0}, {402, 50}}, 0, 100, true}),
    [](const auto& p) { return std::string(p.param.name); });

// --- sequences

struct SequenceCase {
  const char* name;
  // Builds the sequence on the given node. A callback reports itself by pushing into the vector,
  // which belongs to the test and outlives the stepping.
  std::function<Sequence(Node*, std::vector<int>&)> build;
  std::vector<std::tuple<int, float, float>> checkpoints;  // step of 0.05 s, x, y
  // One entry per run: a callback that a yoyo passes in both directions appears twice, as in {4,
  // 12}.
  std::vector<int> callbacksAt;  // step at which each callback (id = index) ran
  int completeAt;                // step at which OnComplete ran, -1 never
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.name;
}

class Sequences : public TweenTest, public ::testing::WithParamInterface<SequenceCase> {};

// The timeline is stepped one frame at a time so that the exact step of each callback can be
// noted. OnComplete captures step by reference, and because step is also the loop variable,
// completedAt receives the step being played.
TEST_P(Sequences, PlaceTweensAndCallbacksOnTheTimeline) {
  const SequenceCase& c = GetParam();
  std::vector<int> calls;
  int step = 0, completedAt = -1;
  std::vector<int> callbackSteps;
  Sequence s = c.build(node, calls);
  s.OnComplete([&] { completedAt = step; });
  size_t seen = 0;
  // Every case needs at least one checkpoint, since back() on an empty vector is undefined.
  const int last = std::get<0>(c.checkpoints.back());
  // Four steps past the last checkpoint give a late or repeated callback the chance to show up in
  // the comparison below.
  for (step = 1; step <= last + 4; ++step) {
    Step(1, 0.05);
    // New entries since the last step are stamped with the current one; two callbacks in the same
    // step would give that step twice.
    for (; seen < calls.size(); ++seen)
      callbackSteps.push_back(step);
    for (auto [at, x, y] : c.checkpoints)
      if (at == step) {
        EXPECT_NEAR(X(), x, 1e-3) << c.name << " step " << step;
        EXPECT_NEAR(Y(), y, 1e-3) << c.name << " step " << step;
      }
  }
  EXPECT_EQ(callbackSteps, c.callbacksAt) << c.name;
  EXPECT_EQ(completedAt, c.completeAt) << c.name;
}

// Four steps of 0.05 s from start to end, so half the distance is covered after two. The expected
// numbers in the table below count on this.
Tween MoveX(Node* n, float x) {
  return DoLocalMoveX(n, x, 0.2f).SetEase(Ease::Linear);
}
Tween MoveY(Node* n, float y) {
  return DoLocalMoveY(n, y, 0.2f).SetEase(Ease::Linear);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sequences,
    ::testing::Values(
        SequenceCase{"append",
                     [](Node* n, std::vector<int>&) {
                       // Y waits until X has finished at step 4, so at step 6 it is halfway, at
                       // 25.
                       Sequence s = Sequence::Create();
                       s.Append(MoveX(n, 100)).Append(MoveY(n, 50));
                       return s;
                     },
                     {{2, 50, 0}, {4, 100, 0}, {6, 100, 25}, {8, 100, 50}},
                     {},
                     8},
        SequenceCase{"insertAtTime",
                     [](Node* n, std::vector<int>&) {
                       // The second tween starts at 0.1 s, which is step 2, while the first is
                       // still moving. They overlap up to step 4, and the sequence ends with the
                       // later one at step 6.
                       Sequence s = Sequence::Create();
                       s.Insert(0, MoveX(n, 100)).Insert(0.1f, MoveY(n, 50));
                       return s;
                     },
                     {{2, 50, 0}, {4, 100, 25}, {6, 100, 50}},
                     {},
                     6},
        SequenceCase{"intervalAndCallbacks",
                     [](Node* n, std::vector<int>& calls) {
                       // The callback at time 0 runs in the first step and takes up no time. X
                       // fills steps 1 to 4, the interval runs to step 6 where the second callback
                       // sits, and Y ends at step 10.
                       Sequence s = Sequence::Create();
                       s.InsertCallback(0, [&calls] { calls.push_back(0); })
                           .Append(MoveX(n, 100))
                           .AppendInterval(0.1f)
                           .AppendCallback([&calls] { calls.push_back(1); })
                           .Append(MoveY(n, 50));
                       return s;
                     },
                     {{4, 100, 0}, {6, 100, 0}, {8, 100, 25}, {10, 100, 50}},
                     {1, 6},
                     10},
        SequenceCase{"join",
                     [](Node* n, std::vector<int>&) {
                       // Join starts Y together with the tween appended just before it, so the
                       // length stays at four steps instead of eight.
                       Sequence s = Sequence::Create();
                       s.Append(MoveX(n, 100)).Join(MoveY(n, 50));
                       return s;
                     },
                     {{2, 50, 25}, {4, 100, 50}},
                     {},
                     4},
        SequenceCase{"restartLoopsRelative",
                     [](Node* n, std::vector<int>&) {
                       // Relative targets are offsets: down 10, then back up 10, for a net change
                       // of 0 in eight steps. The second pass therefore repeats the first, with
                       // step 9 at -2.5 just like step 1.
                       Sequence s = Sequence::Create();
                       s.Append(DoLocalMoveY(n, -10, 0.2f).SetEase(Ease::Linear).SetRelative())
                           .Append(DoLocalMoveY(n, 10, 0.2f).SetEase(Ease::Linear).SetRelative())
                           .SetLoops(2);
                       return s;
                     },
                     {{2, 0, -5}, {4, 0, -10}, {6, 0, -5}, {9, 0, -2.5f}, {16, 0, 0}},
                     {},
                     16},
        SequenceCase{
            "yoyoLoops",
            [](Node* n, std::vector<int>& calls) {
              // The second pass retraces the first: Y goes back in steps 9 to 12, the callback is
              // crossed again at step 12, and X returns to 0 by step 16.
              Sequence s = Sequence::Create();
              s.Append(MoveX(n, 100))
                  .AppendCallback([&calls] { calls.push_back(0); })
                  .Append(MoveY(n, 50))
                  .SetLoops(2, LoopType::Yoyo);
              return s;
            },
            {{4, 100, 0}, {8, 100, 50}, {10, 100, 25}, {12, 100, 0}, {14, 50, 0}, {16, 0, 0}},
            {4, 12},
            16},
        SequenceCase{"delayedChildAndPrependInterval",
                     [](Node* n, std::vector<int>&) {
                       // The child's own delay and the prepended interval add up to 0.2 s, so
                       // nothing moves before step 4 and the end shifts from step 4 to step 8.
                       Sequence s = Sequence::Create();
                       s.Append(MoveX(n, 100).SetDelay(0.1f)).PrependInterval(0.1f);
                       return s;
                     },
                     {{4, 0, 0}, {6, 50, 0}, {8, 100, 0}},
                     {},
                     8}),
    [](const auto& p) { return std::string(p.param.name); });

// --- playing backwards, killing, completing

TEST_F(TweenTest, BuiltTweenPlaysBackwardsAndForwardAgain) {
  int completions = 0, rewinds = 0;
  // Auto kill has to be off, because otherwise the tween would be gone on completion and
  // PlayBackwards would have nothing to play.
  Tween t = DoLocalMoveX(node, 100, 0.2f)
                .SetEase(Ease::Linear)
                .SetAutoKill(false)
                .OnComplete([&] { ++completions; })
                .OnRewind([&] { ++rewinds; });
  Step(4, 0.05);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(t.IsActive());
  t.PlayBackwards();
  Step(2, 0.05);
  EXPECT_NEAR(X(), 50, 1e-3);
  Step(2, 0.05);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(rewinds, 1);
  // On reaching its start the tween stops by itself but stays alive, so PlayForward can run it
  // again and complete it a second time.
  EXPECT_FALSE(t.IsPlaying());
  Step(3, 0.05);
  EXPECT_FLOAT_EQ(X(), 0);
  t.PlayForward();
  Step(4, 0.05);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_EQ(completions, 2);
}

// Children are undone in reverse order: two steps back halve Y, four clear it, and only then does
// X begin to return, reaching 50 after six steps and 0 after eight.
TEST_F(TweenTest, SequencePlaysBackwardsThroughItsChildren) {
  Sequence s = Sequence::Create();
  s.Append(MoveX(node, 100)).Append(MoveY(node, 50)).SetAutoKill(false);
  Step(8, 0.05);
  ASSERT_FLOAT_EQ(Y(), 50);
  s.PlayBackwards();
  Step(2, 0.05);
  EXPECT_NEAR(Y(), 25, 1e-3);
  EXPECT_NEAR(X(), 100, 1e-3);
  Step(4, 0.05);
  EXPECT_NEAR(Y(), 0, 1e-3);
  EXPECT_NEAR(X(), 50, 1e-3);
  Step(2, 0.05);
  EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(TweenTest, EditorAnimationPlaysBackwardsById) {
  Node* panel = node->CreateChild("panel");
  panel->AddComponent<TweenAnimation>(
      "open", [](Node* n) { return DoScale(n, 1.0f, 0.2f).SetEase(Ease::Linear); }, true);
  // Set before the first step, so that the tween starts from 0 and playing it backwards leads back
  // there.
  panel->SetLocalScale(0.0f);
  Step(1, 0.05);  // Start builds and plays it
  Step(4, 0.05);
  EXPECT_FLOAT_EQ(panel->GetLocalScale().x, 1);
  // The search starts at the parent and finds the animation on its child. The result is the number
  // of animations with that id, hence 0 for one that does not exist.
  EXPECT_EQ(TweenAnimation::PlayBackwardsById(node, "open"), 1);
  EXPECT_EQ(TweenAnimation::PlayBackwardsById(node, "close"), 0);
  Step(4, 0.05);
  EXPECT_FLOAT_EQ(panel->GetLocalScale().x, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int completeA = 0, killA = 0, completeB = 0;
  Tween a = DoLocalMoveX(node, 100, 1).OnComplete([&] { ++completeA; }).OnKill([&] { ++killA; });
  Node* other = world.CreateNode("other");
  Tween b = DoLocalMoveX(other, 100, 1).OnComplete([&] { ++completeB; });
  Step(3);
  // A plain Kill stops the node where it is and runs OnKill but not OnComplete. Kill(true) first
  // puts the node on its end value and runs OnComplete at once, without waiting for a step.
  a.Kill();
  b.Kill(true);
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(killA, 1);
  EXPECT_EQ(completeB, 1);
  EXPECT_FLOAT_EQ(other->GetLocalPosition().x, 100);
  const float frozen = X();
  Step(60);
  EXPECT_FLOAT_EQ(X(), frozen);
  EXPECT_EQ(completeB, 1);
  a.Kill();  // killing a dead tween is harmless
  EXPECT_EQ(killA, 1);
}

TEST_F(TweenTest, KillAllOfTargetAndIsTweening) {
  auto* image = node->AddComponent<Image>();
  Node* other = world.CreateNode("other");
  DoLocalMoveX(node, 100, 1);
  DoScale(node, 2.0f, 1);
  DoFade(image, 0.0f, 1);
  DoLocalMoveX(other, 100, 1);
  EXPECT_TRUE(world.Tweens().IsTweening(node));
  // KillAll matches the exact target, so it takes the move and the scale but not the fade, whose
  // target is the Image. KillAllOn also reaches tweens on the node's components. The one on the
  // other node is left at the end.
  EXPECT_EQ(world.Tweens().KillAll(node), 2);
  EXPECT_FALSE(world.Tweens().IsTweening(node));
  EXPECT_TRUE(world.Tweens().IsTweening(image));
  EXPECT_TRUE(world.Tweens().IsTweening(other));
  EXPECT_EQ(world.Tweens().KillAllOn(node), 1);
  EXPECT_FALSE(world.Tweens().IsTweening(image));
  EXPECT_EQ(world.Tweens().Count(), 1);
}

TEST_F(TweenTest, KillingATargetInsideASequenceLeavesTheRestRunning) {
  Node* other = world.CreateNode("other");
  int completions = 0;
  Sequence s = Sequence::Create();
  s.Insert(0, MoveX(node, 100)).Insert(0, MoveX(other, 100)).OnComplete([&] { ++completions; });
  Step(2, 0.05);
  EXPECT_TRUE(IsTweening(node));
  // The child tween is ended inside the sequence and counted as 1. X stays at 50, while the
  // sequence keeps its length and still completes at step 4.
  EXPECT_EQ(KillTweens(node), 1);
  EXPECT_FALSE(IsTweening(node));
  const float frozen = X();
  Step(2, 0.05);
  EXPECT_FLOAT_EQ(X(), frozen);
  EXPECT_FLOAT_EQ(other->GetLocalPosition().x, 100);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbackMayKillItsOwnSequence) {
  int after = 0;
  Sequence s = Sequence::Create();
  // The kill arrives while the sequence is being played. Nothing placed after the callback may run
  // in that step or later, so X never leaves 0.
  s.AppendCallback([&] { s.Kill(); }).Append(MoveX(node, 100)).AppendCallback([&] { ++after; });
  Step(10, 0.05);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FLOAT_EQ(X(), 0);
}

// The punch lasts 18 frames, and its extremes are sampled after each one. Starting from 10, it has
// to swing more than 25 below and more than 10 above, and then land on the start angle without a
// remainder.
TEST_F(TweenTest, PunchRotationSwingsAndSettlesOnTheStart) {
  node->SetLocalRotation(10);
  DoPunchRotation(node, {0, 0, -40}, 0.3f, 10, 1);
  float lowest = 10, highest = 10;
  for (int i = 0; i < 18; ++i) {
    Step();
    lowest = std::min(lowest, node->GetLocalRotation());
    highest = std::max(highest, node->GetLocalRotation());
  }
  EXPECT_LT(lowest, -15);
  EXPECT_GT(highest, 20);
  EXPECT_FLOAT_EQ(node->GetLocalRotation(), 10);
  EXPECT_FALSE(IsTweening(node));
}

TEST_F(TweenTest, TimeScaleStopsGameTweensButNotRealTimeOnes) {
  Node* other = world.CreateNode("other");
  DoLocalMoveX(node, 100, 0.2f).SetEase(Ease::Linear);
  // SetUpdate(true) makes this tween follow real time, so 0.3 s of steps finish it although the
  // game clock stands still.
  DoLocalMoveX(other, 100, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
  world.GetClock().SetTimeScale(0);
  Step(6, 0.05);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(other->GetLocalPosition().x, 100);
}

TEST_F(TweenTest, FadesReachWidgetsAndGroups) {
  auto* image = node->AddComponent<Image>();
  auto* group = node->AddComponent<FadingGroup>();
  DoFade(image, 0.5f, 0.2f);
  DoFade(group, 0.0f, 0.2f);
  // The fade and the colour tween both write the image's alpha. They share the end value 0.5, so
  // the result does not depend on which one is applied last.
  DoColor(image, Color{1, 0, 0, 0.5f}, 0.2f);
  DoFillAmount(image, 0.25f, 0.2f);
  Step(12);
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(image->GetColor().g, 0);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.25f);
  // The effective alpha includes the group on the same node: 0.5 x 0 = 0.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0);
}

// 0.1 s is six frames. After five the call must not have come, and the sixth delivers both the
// call and the exact end value.
TEST_F(TweenTest, DelayedCallAndValueTween) {
  int calls = 0;
  float seen = -1;
  DelayedCall(0.1f, [&] { ++calls; });
  DoValue(0, 10, 0.1f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
  Step(5);
  EXPECT_EQ(calls, 0);
  Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(seen, 10);
}

// The target is in world space: 300 = 100 (parent) + 2 (scale) x local x, so the local x must end
// at 100.
TEST_F(TweenTest, WorldMoveUnderAScaledParent) {
  Node* parent = world.CreateNode("parent");
  parent->SetLocalPosition({100, 100, 0});
  parent->SetLocalScale(2.0f);
  Node* child = parent->CreateChild("child");
  DoMove(child, {300, 100, 0}, 0.1f);
  Step(6);
  EXPECT_NEAR(child->GetPosition().x, 300, 1e-3);
  EXPECT_NEAR(child->GetLocalPosition().x, 100, 1e-3);
}

}  // namespace

// --- what a window asks to decide how often to draw

TEST_F(TweenTest, PlayingTweensAreSplitIntoFiniteAndEndless) {
  Node* pulse = world.CreateNode("pulse");
  DoScale(pulse, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Tween move = DoLocalMove(node, {100, 0, 0}, 0.2f);
  Tween paused = DoLocalMove(world.CreateNode("paused"), {5, 0, 0}, 1.0f);
  paused.Pause();
  // CountPlaying(false) gives the tweens that will end and CountPlaying(true) the endless ones.
  // The paused tween is in neither number.
  EXPECT_EQ(world.Tweens().CountPlaying(false), 1);
  EXPECT_EQ(world.Tweens().CountPlaying(true), 1);

  world.RunFor(0.3, 1.0 / 60);  // the move ends; the pulse goes on
  EXPECT_EQ(world.Tweens().CountPlaying(false), 0);
  EXPECT_EQ(world.Tweens().CountPlaying(true), 1);

  KillTweens(pulse);
  Step();
  EXPECT_EQ(world.Tweens().CountPlaying(true), 0);
}

TEST_F(TweenTest, DelayedCallsWaitWithoutCountingAsMovement) {
  bool called = false;
  DelayedCall(
      0.5f, [&] { called = true; }, node);
  int updates = 0;
  // A delayed call with an OnUpdate callback does work each frame, so it counts as playing. With
  // the move that makes two finite tweens, and only the plain call counts as waiting.
  DelayedCall(
      0.5f, [] {}, node)
      .OnUpdate([&] { ++updates; });  // moves something as it goes
  DoLocalMove(node, {100, 0, 0}, 0.2f);
  EXPECT_EQ(world.Tweens().CountPlaying(false), 2);
  EXPECT_EQ(world.Tweens().CountWaiting(), 1);

  world.RunFor(0.3, 1.0 / 60);  // the move ends; the calls still wait
  EXPECT_EQ(world.Tweens().CountPlaying(false), 1);
  EXPECT_EQ(world.Tweens().CountWaiting(), 1);

  // This brings the total to 0.6 s, past the 0.5 s of both calls.
  world.RunFor(0.3, 1.0 / 60);
  EXPECT_TRUE(called);
  EXPECT_GT(updates, 0);
  EXPECT_EQ(world.Tweens().CountPlaying(false), 0);
  EXPECT_EQ(world.Tweens().CountWaiting(), 0);
}

TEST_F(TweenTest, HeldEndlessLoopsKeepTheirPlaceWhileTheRestPlayOn) {
  Node* pulse = world.CreateNode("pulse");
  DoScale(pulse, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
  world.RunFor(0.25, 1.0 / 60);
  const float held = pulse->GetLocalScale().x;
  EXPECT_GT(held, 1.0f);

  // Holding affects endless tweens only. The pulse stays near 1.25 for half a second while the
  // finite move runs to its end, and it is still counted as playing.
  world.Tweens().HoldEndless(true);
  DoLocalMove(node, {100, 0, 0}, 0.2f);
  world.RunFor(0.5, 1.0 / 60);
  EXPECT_FLOAT_EQ(pulse->GetLocalScale().x, held);
  EXPECT_NEAR(node->GetLocalPosition().x, 100, 1e-3);
  EXPECT_EQ(world.Tweens().CountPlaying(true), 1);

  world.Tweens().HoldEndless(false);
  // Released, the pulse is still in its growing half, so its scale must rise above the held value.
  world.RunFor(0.25, 1.0 / 60);
  EXPECT_GT(pulse->GetLocalScale().x, held);
}
