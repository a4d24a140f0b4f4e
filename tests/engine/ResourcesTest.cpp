/*
 * Checks how asset paths become files and how prefab names become node trees. The path tests run
 * on a small assets folder that the fixture writes to the temp directory and removes again, and
 * they compare each result with the errors collected so far. The prefab test needs no files: it
 * registers a builder with the world once, then instantiates it by name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public EngineFixture {
 protected:
  // The process id in the folder name keeps runs in different processes apart. secret.json is
  // written one level above the assets folder, so an escaping path would reach a real file and a
  // nullopt shows that the path was refused.
  ResourcesTest() {
    dir = fs::temp_directory_path() / ("upmerge-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Config");
    fs::create_directories(dir / "font");
    std::ofstream(dir / "Config" / "Player.json") << R"([{"ID":1,"Exp":10}])";
    std::ofstream(dir / "font" / "TiltWarp-Regular.ttf") << "font";
    std::ofstream(dir.parent_path() / "secret.json") << "secret";
  }
  ~ResourcesTest() override {
    fs::remove_all(dir);
    fs::remove(dir.parent_path() / "secret.json");
  }
  fs::path dir;
};

TEST_F(ResourcesTest, TextByPathFromTheAssetsFolder) {
  Resources res(dir.string());
  // Asset paths are given without extension: LoadText finds the .json file here and FontPath the
  // .ttf one.
  EXPECT_EQ(res.LoadText("Config/Player"), std::optional<std::string>(R"([{"ID":1,"Exp":10}])"));
  EXPECT_EQ(res.FontPath("font/TiltWarp-Regular"), (dir / "font/TiltWarp-Regular.ttf").string());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(res.LoadText("Config/Missing"), std::nullopt);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(res.AudioPath("audio/none"), std::nullopt);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ResourcesTest, PathsStayInsideTheAssetsFolder) {
  Resources res(dir.string());
  EXPECT_EQ(res.LoadText("../secret"), std::nullopt);
  // Starts in a folder that exists, but one step down and two up ends beside secret.json.
  EXPECT_EQ(res.LoadText("Config/../../secret"), std::nullopt);
  EXPECT_EQ(res.LoadText((dir.parent_path() / "secret").string()), std::nullopt);
  EXPECT_EQ(res.LoadText(""), std::nullopt);
  EXPECT_EQ(errors.size(), 4u);
}

TEST_F(ResourcesTest, EnvironmentChoosesTheFolderElseTheBuildsOwnIsFound) {
  const char* before = std::getenv("UPMERGE_ASSETS_DIR");
  // Copied because a later setenv may invalidate the pointer from getenv.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("UPMERGE_ASSETS_DIR", dir.string().c_str(), 1);
  EXPECT_EQ(Resources::DefaultAssetsDir(), dir.string());
  // A folder without the design data is refused, and it is the one named as expected.
  ::setenv("UPMERGE_ASSETS_DIR", (dir / "font").string().c_str(), 1);
  EXPECT_EQ(Resources::DefaultAssetsDir(), (dir / "font").string());
  EXPECT_EQ(Resources().LoadText("Config/Player"), std::nullopt);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find((dir / "font").string()), std::string::npos) << errors[0];
  ::unsetenv("UPMERGE_ASSETS_DIR");
  // The build tree lays its assets out beside the test program as an installed game has them.
  EXPECT_TRUE(fs::is_regular_file(fs::path(Resources::DefaultAssetsDir()) / "Config/Player.json"));
  EXPECT_TRUE(fs::is_directory(world.GetResources().AssetsDir()));
  if (before != nullptr) ::setenv("UPMERGE_ASSETS_DIR", saved.c_str(), 1);
}

TEST_F(ResourcesTest, PrefabsInstantiateUnderTheirParentByAnyCasing) {
  int built = 0;
  world.Prefabs().Register("Prefabs/New Block Created", [&](Node* parent) {
    ++built;
    Node* root = parent->CreateChild("New Block Created");
    root->CreateChild("block")->AddComponent<Button>();
    return root;
  });
  Node* screen = world.CreateNode("screen");
  // The lower-case p must still find the builder; each call runs it again, so a and b are separate
  // trees.
  Node* a = world.Prefabs().Instantiate("prefabs/New Block Created", screen);
  Node* b = world.Prefabs().Instantiate("Prefabs/New Block Created", screen);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetParent(), screen);
  EXPECT_NE(a->GetComponentInChildren<Button>(), nullptr);
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(world.Prefabs().Contains("PREFABS/new block created"));
  EXPECT_EQ(world.Prefabs().Instantiate("Prefabs/Missing", screen), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Prefabs/Missing"), std::string::npos);
  // With no parent given, the new tree hangs under the scene root.
  Node* top = world.Prefabs().Instantiate("Prefabs/New Block Created");
  EXPECT_EQ(top->GetParent(), world.SceneRoot());
}

}  // namespace
