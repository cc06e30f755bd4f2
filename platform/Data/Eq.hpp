#pragma once
// Equality as a trait. `Eq<T>` has the two slots `eq` (==) and `ne` (/=), each defaulting to
// the negation of the other; an instance gives at least one of them. Types with `==` get
// an instance that calls it; the standard containers compare their elements through the
// elements' own trait, so a type with an equality of its own keeps it inside containers.
#include <concepts>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Kind.hpp>

namespace platform {

template <class T>
struct Eq {};

template <class T, class Self>
struct EqBase {
  static constexpr bool isInstance = true;
  static bool eq(const T& a, const T& b, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::ne(a, b, detail::DefaultSlot{}); },
                  "an Eq instance must define eq or ne");
    return !Self::ne(a, b);
  }
  static bool ne(const T& a, const T& b, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::eq(a, b, detail::DefaultSlot{}); },
                  "an Eq instance must define eq or ne");
    return !Self::eq(a, b);
  }
};

// True when the instance exists and gives at least one of its two operations.
template <class T>
concept EqInstance = Eq<T>::isInstance && (!requires(const T& a) { Eq<T>::eq(a, a, detail::DefaultSlot{}); } ||
                                           !requires(const T& a) { Eq<T>::ne(a, a, detail::DefaultSlot{}); });

template <class T>
  requires std::equality_comparable<T>
struct Eq<T> : EqBase<T, Eq<T>> {
  static bool eq(const T& a, const T& b) { return a == b; }
  static bool ne(const T& a, const T& b) { return a != b; }
};

template <class T>
bool eq(const T& a, const T& b) {
  return Eq<T>::eq(a, b);
}
template <class T>
bool ne(const T& a, const T& b) {
  return Eq<T>::ne(a, b);
}

namespace detail {
template <class It, class Cmp>
bool rangesEqual(It a, It aEnd, It b, It bEnd, Cmp cmp) {
  for (; a != aEnd && b != bEnd; ++a, ++b)
    if (!cmp(*a, *b)) return false;
  return a == aEnd && b == bEnd;
}
}  // namespace detail

template <class A>
struct Eq<std::vector<A>> : EqBase<std::vector<A>, Eq<std::vector<A>>> {
  static bool eq(const std::vector<A>& a, const std::vector<A>& b) {
    return a.size() == b.size() &&
           detail::rangesEqual(a.begin(), a.end(), b.begin(), b.end(), [](const A& x, const A& y) { return Eq<A>::eq(x, y); });
  }
};
template <class A>
struct Eq<std::optional<A>> : EqBase<std::optional<A>, Eq<std::optional<A>>> {
  static bool eq(const std::optional<A>& a, const std::optional<A>& b) {
    if (!a || !b) return !a && !b;
    return Eq<A>::eq(*a, *b);
  }
};
template <class A, class B>
struct Eq<std::pair<A, B>> : EqBase<std::pair<A, B>, Eq<std::pair<A, B>>> {
  static bool eq(const std::pair<A, B>& a, const std::pair<A, B>& b) {
    return Eq<A>::eq(a.first, b.first) && Eq<B>::eq(a.second, b.second);
  }
};
template <class... A>
struct Eq<std::tuple<A...>> : EqBase<std::tuple<A...>, Eq<std::tuple<A...>>> {
  static bool eq(const std::tuple<A...>& a, const std::tuple<A...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (Eq<A>::eq(std::get<I>(a), std::get<I>(b)) && ...);
    }(std::index_sequence_for<A...>{});
  }
};
template <class K, class V, class C>
struct Eq<std::map<K, V, C>> : EqBase<std::map<K, V, C>, Eq<std::map<K, V, C>>> {
  static bool eq(const std::map<K, V, C>& a, const std::map<K, V, C>& b) {
    return a.size() == b.size() && detail::rangesEqual(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
             return Eq<K>::eq(x.first, y.first) && Eq<V>::eq(x.second, y.second);
           });
  }
};
template <class K, class C>
struct Eq<std::set<K, C>> : EqBase<std::set<K, C>, Eq<std::set<K, C>>> {
  static bool eq(const std::set<K, C>& a, const std::set<K, C>& b) {
    return a.size() == b.size() &&
           detail::rangesEqual(a.begin(), a.end(), b.begin(), b.end(), [](const K& x, const K& y) { return Eq<K>::eq(x, y); });
  }
};

template <class L, class R>
struct Eq<Either<L, R>> : EqBase<Either<L, R>, Eq<Either<L, R>>> {
  static bool eq(const Either<L, R>& a, const Either<L, R>& b) {
    if (a.isLeft() != b.isLeft()) return false;
    return a.isLeft() ? Eq<L>::eq(a.leftValue(), b.leftValue()) : Eq<R>::eq(a.rightValue(), b.rightValue());
  }
};

}  // namespace platform
