#pragma once
// Deep evaluation. `NFData<T>::rnf(x)` evaluates x completely: no work for plain values
// (everything here is already evaluated), a walk over containers whose elements have work
// to do, and forcing for the platform's deferred cells (their instances live with them).
// `trivial` tells a container that it may skip the walk. `deepseq(a, b)` evaluates a and
// gives b; `force(x)` evaluates x and gives it back; `rwhnf` evaluates to the outermost
// constructor only (nothing to do for a value). `NFData1<F>::liftRnf(r, fa)` walks an
// applied constructor with r for its elements.
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List/NonEmpty.hpp>

namespace platform {

template <class T>
struct NFData {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = true;
  static void rnf(const T&) noexcept {}
};

template <class T>
void rnf(const T& x) {
  NFData<T>::rnf(x);
}
template <class A, class B>
B&& deepseq(const A& a, B&& b) {
  NFData<A>::rnf(a);
  return std::forward<B>(b);
}
template <class T>
T&& force(T&& x) {
  NFData<std::remove_cvref_t<T>>::rnf(x);
  return std::forward<T>(x);
}
template <class T>
void rwhnf(const T&) noexcept {}

namespace detail {
template <class It>
void rnfRange(It first, It last) {
  using E = std::remove_cvref_t<decltype(*first)>;
  if constexpr (!NFData<E>::trivial)
    for (; first != last; ++first) NFData<E>::rnf(*first);
}
}  // namespace detail

template <class A>
struct NFData<std::vector<A>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial;
  static void rnf(const std::vector<A>& xs) { detail::rnfRange(xs.begin(), xs.end()); }
};
template <class A>
struct NFData<NonEmpty<A>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial;
  static void rnf(const NonEmpty<A>& xs) {
    NFData<A>::rnf(xs.head);
    detail::rnfRange(xs.tail.begin(), xs.tail.end());
  }
};
template <class A>
struct NFData<std::optional<A>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial;
  static void rnf(const std::optional<A>& m) {
    if (m) NFData<A>::rnf(*m);
  }
};
template <class L, class R>
struct NFData<Either<L, R>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<L>::trivial && NFData<R>::trivial;
  static void rnf(const Either<L, R>& e) {
    if (e.isLeft()) NFData<L>::rnf(e.leftValue());
    else NFData<R>::rnf(e.rightValue());
  }
};
template <class A, class B>
struct NFData<std::pair<A, B>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<A>::trivial && NFData<B>::trivial;
  static void rnf(const std::pair<A, B>& p) {
    NFData<A>::rnf(p.first);
    NFData<B>::rnf(p.second);
  }
};
template <class... A>
struct NFData<std::tuple<A...>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = (NFData<A>::trivial && ...);
  static void rnf(const std::tuple<A...>& t) {
    std::apply([](const auto&... x) { (NFData<std::remove_cvref_t<decltype(x)>>::rnf(x), ...); }, t);
  }
};
template <class K, class V, class C>
struct NFData<std::map<K, V, C>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<K>::trivial && NFData<V>::trivial;
  static void rnf(const std::map<K, V, C>& m) {
    if constexpr (!trivial)
      for (const auto& [k, v] : m) {
        NFData<K>::rnf(k);
        NFData<V>::rnf(v);
      }
  }
};
template <class K, class C>
struct NFData<std::set<K, C>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<K>::trivial;
  static void rnf(const std::set<K, C>& s) { detail::rnfRange(s.begin(), s.end()); }
};

// A deferred cell: forced, then its value evaluated.
template <class T>
struct NFData<Lazy<T>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = false;
  static void rnf(const Lazy<T>& l) { NFData<T>::rnf(l.force()); }
};

// ---- Lifted forms ----
template <class F>
struct NFData1 {};
template <>
struct NFData1<VectorTag> {
  template <class R, class A>
  static void liftRnf(R&& r, const std::vector<A>& xs) {
    for (const A& x : xs) r(x);
  }
};
template <>
struct NFData1<MaybeTag> {
  template <class R, class A>
  static void liftRnf(R&& r, const std::optional<A>& m) {
    if (m) r(*m);
  }
};
template <class FA, class R>
void liftRnf(R&& r, const FA& fa) {
  NFData1<tagOf<FA>>::liftRnf(std::forward<R>(r), fa);
}
template <class P>
struct NFData2 {};
template <>
struct NFData2<Pair2Tag> {
  template <class R1, class R2, class A, class B>
  static void liftRnf2(R1&& r1, R2&& r2, const std::pair<A, B>& p) {
    r1(p.first);
    r2(p.second);
  }
};
template <>
struct NFData2<Either2Tag> {
  template <class R1, class R2, class A, class B>
  static void liftRnf2(R1&& r1, R2&& r2, const Either<A, B>& e) {
    if (e.isLeft()) r1(e.leftValue());
    else r2(e.rightValue());
  }
};

}  // namespace platform
