// Handles: references to scene objects and components that read as empty once the target is gone.
//
// Every object and component owns a LifeToken; a Handle shares it. Destroying the target flips the
// token, so a handle kept by a routine, a tween or a controller field never dangles.
#pragma once

#include <memory>

namespace ld {

struct LifeToken {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target, std::shared_ptr<const LifeToken> token) : target_(target), token_(std::move(token)) {}
  // Converts a handle of a derived type to a handle of its base.
  template <class U>
  Handle(const Handle<U>& other) : target_(other.get()), token_(other.token()) {}

  // The target, or nullptr once it has been destroyed (or for an empty handle).
  T* get() const { return token_ && token_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const std::shared_ptr<const LifeToken>& token() const { return token_; }
  void reset() {
    target_ = nullptr;
    token_.reset();
  }
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const LifeToken> token_;
};

}  // namespace ld
