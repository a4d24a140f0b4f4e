/*
 * Turns the command line into one run: options and subcommands are registered, the parse fills
 * ProgramOptions, the values are checked, and then the chosen command or the window gets them. The
 * commands are made before the parse, because prefs, for one, adds its subcommands to the parser
 * as it is made. The return value is the exit status: 0 after --help or --version, 2 for bad
 * usage, 1 for missing assets, else what the command or window returns.
 */
#include "app/Program.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ads/SimulatedAdNetwork.h"
#include "app/Commands.h"
#include "app/StopSignals.h"
#include "engine/AssetLocation.h"

namespace app {
namespace {

// An empty variable counts as unset. With XDG_DATA_HOME=/d the result is /d/upmerge; with neither
// variable it is a directory relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/upmerge";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/upmerge";
  }
  return ".upmerge";
}

const char* kExitCodes =
    "The window opens on the logo splash and then the home screen; Play (a click or Enter) starts\n"
    "the game, the back key pauses it and the pause's home button leads back; --scene game opens\n"
    "the window straight in the game, --scene loading through the loading screen.\n\n"
    "Every game is recorded in <data dir>/replays/<game>.json (its start, commands and final\n"
    "board, queue and score); `sim --replay FILE` plays one back and checks it (sim --help).\n\n"
    "Only one window, sim or store write runs on a data directory at a time: a second window\n"
    "says the game is already open there and exits 0, a sim or a `prefs set`/`prefs delete`\n"
    "exits 3 with that reason; `prefs get` and `prefs list` read beside a running game.\n"
    "SIGINT or SIGTERM ends any command cleanly (the window closes, a sim stops after the move\n"
    "in progress and prints what it has, a screenshot stops without writing its file) with\n"
    "exit 130 or 143. A command line that cannot be parsed exits 2.";

const char* kAssetLookup =
    "The game's assets are read from $UPMERGE_ASSETS_DIR when it is set, else from\n"
    "../share/upmerge/assets beside the program, else from upmerge/assets under\n"
    "$XDG_DATA_HOME and each of $XDG_DATA_DIRS; without them the game names the places it\n"
    "looked at and exits 1.";

}  // namespace

int RunProgram(int argc, char** argv) {
  CLI::App cli{"Upmerge, a number-merge puzzle"};
  cli.set_version_flag("--version", "upmerge " UPMERGE_VERSION);
  // At most one subcommand is taken, and none is allowed: that is how the window is opened.
  cli.require_subcommand(0, 1);
  // Every command polls the one flag of StopSignals; SDL's own handlers would only queue a quit
  // event that the off-screen commands never read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchStopSignals();

  ProgramOptions options;
  // The options write through references to these fields during the parse; a field whose option is
  // absent keeps its initial value. The Option pointer is kept to ask afterwards whether the
  // option was given.
  CLI::Option* dataDir =
      cli.add_option("--data-dir", options.dataDir, "Directory of the save store")
          ->type_name("DIR");
  CLI::Option* scene =
      cli.add_option("--scene", options.scene,
                     "What the window or the screenshot shows: home (the window's default: the "
                     "splash, then the home screen), game (the screenshot's default: Play pressed "
                     "on the game list), splash, loading, demo, demo-board")
          ->type_name("NAME");
  // A transform, unlike a check, rewrites the value: both the typed text and the listed names pass
  // through the filters, and on a match the listed spelling is stored. Demo_Board becomes
  // demoboard for the comparison, as demo-board does, so later code can compare with the constants
  // directly.
  scene->transform(CLI::IsMember({kHomeSceneName, kGameSceneName, kSplashSceneName,
                                  kLoadingSceneName, kDemoSceneName, kDemoBoardSceneName},
                                 CLI::ignore_case, CLI::ignore_underscore, [](std::string name) {
                                   // "DemoBoard" and "demo-board" name the same scene.
                                   std::erase(name, '-');
                                   return name;
                                 }));

  // The simulated ad network of the window and sim.
  cli.add_option("--ads", options.ads,
                 "Simulated ad network: fill=0..1 (share of loads that find an ad, default 1), "
                 "latency=SECONDS (default 1), fail=start|consent|load|none (joined by +)")
      ->type_name("SETTINGS");

  cli.add_option("--remote-config", options.remoteConfig,
                 "Read the remote values from a JSON file or an http(s) address (default: the\n"
                 "address stored as RemoteConfig_Address, if any); activated values are kept\n"
                 "for the next start")
      ->type_name("FILE|URL");

  auto prefs = MakePrefsCommand(cli);
  auto sim = MakeSimCommand(cli);
  auto screenshot = MakeScreenshotCommand(cli);
  auto stats = MakeStatsCommand(cli);
#ifdef UPMERGE_DEVELOPER_PANEL
  // --- developer builds
  cli.footer(
      cli.get_footer() +
      "\n\nIn the window, F12 or the back-quote key (`) opens and closes the developer panel.");
  // ---
#endif
  // Setting the footer replaces it whole, so each addition starts from the text so far; without
  // that, earlier sections would vanish from --help.
  cli.footer(
      cli.get_footer() +
      "\n\nIn the window, the arrows and Tab (Shift+Tab back) move a focus over the buttons\n"
      "and Enter presses it; in the game Left and Right move a column cursor, Enter\n"
      "launches into it and 1-5 name a column; Escape is back; F11 or Alt+Enter toggles\n"
      "fullscreen. A game controller's d-pad or left stick, A and B do the same. The\n"
      "window opens where it was closed.");
  cli.footer(cli.get_footer() + "\n\n" + kExitCodes);
  cli.footer(cli.get_footer() + "\n\n" + kAssetLookup);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end the run successfully; every other parse error is bad usage, one
    // status whatever the parser's own code for it.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // Asked of the option, not of the string, since an empty string can be typed too; the test for
  // that has to precede the default below, which would hide the difference.
  options.dataDirGiven = dataDir->count() > 0;
  if (options.dataDirGiven && options.dataDir.empty()) {
    // Not the default directory in disguise: a script with an unset variable would play on the
    // player's own save.
    std::cerr << "upmerge: --data-dir needs a directory\n";
    return 2;
  }
  if (!options.dataDirGiven) options.dataDir = DefaultDataDir();
  options.sceneGiven = scene->count() > 0;
  // A temporary parses the settings for the verdict alone; options.ads stays text for the command.
  // A mistake thus ends the run before assets are looked for.
  if (std::string error; !SimulatedAdSettings().Parse(options.ads, error)) {
    std::cerr << "upmerge: --ads: " << error << "\n";
    return 2;
  }

  // Everything but the store commands starts the game, which cannot run without its assets.
  if (prefs == nullptr || !prefs->Chosen()) {
    if (const engine::AssetLocation assets = engine::LocateAssetsOfThisProcess();
        assets.dir.empty()) {
      std::cerr << engine::MissingAssetsMessage(assets);
      return 1;
    }
  }
  // The parser let through one subcommand at most, so the order here decides nothing; with none
  // chosen the loop falls through to the window.
  for (Command* command : {prefs.get(), sim.get(), screenshot.get(), stats.get()}) {
    if (command != nullptr && command->Chosen()) return command->Run(options);
  }
  return RunWindow(options);
}

}  // namespace app
