#pragma once
// The reader-writer-state transformer `RWST<R, W, S, M, A>`: from an environment and a
// state to an inner computation of the triple (result, new state, output). `RWST` is the
// lazy form and `strict::RWST` the strict one (eager evaluation gives both the same
// results; the lazy form would only have deferred failures of unexamined triples).
// `RWS<R, W, S, A>` is the transformer over `Identity`.
#include <tuple>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
template <class R, class W, class S, class M, class A, bool Strict>
struct RWSTImpl {
  SharedFunction<Apply<M, std::tuple<A, S, W>>(const R&, S)> runRWST;
  auto operator()(const R& r, S s) const { return runRWST(r, std::move(s)); }
};
}  // namespace detail
template <class R, class W, class S, class M, class A>
using RWST = detail::RWSTImpl<R, W, S, M, A, false>;
namespace strict {
template <class R, class W, class S, class M, class A>
using RWST = detail::RWSTImpl<R, W, S, M, A, true>;
}
template <class R, class W, class S, class M, bool Strict = false>
struct RWSTTag {
  template <class A>
  using apply = detail::RWSTImpl<R, W, S, M, A, Strict>;
  using inner = M;
  static constexpr bool ownsState = true, ownsReader = true, ownsWriter = true;
};
template <class R, class W, class S, class M, class A, bool St>
struct TagOf<detail::RWSTImpl<R, W, S, M, A, St>> {
  using type = RWSTTag<R, W, S, M, St>;
  using elem = A;
};
template <class R, class W, class S, class A>
using RWS = RWST<R, W, S, IdentityTag, A>;

template <class R, class W, class S, class M, class A, bool St>
auto runRWST(const detail::RWSTImpl<R, W, S, M, A, St>& m, const R& r, S s) {
  return m.runRWST(r, std::move(s));
}
template <class R, class W, class S, class A, bool St>
std::tuple<A, S, W> runRWS(const detail::RWSTImpl<R, W, S, IdentityTag, A, St>& m, const R& r, S s) {
  return m.runRWST(r, std::move(s)).runIdentity;
}

template <class R, class W, class S, class M, bool St>
struct Functor<RWSTTag<R, W, S, M, St>> : FunctorBase<RWSTTag<R, W, S, M, St>, Functor<RWSTTag<R, W, S, M, St>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::RWSTImpl<R, W, S, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    return detail::RWSTImpl<R, W, S, M, B, St>{[f = detail::shareCallable(std::forward<Fn>(f)), m](const R& r, S s) {
      return Functor<M>::fmap(
          [f](std::tuple<A, S, W> t) {
            return std::tuple<B, S, W>(f(std::move(std::get<0>(t))), std::move(std::get<1>(t)), std::move(std::get<2>(t)));
          },
          m.runRWST(r, std::move(s)));
    }};
  }
};
template <class R, class W, class S, class M, bool St>
struct Monad<RWSTTag<R, W, S, M, St>> : MonadBase<RWSTTag<R, W, S, M, St>, Monad<RWSTTag<R, W, S, M, St>>> {
  template <class A, class K>
  static auto bind(const detail::RWSTImpl<R, W, S, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using B = elemOf<TB>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))](const R& r, S s) {
      return Monad<M>::bind(m.runRWST(r, std::move(s)), [k, r](std::tuple<A, S, W> t) {
        return Functor<M>::fmap(
            [w1 = std::get<2>(t)](std::tuple<B, S, W> u) {
              return std::tuple<B, S, W>(std::move(std::get<0>(u)), std::move(std::get<1>(u)), Semigroup<W>::sappend(w1, std::get<2>(u)));
            },
            k(std::move(std::get<0>(t))).runRWST(r, std::move(std::get<1>(t))));
      });
    }};
  }
};
template <class R, class W, class S, class M, bool St>
struct Applicative<RWSTTag<R, W, S, M, St>> : ApplicativeBase<RWSTTag<R, W, S, M, St>, Applicative<RWSTTag<R, W, S, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return detail::RWSTImpl<R, W, S, M, T, St>{[a = T(std::forward<A>(a))](const R&, S s) {
      return Applicative<M>::pure(std::tuple<T, S, W>(a, std::move(s), Monoid<W>::mempty()));
    }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::RWSTImpl<R, W, S, M, A, St>& ma, const detail::RWSTImpl<R, W, S, M, B, St>& mb) {
    using Tag = RWSTTag<R, W, S, M, St>;
    return Monad<Tag>::bind(ma, [f = detail::shareCallable(std::forward<Fn>(f)), mb](A a) {
      return Functor<Tag>::fmap([f, a](B b) { return f(a, std::move(b)); }, mb);
    });
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadTrans<RWSTTag<R, W, S, M, St>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return detail::RWSTImpl<R, W, S, M, A, St>{[mk = detail::reusable(std::forward<MA>(ma))](const R&, S s) {
      return Functor<M>::fmap([s](A a) { return std::tuple<A, S, W>(std::move(a), s, Monoid<W>::mempty()); }, mk());
    }};
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadState<RWSTTag<R, W, S, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  static auto get() {
    return T<S>{[](const R&, S s) { return Applicative<M>::pure(std::tuple<S, S, W>(s, s, Monoid<W>::mempty())); }};
  }
  static auto put(S next) {
    return T<Unit>{[next](const R&, S) { return Applicative<M>::pure(std::tuple<Unit, S, W>(Unit{}, next, Monoid<W>::mempty())); }};
  }
  template <class Fn>
  static auto state(Fn&& f) {
    using A = typename ResultOf<Fn&, S>::first_type;
    return T<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f))](const R&, S s) {
      auto p = f(std::move(s));
      return Applicative<M>::pure(std::tuple<A, S, W>(std::move(p.first), std::move(p.second), Monoid<W>::mempty()));
    }};
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadReader<RWSTTag<R, W, S, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  static auto ask() {
    return T<R>{[](const R& r, S s) { return Applicative<M>::pure(std::tuple<R, S, W>(r, std::move(s), Monoid<W>::mempty())); }};
  }
  template <class Fn, class A>
  static auto local(Fn&& f, const T<A>& m) {
    return T<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](const R& r, S s) { return m.runRWST(f(r), std::move(s)); }};
  }
  template <class Fn>
  static auto reader(Fn&& f) {
    using A = ResultOf<Fn&, const R&>;
    return T<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f))](const R& r, S s) {
      return Applicative<M>::pure(std::tuple<A, S, W>(f(r), std::move(s), Monoid<W>::mempty()));
    }};
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadWriter<RWSTTag<R, W, S, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  static auto tell(W w) {
    return T<Unit>{[w](const R&, S s) { return Applicative<M>::pure(std::tuple<Unit, S, W>(Unit{}, std::move(s), w)); }};
  }
  template <class A>
  static auto writer(std::pair<A, W> p) {
    return T<A>{[p](const R&, S s) { return Applicative<M>::pure(std::tuple<A, S, W>(p.first, std::move(s), p.second)); }};
  }
  template <class A>
  static auto listen(const T<A>& m) {
    return T<std::pair<A, W>>{[m](const R& r, S s) {
      return Functor<M>::fmap(
          [](std::tuple<A, S, W> t) {
            return std::tuple<std::pair<A, W>, S, W>({std::get<0>(t), std::get<2>(t)}, std::move(std::get<1>(t)), std::get<2>(t));
          },
          m.runRWST(r, std::move(s)));
    }};
  }
  template <class A, class Fn>
  static auto pass(const T<std::pair<A, Fn>>& m) {
    return T<A>{[m](const R& r, S s) {
      return Functor<M>::fmap(
          [](std::tuple<std::pair<A, Fn>, S, W> t) {
            auto& [af, st, w] = t;
            return std::tuple<A, S, W>(std::move(af.first), std::move(st), af.second(w));
          },
          m.runRWST(r, std::move(s)));
    }};
  }
};

}  // namespace platform
