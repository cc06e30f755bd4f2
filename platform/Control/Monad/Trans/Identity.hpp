#pragma once
// The identity transformer `IdentityT<M, A>`: the inner computation itself, as a
// transformer layer that adds nothing. Over a foldable or traversable inner type it is a
// container too: folding and traversing run the inner computation and work on its value.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Traversable.hpp>

namespace platform {

template <class M, class A>
struct IdentityT {
  SharedFunction<Apply<M, A>()> runIdentityT;
  auto operator()() const { return runIdentityT(); }
};
template <class M>
struct IdentityTTag {
  template <class A>
  using apply = IdentityT<M, A>;
  using inner = M;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const IdentityT<M, A>& m) {
    return IdentityT<M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runIdentityT()); }};
  }
};
template <class M, class A>
struct TagOf<IdentityT<M, A>> {
  using type = IdentityTTag<M>;
  using elem = A;
};
template <class M, class A>
auto runIdentityT(const IdentityT<M, A>& m) {
  return m.runIdentityT();
}

template <class M>
struct Functor<IdentityTTag<M>> : FunctorBase<IdentityTTag<M>, Functor<IdentityTTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const IdentityT<M, A>& m) {
    return IdentityT<M, ResultOf<Fn&, A>>{[f = detail::shareCallable(std::forward<Fn>(f)), m]() { return Functor<M>::fmap(f, m.runIdentityT()); }};
  }
};
template <class M>
struct Applicative<IdentityTTag<M>> : ApplicativeBase<IdentityTTag<M>, Applicative<IdentityTTag<M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return IdentityT<M, T>{[a = T(std::forward<A>(a))]() { return Applicative<M>::pure(a); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const IdentityT<M, A>& a, const IdentityT<M, B>& b) {
    return IdentityT<M, ResultOf<Fn&, A, B>>{[f = detail::shareCallable(std::forward<Fn>(f)), a, b]() {
      return Applicative<M>::liftA2(f, a.runIdentityT(), b.runIdentityT());
    }};
  }
};
template <class M>
struct Monad<IdentityTTag<M>> : MonadBase<IdentityTTag<M>, Monad<IdentityTTag<M>>> {
  template <class A, class K>
  static auto bind(const IdentityT<M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))]() {
      return Monad<M>::bind(m.runIdentityT(), [k](A a) { return k(std::move(a)).runIdentityT(); });
    }};
  }
};
template <class M>
struct MonadTrans<IdentityTTag<M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    return IdentityT<M, elemOf<MA>>{[mk = detail::reusable(std::forward<MA>(ma))]() { return mk(); }};
  }
};

template <class M>
struct Foldable<IdentityTTag<M>> : FoldableBase<IdentityTTag<M>, Foldable<IdentityTTag<M>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const IdentityT<M, A>& m) {
    return Foldable<M>::foldr(std::forward<Fn>(f), std::move(z), m.runIdentityT());
  }
};
template <class M>
struct Traversable<IdentityTTag<M>> : TraversableBase<IdentityTTag<M>, Traversable<IdentityTTag<M>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const IdentityT<M, A>& m) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap(
        [](auto&& mb) {
          return IdentityT<M, B>{[v = std::decay_t<decltype(mb)>(std::forward<decltype(mb)>(mb))]() { return v; }};
        },
        Traversable<M>::template traverse<G>(std::forward<Fn>(f), m.runIdentityT()));
  }
};

}  // namespace platform
