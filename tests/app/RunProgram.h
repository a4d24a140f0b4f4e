#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"

// What one run of the built program left behind.
struct RunResult {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  int signal = 0;     // the signal that ended it, 0 when it exited by itself
  std::string out;
  std::string err;
};

// Runs the program named by UPMERGE_BIN with args as given (no shell), optionally with extra
// environment entries, and collects both of its output streams. Shared by the command tests.
RunResult RunProgram(const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {});

// The program started and left running while the test acts beside it. Its output goes to files,
// so a full pipe never holds it up. One still running when the object goes is killed.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t Pid() const { return m_pid; }
  // What the program has written to its standard error (its log) so far.
  std::string ErrorSoFar() const;
  // Polls condition until it holds; false (with a test failure) when the program ended first or
  // a minute went by. The minute only keeps a broken build from hanging the suite.
  bool WaitUntil(const std::function<bool()>& condition, const std::string& what);
  void Signal(int signal);
  // Waits for the end (killing the program after a minute, with a test failure) and collects
  // the output.
  RunResult Wait();

  // Whether the program has a handler installed for signal (it no longer dies of it).
  bool Catches(int signal) const;
  // Whether the program holds an flock lock, as the data directory's lock is taken.
  bool HoldsFileLock() const;

 private:
  TempDir m_outputDir{"upmerge-run"};
  pid_t m_pid = -1;
  bool m_ended = false;
  RunResult m_result;
};
