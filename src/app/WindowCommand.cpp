#include <iostream>

#include "app/Commands.h"

namespace app {

int RunWindow(const ProgramOptions&) {
  std::cerr << "upmerge: the window is not built yet\n";
  return 2;
}

}  // namespace app
