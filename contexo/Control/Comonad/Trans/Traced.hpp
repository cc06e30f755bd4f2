#pragma once
// `TracedT<M, W, A>`: a comonad value of W whose elements are accessors from monoid values M
// to values. `extract` reads at `mempty`; `extend` lets each position read the value
// shifted by a monoid value: reading the result at p and the inner value at q reads the
// accessor at p <> q (the earlier value on the left). `Traced<M, A>` is `TracedT` over
// `Identity`. Every accessor this file builds holds its closure in one shared node
// (Internal/Shared.hpp): copying a traced value is O(1), and a chain of n extends (or maps,
// censors, …) is built in O(n), read through the stack guard and dropped without recursion.
//
// One field, `runTracedT`. Instances over `TracedTTag<M, W>`: Functor, Applicative (both
// accessors read at the same value; no monoid needed), Comonad, ComonadApply, ComonadTrans
// (`lower` reads every accessor at `mempty`), ComonadHoist, spreadly's `Distributive` and
// ordix's `FunctorWithIndex` (index: the pair of the monoid value and W's index).
#include <functional>
#include <type_traits>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/TypeReps.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Internal/Shared.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <ordix/WithIndex.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <spreadly/Data/Distributive.hpp>

namespace contexo {

template <class M, class W, class A>
struct TracedT {
  platform::Apply<W, std::function<A(M)>> runTracedT;
};
template <class M, class W>
struct TracedTTag {
  template <class A>
  using apply = TracedT<M, W, A>;
};
template <class M, class A>
using Traced = TracedT<M, platform::IdentityTag, A>;

}  // namespace contexo

template <class M, class W, class A>
struct platform::TagOf<contexo::TracedT<M, W, A>> {
  using type = contexo::TracedTTag<M, W>;
  using elem = A;
};

namespace contexo {

namespace detail {
// Every accessor of a structure of W changed by k (an accessor to an accessor).
template <class W, class M, class A, class K>
auto mapAccessors(K&& k, const platform::Apply<W, std::function<A(M)>>& x) {
  return platform::Functor<W>::fmap(std::forward<K>(k), x);
}
}  // namespace detail

template <class M, class W, class A>
const platform::Apply<W, std::function<A(M)>>& runTracedT(const TracedT<M, W, A>& t) {
  return t.runTracedT;
}
template <class M, class Fn>
auto traced(Fn&& f) {
  using A = platform::ResultOf<Fn&, const M&>;
  return Traced<M, A>{platform::Identity<std::function<A(M)>>{std::function<A(M)>(std::forward<Fn>(f))}};
}
template <class M, class A>
const std::function<A(M)>& runTraced(const Traced<M, A>& t) {
  return t.runTracedT.runIdentity;
}
template <class M, class W, class A>
A trace(const M& p, const TracedT<M, W, A>& t) {
  return Comonad<W>::extract(t.runTracedT)(p);
}
// Every accessor g becomes p -> (g p, p).
template <class M, class W, class A>
auto listen(const TracedT<M, W, A>& t) {
  using R = std::pair<A, M>;
  return TracedT<M, W, R>{detail::mapAccessors<W, M, A>(
      [](const std::function<A(M)>& g) { return detail::sharedFunction<R(M)>([g](M p) { return R(g(p), p); }); }, t.runTracedT)};
}
// Every accessor g becomes p -> (g p, h p).
template <class H, class M, class W, class A>
auto listens(H h, const TracedT<M, W, A>& t) {
  using R = std::pair<A, platform::ResultOf<H&, const M&>>;
  return TracedT<M, W, R>{detail::mapAccessors<W, M, A>(
      [h](const std::function<A(M)>& g) { return detail::sharedFunction<R(M)>([g, h](M p) { return R(g(p), h(p)); }); }, t.runTracedT)};
}
// Every accessor g becomes p -> g (h p).
template <class H, class M, class W, class A>
TracedT<M, W, A> censor(H h, const TracedT<M, W, A>& t) {
  return {detail::mapAccessors<W, M, A>(
      [h](const std::function<A(M)>& g) { return detail::sharedFunction<A(M)>([g, h](M p) { return g(h(std::move(p))); }); }, t.runTracedT)};
}

template <class M, class W>
struct ComonadTrans<TracedTTag<M, W>> {
  template <class A>
  static auto lower(const TracedT<M, W, A>& t) {
    return platform::Functor<W>::fmap([](const std::function<A(M)>& g) -> A { return g(platform::Monoid<M>::mempty()); }, t.runTracedT);
  }
};
template <class M, class W>
struct ComonadHoist<TracedTTag<M, W>> {
  template <class H, class A>
  static auto cohoist(H&& h, const TracedT<M, W, A>& t) {
    auto v = h(t.runTracedT);
    return TracedT<M, platform::tagOf<decltype(v)>, A>{std::move(v)};
  }
};

template <class M, class W>
struct Comonad<TracedTTag<M, W>> : ComonadBase<TracedTTag<M, W>, Comonad<TracedTTag<M, W>>> {
  template <class A>
  static A extract(const TracedT<M, W, A>& t) {
    return Comonad<W>::extract(t.runTracedT)(platform::Monoid<M>::mempty());
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const TracedT<M, W, A>& t) {
    using Acc = std::function<A(M)>;
    using WAcc = platform::Apply<W, Acc>;
    using B = platform::ResultOf<Fn&, const TracedT<M, W, A>&>;
    auto inner = Comonad<W>::extend(
        [f = std::decay_t<Fn>(std::forward<Fn>(f))](const WAcc& x) {
          return detail::sharedFunction<B(M)>([f, x](M p) {
            auto shifted = platform::Functor<W>::fmap(
                [p](const Acc& g) { return detail::sharedFunction<A(M)>([g, p](M q) { return g(platform::Semigroup<M>::sappend(p, q)); }); }, x);
            return f(TracedT<M, W, A>{std::move(shifted)});
          });
        },
        t.runTracedT);
    return TracedT<M, W, B>{std::move(inner)};
  }
};

namespace detail {
// The pointwise application of two accessors read at the same value: p -> f p (g p).
template <class M, class A, class Fn>
auto pointwiseAt(const std::function<Fn(M)>& f) {
  using B = platform::ResultOf<const Fn&, const A&>;
  return [f](const std::function<A(M)>& g) { return sharedFunction<B(M)>([f, g](M p) { return f(p)(g(p)); }); };
}
}  // namespace detail

template <class M, class W>
struct ComonadApply<TracedTTag<M, W>> : ComonadApplyBase<TracedTTag<M, W>, ComonadApply<TracedTTag<M, W>>> {
  template <class Fn, class A>
  static auto wap(const TracedT<M, W, Fn>& f, const TracedT<M, W, A>& x) {
    using B = platform::ResultOf<const Fn&, const A&>;
    auto fs = platform::Functor<W>::fmap([](const std::function<Fn(M)>& g) { return detail::pointwiseAt<M, A>(g); }, f.runTracedT);
    return TracedT<M, W, B>{ComonadApply<W>::wap(fs, x.runTracedT)};
  }
};

}  // namespace contexo

namespace platform {

template <class M, class W>
struct Functor<contexo::TracedTTag<M, W>> : FunctorBase<contexo::TracedTTag<M, W>, Functor<contexo::TracedTTag<M, W>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& h, const contexo::TracedT<M, W, A>& t) {
    using B = ResultOf<Fn&, const A&>;
    return contexo::TracedT<M, W, B>{Functor<W>::fmap(
        [h = std::decay_t<Fn>(std::forward<Fn>(h))](const std::function<A(M)>& g) {
          return contexo::detail::sharedFunction<B(M)>([h, g](M p) { return h(g(std::move(p))); });
        },
        t.runTracedT)};
  }
};

template <class M, class W>
struct Applicative<contexo::TracedTTag<M, W>> : ApplicativeBase<contexo::TracedTTag<M, W>, Applicative<contexo::TracedTTag<M, W>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return contexo::TracedT<M, W, T>{Applicative<W>::pure(std::function<T(M)>([v = T(std::forward<A>(a))](const M&) { return v; }))};
  }
  template <class Fn, class A>
  static auto ap(const contexo::TracedT<M, W, Fn>& f, const contexo::TracedT<M, W, A>& x) {
    using B = ResultOf<const Fn&, const A&>;
    auto fs = Functor<W>::fmap([](const std::function<Fn(M)>& g) { return contexo::detail::pointwiseAt<M, A>(g); }, f.runTracedT);
    return contexo::TracedT<M, W, B>{Applicative<W>::ap(fs, x.runTracedT)};
  }
  // One accessor reading both at the same value, the left one first, and giving h of their
  // values as they come (a traversal's gathered results move on, never copied).
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& h, const contexo::TracedT<M, W, A>& x, const contexo::TracedT<M, W, B>& y) {
    using C = ResultOf<Fn&, A, B>;
    return contexo::TracedT<M, W, C>{Applicative<W>::liftA2(
        [h = std::decay_t<Fn>(std::forward<Fn>(h))](const std::function<A(M)>& g1, const std::function<B(M)>& g2) {
          return contexo::detail::sharedFunction<C(M)>([h, g1, g2](M p) {
            A a = g1(p);
            B b = g2(std::move(p));
            return h(std::move(a), std::move(b));
          });
        },
        x.runTracedT, y.runTracedT)};
  }
};

}  // namespace platform

// The underlying distribution gathers the structures of accessors; each gathered element (a
// caller's functor of accessors) becomes the accessor reading all of them at the same value.
template <class M, class W>
struct spreadly::Distributive<contexo::TracedTTag<M, W>>
    : spreadly::DistributiveBase<contexo::TracedTTag<M, W>, spreadly::Distributive<contexo::TracedTTag<M, W>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& d) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    using FA = platform::Apply<F, A>;
    auto gathered = spreadly::Distributive<W>::template collect<F>([](const auto& t) { return t.runTracedT; }, d);
    using Y = platform::elemOf<decltype(gathered)>;
    return contexo::TracedT<M, W, FA>{platform::Functor<W>::fmap(
        [](const Y& y) {
          return contexo::detail::sharedFunction<FA(M)>(
              [y](M p) { return platform::Functor<F>::fmap([p](const std::function<A(M)>& g) -> A { return g(p); }, y); });
        },
        gathered)};
  }
};

template <class M, class W>
struct ordix::FunctorWithIndex<contexo::TracedTTag<M, W>>
    : ordix::FunctorWithIndexBase<contexo::TracedTTag<M, W>, std::pair<M, ordix::IndexOf<W>>, ordix::FunctorWithIndex<contexo::TracedTTag<M, W>>> {
  template <class Fn, class A>
  static auto imap(Fn&& h, const contexo::TracedT<M, W, A>& t) {
    using I = ordix::IndexOf<W>;
    using Idx = std::pair<M, I>;
    using B = platform::ResultOf<Fn&, const Idx&, const A&>;
    return contexo::TracedT<M, W, B>{ordix::FunctorWithIndex<W>::imap(
        [h = std::decay_t<Fn>(std::forward<Fn>(h))](const I& i, const std::function<A(M)>& g) {
          return contexo::detail::sharedFunction<B(M)>([h, i, g](M p) { return h(Idx(p, i), g(p)); });
        },
        t.runTracedT)};
  }
};
