// The way from the launch to the home screen: the splash's gate on the home scene, the loading
// screen's bar, the home scene's start-up in its order, and the start button of a game page.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"
#include "shell/GameStartButton.h"
#include "shell/HomeStartUp.h"
#include "shell/LoadingScreen.h"
#include "shell/SceneNames.h"
#include "shell/Splash.h"
#include "shell/SplashToHomeAdRequest.h"
#include "support/FakeServices.h"
#include "support/FakeShellServices.h"
#include "support/QuietLog.h"

namespace {

// A world with the game's three scenes in their build order; the home scene only notes when it
// was built, so the tests see when the splash let it in.
class SceneFlow : public ::testing::Test {
 protected:
  QuietLog quietLog;
  SceneFlow() {
    world = std::make_unique<engine::World>();
    engine::SceneManager& scenes = world->Scenes();
    scenes.Register(shell::kSplashScene, Splash::BuildScene);
    scenes.Register(shell::kHomeScene, [this](engine::Node* root) {
      homeBuiltAt.push_back(world->GetClock().Time());
      world->CreateNode("home", root);
    });
    scenes.Register(shell::kLoadingScene, LoadingScreen::BuildScene);
  }
  ~SceneFlow() override { world.reset(); }
  Splash* TheSplash() {
    const auto found = world->FindComponents<Splash>();
    return found.empty() ? nullptr : found[0];
  }

  std::unique_ptr<engine::World> world;
  std::vector<double> homeBuiltAt;  // game time of each build of the home scene
};

TEST_F(SceneFlow, TheHomeSceneIsBuiltAtIndexOne) {
  EXPECT_EQ(world->Scenes().BuildIndexOf(shell::kHomeScene), shell::kHomeBuildIndex);
  EXPECT_EQ(LoadingScreen::kNextBuildIndex, shell::kHomeBuildIndex);
}

// The gate holds at every frame length: a load that is ready long before the fade waits for it.
class SplashGate : public SceneFlow, public ::testing::WithParamInterface<double> {};

TEST_P(SplashGate, HomeComesOnlyAfterTheFadeAndIsLoadedOnce) {
  const double frame = GetParam();
  ASSERT_TRUE(world->Scenes().LoadScene(shell::kSplashScene));
  Splash* splash = TheSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(splash->m_logo->GetNode()->IsActiveSelf()) << "hidden until the scene starts";
  EXPECT_FLOAT_EQ(splash->m_logo->GetColor().a, 0);

  world->Frame(frame);
  const auto load = splash->PendingLoad();
  ASSERT_NE(load, nullptr);
  splash->LoadHome();  // asked again: the same load
  EXPECT_EQ(splash->PendingLoad(), load);
  EXPECT_TRUE(splash->m_logo->GetNode()->IsActiveSelf());
  EXPECT_TRUE(splash->m_logo2->GetNode()->IsActiveSelf());

  while (homeBuiltAt.empty() && world->GetClock().Time() < 3) {
    if (Splash* live = TheSplash()) {
      EXPECT_EQ(live->FadeDone(), live->m_logo->GetColor().a >= 1.0f);
      if (!live->FadeDone()) {
        EXPECT_FALSE(load->allowSceneActivation);
      }
    }
    world->Frame(frame);
  }
  ASSERT_EQ(homeBuiltAt.size(), 1u);
  EXPECT_GE(homeBuiltAt[0], Splash::kFadeSeconds - 1e-6)
      << "the home scene came before the fade ended";
  EXPECT_LE(homeBuiltAt[0], Splash::kFadeSeconds + frame * (engine::SceneManager::kLoadFrames + 1));
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(TheSplash(), nullptr) << "the splash went with its scene";

  // The splash's picture covers the home scene's first frame, lets presses through and fades.
  engine::Node* curtain = world->FindNode(Splash::kCurtainName);
  ASSERT_NE(curtain, nullptr);
  EXPECT_FALSE(engine::FadingGroup::BlocksInputAt(curtain));
  EXPECT_FLOAT_EQ(engine::FadingGroup::AlphaAt(curtain), 1.0f);

  world->RunFor(1.0, frame);
  EXPECT_EQ(world->FindNode(Splash::kCurtainName), nullptr) << "the curtain is gone";
  EXPECT_EQ(homeBuiltAt.size(), 1u) << "the home scene was loaded once";
  EXPECT_EQ(world->Scenes().ActiveScene(), shell::kHomeScene);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SplashGate, ::testing::Values(1.0 / 60, 1.0 / 10, 0.4),
                         [](const auto& p) {
                           return "Frames" + std::to_string(std::lround(p.param * 1000)) + "ms";
                         });

TEST_F(SceneFlow, LoadingBarFillsInEightSecondsWhenTheHomeSceneStartsLoading) {
  ASSERT_TRUE(world->Scenes().LoadScene(shell::kLoadingScene));
  auto* loading = world->FindComponents<LoadingScreen>()[0];
  engine::Image* bar = loading->loadingBar;
  ASSERT_NE(bar, nullptr);
  world->Frame(1.0 / 60);
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SplashToHomeAd, 0), 1);
  world->RunFor(4.0 - 1.0 / 60);
  EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.01f);
  world->RunFor(3.9);
  EXPECT_NEAR(bar->GetFillAmount(), 7.9f / 8, 0.01f);
  EXPECT_TRUE(homeBuiltAt.empty()) << "the home scene before eight seconds";
  // Up to the frame in which the load begins: the bar is full there, and goes with its scene a
  // few frames later.
  const engine::Ref<engine::Image> held(bar);
  while (world->GetClock().Time() < LoadingScreen::kLoadSeconds - 1e-6)
    world->Frame(1.0 / 60);
  ASSERT_NE(held.Get(), nullptr);
  EXPECT_NEAR(held->GetFillAmount(), 1.0f, 1e-4f) << "one step short of full";
  EXPECT_TRUE(homeBuiltAt.empty());
  world->RunFor(0.2);
  EXPECT_EQ(held.Get(), nullptr) << "the loading screen went with its scene";
  ASSERT_EQ(homeBuiltAt.size(), 1u);
  EXPECT_NEAR(homeBuiltAt[0], LoadingScreen::kLoadSeconds, 0.1);
  // Never reset: a later start of the home scene leaves the mark.
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SplashToHomeAd, 0), 1);
}

// The home scene's start-up on a fresh world: each step in its place, the gate of rewarded videos
// last and with everything before it made.
class HomeStartUpTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  HomeStartUpTest() {
    world = std::make_unique<engine::World>();
    wall.Install(world->GetClock());
    listener = engine::Log::AddListener([this](engine::Log::Level, std::string_view message) {
      constexpr std::string_view prefix = "Start-up: ";
      if (message.substr(0, prefix.size()) == prefix)
        steps.emplace_back(message.substr(prefix.size()));
    });
  }
  ~HomeStartUpTest() override {
    engine::Log::RemoveListener(listener);
    world.reset();
  }
  void StartHomeScene() { world->CreateNode("Main")->AddComponent<HomeStartUp>(); }

  engine::FakeWallClock wall{*core::LocalDateTime::Make(2026, 3, 9, 23, 59, 30)};
  std::unique_ptr<engine::World> world;
  engine::Log::ListenerId listener = 0;
  std::vector<std::string> steps;
};

TEST_F(HomeStartUpTest, MakesTheSingleInstancesInOrderAndTheGateLast) {
  world->Prefs().SetInt(StoredKeys::Gems, 77);
  world->Prefs().SetString(StoredKeys::Timer, "2026-03-09");
  int gateCalls = 0;
  FakeVideoGate gate;
  gate.initialize = [&] {
    ++gateCalls;
    // Everything the gate's cooldown stands on is there.
    EXPECT_NE(DesignData::Levels().Find(1), nullptr);
    EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 77);
    EXPECT_EQ(world->Prefs().GetString(StoredKeys::Timer), "2026-03-09");
  };
  int banners = 0;
  FakeAdService ads;
  ads.showBanner = [&] {
    ++banners;
    EXPECT_EQ(gateCalls, 1) << "the banner is asked for when the scene starts, after its start-up";
  };
  StartHomeScene();
  EXPECT_EQ(banners, 0);
  world->Frame(1.0 / 60);
  world->Frame(1.0 / 60);
  EXPECT_EQ(banners, 1);
  const std::vector<std::string> expected = {
      std::string(HomeStartUp::kTables),         std::string(HomeStartUp::kProfile),
      std::string(HomeStartUp::kAchievements),   std::string(HomeStartUp::kTasks),
      std::string(HomeStartUp::kLogin),          std::string(HomeStartUp::kTimer),
      std::string(HomeStartUp::kRewardVideoGate)};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(gateCalls, 1);
  EXPECT_EQ(world->GetClock().TargetFrameRate(), HomeStartUp::kFrameRate);
  EXPECT_FALSE(world->GetInput().GetMultiTouch());
}

TEST_F(HomeStartUpTest, DrivesTheTimerEachFrameAndARepeatedStartReadsTheStore) {
  world->Prefs().SetString(StoredKeys::Timer, "2026-03-09");
  StartHomeScene();
  int ticks = 0;
  ProgressHooks::Get().adsUpdate = [&] { ++ticks; };
  world->Run(3);
  EXPECT_EQ(ticks, 3) << "one step of the timer per frame";
  wall.AdvanceSeconds(60);
  world->RunFor(1.0);  // the day is looked at once a second
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::Timer), "2026-03-10") << "midnight while home";

  // The home scene loaded again repeats the start-up on what the store holds now.
  world->Prefs().SetInt(StoredKeys::Gems, 512);
  StartHomeScene();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 512);
}

// The start button of a game page and the splash-to-home request, with the ad calls recorded.
using GamePageStart = ShellWorld;

TEST_F(GamePageStart, ThirdPageStoresItsIndexAndStartsWithZero) {
  engine::Node* node = world->CreateNode("btn_start");
  auto* button = node->AddComponent<GameStartButton>();
  std::vector<int32_t> starts;
  button->onStart = [&](int32_t value) { starts.push_back(value); };
  PlayerProfile::GetInstance().isMenu = true;
  button->PlayGame(2);
  EXPECT_EQ(button->pageIndex, 2);
  EXPECT_EQ(starts, std::vector<int32_t>{0});
  EXPECT_FALSE(PlayerProfile::GetInstance().isMenu) << "the player has left the menu";

  // Enter starts the button's own page.
  button->page = 1;
  EXPECT_TRUE(button->OnKeyDown(engine::Key::Confirm));
  EXPECT_EQ(button->pageIndex, 1);
  EXPECT_FALSE(button->OnKeyDown(engine::Key::Back)) << "the back key is not the button's";
  EXPECT_EQ(starts.size(), 2u);
}

TEST_F(GamePageStart, AdRulesOfTheStartAndOfTheHomeScene) {
  AdRecorder ads;
  world->CreateNode("btn_start")->AddComponent<GameStartButton>()->HomeToGameAds();
  EXPECT_EQ(ads.startAdBreak, 1);
  world->CreateNode("SplashToHomeAd")->AddComponent<SplashToHomeAdRequest>();
  Frame();
  Frame();
  EXPECT_EQ(ads.interstitials, (std::vector<std::string>{"HomeToGame", "SplashToHome"}));
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::SplashToHomeAd, 0), 1) << "noted on the way in";
}

}  // namespace
