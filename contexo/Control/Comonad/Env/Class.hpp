#pragma once
// `ComonadEnv<W>`: a comonad that carries an environment. Members in order: `ComonadClass`
// (the superclass), `ask(w)`; `Env` names the environment type. `asks(f, w)` applies f to
// `ask`. Instances: `EnvT` (its own environment), pairs (the first component), `Arg` (the key),
// and the lifting instances on `StoreT`, `TracedT` and `IdentityT`, which ask the lowered
// structure.
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>

namespace contexo {

template <class W>
struct ComonadEnv {};
template <class W, class E>
struct ComonadEnvBase {
  static constexpr bool isInstance = true;
  using ComonadClass = Comonad<W>;  // slot 0
  using Env = E;
};

template <class WA>
decltype(auto) ask(const WA& w) {
  return ComonadEnv<platform::tagOf<WA>>::ask(w);
}
template <class Fn, class WA>
auto asks(Fn&& f, const WA& w) {
  return f(ask(w));
}

template <class E, class W>
struct ComonadEnv<EnvTTag<E, W>> : ComonadEnvBase<EnvTTag<E, W>, E> {
  template <class A>
  static const E& ask(const EnvT<E, W, A>& w) {
    return w.environment;
  }
};
template <class E>
struct ComonadEnv<platform::PairTag<E>> : ComonadEnvBase<platform::PairTag<E>, E> {
  template <class A>
  static const E& ask(const std::pair<E, A>& p) {
    return p.first;
  }
};

template <class E>
struct ComonadEnv<platform::ArgTag<E>> : ComonadEnvBase<platform::ArgTag<E>, E> {
  template <class A>
  static const E& ask(const platform::Arg<E, A>& a) {
    return a.key;
  }
};

namespace detail {
// A lifting instance: the capability of the structure that `lower` gives.
template <class T, class Inner>
struct LiftedEnv : ComonadEnvBase<T, typename ComonadEnv<Inner>::Env> {
  template <class TWA>
  static auto ask(const TWA& x) {
    return ComonadEnv<Inner>::ask(ComonadTrans<T>::lower(x));
  }
};
}  // namespace detail

template <class S, class W>
struct ComonadEnv<StoreTTag<S, W>> : detail::LiftedEnv<StoreTTag<S, W>, W> {};
template <class M, class W>
struct ComonadEnv<TracedTTag<M, W>> : detail::LiftedEnv<TracedTTag<M, W>, W> {};
template <class W>
struct ComonadEnv<platform::IdentityTTag<W>> : detail::LiftedEnv<platform::IdentityTTag<W>, W> {};

}  // namespace contexo
