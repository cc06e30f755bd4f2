#pragma once
// Knot-tying without reference cycles.
//
// `knot<T>(f)` is a deferred value defined in terms of itself: when forced it computes
// f(self), where `self` is a deferred handle standing for the very value being defined. The
// value may keep `self` (a cyclic stream, a table whose cells read other cells) and may force
// it later, so that a self-referential structure is built on demand:
// - `self` refers back to the knot's own cell without owning it, so a value that keeps it
//   forms no reference cycle and is freed with its last outside handle;
// - forcing `self` while the knot is being computed on the same thread (a value that needs
//   itself to be computed) raises `NonTermination` ("<<loop>>"), never recursion without end;
// - forcing `self` once the value is there computes it again from a fresh knot (the same
//   value, since f is pure): a handle that kept a copy of the value would hold itself, a
//   cycle. So a value that reads itself n levels deep is unfolded n times, each level
//   computed once and freed with the handles that reach it, as an endless list is.
// f is copied once and shared by every handle that may need it.
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Data/Lazy.hpp>

namespace platform {

namespace detail {
template <class T, class Fn>
Lazy<T> knotCell(std::shared_ptr<const Fn> f) {
  return Lazy<T>::fix([f](const LazyRef<T>& self) -> T {
    Lazy<T> back = Lazy<T>::delay([self, f]() -> T {
      // Still being computed: on this thread that is the value needing itself
      // (NonTermination), on another one this waits for it; a failure is raised again.
      if (auto held = self.lock(); held && !held->isEvaluated()) (void)held->force();
      return knotCell<T>(f).force();
    });
    return (*f)(back);
  });
}
}  // namespace detail

template <class T, class F>
  requires std::is_invocable_r_v<T, const std::decay_t<F>&, const Lazy<T>&>
Lazy<T> knot(F&& f) {
  using Fn = std::decay_t<F>;
  return detail::knotCell<T>(std::make_shared<const Fn>(std::forward<F>(f)));
}

}  // namespace platform
