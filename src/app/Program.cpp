#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Commands.h"

namespace app {
namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/upmerge";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/upmerge";
  }
  return ".upmerge";
}

}  // namespace

int RunProgram(int argc, char** argv) {
  CLI::App cli{"Upmerge, a number-merge puzzle"};
  cli.set_version_flag("--version", "upmerge " UPMERGE_VERSION);
  cli.require_subcommand(0, 1);

  ProgramOptions options;
  cli.add_option("--data-dir", options.dataDir, "Directory of the save store")->type_name("DIR");
  cli.add_option("--scene", options.scene,
                 "What the window or the screenshot shows: game (default), demo, demo-board")
      ->type_name("NAME")
      ->transform(CLI::IsMember({kGameSceneName, kDemoSceneName, kDemoBoardSceneName},
                                CLI::ignore_case, CLI::ignore_underscore, [](std::string name) {
                                  // "DemoBoard" and "demo-board" name the same scene.
                                  std::erase(name, '-');
                                  return name;
                                }));

  auto prefs = MakePrefsCommand(cli);
  auto sim = MakeSimCommand(cli);
  auto screenshot = MakeScreenshotCommand(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  options.dataDirGiven = !options.dataDir.empty();
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  if (options.scene.empty()) options.scene = kGameSceneName;

  for (Command* command : {prefs.get(), sim.get(), screenshot.get()}) {
    if (command != nullptr && command->Chosen()) return command->Run(options);
  }
  return RunWindow(options);
}

}  // namespace app
