#pragma once
// Type-erased callables for the computation types. `UniqueFunction<R(Args...)>` owns its
// callable and moves (for `IO`, whose stored action may hold move-only state);
// `SharedFunction<R(Args...)>` shares one immutable callable between copies (for the
// transformers, whose computations are copied into continuations). Both erase only where a
// computation is stored; the operations that build them take any callable.
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

template <class Sig>
class UniqueFunction;
template <class R, class... Args>
class UniqueFunction<R(Args...)> {
 public:
  UniqueFunction() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, UniqueFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  UniqueFunction(F&& f) : impl_(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f))) {}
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
  std::unique_ptr<Base> impl_;
};

template <class Sig>
class SharedFunction;
template <class R, class... Args>
class SharedFunction<R(Args...)> {
 public:
  SharedFunction() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SharedFunction> && std::is_invocable_r_v<R, const std::decay_t<F>&, Args...>)
  SharedFunction(F&& f) : impl_(std::make_shared<const Impl<std::decay_t<F>>>(std::forward<F>(f))) {}
  R operator()(Args... args) const { return impl_->call(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return impl_ != nullptr; }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual R call(Args... args) const = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F&& f) : fn(std::move(f)) {}
    explicit Impl(const F& f) : fn(f) {}
    R call(Args... args) const override { return fn(std::forward<Args>(args)...); }
    F fn;
  };
  std::shared_ptr<const Base> impl_;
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
