#pragma once
// Checkable handles to engine-owned things (objects, components). A handle never dangles:
// once the thing is freed, Get() returns nullptr and IsValid() is false.
#include <memory>

namespace engine {
namespace detail {
/// Shared flag that the owner clears when it is freed.
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

/// Weak, checkable handle. T must offer `const std::shared_ptr<detail::LifeToken>& GetLifeToken() const`.
template <typename T>
class Ref {
public:
  /// An empty handle.
  Ref() = default;
  /// Takes a handle to `ptr` (nullptr gives an empty handle).
  Ref(T* ptr) : ptr_(ptr) {  // NOLINT: implicit on purpose, like a pointer
    if (ptr_ != nullptr) token_ = ptr_->GetLifeToken();
  }
  /// Converts a handle of a derived type.
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.Get()) {  // NOLINT
    if (ptr_ != nullptr) token_ = ptr_->GetLifeToken();
  }

  /// The thing, or nullptr once it was freed.
  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  /// True while the thing exists.
  bool IsValid() const { return Get() != nullptr; }
  /// Same as IsValid.
  explicit operator bool() const { return IsValid(); }
  /// Access to the thing; check IsValid first.
  T* operator->() const { return Get(); }
  /// The thing itself; check IsValid first.
  T& operator*() const { return *Get(); }
  /// Forgets the thing.
  void Reset() { ptr_ = nullptr; token_.reset(); }
  /// Same thing (both empty or freed counts as equal to nullptr).
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  /// Refers to `other` (a freed thing equals nullptr).
  bool operator==(const T* other) const { return Get() == other; }

private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace engine
