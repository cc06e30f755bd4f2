#pragma once
// `ComonadTraced<W>`: a comonad whose values are indexed by a monoid of relative moves.
// Members in order: `ComonadClass` (the superclass), `trace(m, w)`; `Moves` names the monoid.
// `traces(f, w)` traces the move f computes from the value in focus. Instances: `TracedT`,
// functions from a monoid (the function at m), and the lifting instances on `EnvT`,
// `StoreT` and `IdentityT`.
#include <functional>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>

namespace contexo {

template <class W>
struct ComonadTraced {};
template <class W, class M>
struct ComonadTracedBase {
  static constexpr bool isInstance = true;
  using ComonadClass = Comonad<W>;  // slot 0
  using Moves = M;
};

// The class operation; `TracedT`'s own `trace` is an overload for it.
template <class M, class WA>
auto trace(const M& m, const WA& w) {
  return ComonadTraced<platform::tagOf<WA>>::trace(m, w);
}
template <class Fn, class WA>
auto traces(Fn&& f, const WA& w) {
  return trace(f(extract(w)), w);
}

template <class M, class W>
struct ComonadTraced<TracedTTag<M, W>> : ComonadTracedBase<TracedTTag<M, W>, M> {
  template <class A>
  static A trace(const M& m, const TracedT<M, W, A>& t) {
    return Comonad<W>::extract(t.runTracedT)(m);
  }
};
template <class M>
struct ComonadTraced<platform::FunctionTag<M>> : ComonadTracedBase<platform::FunctionTag<M>, M> {
  template <class A>
  static A trace(const M& m, const std::function<A(M)>& g) {
    return g(m);
  }
};

namespace detail {
template <class T, class Inner>
struct LiftedTraced : ComonadTracedBase<T, typename ComonadTraced<Inner>::Moves> {
  template <class TWA>
  static auto trace(const typename ComonadTraced<Inner>::Moves& m, const TWA& x) {
    return ComonadTraced<Inner>::trace(m, ComonadTrans<T>::lower(x));
  }
};
}  // namespace detail

template <class E, class W>
struct ComonadTraced<EnvTTag<E, W>> : detail::LiftedTraced<EnvTTag<E, W>, W> {};
template <class S, class W>
struct ComonadTraced<StoreTTag<S, W>> : detail::LiftedTraced<StoreTTag<S, W>, W> {};
template <class W>
struct ComonadTraced<platform::IdentityTTag<W>> : detail::LiftedTraced<platform::IdentityTTag<W>, W> {};

}  // namespace contexo
