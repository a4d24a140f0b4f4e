#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for; filled by the awaitables below, stamped by the runner.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, Until, Child };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> predicate;
  std::coroutine_handle<> child;
  // Stamped by the runner when the routine suspends.
  double startTime = 0;
  double startRealTime = 0;
  long long startFrame = 0;
};

// A timed routine: a C++20 coroutine returning Routine, such as
//   Routine Popup::Close() { DoScale(...); co_await Wait(0.2); GetNode()->Destroy(); }
// started with Component::StartRoutine (or World::Routines().Start). The runner owns the frame
// once started; an unstarted Routine destroys its frame with itself. Awaiting a Routine runs it
// as a child and resumes when it has finished.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool started = false;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(m_handle); }
  bool Done() const { return !m_handle || m_handle.done(); }
  // Gives the frame away (to the runner).
  Handle Release() { return std::exchange(m_handle, {}); }

  // Awaiting a routine from another routine runs it as a child.
  bool await_ready() const noexcept { return Done(); }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = RoutineWait{};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    parent.promise().wait.child = m_handle;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds = 0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = kind;
    w.seconds = seconds;
    w.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the first frame at which `seconds` of game time (scaled) have passed; always at
// least one frame later.
inline detail::WaitAwaiter Wait(double seconds) {
  return {RoutineWait::Kind::Seconds, seconds, {}};
}
// Same in unscaled real time.
inline detail::WaitAwaiter WaitRealtime(double seconds) {
  return {RoutineWait::Kind::RealSeconds, seconds, {}};
}
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {RoutineWait::Kind::NextFrame, 0, {}};
}
// Checks the predicate once per frame from the next frame on; resumes when it holds.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
  return {RoutineWait::Kind::Until, 0, std::move(predicate)};
}
// Resumes once the predicate no longer holds.
inline detail::WaitAwaiter While(std::function<bool()> predicate) {
  return {RoutineWait::Kind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace engine
