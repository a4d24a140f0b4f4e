/*
 * Drives a World frame by frame and checks the order in which it calls back into components,
 * nodes, tweens and shared instances. Tests build nodes, attach small probe components that write
 * to a log or counter, advance time with Step, then compare what was recorded. Destroy only marks
 * an object: OnDestroy runs and Refs go empty during a following Step, so many tests check once
 * before that Step and once after it. The later tests cover the services a world owns, which are
 * its clock, platform and preference store. Tests that need a world's construction or teardown
 * make their own World in an inner scope instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Event.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Writes each lifecycle callback into a shared log, so a test can compare the whole call order as
// one list. The log comes through the constructor because AddComponent already calls Awake and
// OnEnable on an active node, before the caller could set a field.
class Lifecycle : public Component {
 public:
  // Shared: the world may outlive the test body's locals and still call OnDisable / OnDestroy.
  explicit Lifecycle(std::shared_ptr<std::vector<std::string>> log, std::string tag = "")
      : m_log(std::move(log)), m_tag(std::move(tag)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update(float) override { Add("Update"); }
  void FixedUpdate() override { Add("Fixed"); }
  void LateUpdate() override { Add("Late"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  // The tag goes in front, so "victim." and "Awake" give "victim.Awake" and several components can
  // share one log.
  void Add(const char* what) { m_log->push_back(m_tag + what); }
  std::shared_ptr<std::vector<std::string>> m_log;
  std::string m_tag;
};

using Log = std::vector<std::string>;

class WorldTest : public EngineFixture {};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
  auto logp = std::make_shared<Log>();
  Log& log = *logp;
  Node* node = world.CreateNode("n");
  node->AddComponent<Lifecycle>(logp);
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  log.clear();
  Step(1, 0.05);  // two and a half fixed steps: two now, the half carried over
  EXPECT_EQ(log, (Log{"Start", "Update", "Fixed", "Fixed", "Late"}));
  log.clear();
  // The 0.01 s carried over plus 0.05 s makes 0.06 s, which is three fixed steps of 0.02 s. Start
  // is missing because it runs once, before the first Update.
  Step(1, 0.05);
  EXPECT_EQ(log, (Log{"Update", "Fixed", "Fixed", "Fixed", "Late"}));
  log.clear();
  node->Destroy();
  EXPECT_TRUE(log.empty());  // deferred
  // Default frames last 1/60 s. The destroyed node gets no further Update or LateUpdate in this
  // one, only its closing pair.
  Step();
  EXPECT_EQ(log, (Log{"OnDisable", "OnDestroy"}));
}

TEST_F(WorldTest, ActivationDrivesEnableDisableAndDefersAwake) {
  auto logp = std::make_shared<Log>();
  Log& log = *logp;
  Node* parent = world.CreateNode("parent");
  parent->SetActive(false);
  Node* child = parent->CreateChild("child");
  child->AddComponent<Lifecycle>(logp);
  Step(2);
  EXPECT_TRUE(log.empty());  // never active: not even awake
  // Activating the parent runs the child's delayed Awake and OnEnable inside the call, while Start
  // still waits for the next frame.
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (Log{"Start", "Update", "Fixed", "Late"}));  // two frames carried a step over
  log.clear();
  child->SetActive(false);
  parent->SetActive(false);  // the child was already out: nothing more
  Step();
  EXPECT_EQ(log, (Log{"OnDisable"}));
  log.clear();
  // The child's own flag is still off, so an active parent alone does not enable it. Once the
  // child is switched on too, only OnEnable follows, since Awake has already run.
  parent->SetActive(true);
  EXPECT_TRUE(log.empty());
  child->SetActive(true);
  EXPECT_EQ(log, (Log{"OnEnable"}));
}

TEST_F(WorldTest, DisabledComponentSkipsUpdatesButKeepsItsNode) {
  auto logp = std::make_shared<Log>();
  Log& log = *logp;
  Node* node = world.CreateNode("n");
  auto* c = node->AddComponent<Lifecycle>(logp);
  Step();
  log.clear();
  c->SetEnabled(false);
  Step();
  EXPECT_EQ(log, (Log{"OnDisable"}));
  log.clear();
  c->SetEnabled(true);
  // Two frames add up to 0.0333 s, so one fixed step fell in the frame while the component was off
  // and left 0.0133 s. This frame raises that to 0.03 s, enough for one more. Start does not run
  // again after re-enabling.
  Step();
  EXPECT_EQ(log, (Log{"OnEnable", "Update", "Fixed", "Late"}));  // third frame of 1/60 s
}

// Changes the tree while the world walks it.
class Mutator : public Component {
 public:
  std::shared_ptr<Log> log;
  // Null means nothing to do. The filler Mutators keep it null, so they never spawn nodes of their
  // own.
  Node* victim = nullptr;
  void Update(float) override {
    if (victim) {
      victim->Destroy();
      // Cleared at once so the change happens in one Update only; the pointer would also dangle
      // after this frame.
      victim = nullptr;
      Node* spawned = GetWorld().CreateNode("spawned");
      spawned->AddComponent<Lifecycle>(log, "new.");
      // Adds many nodes to the tree during the walk, so a walk that holds on to a position or
      // reference in a growing child list would be caught out.
      for (int i = 0; i < 50; ++i)
        GetWorld().CreateNode("filler")->AddComponent<Mutator>();
      GetNode()->SetSiblingIndex(0);
    }
  }
};

// Start runs for both nodes before the first Update, hence victim.Start in the log without
// victim.Update. The spawned component wakes inside AddComponent but gets its Start and Update
// only in the next frame.
TEST_F(WorldTest, TreeChangesDuringTheWalkAreSafe) {
  auto logp = std::make_shared<Log>();
  Log& log = *logp;
  Node* first = world.CreateNode("first");
  auto* mutator = first->AddComponent<Mutator>();
  Node* victim = world.CreateNode("victim");
  victim->AddComponent<Lifecycle>(logp, "victim.");
  // Setting these after AddComponent is early enough, because Mutator reads them only in Update.
  mutator->log = logp;
  mutator->victim = victim;
  Step();  // the victim sits after the mutator: its Update is skipped once it is marked
  EXPECT_EQ(log, (Log{"victim.Awake", "victim.OnEnable", "victim.Start", "new.Awake",
                      "new.OnEnable", "victim.OnDisable", "victim.OnDestroy"}));
  log.clear();
  EXPECT_EQ(world.FindNode("victim"), nullptr);
  // The second frame brings the total to 0.0333 s, past the first 0.02 s fixed step, so new.Fixed
  // appears here and no Fixed entry appeared before.
  Step();
  EXPECT_EQ(log, (Log{"new.Start", "new.Update", "new.Fixed", "new.Late"}));
}

TEST_F(WorldTest, DestroyedObjectsAreGoneForRefsAfterTheFrame) {
  Node* node = world.CreateNode("n");
  Node* child = node->CreateChild("c");
  auto* button = child->AddComponent<Button>();
  Ref<Node> nodeRef(node), childRef(child);
  Ref<Button> buttonRef(button);
  // Destroying a component takes only the component: its node stays and GetComponent no longer
  // finds it. Destroying a node, further down, takes its children along.
  button->Destroy();
  Step();
  EXPECT_FALSE(buttonRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(child->GetComponent<Button>(), nullptr);
  node->Destroy();
  EXPECT_TRUE(nodeRef);  // still there until the frame ends
  EXPECT_TRUE(node->IsDestroyed());
  Step();
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(childRef);
}

TEST_F(WorldTest, ListenerRemovedOnDestroyHearsNothingMore) {
  core::Event<int> hub;
  struct Listener : Component {
    core::Event<int>* hub = nullptr;
    core::Event<int>::Handle handle = 0;
    std::vector<int>* heard = nullptr;
    // Subscribes in Start and not in Awake, because Awake runs inside AddComponent, when hub and
    // heard are still null.
    void Start() override {
      handle = hub->Add([this](int v) { heard->push_back(v); });
    }
    void OnDestroy() override { hub->Remove(handle); }
  };
  std::vector<int> heard;
  Node* node = world.CreateNode("screen");
  auto* l = node->AddComponent<Listener>();
  l->hub = &hub;
  l->heard = &heard;
  Step();
  hub.Raise(1);
  node->Destroy();
  // This Step must run while hub is in scope: it triggers OnDestroy, which removes the handler
  // through a pointer to that local.
  Step();
  hub.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));

  // A button's click listener removed by its handle stays silent.
  auto* button = world.CreateNode("b")->AddComponent<Button>();
  int clicks = 0;
  auto h = button->onClick.Add([&] { ++clicks; });
  button->Click();
  button->onClick.Remove(h);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// What a component starts on its own behalf (a tween's callbacks, a subscription, its place as
// the live one of its kind) ends with it, even while its node lives on.
TEST_F(WorldTest, BindingsEndWithTheirComponent) {
  core::Event<int> hub;
  int heard = 0;
  int completed = 0;
  // Registers itself as the live Owner in Awake and withdraws in OnDestroy. The subscription needs
  // no such code, as it ends when the member is destroyed with the component.
  struct Owner : Component {
    core::Subscription listening;
    void Awake() override { GetWorld().SetLive(this); }
    void OnDestroy() override { GetWorld().ClearLive(this); }
  };
  Node* node = world.CreateNode("screen");
  auto* owner = node->AddComponent<Owner>();
  EXPECT_EQ(world.Live<Owner>(), owner);
  owner->listening = hub.Subscribe([&heard](int) { ++heard; });
  DelayedCall(
      0.5f, [&completed] { ++completed; }, node)
      .BindTo(owner);
  DelayedCall(
      0.1f, [&completed] { ++completed; }, node)
      .BindTo(owner);
  // Twelve frames of 1/60 s are 0.2 s, so the 0.1 s call has fired and the 0.5 s call is still
  // pending.
  Step(12);
  hub.Raise(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(heard, 1);

  owner->Destroy();
  Step();
  EXPECT_EQ(world.Live<Owner>(), nullptr);
  EXPECT_TRUE(hub.Empty()) << "the subscription left with its component";
  hub.Raise(2);
  // Another second passes, well beyond the 0.5 s mark. The node is still alive, so only the
  // binding to the owner can have stopped the pending call.
  Step(60);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(completed, 1) << "the owner's tween died with it";
  EXPECT_FALSE(node->IsDestroyed());

  // The newest living one serves: an older one going leaves it, and when it goes the older one
  // serves again.
  auto* first = world.CreateNode("a")->AddComponent<Owner>();
  auto* second = world.CreateNode("b")->AddComponent<Owner>();
  auto* third = world.CreateNode("c")->AddComponent<Owner>();
  EXPECT_EQ(world.Live<Owner>(), third);
  second->Destroy();
  Step();
  EXPECT_EQ(world.Live<Owner>(), third);
  // Checked before the next Step, so the fallback to first does not wait for OnDestroy to call
  // ClearLive. It skips second, which is already gone.
  third->Destroy();
  EXPECT_EQ(world.Live<Owner>(), first) << "one marked for destruction no longer serves";
  Step();
  EXPECT_EQ(world.Live<Owner>(), first);
}

struct First {
  static inline std::vector<std::string>* order = nullptr;
  ~First() { order->push_back("First"); }
};
// Asks for First while being constructed itself, which makes First complete earlier and therefore
// be destroyed later.
struct Second {
  static inline std::vector<std::string>* order = nullptr;
  int value = 0;
  Second() { World::Current().Instance<First>(); }
  ~Second() { order->push_back("Second"); }
};

TEST(WorldInstances, MadeOnceAndDestroyedInReverseWithTheWorld) {
  std::vector<std::string> order;
  // Both destructors write through these pointers, so they must be set before an instance dies.
  // The vector is declared ahead of both worlds and so outlives them.
  First::order = Second::order = &order;
  {
    World w;
    EXPECT_EQ(&World::Current(), &w);
    Second& s = w.Instance<Second>();
    s.value = 7;
    EXPECT_EQ(w.Instance<Second>().value, 7);
    EXPECT_NE(w.FindInstance<First>(), nullptr);
  }
  // First was completed before Second (Second's constructor asked for it), so Second goes first.
  EXPECT_EQ(order, (std::vector<std::string>{"Second", "First"}));
  World fresh;
  // FindInstance only looks and creates nothing, while Instance creates on first use. The value is
  // 0 and not 7 because each world holds its own instances.
  EXPECT_EQ(fresh.FindInstance<Second>(), nullptr);
  EXPECT_EQ(fresh.Instance<Second>().value, 0);
}

struct Registry {
  int screens = 0;
};

// A screen that registers with a manager and leaves it when destroyed, also at world teardown;
// its last-moment tween and routine must never call back.
class Screen : public Component {
 public:
  std::shared_ptr<int> lateCalls;
  void Awake() override { ++GetWorld().Instance<Registry>().screens; }
  void OnDestroy() override {
    --GetWorld().Instance<Registry>().screens;
    // The callback captures a copy of the shared counter and not the component, which is on its
    // way out when this is started.
    DoLocalMoveX(GetNode(), 10, 0.1f).OnComplete([c = lateCalls] { ++*c; });
    StartRoutine([c = lateCalls]() -> Routine {
      co_await NextFrame();
      ++*c;
    });
  }
};

// One screen is destroyed during normal running and the other two by the world's own teardown.
// Their OnDestroy still uses Registry, so components have to go before the instances do.
TEST(WorldTeardown, OnDestroyStillReachesInstancesAndItsLateWorkNeverRuns) {
  auto lateCalls = std::make_shared<int>(0);
  {
    World w;
    for (int i = 0; i < 3; ++i)
      w.CreateNode("s")->AddComponent<Screen>()->lateCalls = lateCalls;
    EXPECT_EQ(w.Instance<Registry>().screens, 3);
    Node* doomed = w.FindNode("s");
    doomed->Destroy();
    w.Run(10);
    EXPECT_EQ(w.Instance<Registry>().screens, 2);
  }
  EXPECT_EQ(*lateCalls, 0);
}

TEST_F(WorldTest, PersistentObjectsSurviveAndFindWorksOnBothRoots) {
  Node* manager = world.CreateNode("ads");
  manager->CreateChild("panel");
  world.DontDestroyOnLoad(manager->GetChild(0));  // lifts its top-level ancestor
  EXPECT_EQ(manager->GetParent(), world.PersistentRoot());
  EXPECT_EQ(world.FindNode("ads/panel"), manager->GetChild(0));
  EXPECT_EQ(world.FindNode("panel"), manager->GetChild(0));
  EXPECT_EQ(world.FindNode("nothing"), nullptr);
}

// Four frames of 0.25 s make 1.0 s of real time and, at scale 0.5, 0.5 s of game time. The wall
// clock moves separately: 15 s after 23:59:50 is 00:00:05 on the 23rd, and nine days later it is 1
// January.
TEST_F(WorldTest, ClockCountsFramesGameAndRealTimeAndFakeWallClock) {
  auto start = core::LocalDateTime::Make(2026, 12, 22, 23, 59, 50);
  ASSERT_TRUE(start);
  FakeWallClock wall(*start);
  wall.Install(world.GetClock());
  world.GetClock().SetTimeScale(0.5);
  Step(4, 0.25);
  EXPECT_EQ(world.GetClock().FrameCount(), 4);
  EXPECT_DOUBLE_EQ(world.GetClock().Time(), 0.5);
  EXPECT_DOUBLE_EQ(world.GetClock().RealTime(), 1.0);
  EXPECT_EQ(world.GetClock().Now().FormatDate(), "2026-12-22");
  wall.AdvanceSeconds(15);
  EXPECT_EQ(world.GetClock().Now().FormatDate(), "2026-12-23");
  wall.AdvanceDays(9);
  EXPECT_EQ(world.GetClock().Now().FormatDate(), "2027-01-01");
}

// Test programs start every clock on a fixed day years from the real one, and taking a fake
// clock out again goes back to that day, never to the system's.
TEST_F(WorldTest, TestProgramsNeverSeeTheRealCalendar) {
  const core::LocalDateTime real = core::LocalDateTime::Now();
  const auto apart = [&real](const core::LocalDateTime& seen) {
    return std::abs(core::LocalDateTime::DaysBetween(real, seen)) > 365;
  };
  EXPECT_TRUE(apart(world.GetClock().Now())) << world.GetClock().Now().FormatDate();
  // The fake is set to the real date on purpose: if its time lingered after removal, or the
  // system's took over, the last check would fail.
  FakeWallClock wall(real);
  wall.Install(world.GetClock());
  world.GetClock().SetWallClock(nullptr);
  EXPECT_TRUE(apart(world.GetClock().Now())) << world.GetClock().Now().FormatDate();
}

// Headless services record only what would have been heard or felt, so the muted sound and the
// impact after SetEnabled(false) leave no entry. No frame runs here, so Share must answer its
// callback within the call.
TEST_F(WorldTest, HeadlessPlatformRecordsCalls) {
  Platform& p = world.GetPlatform();
  p.Audio().PlayMusic("audio/bgm");
  p.Audio().PlayOneShot("audio/sound_eff_button", 0.5f);
  p.Audio().SetEffectsMute(true);
  p.Audio().PlayOneShot("audio/muted");
  p.Haptics().LightImpact();
  p.Haptics().SetEnabled(false);
  p.Haptics().RigidImpact();
  bool shared = false;
  p.System().Share("join me", [&](bool ok) { shared = ok; });
  p.System().OpenUrl("https://example.org/privacy");
  p.System().Quit();
  auto* audio = p.HeadlessAudioOrNull();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_EQ(audio->MusicClip(), "audio/bgm");
  ASSERT_EQ(audio->Shots().size(), 1u);
  EXPECT_EQ(audio->Shots()[0].clip, "audio/sound_eff_button");
  EXPECT_EQ(p.HeadlessHapticsOrNull()->Played(),
            (std::vector<HapticPreset>{HapticPreset::LightImpact}));
  EXPECT_TRUE(shared);
  EXPECT_EQ(p.HeadlessSystemOrNull()->OpenedUrls().size(), 1u);
  EXPECT_TRUE(p.System().QuitRequested());
  EXPECT_FALSE(p.System().AppVersion().empty());
}

TEST_F(WorldTest, PrefStoreIsInMemoryAndFresh) {
  EXPECT_FALSE(world.Prefs().HasKey("k"));
  world.Prefs().SetInt("k", 5);
  EXPECT_EQ(world.Prefs().GetInt("k"), 5);
  // A second world starts with an empty store although the first still holds "k", so tests cannot
  // leak preferences into each other.
  World other;
  EXPECT_FALSE(other.Prefs().HasKey("k"));
}

}  // namespace
