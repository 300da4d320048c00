#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything the scene owns (objects and components). Each carries a life token; a Handle
// watches the token, so a destroyed target reads as null instead of dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t instanceId() const { return id_; }
  // True from the moment destruction was requested (the object itself is freed at the end of the frame).
  bool isDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class Engine;
  template <class T>
  friend class Handle;
  std::shared_ptr<Object*> token_;
  bool destroyRequested_ = false;

 private:
  std::uint64_t id_;
};

// A non-owning reference that knows when its target is gone. Cheap to copy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) {
      token_ = static_cast<Object*>(target)->token_;
      raw_ = target;
    }
  }
  template <class U>
  Handle(const Handle<U>& other) : token_(other.token_), raw_(other.raw_) {}

  T* get() const {
    auto t = token_.lock();
    return (t && *t) ? raw_ : nullptr;
  }
  // The same answer as get() without touching the reference count: the token lives exactly as long as
  // its object (the object owns it alone), so an expired token means a freed target. For loops over
  // thousands of handles on the game thread.
  T* peek() const { return token_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    token_.reset();
    raw_ = nullptr;
  }

 private:
  template <class U>
  friend class Handle;
  std::weak_ptr<Object*> token_;
  T* raw_ = nullptr;
};

}  // namespace engine
