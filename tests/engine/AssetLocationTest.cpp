/*
 * Checks where LocateAssets looks for the assets folder without touching a real disk or
 * environment. Search turns a made-up Machine into the callbacks that the search queries, and each
 * row expects both the folder chosen and the exact list of places tried. A skipped, repeated or
 * needless probe therefore fails as well. Together the rows fix the order: a set override alone,
 * otherwise the share folder beside the program's, the user's data folder, then the system ones.
 */
#include "engine/AssetLocation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::AssetLocation;
using engine::AssetSearchInputs;
using engine::LocateAssets;

const std::string kMarker = std::string("/") + engine::kAssetsMarker;

// One machine as the search sees it: the program's path, the environment and the assets
// folders on its disk.
struct Machine {
  const char* name;
  // Empty when the program's path is not known.
  std::string executable;
  // A name missing here reads as unset, which is distinct from one set to an empty string.
  std::map<std::string, std::string> environment;
  // Folders that hold the marker file, written without a trailing slash.
  std::set<std::string> assetFolders;
  // Empty when the search should find nothing.
  std::string expectedDir;
  // Places in the order they are probed; a folder that is found comes last, because the search
  // stops there.
  std::vector<std::string> expectedTried;
};

AssetLocation Search(const Machine& machine) {
  AssetSearchInputs inputs;
  inputs.executable = machine.executable;
  // The return type is spelled out because the two returns, nullopt and a string, would not deduce
  // to one type.
  inputs.environment = [&](const std::string& name) -> std::optional<std::string> {
    auto it = machine.environment.find(name);
    if (it == machine.environment.end()) return std::nullopt;
    return it->second;
  };
  inputs.fileExists = [&](const std::string& path) {
    // Only a question about a marker file can be answered yes. The suffix is then cut off, so a
    // query for the marker in /opt/assets looks up "/opt/assets".
    if (path.size() <= kMarker.size() || !path.ends_with(kMarker)) return false;
    return machine.assetFolders.count(path.substr(0, path.size() - kMarker.size())) > 0;
  };
  return LocateAssets(inputs);
}

const std::string kHome = "/home/player/.local/share/upmerge/assets";
// Together with kSystem, the folders searched when XDG_DATA_DIRS is unset, this one first.
const std::string kLocal = "/usr/local/share/upmerge/assets";
const std::string kSystem = "/usr/share/upmerge/assets";

TEST(AssetLocation, SearchesTheOverrideThenBesideTheProgramThenTheDataFolders) {
  const std::map<std::string, std::string> home = {{"HOME", "/home/player"}};
  // The place beside the program swaps the last two parts of its path for share/upmerge/assets:
  // /usr/bin/upmerge gives /usr/share/upmerge/assets. That equals kSystem, so in the last row it
  // is listed once, at its first position. In the tidying row "/x/./y/" becomes /x/y, the other
  // entries are dropped, and the default system folders are not added because XDG_DATA_DIRS is
  // set.
  const std::vector<Machine> machines = {
      {"installed in /usr", "/usr/bin/upmerge", home, {kSystem}, kSystem, {kSystem}},
      {"the build tree mirrors the installed layout",
       "/src/upmerge/build/ci/src/upmerge",
       home,
       {"/src/upmerge/build/ci/share/upmerge/assets", kSystem},
       "/src/upmerge/build/ci/share/upmerge/assets",
       {"/src/upmerge/build/ci/share/upmerge/assets"}},
      {"a scratch root finds its own copy before the system's",
       "/tmp/root/usr/bin/upmerge",
       home,
       {"/tmp/root/usr/share/upmerge/assets", kSystem},
       "/tmp/root/usr/share/upmerge/assets",
       {"/tmp/root/usr/share/upmerge/assets"}},
      {"the override wins over a copy beside the program",
       "/usr/bin/upmerge",
       {{"UPMERGE_ASSETS_DIR", "/opt/assets"}, {"HOME", "/home/player"}},
       {"/opt/assets", kSystem},
       "/opt/assets",
       {"/opt/assets"}},
      {"a wrong override fails instead of taking another folder",
       "/usr/bin/upmerge",
       {{"UPMERGE_ASSETS_DIR", "/opt/none/"}},
       {kSystem},
       "",
       {"/opt/none"}},
      {"an empty override counts as unset",
       "/usr/bin/upmerge",
       {{"UPMERGE_ASSETS_DIR", ""}},
       {kSystem},
       kSystem,
       {kSystem}},
      {"the user's data folder, by default under HOME",
       "/opt/game/bin/upmerge",
       home,
       {kHome, kSystem},
       kHome,
       {"/opt/game/share/upmerge/assets", kHome}},
      {"XDG_DATA_HOME replaces HOME's default",
       "/opt/game/bin/upmerge",
       {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "/data/player"}},
       {kHome, kSystem},
       kSystem,
       {"/opt/game/share/upmerge/assets", "/data/player/upmerge/assets", kLocal, kSystem}},
      {"XDG_DATA_DIRS in its own order",
       "/opt/game/bin/upmerge",
       {{"HOME", "/home/player"}, {"XDG_DATA_DIRS", "/first:/second"}},
       {"/second/upmerge/assets", kSystem},
       "/second/upmerge/assets",
       {"/opt/game/share/upmerge/assets", kHome, "/first/upmerge/assets",
        "/second/upmerge/assets"}},
      {"relative and empty XDG entries are ignored, paths are tidied",
       "/opt/game/bin/upmerge",
       {{"XDG_DATA_HOME", "relative/data"}, {"XDG_DATA_DIRS", "games::/x/./y/:share"}},
       {},
       "",
       {"/opt/game/share/upmerge/assets", "/x/y/upmerge/assets"}},
      {"an unknown program path and no HOME leave the system folders",
       "",
       {},
       {kSystem},
       kSystem,
       {kLocal, kSystem}},
      {"a place already tried is not tried again",
       "/usr/bin/upmerge",
       home,
       {},
       "",
       {kSystem, kHome, kLocal}},
  };
  for (const Machine& machine : machines) {
    const AssetLocation found = Search(machine);
    EXPECT_EQ(found.dir, machine.expectedDir) << machine.name;
    EXPECT_EQ(found.tried, machine.expectedTried) << machine.name;
  }
}

TEST(AssetLocation, TheMessageNamesEveryPlaceTriedAndTheOverride) {
  const AssetLocation none = Search({"nothing anywhere", "/usr/bin/upmerge", {}, {}, "", {}});
  ASSERT_TRUE(none.dir.empty());
  const std::string message = engine::MissingAssetsMessage(none);
  // Each place must stand on its own line after two spaces; the newline keeps a path from matching
  // as the start of a longer one.
  for (const std::string& place : none.tried)
    EXPECT_NE(message.find("  " + place + "\n"), std::string::npos) << message;
  // The variable is named even though it is unset here, so the reader learns how to point to a
  // folder.
  EXPECT_NE(message.find("UPMERGE_ASSETS_DIR"), std::string::npos) << message;
  EXPECT_NE(message.find(engine::kAssetsMarker), std::string::npos) << message;
}

}  // namespace
