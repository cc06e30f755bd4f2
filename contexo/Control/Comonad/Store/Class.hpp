#pragma once
// `ComonadStore<W>`: a comonad with a current position and values at other positions.
// Members in order: `ComonadClass` (the superclass), `pos`, `peek`, `peeks`, `seek`,
// `seeks`, `experiment`; `Pos` names the position type. An instance gives `pos` and `peek`;
// the defaults: `peeks g w` is `peek (g (pos w)) w`; `seek p` is `peek p` over `duplicate`;
// `seeks g` is `peeks g` over `duplicate`; `experiment g w` maps `peek` over `g (pos w)`.
// Instances: `StoreT` (its own operations), and `EnvT`, `TracedT`, `IdentityT`, which give
// `pos`, `peek` and `experiment` of the lowered structure and take the other three from the
// defaults with their own `duplicate`. `lowerPos`/`lowerPeek` read the store one layer down.
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>

namespace contexo {

template <class W>
struct ComonadStore {};
template <class W, class S, class Self>
struct ComonadStoreBase {
  static constexpr bool isInstance = true;
  using ComonadClass = Comonad<W>;  // slot 0
  using Pos = S;
  template <class G, class WA>
  static auto peeks(G&& g, const WA& w) {
    return Self::peek(g(Self::pos(w)), w);
  }
  template <class WA>
  static auto seek(const S& p, const WA& w) {
    return Self::peek(p, Comonad<W>::duplicate(w));
  }
  template <class G, class WA>
  static auto seeks(G&& g, const WA& w) {
    return Self::peeks(std::forward<G>(g), Comonad<W>::duplicate(w));
  }
  template <class G, class WA>
  static auto experiment(G&& g, const WA& w) {
    using A = platform::elemOf<WA>;
    return platform::fmap([w](const S& p) -> A { return Self::peek(p, w); }, g(Self::pos(w)));
  }
};

template <class W>
using StoreOf = ComonadStore<platform::tagOf<W>>;

// The class operations; `StoreT`'s own functions of the same names are overloads for it.
template <class WA>
auto pos(const WA& w) {
  return StoreOf<WA>::pos(w);
}
template <class P, class WA>
auto peek(const P& p, const WA& w) {
  return StoreOf<WA>::peek(p, w);
}
template <class G, class WA>
auto peeks(G&& g, const WA& w) {
  return StoreOf<WA>::peeks(std::forward<G>(g), w);
}
template <class P, class WA>
auto seek(const P& p, const WA& w) {
  return StoreOf<WA>::seek(p, w);
}
template <class G, class WA>
auto seeks(G&& g, const WA& w) {
  return StoreOf<WA>::seeks(std::forward<G>(g), w);
}
template <class G, class WA>
auto experiment(G&& g, const WA& w) {
  return StoreOf<WA>::experiment(std::forward<G>(g), w);
}
template <class TWA>
auto lowerPos(const TWA& x) {
  auto l = lower(x);
  return ComonadStore<platform::tagOf<decltype(l)>>::pos(l);
}
template <class P, class TWA>
auto lowerPeek(const P& p, const TWA& x) {
  auto l = lower(x);
  return ComonadStore<platform::tagOf<decltype(l)>>::peek(p, l);
}

template <class S, class W>
struct ComonadStore<StoreTTag<S, W>> : ComonadStoreBase<StoreTTag<S, W>, S, ComonadStore<StoreTTag<S, W>>> {
  template <class A>
  static S pos(const StoreT<S, W, A>& x) {
    return x.position;
  }
  template <class A>
  static A peek(const S& p, const StoreT<S, W, A>& x) {
    return contexo::peek<S, W, A>(p, x);
  }
  template <class G, class A>
  static A peeks(G&& g, const StoreT<S, W, A>& x) {
    return contexo::peeks<G, S, W, A>(std::forward<G>(g), x);
  }
  template <class A>
  static StoreT<S, W, A> seek(const S& p, const StoreT<S, W, A>& x) {
    return contexo::seek<S, W, A>(p, x);
  }
  template <class G, class A>
  static StoreT<S, W, A> seeks(G&& g, const StoreT<S, W, A>& x) {
    return contexo::seeks<G, S, W, A>(std::forward<G>(g), x);
  }
  template <class G, class A>
  static auto experiment(G&& g, const StoreT<S, W, A>& x) {
    return contexo::experiment<G, S, W, A>(std::forward<G>(g), x);
  }
};

namespace detail {
// A lifting instance: pos, peek and experiment of the lowered structure; the rest defaults.
template <class T, class Inner>
struct LiftedStore : ComonadStoreBase<T, typename ComonadStore<Inner>::Pos, LiftedStore<T, Inner>> {
  using S = typename ComonadStore<Inner>::Pos;
  template <class TWA>
  static auto pos(const TWA& x) {
    return ComonadStore<Inner>::pos(ComonadTrans<T>::lower(x));
  }
  template <class TWA>
  static auto peek(const S& p, const TWA& x) {
    return ComonadStore<Inner>::peek(p, ComonadTrans<T>::lower(x));
  }
  template <class G, class TWA>
  static auto experiment(G&& g, const TWA& x) {
    return ComonadStore<Inner>::experiment(std::forward<G>(g), ComonadTrans<T>::lower(x));
  }
};
}  // namespace detail

template <class E, class W>
struct ComonadStore<EnvTTag<E, W>> : detail::LiftedStore<EnvTTag<E, W>, W> {};
template <class M, class W>
struct ComonadStore<TracedTTag<M, W>> : detail::LiftedStore<TracedTTag<M, W>, W> {};
template <class W>
struct ComonadStore<platform::IdentityTTag<W>> : detail::LiftedStore<platform::IdentityTTag<W>, W> {};

}  // namespace contexo
