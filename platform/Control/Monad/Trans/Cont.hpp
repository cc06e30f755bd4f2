#pragma once
// The continuation transformer `ContT<R, M, A>`: given the rest of the computation (a
// continuation from A to an inner computation of the answer R), the inner computation of
// the answer. `callCC` gives the body an escape continuation; `evalContT` runs with
// `pure` as the final continuation. `Cont<R, A>` is the transformer over `Identity`, run by
// `runCont(m, k)` (k from A to R) and `evalCont(m)`.
//
// A computation is built from a function of the continuation
// (`ContT<R, M, A>{[](SharedFunction<Apply<M, R>(A)> k) { … }}`) and run by
// `runContT(m, k)` (or `m.runContT(k)`). Inside, a computation gives a base computation that
// calls the continuation when it runs, never before, so calling continuations (a chain of
// binds of any association, a loop through bind, escapes) goes through the run loop in
// constant stack over a run-loop base; the continuations are copied, never moved from, so
// one may be called any number of times.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

template <class R, class M, class A>
struct ContT {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  using Answer = Apply<M, R>;
  // A continuation of the base type.
  using K = SharedFunction<Apply<Base, R>(A)>;
  SharedFunction<Apply<Base, R>(const K&)> runBase;

  ContT() = default;
  template <class F>
  ContT(detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ContT> &&
             std::is_invocable_r_v<Answer, const std::decay_t<F>&, SharedFunction<Answer(A)>>)
  ContT(F&& f) : runBase(fromUser(std::decay_t<F>(std::forward<F>(f)))) {}

  Answer runContT(SharedFunction<Answer(A)> k) const {
    if constexpr (Inner::overIdentity) {
      K base([k](A a) { return Inner::template fromUser<R>(k(std::move(a))); });
      return Inner::boundary(runBase, std::move(base));
    } else {
      return Inner::boundary(runBase, std::move(k));
    }
  }

 private:
  template <class F>
  static auto fromUser(F f) {
    if constexpr (Inner::overIdentity) {
      return [f = std::move(f)](const K& k) {
        SharedFunction<Answer(A)> user([k](A a) { return Answer{k(std::move(a)).run()}; });
        return Inner::template fromUser<R>(f(std::move(user)));
      };
    } else {
      return f;
    }
  }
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
template <class R, class M>
inline constexpr bool defersBind<ContTTag<R, M>> = true;
template <class R, class A>
using Cont = ContT<R, IdentityTag, A>;

template <class R, class M, class A, class K>
auto runContT(const ContT<R, M, A>& m, K&& k) {
  return m.runContT(SharedFunction<Apply<M, R>(A)>(std::forward<K>(k)));
}
template <class R, class M>
auto evalContT(const ContT<R, M, R>& m) {
  return m.runContT(SharedFunction<Apply<M, R>(R)>([](R r) { return Applicative<M>::pure(std::move(r)); }));
}
// The answer of a Cont given the final continuation from A to R.
template <class R, class A, class K>
R runCont(const Cont<R, A>& m, K&& k) {
  return m.runContT(SharedFunction<Identity<R>(A)>([k = std::decay_t<K>(std::forward<K>(k))](A a) { return Identity<R>{k(std::move(a))}; }))
      .runIdentity;
}
template <class R>
R evalCont(const Cont<R, R>& m) {
  return evalContT(m).runIdentity;
}

namespace detail {
// A base computation that calls k(a) when it runs.
template <class M, class K, class A>
auto callLater(K k, A a) {
  return Inner<M>::defer([k = std::move(k), a = std::move(a)]() { return k(a); });
}
}  // namespace detail

template <class R, class M>
struct Functor<ContTTag<R, M>> : FunctorBase<ContTTag<R, M>, Functor<ContTTag<R, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ContT<R, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using KA = typename ContT<R, M, A>::K;
    using KB = typename ContT<R, M, B>::K;
    return ContT<R, M, B>(detail::fromBase, [f = detail::shareCallable(std::forward<Fn>(f)), run = m.runBase](const KB& k) {
      return detail::Inner<M>::defer([f, run, k]() { return run(KA([f, k](A a) { return detail::callLater<M>(k, B(f(std::move(a)))); })); });
    });
  }
};
template <class R, class M>
struct Monad<ContTTag<R, M>> : MonadBase<ContTTag<R, M>, Monad<ContTTag<R, M>>> {
  template <class A, class Kf>
  static auto bind(const ContT<R, M, A>& m, Kf&& kf) {
    using TB = ResultOf<Kf&, A>;
    using KA = typename ContT<R, M, A>::K;
    using KB = typename TB::K;
    return TB(detail::fromBase, [run = m.runBase, kf = detail::shareCallable(std::forward<Kf>(kf))](const KB& k) {
      return detail::Inner<M>::defer([run, kf, k]() { return run(KA([kf, k](A a) { return kf(std::move(a)).runBase(k); })); });
    });
  }
};
template <class R, class M>
struct Applicative<ContTTag<R, M>> : ApplicativeBase<ContTTag<R, M>, Applicative<ContTTag<R, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using KT = typename ContT<R, M, T>::K;
    return ContT<R, M, T>(detail::fromBase, [a = T(std::forward<A>(a))](const KT& k) { return detail::callLater<M>(k, a); });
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
    using KA = typename ContT<R, M, A>::K;
    return ContT<R, M, A>(detail::fromBase, [mk = detail::reusable(std::forward<MA>(ma))](const KA& k) {
      using I = detail::Inner<M>;
      return I::bind(I::template fromUser<A>(mk()), [k](A a) { return k(std::move(a)); });
    });
  }
};
// callCC<B>(f): f receives an escape function from A to ContT<R, M, B>; calling it ends the
// body with that value.
template <class B, class R, class M, class A, class Fn>
ContT<R, M, A> callCC(Fn&& f) {
  using KA = typename ContT<R, M, A>::K;
  using KB = typename ContT<R, M, B>::K;
  return ContT<R, M, A>(detail::fromBase, [f = detail::shareCallable(std::forward<Fn>(f))](const KA& k) {
    return detail::Inner<M>::defer([f, k]() {
      auto escape = [k](A a) { return ContT<R, M, B>(detail::fromBase, [k, a](const KB&) { return detail::callLater<M>(k, a); }); };
      return f(escape).runBase(k);
    });
  });
}

}  // namespace platform
