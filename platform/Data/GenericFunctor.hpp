/*
 * Lets generic code map, fold and traverse a value's representation without knowing its shape. A
 * tag's `apply` rebuilds a representation type around a chosen element, while `TagOf` goes the
 * other way and reads the tag and element from a concrete type. Each instance handles one layer
 * and hands the function to the instances named by its tag's parameters, so a call descends
 * through sums, products and wrappers until it reaches `Par1`, an element-free leaf or an ordinary
 * container. No state is kept between calls. The `Plus` map and traversal also depend on `TagOf`,
 * because they must name the type of the side that is not present.
 */
#pragma once
// The one-parameter generic representation types as type constructors, with their
// functor, foldable and traversable instances:
//
//   V1Tag            V1 (no constructors: no element)
//   U1Tag            U1 (no fields: no element)
//   Par1Tag          Par1<A> (the element itself)
//   K1Tag<C>         K1<C> (a constant: no element)
//   Rec1Tag<F>       Rec1<F A> (an F-container)
//   Comp1Tag<F, G>   Comp1<F (G A)> (an F-container of G-containers)
//   TimesTag<F, G>   Times<F A, G A> (the F part, then the G part)
//   PlusTag<F, G>    Plus<F A, G A> (L1 with an F part or R1 with a G part)
//
// `TagOf` is given for `Par1`, and for `Rec1`, `Comp1`, `Times` and `Plus` whenever their
// parts' tags and element can be read off (a part that holds no element — `U1`, `K1`, `V1`
// — takes its tag from the list above and the element from the other part). Where nothing
// names the element, callers name the tag: `Functor<U1Tag>::fmap(f, u)`.
#include <type_traits>
#include <utility>

#include <platform/Data/Generic.hpp>
#include <platform/Data/Traversable.hpp>

namespace platform {

struct V1Tag {
  // A is ignored, so mapping to another element type leaves the type as it was; this is why the
  // element-free `fmap`s can return their argument.
  template <class A>
  using apply = V1;
};
struct U1Tag {
  template <class A>
  using apply = U1;
};
struct Par1Tag {
  template <class A>
  using apply = Par1<A>;
};
template <class C>
struct K1Tag {
  template <class A>
  using apply = K1<C>;
};
template <class F>
struct Rec1Tag {
  template <class A>
  using apply = Rec1<Apply<F, A>>;
};
// F and G are both tags and nest outside in: G is applied to the element first, then F to that
// result.
template <class F, class G>
struct Comp1Tag {
  template <class A>
  using apply = Comp1<Apply<F, Apply<G, A>>>;
};
template <class F, class G>
struct TimesTag {
  template <class A>
  using apply = Times<Apply<F, A>, Apply<G, A>>;
};
template <class F, class G>
struct PlusTag {
  template <class A>
  using apply = Plus<Apply<F, A>, Apply<G, A>>;
};

namespace detail {
// A representation part's tag, and whether it names an element.
template <class T>
struct RepPart {
  using tag = tagOf<T>;
  static constexpr bool hasElem = true;
  using elem = elemOf<T>;
};
// The element-free specialisations declare no `elem`, so `hasElem` has to be tested before `elem`
// is named.
template <>
struct RepPart<V1> {
  using tag = V1Tag;
  static constexpr bool hasElem = false;
};
template <>
struct RepPart<U1> {
  using tag = U1Tag;
  static constexpr bool hasElem = false;
};
template <class C>
struct RepPart<K1<C>> {
  using tag = K1Tag<C>;
  static constexpr bool hasElem = false;
};
template <class T>
concept RepPartKnown = requires { typename RepPart<T>::tag; };
// Stays empty when neither part holds an element, as for U1 beside K1<C>. The missing `type` fails
// the constraint on the `TagOf` specialisations below, which then simply don't apply.
template <class L, class R>
struct PairElem {};
// The left part's element is taken whenever it has one, whatever the right part holds. The negated
// test in the next specialisation keeps the two from both matching.
template <class L, class R>
  requires(RepPart<L>::hasElem)
struct PairElem<L, R> {
  using type = typename RepPart<L>::elem;
};
template <class L, class R>
  requires(!RepPart<L>::hasElem && RepPart<R>::hasElem)
struct PairElem<L, R> {
  using type = typename RepPart<R>::elem;
};
}  // namespace detail

template <class P>
struct TagOf<Par1<P>> {
  using type = Par1Tag;
  using elem = P;
};
template <class FP>
  requires HasTag<FP>
struct TagOf<Rec1<FP>> {
  using type = Rec1Tag<tagOf<FP>>;
  using elem = elemOf<FP>;
};
// The outer container's element must have a tag of its own. For
// Comp1<std::vector<std::optional<int>>> the tag is Comp1Tag<VectorTag, MaybeTag> and the element
// is int.
template <class FGP>
  requires HasTag<FGP> && HasTag<elemOf<FGP>>
struct TagOf<Comp1<FGP>> {
  using type = Comp1Tag<tagOf<FGP>, tagOf<elemOf<FGP>>>;
  using elem = elemOf<elemOf<FGP>>;
};
// Times<Par1<int>, U1> gets TimesTag<Par1Tag, U1Tag> with element int, taken from the left because
// U1 has none.
template <class L, class R>
  requires detail::RepPartKnown<L> && detail::RepPartKnown<R> && requires { typename detail::PairElem<L, R>::type; }
struct TagOf<Times<L, R>> {
  using type = TimesTag<typename detail::RepPart<L>::tag, typename detail::RepPart<R>::tag>;
  using elem = typename detail::PairElem<L, R>::type;
};
template <class L, class R>
  requires detail::RepPartKnown<L> && detail::RepPartKnown<R> && requires { typename detail::PairElem<L, R>::type; }
struct TagOf<Plus<L, R>> {
  using type = PlusTag<typename detail::RepPart<L>::tag, typename detail::RepPart<R>::tag>;
  using elem = typename detail::PairElem<L, R>::type;
};

// ---- The element-free leaves ----
template <>
struct Functor<V1Tag> : FunctorBase<V1Tag, Functor<V1Tag>> {
  template <class Fn>
  static V1 fmap(Fn&&, const V1& v) {
    return v;
  }
};
template <>
struct Functor<U1Tag> : FunctorBase<U1Tag, Functor<U1Tag>> {
  template <class Fn>
  static U1 fmap(Fn&&, const U1& u) {
    return u;
  }
};
template <class C>
struct Functor<K1Tag<C>> : FunctorBase<K1Tag<C>, Functor<K1Tag<C>>> {
  // The constant is left alone even when C happens to be the same type as the mapped element; the
  // tag, not the type, decides what counts as an element.
  template <class Fn>
  static K1<C> fmap(Fn&&, const K1<C>& k) {
    return k;
  }
};
template <>
struct Foldable<V1Tag> : FoldableBase<V1Tag, Foldable<V1Tag>> {
  // With no element to combine, the fold is its starting value, and f is never called.
  template <class Fn, class B>
  static B foldr(Fn&&, B z, const V1&) {
    return z;
  }
};
template <>
struct Foldable<U1Tag> : FoldableBase<U1Tag, Foldable<U1Tag>> {
  template <class Fn, class B>
  static B foldr(Fn&&, B z, const U1&) {
    return z;
  }
};
template <class C>
struct Foldable<K1Tag<C>> : FoldableBase<K1Tag<C>, Foldable<K1Tag<C>>> {
  template <class Fn, class B>
  static B foldr(Fn&&, B z, const K1<C>&) {
    return z;
  }
};
template <>
struct Traversable<V1Tag> : TraversableBase<V1Tag, Traversable<V1Tag>> {
  // f never runs, so its result can't reveal the applicative; callers have to name G explicitly.
  // `pure` adds no effect of its own.
  template <class G, class Fn>
  static auto traverse(Fn&&, const V1& v) {
    return Applicative<G>::pure(v);
  }
};
template <>
struct Traversable<U1Tag> : TraversableBase<U1Tag, Traversable<U1Tag>> {
  template <class G, class Fn>
  static auto traverse(Fn&&, const U1& u) {
    return Applicative<G>::pure(u);
  }
};
template <class C>
struct Traversable<K1Tag<C>> : TraversableBase<K1Tag<C>, Traversable<K1Tag<C>>> {
  template <class G, class Fn>
  static auto traverse(Fn&&, const K1<C>& k) {
    return Applicative<G>::pure(k);
  }
};

// ---- Par1 ----
template <>
struct Functor<Par1Tag> : FunctorBase<Par1Tag, Functor<Par1Tag>> {
  // The result type is computed for Fn& because f is called as an lvalue. Mapping x / 2.0 over
  // Par1<int>{3} gives Par1<double>{1.5}.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Par1<A>& p) {
    return Par1<ResultOf<Fn&, const A&>>{f(p.unPar1)};
  }
};
template <>
struct Foldable<Par1Tag> : FoldableBase<Par1Tag, Foldable<Par1Tag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Par1<A>& p) {
    return f(p.unPar1, std::move(z));
  }
};
template <>
struct Traversable<Par1Tag> : TraversableBase<Par1Tag, Traversable<Par1Tag>> {
  // f returns an element inside the effect G, so B is the type within that effect: if f returns
  // std::optional<int>, B is int and the result is an optional Par1<int>. An empty optional stays
  // empty, since wrapping happens under `fmap`.
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Par1<A>& p) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap([](auto&& b) { return Par1<B>{std::forward<decltype(b)>(b)}; }, f(p.unPar1));
  }
};

// ---- Rec1 and Comp1: the wrapped containers' instances ----
template <class F>
struct Functor<Rec1Tag<F>> : FunctorBase<Rec1Tag<F>, Functor<Rec1Tag<F>>> {
  // The new container type is read from the mapped result, so f may change the element type.
  template <class Fn, class FA>
  static auto fmap(Fn&& f, const Rec1<FA>& r) {
    auto m = Functor<F>::fmap(std::forward<Fn>(f), r.unRec1);
    return Rec1<decltype(m)>{std::move(m)};
  }
};
template <class F>
struct Foldable<Rec1Tag<F>> : FoldableBase<Rec1Tag<F>, Foldable<Rec1Tag<F>>> {
  template <class Fn, class B, class FA>
  static B foldr(Fn&& f, B z, const Rec1<FA>& r) {
    return Foldable<F>::foldr(std::forward<Fn>(f), std::move(z), r.unRec1);
  }
};
template <class F>
struct Traversable<Rec1Tag<F>> : TraversableBase<Rec1Tag<F>, Traversable<Rec1Tag<F>>> {
  template <class G, class Fn, class FA>
  static auto traverse(Fn&& f, const Rec1<FA>& r) {
    // Decaying x gives the wrapper a plain value type whether G's `fmap` passes an lvalue or an
    // rvalue.
    return Functor<G>::fmap([](auto&& x) { return Rec1<std::decay_t<decltype(x)>>{std::forward<decltype(x)>(x)}; },
                            Traversable<F>::template traverse<G>(std::forward<Fn>(f), r.unRec1));
  }
};
template <class F, class G>
struct Functor<Comp1Tag<F, G>> : FunctorBase<Comp1Tag<F, G>, Functor<Comp1Tag<F, G>>> {
  template <class Fn, class FGA>
  static auto fmap(Fn&& f, const Comp1<FGA>& c) {
    // f is captured by reference and passed on unforwarded because it runs for every inner
    // container; moving it into the first call could leave nothing usable for the next.
    auto m = Functor<F>::fmap([&f](const auto& ga) { return Functor<G>::fmap(f, ga); }, c.unComp1);
    return Comp1<decltype(m)>{std::move(m)};
  }
};
template <class F, class G>
struct Foldable<Comp1Tag<F, G>> : FoldableBase<Comp1Tag<F, G>, Foldable<Comp1Tag<F, G>>> {
  template <class Fn, class B, class FGA>
  static B foldr(Fn&& f, B z, const Comp1<FGA>& c) {
    // The accumulator left by one inner container starts the fold of the container before it. For
    // [[1, 2], [3]] the result is f(1, f(2, f(3, z))).
    return Foldable<F>::foldr([&f](const auto& ga, B acc) { return Foldable<G>::foldr(f, std::move(acc), ga); }, std::move(z),
                              c.unComp1);
  }
};
template <class F, class G>
struct Traversable<Comp1Tag<F, G>> : TraversableBase<Comp1Tag<F, G>, Traversable<Comp1Tag<F, G>>> {
  template <class H, class Fn, class FGA>
  static auto traverse(Fn&& f, const Comp1<FGA>& c) {
    // The inner traversals give each G-container inside H, the outer one gathers them into a
    // single H of the whole F-container, and the last map adds the Comp1 wrapper within H.
    return Functor<H>::fmap(
        [](auto&& x) { return Comp1<std::decay_t<decltype(x)>>{std::forward<decltype(x)>(x)}; },
        Traversable<F>::template traverse<H>([&f](const auto& ga) { return Traversable<G>::template traverse<H>(f, ga); },
                                             c.unComp1));
  }
};

// ---- Times and Plus ----
template <class F, class G>
struct Functor<TimesTag<F, G>> : FunctorBase<TimesTag<F, G>, Functor<TimesTag<F, G>>> {
  template <class Fn, class L, class R>
  static auto fmap(Fn&& f, const Times<L, R>& p) {
    // f goes to both parts as an lvalue; forwarding it here could leave a moved-from function for
    // the right part.
    auto l = Functor<F>::fmap(f, p.left);
    auto r = Functor<G>::fmap(f, p.right);
    return Times<decltype(l), decltype(r)>{std::move(l), std::move(r)};
  }
};
template <class F, class G>
struct Foldable<TimesTag<F, G>> : FoldableBase<TimesTag<F, G>, Foldable<TimesTag<F, G>>> {
  template <class Fn, class B, class L, class R>
  static B foldr(Fn&& f, B z, const Times<L, R>& p) {
    // A right fold starts from the last element, so the right part is folded first and its result
    // seeds the left. With subtraction, z = 0 and Par1 parts holding 1 and 2, this gives 1 - (2 -
    // 0) = -1.
    B right = Foldable<G>::foldr(f, std::move(z), p.right);
    return Foldable<F>::foldr(f, std::move(right), p.left);
  }
};
template <class F, class G>
struct Traversable<TimesTag<F, G>> : TraversableBase<TimesTag<F, G>, Traversable<TimesTag<F, G>>> {
  template <class H, class Fn, class L, class R>
  static auto traverse(Fn&& f, const Times<L, R>& p) {
    // Separate statements fix the order in which f is called, left part before right; as arguments
    // of one call their order would be unspecified. Both traversals run before they are combined,
    // so f still sees the right part when the left has already produced an empty or failed effect.
    auto l = Traversable<F>::template traverse<H>(f, p.left);
    auto r = Traversable<G>::template traverse<H>(f, p.right);
    return Applicative<H>::liftA2(
        [](auto&& x, auto&& y) {
          return Times<std::decay_t<decltype(x)>, std::decay_t<decltype(y)>>{std::forward<decltype(x)>(x),
                                                                             std::forward<decltype(y)>(y)};
        },
        std::move(l), std::move(r));
  }
};
template <class F, class G>
struct Functor<PlusTag<F, G>> : FunctorBase<PlusTag<F, G>, Functor<PlusTag<F, G>>> {
  // Only one side exists at run time, yet the result type names both, so B is worked out from the
  // element type instead of from a mapped value. Both returns then share the type Out, as the
  // `auto` return requires.
  template <class Fn, class L, class R>
  static auto fmap(Fn&& f, const Plus<L, R>& s) {
    using B = ResultOf<Fn&, const typename TagOf<Plus<L, R>>::elem&>;
    using Out = Plus<Apply<F, B>, Apply<G, B>>;
    // The alternative is chosen by index because both sides can have the same type, as in
    // Plus<Par1<int>, Par1<int>>, where choosing by type would be ambiguous.
    if (s.isL1()) return Out{std::variant<Apply<F, B>, Apply<G, B>>(std::in_place_index<0>, Functor<F>::fmap(f, s.l1()))};
    return Out{std::variant<Apply<F, B>, Apply<G, B>>(std::in_place_index<1>, Functor<G>::fmap(f, s.r1()))};
  }
};
template <class F, class G>
struct Foldable<PlusTag<F, G>> : FoldableBase<PlusTag<F, G>, Foldable<PlusTag<F, G>>> {
  template <class Fn, class B, class L, class R>
  static B foldr(Fn&& f, B z, const Plus<L, R>& s) {
    // Only the chosen branch is evaluated, so z is moved from once.
    return s.isL1() ? Foldable<F>::foldr(f, std::move(z), s.l1()) : Foldable<G>::foldr(f, std::move(z), s.r1());
  }
};
template <class F, class G>
struct Traversable<PlusTag<F, G>> : TraversableBase<PlusTag<F, G>, Traversable<PlusTag<F, G>>> {
  template <class H, class Fn, class L, class R>
  static auto traverse(Fn&& f, const Plus<L, R>& s) {
    using B = elemOf<ResultOf<Fn&, const typename TagOf<Plus<L, R>>::elem&>>;
    using Out = Plus<Apply<F, B>, Apply<G, B>>;
    using V = std::variant<Apply<F, B>, Apply<G, B>>;
    // The side is known before any effect runs, so it is fixed outside H and the wrapping lambda
    // needs no captures. Both branches must yield H around the same Out, which is why V spells out
    // both alternatives.
    if (s.isL1())
      return Functor<H>::fmap([](auto&& x) { return Out{V(std::in_place_index<0>, std::forward<decltype(x)>(x))}; },
                              Traversable<F>::template traverse<H>(f, s.l1()));
    return Functor<H>::fmap([](auto&& x) { return Out{V(std::in_place_index<1>, std::forward<decltype(x)>(x))}; },
                            Traversable<G>::template traverse<H>(f, s.r1()));
  }
};

}  // namespace platform
