/*
 * Chains inner computations that each end in an Either, with the first Left skipping the steps
 * bound after it. A value holds only `runBase`, which makes a base computation of the Either;
 * fmap, bind, liftA2, pure and lift pass it to `detail::Abortable`, which tests and unwraps
 * results through `ExceptOps`. throwE and catchE work on the base directly, as they make or
 * inspect a Left. Results return to the caller's inner type in runExceptT, through
 * `Inner::boundary`.
 */
#pragma once
// The exception transformer `ExceptT<E, M, A>`: an inner computation of `Either<E, A>`;
// a `Left` stops the computation (`throwE`), `catchE` handles it. `Except<E, A>` is the
// transformer over `Identity`.
//
// A computation is built from a function giving the inner computation
// (`ExceptT<E, M, A>{[] { … }}`) and run by `runExceptT(m)` (or `m.runExceptT()`, `m()`);
// chains of binds run as Internal.hpp describes.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
// Either as the outcome of an abortable step: a Left stops.
template <class E>
struct ExceptOps {
  template <class A>
  using Of = Either<E, A>;
  template <class A>
  static bool ok(const Either<E, A>& r) {
    return r.isRight();
  }
  template <class A>
  static A value(Either<E, A>&& r) {
    return std::move(r).rightValue();
  }
  // Requires a Left, so callers test `ok` first. The error moves to the new value type: a Left(e)
  // of Either<E, int> can end a step that should give Either<E, String>.
  template <class B, class A>
  static Either<E, B> abort(Either<E, A>&& r) {
    return Either<E, B>::left(std::move(r).leftValue());
  }
  template <class A>
  static Either<E, A> wrap(A a) {
    return Either<E, A>::right(std::move(a));
  }
};
}  // namespace detail

template <class E, class M, class A>
struct ExceptT {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  SharedFunction<Apply<Base, Either<E, A>>()> runBase;

  ExceptT() = default;
  template <class F>
  ExceptT(detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // Excluding ExceptT itself keeps copies of a non-const ExceptT on the copy constructor. f must
  // be callable while const, since it is called again for each call of runBase.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ExceptT> && std::is_invocable_r_v<Apply<M, Either<E, A>>, const std::decay_t<F>&>)
  ExceptT(F&& f) : runBase([f = std::decay_t<F>(std::forward<F>(f))]() { return Inner::template fromUser<Either<E, A>>(f()); }) {}

  Apply<M, Either<E, A>> runExceptT() const { return Inner::boundary(runBase); }
  auto operator()() const { return runExceptT(); }
};
template <class E, class M>
struct ExceptTTag {
  template <class A>
  using apply = ExceptT<E, M, A>;
  using inner = M;
  using Error = E;
  using Shape = detail::Abortable<M, detail::ExceptOps<E>>;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  // f gets the whole inner computation, Left or Right included, and its result must fit the same E
  // and A.
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const ExceptT<E, M, A>& m) {
    return ExceptT<E, M, A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runExceptT()); });
  }
};
template <class E, class M, class A>
struct TagOf<ExceptT<E, M, A>> {
  using type = ExceptTTag<E, M>;
  using elem = A;
};
// Lets a transformer stacked on this one defer work by binding from pure(Unit{}), as Inner::defer
// does, instead of doing it at once.
template <class E, class M>
inline constexpr bool defersBind<ExceptTTag<E, M>> = true;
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
  return ExceptT<E, M, A>(detail::fromBase, [e]() { return detail::Inner<M>::pure(Either<E, A>::left(e)); });
}
// Runs the handler on a Left; a Right passes unchanged.
template <class E, class M, class A, class H>
auto catchE(const ExceptT<E, M, A>& m, H&& h) {
  using T2 = ResultOf<H&, const E&>;
  using E2 = typename TagOf<T2>::type::Error;
  using I = detail::Inner<M>;
  return T2(detail::fromBase, [run = m.runBase, h = detail::shareCallable(std::forward<H>(h))]() {
    return I::bind(I::defer(run), [h](Either<E, A> r) {
      // Both returns must have one type, so the handler may change E to E2 but must keep A; a
      // Right(3) is therefore rebuilt as a Right(3) beside E2. A Left from the handler's own
      // computation becomes the result, without a second call of h.
      if (r.isLeft()) return h(r.leftValue()).runBase();
      return I::pure(Either<E2, A>::right(std::move(r).rightValue()));
    });
  });
}

template <class E, class M>
struct Functor<ExceptTTag<E, M>> : FunctorBase<ExceptTTag<E, M>, Functor<ExceptTTag<E, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ExceptT<E, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using Ab = typename ExceptTTag<E, M>::Shape;
    return ExceptT<E, M, B>(detail::fromBase, Ab::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class E, class M>
struct Monad<ExceptTTag<E, M>> : MonadBase<ExceptTTag<E, M>, Monad<ExceptTTag<E, M>>> {
  template <class A, class K>
  static auto bind(const ExceptT<E, M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using Ab = typename ExceptTTag<E, M>::Shape;
    // k must give a computation with the same error type E, because a Left of m becomes the result
    // without k being called.
    return TB(detail::fromBase, Ab::template bind<A, elemOf<TB>>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class E, class M>
struct Applicative<ExceptTTag<E, M>> : ApplicativeBase<ExceptTTag<E, M>, Applicative<ExceptTTag<E, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using Ab = typename ExceptTTag<E, M>::Shape;
    return ExceptT<E, M, T>(detail::fromBase, Ab::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ExceptT<E, M, A>& ma, const ExceptT<E, M, B>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using Ab = typename ExceptTTag<E, M>::Shape;
    // The second base computation is made only after the first gives a Right: with Left(1) and
    // Left(2) the result is Left(1), and mb never starts.
    return ExceptT<E, M, C>(detail::fromBase, Ab::template liftA2<A, B, C>(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class E, class M>
struct MonadTrans<ExceptTTag<E, M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using Ab = typename ExceptTTag<E, M>::Shape;
    return ExceptT<E, M, A>(detail::fromBase, Ab::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};
template <class E, class M>
struct MonadFail<ExceptTTag<E, M>> {
  template <class A>
  static ExceptT<E, M, A> fail(const String& message) {
    // The message goes to the inner type's own fail and not into a Left, so catchE gets no Left to
    // handle. The inner fail gives a computation of M, not of the base, hence the constructor
    // without `fromBase`.
    return ExceptT<E, M, A>([message]() { return MonadFail<M>::template fail<Either<E, A>>(message); });
  }
};

}  // namespace platform
