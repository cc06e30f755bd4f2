#pragma once
// `StoreT<S, W, A>`: a comonad value of W whose elements are accessors (functions from
// positions S to values), with the position in focus. `Store<S, A>` is `StoreT` over
// `Identity`.
//
// Fields in order: `accessors`, `position`. Reading (`extract`, `peek`, `peeks`,
// `experiment`) takes the accessor at the underlying focus and applies it to a position;
// `seek`/`seeks` move only the position. `duplicate` and `extend` build accessors that do
// their work when read: nothing is cached. Every accessor this file builds holds its closure
// in one shared node (Internal/Shared.hpp): copying a store is O(1), and a chain of n
// extends is built in O(n), read through the stack guard and dropped without recursion.
// Instances over `StoreTTag<S, W>`: Functor, Applicative (positions combined by S's monoid,
// the first argument's on the left), Comonad, ComonadApply (positions combined by S's
// semigroup), ComonadTrans, ComonadHoist.
#include <functional>
#include <type_traits>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/TypeReps.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Internal/Shared.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace contexo {

template <class S, class W, class A>
struct StoreT {
  platform::Apply<W, std::function<A(S)>> accessors;
  S position;
};
template <class S, class W>
struct StoreTTag {
  template <class A>
  using apply = StoreT<S, W, A>;
};
template <class S, class A>
using Store = StoreT<S, platform::IdentityTag, A>;

}  // namespace contexo

template <class S, class W, class A>
struct platform::TagOf<contexo::StoreT<S, W, A>> {
  using type = contexo::StoreTTag<S, W>;
  using elem = A;
};

namespace contexo {

template <class Fn, class S>
auto store(Fn&& f, S s0) {
  using A = platform::ResultOf<Fn&, const S&>;
  return Store<S, A>{platform::Identity<std::function<A(S)>>{std::function<A(S)>(std::forward<Fn>(f))}, std::move(s0)};
}
template <class S, class A>
std::pair<std::function<A(S)>, S> runStore(const Store<S, A>& x) {
  return {x.accessors.runIdentity, x.position};
}
template <class S, class W, class A>
std::pair<platform::Apply<W, std::function<A(S)>>, S> runStoreT(const StoreT<S, W, A>& x) {
  return {x.accessors, x.position};
}
template <class S, class W, class A>
const S& pos(const StoreT<S, W, A>& x) {
  return x.position;
}
template <class S, class W, class A>
StoreT<S, W, A> seek(S t, const StoreT<S, W, A>& x) {
  return {x.accessors, std::move(t)};
}
template <class Fn, class S, class W, class A>
StoreT<S, W, A> seeks(Fn&& f, const StoreT<S, W, A>& x) {
  return {x.accessors, f(x.position)};
}
template <class S, class W, class A>
A peek(const S& t, const StoreT<S, W, A>& x) {
  return Comonad<W>::extract(x.accessors)(t);
}
template <class Fn, class S, class W, class A>
A peeks(Fn&& f, const StoreT<S, W, A>& x) {
  return Comonad<W>::extract(x.accessors)(f(x.position));
}
// The values at every position f gives from the current one, in f's functor.
template <class Fn, class S, class W, class A>
auto experiment(Fn&& f, const StoreT<S, W, A>& x) {
  auto at = Comonad<W>::extract(x.accessors);
  return platform::fmap([at](const S& t) -> A { return at(t); }, f(x.position));
}

template <class S, class W>
struct ComonadTrans<StoreTTag<S, W>> {
  template <class A>
  static auto lower(const StoreT<S, W, A>& x) {
    return platform::Functor<W>::fmap([s = x.position](const std::function<A(S)>& g) -> A { return g(s); }, x.accessors);
  }
};
template <class S, class W>
struct ComonadHoist<StoreTTag<S, W>> {
  template <class H, class A>
  static auto cohoist(H&& h, const StoreT<S, W, A>& x) {
    auto v = h(x.accessors);
    return StoreT<S, platform::tagOf<decltype(v)>, A>{std::move(v), x.position};
  }
};

template <class S, class W>
struct Comonad<StoreTTag<S, W>> : ComonadBase<StoreTTag<S, W>, Comonad<StoreTTag<S, W>>> {
  template <class A>
  static A extract(const StoreT<S, W, A>& x) {
    return Comonad<W>::extract(x.accessors)(x.position);
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const StoreT<S, W, A>& x) {
    using B = platform::ResultOf<Fn&, const StoreT<S, W, A>&>;
    using WAcc = platform::Apply<W, std::function<A(S)>>;
    auto inner = Comonad<W>::extend(
        [f = std::decay_t<Fn>(std::forward<Fn>(f))](const WAcc& w) {
          return detail::sharedFunction<B(S)>([f, w](S t) { return f(StoreT<S, W, A>{w, std::move(t)}); });
        },
        x.accessors);
    return StoreT<S, W, B>{std::move(inner), x.position};
  }
};

namespace detail {
// The pointwise application of two accessors: t -> f t (g t).
template <class S, class A, class Fn>
auto pointwise(const std::function<Fn(S)>& f) {
  using B = platform::ResultOf<const Fn&, const A&>;
  return [f](const std::function<A(S)>& g) { return sharedFunction<B(S)>([f, g](S t) { return f(t)(g(t)); }); };
}
}  // namespace detail

template <class S, class W>
struct ComonadApply<StoreTTag<S, W>> : ComonadApplyBase<StoreTTag<S, W>, ComonadApply<StoreTTag<S, W>>> {
  template <class Fn, class A>
  static auto wap(const StoreT<S, W, Fn>& f, const StoreT<S, W, A>& x) {
    using B = platform::ResultOf<const Fn&, const A&>;
    auto fs = platform::Functor<W>::fmap([](const std::function<Fn(S)>& g) { return detail::pointwise<S, A>(g); }, f.accessors);
    return StoreT<S, W, B>{ComonadApply<W>::wap(fs, x.accessors), platform::Semigroup<S>::sappend(f.position, x.position)};
  }
};

}  // namespace contexo

namespace platform {

template <class S, class W>
struct Functor<contexo::StoreTTag<S, W>> : FunctorBase<contexo::StoreTTag<S, W>, Functor<contexo::StoreTTag<S, W>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& h, const contexo::StoreT<S, W, A>& x) {
    using B = ResultOf<Fn&, const A&>;
    auto acc = Functor<W>::fmap(
        [h = std::decay_t<Fn>(std::forward<Fn>(h))](const std::function<A(S)>& g) {
          return contexo::detail::sharedFunction<B(S)>([h, g](S t) { return h(g(std::move(t))); });
        },
        x.accessors);
    return contexo::StoreT<S, W, B>{std::move(acc), x.position};
  }
};

template <class S, class W>
struct Applicative<contexo::StoreTTag<S, W>> : ApplicativeBase<contexo::StoreTTag<S, W>, Applicative<contexo::StoreTTag<S, W>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return contexo::StoreT<S, W, T>{Applicative<W>::pure(std::function<T(S)>([v = T(std::forward<A>(a))](const S&) { return v; })),
                                    Monoid<S>::mempty()};
  }
  template <class Fn, class A>
  static auto ap(const contexo::StoreT<S, W, Fn>& f, const contexo::StoreT<S, W, A>& x) {
    using B = ResultOf<const Fn&, const A&>;
    auto fs = Functor<W>::fmap([](const std::function<Fn(S)>& g) { return contexo::detail::pointwise<S, A>(g); }, f.accessors);
    return contexo::StoreT<S, W, B>{Applicative<W>::ap(fs, x.accessors), Semigroup<S>::sappend(f.position, x.position)};
  }
  // One accessor reading both at the same position, the left one first, and giving h of
  // their values as they come (a traversal's gathered results move on, never copied).
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& h, const contexo::StoreT<S, W, A>& x, const contexo::StoreT<S, W, B>& y) {
    using C = ResultOf<Fn&, A, B>;
    auto acc = Applicative<W>::liftA2(
        [h = std::decay_t<Fn>(std::forward<Fn>(h))](const std::function<A(S)>& g1, const std::function<B(S)>& g2) {
          return contexo::detail::sharedFunction<C(S)>([h, g1, g2](S t) {
            A a = g1(t);
            B b = g2(std::move(t));
            return h(std::move(a), std::move(b));
          });
        },
        x.accessors, y.accessors);
    return contexo::StoreT<S, W, C>{std::move(acc), Semigroup<S>::sappend(x.position, y.position)};
  }
};

}  // namespace platform
