#pragma once
// Persistent hash sets: a set is a hash map whose values are all the unit value, node for
// node (`asMap`, `toMap`, `fromMap` and the constructor convert at no cost). The
// operations live in `trievo::hashset` (their names are the map's); the type is also
// `trievo::HashSet`.
//
// Of equal elements the one already stored in a leaf is kept: inserting an element equal
// to a stored one returns the very set. Among elements that share one full hash (a
// collision node) the newly inserted one replaces the stored one. `fromList` inserts one
// element at a time in list order.
//
// A set prints as "fromList [..]" of its elements in trie order and reads back through
// `fromList`; sets compare and hash as their maps do (by the leaf sequences, collision
// arrays as unordered collections), so equal sets are equal whatever the insertion order.
#include <trievo/Data/HashMap/Internal.hpp>

namespace trievo {
namespace hashset {

using platform::Unit;

template <class A, class H = DefaultHash<A>, class E = DefaultEq<A>>
class HashSet {
 public:
  using value_type = A;
  using hasher = H;
  using key_equal = E;
  using MapType = HashMap<A, Unit, H, E>;

  HashSet() noexcept = default;
  explicit HashSet(MapType m) noexcept : asMap_(std::move(m)) {}

  // The map of the set (its one field).
  const MapType& asMap() const& noexcept { return asMap_; }
  MapType asMap() && noexcept { return std::move(asMap_); }

  friend bool operator==(const HashSet& a, const HashSet& b) { return platform::Eq<HashSet>::eq(a, b); }
  friend bool operator<(const HashSet& a, const HashSet& b) { return platform::Ord<HashSet>::lt(a, b); }
  friend bool operator<=(const HashSet& a, const HashSet& b) { return platform::Ord<HashSet>::le(a, b); }
  friend bool operator>(const HashSet& a, const HashSet& b) { return platform::Ord<HashSet>::gt(a, b); }
  friend bool operator>=(const HashSet& a, const HashSet& b) { return platform::Ord<HashSet>::ge(a, b); }

 private:
  MapType asMap_;
};

// The type constructor of sets, for the classes over type constructors.
struct HashSetTag {
  template <class A>
  using apply = HashSet<A>;
};

// The one shared unit value every entry written here holds.
inline constexpr Unit unit{};

template <class A, class H, class E>
const HashMap<A, Unit, H, E>& asMap(const HashSet<A, H, E>& s) noexcept {
  return s.asMap();
}
template <class A, class H, class E>
const HashMap<A, Unit, H, E>& toMap(const HashSet<A, H, E>& s) noexcept {
  return s.asMap();
}
template <class A, class H, class E>
HashSet<A, H, E> fromMap(HashMap<A, Unit, H, E> m) noexcept {
  return HashSet<A, H, E>(std::move(m));
}
// The keys of a map, with the trie's shape, hashes and keys.
template <class K, class V, class H, class E>
HashSet<K, H, E> keysSet(const HashMap<K, V, H, E>& m) {
  return HashSet<K, H, E>(trievo::replace(unit, m));
}

template <class A, class H = DefaultHash<A>, class E = DefaultEq<A>>
HashSet<A, H, E> empty() noexcept {
  return {};
}
template <class H = void, class E = void, class A>
auto singleton(A x) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<A>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<A>, E>;
  const Hash h = trievo::hash<HH>(x);
  return HashSet<A, HH, EE>(HashMap<A, Unit, HH, EE>(detail::newLeaf<A, Unit>(h, std::move(x), unit)));
}
template <class A, class H, class E>
bool null(const HashSet<A, H, E>& s) noexcept {
  return trievo::null(s.asMap());
}
template <class A, class H, class E>
std::int64_t size(const HashSet<A, H, E>& s) {
  return trievo::size(s.asMap());
}
template <class A, class H, class E>
bool member(const A& x, const HashSet<A, H, E>& s) {
  return trievo::member(x, s.asMap());
}
// The very set when an equal element is stored in a leaf (that element stays).
template <class A, class H, class E>
HashSet<A, H, E> insert(const A& x, const HashSet<A, H, E>& s) {
  return HashSet<A, H, E>(trievo::insertPrime(trievo::hash<H>(x), x, unit, s.asMap()));
}
// The very set when x is absent.
template <class A, class H, class E>
HashSet<A, H, E> delete_(const A& x, const HashSet<A, H, E>& s) {
  return HashSet<A, H, E>(trievo::delete_(x, s.asMap()));
}
// Of equal elements, the first set's is kept.
template <class A, class H, class E>
HashSet<A, H, E> union_(const HashSet<A, H, E>& a, const HashSet<A, H, E>& b) {
  return HashSet<A, H, E>(trievo::union_(a.asMap(), b.asMap()));
}
// ((empty ∪ s1) ∪ s2) … ∪ sn.
template <class A, class H, class E>
HashSet<A, H, E> unions(const std::vector<HashSet<A, H, E>>& ss) {
  HashSet<A, H, E> acc;
  for (const auto& s : ss) acc = hashset::union_(acc, s);
  return acc;
}
template <class A, class H, class E>
HashSet<A, H, E> difference(const HashSet<A, H, E>& a, const HashSet<A, H, E>& b) {
  return HashSet<A, H, E>(trievo::difference(a.asMap(), b.asMap()));
}
template <class A, class H, class E>
HashSet<A, H, E> intersection(const HashSet<A, H, E>& a, const HashSet<A, H, E>& b) {
  return HashSet<A, H, E>(trievo::intersection(a.asMap(), b.asMap()));
}
template <class A, class H, class E>
bool isSubsetOf(const HashSet<A, H, E>& a, const HashSet<A, H, E>& b) {
  return trievo::isSubmapOfBy([](const Unit&, const Unit&) { return true; }, a.asMap(), b.asMap());
}
// The images of the elements. The images are computed and hashed from the last element in
// trie order to the first, then inserted first to last, so of equal images in leaves the
// one of the element first in trie order is kept.
template <class H2 = void, class E2 = void, class A, class H, class E, class F>
auto map(F&& f, const HashSet<A, H, E>& s) {
  using B = std::decay_t<std::invoke_result_t<F&, const A&>>;
  using HH = std::conditional_t<std::is_void_v<H2>, DefaultHash<B>, H2>;
  using EE = std::conditional_t<std::is_void_v<E2>, DefaultEq<B>, E2>;
  std::vector<std::pair<Hash, B>> images;
  auto g = [&](const A& x, const Unit&) {
    B y = f(x);
    const Hash h = trievo::hash<HH>(y);
    images.emplace_back(h, std::move(y));
  };
  detail::forEachEntryReverse<A, Unit>(s.asMap().root().raw(), g);
  HashMap<B, Unit, HH, EE> acc;
  for (std::size_t i = images.size(); i-- > 0;) acc = trievo::insertPrime(images[i].first, images[i].second, unit, acc);
  return HashSet<B, HH, EE>(std::move(acc));
}
// The elements for which p holds; kept leaves and pairs are the input's own.
template <class A, class H, class E, class P>
HashSet<A, H, E> filter(P&& p, const HashSet<A, H, E>& s) {
  return HashSet<A, H, E>(trievo::filterWithKey([&p](const A& x, const Unit&) { return p(x); }, s.asMap()));
}
template <class A, class H, class E, class F, class Z>
Z foldr(F&& f, Z z, const HashSet<A, H, E>& s) {
  return trievo::foldrWithKey([&f](const A& x, const Unit&, Z acc) { return f(x, std::move(acc)); }, std::move(z), s.asMap());
}
template <class A, class H, class E, class F, class Z>
Z foldrPrime(F&& f, Z z, const HashSet<A, H, E>& s) {
  return hashset::foldr(std::forward<F>(f), std::move(z), s);
}
template <class A, class H, class E, class F, class Z>
Z foldl(F&& f, Z z, const HashSet<A, H, E>& s) {
  return trievo::foldlWithKey([&f](Z acc, const A& x, const Unit&) { return f(std::move(acc), x); }, std::move(z), s.asMap());
}
template <class A, class H, class E, class F, class Z>
Z foldlPrime(F&& f, Z z, const HashSet<A, H, E>& s) {
  return hashset::foldl(std::forward<F>(f), std::move(z), s);
}
// The elements in trie order.
template <class A, class H, class E>
std::vector<A> toList(const HashSet<A, H, E>& s) {
  return trievo::keys(s.asMap());
}
// Each element inserted in list order, as the persistent insertion would.
template <class H = void, class E = void, class A>
auto fromList(const std::vector<A>& xs) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<A>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<A>, E>;
  // The map under construction is held here alone, so every insertion writes in place
  // (the same set as persistent insertions give, without their copies and garbage).
  HashMap<A, Unit, HH, EE> acc;
  const Unit one{};
  trievo::detail::insertAllInPlace<HH, EE>(
      acc.rootRef(), xs.size(), [&](std::size_t i) -> const A& { return xs[i]; }, [&](std::size_t) -> const Unit& { return one; });
  return HashSet<A, HH, EE>(std::move(acc));
}
template <class H = void, class E = void, class N, class A>
auto fromListN(const N&, const std::vector<A>& xs) {
  return hashset::fromList<H, E>(xs);
}

// The printed form with the element list printed by sl (sp is not used).
template <class A, class H, class E, class SP, class SL>
void liftShowsPrec(SP&&, SL&& sl, int d, const HashSet<A, H, E>& s, platform::String& out) {
  platform::showParen(d > 10, out, [&] {
    platform::showString("fromList ", out);
    const std::vector<A> xs = hashset::toList(s);
    sl(std::span<const A>(xs.data(), xs.size()), out);
  });
}
template <class A, class H, class E, class SP, class SL>
void liftShowList(SP&& sp, SL&& sl, const std::vector<HashSet<A, H, E>>& ss, platform::String& out) {
  platform::showListWith(ss, out, [&](const HashSet<A, H, E>& s, platform::String& o) { hashset::liftShowsPrec(sp, sl, 0, s, o); });
}

// The reflection descriptors: "Data.HashSet.Internal.HashSet" with its one constructor
// "fromList".
const platform::DataType& hashSetDataType();
const platform::Constr& fromListConstr();

}  // namespace hashset

namespace detail {
[[noreturn]] void setGunfoldError();
platform::Name hashSetConName();
}  // namespace detail

using hashset::HashSet;
using hashset::HashSetTag;

}  // namespace trievo

namespace platform {

template <class A, class H, class E>
struct TagOf<trievo::HashSet<A, H, E>> {
  using type = trievo::HashSetTag;
  using elem = A;
};

template <class A, class H, class E>
struct Eq<trievo::HashSet<A, H, E>> : EqBase<trievo::HashSet<A, H, E>, Eq<trievo::HashSet<A, H, E>>> {
  static bool eq(const trievo::HashSet<A, H, E>& a, const trievo::HashSet<A, H, E>& b) {
    return trievo::equalKeys(E{}, a.asMap(), b.asMap());
  }
};
template <class A, class H, class E>
struct Ord<trievo::HashSet<A, H, E>> : OrdFromCompare<trievo::HashSet<A, H, E>, Ord<trievo::HashSet<A, H, E>>> {
  static Ordering compare(const trievo::HashSet<A, H, E>& a, const trievo::HashSet<A, H, E>& b) {
    return trievo::cmp([](const A& x, const A& y) { return Ord<A>::compare(x, y); },
                       [](const Unit&, const Unit&) { return Ordering::EQ; }, a.asMap(), b.asMap());
  }
};
template <class A, class H, class E>
struct Hashable<trievo::HashSet<A, H, E>> : HashableBase<trievo::HashSet<A, H, E>, Hashable<trievo::HashSet<A, H, E>>> {
  static Int hashWithSalt(Int s, const trievo::HashSet<A, H, E>& x) {
    return Hashable<trievo::HashMap<A, Unit, H, E>>::hashWithSalt(s, x.asMap());
  }
};
template <>
struct Eq1<trievo::HashSetTag> {
  template <class R, class A, class HA, class EA, class B, class HB, class EB>
  static bool liftEq(R&& r, const trievo::HashSet<A, HA, EA>& a, const trievo::HashSet<B, HB, EB>& b) {
    return trievo::equalKeys1(r, a.asMap(), b.asMap());
  }
};
template <>
struct Ord1<trievo::HashSetTag> {
  template <class C, class A, class HA, class EA, class B, class HB, class EB>
  static Ordering liftCompare(C&& c, const trievo::HashSet<A, HA, EA>& a, const trievo::HashSet<B, HB, EB>& b) {
    return trievo::cmp(c, [](const Unit&, const Unit&) { return Ordering::EQ; }, a.asMap(), b.asMap());
  }
};
template <>
struct Hashable1<trievo::HashSetTag> {
  template <class HF, class A, class H, class E>
  static Int liftHashWithSalt(HF&& h, Int s, const trievo::HashSet<A, H, E>& x) {
    return trievo::liftHashWithSalt2(h, [](Int salt, const Unit& u) { return Hashable<Unit>::hashWithSalt(salt, u); }, s, x.asMap());
  }
};

template <class A, class H, class E>
struct Semigroup<trievo::HashSet<A, H, E>> : SemigroupBase<trievo::HashSet<A, H, E>, Semigroup<trievo::HashSet<A, H, E>>> {
  using S = trievo::HashSet<A, H, E>;
  static S sappend(const S& a, const S& b) { return trievo::hashset::union_(a, b); }
  template <class N>
  static S stimes(const N& n, const S& s) {
    return stimesIdempotentMonoid(n, s);
  }
};
template <class A, class H, class E>
struct Monoid<trievo::HashSet<A, H, E>> : MonoidBase<trievo::HashSet<A, H, E>, Monoid<trievo::HashSet<A, H, E>>> {
  static trievo::HashSet<A, H, E> mempty() { return {}; }
};

template <Showable A, class H, class E>
struct Show<trievo::HashSet<A, H, E>> : ShowDefaults<trievo::HashSet<A, H, E>> {
  static void showsPrec(int d, const trievo::HashSet<A, H, E>& s, String& out) {
    trievo::hashset::liftShowsPrec(0, [](std::span<const A> xs, String& o) { Show<A>::showList(xs, o); }, d, s, out);
  }
};
template <Readable A, class H, class E>
struct Read<trievo::HashSet<A, H, E>> : ReadDefaults<trievo::HashSet<A, H, E>> {
  static ReadPrec<trievo::HashSet<A, H, E>> readPrec() {
    using namespace readprec;
    ReadPrec<trievo::HashSet<A, H, E>> body = expectP(Lexeme::ident("fromList")).then(step(Read<A>::readListPrec()).map([](const std::vector<A>& xs) {
      return trievo::hashset::fromList<H, E>(xs);
    }));
    return parens(prec(appPrec, body));
  }
};

template <HasTypeRep A, class H, class E>
struct Typeable<trievo::HashSet<A, H, E>> {
  static TypeRep typeRep() {
    static const TypeRep* con = new TypeRep(detail::cachedTyConRep(trievo::packageName, "Data.HashSet.Internal", "HashSet", 1));
    return mkTrApp(*con, platform::typeRep<A>());
  }
};

// One child: the element list in trie order; rebuilt through `fromList`.
template <class A, class H, class E>
struct Data<trievo::HashSet<A, H, E>> {
  using S = trievo::HashSet<A, H, E>;
  static const DataType& dataTypeOf() { return trievo::hashset::hashSetDataType(); }
  // The cast through a one-parameter type constructor: present when it is `HashSet`.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, S>> dataCast1(F&& f) {
    return gcast1<S, TTag, C, A>(f);
  }
  static Constr toConstr(const S&) { return trievo::hashset::fromListConstr(); }
  template <class U, class F>
  static std::vector<U> gmapQ(const S& s, F&& f) {
    std::vector<U> out;
    out.push_back(f(trievo::hashset::toList(s)));
    return out;
  }
  template <class U, class F>
  static U gmapQi(std::size_t i, const S& s, F&& f) {
    if (i != 0) error(texts::gmapQiOutOfRange);
    return f(trievo::hashset::toList(s));
  }
  template <class F>
  static S gmapT(const S& s, F&& f) {
    std::vector<A> xs = f(trievo::hashset::toList(s));
    return trievo::hashset::fromList<H, E>(xs);
  }
  template <class R, class Combine, class F>
  static R gmapQl(const S& s, Combine&& combine, R z, F&& f) {
    return combine(std::move(z), f(trievo::hashset::toList(s)));
  }
  template <class R, class Combine, class F>
  static R gmapQr(const S& s, Combine&& combine, R z, F&& f) {
    return combine(f(trievo::hashset::toList(s)), std::move(z));
  }
  template <class Kf>
  static S gunfold(const Constr& c, Kf&& k) {
    if (c.index() != 1) trievo::detail::setGunfoldError();
    std::vector<A> xs = k(std::type_identity<std::vector<A>>{});
    return trievo::hashset::fromList<H, E>(xs);
  }
};

template <class A, class H, class E>
struct NFData<trievo::HashSet<A, H, E>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial;
  static void rnf(const trievo::HashSet<A, H, E>& s) { NFData<trievo::HashMap<A, Unit, H, E>>::rnf(s.asMap()); }
};
template <>
struct NFData1<trievo::HashSetTag> {
  template <class R, class A, class H, class E>
  static void liftRnf(R&& r, const trievo::HashSet<A, H, E>& s) {
    trievo::liftRnf2(r, [](const Unit&) {}, s.asMap());
  }
};

// `HashSet` applied to the lifted map.
template <Liftable A, class H, class E>
struct Lift<trievo::HashSet<A, H, E>> : LiftDefaults<trievo::HashSet<A, H, E>> {
  static Q<Exp> lift(const trievo::HashSet<A, H, E>& s) {
    return applyLifted(ConE{trievo::detail::hashSetConName()}, {Lift<trievo::HashMap<A, Unit, H, E>>::lift(s.asMap())});
  }
};
template <Evaluable A, class H, class E>
struct EvalExp<trievo::HashSet<A, H, E>> {
  static trievo::HashSet<A, H, E> eval(const Exp& e) {
    detail::Spine s = detail::applicationSpine(e);
    if (!detail::spineIs(s, trievo::detail::hashSetConName(), 1)) detail::evalMismatch("HashSet m", e);
    return trievo::HashSet<A, H, E>(EvalExp<trievo::HashMap<A, Unit, H, E>>::eval(s.args[0]));
  }
};

template <>
struct Foldable<trievo::HashSetTag> : FoldableBase<trievo::HashSetTag, Foldable<trievo::HashSetTag>> {
  template <class A, class H, class E>
  using S = trievo::HashSet<A, H, E>;

  template <class A, class H, class E>
  static A fold(const S<A, H, E>& s) {
    return trievo::foldMapWithKey([](const A& x, const Unit&) { return x; }, s.asMap());
  }
  template <class Fn, class A, class H, class E>
  static auto foldMap(Fn&& f, const S<A, H, E>& s) {
    return trievo::foldMapWithKey([&f](const A& x, const Unit&) { return f(x); }, s.asMap());
  }
  template <class Fn, class A, class H, class E>
  static auto foldMapPrime(Fn&& f, const S<A, H, E>& s) {
    using R = ResultOf<Fn&, const A&>;
    return trievo::hashset::foldl([&f](R acc, const A& x) { return Semigroup<R>::sappend(acc, f(x)); }, Monoid<R>::mempty(), s);
  }
  template <class Fn, class B, class A, class H, class E>
  static B foldr(Fn&& f, B z, const S<A, H, E>& s) {
    return trievo::hashset::foldr(f, std::move(z), s);
  }
  template <class Fn, class B, class A, class H, class E>
  static B foldrPrime(Fn&& f, B z, const S<A, H, E>& s) {
    return trievo::hashset::foldr(f, std::move(z), s);
  }
  template <class Fn, class B, class A, class H, class E>
  static B foldl(Fn&& f, B z, const S<A, H, E>& s) {
    return trievo::hashset::foldl(f, std::move(z), s);
  }
  template <class Fn, class B, class A, class H, class E>
  static B foldlPrime(Fn&& f, B z, const S<A, H, E>& s) {
    return trievo::hashset::foldl(f, std::move(z), s);
  }
  template <class Fn, class A, class H, class E>
  static A foldr1(Fn&& f, const S<A, H, E>& s) {
    std::optional<A> acc =
        trievo::hashset::foldr([&f](const A& x, std::optional<A> r) { return std::optional<A>(r ? f(x, *r) : x); }, std::optional<A>(), s);
    if (!acc) error("foldr1: empty structure");
    return std::move(*acc);
  }
  template <class Fn, class A, class H, class E>
  static A foldl1(Fn&& f, const S<A, H, E>& s) {
    std::optional<A> acc =
        trievo::hashset::foldl([&f](std::optional<A> a, const A& x) { return std::optional<A>(a ? f(*a, x) : x); }, std::optional<A>(), s);
    if (!acc) error("foldl1: empty structure");
    return std::move(*acc);
  }
  template <class A, class H, class E>
  static std::vector<A> toList(const S<A, H, E>& s) {
    return trievo::hashset::toList(s);
  }
  template <class A, class H, class E>
  static bool null(const S<A, H, E>& s) {
    return trievo::hashset::null(s);
  }
  template <class A, class H, class E>
  static std::size_t length(const S<A, H, E>& s) {
    return static_cast<std::size_t>(trievo::hashset::size(s));
  }
  // x == e with x the left operand, walking the elements (no hashing).
  template <class X, class A, class H, class E>
  static bool elem(const X& x, const S<A, H, E>& s) {
    bool found = false;
    auto visit = [&](const A& e, const Unit&) { return !(found = Eq<A>::eq(x, e)); };
    trievo::detail::walkEntries<A, Unit>(s.asMap().root().raw(), visit);
    return found;
  }
  template <class A, class H, class E>
  static A maximum(const S<A, H, E>& s) {
    std::optional<A> acc = trievo::hashset::foldl(
        [](std::optional<A> a, const A& x) { return std::optional<A>(a ? Ord<A>::max(*a, x) : x); }, std::optional<A>(), s);
    if (!acc) error("maximum: empty structure");
    return std::move(*acc);
  }
  template <class A, class H, class E>
  static A minimum(const S<A, H, E>& s) {
    std::optional<A> acc = trievo::hashset::foldl(
        [](std::optional<A> a, const A& x) { return std::optional<A>(a ? Ord<A>::min(*a, x) : x); }, std::optional<A>(), s);
    if (!acc) error("minimum: empty structure");
    return std::move(*acc);
  }
  template <class A, class H, class E>
  static A sum(const S<A, H, E>& s) {
    return trievo::hashset::foldl([](A acc, const A& x) { return acc + x; }, A(0), s);
  }
  template <class A, class H, class E>
  static A product(const S<A, H, E>& s) {
    return trievo::hashset::foldl([](A acc, const A& x) { return acc * x; }, A(1), s);
  }
  template <class A, class H, class E, class Visit>
  static void walk(const S<A, H, E>& s, Visit&& visit) {
    auto g = [&visit](const A& x, const Unit&) { return static_cast<bool>(visit(x)); };
    trievo::detail::walkEntries<A, Unit>(s.asMap().root().raw(), g);
  }
};

}  // namespace platform
