#pragma once
// `These<A, B>`: a left value of type A, a right value of type B, or both.
//
// The three constructors, in their fixed order (comparison, reflection, binary tags):
//   This(x)      only a left value        (0)
//   That(y)      only a right value       (1)
//   These(x, y)  both, the left one first (2)
// `This(x)` and `That(y)` give values that convert to any `These` whose side fits, like the
// platform's `Left`/`Right`; `These(x, y)` is the class's own constructor (the types are
// deduced). `These<A, B>::mkThis(x)`, `mkThat(y)` and `mkThese(x, y)` name the type
// explicitly. In operation names the left side is Here and the right side There.
//
// Fields are held evaluated, as everywhere in the suite (a function given to an operation
// runs when the operation runs); the partitions over the platform's `List` are the
// on-demand ones: they return at once, make one shared pass over their input however many
// result lists are walked, and work on endless lists.
//
// Every capability treats the left value before the right one (folds, traversals and their
// effects, comparison, hashing, printing, reading, deep evaluation). The classes over the
// right parameter alone (`TheseTag<A>`: Functor, Foldable, Traversable, Applicative, Monad)
// act on the right value and leave the left value alone or accumulate it with A's
// semigroup. `regroup`'s `Swap` and `Assoc` exchange and regroup the two sides.
//
// Printed form: "This x", "That y", "These x y", fields at precedence 11, parenthesised
// above 10. Binary form: the constructor number as an 8-byte big-endian integer, then the
// left field, then the right field; an unknown number fails "Invalid These index".
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Bifoldable1.hpp>
#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/System/StackGuard.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <regroup/Data/Bifunctor/Assoc.hpp>
#include <regroup/Data/Bifunctor/Swap.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace bothy {

using platform::Either;
using platform::List;
using platform::NonEmpty;

// The results of `This(x)` and `That(y)`, before they meet their `These`.
template <class T>
struct ThisValue {
  T value;
};
template <class T>
struct ThatValue {
  T value;
};
template <class T>
ThisValue<std::decay_t<T>> This(T&& x) {
  return {std::forward<T>(x)};
}
template <class T>
ThatValue<std::decay_t<T>> That(T&& y) {
  return {std::forward<T>(y)};
}

template <class A, class B>
class These {
 public:
  using here_type = A;
  using there_type = B;

  These(A x, B y) : here_(std::in_place, std::move(x)), there_(std::in_place, std::move(y)) {}
  template <class T>
    requires std::constructible_from<A, T&&>
  These(ThisValue<T> x) : here_(std::in_place, std::move(x.value)) {}
  template <class T>
    requires std::constructible_from<B, T&&>
  These(ThatValue<T> y) : there_(std::in_place, std::move(y.value)) {}

  static These mkThis(A x) { return These(ThisValue<A>{std::move(x)}); }
  static These mkThat(B y) { return These(ThatValue<B>{std::move(y)}); }
  static These mkThese(A x, B y) { return These(std::move(x), std::move(y)); }

  // 0 for This, 1 for That, 2 for These.
  std::size_t index() const noexcept { return here_ ? (there_ ? 2 : 0) : 1; }
  bool isThis() const noexcept { return here_ && !there_; }
  bool isThat() const noexcept { return !here_; }
  bool isThese() const noexcept { return here_ && there_; }

  // The left value (This, These) and the right value (That, These), when present. Of a
  // temporary, moved out.
  const std::optional<A>& here() const& noexcept { return here_; }
  const std::optional<B>& there() const& noexcept { return there_; }
  std::optional<A> here() && { return std::move(here_); }
  std::optional<B> there() && { return std::move(there_); }

 private:
  std::optional<A> here_;
  std::optional<B> there_;
};
template <class A, class B>
These(A, B) -> These<A, B>;

template <class T>
struct IsThese : std::false_type {};
template <class A, class B>
struct IsThese<These<A, B>> : std::true_type {};

// ---- Case analysis ----

// f of a This's value, g of a That's value, h of both values of a These.
template <class F, class G, class H, class A, class B>
decltype(auto) these(F&& f, G&& g, H&& h, const These<A, B>& t) {
  switch (t.index()) {
    case 0:
      return std::forward<F>(f)(*t.here());
    case 1:
      return std::forward<G>(g)(*t.there());
    default:
      return std::forward<H>(h)(*t.here(), *t.there());
  }
}

// The pair of both values, the defaults standing in for a missing side.
template <class A, class B>
std::pair<A, B> fromThese(std::type_identity_t<A> da, std::type_identity_t<B> db, const These<A, B>& t) {
  return {t.here() ? *t.here() : std::move(da), t.there() ? *t.there() : std::move(db)};
}

// The one value, or f of both.
template <class F, class A>
A mergeThese(F&& f, const These<A, A>& t) {
  if (t.isThis()) return *t.here();
  if (t.isThat()) return *t.there();
  return std::forward<F>(f)(*t.here(), *t.there());
}

// f of the left value, g of the right value, and h of the two results when both exist
// (f's result computed before g's).
template <class F, class G, class H, class A, class B>
auto mergeTheseWith(F&& f, G&& g, H&& h, const These<A, B>& t) {
  using R = platform::ResultOf<F&, const A&>;
  if (t.isThis()) return R(f(*t.here()));
  if (t.isThat()) return R(g(*t.there()));
  R x = f(*t.here());
  R y = g(*t.there());
  return R(h(std::move(x), std::move(y)));
}

// ---- Partitions ----

namespace detail {
template <class A, class B>
struct Partition3 {
  List<A> heres;
  List<B> theres;
  List<std::pair<A, B>> boths;
};
template <class A, class B>
struct Partition2 {
  List<A> heres;
  List<B> theres;
};

// The partition of xs, computed once on first demand: the first element's contribution in
// front of its list, every list continuing with the same shared partition of the rest.
template <class A, class B>
platform::Lazy<Partition3<A, B>> partition3(List<These<A, B>> xs) {
  return platform::Lazy<Partition3<A, B>>::delay([xs = std::move(xs)]() -> Partition3<A, B> {
    if (xs.null()) return {List<A>::nil(), List<B>::nil(), List<std::pair<A, B>>::nil()};
    const These<A, B>& t = xs.head();
    auto rest = partition3<A, B>(xs.tail());
    List<A> as = List<A>::delay([rest] { return rest.force().heres; });
    List<B> bs = List<B>::delay([rest] { return rest.force().theres; });
    List<std::pair<A, B>> ps = List<std::pair<A, B>>::delay([rest] { return rest.force().boths; });
    switch (t.index()) {
      case 0:
        return {List<A>::cons(*t.here(), std::move(as)), std::move(bs), std::move(ps)};
      case 1:
        return {std::move(as), List<B>::cons(*t.there(), std::move(bs)), std::move(ps)};
      default:
        return {std::move(as), std::move(bs), List<std::pair<A, B>>::cons({*t.here(), *t.there()}, std::move(ps))};
    }
  });
}
template <class A, class B>
platform::Lazy<Partition2<A, B>> partition2(List<These<A, B>> xs) {
  return platform::Lazy<Partition2<A, B>>::delay([xs = std::move(xs)]() -> Partition2<A, B> {
    if (xs.null()) return {List<A>::nil(), List<B>::nil()};
    const These<A, B>& t = xs.head();
    auto rest = partition2<A, B>(xs.tail());
    List<A> as = List<A>::delay([rest] { return rest.force().heres; });
    List<B> bs = List<B>::delay([rest] { return rest.force().theres; });
    if (t.here()) as = List<A>::cons(*t.here(), std::move(as));
    if (t.there()) bs = List<B>::cons(*t.there(), std::move(bs));
    return {std::move(as), std::move(bs)};
  });
}
}  // namespace detail

// (lefts of This, rights of That, pairs of These), each in input order, on demand.
template <class A, class B>
std::tuple<List<A>, List<B>, List<std::pair<A, B>>> partitionThese(const List<These<A, B>>& xs) {
  auto whole = detail::partition3<A, B>(xs);
  return {List<A>::delay([whole] { return whole.force().heres; }),
          List<B>::delay([whole] { return whole.force().theres; }),
          List<std::pair<A, B>>::delay([whole] { return whole.force().boths; })};
}
template <class A, class B>
std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> partitionThese(
    const std::vector<These<A, B>>& xs) {
  std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> out;
  for (const auto& t : xs) {
    if (t.isThis()) std::get<0>(out).push_back(*t.here());
    else if (t.isThat()) std::get<1>(out).push_back(*t.there());
    else std::get<2>(out).emplace_back(*t.here(), *t.there());
  }
  return out;
}

// (every left value, every right value), each in input order, on demand.
template <class A, class B>
std::pair<List<A>, List<B>> partitionHereThere(const List<These<A, B>>& xs) {
  auto whole = detail::partition2<A, B>(xs);
  return {List<A>::delay([whole] { return whole.force().heres; }),
          List<B>::delay([whole] { return whole.force().theres; })};
}
template <class A, class B>
std::pair<std::vector<A>, std::vector<B>> partitionHereThere(const std::vector<These<A, B>>& xs) {
  std::pair<std::vector<A>, std::vector<B>> out;
  for (const auto& t : xs) {
    if (t.here()) out.first.push_back(*t.here());
    if (t.there()) out.second.push_back(*t.there());
  }
  return out;
}

// The left values and the right values of a non-empty list, each non-empty when present.
template <class A, class B>
These<NonEmpty<A>, NonEmpty<B>> partitionEithersNE(const NonEmpty<Either<A, B>>& xs) {
  using R = These<NonEmpty<A>, NonEmpty<B>>;
  auto [ls, rs] = platform::partitionEithers(xs.tail);
  auto nonEmpty = [](auto first, auto rest) { return NonEmpty<std::decay_t<decltype(first)>>(std::move(first), std::move(rest)); };
  auto split = [](auto v) {
    auto head = std::move(v.front());
    v.erase(v.begin());
    return NonEmpty<decltype(head)>(std::move(head), std::move(v));
  };
  if (xs.head.isLeft()) {
    NonEmpty<A> left = nonEmpty(xs.head.leftValue(), std::move(ls));
    if (rs.empty()) return R::mkThis(std::move(left));
    return R(std::move(left), split(std::move(rs)));
  }
  NonEmpty<B> right = nonEmpty(xs.head.rightValue(), std::move(rs));
  if (ls.empty()) return R::mkThat(std::move(right));
  return R(split(std::move(ls)), std::move(right));
}

// ---- Distributing a pair ----

template <class A, class B, class C>
std::pair<These<A, C>, These<B, C>> distrThesePair(const These<std::pair<A, B>, C>& t) {
  using L = These<A, C>;
  using R = These<B, C>;
  switch (t.index()) {
    case 0:
      return {L::mkThis(t.here()->first), R::mkThis(t.here()->second)};
    case 1:
      return {L::mkThat(*t.there()), R::mkThat(*t.there())};
    default:
      return {L(t.here()->first, *t.there()), R(t.here()->second, *t.there())};
  }
}

// Left values paired where both have one; the right value taken from the first wherever it
// has one, else from the second.
template <class A, class B, class C>
These<std::pair<A, B>, C> undistrThesePair(const std::pair<These<A, C>, These<B, C>>& p) {
  using R = These<std::pair<A, B>, C>;
  const auto& u = p.first;
  const auto& v = p.second;
  if (u.isThat()) return R::mkThat(*u.there());
  if (v.isThat()) return R::mkThat(u.there() ? *u.there() : *v.there());
  std::pair<A, B> ab(*u.here(), *v.here());
  if (u.there()) return R(std::move(ab), *u.there());
  if (v.there()) return R(std::move(ab), *v.there());
  return R::mkThis(std::move(ab));
}

template <class A, class B, class C>
These<std::pair<A, C>, std::pair<B, C>> distrPairThese(const std::pair<These<A, B>, C>& p) {
  using R = These<std::pair<A, C>, std::pair<B, C>>;
  const auto& t = p.first;
  switch (t.index()) {
    case 0:
      return R::mkThis({*t.here(), p.second});
    case 1:
      return R::mkThat({*t.there(), p.second});
    default:
      return R({*t.here(), p.second}, {*t.there(), p.second});
  }
}

// The value of type C comes from the left pair wherever there is one.
template <class A, class B, class C>
std::pair<These<A, B>, C> undistrPairThese(const These<std::pair<A, C>, std::pair<B, C>>& t) {
  using R = These<A, B>;
  switch (t.index()) {
    case 0:
      return {R::mkThis(t.here()->first), t.here()->second};
    case 1:
      return {R::mkThat(t.there()->first), t.there()->second};
    default:
      return {R(t.here()->first, t.there()->first), t.here()->second};
  }
}

// ---- Type-constructor tags ----

template <class A>
struct TheseTag {
  template <class B>
  using apply = These<A, B>;
};
struct These2Tag {
  template <class A, class B>
  using apply2 = These<A, B>;
};

// The data-reflection descriptor "Data.These.These": This (1), That (2), These (3), prefix,
// no field labels; built once on first use.
const platform::DataType& theseDataType();
// The type constructor `These` of module "Data.These", package "bothy".
const platform::TyCon& theseTyCon();

namespace detail {
// Stores a right value under the left value x (`These x`) or alone (`That`).
template <class A>
struct WithHere {
  std::optional<A> x;
  template <class Y>
  These<A, std::decay_t<Y>> operator()(Y&& y) const {
    if (x) return These<A, std::decay_t<Y>>(*x, std::forward<Y>(y));
    return These<A, std::decay_t<Y>>::mkThat(std::forward<Y>(y));
  }
};
}  // namespace detail

}  // namespace bothy

namespace platform {

template <class A, class B>
struct TagOf<bothy::These<A, B>> {
  using type = bothy::TheseTag<A>;
  using elem = B;
};
template <class A, class B>
struct TagOf2<bothy::These<A, B>> {
  using type = bothy::These2Tag;
  using first = A;
  using second = B;
};

// ---- Combination ----

// Each side combines with its own semigroup, the left operand's value first; a side only
// one operand has is taken from it. No value is neutral, so there is no Monoid.
template <class A, class B>
  requires SemigroupInstance<A> && SemigroupInstance<B>
struct Semigroup<bothy::These<A, B>> : SemigroupBase<bothy::These<A, B>, Semigroup<bothy::These<A, B>>> {
  using T = bothy::These<A, B>;
  static T sappend(const T& l, const T& r) {
    std::optional<A> x = side<A>(l.here(), r.here());
    std::optional<B> y = side<B>(l.there(), r.there());
    if (x && y) return T(std::move(*x), std::move(*y));
    if (x) return T::mkThis(std::move(*x));
    return T::mkThat(std::move(*y));
  }

 private:
  template <class S>
  static std::optional<S> side(const std::optional<S>& a, const std::optional<S>& b) {
    if (a && b) return Semigroup<S>::sappend(*a, *b);
    return a ? a : b;
  }
};

// ---- Over the right value ----

template <class A>
struct Functor<bothy::TheseTag<A>> : FunctorBase<bothy::TheseTag<A>, Functor<bothy::TheseTag<A>>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const bothy::These<A, B>& t) {
    using R = bothy::These<A, ResultOf<Fn&, const B&>>;
    if (t.isThis()) return R::mkThis(*t.here());
    return bothy::detail::WithHere<A>{t.here()}(f(*t.there()));
  }
  template <class V, class B>
  static bothy::These<A, V> replace(const V& v, const bothy::These<A, B>& t) {
    using R = bothy::These<A, V>;
    if (t.isThis()) return R::mkThis(*t.here());
    return bothy::detail::WithHere<A>{t.here()}(v);
  }
};

// At most one element: the right value.
template <class A>
struct Foldable<bothy::TheseTag<A>> : FoldableBase<bothy::TheseTag<A>, Foldable<bothy::TheseTag<A>>> {
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const bothy::These<A, B>& t) {
    using M = ResultOf<Fn&, const B&>;
    if (!t.there()) return M(Monoid<M>::mempty());
    M fy = f(*t.there());
    return M(Semigroup<M>::sappend(fy, Monoid<M>::mempty()));
  }
  template <class Fn, class B>
  static auto foldMapPrime(Fn&& f, const bothy::These<A, B>& t) {
    using M = ResultOf<Fn&, const B&>;
    M z = Monoid<M>::mempty();
    if (!t.there()) return z;
    return M(Semigroup<M>::sappend(z, f(*t.there())));
  }
  template <class Fn, class Z, class B>
  static Z foldr(Fn&& f, Z z, const bothy::These<A, B>& t) {
    if (!t.there()) return z;
    return f(*t.there(), std::move(z));
  }
  template <class Fn, class Z, class B>
  static Z foldl(Fn&& f, Z z, const bothy::These<A, B>& t) {
    if (!t.there()) return z;
    return f(std::move(z), *t.there());
  }
  template <class B>
  static std::vector<B> toList(const bothy::These<A, B>& t) {
    if (!t.there()) return {};
    return {*t.there()};
  }
  template <class B>
  static bool null(const bothy::These<A, B>& t) noexcept {
    return !t.there();
  }
  template <class B>
  static std::size_t length(const bothy::These<A, B>& t) noexcept {
    return t.there() ? 1 : 0;
  }
  template <class V, class B>
  static bool elem(const V& v, const bothy::These<A, B>& t) {
    return t.there() && Eq<B>::eq(v, *t.there());
  }
  template <class B, class Visit>
  static void walk(const bothy::These<A, B>& t, Visit&& visit) {
    if (t.there()) visit(*t.there());
  }
};

template <class A>
struct Traversable<bothy::TheseTag<A>> : TraversableBase<bothy::TheseTag<A>, Traversable<bothy::TheseTag<A>>> {
  // A This is the computation's pure of the input; otherwise f's effect, its result stored
  // under the same left value.
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const bothy::These<A, B>& t) {
    using GB = ResultOf<Fn&, const B&>;
    using R = bothy::These<A, elemOf<GB>>;
    using GR = Apply<G, R>;
    if (t.isThis()) return GR(Applicative<G>::pure(R::mkThis(*t.here())));
    return GR(Functor<G>::fmap(bothy::detail::WithHere<A>{t.here()}, f(*t.there())));
  }
};

// The left values accumulate with A's semigroup, the left operand's first. Values of an
// operand given as an rvalue are moved on (a traversal gathering its results into a
// vector hands the vector from step to step without copying it).
template <class A>
  requires SemigroupInstance<A>
struct Applicative<bothy::TheseTag<A>> : ApplicativeBase<bothy::TheseTag<A>, Applicative<bothy::TheseTag<A>>> {
  template <class V>
  static auto pure(V&& v) {
    return bothy::These<A, std::decay_t<V>>::mkThat(std::forward<V>(v));
  }
  template <class Fn, class B>
  static auto ap(const bothy::These<A, Fn>& tf, const bothy::These<A, B>& tx) {
    return combine([](const Fn& f, const B& x) { return f(x); }, tf, tx);
  }
  template <class Fn, class TX, class TY>
    requires bothy::IsThese<std::remove_cvref_t<TX>>::value && bothy::IsThese<std::remove_cvref_t<TY>>::value
  static auto liftA2(Fn&& f, TX&& ta, TY&& tb) {
    return combine(f, std::forward<TX>(ta), std::forward<TY>(tb));
  }
  template <class TX, class TY>
    requires bothy::IsThese<std::remove_cvref_t<TX>>::value && bothy::IsThese<std::remove_cvref_t<TY>>::value
  static auto thenR(TX&& ta, TY&& tb) {
    using Y = typename std::remove_cvref_t<TY>::there_type;
    return combine([](auto&&, auto&& y) -> Y { return std::forward<decltype(y)>(y); }, std::forward<TX>(ta),
                   std::forward<TY>(tb));
  }
  template <class TX, class TY>
    requires bothy::IsThese<std::remove_cvref_t<TX>>::value && bothy::IsThese<std::remove_cvref_t<TY>>::value
  static auto thenL(TX&& ta, TY&& tb) {
    using X = typename std::remove_cvref_t<TX>::there_type;
    return combine([](auto&& x, auto&&) -> X { return std::forward<decltype(x)>(x); }, std::forward<TX>(ta),
                   std::forward<TY>(tb));
  }

 private:
  // A field of t: a const reference, or moved out when t is an rvalue.
  template <class T>
  using FieldOf = std::conditional_t<std::is_lvalue_reference_v<T>, const typename std::remove_cvref_t<T>::there_type&,
                                     typename std::remove_cvref_t<T>::there_type&&>;
  // ta's right value with tb's through h; a This ta is the result, tb not looked at; the
  // left values are combined where both have one.
  template <class H, class TX, class TY>
  static auto combine(H&& h, TX&& ta, TY&& tb) {
    using R = bothy::These<A, ResultOf<H&, FieldOf<TX&&>, FieldOf<TY&&>>>;
    if (ta.isThis()) return R::mkThis(*std::forward<TX>(ta).here());
    std::optional<A> x = std::forward<TX>(ta).here();
    if (tb.here()) {
      std::optional<A> y = std::forward<TY>(tb).here();
      x = x ? std::optional<A>(Semigroup<A>::sappend(std::move(*x), std::move(*y))) : std::move(y);
    }
    if (!tb.there()) return R::mkThis(std::move(*x));
    auto y = h(*std::forward<TX>(ta).there(), *std::forward<TY>(tb).there());
    if (x) return R(std::move(*x), std::move(y));
    return R::mkThat(std::move(y));
  }
};

template <class A>
  requires SemigroupInstance<A>
struct Monad<bothy::TheseTag<A>> : MonadBase<bothy::TheseTag<A>, Monad<bothy::TheseTag<A>>> {
  // The left values are combined as rvalues: m's own moved out when m is an rvalue (a
  // left-nested chain or a monadic fold hands its accumulated left value on without copying
  // it), the continuation's always.
  template <class TB, class K>
    requires bothy::IsThese<std::remove_cvref_t<TB>>::value
  static auto bind(TB&& m, K&& k) {
    using B = typename std::remove_cvref_t<TB>::there_type;
    using R = ResultOf<K&, const B&>;
    if (m.isThis()) return R::mkThis(*std::forward<TB>(m).here());
    if (m.isThat()) return R(k(std::as_const(*m.there())));
    // The continuation runs through the stack guard: a recursion through bind (the
    // continuation binding again) nests one call per level, and this bind has work left
    // after the call returns.
    std::optional<R> made;
    platform::withStackRoom([&] { made.emplace(k(std::as_const(*m.there()))); });
    R n = std::move(*made);
    A x1 = *std::forward<TB>(m).here();
    if (n.isThis()) return R::mkThis(Semigroup<A>::sappend(std::move(x1), *std::move(n).here()));
    if (n.isThat()) return R(std::move(x1), *std::move(n).there());
    A x = Semigroup<A>::sappend(std::move(x1), *std::move(n).here());
    return R(std::move(x), *std::move(n).there());
  }
  template <class TB, class MB>
    requires bothy::IsThese<std::remove_cvref_t<TB>>::value
  static std::decay_t<MB> then(TB&& m, MB&& n) {
    return bind(std::forward<TB>(m), [&n](const auto&) { return std::decay_t<MB>(n); });
  }
};

// ---- Over both sides ----

template <>
struct Bifunctor<bothy::These2Tag> : BifunctorBase<bothy::These2Tag, Bifunctor<bothy::These2Tag>> {
  template <class F, class G, class A, class B>
  static auto bimap(F&& f, G&& g, const bothy::These<A, B>& t) {
    using R = bothy::These<ResultOf<F&, const A&>, ResultOf<G&, const B&>>;
    switch (t.index()) {
      case 0:
        return R::mkThis(f(*t.here()));
      case 1:
        return R::mkThat(g(*t.there()));
      default: {
        auto x = f(*t.here());
        return R(std::move(x), g(*t.there()));
      }
    }
  }
  template <class F, class A, class B>
  static auto first(F&& f, const bothy::These<A, B>& t) {
    using R = bothy::These<ResultOf<F&, const A&>, B>;
    if (t.isThat()) return R::mkThat(*t.there());
    if (t.isThis()) return R::mkThis(f(*t.here()));
    return R(f(*t.here()), *t.there());
  }
  template <class G, class A, class B>
  static auto second(G&& g, const bothy::These<A, B>& t) {
    return Functor<bothy::TheseTag<A>>::fmap(std::forward<G>(g), t);
  }
};

namespace detail {
// f of the left value, g of the right value, or combine(f x, g y) with f run first: the
// shape of every fold over both sides into one result.
template <class M, class Combine, class F, class G, class T>
M theseMapCombine(Combine&& combine, F&& f, G&& g, const T& t) {
  if (!t.there()) return f(*t.here());
  if (!t.here()) return g(*t.there());
  M x = f(*t.here());
  return combine(x, g(*t.there()));
}

// The three constructors with their fields, for the generic view and data reflection of
// an inclusive-or type T (with mkThis, mkThat, mkThese) whose sides hold A and B.
template <class T, class A, class B>
struct TheseShape {
  static std::size_t conIndex(const T& t) noexcept { return t.index(); }
  template <std::size_t I>
  static auto fields(const T& t) {
    if constexpr (I == 0) return std::make_tuple(*t.here());
    else if constexpr (I == 1) return std::make_tuple(*t.there());
    else return std::make_tuple(*t.here(), *t.there());
  }
  template <std::size_t I, class Tuple>
  static T make(Tuple f) {
    if constexpr (I == 0) return T::mkThis(std::move(std::get<0>(f)));
    else if constexpr (I == 1) return T::mkThat(std::move(std::get<0>(f)));
    else return T::mkThese(std::move(std::get<0>(f)), std::move(std::get<1>(f)));
  }
  static int constrIndex(const T& t) { return static_cast<int>(t.index()) + 1; }
  template <class G>
  static void visit(const T& t, G&& g) {
    switch (t.index()) {
      case 0:
        g([](const A& x) { return T::mkThis(x); }, *t.here());
        break;
      case 1:
        g([](const B& y) { return T::mkThat(y); }, *t.there());
        break;
      default:
        g([](const A& x, const B& y) { return T::mkThese(x, y); }, *t.here(), *t.there());
    }
  }
  // Index 1 builds the first constructor, 2 the second, any other the third (left field
  // first); a constructor that is not algebraic stops with the platform's index error.
  template <class K>
  static T gunfold(const Constr& c, K&& k) {
    int i = c.index();
    if (i == 1) return T::mkThis(k(std::type_identity<A>{}));
    if (i == 2) return T::mkThat(k(std::type_identity<B>{}));
    A x = k(std::type_identity<A>{});
    B y = k(std::type_identity<B>{});
    return T::mkThese(std::move(x), std::move(y));
  }
};
}  // namespace detail

template <>
struct Bifoldable<bothy::These2Tag> : BifoldableBase<bothy::These2Tag, Bifoldable<bothy::These2Tag>> {
  template <class A, class B>
  static auto bifold(const bothy::These<A, B>& t) {
    return bifoldMap(identity, identity, t);
  }
  template <class F, class G, class A, class B>
  static auto bifoldMap(F&& f, G&& g, const bothy::These<A, B>& t) {
    using M = ResultOf<F&, const A&>;
    return detail::theseMapCombine<M>([](const M& x, const M& y) { return Monoid<M>::mappend(x, y); }, f, g, t);
  }
  template <class F, class G, class C, class A, class B>
  static C bifoldr(F&& f, G&& g, C z, const bothy::These<A, B>& t) {
    if (t.there()) z = g(*t.there(), std::move(z));
    if (t.here()) z = f(*t.here(), std::move(z));
    return z;
  }
  template <class F, class G, class C, class A, class B>
  static C bifoldl(F&& f, G&& g, C z, const bothy::These<A, B>& t) {
    if (t.here()) z = f(std::move(z), *t.here());
    if (t.there()) z = g(std::move(z), *t.there());
    return z;
  }
};

template <>
struct Bifoldable1<bothy::These2Tag> : Bifoldable1Base<bothy::These2Tag, Bifoldable1<bothy::These2Tag>> {
  template <class F, class G, class A, class B>
  static auto bifoldMap1(F&& f, G&& g, const bothy::These<A, B>& t) {
    using M = ResultOf<F&, const A&>;
    return detail::theseMapCombine<M>([](const M& x, const M& y) { return Semigroup<M>::sappend(x, y); }, f, g, t);
  }
};

template <>
struct Bitraversable<bothy::These2Tag> {
  // f's effect before g's.
  template <class H, class F, class G, class A, class B>
  static auto bitraverse(F&& f, G&& g, const bothy::These<A, B>& t) {
    using FA = ResultOf<F&, const A&>;
    using GB = ResultOf<G&, const B&>;
    using X = elemOf<FA>;
    using Y = elemOf<GB>;
    using R = bothy::These<X, Y>;
    using HR = Apply<H, R>;
    switch (t.index()) {
      case 0:
        return HR(Functor<H>::fmap([](const X& x) { return R::mkThis(x); }, f(*t.here())));
      case 1:
        return HR(Functor<H>::fmap([](const Y& y) { return R::mkThat(y); }, g(*t.there())));
      default: {
        FA l = f(*t.here());
        GB r = g(*t.there());
        return HR(Applicative<H>::liftA2([](const X& x, const Y& y) { return R(x, y); }, std::move(l), std::move(r)));
      }
    }
  }
};

// ---- Comparison ----

namespace detail {
// The fields of two values with the same constructor, left values first.
template <class EqL, class EqR, class T, class U>
bool theseFieldsEq(EqL&& eqL, EqR&& eqR, const T& a, const U& b) {
  if (a.index() != b.index()) return false;
  if (a.here() && !eqL(*a.here(), *b.here())) return false;
  return !a.there() || eqR(*a.there(), *b.there());
}
template <class CmpL, class CmpR, class T, class U>
Ordering theseCompare(CmpL&& cmpL, CmpR&& cmpR, const T& a, const U& b) {
  if (a.index() != b.index()) return a.index() < b.index() ? Ordering::LT : Ordering::GT;
  if (a.here()) {
    Ordering o = cmpL(*a.here(), *b.here());
    if (o != Ordering::EQ) return o;
  }
  return a.there() ? cmpR(*a.there(), *b.there()) : Ordering::EQ;
}
template <class T>
struct EqBy {
  bool operator()(const T& a, const T& b) const { return Eq<T>::eq(a, b); }
};
template <class T>
struct CompareBy {
  Ordering operator()(const T& a, const T& b) const { return Ord<T>::compare(a, b); }
};
}  // namespace detail

template <class A, class B>
  requires EqInstance<A> && EqInstance<B>
struct Eq<bothy::These<A, B>> : EqBase<bothy::These<A, B>, Eq<bothy::These<A, B>>> {
  static bool eq(const bothy::These<A, B>& a, const bothy::These<A, B>& b) {
    return detail::theseFieldsEq(detail::EqBy<A>{}, detail::EqBy<B>{}, a, b);
  }
};
// This < That < These; then the fields, left value first. min x y is y only when y < x,
// max x y is x only when y < x.
template <class A, class B>
  requires OrdInstance<A> && OrdInstance<B>
struct Ord<bothy::These<A, B>> : OrdFromCompare<bothy::These<A, B>, Ord<bothy::These<A, B>>> {
  static Ordering compare(const bothy::These<A, B>& a, const bothy::These<A, B>& b) {
    return detail::theseCompare(detail::CompareBy<A>{}, detail::CompareBy<B>{}, a, b);
  }
};

template <class A>
struct Eq1<bothy::TheseTag<A>> {
  template <class R, class B, class D>
  static bool liftEq(R&& r, const bothy::These<A, B>& a, const bothy::These<A, D>& b) {
    return detail::theseFieldsEq(detail::EqBy<A>{}, r, a, b);
  }
};
template <class A>
struct Ord1<bothy::TheseTag<A>> {
  template <class C, class B, class D>
  static Ordering liftCompare(C&& c, const bothy::These<A, B>& a, const bothy::These<A, D>& b) {
    return detail::theseCompare(detail::CompareBy<A>{}, c, a, b);
  }
};
template <>
struct Eq2<bothy::These2Tag> {
  template <class R1, class R2, class A, class B, class C, class D>
  static bool liftEq2(R1&& r1, R2&& r2, const bothy::These<A, B>& a, const bothy::These<C, D>& b) {
    return detail::theseFieldsEq(r1, r2, a, b);
  }
};
template <>
struct Ord2<bothy::These2Tag> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const bothy::These<A, B>& a, const bothy::These<C, D>& b) {
    return detail::theseCompare(c1, c2, a, b);
  }
};

// ---- Printing and reading ----

namespace detail {
// The three constructor names of an inclusive-or type, in constructor order.
using TheseNames = std::array<std::string_view, 3>;
inline constexpr TheseNames theseNames{"This", "That", "These"};

// "This x", "That y" or "These x y" (under the given names) with the fields printed by the
// given printers at precedence 11, parenthesised above 10.
template <class T, class PA, class PB>
void showTheseWith(const TheseNames& names, PA&& pa, PB&& pb, int d, const T& t, String& out) {
  showParen(d > 10, out, [&] {
    showString(names[t.index()], out);
    if (t.here()) {
      out.push_back(U' ');
      pa(11, *t.here(), out);
    }
    if (t.there()) {
      out.push_back(U' ');
      pb(11, *t.there(), out);
    }
  });
}
// The three constructors in order, each its name and its fields at precedence 11, in any
// parentheses; the bare form only at precedence 10 or below. T gives mkThis, mkThat, mkThese.
template <class T, class A, class B>
ReadPrec<T> readTheseWith(const TheseNames& names, const ReadPrec<A>& ra, const ReadPrec<B>& rb) {
  return readprec::alt(readprec::constructor(names[0], [](const A& x) { return T::mkThis(x); }, ra),
                       readprec::alt(readprec::constructor(names[1], [](const B& y) { return T::mkThat(y); }, rb),
                                     readprec::constructor(names[2], [](const A& x, const B& y) { return T::mkThese(x, y); }, ra, rb)));
}
template <class T>
struct ShowsBy {
  void operator()(int d, const T& x, String& out) const { Show<T>::showsPrec(d, x, out); }
};
}  // namespace detail

template <Showable A, Showable B>
struct Show<bothy::These<A, B>> : ShowDefaults<bothy::These<A, B>> {
  static void showsPrec(int d, const bothy::These<A, B>& t, String& out) {
    detail::showTheseWith(detail::theseNames, detail::ShowsBy<A>{}, detail::ShowsBy<B>{}, d, t, out);
  }
};
template <Readable A, Readable B>
struct Read<bothy::These<A, B>> : ReadDefaults<bothy::These<A, B>> {
  static ReadPrec<bothy::These<A, B>> readPrec() { return detail::readTheseWith<bothy::These<A, B>>(detail::theseNames, Read<A>::readPrec(), Read<B>::readPrec()); }
};

template <class A>
struct Show1<bothy::TheseTag<A>> {
  template <class B>
  static void liftShowsPrec(const ShowsPrecFn<B>& sp, const ShowListFn<B>&, int d, const bothy::These<A, B>& t,
                            String& out) {
    detail::showTheseWith(detail::theseNames, detail::ShowsBy<A>{}, sp, d, t, out);
  }
  // The list syntax, each element at precedence 0.
  template <class B>
  static void liftShowList(const ShowsPrecFn<B>& sp, const ShowListFn<B>& sl, std::span<const bothy::These<A, B>> ts,
                           String& out) {
    showListWith(ts, out, [&](const bothy::These<A, B>& t, String& o) { liftShowsPrec(sp, sl, 0, t, o); });
  }
};
template <>
struct Show2<bothy::These2Tag> {
  template <class A, class B>
  static void liftShowsPrec2(const ShowsPrecFn<A>& sp1, const ShowListFn<A>&, const ShowsPrecFn<B>& sp2,
                             const ShowListFn<B>&, int d, const bothy::These<A, B>& t, String& out) {
    detail::showTheseWith(detail::theseNames, sp1, sp2, d, t, out);
  }
  template <class A, class B>
  static void liftShowList2(const ShowsPrecFn<A>& sp1, const ShowListFn<A>& sl1, const ShowsPrecFn<B>& sp2,
                            const ShowListFn<B>& sl2, std::span<const bothy::These<A, B>> ts, String& out) {
    showListWith(ts, out, [&](const bothy::These<A, B>& t, String& o) { liftShowsPrec2(sp1, sl1, sp2, sl2, 0, t, o); });
  }
};
template <Readable A>
struct Read1<bothy::TheseTag<A>> : Read1Defaults<bothy::TheseTag<A>> {
  template <class B>
  static ReadPrec<bothy::These<A, B>> liftReadPrec(const ReadPrec<B>& rp, const ReadPrec<std::vector<B>>&) {
    return detail::readTheseWith<bothy::These<A, B>>(detail::theseNames, Read<A>::readPrec(), rp);
  }
};
template <>
struct Read2<bothy::These2Tag> : Read2Defaults<bothy::These2Tag> {
  template <class A, class B>
  static ReadPrec<bothy::These<A, B>> liftReadPrec2(const ReadPrec<A>& rp1, const ReadPrec<std::vector<A>>&,
                                                   const ReadPrec<B>& rp2, const ReadPrec<std::vector<B>>&) {
    return detail::readTheseWith<bothy::These<A, B>>(detail::theseNames, rp1, rp2);
  }
};

// ---- Hashing and deep evaluation ----

namespace detail {
// The constructor number mixed into the salt, then the left value, then the right value.
template <class HA, class HB, class A, class B>
Int hashTheseWith(HA&& ha, HB&& hb, Int salt, const bothy::These<A, B>& t) {
  Int h = hashMix(salt, t.index());
  if (t.here()) h = ha(h, *t.here());
  if (t.there()) h = hb(h, *t.there());
  return h;
}
template <class T>
struct HashBy {
  Int operator()(Int salt, const T& x) const { return Hashable<T>::hashWithSalt(salt, x); }
};
}  // namespace detail

template <class A, class B>
  requires HashableInstance<A> && HashableInstance<B>
struct Hashable<bothy::These<A, B>> : HashableBase<bothy::These<A, B>, Hashable<bothy::These<A, B>>> {
  static Int hashWithSalt(Int salt, const bothy::These<A, B>& t) {
    return detail::hashTheseWith(detail::HashBy<A>{}, detail::HashBy<B>{}, salt, t);
  }
};
template <class A>
struct Hashable1<bothy::TheseTag<A>> {
  template <class H, class B>
  static Int liftHashWithSalt(H&& h, Int salt, const bothy::These<A, B>& t) {
    return detail::hashTheseWith(detail::HashBy<A>{}, h, salt, t);
  }
};
template <>
struct Hashable2<bothy::These2Tag> {
  template <class H1, class H2, class A, class B>
  static Int liftHashWithSalt2(H1&& h1, H2&& h2, Int salt, const bothy::These<A, B>& t) {
    return detail::hashTheseWith(h1, h2, salt, t);
  }
};

template <class A, class B>
struct NFData<bothy::These<A, B>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial && NFData<B>::trivial;
  static void rnf(const bothy::These<A, B>& t) {
    if (t.here()) NFData<A>::rnf(*t.here());
    if (t.there()) NFData<B>::rnf(*t.there());
  }
};
template <class A>
struct NFData1<bothy::TheseTag<A>> {
  template <class R, class B>
  static void liftRnf(R&& r, const bothy::These<A, B>& t) {
    if (t.here()) NFData<A>::rnf(*t.here());
    if (t.there()) r(*t.there());
  }
};
template <>
struct NFData2<bothy::These2Tag> {
  template <class R1, class R2, class A, class B>
  static void liftRnf2(R1&& r1, R2&& r2, const bothy::These<A, B>& t) {
    if (t.here()) r1(*t.here());
    if (t.there()) r2(*t.there());
  }
};

// ---- Generic view, data reflection, type representation ----

// This alone on the left; That, then These (its two fields in order) on the right.
template <class A, class B>
struct Generic<bothy::These<A, B>>
    : GenericDecl<bothy::These<A, B>, Generic<bothy::These<A, B>>, MetaData<"These", "Data.These", "bothy">,
                  GenericCon<MetaCons<"This">, GenericField<MetaSel<"">, A>>,
                  GenericCon<MetaCons<"That">, GenericField<MetaSel<"">, B>>,
                  GenericCon<MetaCons<"These">, GenericField<MetaSel<"">, A>, GenericField<MetaSel<"">, B>>>,
      detail::TheseShape<bothy::These<A, B>, A, B> {};

namespace detail {
// The one-parameter view of an inclusive-or type T: the first constructor alone on the
// left, the second and the third (its two fields in order) on the right. L and R are the
// field forms of the two sides (`K1`, `Par1` or `Rec1`), each holding its value.
template <class T, class Meta, FixedName N0, FixedName N1, FixedName N2, class L, class R>
struct TheseGeneric1 {
  using C0 = M1<MetaCons<N0>, M1<MetaSel<"">, L>>;
  using C1 = M1<MetaCons<N1>, M1<MetaSel<"">, R>>;
  using C2 = M1<MetaCons<N2>, Times<M1<MetaSel<"">, L>, M1<MetaSel<"">, R>>>;
  using Sum = Plus<C0, Plus<C1, C2>>;
  using Rep = M1<Meta, Sum>;

  static Rep from(const T& t) {
    if (t.isThis()) return {injectSum<0, Sum>(C0{{L{*t.here()}}})};
    if (t.isThat()) return {injectSum<1, Sum>(C1{{R{*t.there()}}})};
    return {injectSum<2, Sum>(C2{{{L{*t.here()}}, {R{*t.there()}}}})};
  }
  static T to(const Rep& r) {
    const Sum& s = r.unM1;
    if (s.isL1()) return T::mkThis(value(s.l1().unM1.unM1));
    if (s.r1().isL1()) return T::mkThat(value(s.r1().l1().unM1.unM1));
    const auto& both = s.r1().r1().unM1;
    return T::mkThese(value(both.left.unM1), value(both.right.unM1));
  }

 private:
  template <class C>
  static const C& value(const K1<C>& k) {
    return k.unK1;
  }
  template <class P>
  static const P& value(const Par1<P>& p) {
    return p.unPar1;
  }
  template <class FP>
  static const FP& value(const Rec1<FP>& r) {
    return r.unRec1;
  }
};
}  // namespace detail

// Over the right parameter: the left value is a constant field (`K1`), the right one the
// parameter (`Par1`).
template <class A>
struct Generic1<bothy::TheseTag<A>> {
  template <class B>
  using Shape = detail::TheseGeneric1<bothy::These<A, B>, MetaData<"These", "Data.These", "bothy">, "This", "That",
                                      "These", K1<A>, Par1<B>>;
  template <class B>
  using Rep1 = typename Shape<B>::Rep;
  template <class B>
  static Rep1<B> from1(const bothy::These<A, B>& t) {
    return Shape<B>::from(t);
  }
  template <class B>
  static bothy::These<A, B> to1(const Rep1<B>& r) {
    return Shape<B>::to(r);
  }
};

template <HasData A, HasData B>
struct Data<bothy::These<A, B>> : DataAlgebraic<bothy::These<A, B>, Data<bothy::These<A, B>>>,
                                  detail::TheseShape<bothy::These<A, B>, A, B> {
  static const DataType& dataTypeOf() { return bothy::theseDataType(); }
  // The cast through a two-parameter type constructor: present when it is `These` itself.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, bothy::These<A, B>>> dataCast2(F&& f) {
    return gcast2<bothy::These<A, B>, TTag, C, A, B>(f);
  }
};

template <HasTypeRep A, HasTypeRep B>
struct Typeable<bothy::These<A, B>> {
  static TypeRep typeRep() {
    return mkTrApp(mkTrApp(mkTrCon(bothy::theseTyCon(), {}), platform::typeRep<A>()), platform::typeRep<B>());
  }
};

}  // namespace platform

namespace regroup {

// This x <-> That x; These x y -> These y x.
template <>
struct Swap<bothy::These2Tag> {
  template <class A, class B>
  static bothy::These<B, A> swap(const bothy::These<A, B>& t) {
    using R = bothy::These<B, A>;
    if (t.isThis()) return R::mkThat(*t.here());
    if (t.isThat()) return R::mkThis(*t.there());
    return R(*t.there(), *t.here());
  }
};

// These (These a b) c <-> These a (These b c), every shape of the inner and outer value.
template <>
struct Assoc<bothy::These2Tag> : AssocBase<bothy::These2Tag> {
  template <class A, class B, class C>
  static bothy::These<A, bothy::These<B, C>> assoc(const bothy::These<bothy::These<A, B>, C>& t) {
    using Inner = bothy::These<B, C>;
    using R = bothy::These<A, Inner>;
    if (t.isThat()) return R::mkThat(Inner::mkThat(*t.there()));
    const auto& ab = *t.here();
    if (t.isThis()) {
      if (ab.isThis()) return R::mkThis(*ab.here());
      if (ab.isThat()) return R::mkThat(Inner::mkThis(*ab.there()));
      return R(*ab.here(), Inner::mkThis(*ab.there()));
    }
    const C& c = *t.there();
    if (ab.isThis()) return R(*ab.here(), Inner::mkThat(c));
    if (ab.isThat()) return R::mkThat(Inner(*ab.there(), c));
    return R(*ab.here(), Inner(*ab.there(), c));
  }
  template <class A, class B, class C>
  static bothy::These<bothy::These<A, B>, C> unassoc(const bothy::These<A, bothy::These<B, C>>& t) {
    using Inner = bothy::These<A, B>;
    using R = bothy::These<Inner, C>;
    if (t.isThis()) return R::mkThis(Inner::mkThis(*t.here()));
    const auto& bc = *t.there();
    if (t.isThat()) {
      if (bc.isThis()) return R::mkThis(Inner::mkThat(*bc.here()));
      if (bc.isThat()) return R::mkThat(*bc.there());
      return R(Inner::mkThat(*bc.here()), *bc.there());
    }
    const A& a = *t.here();
    if (bc.isThis()) return R::mkThis(Inner(a, *bc.here()));
    if (bc.isThat()) return R(Inner::mkThis(a), *bc.there());
    return R(Inner(a, *bc.here()), *bc.there());
  }
};

}  // namespace regroup

namespace serix {

// The constructor number (0, 1, 2) as an 8-byte big-endian Int, then the left field, then
// the right field. Any other number fails "Invalid These index" just after its 8 bytes.
template <class A, class B>
struct Binary<bothy::These<A, B>> : BinaryDefaults<bothy::These<A, B>> {
  using T = bothy::These<A, B>;
  static Put put(const T& t) {
    Put out = putInt(static_cast<Int>(t.index()));
    if (t.here()) out = serix::mappend(out, Binary<A>::put(*t.here()));
    if (t.there()) out = serix::mappend(out, Binary<B>::put(*t.there()));
    return out;
  }
  static Get<T> get() {
    return Get<T>::make([](ByteString c, const Cont<T>& k) {
      return getInt()(std::move(c), Cont<Int>([k](ByteString rest, Int tag) -> Internal::Decoder {
        switch (tag) {
          case 0:
            return Binary<A>::get()(std::move(rest), Cont<A>([k](ByteString r, A x) { return k(std::move(r), T::mkThis(std::move(x))); }));
          case 1:
            return Binary<B>::get()(std::move(rest), Cont<B>([k](ByteString r, B y) { return k(std::move(r), T::mkThat(std::move(y))); }));
          case 2:
            return Binary<A>::get()(std::move(rest), Cont<A>([k](ByteString r, A x) {
              return Binary<B>::get()(std::move(r), Cont<B>([k, x = std::move(x)](ByteString r2, B y) {
                return k(std::move(r2), T(x, std::move(y)));
              }));
            }));
          default:
            return Internal::Fail(std::move(rest), U"Invalid These index");
        }
      }));
    });
  }
};

}  // namespace serix

namespace bothy {

// Equality and ordering operators go through the class instances.
template <class A, class B>
  requires platform::EqInstance<A> && platform::EqInstance<B>
bool operator==(const These<A, B>& a, const These<A, B>& b) {
  return platform::Eq<These<A, B>>::eq(a, b);
}
template <class A, class B>
  requires platform::OrdInstance<A> && platform::OrdInstance<B>
std::weak_ordering operator<=>(const These<A, B>& a, const These<A, B>& b) {
  return platform::toWeakOrdering(platform::Ord<These<A, B>>::compare(a, b));
}

}  // namespace bothy
