#pragma once
// The public plain minimum queue: no cached minimum or size, so `findMin` runs one
// extraction and `size` and `at` (`!!`) count by walking the spine. `break_` is `break`.
#include <heapra/BinomialQueue/Internals.hpp>

namespace heapra::detail {
[[noreturn]] void negativeIndex();
}  // namespace heapra::detail

namespace heapra::binomialqueue {

template <class O = void, class T>
T findMin(const MinQueue<T>& q) {
  auto m = getMin<O>(q);
  if (!m) heapra::detail::fail("Error: findMin called on empty queue");
  return std::move(*m);
}
template <class O = void, class T>
MinQueue<T> deleteMin(const MinQueue<T>& q) {
  auto v = minView<O>(q);
  return v ? std::move(v->second) : MinQueue<T>{};
}
template <class O = void, class T>
std::pair<T, MinQueue<T>> deleteFindMin(const MinQueue<T>& q) {
  auto v = minView<O>(q);
  if (!v) heapra::detail::fail("Error: deleteFindMin called on empty queue");
  return std::move(*v);
}
namespace detail {
// Element n of the ascending sequence once the count is known to exceed n.
template <class O, class T>
T nth(const MinQueue<T>& q, Int n) {
  MinQueue<T> cur = q;
  for (Int i = 0; i < n; ++i) cur = deleteMin<O>(cur);
  return findMin<O>(cur);
}
}  // namespace detail
template <class O = void, class T>
T at(const MinQueue<T>& q, Int n) {
  Int s = size(q);
  if (n < 0) heapra::detail::negativeIndex();
  if (n >= s) heapra::detail::fail("Data.Heapra.Min.!!: index too large");
  return detail::nth<O>(q, n);
}
template <class O = void, class T>
platform::List<T> take(Int n, const MinQueue<T>& q) {
  if (n <= 0) return platform::List<T>::nil();
  return toAscList<O>(q).take(static_cast<std::size_t>(n));
}
template <class O = void, class T>
MinQueue<T> drop(Int n, const MinQueue<T>& q) {
  MinQueue<T> cur = q;
  for (Int i = 0; i < n && !null(cur); ++i) cur = deleteMin<O>(cur);
  return cur;
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MinQueue<T>> span(P p, const MinQueue<T>& q) {
  std::vector<T> taken;
  MinQueue<T> cur = q;
  while (auto v = minView<O>(cur)) {
    if (!p(v->first)) break;
    taken.push_back(std::move(v->first));
    cur = std::move(v->second);
  }
  return {std::move(taken), std::move(cur)};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MinQueue<T>> break_(P p, const MinQueue<T>& q) {
  return span<O>([&](const T& x) { return !p(x); }, q);
}
template <class O = void, class T>
std::pair<std::vector<T>, MinQueue<T>> splitAt(Int n, const MinQueue<T>& q) {
  Int k = 0;
  return span<O>([&](const T&) { return k++ < n; }, q);
}
template <class O = void, class T, class P>
std::vector<T> takeWhile(P p, const MinQueue<T>& q) {
  return span<O>(std::move(p), q).first;
}
template <class O = void, class T, class P>
MinQueue<T> dropWhile(P p, const MinQueue<T>& q) {
  return span<O>(std::move(p), q).second;
}
template <class O = void, class T, class P>
MinQueue<T> filter(P p, const MinQueue<T>& q) {
  return mapMaybe<O>([&](const T& x) { return p(x) ? std::optional<T>(x) : std::nullopt; }, q);
}
template <class O = void, class T, class P>
std::pair<MinQueue<T>, MinQueue<T>> partition(P p, const MinQueue<T>& q) {
  return mapEither<O, O>([&](const T& x) { return p(x) ? platform::Either<T, T>::left(x) : platform::Either<T, T>::right(x); }, q);
}
// The images added with `insert` in reverse storage order (a right fold over it); f meets
// the elements in storage order, each image made before the fold of the rest.
template <class O = void, class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MinQueue<B> map(F f, const MinQueue<T>& q) {
  std::vector<B> ys;
  for (const T& x : toVectorU(q)) ys.push_back(f(x));
  MinQueue<B> out;
  for (std::size_t i = ys.size(); i-- > 0;) out = insert<OrderOr<O, B>>(std::move(ys[i]), std::move(out));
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

}  // namespace heapra::binomialqueue
