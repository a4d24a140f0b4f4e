/*
 * Drives coroutines through the frame loop and checks when they resume and that their frames are
 * freed. Recorder supplies sample routines that note their progress in log, while Tracked locals
 * count the coroutine frames still alive in live. A test starts a routine, which runs at once to
 * its first wait, advances the clock with Step, then compares log, live or the runner's count.
 * Twelve default steps cover 0.2 s, so one is 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

using namespace engine;

namespace {

// Counts how many of its kind are alive, to prove coroutine frames (and their locals) go away.
struct Tracked {
  explicit Tracked(int& live) : m_live(live) { ++m_live; }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { --m_live; }
  int& m_live;
};

class Recorder : public Component {
 public:
  std::vector<std::string> log;
  int live = 0;

  // The tag is taken by value: the coroutine frame keeps its own copy, while a reference could
  // dangle after the first wait.
  Routine WaitThen(double seconds, std::string tag) {
    Tracked t(live);
    log.push_back("begin");
    co_await Wait(seconds);
    log.push_back(tag);
  }
  Routine Frames() {
    Tracked t(live);
    for (int i = 0; i < 3; ++i) {
      log.push_back("f" + std::to_string(GetWorld().GetClock().FrameCount()));
      co_await NextFrame();
    }
  }
  Routine Inner() {
    Tracked t(live);
    co_await Wait(0.1);
    log.push_back("inner");
  }
  Routine Outer() {
    Tracked t(live);
    log.push_back("outer");
    co_await Inner();
    log.push_back("after");
  }
  // Destroy takes effect at the end of the frame, so the next log line still runs on a live
  // component; the wait after it is never resumed.
  Routine DestroyMyself() {
    Tracked t(live);
    co_await NextFrame();
    GetNode()->Destroy();
    log.push_back("destroyed");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

class RoutineTest : public EngineFixture {
 protected:
  Node* node = world.CreateNode("owner");
  Recorder* rec = node->AddComponent<Recorder>();
};

TEST_F(RoutineTest, WaitResumesOnTheFrameThatCrossesItsTime) {
  rec->StartRoutine(rec->WaitThen(0.2, "done"));
  EXPECT_EQ(rec->log, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  // Eleven steps make 0.183 s, just short of the 0.2 s wait; the twelfth crosses it.
  Step(11);
  EXPECT_EQ(rec->log.size(), 1u);
  Step();
  EXPECT_EQ(rec->log.back(), "done");
  EXPECT_EQ(rec->live, 0);
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  rec->StartRoutine(rec->Frames());
  Step(5);
  // f0 is logged at the start, before the first step; steps 1 and 2 add f1 and f2, and step 3 ends
  // the loop.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(RoutineTest, UntilChecksEachFrame) {
  bool open = false;
  int resumed = 0;
  rec->StartRoutine([&]() -> Routine {
    co_await Until([&] { return open; });
    ++resumed;
  });
  Step(5);
  EXPECT_EQ(resumed, 0);
  open = true;
  Step();
  EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAChild) {
  rec->StartRoutine(rec->Outer());
  EXPECT_EQ(rec->log, (std::vector<std::string>{"outer"}));
  Step(5);
  EXPECT_EQ(rec->log.size(), 1u);
  Step();
  EXPECT_EQ(rec->log, (std::vector<std::string>{"outer", "inner", "after"}));
  EXPECT_EQ(rec->live, 0);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndFreesItsFrame) {
  const RoutineId id = rec->StartRoutine(rec->WaitThen(0.1, "done"));
  const RoutineId nested = rec->StartRoutine(rec->Outer());
  // WaitThen, Outer and the Inner it awaits; stopping the outer routine must free the inner one as
  // well.
  EXPECT_EQ(rec->live, 3);
  rec->StopRoutine(id);
  EXPECT_FALSE(world.Routines().IsRunning(id));
  rec->StopRoutine(nested);
  EXPECT_EQ(rec->live, 0);
  Step(20);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"begin", "outer"}));
}

class Destroyer : public Component {
 public:
  Node* victim = nullptr;
  int frame = 0;
  void Update(float) override {
    if (++frame == 3) victim->Destroy();
  }
};

TEST_F(RoutineTest, NodeDestroyedDuringAFrameStopsItsRoutinesAndTweens) {
  int live = 0;
  rec->StartRoutine(rec->WaitThen(0.5, "late"));
  rec->StartRoutine(rec->Frames());
  int tweenCalls = 0;
  DoLocalMoveX(node, 100, 0.5f).OnUpdate([&] { ++tweenCalls; });
  Node* killer = world.CreateNode("killer");
  killer->AddComponent<Destroyer>()->victim = node;
  Ref<Recorder> ref(rec);
  Step(2);
  const int tweenCallsBefore = tweenCalls;
  // The frames' locals point into the recorder: read them before it goes.
  live = rec->live;
  // Frames is at its third wait here and WaitThen has only used 0.033 s of its 0.5 s, so both
  // coroutine frames are alive.
  EXPECT_EQ(live, 2);
  Step();  // destroyed in this frame's Update, gone at its end
  EXPECT_FALSE(ref);
  EXPECT_EQ(tweenCalls, tweenCallsBefore);
  EXPECT_EQ(world.Routines().Count(), 0);
  EXPECT_EQ(world.Tweens().Count(), 0);
  Step(60);
  EXPECT_EQ(tweenCalls, tweenCallsBefore);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnNode) {
  rec->StartRoutine(rec->DestroyMyself());
  Ref<Recorder> ref(rec);
  Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndInactiveNodesStartNone) {
  rec->StartRoutine(rec->WaitThen(0.1, "done"));
  node->SetActive(false);
  EXPECT_EQ(rec->live, 0);
  // Id 0 means the routine was refused; its body never ran, since log below holds a single begin.
  EXPECT_EQ(rec->StartRoutine(rec->WaitThen(0.1, "x")), 0u);
  EXPECT_EQ(rec->live, 0);
  node->SetActive(true);
  Step(20);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, LambdaCapturesOutliveTheStatementThatStartedThem) {
  auto shared = std::make_shared<int>(0);
  // A lambda coroutine reads its captures through the closure object, so StartRoutine must keep
  // the closure alive after this statement's temporary is gone. The label has 8 letters, the value
  // expected below.
  rec->StartRoutine([shared, label = std::string("captured")]() -> Routine {
    co_await Wait(0.05);
    *shared = static_cast<int>(label.size());
  });
  Step(4);
  EXPECT_EQ(*shared, 8);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
  rec->StartRoutine(rec->Throws());
  Step(2);
  EXPECT_EQ(world.Routines().Count(), 0);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("boom"), std::string::npos);
}

TEST_F(RoutineTest, TimeScaleSlowsGameWaitsButNotRealtimeWaits) {
  int game = 0, real = 0;
  rec->StartRoutine([&]() -> Routine {
    co_await Wait(0.1);
    ++game;
  });
  rec->StartRoutine([&]() -> Routine {
    co_await WaitRealtime(0.1);
    ++real;
  });
  // At half speed six steps give 0.1 s of real time but 0.05 s of game time, so the game wait
  // needs twelve.
  world.GetClock().SetTimeScale(0.5);
  Step(6);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  Step(6);
  EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, WorldRoutinesRunWithoutAnOwner) {
  int done = 0;
  // Kept in a named variable because Start gets only the Routine: the closure has to outlive the
  // step that resumes it.
  auto make = [&]() -> Routine {
    co_await NextFrame();
    ++done;
  };
  world.Routines().Start(make());
  Step();
  EXPECT_EQ(done, 1);
}

}  // namespace
