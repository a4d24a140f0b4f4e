#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The environment variable that names the assets folder outright.
inline constexpr const char* kAssetsDirVariable = "UPMERGE_ASSETS_DIR";
// A file every assets folder has: a folder without it is not the game's.
inline constexpr const char* kAssetsMarker = "Config/Player.json";

// What the search for the assets folder may look at, each handed in so that the search reads
// neither the process nor the disk itself and a test can describe any machine. Filled by
// LocateAssetsOfThisProcess for the real process; owned by whoever runs the search.
struct AssetSearchInputs {
  std::string executable;  // absolute path of the running program; empty when unknown
  std::function<std::optional<std::string>(const std::string& name)> environment;
  std::function<bool(const std::string& path)> fileExists;
};

// The outcome of one search: the folder found (empty when none) and every place looked at, in
// order, for the message that says where the assets were expected.
struct AssetLocation {
  std::string dir;
  std::vector<std::string> tried;
};

// Looks, in order, in
//   $UPMERGE_ASSETS_DIR, alone when it is set: a wrong explicit choice fails instead of quietly
//     taking another folder;
//   <program dir>/../share/upmerge/assets: the installed program, and the build tree, which
//     links the sources' assets there so a developer build finds them the same way;
//   $XDG_DATA_HOME (default ~/.local/share), then each of $XDG_DATA_DIRS (default
//     /usr/local/share:/usr/share), each + /upmerge/assets.
// A folder counts when it holds kAssetsMarker. Relative XDG entries are ignored, as the base
// directory convention asks; a place already tried is not tried again.
AssetLocation LocateAssets(const AssetSearchInputs& inputs);

// The same search for this process: /proc/self/exe, its environment and the real disk.
AssetLocation LocateAssetsOfThisProcess();

// What to tell the player when the search found nothing: each place tried and the override.
std::string MissingAssetsMessage(const AssetLocation& location);

}  // namespace engine
