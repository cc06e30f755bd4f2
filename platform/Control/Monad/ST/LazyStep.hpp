#pragma once
// Steps of the lazy state thread as shared values.
//
// A `LazySTStep<S, A>` is one step of a lazy state thread (marked by S, as `LazyST<S, A>`):
// its effects run when its result is first demanded (`force`), at most once; copies share
// the step, so a step handed to several holders still runs once, and a demand from a
// second thread waits for the first one's run (the step is a `Lazy<A>` cell). A failure
// of the step is kept and raised again by every later demand.
//
// `lazySTStep<S>(f)` makes a step from a nullary callable; `strictToLazySTStep(m)` turns a
// strict `ST<S, A>` computation into one whose effects are deferred to the first demand.
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad/ST.hpp>
#include <platform/Data/Lazy.hpp>

namespace platform {

template <class S, class A>
class LazySTStep {
 public:
  using value_type = A;
  template <class F>
    requires std::is_invocable_r_v<A, std::decay_t<F>&>
  static LazySTStep delay(F&& f) {
    return LazySTStep(Lazy<A>::delay(std::forward<F>(f)));
  }
  // A step whose result is already there (it has no effects left).
  static LazySTStep ready(A a) { return LazySTStep(Lazy<A>::ready(std::move(a))); }

  // Runs the step on first use; the result lives as long as the step.
  const A& force() const { return cell_.force(); }
  bool hasRun() const noexcept { return cell_.isEvaluated(); }

 private:
  explicit LazySTStep(Lazy<A> cell) noexcept : cell_(std::move(cell)) {}
  Lazy<A> cell_;
};

template <class S, class F>
auto lazySTStep(F&& f) {
  using A = std::decay_t<std::invoke_result_t<std::decay_t<F>&>>;
  return LazySTStep<S, A>::delay(std::forward<F>(f));
}

template <class S, class A>
LazySTStep<S, A> strictToLazySTStep(ST<S, A> m) {
  // The strict computation is move-only; the deferred run owns it until it has run.
  auto owned = std::make_shared<ST<S, A>>(std::move(m));
  return LazySTStep<S, A>::delay([owned]() { return owned->unsafeRun(); });
}

}  // namespace platform
