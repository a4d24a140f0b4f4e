/*
 * Builds an ordered list of candidate folders from the override variable, the program's path and
 * the XDG data variables, then takes the first one that holds the marker file. The search reaches
 * the environment and the disk through callbacks in its inputs, which the process version fills
 * with real lookups. Folders are recorded as they are probed, so the error text can list them in
 * search order.
 */
#include "engine/AssetLocation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBesideProgram = "../share/upmerge/assets";
constexpr const char* kUnderDataDir = "upmerge/assets";
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

// Unset and empty both come back as an empty string, so an empty XDG_DATA_HOME falls back to HOME.
std::string Variable(const AssetSearchInputs& inputs, const std::string& name) {
  if (!inputs.environment) return {};
  return inputs.environment(name).value_or(std::string());
}

// Ordered candidates, each once.
class Candidates {
 public:
  // Normalizing works on the text alone: "/usr/bin/../share/upmerge/assets" becomes
  // "/usr/share/upmerge/assets", so the later candidate from /usr/share counts as a duplicate.
  void Add(const fs::path& dir) {
    std::string path = dir.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
      path.pop_back();
    if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) m_paths.push_back(path);
  }
  const std::vector<std::string>& Paths() const { return m_paths; }

 private:
  std::vector<std::string> m_paths;
};

void AddDataDir(Candidates& candidates, const std::string& base) {
  if (base.empty() || base.front() != '/') return;
  candidates.Add(fs::path(base) / kUnderDataDir);
}

}  // namespace

AssetLocation LocateAssets(const AssetSearchInputs& inputs) {
  AssetLocation location;
  Candidates candidates;
  if (const std::string chosen = Variable(inputs, kAssetsDirVariable); !chosen.empty()) {
    candidates.Add(chosen);
  } else {
    if (!inputs.executable.empty()) {
      candidates.Add(fs::path(inputs.executable).parent_path() / kBesideProgram);
    }
    if (const std::string home = Variable(inputs, "XDG_DATA_HOME"); !home.empty()) {
      AddDataDir(candidates, home);
    } else if (const std::string user = Variable(inputs, "HOME"); !user.empty()) {
      AddDataDir(candidates, user + "/.local/share");
    }
    std::string dirs = Variable(inputs, "XDG_DATA_DIRS");
    if (dirs.empty()) dirs = kDefaultDataDirs;
    std::size_t start = 0;
    // For "/a:/b" start goes 0, 3, 6 and passes the size of 5, which ends the loop after the last
    // entry.
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      AddDataDir(candidates, dirs.substr(start, end - start));
      start = end + 1;
    }
  }

  for (const std::string& dir : candidates.Paths()) {
    location.tried.push_back(dir);
    // Without a fileExists callback nothing matches, so dir stays empty and tried holds every
    // candidate.
    if (inputs.fileExists && inputs.fileExists(dir + "/" + kAssetsMarker)) {
      location.dir = dir;
      break;
    }
  }
  return location;
}

AssetLocation LocateAssetsOfThisProcess() {
  AssetSearchInputs inputs;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // On failure the path stays empty, which skips the candidate beside the program.
  if (!ec) inputs.executable = self.string();
  inputs.environment = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  inputs.fileExists = [](const std::string& path) {
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
  };
  return LocateAssets(inputs);
}

std::string MissingAssetsMessage(const AssetLocation& location) {
  std::string message = "upmerge: the game's assets were not found (no " +
                        std::string(kAssetsMarker) + "); looked in:\n";
  for (const std::string& dir : location.tried)
    message += "  " + dir + "\n";
  message +=
      "Set " + std::string(kAssetsDirVariable) + " to the assets folder, or reinstall the game.\n";
  return message;
}

}  // namespace engine
