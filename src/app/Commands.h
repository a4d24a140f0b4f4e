#pragma once

#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace app {

// What every command shares, filled in after the command line is parsed.
struct ProgramOptions {
  std::string
      dataDir;  // resolved: --data-dir, else $XDG_DATA_HOME/upmerge, else ~/.local/share/upmerge
  bool dataDirGiven = false;  // --data-dir was on the command line
  std::string scene;          // --scene, one of the names below; empty: the command's default
  bool sceneGiven = false;
  std::string ads;           // --ads: the simulated ad network's settings ("fill=0.5,latency=2")
  std::string remoteConfig;  // --remote-config: a file or an http(s) address; empty: the stored one
};

inline constexpr const char* kHomeSceneName = "home";
inline constexpr const char* kGameSceneName = "game";
inline constexpr const char* kSplashSceneName = "splash";
inline constexpr const char* kLoadingSceneName = "loading";
inline constexpr const char* kDemoSceneName = "demo";
inline constexpr const char* kDemoBoardSceneName = "demo-board";

// A command or top-level mode registers its options on the parser and runs when it was chosen.
class Command {
 public:
  virtual ~Command() = default;
  virtual bool Chosen() const = 0;
  virtual int Run(const ProgramOptions& options) = 0;
};

std::unique_ptr<Command> MakePrefsCommand(CLI::App& cli);       // upmerge prefs get|set|list|delete
std::unique_ptr<Command> MakeSimCommand(CLI::App& cli);         // upmerge sim ...
std::unique_ptr<Command> MakeScreenshotCommand(CLI::App& cli);  // upmerge --screenshot FILE ...
std::unique_ptr<Command> MakeStatsCommand(CLI::App& cli);       // upmerge stats

// The default: play in a window.
int RunWindow(const ProgramOptions& options);

}  // namespace app
