/*
 * Supplies an environment to the steps of an inner computation without their having to pass it by
 * hand. A computation is stored as a function from a shared environment pointer to the base form
 * of M; the user's constructor and `runReaderT` convert at the two edges, and the instances in
 * between combine stored functions through the `Plain` shape. `ask` and `reader` look at the
 * current environment, while `local` substitutes another for one computation. Nothing flows back
 * through the environment, so a change made by `local` ends with the computation it was given.
 * Choice and failure are borrowed from the inner computation.
 */
#pragma once
// The reader transformer `ReaderT<R, M, A>`: from an environment to an inner computation.
// `Reader<R, A>` is the transformer over `Identity`.
//
// A computation is built from a function of the environment giving the inner computation
// (`ReaderT<R, M, A>{[](const R& r) { … }}`) and run by `runReaderT(m, r)` (or
// `m.runReaderT(r)`, `m(r)`). One run shares one copy of the environment between all its
// steps; chains of binds run as Internal.hpp describes.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

template <class R, class M, class A>
struct ReaderT {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  using Env = detail::EnvPtr<R>;
  // Takes a pointer to a constant R, so handing the environment from step to step does not copy it
  // and no step can alter what another sees.
  SharedFunction<Apply<Base, A>(const Env&)> runBase;

  ReaderT() = default;
  template <class F>
  ReaderT(detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // A ReaderT can be called with an environment just as a user's function can, so the first test
  // is what leaves copying to the copy constructor. The function has to be callable when const,
  // since it is called from a lambda that is not mutable.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ReaderT> && std::is_invocable_r_v<Apply<M, A>, const std::decay_t<F>&, const R&>)
  ReaderT(F&& f)
      : runBase([f = std::decay_t<F>(std::forward<F>(f))](const Env& e) { return Inner::template fromUser<A>(f(*e)); }) {}

  // The copy made here lets the stored steps keep the environment by shared ownership, whatever
  // happens to the caller's r.
  Apply<M, A> runReaderT(const R& r) const { return Inner::boundary(runBase, Env(std::make_shared<const R>(r))); }
  auto operator()(const R& r) const { return runReaderT(r); }
};
template <class R, class M>
struct ReaderTTag {
  template <class A>
  using apply = ReaderT<R, M, A>;
  using inner = M;
  using Shape = detail::Plain<M, detail::EnvPtr<R>>;
  static constexpr bool ownsState = false, ownsReader = true, ownsWriter = false;
  // f is given the inner computation after the environment has been supplied, so it can change
  // effects in M but not the environment. Running m here goes through `runReaderT`, which makes a
  // further copy of R for that nested run.
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const ReaderT<R, M, A>& m) {
    return ReaderT<R, M, A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m](const R& r) { return f(m.runReaderT(r)); });
  }
};
template <class R, class M, class A>
struct TagOf<ReaderT<R, M, A>> {
  using type = ReaderTTag<R, M>;
  using elem = A;
};
template <class R, class M>
inline constexpr bool defersBind<ReaderTTag<R, M>> = true;
template <class R, class A>
using Reader = ReaderT<R, IdentityTag, A>;
template <class R, class M, class A>
auto runReaderT(const ReaderT<R, M, A>& m, const R& r) {
  return m.runReaderT(r);
}
// `Identity` adds no effect, so the plain value is taken straight out of it.
template <class R, class A>
A runReader(const Reader<R, A>& m, const R& r) {
  return m.runReaderT(r).runIdentity;
}

template <class R, class M>
struct Functor<ReaderTTag<R, M>> : FunctorBase<ReaderTTag<R, M>, Functor<ReaderTTag<R, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ReaderT<R, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using P = typename ReaderTTag<R, M>::Shape;
    return ReaderT<R, M, B>(detail::fromBase, P::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class R, class M>
struct Applicative<ReaderTTag<R, M>> : ApplicativeBase<ReaderTTag<R, M>, Applicative<ReaderTTag<R, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using P = typename ReaderTTag<R, M>::Shape;
    return ReaderT<R, M, T>(detail::fromBase, P::pure(T(std::forward<A>(a))));
  }
  // Both computations have to share R and M, since the combined function has a single environment
  // to give them.
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ReaderT<R, M, A>& ma, const ReaderT<R, M, B>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using P = typename ReaderTTag<R, M>::Shape;
    return ReaderT<R, M, C>(detail::fromBase, P::liftA2(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class R, class M>
struct Monad<ReaderTTag<R, M>> : MonadBase<ReaderTTag<R, M>, Monad<ReaderTTag<R, M>>> {
  // k sees just the result of m. The computation it returns runs in the environment of the whole
  // chain, even if m used `local` inside.
  template <class A, class K>
  static auto bind(const ReaderT<R, M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using P = typename ReaderTTag<R, M>::Shape;
    return TB(detail::fromBase, P::template bind<A>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class R, class M>
struct MonadTrans<ReaderTTag<R, M>> {
  // The lifted computation does not depend on the environment, so the result is the same whichever
  // one the run supplies.
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using P = typename ReaderTTag<R, M>::Shape;
    return ReaderT<R, M, A>(detail::fromBase, P::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};
template <class R, class M>
struct MonadReader<ReaderTTag<R, M>> {
  static constexpr bool isInstance = true;
  using Env = detail::EnvPtr<R>;
  using I = detail::Inner<M>;
  static auto ask() {
    // Copies the environment out, since the shared original is constant and other steps may still
    // hold it.
    return ReaderT<R, M, R>(detail::fromBase, [](const Env& e) { return I::pure(R(*e)); });
  }
  // m run in the environment f gives for the current one.
  template <class Fn, class A>
  static auto local(Fn&& f, const ReaderT<R, M, A>& m) {
    return ReaderT<R, M, A>(detail::fromBase, [f = std::decay_t<Fn>(std::forward<Fn>(f)), run = m.runBase](const Env& e) {
      // Built anew on each run from the environment current there. With 10 outside and an f that
      // doubles, m reads 20, while e still holds 10 for whatever follows.
      Env changed = std::make_shared<const R>(f(*e));
      return ReaderTTag<R, M>::Shape::later(run, changed);
    });
  }
  template <class Fn>
  static auto reader(Fn&& f) {
    using A = ResultOf<Fn&, const R&>;
    // f works on the environment in place, so no copy of R is made; the explicit conversion to A
    // fixes the element type that `pure` receives.
    return ReaderT<R, M, A>(detail::fromBase, [f = std::decay_t<Fn>(std::forward<Fn>(f))](const Env& e) { return I::pure(A(f(*e))); });
  }
};
// A reader has no failure of its own, so these operations need an `Alternative` for the base form
// of M.
template <class R, class M>
struct Alternative<ReaderTTag<R, M>> : AlternativeBase<ReaderTTag<R, M>, Alternative<ReaderTTag<R, M>>> {
  using Env = detail::EnvPtr<R>;
  template <class A>
  static ReaderT<R, M, A> empty() {
    return ReaderT<R, M, A>(detail::fromBase, [](const Env&) { return Alternative<detail::BaseOf<M>>::template empty<A>(); });
  }
  template <class A>
  static ReaderT<R, M, A> alt(const ReaderT<R, M, A>& a, const ReaderT<R, M, A>& b) {
    // Both alternatives receive the same environment, so a `local` inside the first has no effect
    // on the second.
    return ReaderT<R, M, A>(detail::fromBase, [ra = a.runBase, rb = b.runBase](const Env& e) {
      using P = typename ReaderTTag<R, M>::Shape;
      auto first = P::later(ra, e);
      auto second = P::later(rb, e);
      // The inner `Alternative` decides which result counts. Over an inner computation of optional
      // results, an absent first and a second giving 5 yield 5.
      return Alternative<detail::BaseOf<M>>::alt(std::move(first), std::move(second));
    });
  }
};

}  // namespace platform
