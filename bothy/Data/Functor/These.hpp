#pragma once
// `These1<F, G, A>`: the inclusive-or of two containers over one element type: an F
// container of A (`This1`), a G container of A (`That1`), or both (`These1`, the F side
// first). F and G are type-constructor tags; `These1Tag<F, G>` is itself one, so the value
// is a container of A whose elements are those of the F side, then those of the G side.
//
// A `These1<F, G, A>` is laid out as `These<Apply<F, A>, Apply<G, A>>` (index, `here()`,
// `there()`), but its class instances are its own, each built from the same class of the
// two inner containers (the lifted classes from the inner lifted ones, the caller's
// element operations passed on unchanged). Every capability visits the F container before
// the G container. Printed form: "This1 x", "That1 y", "These1 x y", containers at
// precedence 11, parenthesised above 10. An inner container may be empty, so a value may
// hold no element: the folds that need one then stop with "foldr1: empty structure" and
// their twins.
#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Foldable1.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <bothy/Data/These.hpp>

namespace bothy {

template <class T>
struct This1Value {
  T value;
};
template <class T>
struct That1Value {
  T value;
};
// An F container alone and a G container alone, before they meet their `These1`.
template <class T>
This1Value<std::decay_t<T>> This1(T&& x) {
  return {std::forward<T>(x)};
}
template <class T>
That1Value<std::decay_t<T>> That1(T&& y) {
  return {std::forward<T>(y)};
}

template <class F, class G, class A>
class These1 : public These<platform::Apply<F, A>, platform::Apply<G, A>> {
  using Base = These<platform::Apply<F, A>, platform::Apply<G, A>>;

 public:
  using FA = platform::Apply<F, A>;
  using GA = platform::Apply<G, A>;

  These1(FA x, GA y) : Base(std::move(x), std::move(y)) {}
  template <class T>
    requires std::constructible_from<FA, T&&>
  These1(This1Value<T> x) : Base(ThisValue<T>{std::move(x.value)}) {}
  template <class T>
    requires std::constructible_from<GA, T&&>
  These1(That1Value<T> y) : Base(ThatValue<T>{std::move(y.value)}) {}

  static These1 mkThis(FA x) { return These1(This1Value<FA>{std::move(x)}); }
  static These1 mkThat(GA y) { return These1(That1Value<GA>{std::move(y)}); }
  static These1 mkThese(FA x, GA y) { return These1(std::move(x), std::move(y)); }
};

template <class F, class G>
struct These1Tag {
  template <class A>
  using apply = These1<F, G, A>;
};

// The data-reflection descriptor "Data.Functor.These.These1": This1 (1), That1 (2),
// These1 (3), prefix, no field labels; built once on first use.
const platform::DataType& these1DataType();
// The type constructor `These1` of module "Data.Functor.These", package "bothy".
const platform::TyCon& these1TyCon();

namespace detail {
inline constexpr std::array<std::string_view, 3> these1Names{"This1", "That1", "These1"};
}

}  // namespace bothy

namespace platform {

template <class F, class G, class A>
struct TagOf<bothy::These1<F, G, A>> {
  using type = bothy::These1Tag<F, G>;
  using elem = A;
};

// ---- Comparison ----

template <class F, class G, class A>
  requires EqInstance<Apply<F, A>> && EqInstance<Apply<G, A>>
struct Eq<bothy::These1<F, G, A>> : EqBase<bothy::These1<F, G, A>, Eq<bothy::These1<F, G, A>>> {
  static bool eq(const bothy::These1<F, G, A>& a, const bothy::These1<F, G, A>& b) {
    return detail::theseFieldsEq(detail::EqBy<Apply<F, A>>{}, detail::EqBy<Apply<G, A>>{}, a, b);
  }
};
// This1 < That1 < These1, then the containers, F first; max x y is x only when x > y.
template <class F, class G, class A>
  requires OrdInstance<Apply<F, A>> && OrdInstance<Apply<G, A>>
struct Ord<bothy::These1<F, G, A>> : OrdFromCompare<bothy::These1<F, G, A>, Ord<bothy::These1<F, G, A>>> {
  static Ordering compare(const bothy::These1<F, G, A>& a, const bothy::These1<F, G, A>& b) {
    return detail::theseCompare(detail::CompareBy<Apply<F, A>>{}, detail::CompareBy<Apply<G, A>>{}, a, b);
  }
};
template <class F, class G>
struct Eq1<bothy::These1Tag<F, G>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const bothy::These1<F, G, A>& a, const bothy::These1<F, G, B>& b) {
    return detail::theseFieldsEq([&r](const auto& x, const auto& y) { return Eq1<F>::liftEq(r, x, y); },
                                 [&r](const auto& x, const auto& y) { return Eq1<G>::liftEq(r, x, y); }, a, b);
  }
};
template <class F, class G>
struct Ord1<bothy::These1Tag<F, G>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const bothy::These1<F, G, A>& a, const bothy::These1<F, G, B>& b) {
    return detail::theseCompare([&c](const auto& x, const auto& y) { return Ord1<F>::liftCompare(c, x, y); },
                                [&c](const auto& x, const auto& y) { return Ord1<G>::liftCompare(c, x, y); }, a, b);
  }
};

// ---- Printing and reading ----

template <class F, class G, class A>
  requires Showable<Apply<F, A>> && Showable<Apply<G, A>>
struct Show<bothy::These1<F, G, A>> : ShowDefaults<bothy::These1<F, G, A>> {
  static void showsPrec(int d, const bothy::These1<F, G, A>& t, String& out) {
    detail::showTheseWith(bothy::detail::these1Names, detail::ShowsBy<Apply<F, A>>{}, detail::ShowsBy<Apply<G, A>>{}, d, t,
                          out);
  }
};
template <class F, class G, class A>
  requires Readable<Apply<F, A>> && Readable<Apply<G, A>>
struct Read<bothy::These1<F, G, A>> : ReadDefaults<bothy::These1<F, G, A>> {
  static ReadPrec<bothy::These1<F, G, A>> readPrec() {
    return detail::readTheseWith<bothy::These1<F, G, A>>(bothy::detail::these1Names, Read<Apply<F, A>>::readPrec(),
                                                         Read<Apply<G, A>>::readPrec());
  }
};
template <class F, class G>
struct Show1<bothy::These1Tag<F, G>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const bothy::These1<F, G, A>& t,
                            String& out) {
    detail::showTheseWith(
        bothy::detail::these1Names,
        [&](int p, const Apply<F, A>& x, String& o) { Show1<F>::liftShowsPrec(sp, sl, p, x, o); },
        [&](int p, const Apply<G, A>& y, String& o) { Show1<G>::liftShowsPrec(sp, sl, p, y, o); }, d, t, out);
  }
  template <class A>
  static void liftShowList(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, std::span<const bothy::These1<F, G, A>> ts,
                           String& out) {
    showListWith(ts, out, [&](const bothy::These1<F, G, A>& t, String& o) { liftShowsPrec(sp, sl, 0, t, o); });
  }
};
template <class F, class G>
struct Read1<bothy::These1Tag<F, G>> : Read1Defaults<bothy::These1Tag<F, G>> {
  template <class A>
  static ReadPrec<bothy::These1<F, G, A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
    return detail::readTheseWith<bothy::These1<F, G, A>>(bothy::detail::these1Names, Read1<F>::liftReadPrec(rp, rl),
                                                         Read1<G>::liftReadPrec(rp, rl));
  }
};

// ---- Deep evaluation ----

template <class F, class G, class A>
struct NFData<bothy::These1<F, G, A>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<Apply<F, A>>::trivial && NFData<Apply<G, A>>::trivial;
  static void rnf(const bothy::These1<F, G, A>& t) {
    if (t.here()) NFData<Apply<F, A>>::rnf(*t.here());
    if (t.there()) NFData<Apply<G, A>>::rnf(*t.there());
  }
};
template <class F, class G>
struct NFData1<bothy::These1Tag<F, G>> {
  template <class R, class A>
  static void liftRnf(R&& r, const bothy::These1<F, G, A>& t) {
    if (t.here()) NFData1<F>::liftRnf(r, *t.here());
    if (t.there()) NFData1<G>::liftRnf(r, *t.there());
  }
};

// ---- Mapping, folding, traversal ----

template <class F, class G>
struct Functor<bothy::These1Tag<F, G>> : FunctorBase<bothy::These1Tag<F, G>, Functor<bothy::These1Tag<F, G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& h, const bothy::These1<F, G, A>& t) {
    using R = bothy::These1<F, G, ResultOf<Fn&, const A&>>;
    if (t.isThis()) return R::mkThis(Functor<F>::fmap(h, *t.here()));
    if (t.isThat()) return R::mkThat(Functor<G>::fmap(h, *t.there()));
    auto x = Functor<F>::fmap(h, *t.here());
    return R(std::move(x), Functor<G>::fmap(h, *t.there()));
  }
  template <class V, class A>
  static bothy::These1<F, G, V> replace(const V& v, const bothy::These1<F, G, A>& t) {
    using R = bothy::These1<F, G, V>;
    if (t.isThis()) return R::mkThis(Functor<F>::replace(v, *t.here()));
    if (t.isThat()) return R::mkThat(Functor<G>::replace(v, *t.there()));
    auto x = Functor<F>::replace(v, *t.here());
    return R(std::move(x), Functor<G>::replace(v, *t.there()));
  }
};

// The elements of the F container, then those of the G container.
template <class F, class G>
struct Foldable<bothy::These1Tag<F, G>> : FoldableBase<bothy::These1Tag<F, G>, Foldable<bothy::These1Tag<F, G>>> {
  template <class Fn, class Z, class A>
  static Z foldr(Fn&& h, Z z, const bothy::These1<F, G, A>& t) {
    if (t.there()) z = Foldable<G>::foldr(h, std::move(z), *t.there());
    if (t.here()) z = Foldable<F>::foldr(h, std::move(z), *t.here());
    return z;
  }
  template <class Fn, class A>
  static auto foldMap(Fn&& h, const bothy::These1<F, G, A>& t) {
    using M = ResultOf<Fn&, const A&>;
    return detail::theseMapCombine<M>([](const M& x, const M& y) { return Monoid<M>::mappend(x, y); },
                                      [&h](const Apply<F, A>& x) { return Foldable<F>::foldMap(h, x); },
                                      [&h](const Apply<G, A>& y) { return Foldable<G>::foldMap(h, y); }, t);
  }
  template <class A>
  static bool null(const bothy::These1<F, G, A>& t) {
    if (t.here() && !Foldable<F>::null(*t.here())) return false;
    return !t.there() || Foldable<G>::null(*t.there());
  }
};

// Over inner containers that are never empty.
template <class F, class G>
struct Foldable1<bothy::These1Tag<F, G>> : Foldable1Base<bothy::These1Tag<F, G>, Foldable1<bothy::These1Tag<F, G>>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& h, const bothy::These1<F, G, A>& t) {
    using M = ResultOf<Fn&, const A&>;
    return detail::theseMapCombine<M>([](const M& x, const M& y) { return Semigroup<M>::sappend(x, y); },
                                      [&h](const Apply<F, A>& x) { return Foldable1<F>::foldMap1(h, x); },
                                      [&h](const Apply<G, A>& y) { return Foldable1<G>::foldMap1(h, y); }, t);
  }
  // The F side's elements folded from the right with g onto the G side's foldrMap1.
  template <class Fn, class Gn, class A>
  static auto foldrMap1(Fn&& f, Gn&& g, const bothy::These1<F, G, A>& t) {
    using B = ResultOf<Fn&, const A&>;
    if (t.isThis()) return B(Foldable1<F>::foldrMap1(f, g, *t.here()));
    if (t.isThat()) return B(Foldable1<G>::foldrMap1(f, g, *t.there()));
    B z = Foldable1<G>::foldrMap1(f, g, *t.there());
    return B(Foldable<F>::foldr(g, std::move(z), *t.here()));
  }
  template <class A>
  static NonEmpty<A> toNonEmpty(const bothy::These1<F, G, A>& t) {
    if (t.isThat()) return Foldable1<G>::toNonEmpty(*t.there());
    NonEmpty<A> xs = Foldable1<F>::toNonEmpty(*t.here());
    if (t.there()) {
      NonEmpty<A> ys = Foldable1<G>::toNonEmpty(*t.there());
      xs.tail.push_back(std::move(ys.head));
      xs.tail.insert(xs.tail.end(), ys.tail.begin(), ys.tail.end());
    }
    return xs;
  }
  template <class A>
  static A head(const bothy::These1<F, G, A>& t) {
    if (t.isThat()) return Foldable1<G>::head(*t.there());
    return Foldable1<F>::head(*t.here());
  }
  template <class A>
  static A last(const bothy::These1<F, G, A>& t) {
    if (t.isThis()) return Foldable1<F>::last(*t.here());
    return Foldable1<G>::last(*t.there());
  }
};

template <class F, class G>
struct Traversable<bothy::These1Tag<F, G>>
    : TraversableBase<bothy::These1Tag<F, G>, Traversable<bothy::These1Tag<F, G>>> {
  // The F side's effects before the G side's.
  template <class H, class Fn, class A>
  static auto traverse(Fn&& h, const bothy::These1<F, G, A>& t) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    using R = bothy::These1<F, G, B>;
    using HR = Apply<H, R>;
    using FB = Apply<F, B>;
    using GB = Apply<G, B>;
    if (t.isThis())
      return HR(Functor<H>::fmap([](const FB& x) { return R::mkThis(x); }, Traversable<F>::template traverse<H>(h, *t.here())));
    if (t.isThat())
      return HR(Functor<H>::fmap([](const GB& y) { return R::mkThat(y); }, Traversable<G>::template traverse<H>(h, *t.there())));
    auto x = Traversable<F>::template traverse<H>(h, *t.here());
    auto y = Traversable<G>::template traverse<H>(h, *t.there());
    return HR(Applicative<H>::liftA2([](const FB& a, const GB& b) { return R(a, b); }, std::move(x), std::move(y)));
  }
};

// ---- Generic view and data reflection ----

template <class F, class G, class A>
struct Generic<bothy::These1<F, G, A>>
    : GenericDecl<bothy::These1<F, G, A>, Generic<bothy::These1<F, G, A>>, MetaData<"These1", "Data.Functor.These", "bothy">,
                  GenericCon<MetaCons<"This1">, GenericField<MetaSel<"">, Apply<F, A>>>,
                  GenericCon<MetaCons<"That1">, GenericField<MetaSel<"">, Apply<G, A>>>,
                  GenericCon<MetaCons<"These1">, GenericField<MetaSel<"">, Apply<F, A>>,
                             GenericField<MetaSel<"">, Apply<G, A>>>>,
      detail::TheseShape<bothy::These1<F, G, A>, Apply<F, A>, Apply<G, A>> {};

// The two sides are the positions of the inner container kinds (`Rec1`), F before G.
template <class F, class G>
struct Generic1<bothy::These1Tag<F, G>> {
  template <class A>
  using Shape = detail::TheseGeneric1<bothy::These1<F, G, A>, MetaData<"These1", "Data.Functor.These", "bothy">, "This1",
                                      "That1", "These1", Rec1<Apply<F, A>>, Rec1<Apply<G, A>>>;
  template <class A>
  using Rep1 = typename Shape<A>::Rep;
  template <class A>
  static Rep1<A> from1(const bothy::These1<F, G, A>& t) {
    return Shape<A>::from(t);
  }
  template <class A>
  static bothy::These1<F, G, A> to1(const Rep1<A>& r) {
    return Shape<A>::to(r);
  }
};

template <class F, class G, class A>
  requires HasData<Apply<F, A>> && HasData<Apply<G, A>>
struct Data<bothy::These1<F, G, A>> : DataAlgebraic<bothy::These1<F, G, A>, Data<bothy::These1<F, G, A>>>,
                                      detail::TheseShape<bothy::These1<F, G, A>, Apply<F, A>, Apply<G, A>> {
  using T = bothy::These1<F, G, A>;
  static const DataType& dataTypeOf() { return bothy::these1DataType(); }
  // Field 0 is the first container, 1 the G container of a These1; any other stops as
  // taking an absent optional value does.
  template <class U, class Q>
  static U gmapQi(std::size_t i, const T& t, Q&& q) {
    if (i > 1 || (i == 1 && !t.isThese())) error(texts::fromJustNothing);
    if (i == 0 && t.here()) return q(*t.here());
    return q(*t.there());
  }
};

}  // namespace platform

namespace bothy {

template <class F, class G, class A>
  requires platform::EqInstance<platform::Apply<F, A>> && platform::EqInstance<platform::Apply<G, A>>
bool operator==(const These1<F, G, A>& a, const These1<F, G, A>& b) {
  return platform::Eq<These1<F, G, A>>::eq(a, b);
}
template <class F, class G, class A>
  requires platform::OrdInstance<platform::Apply<F, A>> && platform::OrdInstance<platform::Apply<G, A>>
std::weak_ordering operator<=>(const These1<F, G, A>& a, const These1<F, G, A>& b) {
  return platform::toWeakOrdering(platform::Ord<These1<F, G, A>>::compare(a, b));
}

}  // namespace bothy
