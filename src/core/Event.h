#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace core {

// A listener's hold on an event: the listener is removed when the subscription goes (with the
// object that keeps it as a member), and nothing happens when the event went first.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : m_remove(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : m_remove(std::exchange(other.m_remove, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      m_remove = std::exchange(other.m_remove, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto remove = std::exchange(m_remove, {})) remove();
  }
  bool Active() const { return static_cast<bool>(m_remove); }

 private:
  std::function<void()> m_remove;
};

// A list of callbacks raised synchronously in the order they were added. Owned by whoever raises
// it (a model, a manager, the event hub); listeners keep the handle Add returned and remove
// themselves with it. Listeners may add or remove listeners (themselves included) while the event
// is being raised: a listener removed during a raise is not called later in that raise, one added
// during a raise is first called by the next raise. The event itself may be destroyed by one of
// its listeners; the raise in progress then calls nobody else.
template <class... Args>
class Event {
 public:
  using Handle = std::uint64_t;  // 0 is never handed out
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&& other) noexcept
      : m_slots(std::move(other.m_slots)),
        m_nextHandle(other.m_nextHandle),
        m_self(std::exchange(other.m_self, std::make_shared<Event*>(&other))) {
    *m_self = this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      KillAll();
      m_slots = std::move(other.m_slots);
      m_nextHandle = other.m_nextHandle;
      // Subscriptions follow their listeners to this event; ours were removed above.
      *m_self = nullptr;
      m_self = std::exchange(other.m_self, std::make_shared<Event*>(&other));
      *m_self = this;
    }
    return *this;
  }
  ~Event() {
    *m_self = nullptr;
    KillAll();
  }

  Handle Add(Function function) {
    if (!function) return 0;
    auto slot = std::make_shared<Slot>();
    slot->handle = m_nextHandle++;
    slot->function = std::move(function);
    m_slots.push_back(slot);
    return slot->handle;
  }

  // Adds a listener that stays until the returned subscription goes.
  [[nodiscard]] Subscription Subscribe(Function function) {
    const Handle handle = Add(std::move(function));
    if (handle == 0) return {};
    return Subscription([self = std::weak_ptr<Event*>(m_self), handle] {
      if (auto event = self.lock(); event && *event) (*event)->Remove(handle);
    });
  }

  // Returns whether the handle was subscribed. Removing twice or removing 0 is harmless.
  bool Remove(Handle handle) {
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
      if ((*it)->handle == handle) {
        (*it)->alive = false;
        m_slots.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() { KillAll(); }

  void Raise(Args... args) {
    if (m_slots.empty()) return;
    // A snapshot keeps the walk valid whatever the listeners do to the list (or to the event).
    std::vector<std::shared_ptr<Slot>> snapshot = m_slots;
    for (const auto& slot : snapshot) {
      if (slot->alive) slot->function(args...);
    }
  }

  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }
  Handle operator+=(Function function) { return Add(std::move(function)); }
  bool operator-=(Handle handle) { return Remove(handle); }

  bool Empty() const { return m_slots.empty(); }
  std::size_t Count() const { return m_slots.size(); }

 private:
  struct Slot {
    Handle handle = 0;
    Function function;
    bool alive = true;
  };

  void KillAll() {
    for (auto& slot : m_slots)
      slot->alive = false;
    m_slots.clear();
  }

  std::vector<std::shared_ptr<Slot>> m_slots;
  Handle m_nextHandle = 1;
  std::shared_ptr<Event*> m_self = std::make_shared<Event*>(this);
};

}  // namespace core
