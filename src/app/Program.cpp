#include "app/Program.h"

#include <CLI/CLI.hpp>

namespace app {

int RunProgram(int argc, char** argv) {
  CLI::App cli{"Upmerge, a number-merge puzzle"};
  CLI11_PARSE(cli, argc, argv);
  return 0;
}

}  // namespace app
