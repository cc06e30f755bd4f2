#pragma once
// Foreign pointers: an address kept alive by a shared owner that carries a finaliser list.
//
// A `ForeignPtr<T>` is an address and a shared owner. The owner's finalisers (nullary
// callables) run exactly once each: when the last `ForeignPtr` sharing the owner goes, or
// earlier when `finalizeForeignPtr` is called; the list is taken out of the owner under its
// lock, so two threads finalising at once run every finaliser once between them.
// Finalisers run most recently added first; one that throws has its exception dropped (a
// finaliser may run inside a destructor). A finaliser added after an early finalisation
// runs when the last holder lets go.
//
// `mallocForeignPtrBytes` allocates a block that the owner frees when the last holder goes
// (after its finalisers); the block never moves. `withForeignPtr` runs an action with the
// address while keeping the memory alive; `touchForeignPtr` marks a point up to which it
// stays alive (holding the `ForeignPtr` is what keeps it alive here).
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Foreign/Storable.hpp>

namespace platform {

namespace detail {

class ForeignOwner {
 public:
  explicit ForeignOwner(void* block = nullptr) noexcept : block_(block) {}
  ForeignOwner(const ForeignOwner&) = delete;
  ForeignOwner& operator=(const ForeignOwner&) = delete;
  ~ForeignOwner() {
    runFinalizers();
    std::free(block_);
  }
  void add(std::function<void()> f) {
    std::lock_guard<std::mutex> lock(m_);
    finalizers_.push_back(std::move(f));
  }
  // Runs the finalisers present now, each once, most recent first.
  void runFinalizers() noexcept {
    std::vector<std::function<void()>> taken;
    {
      std::lock_guard<std::mutex> lock(m_);
      taken.swap(finalizers_);
    }
    for (std::size_t i = taken.size(); i-- > 0;) {
      try {
        taken[i]();
      } catch (...) {
      }
    }
  }

 private:
  std::mutex m_;
  std::vector<std::function<void()>> finalizers_;
  void* block_;
};

}  // namespace detail

template <class T>
class ForeignPtr {
 public:
  ForeignPtr() noexcept = default;

  T* get() const noexcept { return addr_; }
  const std::shared_ptr<detail::ForeignOwner>& owner() const noexcept { return owner_; }

  friend bool operator==(const ForeignPtr& a, const ForeignPtr& b) noexcept { return a.addr_ == b.addr_; }

  ForeignPtr(T* addr, std::shared_ptr<detail::ForeignOwner> owner) noexcept : addr_(addr), owner_(std::move(owner)) {}

 private:
  T* addr_ = nullptr;
  std::shared_ptr<detail::ForeignOwner> owner_;
};

// An address with no finalisers yet.
template <class T>
ForeignPtr<T> newForeignPtr_(T* p) {
  return ForeignPtr<T>(p, std::make_shared<detail::ForeignOwner>());
}
// An address with one finaliser.
template <class T, class F>
ForeignPtr<T> newForeignPtr(F&& finalizer, T* p) {
  ForeignPtr<T> fp = newForeignPtr_(p);
  fp.owner()->add(std::function<void()>(std::forward<F>(finalizer)));
  return fp;
}
template <class T, class F>
void addForeignPtrFinalizer(const ForeignPtr<T>& fp, F&& finalizer) {
  fp.owner()->add(std::function<void()>(std::forward<F>(finalizer)));
}
// Runs the finalisers now (each at most once overall).
template <class T>
void finalizeForeignPtr(const ForeignPtr<T>& fp) noexcept {
  if (fp.owner()) fp.owner()->runFinalizers();
}

// A managed block of n bytes (uncleared, 16-byte aligned, never moving) with no finalisers.
// A negative n stops with ErrorCall.
ForeignPtr<void> mallocForeignPtrBytesRaw(Int n);
template <class T = unsigned char>
ForeignPtr<T> mallocForeignPtrBytes(Int n) {
  ForeignPtr<void> raw = mallocForeignPtrBytesRaw(n);
  return ForeignPtr<T>(static_cast<T*>(raw.get()), raw.owner());
}
// A block for one T (of Storable<T>::sizeOf() bytes).
template <StorableType T>
ForeignPtr<T> mallocForeignPtr() {
  return mallocForeignPtrBytes<T>(Storable<T>::sizeOf());
}

template <class T, class F>
decltype(auto) withForeignPtr(const ForeignPtr<T>& fp, F&& action) {
  ForeignPtr<T> keep = fp;  // the memory stays alive until the action returns
  return std::forward<F>(action)(keep.get());
}
template <class T>
void touchForeignPtr(const ForeignPtr<T>& fp) noexcept {
  asm volatile("" : : "r"(fp.owner().get()) : "memory");
}
template <class T>
T* unsafeForeignPtrToPtr(const ForeignPtr<T>& fp) noexcept {
  return fp.get();
}
template <class U, class T>
ForeignPtr<U> castForeignPtr(const ForeignPtr<T>& fp) noexcept {
  return ForeignPtr<U>(reinterpret_cast<U*>(fp.get()), fp.owner());
}
// The address n bytes further, sharing the owner.
template <class U = unsigned char, class T>
ForeignPtr<U> plusForeignPtr(const ForeignPtr<T>& fp, Int n) noexcept {
  auto* base = reinterpret_cast<unsigned char*>(const_cast<std::remove_const_t<T>*>(fp.get()));
  return ForeignPtr<U>(reinterpret_cast<U*>(base + n), fp.owner());
}

}  // namespace platform
