#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

// Lock-free, so the handler may store into it.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void RecordStopSignal(int signal) {
  g_stopSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = RecordStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep a write to the store or the output from failing half-way.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
  return g_stopSignal.load(std::memory_order_relaxed);
}

int StoppedStatus() {
  return 128 + StopSignal();
}

}  // namespace app
