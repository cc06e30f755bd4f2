#pragma once
// Ordering as a trait, with the seven slots in their fixed order: `compare`, `lt` (<),
// `le` (<=), `gt` (>), `ge` (>=), `max`, `min`. Equality is the superclass (`Eq<T>`).
//
// `OrdBase` supplies the usual defaults: `compare` from `eq` and `le`, every other slot
// from `compare` (x < y when compare x y is LT, x >= y when it is not LT, max x y is y
// when x <= y and x otherwise, min x y is x when x <= y and y otherwise); an instance gives
// `compare` or `le`. `OrdFromCompare` is the other table in use, built on `compare` alone
// with swapped arguments for `<` and `>=`: x < y when compare y x is GT, x >= y when
// compare y x is not GT, max x y is x when compare x y is GT and y otherwise, min x y is y
// when compare x y is GT and x otherwise. `max` and `min` return one of their arguments
// itself (a reference to it), never a copy.
//
// Types with `<=>` (or `<`) get an instance that uses the operators; the standard
// containers order lexicographically through their elements' trait.
#include <compare>
#include <concepts>

#include <platform/Data/Eq.hpp>
#include <platform/Data/Ord.hpp>

namespace platform {

template <class T>
struct Ord {};

template <class T, class Self>
struct OrdBase {
  static constexpr bool isInstance = true;
  static Ordering compare(const T& x, const T& y, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::le(x, y, detail::DefaultSlot{}); }, "an Ord instance must define compare or le");
    if (Eq<T>::eq(x, y)) return Ordering::EQ;
    return Self::le(x, y) ? Ordering::LT : Ordering::GT;
  }
  static bool lt(const T& x, const T& y, detail::DefaultSlot = {}) { return Self::compare(x, y) == Ordering::LT; }
  static bool le(const T& x, const T& y, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::compare(x, y, detail::DefaultSlot{}); }, "an Ord instance must define compare or le");
    return Self::compare(x, y) != Ordering::GT;
  }
  static bool gt(const T& x, const T& y, detail::DefaultSlot = {}) { return Self::compare(x, y) == Ordering::GT; }
  static bool ge(const T& x, const T& y, detail::DefaultSlot = {}) { return Self::compare(x, y) != Ordering::LT; }
  static const T& max(const T& x, const T& y, detail::DefaultSlot = {}) { return Self::le(x, y) ? y : x; }
  static const T& min(const T& x, const T& y, detail::DefaultSlot = {}) { return Self::le(x, y) ? x : y; }
};

template <class T, class Self>
struct OrdFromCompare {
  static constexpr bool isInstance = true;
  static Ordering compare(const T& x, const T& y, detail::DefaultSlot = {}) {
    static_assert(detail::alwaysFalse<Self>, "an OrdFromCompare instance must define compare");
    return Self::compare(x, y);
  }
  static bool lt(const T& x, const T& y) { return Self::compare(y, x) == Ordering::GT; }
  static bool le(const T& x, const T& y) { return Self::compare(x, y) != Ordering::GT; }
  static bool gt(const T& x, const T& y) { return Self::compare(x, y) == Ordering::GT; }
  static bool ge(const T& x, const T& y) { return Self::compare(y, x) != Ordering::GT; }
  static const T& max(const T& x, const T& y) { return Self::compare(x, y) == Ordering::GT ? x : y; }
  static const T& min(const T& x, const T& y) { return Self::compare(x, y) == Ordering::GT ? y : x; }
};

template <class T>
concept OrdInstance = Ord<T>::isInstance && (!requires(const T& a) { Ord<T>::compare(a, a, detail::DefaultSlot{}); } ||
                                             !requires(const T& a) { Ord<T>::le(a, a, detail::DefaultSlot{}); });

// Types with the built-in operators: `compare` is LT when x < y, EQ when x == y and GT
// otherwise (so an unordered floating-point pair compares GT); the other slots use the
// operators themselves.
template <class T>
  requires std::totally_ordered<T>
struct Ord<T> : OrdBase<T, Ord<T>> {
  static Ordering compare(const T& x, const T& y) {
    if constexpr (std::three_way_comparable<T, std::strong_ordering> || std::three_way_comparable<T, std::weak_ordering>) {
      if constexpr (!std::floating_point<T>) return toOrdering(std::weak_ordering(x <=> y));
    }
    return x < y ? Ordering::LT : x == y ? Ordering::EQ : Ordering::GT;
  }
  static bool lt(const T& x, const T& y) { return x < y; }
  static bool le(const T& x, const T& y) { return x <= y; }
  static bool gt(const T& x, const T& y) { return x > y; }
  static bool ge(const T& x, const T& y) { return x >= y; }
  static const T& max(const T& x, const T& y) { return x <= y ? y : x; }
  static const T& min(const T& x, const T& y) { return x <= y ? x : y; }
};

template <class T>
Ordering compare(const T& a, const T& b) {
  return Ord<T>::compare(a, b);
}

namespace detail {
template <class It, class Cmp>
Ordering compareRanges(It a, It aEnd, It b, It bEnd, Cmp cmp) {
  for (; a != aEnd && b != bEnd; ++a, ++b) {
    Ordering o = cmp(*a, *b);
    if (o != Ordering::EQ) return o;
  }
  if (a == aEnd) return b == bEnd ? Ordering::EQ : Ordering::LT;
  return Ordering::GT;
}
}  // namespace detail

template <class A>
struct Ord<std::vector<A>> : OrdBase<std::vector<A>, Ord<std::vector<A>>> {
  static Ordering compare(const std::vector<A>& a, const std::vector<A>& b) {
    return detail::compareRanges(a.begin(), a.end(), b.begin(), b.end(), [](const A& x, const A& y) { return Ord<A>::compare(x, y); });
  }
};
template <class A>
struct Ord<std::optional<A>> : OrdBase<std::optional<A>, Ord<std::optional<A>>> {
  static Ordering compare(const std::optional<A>& a, const std::optional<A>& b) {
    if (!a) return b ? Ordering::LT : Ordering::EQ;
    if (!b) return Ordering::GT;
    return Ord<A>::compare(*a, *b);
  }
};
template <class A, class B>
struct Ord<std::pair<A, B>> : OrdBase<std::pair<A, B>, Ord<std::pair<A, B>>> {
  static Ordering compare(const std::pair<A, B>& a, const std::pair<A, B>& b) {
    Ordering o = Ord<A>::compare(a.first, b.first);
    return o != Ordering::EQ ? o : Ord<B>::compare(a.second, b.second);
  }
};
template <class... A>
struct Ord<std::tuple<A...>> : OrdBase<std::tuple<A...>, Ord<std::tuple<A...>>> {
  static Ordering compare(const std::tuple<A...>& a, const std::tuple<A...>& b) {
    Ordering o = Ordering::EQ;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((o = Ord<A>::compare(std::get<I>(a), std::get<I>(b)), o == Ordering::EQ) && ...);
    }(std::index_sequence_for<A...>{});
    return o;
  }
};
template <class K, class V, class C>
struct Ord<std::map<K, V, C>> : OrdBase<std::map<K, V, C>, Ord<std::map<K, V, C>>> {
  static Ordering compare(const std::map<K, V, C>& a, const std::map<K, V, C>& b) {
    return detail::compareRanges(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      Ordering o = Ord<K>::compare(x.first, y.first);
      return o != Ordering::EQ ? o : Ord<V>::compare(x.second, y.second);
    });
  }
};
template <class K, class C>
struct Ord<std::set<K, C>> : OrdBase<std::set<K, C>, Ord<std::set<K, C>>> {
  static Ordering compare(const std::set<K, C>& a, const std::set<K, C>& b) {
    return detail::compareRanges(a.begin(), a.end(), b.begin(), b.end(), [](const K& x, const K& y) { return Ord<K>::compare(x, y); });
  }
};

// Every Left before every Right.
template <class L, class R>
struct Ord<Either<L, R>> : OrdBase<Either<L, R>, Ord<Either<L, R>>> {
  static Ordering compare(const Either<L, R>& a, const Either<L, R>& b) {
    if (a.isLeft() != b.isLeft()) return a.isLeft() ? Ordering::LT : Ordering::GT;
    return a.isLeft() ? Ord<L>::compare(a.leftValue(), b.leftValue()) : Ord<R>::compare(a.rightValue(), b.rightValue());
  }
};

}  // namespace platform
