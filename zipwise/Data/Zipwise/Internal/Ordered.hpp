/*
 * Pairs up and splits `Seq` and `std::map` containers. The work sits in eager helpers in `detail`:
 * the sequence ones index two vectors side by side, the map ones walk two iterators in step under
 * the left map's comparison. The specialisations are thin: they turn a `Seq` into vectors and
 * back, or adapt the caller's function to the helpers' key-taking form, and inherit any other
 * member from the base they name.
 */
#pragma once
// Alignment of the ordered containers: the sequence `Seq` (by position, the longer one's
// tail standing alone) and the ordered map `std::map` (by key; integer maps are the maps
// over `Int`). A map alignment holds every key of either map once, in ascending order:
// `This` for a key of the left map only, `That` for the right only, `These` for both.
// Results are computed when the operation runs.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <bothy/Data/These/Combinators.hpp>
#include <platform/Data/Seq.hpp>
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>

namespace zipwise {

// ---- Seq ----

namespace detail {
// Position by position; past the shorter side, the longer one's elements alone.
template <class Fn, class VA, class VB>
auto alignVectors(Fn& f, const VA& xs, const VB& ys) {
  using A = typename VA::value_type;
  using B = typename VB::value_type;
  using T = These<A, B>;
  using C = ResultOf<Fn&, const T&>;
  std::vector<C> out;
  // With xs of 3 and ys of 1 (n = 3, m = 1), position 0 becomes a pair, positions 1 and 2 become
  // `This`, and the last loop, starting at 3, does nothing. At most one of the two tail loops
  // runs, and f is called once per position in order.
  const std::size_t n = xs.size(), m = ys.size();
  out.reserve(std::max(n, m));
  for (std::size_t i = 0; i < std::min(n, m); ++i) out.push_back(f(T(xs[i], ys[i])));
  for (std::size_t i = m; i < n; ++i) out.push_back(f(T::mkThis(xs[i])));
  for (std::size_t i = n; i < m; ++i) out.push_back(f(T::mkThat(ys[i])));
  return out;
}
template <class Fn, class VA, class VB>
auto zipVectors(Fn& f, const VA& xs, const VB& ys) {
  using C = ResultOf<Fn&, const typename VA::value_type&, const typename VB::value_type&>;
  std::vector<C> out;
  // An empty side gives an empty result without calling f.
  const std::size_t n = std::min(xs.size(), ys.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(f(xs[i], ys[i]));
  return out;
}
template <class Fn, class VC>
auto unzipVector(Fn& f, const VC& xs) {
  using P = ResultOf<Fn&, const typename VC::value_type&>;
  std::pair<std::vector<typename P::first_type>, std::vector<typename P::second_type>> out;
  out.first.reserve(xs.size());
  out.second.reserve(xs.size());
  for (const auto& x : xs) {
    P p = f(x);
    out.first.push_back(std::move(p.first));
    out.second.push_back(std::move(p.second));
  }
  return out;
}
}  // namespace detail

template <>
struct Zipwise<platform::SeqTag> : ZipwiseBase<platform::SeqTag, Zipwise<platform::SeqTag>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& f, const platform::Seq<A>& xs, const platform::Seq<B>& ys) {
    // f is a named reference and goes on as an lvalue, so the caller's own callable is run, not a
    // copy. A temporary from `toVector` lives until this statement ends, which covers the whole
    // eager walk.
    auto v = detail::alignVectors(f, xs.toVector(), ys.toVector());
    return platform::Seq<typename decltype(v)::value_type>::fromList(std::move(v));
  }
};
template <>
struct Align<platform::SeqTag> : AlignBase<platform::SeqTag, Align<platform::SeqTag>> {
  template <class A>
  static platform::Seq<A> nil() {
    return {};
  }
};
template <>
struct Zip<platform::SeqTag> : ZipBase<platform::SeqTag, Zip<platform::SeqTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& f, const platform::Seq<A>& xs, const platform::Seq<B>& ys) {
    auto v = detail::zipVectors(f, xs.toVector(), ys.toVector());
    return platform::Seq<typename decltype(v)::value_type>::fromList(std::move(v));
  }
};
template <>
struct Unzip<platform::SeqTag> : UnzipBase<platform::SeqTag, Unzip<platform::SeqTag>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& f, const platform::Seq<C>& xs) {
    auto [a, b] = detail::unzipVector(f, xs.toVector());
    return std::pair(platform::Seq<typename decltype(a)::value_type>::fromList(std::move(a)),
                     platform::Seq<typename decltype(b)::value_type>::fromList(std::move(b)));
  }
};
template <>
struct ZipwiseWithIndex<platform::SeqTag> : ZipwiseWithIndexBase<platform::SeqTag, ZipwiseWithIndex<platform::SeqTag>> {};
template <>
struct ZipWithIndex<platform::SeqTag> : ZipWithIndexBase<platform::SeqTag, ZipWithIndex<platform::SeqTag>> {};

// ---- Ordered maps ----

namespace detail {
// The merge of two maps, one pass in ascending key order under the map's comparison.
template <class Fn, class K, class A, class B, class Cmp>
auto mergeMaps(Fn& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
  using T = These<A, B>;
  using C = ResultOf<Fn&, const K&, const T&>;
  // The result takes over the left map's comparison object, so a comparison that carries state
  // keeps sorting the same way. Both inputs must be sorted alike under it; the walk relies on
  // that.
  std::map<K, C, Cmp> out(m.key_comp());
  auto i = m.begin();
  auto j = n.begin();
  // `key_comp` returns by value; binding it to a const reference keeps that object alive for the
  // whole walk.
  const Cmp& lt = m.key_comp();
  while (i != m.end() || j != n.end()) {
    // The end tests come first so that no end iterator is read: past this branch j is valid, and
    // past the next one both are. Keys {1, 3} against {3, 4} give 1 as `This`, 3 as a pair and 4
    // as `That`.
    if (j == n.end() || (i != m.end() && lt(i->first, j->first))) {
      // Keys arrive in ascending order, so each belongs just before end() and the hint makes the
      // insertion amortised constant.
      out.emplace_hint(out.end(), i->first, f(i->first, T::mkThis(i->second)));
      ++i;
    } else if (i == m.end() || lt(j->first, i->first)) {
      out.emplace_hint(out.end(), j->first, f(j->first, T::mkThat(j->second)));
      ++j;
    } else {
      // Neither key is less, so they count as equal; the left map's key is kept, and both sides
      // must step or the key would be met again.
      out.emplace_hint(out.end(), i->first, f(i->first, T(i->second, j->second)));
      ++i;
      ++j;
    }
  }
  return out;
}
template <class Fn, class K, class A, class B, class Cmp>
auto intersectMaps(Fn& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
  using C = ResultOf<Fn&, const K&, const A&, const B&>;
  std::map<K, C, Cmp> out(m.key_comp());
  auto j = n.begin();
  const Cmp& lt = m.key_comp();
  // j only moves forward, past keys below k. With {2, 5, 7} against {5, 6}: 2 finds 5 and is
  // skipped, 5 matches, 7 runs j to the end and stops the loop, since no later key can match
  // either.
  for (const auto& [k, a] : m) {
    while (j != n.end() && lt(j->first, k)) ++j;
    if (j == n.end()) break;
    if (!lt(k, j->first)) out.emplace_hint(out.end(), k, f(k, a, j->second));
  }
  return out;
}
// The keys whose value `sel` keeps, with the kept payload.
template <class W, class K, class V, class Cmp, class Sel>
std::map<K, W, Cmp> mapMaybe(const std::map<K, V, Cmp>& m, const Sel& sel) {
  std::map<K, W, Cmp> out(m.key_comp());
  for (const auto& [k, v] : m) {
    std::optional<W> w = sel(v);
    if (w) out.emplace_hint(out.end(), k, std::move(*w));
  }
  return out;
}
}  // namespace detail

template <class K>
struct Zipwise<platform::MapTag<K>> : ZipwiseBase<platform::MapTag<K>, Zipwise<platform::MapTag<K>>> {
  template <class Fn, class A, class B, class Cmp>
  static auto alignWith(Fn&& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
    // Drops the key the helper passes. f can be held by reference because `mergeMaps` finishes
    // before this function returns.
    auto g = [&f](const K&, const These<A, B>& t) { return f(t); };
    return detail::mergeMaps(g, m, n);
  }
};
template <class K>
struct Align<platform::MapTag<K>> : AlignBase<platform::MapTag<K>, Align<platform::MapTag<K>>> {
  // Uses the default comparison, so this map cannot be aligned directly with one of another `Cmp`:
  // both arguments must agree on that type.
  template <class A>
  static std::map<K, A> nil() {
    return {};
  }
};
template <class K>
struct Unalign<platform::MapTag<K>> : UnalignBase<platform::MapTag<K>, Unalign<platform::MapTag<K>>> {
  template <class A, class B, class Cmp>
  static auto unalign(const std::map<K, These<A, B>, Cmp>& p) {
    // Two separate passes over p. A key goes to the first map when `justHere` gives a value and to
    // the second when `justThere` does, so one key may appear in both.
    return std::pair(detail::mapMaybe<A>(p, [](const These<A, B>& t) { return bothy::justHere(t); }),
                     detail::mapMaybe<B>(p, [](const These<A, B>& t) { return bothy::justThere(t); }));
  }
};
template <class K>
struct Zip<platform::MapTag<K>> : ZipBase<platform::MapTag<K>, Zip<platform::MapTag<K>>> {
  template <class Fn, class A, class B, class Cmp>
  static auto zipWith(Fn&& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
    auto g = [&f](const K&, const A& a, const B& b) { return f(a, b); };
    return detail::intersectMaps(g, m, n);
  }
};
template <class K>
struct Unzip<platform::MapTag<K>> : UnzipBase<platform::MapTag<K>, Unzip<platform::MapTag<K>>> {
  // f runs once per value; both sides select from the one mapped map.
  template <class Fn, class C, class Cmp>
  static auto unzipWith(Fn&& f, const std::map<K, C, Cmp>& p) {
    using P = ResultOf<Fn&, const C&>;
    std::map<K, typename P::first_type, Cmp> as(p.key_comp());
    std::map<K, typename P::second_type, Cmp> bs(p.key_comp());
    for (const auto& [k, c] : p) {
      // v is a local pair, so each half can be moved into its own map under the same key.
      P v = f(c);
      as.emplace_hint(as.end(), k, std::move(v.first));
      bs.emplace_hint(bs.end(), k, std::move(v.second));
    }
    return std::pair(std::move(as), std::move(bs));
  }
};
template <class K>
struct ZipwiseWithIndex<platform::MapTag<K>> : ZipwiseWithIndexBase<platform::MapTag<K>, ZipwiseWithIndex<platform::MapTag<K>>> {
  template <class Fn, class A, class B, class Cmp>
  static auto ialignWith(Fn&& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
    return detail::mergeMaps(f, m, n);
  }
};
template <class K>
struct ZipWithIndex<platform::MapTag<K>> : ZipWithIndexBase<platform::MapTag<K>, ZipWithIndex<platform::MapTag<K>>> {
  template <class Fn, class A, class B, class Cmp>
  static auto izipWith(Fn&& f, const std::map<K, A, Cmp>& m, const std::map<K, B, Cmp>& n) {
    return detail::intersectMaps(f, m, n);
  }
};

}  // namespace zipwise
