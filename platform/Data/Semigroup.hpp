#pragma once
// The combination classes. `Semigroup<T>`: `sappend` (<>), `sconcat` (of a non-empty list,
// right-nested) and `stimes` (repetition, by repeated doubling; a count below 1 stops with
// "stimes: positive multiplier expected"); an instance gives `sappend`. `Monoid<T>`:
// `mempty`, `mappend` (the semigroup's combination) and `mconcat` (right-nested over a
// vector, ending with `mempty`); an instance gives `mempty`. The repetition helpers
// `stimesMonoid`, `stimesIdempotent` and `stimesIdempotentMonoid` serve instances whose
// repetition differs.
//
// Also here: the semigroup wrappers of this module, `Min`, `Max`, `semigroup::First`,
// `semigroup::Last`, `WrappedMonoid` and `Arg` (a value with a payload, compared on the
// value alone). `First` and `Last` share their names with the optional-keeping monoids, so
// each family lives in a nested namespace named after its module (`semigroup`, `monoid`).
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class T>
struct Semigroup {};
template <class T>
struct Monoid {};

template <class T, class Self>
struct SemigroupBase {
  static constexpr bool isInstance = true;
  static T sconcat(const NonEmpty<T>& xs) {
    if (xs.tail.empty()) return xs.head;
    T acc = xs.tail.back();
    for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = Self::sappend(xs.tail[i], acc);
    return Self::sappend(xs.head, acc);
  }
  template <class N>
  static T stimes(const N& n, const T& x) {
    if (!(N(0) < n)) error("stimes: positive multiplier expected");
    return repeatPositive(n, x);
  }
  // Repetition for a count known to be at least 1, by repeated doubling.
  template <class N>
  static T repeatPositive(N n, const T& x) {
    T base = x;
    while (n % N(2) == N(0)) {
      base = Self::sappend(base, base);
      n = n / N(2);
    }
    if (n == N(1)) return base;
    T acc = base;
    n = n / N(2);
    while (true) {
      base = Self::sappend(base, base);
      if (n % N(2) != N(0)) {
        acc = Self::sappend(base, acc);
        if (n == N(1)) return acc;
      }
      n = n / N(2);
    }
  }
};

template <class T, class Self>
struct MonoidBase {
  static constexpr bool isInstance = true;
  static T mappend(const T& a, const T& b) { return Semigroup<T>::sappend(a, b); }
  static T mconcat(const std::vector<T>& xs) {
    T acc = Self::mempty();
    for (std::size_t i = xs.size(); i-- > 0;) acc = Semigroup<T>::sappend(xs[i], acc);
    return acc;
  }
};

template <class T>
concept SemigroupInstance = Semigroup<T>::isInstance;
template <class T>
concept MonoidInstance = Monoid<T>::isInstance;

template <class T>
T sappend(const T& a, const T& b) {
  return Semigroup<T>::sappend(a, b);
}
template <class T>
T mempty() {
  return Monoid<T>::mempty();
}
template <class T>
T mconcat(const std::vector<T>& xs) {
  return Monoid<T>::mconcat(xs);
}
template <class N, class T>
T stimes(const N& n, const T& x) {
  return Semigroup<T>::stimes(n, x);
}

// Repetition for monoids: 0 gives mempty, a negative count stops with
// "stimesMonoid: negative multiplier".
template <class N, class T>
T stimesMonoid(const N& n, const T& x) {
  if (n < N(0)) error("stimesMonoid: negative multiplier");
  if (n == N(0)) return Monoid<T>::mempty();
  return Semigroup<T>::repeatPositive(n, x);
}
// Repetition of an idempotent combination: the value itself for any positive count.
template <class N, class T>
T stimesIdempotent(const N& n, const T& x) {
  if (!(N(0) < n)) error("stimesIdempotent: positive multiplier expected");
  return x;
}
template <class N, class T>
T stimesIdempotentMonoid(const N& n, const T& x) {
  if (n < N(0)) error("stimesIdempotentMonoid: negative multiplier");
  if (n == N(0)) return Monoid<T>::mempty();
  return x;
}

// Lists and strings concatenate.
template <class A>
struct Semigroup<std::vector<A>> : SemigroupBase<std::vector<A>, Semigroup<std::vector<A>>> {
  static std::vector<A> sappend(const std::vector<A>& a, const std::vector<A>& b) {
    std::vector<A> r;
    r.reserve(a.size() + b.size());
    r.insert(r.end(), a.begin(), a.end());
    r.insert(r.end(), b.begin(), b.end());
    return r;
  }
  // A left operand given as an rvalue is appended to in place, so a left-to-right
  // accumulation is linear.
  static std::vector<A> sappend(std::vector<A>&& a, const std::vector<A>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return std::move(a);
  }
  static std::vector<A> sconcat(const NonEmpty<std::vector<A>>& xs) {
    std::vector<A> r = xs.head;
    for (const auto& x : xs.tail) r.insert(r.end(), x.begin(), x.end());
    return r;
  }
  template <class N>
  static std::vector<A> stimes(const N& n, const std::vector<A>& x) {
    return stimesMonoid(n, x);
  }
};
template <class A>
struct Monoid<std::vector<A>> : MonoidBase<std::vector<A>, Monoid<std::vector<A>>> {
  static std::vector<A> mempty() { return {}; }
  static std::vector<A> mconcat(const std::vector<std::vector<A>>& xs) {
    std::vector<A> r;
    for (const auto& x : xs) r.insert(r.end(), x.begin(), x.end());
    return r;
  }
};
template <class C>
struct Semigroup<std::basic_string<C>> : SemigroupBase<std::basic_string<C>, Semigroup<std::basic_string<C>>> {
  static std::basic_string<C> sappend(const std::basic_string<C>& a, const std::basic_string<C>& b) { return a + b; }
  static std::basic_string<C> sappend(std::basic_string<C>&& a, const std::basic_string<C>& b) {
    a += b;
    return std::move(a);
  }
  template <class N>
  static std::basic_string<C> stimes(const N& n, const std::basic_string<C>& x) {
    return stimesMonoid(n, x);
  }
};
template <class C>
struct Monoid<std::basic_string<C>> : MonoidBase<std::basic_string<C>, Monoid<std::basic_string<C>>> {
  static std::basic_string<C> mempty() { return {}; }
};

template <class A>
struct Semigroup<NonEmpty<A>> : SemigroupBase<NonEmpty<A>, Semigroup<NonEmpty<A>>> {
  static NonEmpty<A> sappend(const NonEmpty<A>& a, const NonEmpty<A>& b) {
    NonEmpty<A> r = a;
    r.tail.reserve(a.tail.size() + b.size());
    r.tail.push_back(b.head);
    r.tail.insert(r.tail.end(), b.tail.begin(), b.tail.end());
    return r;
  }
};

// Optional values: Nothing is the identity, two present values combine.
template <class A>
struct Semigroup<std::optional<A>> : SemigroupBase<std::optional<A>, Semigroup<std::optional<A>>> {
  static std::optional<A> sappend(const std::optional<A>& a, const std::optional<A>& b) {
    if (!a) return b;
    if (!b) return a;
    return Semigroup<A>::sappend(*a, *b);
  }
  template <class N>
  static std::optional<A> stimes(const N& n, const std::optional<A>& x) {
    if (n < N(0)) error("stimes: Maybe, negative multiplier");
    if (n == N(0) || !x) return std::nullopt;
    return Semigroup<A>::stimes(n, *x);
  }
};
template <class A>
struct Monoid<std::optional<A>> : MonoidBase<std::optional<A>, Monoid<std::optional<A>>> {
  static std::optional<A> mempty() { return std::nullopt; }
};

// Orderings: the first that is not EQ.
template <>
struct Semigroup<Ordering> : SemigroupBase<Ordering, Semigroup<Ordering>> {
  static Ordering sappend(Ordering a, Ordering b) { return a == Ordering::EQ ? b : a; }
  template <class N>
  static Ordering stimes(const N& n, Ordering x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <>
struct Monoid<Ordering> : MonoidBase<Ordering, Monoid<Ordering>> {
  static Ordering mempty() { return Ordering::EQ; }
};

// Pairs and tuples combine component-wise.
template <class A, class B>
struct Semigroup<std::pair<A, B>> : SemigroupBase<std::pair<A, B>, Semigroup<std::pair<A, B>>> {
  static std::pair<A, B> sappend(const std::pair<A, B>& a, const std::pair<A, B>& b) {
    return {Semigroup<A>::sappend(a.first, b.first), Semigroup<B>::sappend(a.second, b.second)};
  }
};
template <class A, class B>
struct Monoid<std::pair<A, B>> : MonoidBase<std::pair<A, B>, Monoid<std::pair<A, B>>> {
  static std::pair<A, B> mempty() { return {Monoid<A>::mempty(), Monoid<B>::mempty()}; }
};
template <class... A>
struct Semigroup<std::tuple<A...>> : SemigroupBase<std::tuple<A...>, Semigroup<std::tuple<A...>>> {
  static std::tuple<A...> sappend(const std::tuple<A...>& a, const std::tuple<A...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<A...>(Semigroup<A>::sappend(std::get<I>(a), std::get<I>(b))...);
    }(std::index_sequence_for<A...>{});
  }
};
template <class... A>
struct Monoid<std::tuple<A...>> : MonoidBase<std::tuple<A...>, Monoid<std::tuple<A...>>> {
  static std::tuple<A...> mempty() { return std::tuple<A...>(Monoid<A>::mempty()...); }
};

// Ordered maps and sets: the left-biased union.
template <class K, class V, class C>
struct Semigroup<std::map<K, V, C>> : SemigroupBase<std::map<K, V, C>, Semigroup<std::map<K, V, C>>> {
  static std::map<K, V, C> sappend(const std::map<K, V, C>& a, const std::map<K, V, C>& b) {
    std::map<K, V, C> r = a;
    r.insert(b.begin(), b.end());
    return r;
  }
  template <class N>
  static std::map<K, V, C> stimes(const N& n, const std::map<K, V, C>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class K, class V, class C>
struct Monoid<std::map<K, V, C>> : MonoidBase<std::map<K, V, C>, Monoid<std::map<K, V, C>>> {
  static std::map<K, V, C> mempty() { return {}; }
};
template <class K, class C>
struct Semigroup<std::set<K, C>> : SemigroupBase<std::set<K, C>, Semigroup<std::set<K, C>>> {
  static std::set<K, C> sappend(const std::set<K, C>& a, const std::set<K, C>& b) {
    std::set<K, C> r = a;
    r.insert(b.begin(), b.end());
    return r;
  }
  template <class N>
  static std::set<K, C> stimes(const N& n, const std::set<K, C>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class K, class C>
struct Monoid<std::set<K, C>> : MonoidBase<std::set<K, C>, Monoid<std::set<K, C>>> {
  static std::set<K, C> mempty() { return {}; }
};

// ---- Semigroup wrappers ----

// The smaller (larger) of two values, by the element's ordering trait: `Min` keeps
// `min` a b, `Max` keeps `max` a b.
template <class A>
struct Min {
  A getMin;
  friend bool operator==(const Min&, const Min&) = default;
};
template <class A>
struct Max {
  A getMax;
  friend bool operator==(const Max&, const Max&) = default;
};
template <class A>
struct Semigroup<Min<A>> : SemigroupBase<Min<A>, Semigroup<Min<A>>> {
  static Min<A> sappend(const Min<A>& a, const Min<A>& b) { return {Ord<A>::min(a.getMin, b.getMin)}; }
  template <class N>
  static Min<A> stimes(const N& n, const Min<A>& x) {
    return stimesIdempotent(n, x);
  }
};
template <class A>
struct Semigroup<Max<A>> : SemigroupBase<Max<A>, Semigroup<Max<A>>> {
  static Max<A> sappend(const Max<A>& a, const Max<A>& b) { return {Ord<A>::max(a.getMax, b.getMax)}; }
  template <class N>
  static Max<A> stimes(const N& n, const Max<A>& x) {
    return stimesIdempotent(n, x);
  }
};
// A bounded element type gives the identities: the greatest value for Min, the least for Max.
template <class A>
  requires requires { std::numeric_limits<A>::max(); } && std::numeric_limits<A>::is_specialized
struct Monoid<Min<A>> : MonoidBase<Min<A>, Monoid<Min<A>>> {
  static Min<A> mempty() { return {std::numeric_limits<A>::max()}; }
};
template <class A>
  requires requires { std::numeric_limits<A>::lowest(); } && std::numeric_limits<A>::is_specialized
struct Monoid<Max<A>> : MonoidBase<Max<A>, Monoid<Max<A>>> {
  static Max<A> mempty() { return {std::numeric_limits<A>::lowest()}; }
};

namespace semigroup {
// The first (last) of two values; no identity.
template <class A>
struct First {
  A getFirst;
  friend bool operator==(const First&, const First&) = default;
};
template <class A>
struct Last {
  A getLast;
  friend bool operator==(const Last&, const Last&) = default;
};
}  // namespace semigroup

template <class A>
struct Semigroup<semigroup::First<A>> : SemigroupBase<semigroup::First<A>, Semigroup<semigroup::First<A>>> {
  static semigroup::First<A> sappend(const semigroup::First<A>& a, const semigroup::First<A>&) { return a; }
  template <class N>
  static semigroup::First<A> stimes(const N& n, const semigroup::First<A>& x) {
    return stimesIdempotent(n, x);
  }
};
template <class A>
struct Semigroup<semigroup::Last<A>> : SemigroupBase<semigroup::Last<A>, Semigroup<semigroup::Last<A>>> {
  static semigroup::Last<A> sappend(const semigroup::Last<A>&, const semigroup::Last<A>& b) { return b; }
  template <class N>
  static semigroup::Last<A> stimes(const N& n, const semigroup::Last<A>& x) {
    return stimesIdempotent(n, x);
  }
};

// A monoid seen as a semigroup.
template <class M>
struct WrappedMonoid {
  M unwrapMonoid;
  friend bool operator==(const WrappedMonoid&, const WrappedMonoid&) = default;
};
template <class M>
struct Semigroup<WrappedMonoid<M>> : SemigroupBase<WrappedMonoid<M>, Semigroup<WrappedMonoid<M>>> {
  static WrappedMonoid<M> sappend(const WrappedMonoid<M>& a, const WrappedMonoid<M>& b) {
    return {Monoid<M>::mappend(a.unwrapMonoid, b.unwrapMonoid)};
  }
};
template <class M>
struct Monoid<WrappedMonoid<M>> : MonoidBase<WrappedMonoid<M>, Monoid<WrappedMonoid<M>>> {
  static WrappedMonoid<M> mempty() { return {Monoid<M>::mempty()}; }
};

// `Arg a b`: a value a with a payload b; equality and ordering look at a alone, so
// `Min (Arg k v)` finds the payload of the least key.
template <class A, class B>
struct Arg {
  A key;
  B payload;
};
template <class A, class B>
struct Eq<Arg<A, B>> : EqBase<Arg<A, B>, Eq<Arg<A, B>>> {
  static bool eq(const Arg<A, B>& x, const Arg<A, B>& y) { return Eq<A>::eq(x.key, y.key); }
};
// `min` keeps the left argument unless the right key is smaller; `max` keeps the right
// argument unless the left key is larger.
template <class A, class B>
struct Ord<Arg<A, B>> : OrdBase<Arg<A, B>, Ord<Arg<A, B>>> {
  static Ordering compare(const Arg<A, B>& x, const Arg<A, B>& y) { return Ord<A>::compare(x.key, y.key); }
  static const Arg<A, B>& min(const Arg<A, B>& x, const Arg<A, B>& y) { return Ord<A>::le(x.key, y.key) ? x : y; }
  static const Arg<A, B>& max(const Arg<A, B>& x, const Arg<A, B>& y) { return Ord<A>::ge(x.key, y.key) ? x : y; }
};

template <Showable A>
struct Show<Min<A>> : ShowDefaults<Min<A>> {
  static void showsPrec(int d, const Min<A>& x, String& out) { showRecord(d, out, "Min", field("getMin", x.getMin)); }
};
template <Showable A>
struct Show<Max<A>> : ShowDefaults<Max<A>> {
  static void showsPrec(int d, const Max<A>& x, String& out) { showRecord(d, out, "Max", field("getMax", x.getMax)); }
};
template <Showable A>
struct Show<semigroup::First<A>> : ShowDefaults<semigroup::First<A>> {
  static void showsPrec(int d, const semigroup::First<A>& x, String& out) { showRecord(d, out, "First", field("getFirst", x.getFirst)); }
};
template <Showable A>
struct Show<semigroup::Last<A>> : ShowDefaults<semigroup::Last<A>> {
  static void showsPrec(int d, const semigroup::Last<A>& x, String& out) { showRecord(d, out, "Last", field("getLast", x.getLast)); }
};
template <Showable M>
struct Show<WrappedMonoid<M>> : ShowDefaults<WrappedMonoid<M>> {
  static void showsPrec(int d, const WrappedMonoid<M>& x, String& out) {
    showRecord(d, out, "WrapMonoid", field("unwrapMonoid", x.unwrapMonoid));
  }
};
template <Showable A, Showable B>
struct Show<Arg<A, B>> : ShowDefaults<Arg<A, B>> {
  static void showsPrec(int d, const Arg<A, B>& x, String& out) { showConstructor(d, out, "Arg", x.key, x.payload); }
};
// "x :| [y,z]", infix 5 (right-associative).
template <Showable A>
struct Show<NonEmpty<A>> : ShowDefaults<NonEmpty<A>> {
  static void showsPrec(int d, const NonEmpty<A>& x, String& out) {
    showInfix(d, out, x.head, ":|", Fixity{Associativity::RightAssociative, 5}, x.tail);
  }
};

}  // namespace platform
