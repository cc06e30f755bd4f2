/*
 * Wraps an inner computation and forwards each operation to it, with no extra input or result of
 * its own. The monadic instances combine `runBase` functions through `detail::Plain` with no
 * environment, so their work stays in the base type. Folding and traversing leave the base: they
 * call runIdentityT first and then use the inner type's own instance.
 */
#pragma once
// The identity transformer `IdentityT<M, A>`: the inner computation itself, as a
// transformer layer that adds nothing. Over a foldable or traversable inner type it is a
// container too: folding and traversing run the inner computation and work on its value.
//
// A computation is built from a function giving the inner computation
// (`IdentityT<M, A>{[] { … }}`) and run by `runIdentityT(m)` (or `m.runIdentityT()`, `m()`);
// chains of binds run as Internal.hpp describes.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Traversable.hpp>

namespace platform {

template <class M, class A>
struct IdentityT {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  // Makes a base computation meant for one run; runIdentityT calls it again where a result must be
  // runnable repeatedly. Over Identity it gives a Program, which runIdentityT runs at once.
  SharedFunction<Apply<Base, A>()> runBase;

  IdentityT() = default;
  template <class F>
  IdentityT(detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // Takes a function giving the caller's inner type and converts each result to the base. The
  // exclusion of IdentityT stops this template from taking over copies of a non-const IdentityT.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, IdentityT> && std::is_invocable_r_v<Apply<M, A>, const std::decay_t<F>&>)
  IdentityT(F&& f) : runBase([f = std::decay_t<F>(std::forward<F>(f))]() { return Inner::template fromUser<A>(f()); }) {}

  Apply<M, A> runIdentityT() const { return Inner::boundary(runBase); }
  auto operator()() const { return runIdentityT(); }
};
template <class M>
struct IdentityTTag {
  template <class A>
  using apply = IdentityT<M, A>;
  using inner = M;
  using Shape = detail::Plain<M>;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  // f may replace the inner computation but not its value type, since the result is again an
  // IdentityT<M, A>.
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const IdentityT<M, A>& m) {
    return IdentityT<M, A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runIdentityT()); });
  }
};
template <class M, class A>
struct TagOf<IdentityT<M, A>> {
  using type = IdentityTTag<M>;
  using elem = A;
};
template <class M>
inline constexpr bool defersBind<IdentityTTag<M>> = true;
template <class M, class A>
auto runIdentityT(const IdentityT<M, A>& m) {
  return m.runIdentityT();
}

template <class M>
struct Functor<IdentityTTag<M>> : FunctorBase<IdentityTTag<M>, Functor<IdentityTTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const IdentityT<M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using P = typename IdentityTTag<M>::Shape;
    return IdentityT<M, B>(detail::fromBase, P::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class M>
struct Applicative<IdentityTTag<M>> : ApplicativeBase<IdentityTTag<M>, Applicative<IdentityTTag<M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using P = typename IdentityTTag<M>::Shape;
    return IdentityT<M, T>(detail::fromBase, P::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const IdentityT<M, A>& a, const IdentityT<M, B>& b) {
    using C = ResultOf<Fn&, A, B>;
    using P = typename IdentityTTag<M>::Shape;
    // Both parts go to the base's own liftA2 and not through a bind, so how they combine is the
    // base's choice; neither part can depend on the other's value.
    return IdentityT<M, C>(detail::fromBase, P::liftA2(std::decay_t<Fn>(std::forward<Fn>(f)), a.runBase, b.runBase));
  }
};
template <class M>
struct Monad<IdentityTTag<M>> : MonadBase<IdentityTTag<M>, Monad<IdentityTTag<M>>> {
  template <class A, class K>
  static auto bind(const IdentityT<M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using P = typename IdentityTTag<M>::Shape;
    // k must return an IdentityT over the same base, because its runBase is called inside the
    // base's bind to continue the same run.
    return TB(detail::fromBase, P::template bind<A>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class M>
struct MonadTrans<IdentityTTag<M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using P = typename IdentityTTag<M>::Shape;
    return IdentityT<M, A>(detail::fromBase, P::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};

template <class M>
struct Foldable<IdentityTTag<M>> : FoldableBase<IdentityTTag<M>, Foldable<IdentityTTag<M>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const IdentityT<M, A>& m) {
    // Nothing is cached, so each fold obtains the inner computation afresh. With an inner optional
    // holding 3, addition as f and z = 4, the fold gives 7.
    return Foldable<M>::foldr(std::forward<Fn>(f), std::move(z), m.runIdentityT());
  }
};
template <class M>
struct Traversable<IdentityTTag<M>> : TraversableBase<IdentityTTag<M>, Traversable<IdentityTTag<M>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const IdentityT<M, A>& m) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // m is run once, here, and the inner type's traverse collects the effects of G around a
    // rebuilt inner value; fmap over G then puts the IdentityT layer back inside those effects.
    return Functor<G>::fmap(
        [](auto&& mb) {
          // The rebuilt inner value is captured and a copy is returned at each run, so running the
          // result does not call f again.
          return IdentityT<M, B>{[v = std::decay_t<decltype(mb)>(std::forward<decltype(mb)>(mb))]() { return v; }};
        },
        Traversable<M>::template traverse<G>(std::forward<Fn>(f), m.runIdentityT()));
  }
};

}  // namespace platform
