#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/World.h"

namespace engine {

// The implementations of interface I registered in one world, oldest first; the newest serves.
template <class I>
struct ServiceSlot {
  std::vector<I*> services;
};

// The implementation of I that serves in the current world, or null when none is registered.
template <class I>
I* FindService() {
  World* world = World::TryCurrent();
  ServiceSlot<I>* slot = world ? world->FindInstance<ServiceSlot<I>>() : nullptr;
  return slot && !slot->services.empty() ? slot->services.back() : nullptr;
}

// Registers an implementation of I in the current world for as long as the token lives: a lower
// layer declares I, a higher one implements it and keeps the token as a member, so nothing has to
// be cleared by hand when the implementation goes. While a newer registration lives it serves;
// when it goes, the one before serves again.
template <class I>
class ServiceToken {
 public:
  ServiceToken() = default;
  explicit ServiceToken(I& service) : m_world(&World::Current()), m_service(&service) {
    m_world->Instance<ServiceSlot<I>>().services.push_back(&service);
  }
  ~ServiceToken() { Reset(); }
  ServiceToken(const ServiceToken&) = delete;
  ServiceToken& operator=(const ServiceToken&) = delete;
  ServiceToken(ServiceToken&& other) noexcept
      : m_world(std::exchange(other.m_world, nullptr)),
        m_service(std::exchange(other.m_service, nullptr)) {}
  ServiceToken& operator=(ServiceToken&& other) noexcept {
    if (this != &other) {
      Reset();
      m_world = std::exchange(other.m_world, nullptr);
      m_service = std::exchange(other.m_service, nullptr);
    }
    return *this;
  }

  // Unregisters now; nothing when the token holds no registration.
  void Reset() {
    if (!m_service) return;
    // A world that is no longer current has gone (or is going) with its slot.
    if (World::TryCurrent() == m_world) {
      if (auto* slot = m_world->FindInstance<ServiceSlot<I>>()) {
        auto& services = slot->services;
        services.erase(std::remove(services.begin(), services.end(), m_service), services.end());
      }
    }
    m_world = nullptr;
    m_service = nullptr;
  }
  bool Registered() const { return m_service != nullptr; }

 private:
  World* m_world = nullptr;
  I* m_service = nullptr;
};

}  // namespace engine
