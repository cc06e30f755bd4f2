#pragma once
// The exception transformer `ExceptT<E, M, A>`: an inner computation of `Either<E, A>`;
// a `Left` stops the computation (`throwE`), `catchE` handles it. `Except<E, A>` is the
// transformer over `Identity`.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

template <class E, class M, class A>
struct ExceptT {
  SharedFunction<Apply<M, Either<E, A>>()> runExceptT;
  auto operator()() const { return runExceptT(); }
};
template <class E, class M>
struct ExceptTTag {
  template <class A>
  using apply = ExceptT<E, M, A>;
  using inner = M;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const ExceptT<E, M, A>& m) {
    return ExceptT<E, M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runExceptT()); }};
  }
};
template <class E, class M, class A>
struct TagOf<ExceptT<E, M, A>> {
  using type = ExceptTTag<E, M>;
  using elem = A;
};
template <class E, class A>
using Except = ExceptT<E, IdentityTag, A>;

template <class E, class M, class A>
auto runExceptT(const ExceptT<E, M, A>& m) {
  return m.runExceptT();
}
template <class E, class A>
Either<E, A> runExcept(const Except<E, A>& m) {
  return m.runExceptT().runIdentity;
}
template <class A, class M, class E>
ExceptT<E, M, A> throwE(E e) {
  return {[e]() { return Applicative<M>::pure(Either<E, A>::left(e)); }};
}
// Runs the handler on a Left; a Right passes unchanged.
template <class E, class M, class A, class H>
auto catchE(const ExceptT<E, M, A>& m, H&& h) {
  using T2 = ResultOf<H&, const E&>;
  using E2 = typename elemOf<decltype(std::declval<T2>().runExceptT())>::left_type;
  return T2{[m, h = detail::shareCallable(std::forward<H>(h))]() {
    return Monad<M>::bind(m.runExceptT(), [h](Either<E, A> r) {
      if (r.isLeft()) return h(r.leftValue()).runExceptT();
      return Applicative<M>::pure(Either<E2, A>::right(r.rightValue()));
    });
  }};
}

template <class E, class M>
struct Functor<ExceptTTag<E, M>> : FunctorBase<ExceptTTag<E, M>, Functor<ExceptTTag<E, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ExceptT<E, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    return ExceptT<E, M, B>{[f = detail::shareCallable(std::forward<Fn>(f)), m]() {
      return Functor<M>::fmap([f](Either<E, A> r) { return Functor<EitherTag<E>>::fmap(f, r); }, m.runExceptT());
    }};
  }
};
template <class E, class M>
struct Monad<ExceptTTag<E, M>> : MonadBase<ExceptTTag<E, M>, Monad<ExceptTTag<E, M>>> {
  template <class A, class K>
  static auto bind(const ExceptT<E, M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using B = elemOf<TB>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))]() {
      return Monad<M>::bind(m.runExceptT(), [k](Either<E, A> r) {
        if (r.isLeft()) return Applicative<M>::pure(Either<E, B>::left(r.leftValue()));
        return k(r.rightValue()).runExceptT();
      });
    }};
  }
};
template <class E, class M>
struct Applicative<ExceptTTag<E, M>> : ApplicativeBase<ExceptTTag<E, M>, Applicative<ExceptTTag<E, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ExceptT<E, M, T>{[a = T(std::forward<A>(a))]() { return Applicative<M>::pure(Either<E, T>::right(a)); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ExceptT<E, M, A>& ma, const ExceptT<E, M, B>& mb) {
    using Tag = ExceptTTag<E, M>;
    return Monad<Tag>::bind(ma, [f = detail::shareCallable(std::forward<Fn>(f)), mb](A a) {
      return Functor<Tag>::fmap([f, a](B b) { return f(a, std::move(b)); }, mb);
    });
  }
};
template <class E, class M>
struct MonadTrans<ExceptTTag<E, M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return ExceptT<E, M, A>{[mk = detail::reusable(std::forward<MA>(ma))]() {
      return Functor<M>::fmap([](A a) { return Either<E, A>::right(std::move(a)); }, mk());
    }};
  }
};
template <class E, class M>
struct MonadFail<ExceptTTag<E, M>> {
  template <class A>
  static ExceptT<E, M, A> fail(const String& message) {
    return {[message]() { return MonadFail<M>::template fail<Either<E, A>>(message); }};
  }
};

}  // namespace platform
