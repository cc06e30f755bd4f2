#pragma once
// The public minimum queue of elements with a cached minimum and size: the operations of
// `Data/Heapra/Internals.hpp` and the partial queries, prefixes, splits, filters and maps
// over the ascending sequence (the cached minimum, then one extraction per element).
// `at(q, n)` is the index operator `!!`; `break_` is `break`; `MinCons` is the pattern `:<`.
#include <heapra/Data/Heapra/Internals.hpp>

namespace heapra {

namespace detail {
[[noreturn]] void negativeIndex();
}  // namespace detail

// The pattern `Empty`: building gives the empty queue, `matchEmpty` matches exactly it.
template <class T>
MinQueue<T> Empty() {
  return {};
}
template <class T>
bool matchEmpty(const MinQueue<T>& q) {
  return q.size == 0;
}
// The pattern `:<`, here `MinCons`: building x :< q is `insert` x q (it compares);
// `matchMinCons` matches a non-empty queue, binding its minimum and the remaining queue
// (as `minView`), and does not match the empty queue.
template <class O = void, class T>
MinQueue<T> MinCons(T x, MinQueue<T> q) {
  return insert<O>(std::move(x), std::move(q));
}
template <class O = void, class T>
std::optional<std::pair<T, MinQueue<T>>> matchMinCons(MinQueue<T> q) {
  return minView<O>(std::move(q));
}

template <class T>
const T& findMin(const MinQueue<T>& q) {
  if (!q.minimum) detail::fail("Error: findMin called on empty queue");
  return *q.minimum;
}
// The queue without its minimum, updated in place (no pair of minimum and queue is built).
template <class O = void, class T>
MinQueue<T> deleteMin(MinQueue<T> q) {
  if (!q.minimum) return q;
  auto e = binomialqueue::forest::findAndExtractMin<OrderOr<O, T>>(std::move(q.rest.forest));
  if (!e) return MinQueue<T>{};
  q.size -= 1;
  q.minimum.emplace(std::move(e->minimum));
  q.rest.forest = std::move(e->rest);
  return q;
}
template <class O = void, class T>
std::pair<T, MinQueue<T>> deleteFindMin(MinQueue<T> q) {
  auto v = minView<O>(std::move(q));
  if (!v) detail::fail("Error: deleteFindMin called on empty queue");
  return std::move(*v);
}
// Element n of the ascending sequence (`!!`), after exactly n extractions.
template <class O = void, class T>
T at(const MinQueue<T>& q, Int n) {
  if (n < 0) detail::negativeIndex();
  if (n >= q.size) detail::fail("Data.Heapra.Min.!!: index too large");
  MinQueue<T> cur = q;
  for (Int i = 0; i < n; ++i) cur = deleteMin<O>(std::move(cur));
  return *cur.minimum;
}
// The first n elements of the ascending sequence, extracted as the list is followed.
template <class O = void, class T>
platform::List<T> take(Int n, const MinQueue<T>& q) {
  using Or = OrderOr<O, T>;
  if (n <= 0 || !q.minimum) return platform::List<T>::nil();
  return toAscList<Or>(q).take(static_cast<std::size_t>(n));
}
template <class O = void, class T>
MinQueue<T> drop(Int n, const MinQueue<T>& q) {
  if (n <= 0) return q;
  MinQueue<T> cur = q;
  for (Int i = 0; i < n && cur.minimum; ++i) cur = deleteMin<O>(std::move(cur));
  return cur;
}
template <class O = void, class T>
std::pair<std::vector<T>, MinQueue<T>> splitAt(Int n, const MinQueue<T>& q) {
  std::vector<T> taken;
  MinQueue<T> cur = q;
  for (Int i = 0; i < n && cur.minimum; ++i) {
    taken.push_back(*cur.minimum);
    cur = deleteMin<O>(std::move(cur));
  }
  return {std::move(taken), std::move(cur)};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MinQueue<T>> span(P p, const MinQueue<T>& q) {
  std::vector<T> taken;
  MinQueue<T> cur = q;
  while (cur.minimum && p(*cur.minimum)) {
    taken.push_back(*cur.minimum);
    cur = deleteMin<O>(std::move(cur));
  }
  return {std::move(taken), std::move(cur)};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MinQueue<T>> break_(P p, const MinQueue<T>& q) {
  return span<O>([&](const T& x) { return !p(x); }, q);
}
template <class O = void, class T, class P>
std::vector<T> takeWhile(P p, const MinQueue<T>& q) {
  return span<O>(std::move(p), q).first;
}
template <class O = void, class T, class P>
MinQueue<T> dropWhile(P p, const MinQueue<T>& q) {
  MinQueue<T> cur = q;
  while (cur.minimum && p(*cur.minimum)) cur = deleteMin<O>(std::move(cur));
  return cur;
}
template <class O = void, class T, class P>
MinQueue<T> filter(P p, const MinQueue<T>& q) {
  return mapMaybe<O>([&](const T& x) { return p(x) ? std::optional<T>(x) : std::nullopt; }, q);
}
template <class O = void, class T, class P>
std::pair<MinQueue<T>, MinQueue<T>> partition(P p, const MinQueue<T>& q) {
  return mapEither<O, O>([&](const T& x) { return p(x) ? platform::Either<T, T>::left(x) : platform::Either<T, T>::right(x); }, q);
}
// The images, each inserted under the result type's order: a right fold over the storage
// order, so f meets the elements in storage order (each image is made before the fold of
// the rest), while the images go in from the last stored element back to the cached
// minimum; of equal least images the one stored first ends up cached.
template <class O = void, class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MinQueue<B> map(F f, const MinQueue<T>& q) {
  std::vector<B> ys;
  ys.reserve(static_cast<std::size_t>(q.size));
  for (const T& x : toVectorU(q)) ys.push_back(f(x));
  MinQueue<B> out;
  for (std::size_t i = ys.size(); i-- > 0;) out = insert<O>(std::move(ys[i]), std::move(out));
  return out;
}
template <class O = void, class T>
platform::List<T> toList(const MinQueue<T>& q) {
  return toAscList<O>(q);
}
template <class O = void, class T, class F, class Z>
Z foldlDesc(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldlFromBack(f, std::move(z), ascVector<O>(q));
}
template <class T>
platform::List<T> elemsU(const MinQueue<T>& q) {
  return toListU(q);
}

}  // namespace heapra
