#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in the scene tree (nodes and components). It carries a lifeline
// so that code holding a Ref<T> learns when the object has been destroyed instead of touching
// freed memory. Owned by the tree; never created on its own.
class Object {
 public:
  Object() : m_life(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *m_life = nullptr; }

  std::weak_ptr<Object*> Lifeline() const { return m_life; }

 private:
  std::shared_ptr<Object*> m_life;
};

// A weak reference to a node or component: Get() returns null once the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) { Reset(object); }  // NOLINT: implicit like a pointer

  void Reset(T* object = nullptr) {
    m_object = object;
    m_life = object ? static_cast<const Object*>(object)->Lifeline() : std::weak_ptr<Object*>{};
  }
  T* Get() const {
    auto life = m_life.lock();
    return life && *life ? m_object : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }

 private:
  T* m_object = nullptr;
  std::weak_ptr<Object*> m_life;
};

}  // namespace engine
