#pragma once

#include <string>
#include <vector>

// What one run of the built program left behind.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program named by UPMERGE_BIN with args as given (no shell), optionally with extra
// environment entries, and collects both of its output streams. Shared by the command tests.
RunResult RunProgram(const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {});
