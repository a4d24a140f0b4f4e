/*
 * Loads registered scenes at once, asynchronously and from inside a frame, and checks what
 * survives the switch. The fixture registers three builders that each note their name in built and
 * add one child, so a test can tell from the node tree and from built which scene was made and how
 * often. Loads go by name or by build index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

class SceneTest : public EngineFixture {
 protected:
  SceneTest() {
    // Registration order sets the build index: Splash 0, Loading 1, MainScene 2.
    world.Scenes().Register("Splash", [this](Node* root) {
      built.push_back("Splash");
      root->CreateChild("logo");
    });
    world.Scenes().Register("Loading", [this](Node* root) {
      built.push_back("Loading");
      root->CreateChild("bar");
    });
    world.Scenes().Register("MainScene", [this](Node* root) {
      built.push_back("MainScene");
      root->CreateChild("home");
    });
  }
  std::vector<std::string> built;
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
  ASSERT_TRUE(world.Scenes().LoadScene("Splash"));
  Node* ads = world.CreateNode("ads");
  world.DontDestroyOnLoad(ads);
  Ref<Node> logo(world.FindNode("logo"));
  ASSERT_TRUE(logo);
  ASSERT_TRUE(world.Scenes().LoadScene(2));
  EXPECT_FALSE(logo);
  EXPECT_NE(world.FindNode("home"), nullptr);
  EXPECT_EQ(world.FindNode("ads"), ads);
  EXPECT_EQ(world.Scenes().ActiveScene(), "MainScene");
  EXPECT_EQ(world.Scenes().ActiveBuildIndex(), 2);
  // An unknown name and an index past the last scene both fail and log one error each.
  EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(world.Scenes().LoadScene(7));
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SceneTest, AsyncLoadWaitsAtTheActivationGate) {
  world.Scenes().LoadScene("Splash");
  auto load = world.Scenes().LoadSceneAsync("MainScene");
  ASSERT_TRUE(load);
  // With the gate shut, progress climbs to 0.9 and stays there; the switch and the completion
  // callback wait for the flag.
  load->allowSceneActivation = false;
  int completed = 0;
  load->OnCompleted([&] { ++completed; });
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    Step();
    EXPECT_GE(load->Progress(), last);
    last = load->Progress();
  }
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(world.Scenes().ActiveScene(), "Splash");
  load->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1);
  EXPECT_EQ(world.Scenes().ActiveScene(), "MainScene");
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(built, (std::vector<std::string>{"Splash", "MainScene"}));
  Step(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, AsyncLoadByIndexActivatesAfterItsLoadingFrames) {
  auto load = world.Scenes().LoadSceneAsync(1);
  ASSERT_TRUE(load);
  // One frame short of the full loading time, the load must not be done yet.
  Step(SceneManager::kLoadFrames - 1);
  EXPECT_FALSE(load->IsDone());
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(world.Scenes().ActiveScene(), "Loading");
}

// Loads requested inside a frame happen when it ends, so the walk never sees a half-built scene.
class Loader : public Component {
 public:
  bool done = false;
  void Update(float) override {
    // The load is put off to the end of the frame, so this component is still alive when done is
    // written below.
    if (!done) GetWorld().Scenes().LoadScene("Loading");
    done = true;
  }
};

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
  world.Scenes().LoadScene("Splash");
  world.CreateNode("loader")->AddComponent<Loader>();
  Step();
  EXPECT_EQ(world.Scenes().ActiveScene(), "Loading");
  EXPECT_EQ(world.FindNode("loader"), nullptr);
  EXPECT_NE(world.FindNode("bar"), nullptr);
}

}  // namespace
