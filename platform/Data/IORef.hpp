#pragma once
// Mutable references: an `IORef<T>` holds one value of type T.
//
// Every read and write is atomic (no thread sees a value half written), so a reference may
// be shared between threads. `modifyIORef` and `modifyIORefPrime` are a read and then a
// separate write: an update from another thread in between is lost. `atomicModifyIORef`
// and its strict twin `atomicModifyIORefPrime` apply their function and store the new value
// in one indivisible step; the function runs exactly once, under the reference's lock, so
// it must not touch the same reference. `atomicWriteIORef` is a write ordered with every
// other access to the reference. (C++ evaluates eagerly, so the strict twins behave
// exactly like the lazy forms.)
//
// An `IORef` is a shared handle: copies name the same reference, and `==` compares identity.
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class IORef {
 public:
  explicit IORef(T value) : s_(std::make_shared<State>(std::move(value))) {}

  T read() const {
    std::lock_guard lk(s_->m);
    return s_->value;
  }
  void write(T value) const {
    std::lock_guard lk(s_->m);
    s_->value = std::move(value);
  }
  // Applies `f` (from T to the pair of the new value and a result) atomically; yields the result.
  template <class F>
  auto atomicModify(F&& f) const -> typename std::invoke_result_t<F&, const T&>::second_type {
    std::lock_guard lk(s_->m);
    auto p = f(std::as_const(s_->value));
    s_->value = std::move(p.first);
    return std::move(p.second);
  }

  friend bool operator==(const IORef& a, const IORef& b) noexcept { return a.s_ == b.s_; }

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    std::mutex m;
    T value;
  };
  std::shared_ptr<State> s_;
};

template <class T>
IORef<T> newIORef(T value) {
  return IORef<T>(std::move(value));
}
template <class T>
T readIORef(const IORef<T>& r) {
  return r.read();
}
template <class T>
void writeIORef(const IORef<T>& r, T value) {
  r.write(std::move(value));
}
template <class T>
void atomicWriteIORef(const IORef<T>& r, T value) {
  r.write(std::move(value));
}
template <class T, class F>
void modifyIORef(const IORef<T>& r, F&& f) {
  T next = f(r.read());
  r.write(std::move(next));
}
template <class T, class F>
void modifyIORefPrime(const IORef<T>& r, F&& f) {
  modifyIORef(r, std::forward<F>(f));
}
template <class T, class F>
auto atomicModifyIORef(const IORef<T>& r, F&& f) -> typename std::invoke_result_t<F&, const T&>::second_type {
  return r.atomicModify(std::forward<F>(f));
}
template <class T, class F>
auto atomicModifyIORefPrime(const IORef<T>& r, F&& f) -> typename std::invoke_result_t<F&, const T&>::second_type {
  return r.atomicModify(std::forward<F>(f));
}

}  // namespace platform
