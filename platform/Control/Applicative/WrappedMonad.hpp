#pragma once
// `WrappedMonad<M, A>`: a computation of the monad M seen as a functor whose `fmap` is
// `liftM` (bind the computation, then `return` the mapped value). `unwrapMonad` takes the
// computation out again.
#include <type_traits>
#include <utility>

#include <platform/Control/Monad.hpp>

namespace platform {

template <class M, class A>
struct WrappedMonad {
  Apply<M, A> unwrapMonad;
};
template <class M>
struct WrappedMonadTag {
  template <class A>
  using apply = WrappedMonad<M, A>;
};
template <class M, class A>
struct TagOf<WrappedMonad<M, A>> {
  using type = WrappedMonadTag<M>;
  using elem = A;
};

// `liftM f m`: m bound to `return` of f applied to its result.
template <class M, class Fn, class MA>
auto liftM(Fn&& f, MA&& m) {
  return Monad<M>::bind(std::forward<MA>(m), [f = std::decay_t<Fn>(std::forward<Fn>(f))](const auto& a) { return Monad<M>::return_(f(a)); });
}

template <class M>
struct Functor<WrappedMonadTag<M>> : FunctorBase<WrappedMonadTag<M>, Functor<WrappedMonadTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const WrappedMonad<M, A>& w) {
    using B = ResultOf<Fn&, const A&>;
    return WrappedMonad<M, B>{liftM<M>(std::forward<Fn>(f), w.unwrapMonad)};
  }
};

}  // namespace platform
