#pragma once
// `Tagged<S, B>`: a value of type B labelled by a type S that holds no data.
//
// The label exists only in the type. A tagged value is laid out exactly as its wrapped value
// (one member, no padding, same size and alignment), so wrapping, relabelling and
// unwrapping copy nothing beyond the value itself and a `Tagged<S, Lazy<T>>` is not forced
// by anything that is not asked to force the `Lazy`. The label may be any type, complete or
// not (a tag type stands for a type constructor or a type-level list).
//
// Class instances follow three rules:
//  - classes over the value type (equality, ordering, printing, reading, semigroups,
//    hashing, enumeration, index ranges, storage, the numeric classes from `Num` to
//    `RealFloat`, `Bits`, `FiniteBits`, `IsString`) use the wrapped type's own instance;
//    results of the wrapped type come back under the same label. The exceptions: `Floating`
//    computes `log1p`, `expm1`, `log1pexp` and `log1mexp` by formula through the wrapped
//    type's `log`, `exp`, `+` and `-` (the wrapped 1 on the left of +), never by the wrapped
//    type's own four; and the class view of `quotRem`, `divMod` and `properFraction` gives
//    its pair computed, while the free functions `quotRem`, `divMod` and `properFraction` of
//    this header give it at once with each component on demand (the only difference is
//    when a zero divisor or a bad argument is reported);
//  - classes over `TaggedTag<S>` (functor, foldable, traversable, applicative, monad and the
//    lifted comparison, printing, reading, hashing and evaluation classes) treat a tagged
//    value as a container of exactly one element;
//  - classes over the binary tag `Tagged2Tag` treat the label side as empty: a function
//    given for the label side is accepted and never called.
//
// Printed form: "Tagged " and the wrapped value at precedence 11, parenthesised above 10.
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Bits.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Foldable1.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/IsString.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Proxy.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Foreign/Storable.hpp>
#include <platform/Numeric/Classes.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace labelo {

using platform::Proxy;

template <class S, class B>
struct Tagged {
  B unTagged;
};

// ---- Building, relabelling and unwrapping ----

template <class S, class B>
Tagged<S, std::decay_t<B>> tagged(B&& b) {
  return {std::forward<B>(b)};
}
template <class S, class B>
const B& untag(const Tagged<S, B>& t) noexcept {
  return t.unTagged;
}
template <class S, class B>
B untag(Tagged<S, B>&& t) noexcept {
  return std::move(t.unTagged);
}
// The same value under the label T chosen by the caller: `retag<T>(t)`.
template <class T, class S, class B>
Tagged<T, B> retag(const Tagged<S, B>& t) {
  return {t.unTagged};
}
template <class T, class S, class B>
Tagged<T, B> retag(Tagged<S, B>&& t) {
  return {std::move(t.unTagged)};
}
template <class A>
Tagged<std::decay_t<A>, std::decay_t<A>> tagSelf(A&& a) {
  return {std::forward<A>(a)};
}
template <class A>
const A& untagSelf(const Tagged<A, A>& t) noexcept {
  return t.unTagged;
}
// The first argument; the second only fixes its type to the label and is never looked at.
template <class S, class B>
const S& asTaggedTypeOf(const S& s, const Tagged<S, B>&) noexcept {
  return s;
}
// The wrapped value; the second argument only names the label and is never looked at.
template <class S, class B>
const B& witness(const Tagged<S, B>& t, const S&) noexcept {
  return t.unTagged;
}
// The wrapped value, the label named by any value whose type carries it (`Proxy<S>`, or
// any one-parameter template applied to S); that value is never looked at.
template <class S, class B, template <class...> class P>
const B& proxy(const Tagged<S, B>& t, const P<S>&) noexcept {
  return t.unTagged;
}
// The function applied to the one `Proxy<S>` value, its result labelled S.
template <class S, class Fn>
auto unproxy(Fn&& f) {
  return Tagged<S, std::decay_t<std::invoke_result_t<Fn&, Proxy<S>>>>{f(Proxy<S>{})};
}
template <class S, template <class...> class P, class A>
Tagged<S, std::decay_t<A>> tagWith(const P<S>&, A&& a) {
  return {std::forward<A>(a)};
}
// The proxy of the type B chosen by the caller; the argument is never looked at.
template <class B, class P>
Proxy<B> reproxy(const P&) noexcept {
  return {};
}

// The data-reflection descriptor: "Data.Tagged.Tagged", algebraic, one prefix constructor
// "Tagged" (index 1, no field labels), built once on first use.
const platform::DataType& taggedDataType();
// The constructor `Tagged` of module "Data.Tagged" (package "labelo"), whose label parameter
// has a free kind.
const platform::TyCon& taggedTyCon();

// ---- Type-constructor tags ----

template <class S>
struct TaggedTag {
  template <class A>
  using apply = Tagged<S, A>;
};
struct Tagged2Tag {
  template <class S, class B>
  using apply2 = Tagged<S, B>;
};

namespace detail {
// Labels values with S: the mapping that traversals run over an applicative's result.
template <class S>
struct Label {
  template <class A>
  Tagged<S, std::decay_t<A>> operator()(A&& a) const {
    return {std::forward<A>(a)};
  }
};
template <class C, class E>
constexpr decltype(auto) fwd(E& e) noexcept {
  return platform::detail::fwdElem<C>(e);
}
}  // namespace detail

}  // namespace labelo

namespace platform {

template <class S, class B>
struct TagOf<labelo::Tagged<S, B>> {
  using type = labelo::TaggedTag<S>;
  using elem = B;
};
template <class S, class B>
struct TagOf2<labelo::Tagged<S, B>> {
  using type = labelo::Tagged2Tag;
  using first = S;
  using second = B;
};

// ---- One-element container classes ----

template <class S>
struct Functor<labelo::TaggedTag<S>> : FunctorBase<labelo::TaggedTag<S>, Functor<labelo::TaggedTag<S>>> {
  template <class Fn, class TA>
  static auto fmap(Fn&& f, TA&& t) {
    using R = ResultOf<Fn&, decltype(labelo::detail::fwd<TA>(t.unTagged))>;
    return labelo::Tagged<S, R>{f(labelo::detail::fwd<TA>(t.unTagged))};
  }
  // `a <$ t`: t is never looked at.
  template <class A, class TB>
  static labelo::Tagged<S, A> replace(const A& a, const TB&) {
    return {a};
  }
};

template <class S>
struct Applicative<labelo::TaggedTag<S>>
    : ApplicativeBase<labelo::TaggedTag<S>, Applicative<labelo::TaggedTag<S>>> {
  template <class A>
  static auto pure(A&& a) {
    return labelo::Tagged<S, std::decay_t<A>>{std::forward<A>(a)};
  }
  template <class TF, class TA>
  static auto ap(TF&& tf, TA&& ta) {
    using R = ResultOf<decltype(tf.unTagged)&, decltype(labelo::detail::fwd<TA>(ta.unTagged))>;
    return labelo::Tagged<S, R>{tf.unTagged(labelo::detail::fwd<TA>(ta.unTagged))};
  }
  template <class Fn, class TA, class TB>
  static auto liftA2(Fn&& f, TA&& a, TB&& b) {
    using R = ResultOf<Fn&, decltype(labelo::detail::fwd<TA>(a.unTagged)), decltype(labelo::detail::fwd<TB>(b.unTagged))>;
    return labelo::Tagged<S, R>{f(labelo::detail::fwd<TA>(a.unTagged), labelo::detail::fwd<TB>(b.unTagged))};
  }
  // `*>` gives its second argument, `<*` its first; the other is never looked at.
  template <class TA, class TB>
  static std::decay_t<TB> thenR(TA&&, TB&& b) {
    return std::forward<TB>(b);
  }
  template <class TA, class TB>
  static std::decay_t<TA> thenL(TA&& a, TB&&) {
    return std::forward<TA>(a);
  }
};

template <class S>
struct Monad<labelo::TaggedTag<S>> : MonadBase<labelo::TaggedTag<S>, Monad<labelo::TaggedTag<S>>> {
  template <class TA, class K>
  static auto bind(TA&& t, K&& k) {
    return k(labelo::detail::fwd<TA>(t.unTagged));
  }
  template <class TA, class TB>
  static std::decay_t<TB> then(TA&&, TB&& b) {
    return std::forward<TB>(b);
  }
};

template <class S>
struct Foldable<labelo::TaggedTag<S>> : FoldableBase<labelo::TaggedTag<S>, Foldable<labelo::TaggedTag<S>>> {
  template <class B>
  static const B& fold(const labelo::Tagged<S, B>& t) {
    return t.unTagged;
  }
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  // mempty <> f x, mempty evaluated first.
  template <class Fn, class B>
  static auto foldMapPrime(Fn&& f, const labelo::Tagged<S, B>& t) {
    using M = ResultOf<Fn&, const B&>;
    M z = Monoid<M>::mempty();
    return Semigroup<M>::sappend(z, f(t.unTagged));
  }
  template <class Fn, class Z, class B>
  static Z foldr(Fn&& f, Z z, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged, std::move(z));
  }
  // The strict folds evaluate the accumulator first, then step as the plain ones do.
  template <class Fn, class Z, class B>
  static Z foldrPrime(Fn&& f, Z z, const labelo::Tagged<S, B>& t) {
    platform::evaluate(z);
    return f(t.unTagged, std::move(z));
  }
  template <class Fn, class Z, class B>
  static Z foldl(Fn&& f, Z z, const labelo::Tagged<S, B>& t) {
    return f(std::move(z), t.unTagged);
  }
  template <class Fn, class Z, class B>
  static Z foldlPrime(Fn&& f, Z z, const labelo::Tagged<S, B>& t) {
    platform::evaluate(z);
    return f(std::move(z), t.unTagged);
  }
  template <class Fn, class B>
  static B foldr1(Fn&&, const labelo::Tagged<S, B>& t) {
    return t.unTagged;
  }
  template <class Fn, class B>
  static B foldl1(Fn&&, const labelo::Tagged<S, B>& t) {
    return t.unTagged;
  }
  template <class B>
  static std::vector<B> toList(const labelo::Tagged<S, B>& t) {
    return {t.unTagged};
  }
  template <class B>
  static bool null(const labelo::Tagged<S, B>&) noexcept {
    return false;
  }
  template <class B>
  static std::size_t length(const labelo::Tagged<S, B>&) noexcept {
    return 1;
  }
  // y == x, y on the left.
  template <class A, class B>
  static bool elem(const A& y, const labelo::Tagged<S, B>& t) {
    return Eq<B>::eq(y, t.unTagged);
  }
  template <class B>
  static B maximum(const labelo::Tagged<S, B>& t) {
    return t.unTagged;
  }
  template <class B>
  static B minimum(const labelo::Tagged<S, B>& t) {
    return t.unTagged;
  }
  // 0 + x and 1 * x, the number type's zero and one on the left.
  template <class B>
  static B sum(const labelo::Tagged<S, B>& t) {
    return B(0) + t.unTagged;
  }
  template <class B>
  static B product(const labelo::Tagged<S, B>& t) {
    return B(1) * t.unTagged;
  }
  template <class B, class V>
  static void walk(const labelo::Tagged<S, B>& t, V&& visit) {
    visit(t.unTagged);
  }
};

template <class S>
struct Foldable1<labelo::TaggedTag<S>> : Foldable1Base<labelo::TaggedTag<S>, Foldable1<labelo::TaggedTag<S>>> {
  // The one-element extraction: `head` and `last` are this operation, the same as unTagged.
  template <class B>
  static const B& head(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class B>
  static const B& last(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class B>
  static const B& fold1(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class B>
  static const B& maximum(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class B>
  static const B& minimum(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class Fn, class B>
  static auto foldMap1(Fn&& f, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  template <class Fn, class B>
  static auto foldMap1Prime(Fn&& f, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  template <class B>
  static NonEmpty<B> toNonEmpty(const labelo::Tagged<S, B>& t) {
    return NonEmpty<B>(t.unTagged);
  }
  // Each gives f x; the combining function is never called.
  template <class F, class G, class B>
  static auto foldrMap1(F&& f, G&&, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  template <class F, class G, class B>
  static auto foldrMap1Prime(F&& f, G&&, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  template <class F, class G, class B>
  static auto foldlMap1(F&& f, G&&, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
  template <class F, class G, class B>
  static auto foldlMap1Prime(F&& f, G&&, const labelo::Tagged<S, B>& t) {
    return f(t.unTagged);
  }
};

template <class S>
struct Traversable<labelo::TaggedTag<S>>
    : TraversableBase<labelo::TaggedTag<S>, Traversable<labelo::TaggedTag<S>>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const labelo::Tagged<S, B>& t) {
    return Functor<G>::fmap(labelo::detail::Label<S>{}, f(t.unTagged));
  }
  template <class G, class GB>
  static auto sequenceA(const labelo::Tagged<S, GB>& t) {
    return Functor<G>::fmap(labelo::detail::Label<S>{}, t.unTagged);
  }
};

template <class S>
struct Eq1<labelo::TaggedTag<S>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const labelo::Tagged<S, A>& a, const labelo::Tagged<S, B>& b) {
    return r(a.unTagged, b.unTagged);
  }
};
template <class S>
struct Ord1<labelo::TaggedTag<S>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const labelo::Tagged<S, A>& a, const labelo::Tagged<S, B>& b) {
    return c(a.unTagged, b.unTagged);
  }
};
template <class S>
struct Show1<labelo::TaggedTag<S>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int d, const labelo::Tagged<S, A>& t,
                            String& out) {
    detail::showUnaryWith("Tagged", d, out, [&](int p) { sp(p, t.unTagged, out); });
  }
  // The list syntax, each element in the printed form at precedence 0; the caller's list
  // printer is never called.
  template <class A>
  static void liftShowList(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl,
                           std::span<const labelo::Tagged<S, A>> ts, String& out) {
    showListWith(ts, out, [&](const labelo::Tagged<S, A>& t, String& o) { liftShowsPrec(sp, sl, 0, t, o); });
  }
};
template <class S>
struct Read1<labelo::TaggedTag<S>> : Read1Defaults<labelo::TaggedTag<S>> {
  template <class A>
  static ReadPrec<labelo::Tagged<S, A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    return readprec::constructor("Tagged", [](const A& x) { return labelo::Tagged<S, A>{x}; }, rp);
  }
};
template <class S>
struct Hashable1<labelo::TaggedTag<S>> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const labelo::Tagged<S, A>& t) {
    return h(salt, t.unTagged);
  }
};
template <class S>
struct NFData1<labelo::TaggedTag<S>> {
  template <class R, class A>
  static void liftRnf(R&& r, const labelo::Tagged<S, A>& t) {
    r(t.unTagged);
  }
};

// ---- Two-argument classes: the label side is empty ----

template <>
struct Bifunctor<labelo::Tagged2Tag> : BifunctorBase<labelo::Tagged2Tag, Bifunctor<labelo::Tagged2Tag>> {
  template <class F, class G, class S, class B>
  static auto bimap(F&&, G&& g, const labelo::Tagged<S, B>& t) {
    using S2 = std::invoke_result_t<F&, const S&>;
    return labelo::Tagged<std::remove_cvref_t<S2>, ResultOf<G&, const B&>>{g(t.unTagged)};
  }
  template <class F, class S, class B>
  static auto first(F&&, const labelo::Tagged<S, B>& t) {
    using S2 = std::invoke_result_t<F&, const S&>;
    return labelo::Tagged<std::remove_cvref_t<S2>, B>{t.unTagged};
  }
  template <class G, class S, class B>
  static auto second(G&& g, const labelo::Tagged<S, B>& t) {
    return labelo::Tagged<S, ResultOf<G&, const B&>>{g(t.unTagged)};
  }
};
template <>
struct Bifoldable<labelo::Tagged2Tag> : BifoldableBase<labelo::Tagged2Tag, Bifoldable<labelo::Tagged2Tag>> {
  template <class S, class B>
  static const B& bifold(const labelo::Tagged<S, B>& t) noexcept {
    return t.unTagged;
  }
  template <class F, class G, class S, class B>
  static auto bifoldMap(F&&, G&& g, const labelo::Tagged<S, B>& t) {
    return g(t.unTagged);
  }
  template <class F, class G, class C, class S, class B>
  static C bifoldr(F&&, G&& g, C z, const labelo::Tagged<S, B>& t) {
    return g(t.unTagged, std::move(z));
  }
  template <class F, class G, class C, class S, class B>
  static C bifoldl(F&&, G&& g, C z, const labelo::Tagged<S, B>& t) {
    return g(std::move(z), t.unTagged);
  }
};
template <>
struct Bitraversable<labelo::Tagged2Tag> {
  template <class H, class F, class G, class S, class B>
  static auto bitraverse(F&&, G&& g, const labelo::Tagged<S, B>& t) {
    return Functor<H>::fmap(labelo::detail::Label<S>{}, g(t.unTagged));
  }
};
template <>
struct Eq2<labelo::Tagged2Tag> {
  template <class R1, class R2, class S, class A, class T, class B>
  static bool liftEq2(R1&&, R2&& r, const labelo::Tagged<S, A>& a, const labelo::Tagged<T, B>& b) {
    return r(a.unTagged, b.unTagged);
  }
};
template <>
struct Ord2<labelo::Tagged2Tag> {
  template <class C1, class C2, class S, class A, class T, class B>
  static Ordering liftCompare2(C1&&, C2&& c, const labelo::Tagged<S, A>& a, const labelo::Tagged<T, B>& b) {
    return c(a.unTagged, b.unTagged);
  }
};
template <>
struct Show2<labelo::Tagged2Tag> {
  template <class S, class B>
  static void liftShowsPrec2(const ShowsPrecFn<S>&, const ShowListFn<S>&, const ShowsPrecFn<B>& sp,
                             const ShowListFn<B>&, int d, const labelo::Tagged<S, B>& t, String& out) {
    detail::showUnaryWith("Tagged", d, out, [&](int p) { sp(p, t.unTagged, out); });
  }
  // The list syntax, each element printed with the value-side printer at precedence 0.
  template <class S, class B>
  static void liftShowList2(const ShowsPrecFn<S>& sp1, const ShowListFn<S>& sl1, const ShowsPrecFn<B>& sp,
                            const ShowListFn<B>& sl, std::span<const labelo::Tagged<S, B>> ts, String& out) {
    showListWith(ts, out, [&](const labelo::Tagged<S, B>& t, String& o) { liftShowsPrec2(sp1, sl1, sp, sl, 0, t, o); });
  }
};

// ---- Value classes: the wrapped type's instance ----

template <class S, class B>
  requires EqInstance<B>
struct Eq<labelo::Tagged<S, B>> : EqBase<labelo::Tagged<S, B>, Eq<labelo::Tagged<S, B>>> {
  static bool eq(const labelo::Tagged<S, B>& a, const labelo::Tagged<S, B>& b) { return Eq<B>::eq(a.unTagged, b.unTagged); }
  static bool ne(const labelo::Tagged<S, B>& a, const labelo::Tagged<S, B>& b) { return Eq<B>::ne(a.unTagged, b.unTagged); }
};
template <class S, class B>
  requires OrdInstance<B>
struct Ord<labelo::Tagged<S, B>> : OrdBase<labelo::Tagged<S, B>, Ord<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static Ordering compare(const T& a, const T& b) { return Ord<B>::compare(a.unTagged, b.unTagged); }
  static bool lt(const T& a, const T& b) { return Ord<B>::lt(a.unTagged, b.unTagged); }
  static bool le(const T& a, const T& b) { return Ord<B>::le(a.unTagged, b.unTagged); }
  static bool gt(const T& a, const T& b) { return Ord<B>::gt(a.unTagged, b.unTagged); }
  static bool ge(const T& a, const T& b) { return Ord<B>::ge(a.unTagged, b.unTagged); }
  // The tagged value whose wrapped value the wrapped type's max (min) chose.
  static const T& max(const T& a, const T& b) { return &Ord<B>::max(a.unTagged, b.unTagged) == &a.unTagged ? a : b; }
  static const T& min(const T& a, const T& b) { return &Ord<B>::min(a.unTagged, b.unTagged) == &a.unTagged ? a : b; }
};

template <class S, Showable B>
struct Show<labelo::Tagged<S, B>> : ShowDefaults<labelo::Tagged<S, B>> {
  static void showsPrec(int d, const labelo::Tagged<S, B>& t, String& out) {
    showConstructor(d, out, "Tagged", t.unTagged);
  }
};
template <class S, Readable B>
struct Read<labelo::Tagged<S, B>> : ReadDefaults<labelo::Tagged<S, B>> {
  static ReadPrec<labelo::Tagged<S, B>> readPrec() {
    return readprec::constructor("Tagged", [](const B& x) { return labelo::Tagged<S, B>{x}; }, Read<B>::readPrec());
  }
};

template <class S, class B>
  requires SemigroupInstance<B>
struct Semigroup<labelo::Tagged<S, B>> : SemigroupBase<labelo::Tagged<S, B>, Semigroup<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static T sappend(const T& a, const T& b) { return {Semigroup<B>::sappend(a.unTagged, b.unTagged)}; }
  // a <> (b <> (c <> …)), nested to the right.
  static T sconcat(const NonEmpty<T>& xs) {
    if (xs.tail.empty()) return xs.head;
    B acc = xs.tail.back().unTagged;
    for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = Semigroup<B>::sappend(xs.tail[i].unTagged, acc);
    return {Semigroup<B>::sappend(xs.head.unTagged, acc)};
  }
  template <class N>
  static T stimes(const N& n, const T& x) {
    return {Semigroup<B>::stimes(n, x.unTagged)};
  }
};
template <class S, class B>
  requires SemigroupInstance<B> && MonoidInstance<B>
struct Monoid<labelo::Tagged<S, B>> : MonoidBase<labelo::Tagged<S, B>, Monoid<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  // One shared value per instance, built on first use.
  static const T& mempty() {
    static const T value{Monoid<B>::mempty()};
    return value;
  }
  // The wrapped semigroup's <>, not the wrapped monoid's mappend.
  static T mappend(const T& a, const T& b) { return {Semigroup<B>::sappend(a.unTagged, b.unTagged)}; }
  static T mconcat(const std::vector<T>& xs) {
    B acc = mempty().unTagged;
    for (std::size_t i = xs.size(); i-- > 0;) acc = Semigroup<B>::sappend(xs[i].unTagged, acc);
    return {std::move(acc)};
  }
};

template <class S, class B>
  requires HashableInstance<B>
struct Hashable<labelo::Tagged<S, B>> : HashableBase<labelo::Tagged<S, B>, Hashable<labelo::Tagged<S, B>>> {
  static Int hashWithSalt(Int salt, const labelo::Tagged<S, B>& t) { return Hashable<B>::hashWithSalt(salt, t.unTagged); }
  static Int hash(const labelo::Tagged<S, B>& t) { return Hashable<B>::hash(t.unTagged); }
};
template <class S, class B>
struct NFData<labelo::Tagged<S, B>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<B>::trivial;
  static void rnf(const labelo::Tagged<S, B>& t) { NFData<B>::rnf(t.unTagged); }
};

template <class S, Enumerable B>
struct Enum<labelo::Tagged<S, B>> {
  using T = labelo::Tagged<S, B>;
  static T succ(const T& x) { return {Enum<B>::succ(x.unTagged)}; }
  static T pred(const T& x) { return {Enum<B>::pred(x.unTagged)}; }
  static T toEnum(Int k) { return {Enum<B>::toEnum(k)}; }
  static Int fromEnum(const T& x) { return Enum<B>::fromEnum(x.unTagged); }
  static List<T> enumFrom(const T& x) { return label(Enum<B>::enumFrom(x.unTagged)); }
  static List<T> enumFromThen(const T& x, const T& y) { return label(Enum<B>::enumFromThen(x.unTagged, y.unTagged)); }
  static List<T> enumFromTo(const T& x, const T& z) { return label(Enum<B>::enumFromTo(x.unTagged, z.unTagged)); }
  static List<T> enumFromThenTo(const T& x, const T& y, const T& z) {
    return label(Enum<B>::enumFromThenTo(x.unTagged, y.unTagged, z.unTagged));
  }

 private:
  static List<T> label(const List<B>& xs) {
    return xs.map([](const B& b) { return T{b}; });
  }
};
template <class S, HasBounds B>
struct Bounded<labelo::Tagged<S, B>> {
  static labelo::Tagged<S, B> minBound() { return {Bounded<B>::minBound()}; }
  static labelo::Tagged<S, B> maxBound() { return {Bounded<B>::maxBound()}; }
};
template <class S, Indexable B>
struct Ix<labelo::Tagged<S, B>> {
  using T = labelo::Tagged<S, B>;
  using Bounds = std::pair<T, T>;
  static std::pair<B, B> unwrap(const Bounds& b) { return {b.first.unTagged, b.second.unTagged}; }
  static std::vector<T> range(const Bounds& b) {
    std::vector<T> out;
    for (auto& x : Ix<B>::range(unwrap(b))) out.push_back(T{std::move(x)});
    return out;
  }
  static Int index(const Bounds& b, const T& i) { return Ix<B>::index(unwrap(b), i.unTagged); }
  static Int unsafeIndex(const Bounds& b, const T& i) { return Ix<B>::unsafeIndex(unwrap(b), i.unTagged); }
  static bool inRange(const Bounds& b, const T& i) { return Ix<B>::inRange(unwrap(b), i.unTagged); }
  static Int rangeSize(const Bounds& b) { return Ix<B>::rangeSize(unwrap(b)); }
  static Int unsafeRangeSize(const Bounds& b) { return Ix<B>::unsafeRangeSize(unwrap(b)); }
};

// A tagged value occupies memory exactly as its wrapped value.
template <class S, class B>
struct Storable<labelo::Tagged<S, B>, std::enable_if_t<StorableType<B>>> {
  using T = labelo::Tagged<S, B>;
  static_assert(sizeof(T) == sizeof(B) && alignof(T) == alignof(B));
  static constexpr Int sizeOf() noexcept { return Storable<B>::sizeOf(); }
  static constexpr Int alignment() noexcept { return Storable<B>::alignment(); }
  static T peekByteOff(const void* base, Int off) { return {Storable<B>::peekByteOff(base, off)}; }
  static void pokeByteOff(void* base, Int off, const T& v) { Storable<B>::pokeByteOff(base, off, v.unTagged); }
  static T peekElemOff(const T* p, Int i) { return {Storable<B>::peekElemOff(reinterpret_cast<const B*>(p), i)}; }
  static void pokeElemOff(T* p, Int i, const T& v) { Storable<B>::pokeElemOff(reinterpret_cast<B*>(p), i, v.unTagged); }
  static T peek(const T* p) { return {Storable<B>::peek(reinterpret_cast<const B*>(p))}; }
  static void poke(T* p, const T& v) { Storable<B>::poke(reinterpret_cast<B*>(p), v.unTagged); }
};

// One constructor with the wrapped value as its only child.
template <class S, HasData B>
struct Data<labelo::Tagged<S, B>> : DataAlgebraic<labelo::Tagged<S, B>, Data<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static const DataType& dataTypeOf() { return labelo::taggedDataType(); }
  static int constrIndex(const T&) { return 1; }
  template <class G>
  static void visit(const T& x, G&& g) {
    g([](const B& b) { return T{b}; }, x.unTagged);
  }
  // Index 1 builds the value from one child; another index stops with "gunfold"; a
  // constructor that is not algebraic stops with the platform's index error.
  template <class K>
  static T gunfold(const Constr& c, K&& k) {
    if (c.index() != 1) error("gunfold");
    return T{k(std::type_identity<B>{})};
  }
  // Child 0 is the value; any other stops as taking an absent optional value does.
  template <class U, class F>
  static U gmapQi(std::size_t i, const T& x, F&& f) {
    if (i != 0) error(texts::fromJustNothing);
    return f(x.unTagged);
  }
  // f at the wrapped type when the requested one-argument constructor is `Tagged` with this
  // label; f at the label and the wrapped type when the requested two-argument constructor
  // is `Tagged`.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, T>> dataCast1(F&& f) {
    return gcast1<T, TTag, C, B>(f);
  }
  template <class TTag, class C, class F>
  static std::optional<Apply<C, T>> dataCast2(F&& f) {
    return gcast2<T, TTag, C, S, B>(f);
  }
};

// The generic representation: one constructor with the one field, the wrapped value.
template <class S, class B>
struct Generic<labelo::Tagged<S, B>>
    : GenericDecl<labelo::Tagged<S, B>, Generic<labelo::Tagged<S, B>>, MetaData<"Tagged", "Data.Tagged", "labelo", true>,
                  GenericCon<MetaCons<"Tagged", PrefixI, true>, GenericField<MetaSel<"unTagged">, B>>> {
  static std::size_t conIndex(const labelo::Tagged<S, B>&) noexcept { return 0; }
  template <std::size_t I>
  static auto fields(const labelo::Tagged<S, B>& t) {
    return std::make_tuple(t.unTagged);
  }
  template <std::size_t I, class Tuple>
  static labelo::Tagged<S, B> make(Tuple t) {
    return {std::move(std::get<0>(t))};
  }
};

// `Tagged` applied to the label's kind, then to the label and the value.
template <HasTypeRep S, HasTypeRep B>
struct Typeable<labelo::Tagged<S, B>> {
  static TypeRep typeRep() {
    TypeRep label = platform::typeRep<S>();
    TypeRep con = mkTrCon(labelo::taggedTyCon(), {label.kind()});
    return mkTrApp(mkTrApp(con, label), platform::typeRep<B>());
  }
};

// ---- The numeric, bit and string classes: the wrapped type's ----

template <class S, NumInstance B>
struct Num<labelo::Tagged<S, B>> : NumBase<labelo::Tagged<S, B>, Num<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static T plus(const T& a, const T& b) { return {Num<B>::plus(a.unTagged, b.unTagged)}; }
  static T minus(const T& a, const T& b) { return {Num<B>::minus(a.unTagged, b.unTagged)}; }
  static T times(const T& a, const T& b) { return {Num<B>::times(a.unTagged, b.unTagged)}; }
  static T negate(const T& a) { return {Num<B>::negate(a.unTagged)}; }
  static T abs(const T& a) { return {Num<B>::abs(a.unTagged)}; }
  static T signum(const T& a) { return {Num<B>::signum(a.unTagged)}; }
  static T fromInteger(const Integer& i) { return {Num<B>::fromInteger(i)}; }
};
template <class S, RealInstance B>
struct Real<labelo::Tagged<S, B>> : RealBase<labelo::Tagged<S, B>, Real<labelo::Tagged<S, B>>> {
  static Rational toRational(const labelo::Tagged<S, B>& a) { return Real<B>::toRational(a.unTagged); }
};
template <class S, IntegralInstance B>
struct Integral<labelo::Tagged<S, B>> : IntegralBase<labelo::Tagged<S, B>, Integral<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static T quot(const T& a, const T& b) { return {Integral<B>::quot(a.unTagged, b.unTagged)}; }
  static T rem(const T& a, const T& b) { return {Integral<B>::rem(a.unTagged, b.unTagged)}; }
  static T div(const T& a, const T& b) { return {Integral<B>::div(a.unTagged, b.unTagged)}; }
  static T mod(const T& a, const T& b) { return {Integral<B>::mod(a.unTagged, b.unTagged)}; }
  static std::pair<T, T> quotRem(const T& a, const T& b) { return labelPair(Integral<B>::quotRem(a.unTagged, b.unTagged)); }
  static std::pair<T, T> divMod(const T& a, const T& b) { return labelPair(Integral<B>::divMod(a.unTagged, b.unTagged)); }
  static Integer toInteger(const T& a) { return Integral<B>::toInteger(a.unTagged); }

 private:
  static std::pair<T, T> labelPair(std::pair<B, B> p) { return {T{std::move(p.first)}, T{std::move(p.second)}}; }
};
template <class S, FractionalInstance B>
struct Fractional<labelo::Tagged<S, B>> : FractionalBase<labelo::Tagged<S, B>, Fractional<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static T divide(const T& a, const T& b) { return {Fractional<B>::divide(a.unTagged, b.unTagged)}; }
  static T recip(const T& a) { return {Fractional<B>::recip(a.unTagged)}; }
  static T fromRational(const Rational& r) { return {Fractional<B>::fromRational(r)}; }
};
template <class S, FloatingInstance B>
struct Floating<labelo::Tagged<S, B>> : FloatingBase<labelo::Tagged<S, B>, Floating<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  using W = Floating<B>;
  static T pi() { return {W::pi()}; }
  static T exp(const T& x) { return {W::exp(x.unTagged)}; }
  static T log(const T& x) { return {W::log(x.unTagged)}; }
  static T sqrt(const T& x) { return {W::sqrt(x.unTagged)}; }
  static T pow(const T& x, const T& y) { return {W::pow(x.unTagged, y.unTagged)}; }
  static T logBase(const T& b, const T& x) { return {W::logBase(b.unTagged, x.unTagged)}; }
  static T sin(const T& x) { return {W::sin(x.unTagged)}; }
  static T cos(const T& x) { return {W::cos(x.unTagged)}; }
  static T tan(const T& x) { return {W::tan(x.unTagged)}; }
  static T asin(const T& x) { return {W::asin(x.unTagged)}; }
  static T acos(const T& x) { return {W::acos(x.unTagged)}; }
  static T atan(const T& x) { return {W::atan(x.unTagged)}; }
  static T sinh(const T& x) { return {W::sinh(x.unTagged)}; }
  static T cosh(const T& x) { return {W::cosh(x.unTagged)}; }
  static T tanh(const T& x) { return {W::tanh(x.unTagged)}; }
  static T asinh(const T& x) { return {W::asinh(x.unTagged)}; }
  static T acosh(const T& x) { return {W::acosh(x.unTagged)}; }
  static T atanh(const T& x) { return {W::atanh(x.unTagged)}; }
  // By formula through the wrapped log, exp, + and -, never the wrapped type's own four.
  static T log1p(const T& x) { return {W::log(Num<B>::plus(one(), x.unTagged))}; }
  static T expm1(const T& x) { return {Num<B>::minus(W::exp(x.unTagged), one())}; }
  static T log1pexp(const T& x) { return {W::log(Num<B>::plus(one(), W::exp(x.unTagged)))}; }
  static T log1mexp(const T& x) { return {W::log(Num<B>::plus(one(), Num<B>::negate(W::exp(x.unTagged))))}; }

 private:
  static B one() { return Num<B>::fromInteger(Integer(1)); }
};
template <class S, RealFracInstance B>
struct RealFrac<labelo::Tagged<S, B>> : RealFracBase<labelo::Tagged<S, B>, RealFrac<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  // The whole part unlabelled, the fraction labelled.
  template <class I = Integer>
  static std::pair<I, T> properFraction(const T& x) {
    auto [n, f] = RealFrac<B>::template properFraction<I>(x.unTagged);
    return {std::move(n), T{std::move(f)}};
  }
  template <class I = Integer>
  static I truncate(const T& x) {
    return RealFrac<B>::template truncate<I>(x.unTagged);
  }
  template <class I = Integer>
  static I round(const T& x) {
    return RealFrac<B>::template round<I>(x.unTagged);
  }
  template <class I = Integer>
  static I ceiling(const T& x) {
    return RealFrac<B>::template ceiling<I>(x.unTagged);
  }
  template <class I = Integer>
  static I floor(const T& x) {
    return RealFrac<B>::template floor<I>(x.unTagged);
  }
};
template <class S, RealFloatInstance B>
struct RealFloat<labelo::Tagged<S, B>> : RealFloatBase<labelo::Tagged<S, B>, RealFloat<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  using W = RealFloat<B>;
  static Integer floatRadix(const T& x) { return W::floatRadix(x.unTagged); }
  static Int floatDigits(const T& x) { return W::floatDigits(x.unTagged); }
  static std::pair<Int, Int> floatRange(const T& x) { return W::floatRange(x.unTagged); }
  static std::pair<Integer, Int> decodeFloat(const T& x) { return W::decodeFloat(x.unTagged); }
  static T encodeFloat(const Integer& m, Int e) { return {W::encodeFloat(m, e)}; }
  static Int exponent(const T& x) { return W::exponent(x.unTagged); }
  static T significand(const T& x) { return {W::significand(x.unTagged)}; }
  static T scaleFloat(Int k, const T& x) { return {W::scaleFloat(k, x.unTagged)}; }
  static bool isNaN(const T& x) { return W::isNaN(x.unTagged); }
  static bool isInfinite(const T& x) { return W::isInfinite(x.unTagged); }
  static bool isDenormalized(const T& x) { return W::isDenormalized(x.unTagged); }
  static bool isNegativeZero(const T& x) { return W::isNegativeZero(x.unTagged); }
  static bool isIEEE(const T& x) { return W::isIEEE(x.unTagged); }
  static T atan2(const T& y, const T& x) { return {W::atan2(y.unTagged, x.unTagged)}; }
};
template <class S, BitsInstance B>
struct Bits<labelo::Tagged<S, B>> : BitsBase<labelo::Tagged<S, B>, Bits<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  using W = Bits<B>;
  static T and_(const T& a, const T& b) { return {W::and_(a.unTagged, b.unTagged)}; }
  static T or_(const T& a, const T& b) { return {W::or_(a.unTagged, b.unTagged)}; }
  static T xor_(const T& a, const T& b) { return {W::xor_(a.unTagged, b.unTagged)}; }
  static T complement(const T& a) { return {W::complement(a.unTagged)}; }
  static T shift(const T& a, Int i) { return {W::shift(a.unTagged, i)}; }
  static T rotate(const T& a, Int i) { return {W::rotate(a.unTagged, i)}; }
  static T zeroBits() { return {W::zeroBits()}; }
  static T bit(Int i) { return {W::bit(i)}; }
  static T setBit(const T& a, Int i) { return {W::setBit(a.unTagged, i)}; }
  static T clearBit(const T& a, Int i) { return {W::clearBit(a.unTagged, i)}; }
  static T complementBit(const T& a, Int i) { return {W::complementBit(a.unTagged, i)}; }
  static bool testBit(const T& a, Int i) { return W::testBit(a.unTagged, i); }
  static std::optional<Int> bitSizeMaybe(const T& a) { return W::bitSizeMaybe(a.unTagged); }
  static Int bitSize(const T& a) { return W::bitSize(a.unTagged); }
  static bool isSigned(const T& a) { return W::isSigned(a.unTagged); }
  static T shiftL(const T& a, Int i) { return {W::shiftL(a.unTagged, i)}; }
  static T unsafeShiftL(const T& a, Int i) { return {W::unsafeShiftL(a.unTagged, i)}; }
  static T shiftR(const T& a, Int i) { return {W::shiftR(a.unTagged, i)}; }
  static T unsafeShiftR(const T& a, Int i) { return {W::unsafeShiftR(a.unTagged, i)}; }
  static T rotateL(const T& a, Int i) { return {W::rotateL(a.unTagged, i)}; }
  static T rotateR(const T& a, Int i) { return {W::rotateR(a.unTagged, i)}; }
  static Int popCount(const T& a) { return W::popCount(a.unTagged); }
};
template <class S, FiniteBitsInstance B>
struct FiniteBits<labelo::Tagged<S, B>> : FiniteBitsBase<labelo::Tagged<S, B>, FiniteBits<labelo::Tagged<S, B>>> {
  using T = labelo::Tagged<S, B>;
  static Int finiteBitSize(const T& a) { return FiniteBits<B>::finiteBitSize(a.unTagged); }
  static Int countLeadingZeros(const T& a) { return FiniteBits<B>::countLeadingZeros(a.unTagged); }
  static Int countTrailingZeros(const T& a) { return FiniteBits<B>::countTrailingZeros(a.unTagged); }
};
template <class S, IsStringInstance B>
struct IsString<labelo::Tagged<S, B>> : IsStringBase<labelo::Tagged<S, B>, IsString<labelo::Tagged<S, B>>> {
  static labelo::Tagged<S, B> fromString(const String& s) { return {IsString<B>::fromString(s)}; }
};

}  // namespace platform

namespace labelo {

// ---- Numbers, bits and strings: the wrapped type's operators ----
// Equality and ordering operators go through the class instances above.

template <class S, class B>
  requires platform::EqInstance<B>
bool operator==(const Tagged<S, B>& a, const Tagged<S, B>& b) {
  return platform::Eq<B>::eq(a.unTagged, b.unTagged);
}
template <class S, class B>
  requires platform::OrdInstance<B>
std::weak_ordering operator<=>(const Tagged<S, B>& a, const Tagged<S, B>& b) {
  return platform::toWeakOrdering(platform::Ord<B>::compare(a.unTagged, b.unTagged));
}

#define LABELO_TAGGED_BINARY(op)                                                       \
  template <class S, class B>                                                          \
    requires requires(const B& x) { x op x; }                                          \
  Tagged<S, B> operator op(const Tagged<S, B>& a, const Tagged<S, B>& b) {             \
    return {a.unTagged op b.unTagged};                                                 \
  }
LABELO_TAGGED_BINARY(+)
LABELO_TAGGED_BINARY(-)
LABELO_TAGGED_BINARY(*)
LABELO_TAGGED_BINARY(/)
LABELO_TAGGED_BINARY(%)
LABELO_TAGGED_BINARY(&)
LABELO_TAGGED_BINARY(|)
LABELO_TAGGED_BINARY(^)
#undef LABELO_TAGGED_BINARY

template <class S, class B>
  requires requires(const B& x) { -x; }
Tagged<S, B> operator-(const Tagged<S, B>& a) {
  return {-a.unTagged};
}
template <class S, class B>
  requires requires(const B& x) { ~x; }
Tagged<S, B> operator~(const Tagged<S, B>& a) {
  return {~a.unTagged};
}
template <class S, class B, class N>
  requires requires(const B& x, N n) { x << n; }
Tagged<S, B> operator<<(const Tagged<S, B>& a, N n) {
  return {a.unTagged << n};
}
template <class S, class B, class N>
  requires requires(const B& x, N n) { x >> n; }
Tagged<S, B> operator>>(const Tagged<S, B>& a, N n) {
  return {a.unTagged >> n};
}

// The quotient and remainder (respectively the floored pair) returned at once: each
// component, labelled, is taken on demand from one shared computation of the wrapped pair,
// so a zero divisor fails only when a component is demanded.
template <class S, class B, class Op>
std::pair<platform::Lazy<Tagged<S, B>>, platform::Lazy<Tagged<S, B>>> lazyPair(Op op, const Tagged<S, B>& a,
                                                                             const Tagged<S, B>& b) {
  auto both = platform::Lazy<std::pair<B, B>>::delay([op, a, b] {
    auto [q, r] = op(a.unTagged, b.unTagged);
    return std::pair<B, B>(std::move(q), std::move(r));
  });
  return {platform::Lazy<Tagged<S, B>>::delay([both] { return Tagged<S, B>{both.force().first}; }),
          platform::Lazy<Tagged<S, B>>::delay([both] { return Tagged<S, B>{both.force().second}; })};
}
// quot, rem, div, mod and toInteger: the wrapped type's.
#define LABELO_TAGGED_INTEGRAL(name)                                                \
  template <class S, platform::IntegralInstance B>                                   \
  Tagged<S, B> name(const Tagged<S, B>& a, const Tagged<S, B>& b) {                  \
    return {platform::Integral<B>::name(a.unTagged, b.unTagged)};                    \
  }
LABELO_TAGGED_INTEGRAL(quot)
LABELO_TAGGED_INTEGRAL(rem)
LABELO_TAGGED_INTEGRAL(div)
LABELO_TAGGED_INTEGRAL(mod)
#undef LABELO_TAGGED_INTEGRAL
template <class S, platform::IntegralInstance B>
platform::Integer toInteger(const Tagged<S, B>& a) {
  return platform::Integral<B>::toInteger(a.unTagged);
}

template <class S, platform::IntegralInstance B>
auto quotRem(const Tagged<S, B>& a, const Tagged<S, B>& b) {
  return lazyPair([](const B& x, const B& y) { return platform::Integral<B>::quotRem(x, y); }, a, b);
}
template <class S, platform::IntegralInstance B>
auto divMod(const Tagged<S, B>& a, const Tagged<S, B>& b) {
  return lazyPair([](const B& x, const B& y) { return platform::Integral<B>::divMod(x, y); }, a, b);
}

// The four derived logarithms, by formula through the wrapped type's own exp and log (never
// its accurate log1p): the wrapped type's 1 stands on the left of +.
template <class S, platform::FloatingInstance B>
Tagged<S, B> log1p(const Tagged<S, B>& t) {
  return platform::Floating<Tagged<S, B>>::log1p(t);
}
template <class S, platform::FloatingInstance B>
Tagged<S, B> expm1(const Tagged<S, B>& t) {
  return platform::Floating<Tagged<S, B>>::expm1(t);
}
template <class S, platform::FloatingInstance B>
Tagged<S, B> log1pexp(const Tagged<S, B>& t) {
  return platform::Floating<Tagged<S, B>>::log1pexp(t);
}
template <class S, platform::FloatingInstance B>
Tagged<S, B> log1mexp(const Tagged<S, B>& t) {
  return platform::Floating<Tagged<S, B>>::log1mexp(t);
}

// The whole part (unlabelled) and the fraction (labelled), returned at once; each is taken
// on demand from one shared computation of the wrapped type's properFraction.
template <class I = platform::Integer, class S, platform::RealFracInstance B>
std::pair<platform::Lazy<I>, platform::Lazy<Tagged<S, B>>> properFraction(const Tagged<S, B>& t) {
  auto both = platform::Lazy<std::pair<I, B>>::delay(
      [t] { return platform::RealFrac<B>::template properFraction<I>(t.unTagged); });
  return {platform::Lazy<I>::delay([both] { return both.force().first; }),
          platform::Lazy<Tagged<S, B>>::delay([both] { return Tagged<S, B>{both.force().second}; })};
}

}  // namespace labelo
