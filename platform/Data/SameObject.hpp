#pragma once
// Reference identity: `sameObject(a, b)` is true when a and b are the very same object.
// Shared handles (std::shared_ptr, and the platform's handle types through their own
// specialisations of `SameObject`) compare the object they share; any other value
// compares its own address, so two distinct copies of an equal value are never the same
// object, and true is only ever answered for the very same object.
#include <memory>

#include <platform/Data/Lazy.hpp>

namespace platform {

template <class T>
struct SameObject {
  static bool same(const T& a, const T& b) noexcept { return &a == &b; }
};
template <class T>
struct SameObject<std::shared_ptr<T>> {
  static bool same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) noexcept { return a.get() == b.get() && a; }
};

// Deferred cells: the same cell.
template <class T>
struct SameObject<Lazy<T>> {
  static bool same(const Lazy<T>& a, const Lazy<T>& b) noexcept { return a.sameCell(b); }
};

template <class T>
bool sameObject(const T& a, const T& b) noexcept {
  return SameObject<T>::same(a, b);
}

}  // namespace platform
