#pragma once

namespace app {

// Parses the command line and runs the chosen command (the window by default).
int RunProgram(int argc, char** argv);

}  // namespace app
