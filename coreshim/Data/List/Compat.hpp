#pragma once
// List additions over the platform's on-demand lists: safe indexing (`atMaybe`, the `!?`
// operator), `unsnoc`, `compareLength`, and the non-empty prefixes and suffixes. Each walks
// only as many cells as its answer needs, so the first three work on endless lists.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Ord.hpp>

namespace coreshim {

using platform::Int;
using platform::Lazy;
using platform::List;
using platform::NonEmpty;
using platform::Ordering;

// The element at index n (`!?`): absent for a negative index (the list is not examined) or
// past the end; at most n + 1 cells are examined.
template <class T>
std::optional<T> atMaybe(const List<T>& xs, Int n) {
  if (n < 0) return std::nullopt;
  List<T> cur = xs;
  for (;;) {
    if (cur.null()) return std::nullopt;
    if (n == 0) return cur.head();
    cur = cur.tail();
    --n;
  }
}

namespace detail {
// All elements but the last, on demand: the first k need k + 1 cells.
template <class T>
List<T> initOf(List<T> xs) {
  return List<T>::delay([xs]() {
    List<T> rest = xs.tail();
    if (rest.null()) return List<T>::nil();
    return List<T>::cons(xs.head(), initOf(rest));
  });
}
}  // namespace detail

// Absent for the empty list; otherwise at once the pair (all elements but the last, the
// last), each part on demand: the initial part is produced cell by cell, the last element
// walks the whole list when it is forced.
template <class T>
std::optional<std::pair<List<T>, Lazy<T>>> unsnoc(const List<T>& xs) {
  if (xs.null()) return std::nullopt;
  Lazy<T> last = Lazy<T>::delay([xs]() {
    List<T> cur = xs;
    for (List<T> next = cur.tail(); !next.null(); next = next.tail()) cur = next;
    return cur.head();
  });
  return std::pair<List<T>, Lazy<T>>(detail::initOf(xs), std::move(last));
}

// The list's length compared with n: GT for a negative n without examining the list; at
// most n + 1 cells are examined, so an endless list gives GT.
template <class T>
Ordering compareLength(const List<T>& xs, Int n) {
  if (n < 0) return Ordering::GT;
  List<T> cur = xs;
  for (;;) {
    if (cur.null()) return n > 0 ? Ordering::LT : Ordering::EQ;
    if (n <= 0) return Ordering::GT;
    cur = cur.tail();
    --n;
  }
}

// The non-empty prefixes, shortest first, on demand: the head followed by each prefix of the
// tail in the order `inits` gives them (each prefix is a finite value).
template <class T>
List<NonEmpty<T>> inits1(const List<T>& xs) {
  return List<NonEmpty<T>>::delay([xs]() {
    if (xs.null()) return List<NonEmpty<T>>::nil();
    return platform::inits(xs.tail()).map([x = xs.head()](const List<T>& p) { return NonEmpty<T>(x, p.toVector()); });
  });
}

namespace detail {
// The non-empty suffixes of the elements of all from position k on.
template <class T>
List<NonEmpty<T>> tails1From(std::shared_ptr<const std::vector<T>> all, std::size_t k) {
  if (k == all->size()) return List<NonEmpty<T>>::nil();
  return List<NonEmpty<T>>::delay([all = std::move(all), k]() {
    const auto at = all->begin() + static_cast<std::ptrdiff_t>(k);
    return List<NonEmpty<T>>::cons(NonEmpty<T>(*at, std::vector<T>(at + 1, all->end())), tails1From(all, k + 1));
  });
}
}  // namespace detail

// The non-empty suffixes, longest first. A non-empty list holds its tail as a finite vector,
// so each suffix needs the rest of the list: the list must be finite. The first suffix
// reads the list into one vector, which every later suffix copies its elements from.
template <class T>
List<NonEmpty<T>> tails1(const List<T>& xs) {
  return List<NonEmpty<T>>::delay([xs]() {
    return detail::tails1From(std::make_shared<const std::vector<T>>(xs.toVector()), 0);
  });
}

}  // namespace coreshim
