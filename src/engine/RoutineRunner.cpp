/*
 * Drives coroutines from frame to frame and frees their frames. Start() runs a routine to its
 * first suspension, where its wait is stamped with the clock; Step() later compares that stamp
 * with the current time and resumes what is ready. Stopping and finishing only mark an entry dead.
 * Collect() frees marked entries once no resume is in progress, because a routine may stop itself
 * or its siblings while its own frame is on the stack.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame deltas summed in binary drift by far less
}

// One started routine. The handle is the outermost frame; children awaited from it have no entry
// and belong to the Routine objects being awaited. Every resume along the chain checks this
// entry's dead flag.
struct RoutineRunner::Entry {
  RoutineId id = 0;
  Routine::Handle handle;
  const Component* owner = nullptr;
  std::shared_ptr<void> keepAlive;
  bool dead = false;
};

RoutineRunner::RoutineRunner(const Clock& clock) : m_clock(clock) {}

RoutineRunner::~RoutineRunner() {
  for (auto& e : m_entries)
    e->dead = true;
  m_depth = 0;
  Collect();
}

RoutineId RoutineRunner::Start(Routine routine, Component* owner, std::shared_ptr<void> keepAlive) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto entry = std::make_unique<Entry>();
  Entry* e = entry.get();
  e->id = m_nextId++;
  e->handle = h;
  e->owner = owner;
  e->keepAlive = std::move(keepAlive);
  m_entries.push_back(std::move(entry));
  const RoutineId id = e->id;
  if (!h.done()) Resume(h, e);
  if (h.done()) e->dead = true;
  // Taken before Collect(), which may free the entry. A routine that stopped itself during its
  // first run also counts as finished.
  const bool finished = e->dead;
  if (m_depth == 0) Collect();
  return finished ? 0 : id;
}

// Runs a frame to its next suspension, then stamps the new wait. An exception ends the routine and
// is logged here; a parent awaiting it carries on as after a normal finish.
void RoutineRunner::Resume(Routine::Handle h, const Entry* entry) {
  ++m_depth;
  h.promise().started = true;
  h.resume();
  --m_depth;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("routine failed: ") + ex.what());
    } catch (...) {
      Log::Error("routine failed with an unknown exception");
    }
    h.promise().error = nullptr;
  }
  if (h.done() || entry->dead) return;
  Stamp(h);
  RoutineWait& w = h.promise().wait;
  if (w.kind != RoutineWait::Kind::Child) return;
  // A routine awaited as a child starts at once, like a routine started directly.
  auto child = Routine::Handle::from_address(w.child.address());
  if (!child.promise().started) Resume(child, entry);
  if (child.done() && !entry->dead) {
    // The awaited Routine may be destroyed as soon as the parent runs on, so its handle must not
    // stay in the wait.
    h.promise().wait = RoutineWait{};
    Resume(h, entry);
  }
}

void RoutineRunner::Stamp(Routine::Handle h) const {
  RoutineWait& w = h.promise().wait;
  w.startTime = m_clock.Time();
  w.startRealTime = m_clock.RealTime();
  w.startFrame = m_clock.FrameCount();
}

bool RoutineRunner::Ready(const RoutineWait& w) const {
  // Gives even Wait(0) a frame of delay: stamped in frame 10, it is ready in frame 11 at the
  // earliest.
  if (m_clock.FrameCount() <= w.startFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      // With 0.1999999 s elapsed, Wait(0.2) is over: the shortfall of 1e-7 is within the
      // tolerance.
      return m_clock.Time() - w.startTime >= w.seconds - kTimeEpsilon;
    case RoutineWait::Kind::RealSeconds:
      return m_clock.RealTime() - w.startRealTime >= w.seconds - kTimeEpsilon;
    case RoutineWait::Kind::Until:
      return !w.predicate || w.predicate();
    case RoutineWait::Kind::Child:
      return false;
  }
  return true;
}

// Descends to the innermost awaited child and resumes only that one if it is ready. On the way
// back, a parent whose child has finished resumes in the same frame, so a chain of finishing
// children costs no extra frames.
void RoutineRunner::StepHandle(Routine::Handle h, const Entry* entry) {
  RoutineWait& w = h.promise().wait;
  if (w.kind == RoutineWait::Kind::Child) {
    auto child = Routine::Handle::from_address(w.child.address());
    if (!child.done()) StepHandle(child, entry);
    if (child.done() && !entry->dead) {
      h.promise().wait = RoutineWait{};
      Resume(h, entry);
    }
    return;
  }
  if (Ready(w)) Resume(h, entry);
}

void RoutineRunner::Step() {
  // Held over the whole pass, so a Stop() from a predicate or a routine cannot shift the entries
  // being walked.
  ++m_depth;
  const size_t count = m_entries.size();  // routines started now first run next frame
  for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
    Entry* e = m_entries[i].get();
    if (e->dead) continue;
    if (!e->handle.done()) StepHandle(e->handle, e);
    if (e->handle.done()) e->dead = true;
  }
  --m_depth;
  Collect();
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : m_entries)
    if (e->id == id) e->dead = true;
  if (m_depth == 0) Collect();
}

// A null owner stops just the routines started without a component.
void RoutineRunner::StopAll(const Component* owner) {
  for (auto& e : m_entries)
    if (e->owner == owner) e->dead = true;
  if (m_depth == 0) Collect();
}

void RoutineRunner::StopAll() {
  for (auto& e : m_entries)
    e->dead = true;
  if (m_depth == 0) Collect();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [id](const auto& e) { return e->id == id && !e->dead; });
}

int RoutineRunner::Count() const {
  return static_cast<int>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineRunner::Collect() {
  // A Stop() from a destructor below comes back here and returns; the loop already running finds
  // the marked entry in its next round.
  if (m_collecting) return;
  m_collecting = true;
  // Frames are destroyed outside the list: their locals' destructors may start or stop routines.
  while (true) {
    std::vector<std::unique_ptr<Entry>> dead;
    // Stable, so the survivors keep resuming in the order they were started.
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(),
                                    [](const auto& e) { return !e->dead; });
    if (it == m_entries.end()) break;
    for (auto d = it; d != m_entries.end(); ++d)
      dead.push_back(std::move(*d));
    m_entries.erase(it, m_entries.end());
    for (auto& e : dead) {
      // The frame goes before keepAlive, since destructors of its locals may still use the closure
      // that keepAlive holds.
      e->handle.destroy();
      e->keepAlive.reset();
    }
  }
  m_collecting = false;
}

}  // namespace engine
