#pragma once

namespace app {

// SIGINT and SIGTERM become a request to stop that the commands' loops poll between steps, so a
// stopped command ends as it would on its own: the store closed, the output flushed. The handler
// only records the signal.
void CatchStopSignals();

// The signal that asked to stop, or 0 while none has come.
int StopSignal();
inline bool StopRequested() {
  return StopSignal() != 0;
}

// The exit status of a command ended by StopSignal(): 128 plus the signal's number, as a shell
// reports a process the signal ended (130 for SIGINT, 143 for SIGTERM).
int StoppedStatus();

}  // namespace app
