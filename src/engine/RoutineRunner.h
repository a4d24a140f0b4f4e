#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Clock;
class Component;
using RoutineId = std::uint64_t;

// Runs the world's routines once per frame (after the tweens) and owns their coroutine frames.
// A routine belongs to a component (or to the world when the owner is null) and is destroyed,
// frame and locals included, when stopped, when it finishes, or when its owner goes away. Owned
// by the World.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine up to its first suspension at once. keepAlive holds whatever the frame
  // refers to (the closure of a lambda coroutine). Returns 0 when the routine is empty or
  // finished during that first run.
  RoutineId Start(Routine routine, Component* owner = nullptr,
                  std::shared_ptr<void> keepAlive = nullptr);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  int Count() const;

  // One frame: every routine whose wait is over resumes once.
  void Step();

 private:
  struct Entry;
  void Resume(Routine::Handle h, const Entry* entry);
  void StepHandle(Routine::Handle h, const Entry* entry);
  bool Ready(const RoutineWait& wait) const;
  void Stamp(Routine::Handle h) const;
  void Collect();

  const Clock& m_clock;
  std::vector<std::unique_ptr<Entry>> m_entries;
  RoutineId m_nextId = 1;
  int m_depth = 0;  // resumes in progress; frames are destroyed only at depth 0
  bool m_collecting = false;
};

}  // namespace engine
