#pragma once
// The state transformer `StateT<S, M, A>`: from a state to an inner computation of the
// pair (result, new state). `StateT` is the lazy form and `strict::StateT` the strict one;
// evaluation here is eager, so the two give the same results and differ only where the
// lazy form would have deferred a failure of a pair never looked at. `State<S, A>` is the
// transformer over `Identity`.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
template <class S, class M, class A, bool Strict>
struct StateTImpl {
  SharedFunction<Apply<M, std::pair<A, S>>(S)> runStateT;
  auto operator()(S s) const { return runStateT(std::move(s)); }
};
}  // namespace detail
template <class S, class M, class A>
using StateT = detail::StateTImpl<S, M, A, false>;
namespace strict {
template <class S, class M, class A>
using StateT = detail::StateTImpl<S, M, A, true>;
}
template <class S, class M, bool Strict = false>
struct StateTTag {
  template <class A>
  using apply = detail::StateTImpl<S, M, A, Strict>;
  using inner = M;
  static constexpr bool ownsState = true, ownsReader = false, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const apply<A>& m) {
    return apply<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](S s) { return f(m.runStateT(std::move(s))); }};
  }
};
template <class S, class M, class A, bool Strict>
struct TagOf<detail::StateTImpl<S, M, A, Strict>> {
  using type = StateTTag<S, M, Strict>;
  using elem = A;
};
template <class S, class A>
using State = StateT<S, IdentityTag, A>;

template <class S, class M, class A, bool St>
auto runStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return m.runStateT(std::move(s));
}
template <class S, class M, class A, bool St>
auto evalStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return Functor<M>::fmap([](std::pair<A, S> p) { return std::move(p.first); }, m.runStateT(std::move(s)));
}
template <class S, class M, class A, bool St>
auto execStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return Functor<M>::fmap([](std::pair<A, S> p) { return std::move(p.second); }, m.runStateT(std::move(s)));
}
template <class S, class A, bool St>
std::pair<A, S> runState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return m.runStateT(std::move(s)).runIdentity;
}
template <class S, class A, bool St>
A evalState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return m.runStateT(std::move(s)).runIdentity.first;
}
template <class S, class A, bool St>
S execState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return m.runStateT(std::move(s)).runIdentity.second;
}

template <class S, class M, bool St>
struct Functor<StateTTag<S, M, St>> : FunctorBase<StateTTag<S, M, St>, Functor<StateTTag<S, M, St>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::StateTImpl<S, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    return detail::StateTImpl<S, M, B, St>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](S s) {
      return Functor<M>::fmap([f](std::pair<A, S> p) { return std::pair<B, S>(f(std::move(p.first)), std::move(p.second)); },
                              m.runStateT(std::move(s)));
    }};
  }
};
template <class S, class M, bool St>
struct Monad<StateTTag<S, M, St>> : MonadBase<StateTTag<S, M, St>, Monad<StateTTag<S, M, St>>> {
  template <class A, class K>
  static auto bind(const detail::StateTImpl<S, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))](S s) {
      return Monad<M>::bind(m.runStateT(std::move(s)), [k](std::pair<A, S> p) { return k(std::move(p.first)).runStateT(std::move(p.second)); });
    }};
  }
};
template <class S, class M, bool St>
struct Applicative<StateTTag<S, M, St>> : ApplicativeBase<StateTTag<S, M, St>, Applicative<StateTTag<S, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return detail::StateTImpl<S, M, T, St>{[a = T(std::forward<A>(a))](S s) { return Applicative<M>::pure(std::pair<T, S>(a, std::move(s))); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::StateTImpl<S, M, A, St>& ma, const detail::StateTImpl<S, M, B, St>& mb) {
    using Mo = Monad<StateTTag<S, M, St>>;
    return Mo::bind(ma, [f = detail::shareCallable(std::forward<Fn>(f)), mb](A a) {
      return Functor<StateTTag<S, M, St>>::fmap([f, a](B b) { return f(a, std::move(b)); }, mb);
    });
  }
};
template <class S, class M, bool St>
struct MonadTrans<StateTTag<S, M, St>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return detail::StateTImpl<S, M, A, St>{[mk = detail::reusable(std::forward<MA>(ma))](S s) {
      return Functor<M>::fmap([s](A a) { return std::pair<A, S>(std::move(a), s); }, mk());
    }};
  }
};
template <class S, class M, bool St>
struct MonadState<StateTTag<S, M, St>> {
  static constexpr bool isInstance = true;
  using T = StateTTag<S, M, St>;
  static auto get() {
    return typename T::template apply<S>{[](S s) { return Applicative<M>::pure(std::pair<S, S>(s, s)); }};
  }
  static auto put(S next) {
    return typename T::template apply<Unit>{[next](S) { return Applicative<M>::pure(std::pair<Unit, S>(Unit{}, next)); }};
  }
  template <class Fn>
  static auto state(Fn&& f) {
    using A = typename ResultOf<Fn&, S>::first_type;
    return typename T::template apply<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f))](S s) {
      auto r = f(std::move(s));
      return Applicative<M>::pure(std::pair<A, S>(std::move(r.first), std::move(r.second)));
    }};
  }
};

}  // namespace platform
