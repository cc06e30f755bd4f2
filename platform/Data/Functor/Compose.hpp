/*
 * Stacks two type constructors so that they act as one: each class operation goes to F's instance
 * with a function that in turn calls G's. ComposeTag stands for the pair in those instances, and
 * TagOf leads from a Compose value back to the tag and the element type. Equality, ordering and
 * printing treat the held value as a whole, so they ask for instances of its full type rather than
 * of F and G.
 */
#pragma once
// The composition of two functors, `Compose f g a` holding f (g a). Functor, foldable,
// traversable and applicative when both parts are; equality and ordering when the held
// f (g a) has them (its own comparisons).
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F, class G, class A>
struct Compose {
  // F is the outer layer: if F makes lists and G optionals, this is a list of optionals.
  Apply<F, Apply<G, A>> getCompose;
};
template <class F, class G>
struct ComposeTag {
  template <class A>
  using apply = Compose<F, G, A>;
};
// The element is the innermost A, not Apply<G, A>, so a mapped function sees elements and not G
// structures.
template <class F, class G, class A>
struct TagOf<Compose<F, G, A>> {
  using type = ComposeTag<F, G>;
  using elem = A;
};

template <class F, class G>
struct Functor<ComposeTag<F, G>> : FunctorBase<ComposeTag<F, G>, Functor<ComposeTag<F, G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Compose<F, G, A>& c) {
    using B = ResultOf<Fn&, const A&>;
    // The lambda borrows f, so it may be used only while this call runs.
    return Compose<F, G, B>{Functor<F>::fmap([&f](const auto& ga) { return Functor<G>::fmap(f, ga); }, c.getCompose)};
  }
};
template <class F, class G>
struct Applicative<ComposeTag<F, G>> : ApplicativeBase<ComposeTag<F, G>, Applicative<ComposeTag<F, G>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return Compose<F, G, T>{Applicative<F>::pure(Applicative<G>::pure(std::forward<A>(a)))};
  }
  // Rvalues are handed on as rvalues, so the layers below may move what they hold.
  template <class Fn, class CA, class CB>
  static auto liftA2(Fn&& f, CA&& a, CB&& b) {
    using C = ResultOf<Fn&, const elemOf<std::remove_cvref_t<CA>>&, const elemOf<std::remove_cvref_t<CB>>&>;
    // F's liftA2 pairs up the G structures and G's applies f within each pair. C is worked out
    // from const elements even when a and b are rvalues, so f must accept const elements too.
    return Compose<F, G, C>{Applicative<F>::liftA2(
        [&f](auto&& ga, auto&& gb) {
          return Applicative<G>::liftA2(f, std::forward<decltype(ga)>(ga), std::forward<decltype(gb)>(gb));
        },
        detail::fwdElem<CA>(a.getCompose), detail::fwdElem<CB>(b.getCompose))};
  }
};
template <class F, class G>
struct Foldable<ComposeTag<F, G>> : FoldableBase<ComposeTag<F, G>, Foldable<ComposeTag<F, G>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Compose<F, G, A>& c) {
    // What the structures to the right gave is the start value for the next one. For [[1, 2],
    // [3]], start 0 and f(x, acc) = x - acc, [3] gives 3, then 2 - 3 = -1 and 1 - (-1) = 2, as for
    // the flat list.
    return Foldable<F>::foldr([&f](const auto& ga, B acc) { return Foldable<G>::foldr(f, std::move(acc), ga); },
                              std::move(z), c.getCompose);
  }
};
template <class F, class G>
struct Traversable<ComposeTag<F, G>> : TraversableBase<ComposeTag<F, G>, Traversable<ComposeTag<F, G>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const Compose<F, G, A>& c) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // The inner traversals give an H of G structures and the outer one gathers them into a single
    // H; this last map only puts the Compose wrapper on inside H.
    return Functor<H>::fmap(
        [](auto&& fgb) { return Compose<F, G, B>{std::forward<decltype(fgb)>(fgb)}; },
        Traversable<F>::template traverse<H>([&f](const auto& ga) { return Traversable<G>::template traverse<H>(f, ga); },
                                             c.getCompose));
  }
};

template <class F, class G, class A>
  requires EqInstance<Apply<F, Apply<G, A>>>
struct Eq<Compose<F, G, A>> : EqBase<Compose<F, G, A>, Eq<Compose<F, G, A>>> {
  using U = Apply<F, Apply<G, A>>;
  static bool eq(const Compose<F, G, A>& x, const Compose<F, G, A>& y) { return Eq<U>::eq(x.getCompose, y.getCompose); }
  static bool ne(const Compose<F, G, A>& x, const Compose<F, G, A>& y) { return Eq<U>::ne(x.getCompose, y.getCompose); }
};
template <class F, class G, class A>
  requires OrdInstance<Apply<F, Apply<G, A>>>
struct Ord<Compose<F, G, A>> : OrdBase<Compose<F, G, A>, Ord<Compose<F, G, A>>> {
  using U = Apply<F, Apply<G, A>>;
  using C = Compose<F, G, A>;
  static Ordering compare(const C& x, const C& y) { return Ord<U>::compare(x.getCompose, y.getCompose); }
  // Each operator goes to its own counterpart instead of being derived from compare, so the answer
  // is the held type's own even where it does not follow from compare.
  static bool lt(const C& x, const C& y) { return Ord<U>::lt(x.getCompose, y.getCompose); }
  static bool le(const C& x, const C& y) { return Ord<U>::le(x.getCompose, y.getCompose); }
  static bool gt(const C& x, const C& y) { return Ord<U>::gt(x.getCompose, y.getCompose); }
  static bool ge(const C& x, const C& y) { return Ord<U>::ge(x.getCompose, y.getCompose); }
  // The composed value whose content the underlying max (min) chose.
  static const C& max(const C& x, const C& y) { return &Ord<U>::max(x.getCompose, y.getCompose) == &x.getCompose ? x : y; }
  // The address test needs the underlying min to return a reference to one of its arguments. The
  // result refers to x or y, so it must not outlive them.
  static const C& min(const C& x, const C& y) { return &Ord<U>::min(x.getCompose, y.getCompose) == &x.getCompose ? x : y; }
};

template <class F, class G, class A>
  requires Showable<Apply<F, Apply<G, A>>>
struct Show<Compose<F, G, A>> : ShowDefaults<Compose<F, G, A>> {
  static void showsPrec(int d, const Compose<F, G, A>& x, String& out) { showConstructor(d, out, "Compose", x.getCompose); }
};

}  // namespace platform
