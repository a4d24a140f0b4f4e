#pragma once

// The share of a core a real window takes while it runs on its own: the first three seconds (the
// start-up animations) are let pass, then each iteration steps the window for ten seconds and
// compares the process's CPU time with the time that went by. Shared by the window benchmarks.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "sdl/GameWindow.h"

namespace bench {

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Steps the open window for the benchmark's iterations; returns the last share of a core.
inline double MeasureWindowCpu(benchmark::State& state, sdl::GameWindow& window) {
  const auto warm = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < warm && window.Step()) {
  }
  double share = 0;
  for (auto _ : state) {
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && window.Step()) {
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    share = (CpuSeconds() - cpu) / wall;
  }
  return share;
}

}  // namespace bench
