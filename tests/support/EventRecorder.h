#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Event.h"

// Records every raise of an event while it lives, arguments copied: the test reads what a step
// announced, and the listener goes with the recorder.
template <class... Args>
class EventRecorder {
 public:
  using Raise = std::tuple<std::decay_t<Args>...>;

  explicit EventRecorder(core::Event<Args...>& event)
      : m_subscription(event.Subscribe([this](Args... args) { raised.emplace_back(args...); })) {}

  std::size_t Count() const { return raised.size(); }
  void Clear() { raised.clear(); }

  std::vector<Raise> raised;

 private:
  core::Subscription m_subscription;
};
