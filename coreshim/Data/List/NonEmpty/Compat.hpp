#pragma once
// Non-empty list additions: permutations in the platform's order, sorting by a key, and
// length comparison. A non-empty list holds its tail as a vector, so results are built in
// full (n! lists for n elements).
#include <algorithm>
#include <numeric>
#include <vector>

#include <coreshim/Data/List/Compat.hpp>
#include <platform/Data/OrdClass.hpp>

namespace coreshim {

namespace detail {
// perms(T, I): for each p of I and then of the permutations of I after I itself, t inserted
// before each element of p in turn, followed by the rest of T; then perms(rest of T, t : I).
template <class T>
void perms(const std::vector<T>& ts, std::size_t from, std::vector<T> is, std::vector<std::vector<T>>& out) {
  while (from < ts.size()) {
    const T& t = ts[from];
    std::vector<std::vector<T>> sources{is};
    perms(is, 0, {}, sources);
    for (const std::vector<T>& p : sources) {
      for (std::size_t j = 0; j < p.size(); ++j) {
        std::vector<T> r(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(j));
        r.push_back(t);
        r.insert(r.end(), p.begin() + static_cast<std::ptrdiff_t>(j), p.end());
        r.insert(r.end(), ts.begin() + static_cast<std::ptrdiff_t>(from + 1), ts.end());
        out.push_back(std::move(r));
      }
    }
    is.insert(is.begin(), t);
    ++from;
  }
}
}  // namespace detail

// Every arrangement of xs, xs itself first: for 1 2 3 the order is 1 2 3, 2 1 3, 3 2 1,
// 2 3 1, 3 1 2, 1 3 2.
template <class T>
NonEmpty<std::vector<T>> permutations(const std::vector<T>& xs) {
  std::vector<std::vector<T>> rest;
  detail::perms(xs, 0, {}, rest);
  return NonEmpty<std::vector<T>>(xs, std::move(rest));
}

template <class T>
NonEmpty<NonEmpty<T>> permutations1(const NonEmpty<T>& xs) {
  NonEmpty<std::vector<T>> all = permutations(xs.toVector());
  std::vector<NonEmpty<T>> tail;
  tail.reserve(all.tail.size());
  for (std::vector<T>& p : all.tail) tail.emplace_back(p.front(), std::vector<T>(p.begin() + 1, p.end()));
  return NonEmpty<NonEmpty<T>>(xs, std::move(tail));
}

// Sorted by key (each key computed once, by the key type's ordering); equal keys keep
// their order.
template <class K, class T>
NonEmpty<T> sortOn(K&& key, const NonEmpty<T>& xs) {
  using Key = std::decay_t<std::invoke_result_t<K&, const T&>>;
  std::vector<T> v = xs.toVector();
  std::vector<Key> keys;
  keys.reserve(v.size());
  for (const T& x : v) keys.push_back(key(x));
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return platform::Ord<Key>::compare(keys[a], keys[b]) == Ordering::LT;
  });
  std::vector<T> tail;
  tail.reserve(v.size() - 1);
  for (std::size_t i = 1; i < order.size(); ++i) tail.push_back(v[order[i]]);
  return NonEmpty<T>(v[order[0]], std::move(tail));
}

// The length compared with n: GT when n < 1, otherwise the tail against n - 1.
template <class T>
Ordering compareLength(const NonEmpty<T>& xs, Int n) {
  if (n < 1) return Ordering::GT;
  Int rest = static_cast<Int>(xs.tail.size());
  Int m = n - 1;
  return rest < m ? Ordering::LT : rest == m ? Ordering::EQ : Ordering::GT;
}

}  // namespace coreshim
