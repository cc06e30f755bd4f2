#pragma once
// Type-erased callables for the computation types. `UniqueFunction<R(Args...)>` owns its
// callable and moves (for `IO`, whose stored action may hold move-only state);
// `SharedFunction<R(Args...)>` shares one immutable callable between copies (for the
// transformers, whose computations are copied into continuations). Both erase only where a
// computation is stored; the operations that build them take any callable.
//
// A callable may own callables of its own kind (a transformer computation built by a bind
// holds the computation it binds, which holds the one before, …). Both free their callable
// through the run loop's disposal queue (`runloop::disposeLater`), so the last owner of a
// chain of a million nested callables frees it with a loop, not with a million nested
// destructor calls.
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <platform/Control/Monad/RunLoop.hpp>

namespace platform {

template <class Sig>
class UniqueFunction;
template <class R, class... Args>
class UniqueFunction<R(Args...)> {
 public:
  UniqueFunction() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, UniqueFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  UniqueFunction(F&& f) : impl_(new Impl<std::decay_t<F>>(std::forward<F>(f))) {}
  UniqueFunction(UniqueFunction&&) noexcept = default;
  UniqueFunction& operator=(UniqueFunction&&) noexcept = default;
  R operator()(Args... args) const { return impl_->call(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return impl_ != nullptr; }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual R call(Args... args) = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F&& f) : fn(std::move(f)) {}
    explicit Impl(const F& f) : fn(f) {}
    R call(Args... args) override { return fn(std::forward<Args>(args)...); }
    F fn;
  };
  struct Dispose {
    void operator()(Base* p) const noexcept {
      runloop::disposeLater(p, [](void* q) noexcept { delete static_cast<Base*>(q); });
    }
  };
  std::unique_ptr<Base, Dispose> impl_;
};

template <class Sig>
class SharedFunction;
template <class R, class... Args>
class SharedFunction<R(Args...)> {
 public:
  SharedFunction() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SharedFunction> && std::is_invocable_r_v<R, const std::decay_t<F>&, Args...>)
  SharedFunction(F&& f) : impl_(new Impl<std::decay_t<F>>(std::forward<F>(f))) {}
  SharedFunction(const SharedFunction& o) noexcept : impl_(o.impl_) {
    if (impl_) impl_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  SharedFunction(SharedFunction&& o) noexcept : impl_(std::exchange(o.impl_, nullptr)) {}
  SharedFunction& operator=(const SharedFunction& o) noexcept {
    SharedFunction(o).swap(*this);
    return *this;
  }
  SharedFunction& operator=(SharedFunction&& o) noexcept {
    SharedFunction(std::move(o)).swap(*this);
    return *this;
  }
  ~SharedFunction() { release(impl_); }
  void swap(SharedFunction& o) noexcept { std::swap(impl_, o.impl_); }

  R operator()(Args... args) const { return impl_->call(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return impl_ != nullptr; }
  // The callable held, when it is an F (else null); it lives as long as any copy of this.
  template <class F>
  const F* target() const noexcept {
    return impl_ ? static_cast<const F*>(impl_->target(typeid(F))) : nullptr;
  }

 private:
  struct Base {
    mutable std::atomic<std::size_t> refs{1};
    virtual ~Base() = default;
    virtual R call(Args... args) const = 0;
    virtual const void* target(const std::type_info& t) const noexcept = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F&& f) : fn(std::move(f)) {}
    explicit Impl(const F& f) : fn(f) {}
    R call(Args... args) const override { return fn(std::forward<Args>(args)...); }
    const void* target(const std::type_info& t) const noexcept override { return t == typeid(F) ? &fn : nullptr; }
    F fn;
  };
  static void release(const Base* p) noexcept {
    if (p && p->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
      runloop::disposeLater(const_cast<Base*>(p), [](void* q) noexcept { delete static_cast<Base*>(q); });
  }
  const Base* impl_ = nullptr;
};

namespace detail {
// Holds a callable behind a shared pointer so that a continuation that owns move-only
// state can still be captured by copyable closures.
template <class F>
auto shareCallable(F&& f) {
  return [p = std::make_shared<std::decay_t<F>>(std::forward<F>(f))](auto&&... a) -> decltype(auto) {
    return (*p)(std::forward<decltype(a)>(a)...);
  };
}
}  // namespace detail

}  // namespace platform
