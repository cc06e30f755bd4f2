#pragma once
// The continuation transformer `ContT<R, M, A>`: given the rest of the computation (a
// continuation from A to an inner computation of the answer R), the inner computation of
// the answer. `callCC` gives the body an escape continuation; `evalContT` runs with
// `pure` as the final continuation.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>

namespace platform {

template <class R, class M, class A>
struct ContT {
  using Answer = Apply<M, R>;
  SharedFunction<Answer(SharedFunction<Answer(A)>)> runContT;
};
template <class R, class M>
struct ContTTag {
  template <class A>
  using apply = ContT<R, M, A>;
  using inner = M;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
};
template <class R, class M, class A>
struct TagOf<ContT<R, M, A>> {
  using type = ContTTag<R, M>;
  using elem = A;
};
template <class R, class M, class A, class K>
auto runContT(const ContT<R, M, A>& m, K&& k) {
  return m.runContT(SharedFunction<Apply<M, R>(A)>(std::forward<K>(k)));
}
template <class R, class M>
auto evalContT(const ContT<R, M, R>& m) {
  return m.runContT(SharedFunction<Apply<M, R>(R)>([](R r) { return Applicative<M>::pure(std::move(r)); }));
}

template <class R, class M>
struct Functor<ContTTag<R, M>> : FunctorBase<ContTTag<R, M>, Functor<ContTTag<R, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ContT<R, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using K = SharedFunction<Apply<M, R>(B)>;
    return ContT<R, M, B>{[f = detail::shareCallable(std::forward<Fn>(f)), m](K k) {
      return m.runContT(SharedFunction<Apply<M, R>(A)>([f, k](A a) { return k(f(std::move(a))); }));
    }};
  }
};
template <class R, class M>
struct Monad<ContTTag<R, M>> : MonadBase<ContTTag<R, M>, Monad<ContTTag<R, M>>> {
  template <class A, class Kf>
  static auto bind(const ContT<R, M, A>& m, Kf&& kf) {
    using TB = ResultOf<Kf&, A>;
    using B = elemOf<TB>;
    using K = SharedFunction<Apply<M, R>(B)>;
    return TB{[m, kf = detail::shareCallable(std::forward<Kf>(kf))](K k) {
      return m.runContT(SharedFunction<Apply<M, R>(A)>([kf, k](A a) { return kf(std::move(a)).runContT(k); }));
    }};
  }
};
template <class R, class M>
struct Applicative<ContTTag<R, M>> : ApplicativeBase<ContTTag<R, M>, Applicative<ContTTag<R, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ContT<R, M, T>{[a = T(std::forward<A>(a))](SharedFunction<Apply<M, R>(T)> k) { return k(a); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ContT<R, M, A>& ma, const ContT<R, M, B>& mb) {
    using Tag = ContTTag<R, M>;
    return Monad<Tag>::bind(ma, [f = detail::shareCallable(std::forward<Fn>(f)), mb](A a) {
      return Functor<Tag>::fmap([f, a](B b) { return f(a, std::move(b)); }, mb);
    });
  }
};
template <class R, class M>
struct MonadTrans<ContTTag<R, M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return ContT<R, M, A>{[mk = detail::reusable(std::forward<MA>(ma))](SharedFunction<Apply<M, R>(A)> k) { return Monad<M>::bind(mk(), k); }};
  }
};
// callCC<B>(f): f receives an escape function from A to ContT<R, M, B>; calling it ends the
// body with that value.
template <class B, class R, class M, class A, class Fn>
ContT<R, M, A> callCC(Fn&& f) {
  using K = SharedFunction<Apply<M, R>(A)>;
  return {[f = detail::shareCallable(std::forward<Fn>(f))](K k) {
    auto escape = [k](A a) { return ContT<R, M, B>{[k, a](SharedFunction<Apply<M, R>(B)>) { return k(a); }}; };
    return f(escape).runContT(k);
  }};
}

}  // namespace platform
