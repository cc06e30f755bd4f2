/*
 * Lets code written against the indexed map, fold and traversal classes work on a generic
 * representation by recursion over its structure. Each wrapper unwraps its value, hands the bare
 * inner containers to the instances of its type arguments, and wraps the result again, so the
 * recursion ends at the leaves or at an ordinary container's instance. Compound wrappers also
 * rebuild the index on the way: the caller's function sees the index of the whole, while the inner
 * instance deals only in its own. Nothing here keeps state between calls; the wrapper tags select
 * the instance at compile time.
 */
#pragma once
// Index-aware instances of the one-parameter generic representation types
// (platform/Data/GenericFunctor.hpp), so that a representation is index-aware whenever
// its leaves are:
//
//   V1Tag, U1Tag, K1Tag<C>   index Void; no element, the caller's function never called;
//                            mapping and traversing give the same value back
//   Par1Tag                  index Unit; the one element
//   Rec1Tag<F>               F's index, unchanged
//   Comp1Tag<F, G>           (outer index, inner index), inner containers in outer order
//   TimesTag<F, G>           Either: Left for the first part, visited first, Right for the
//                            second
//   PlusTag<F, G>            Either: Left under L1, Right under R1
//
// None has a Foldable1WithIndex. The folds of Rec1, Comp1, Times and Plus beyond ifoldMap
// are the class defaults over it. The platform's V1 is an empty struct, so a V1 value can
// be made; its operations treat it as a container without elements.
#include <utility>
#include <variant>

#include <ordix/WithIndex/Classes.hpp>
#include <ordix/WithIndex/Combinators.hpp>
#include <ordix/WithIndex/Simple.hpp>
#include <platform/Data/GenericFunctor.hpp>

namespace ordix {

namespace detail {
// Stands for any element in the type of a function applied to a leaf without elements.
struct AnyElem {
  // Declared without a body because it serves only in type computations; no conversion ever runs.
  // Since T is deduced from the target, a function taking `const int&` and one taking `const
  // std::string&` both accept an AnyElem argument.
  template <class T>
  operator const T&() const;
};
// The folds and traversal of a leaf without elements of type Leaf.
template <class F, class Leaf, class Self>
struct LeafFoldable : FoldableWithIndexBase<F, Void, Self> {
  template <class Fn>
  static auto ifoldMap(Fn&&, const Leaf&) {
    // f contributes only its result type, which picks the monoid. A leaf has no element type to
    // name, so AnyElem fills that place, and no Void value is needed since nothing is called.
    return platform::Monoid<platform::ResultOf<Fn&, const Void&, const AnyElem&>>::mempty();
  }
  template <class Fn>
  static auto ifoldMapPrime(Fn&& f, const Leaf& l) {
    // f is passed on as an lvalue, and ifoldMap computes its result type from an lvalue too, so
    // both folds pick the same monoid.
    return ifoldMap(f, l);
  }
  // With no elements each fold of this leaf is its starting value. z is a by-value parameter, so
  // returning it moves it and a move-only accumulator works.
  template <class Fn, class B>
  static B ifoldr(Fn&&, B z, const Leaf&) {
    return z;
  }
  template <class Fn, class B>
  static B ifoldl(Fn&&, B z, const Leaf&) {
    return z;
  }
  template <class Fn, class B>
  static B ifoldrPrime(Fn&&, B z, const Leaf&) {
    return z;
  }
  template <class Fn, class B>
  static B ifoldlPrime(Fn&&, B z, const Leaf&) {
    return z;
  }
  template <class Fn, class B>
  static B ifoldrLazy(Fn&&, B z, const Leaf&) {
    return z;
  }
  // The visitor is not called even once, so a search built on the walk finds nothing in a leaf.
  template <class V>
  static void iwalk(const Leaf&, V&&) {}
};
template <class F, class Leaf, class Self>
struct LeafFunctor : FunctorWithIndexBase<F, Void, Self> {
  // The result has the type of the argument whatever f returns, because the leaf type does not
  // mention an element type. The value is copied, which for K1 carries the constant over.
  template <class Fn>
  static Leaf imap(Fn&&, const Leaf& l) {
    return l;
  }
};
template <class F, class Leaf, class Self>
struct LeafTraversable : TraversableWithIndexBase<F, Void, Self> {
  // G cannot be deduced from the arguments, so callers name it explicitly. The leaf goes through
  // `pure`, adding no effect of G to a surrounding traversal.
  template <class G, class Fn>
  static auto itraverse(Fn&&, const Leaf& l) {
    return platform::Applicative<G>::pure(l);
  }
};
}  // namespace detail

// Tag, value type and the instance itself are the three arguments: the tag names the container,
// the value type fixes the signatures, and the instance passes itself as Self in the usual CRTP
// way.
template <>
struct FunctorWithIndex<platform::V1Tag> : detail::LeafFunctor<platform::V1Tag, platform::V1, FunctorWithIndex<platform::V1Tag>> {};
template <>
struct FoldableWithIndex<platform::V1Tag> : detail::LeafFoldable<platform::V1Tag, platform::V1, FoldableWithIndex<platform::V1Tag>> {};
template <>
struct TraversableWithIndex<platform::V1Tag>
    : detail::LeafTraversable<platform::V1Tag, platform::V1, TraversableWithIndex<platform::V1Tag>> {};
template <>
struct FunctorWithIndex<platform::U1Tag> : detail::LeafFunctor<platform::U1Tag, platform::U1, FunctorWithIndex<platform::U1Tag>> {};
template <>
struct FoldableWithIndex<platform::U1Tag> : detail::LeafFoldable<platform::U1Tag, platform::U1, FoldableWithIndex<platform::U1Tag>> {};
template <>
struct TraversableWithIndex<platform::U1Tag>
    : detail::LeafTraversable<platform::U1Tag, platform::U1, TraversableWithIndex<platform::U1Tag>> {};
// The constant of type C is payload, not an element. Folding a K1 that holds 5 with a sum gives
// the empty sum 0, not 5, and mapping leaves the 5 as it is.
template <class C>
struct FunctorWithIndex<platform::K1Tag<C>>
    : detail::LeafFunctor<platform::K1Tag<C>, platform::K1<C>, FunctorWithIndex<platform::K1Tag<C>>> {};
template <class C>
struct FoldableWithIndex<platform::K1Tag<C>>
    : detail::LeafFoldable<platform::K1Tag<C>, platform::K1<C>, FoldableWithIndex<platform::K1Tag<C>>> {};
template <class C>
struct TraversableWithIndex<platform::K1Tag<C>>
    : detail::LeafTraversable<platform::K1Tag<C>, platform::K1<C>, TraversableWithIndex<platform::K1Tag<C>>> {};

// ---- Par1 ----
template <>
struct FunctorWithIndex<platform::Par1Tag> : FunctorWithIndexBase<platform::Par1Tag, Unit, FunctorWithIndex<platform::Par1Tag>> {
  // f is called exactly once. The new Par1 takes its element type from f's result, so mapping may
  // change the type.
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::Par1<A>& p) {
    return platform::Par1<platform::ResultOf<Fn&, const Unit&, const A&>>{f(Unit{}, p.unPar1)};
  }
};
// Only the two accessors are given here; the folds come from OneElementFoldable, which is shared
// with other single-element containers.
template <>
struct FoldableWithIndex<platform::Par1Tag>
    : detail::OneElementFoldable<platform::Par1Tag, Unit, FoldableWithIndex<platform::Par1Tag>> {
  template <class A>
  static Unit indexOf(const platform::Par1<A>&) {
    return Unit{};
  }
  // Returns a reference into p, not a copy, so the result must not be used after p is gone.
  template <class A>
  static const A& only(const platform::Par1<A>& p) {
    return p.unPar1;
  }
};
template <>
struct TraversableWithIndex<platform::Par1Tag>
    : TraversableWithIndexBase<platform::Par1Tag, Unit, TraversableWithIndex<platform::Par1Tag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::Par1<A>& p) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Unit&, const A&>>;
    // f returns a computation in G, and B is the type of the value inside it. Wrapping therefore
    // happens under fmap, when that value is there, and f's effect is the whole effect of the
    // traversal.
    return platform::Functor<G>::fmap([](auto&& b) { return platform::Par1<B>{std::forward<decltype(b)>(b)}; },
                                      f(Unit{}, p.unPar1));
  }
};

// ---- Rec1 ----
template <class F>
struct FunctorWithIndex<platform::Rec1Tag<F>>
    : FunctorWithIndexBase<platform::Rec1Tag<F>, IndexOf<F>, FunctorWithIndex<platform::Rec1Tag<F>>> {
  // The wrapper adds no level to the index, so q goes to F's instance as it is. The result type is
  // read from m, since F's instance decides what its mapped container looks like.
  template <class Fn, class FA>
  static auto imap(Fn&& q, const platform::Rec1<FA>& r) {
    auto m = FunctorWithIndex<F>::imap(std::forward<Fn>(q), r.unRec1);
    return platform::Rec1<decltype(m)>{std::move(m)};
  }
};
template <class F>
struct FoldableWithIndex<platform::Rec1Tag<F>>
    : FoldableWithIndexBase<platform::Rec1Tag<F>, IndexOf<F>, FoldableWithIndex<platform::Rec1Tag<F>>> {
  template <class Fn, class FA>
  static auto ifoldMap(Fn&& q, const platform::Rec1<FA>& r) {
    return FoldableWithIndex<F>::ifoldMap(std::forward<Fn>(q), r.unRec1);
  }
};
template <class F>
struct TraversableWithIndex<platform::Rec1Tag<F>>
    : TraversableWithIndexBase<platform::Rec1Tag<F>, IndexOf<F>, TraversableWithIndex<platform::Rec1Tag<F>>> {
  template <class H, class Fn, class FA>
  static auto itraverse(Fn&& q, const platform::Rec1<FA>& r) {
    // F's traversal yields an H holding the bare rebuilt container, and fmap puts the wrapper back
    // on. `decay_t` is needed because x is a forwarding reference; without it Rec1 would be
    // instantiated with a reference type.
    return platform::Functor<H>::fmap(
        [](auto&& x) { return platform::Rec1<std::decay_t<decltype(x)>>{std::forward<decltype(x)>(x)}; },
        TraversableWithIndex<F>::template itraverse<H>(std::forward<Fn>(q), r.unRec1));
  }
};

// ---- Comp1 ----
template <class F, class G>
struct FunctorWithIndex<platform::Comp1Tag<F, G>>
    : FunctorWithIndexBase<platform::Comp1Tag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>, FunctorWithIndex<platform::Comp1Tag<F, G>>> {
  // For [[a, b], [c]] q receives the indices (0,0), (0,1) and (1,0). The element type is taken
  // from the wrapped type, because it lies two containers deep and the bare `unComp1` alone does
  // not tell where to stop.
  template <class Fn, class FGA>
  static auto imap(Fn&& q, const platform::Comp1<FGA>& c) {
    using A = platform::elemOf<platform::Comp1<FGA>>;
    auto m = detail::imapComposed<F, G, A>(std::forward<Fn>(q), c.unComp1);
    return platform::Comp1<decltype(m)>{std::move(m)};
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::Comp1Tag<F, G>>
    : FoldableWithIndexBase<platform::Comp1Tag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>,
                            FoldableWithIndex<platform::Comp1Tag<F, G>>> {
  template <class Fn, class FGA>
  static auto ifoldMap(Fn&& q, const platform::Comp1<FGA>& c) {
    return detail::ifoldMapComposed<F, G, platform::elemOf<platform::Comp1<FGA>>>(q, c.unComp1);
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::Comp1Tag<F, G>>
    : TraversableWithIndexBase<platform::Comp1Tag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::Comp1Tag<F, G>>> {
  template <class H, class Fn, class FGA>
  static auto itraverse(Fn&& q, const platform::Comp1<FGA>& c) {
    // The nested containers are traversed bare and come back as one H of the rebuilt nest, so a
    // single fmap restores the Comp1 wrapper. H is named first, as it is the one argument the
    // caller must spell out.
    return platform::Functor<H>::fmap(
        [](auto&& x) { return platform::Comp1<std::decay_t<decltype(x)>>{std::forward<decltype(x)>(x)}; },
        detail::itraverseComposed<H, F, G, platform::elemOf<platform::Comp1<FGA>>>(q, c.unComp1));
  }
};

// ---- Times ----
template <class F, class G>
struct FunctorWithIndex<platform::TimesTag<F, G>>
    : FunctorWithIndexBase<platform::TimesTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FunctorWithIndex<platform::TimesTag<F, G>>> {
  template <class Fn, class L, class R>
  static auto imap(Fn&& q, const platform::Times<L, R>& p) {
    // With [a, b] on the left and [c] on the right q sees left(0), left(1), right(0). Both parts
    // start counting at their own 0; the Either side alone keeps equal positions apart.
    auto both = detail::imapBoth<F, G, platform::elemOf<platform::Times<L, R>>>(std::forward<Fn>(q), p.left, p.right);
    return platform::Times<decltype(both.first), decltype(both.second)>{std::move(both.first), std::move(both.second)};
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::TimesTag<F, G>>
    : FoldableWithIndexBase<platform::TimesTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::TimesTag<F, G>>> {
  template <class Fn, class L, class R>
  static auto ifoldMap(Fn&& q, const platform::Times<L, R>& p) {
    return detail::ifoldMapBoth<F, G, platform::elemOf<platform::Times<L, R>>>(q, p.left, p.right);
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::TimesTag<F, G>>
    : TraversableWithIndexBase<platform::TimesTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::TimesTag<F, G>>> {
  template <class H, class Fn, class L, class R>
  static auto itraverse(Fn&& q, const platform::Times<L, R>& p) {
    // The last argument joins the two rebuilt parts inside H. It decays both types for the same
    // reason as in Rec1, and must keep x as the left part, since the type of the product depends
    // on the order.
    return detail::itraverseBoth<H, F, G, platform::elemOf<platform::Times<L, R>>>(q, p.left, p.right, [](auto&& x, auto&& y) {
      return platform::Times<std::decay_t<decltype(x)>, std::decay_t<decltype(y)>>{std::forward<decltype(x)>(x),
                                                                                   std::forward<decltype(y)>(y)};
    });
  }
};

// ---- Plus ----
template <class F, class G>
struct FunctorWithIndex<platform::PlusTag<F, G>>
    : FunctorWithIndexBase<platform::PlusTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FunctorWithIndex<platform::PlusTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class L, class R>
  static auto imap(Fn&& q, const platform::Plus<L, R>& s) {
    using A = platform::elemOf<platform::Plus<L, R>>;
    using B = platform::ResultOf<Fn&, const Either<I, J>&, const A&>;
    using V = std::variant<platform::Apply<F, B>, platform::Apply<G, B>>;
    using Out = platform::Plus<platform::Apply<F, B>, platform::Apply<G, B>>;
    // q is shared and not captured by reference because a side's imap may outlive this call: the
    // one for ListTag returns a list whose cells call the function later, when they are demanded.
    auto qs = detail::shareFn(std::forward<Fn>(q));
    // The variant alternative is chosen by position, not by type. When F and G are the same
    // container both alternatives have one type, and only the position still tells L1 from R1.
    // Mapping R1 of [x, y] calls q with right(0) and right(1).
    if (s.isL1()) return Out{V(std::in_place_index<0>, FunctorWithIndex<F>::imap(detail::reindexed(qs, detail::LeftIndex<I, J>{}), s.l1()))};
    return Out{V(std::in_place_index<1>, FunctorWithIndex<G>::imap(detail::reindexed(qs, detail::RightIndex<I, J>{}), s.r1()))};
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::PlusTag<F, G>>
    : FoldableWithIndexBase<platform::PlusTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::PlusTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class L, class R>
  static auto ifoldMap(Fn&& q, const platform::Plus<L, R>& s) {
    using A = platform::elemOf<platform::Plus<L, R>>;
    using M = platform::ResultOf<Fn&, const Either<I, J>&, const A&>;
    // Just the side that is present is folded. Both lambdas name M as their result so that the two
    // returns agree, which the deduced return type requires, and an empty container on either side
    // gives the same monoid's empty value.
    if (s.isL1()) return FoldableWithIndex<F>::ifoldMap([&q](const I& i, const A& a) -> M { return q(Either<I, J>::left(i), a); }, s.l1());
    return FoldableWithIndex<G>::ifoldMap([&q](const J& j, const A& a) -> M { return q(Either<I, J>::right(j), a); }, s.r1());
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::PlusTag<F, G>>
    : TraversableWithIndexBase<platform::PlusTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::PlusTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  // B is the element type inside H, and Out is spelled from it for both sides at once: the
  // branches traverse different containers but must return the same H of Out.
  template <class H, class Fn, class L, class R>
  static auto itraverse(Fn&& q, const platform::Plus<L, R>& s) {
    using A = platform::elemOf<platform::Plus<L, R>>;
    using B = platform::elemOf<platform::ResultOf<Fn&, const Either<I, J>&, const A&>>;
    using V = std::variant<platform::Apply<F, B>, platform::Apply<G, B>>;
    using Out = platform::Plus<platform::Apply<F, B>, platform::Apply<G, B>>;
    if (s.isL1())
      return platform::Functor<H>::fmap(
          [](auto&& x) { return Out{V(std::in_place_index<0>, std::forward<decltype(x)>(x))}; },
          TraversableWithIndex<F>::template itraverse<H>([&q](const I& i, const A& a) { return q(Either<I, J>::left(i), a); }, s.l1()));
    return platform::Functor<H>::fmap(
        [](auto&& x) { return Out{V(std::in_place_index<1>, std::forward<decltype(x)>(x))}; },
        TraversableWithIndex<G>::template itraverse<H>([&q](const J& j, const A& a) { return q(Either<I, J>::right(j), a); }, s.r1()));
  }
};

}  // namespace ordix
