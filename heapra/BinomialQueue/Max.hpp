#pragma once
// The public plain maximum queue: the plain minimum queue under the reversed order.
// Prints nothing of its own (no instances); `at` (`!!`) has a message of its own.
#include <heapra/BinomialQueue/Min.hpp>
#include <heapra/Data/Heapra/Internals/Down.hpp>

namespace heapra::binomialqueue::max {

template <class O, class T>
using Rev = DownOrd<std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>>;

template <class T>
struct MaxQueue {
  MinQueue<T> queue;
};

template <class T>
MinQueue<T> unMaxQueue(const MaxQueue<T>& q) {
  return q.queue;
}
template <class T>
MaxQueue<T> empty() {
  return {};
}
template <class T>
bool null(const MaxQueue<T>& q) {
  return binomialqueue::null(q.queue);
}
template <class T>
Int size(const MaxQueue<T>& q) {
  return binomialqueue::size(q.queue);
}
template <class T>
MaxQueue<T> singleton(T x) {
  return {binomialqueue::singleton(std::move(x))};
}
template <class O = void, class T>
MaxQueue<T> insert(T x, const MaxQueue<T>& q) {
  return {binomialqueue::insert<Rev<O, T>>(std::move(x), q.queue)};
}
template <class O = void, class T>
MaxQueue<T> union_(const MaxQueue<T>& a, const MaxQueue<T>& b) {
  return {binomialqueue::union_<Rev<O, T>>(a.queue, b.queue)};
}
template <class O = void, class T>
MaxQueue<T> fromList(const std::vector<T>& xs) {
  return {binomialqueue::fromList<Rev<O, T>>(xs)};
}
template <class T>
MaxQueue<T> fromAscList(const std::vector<T>& xs) {
  return {binomialqueue::fromDescList(xs)};
}
template <class T>
MaxQueue<T> fromDescList(const std::vector<T>& xs) {
  return {binomialqueue::fromAscList(xs)};
}
template <class O = void, class T>
std::optional<T> getMax(const MaxQueue<T>& q) {
  return binomialqueue::getMin<Rev<O, T>>(q.queue);
}
template <class O = void, class T>
T findMax(const MaxQueue<T>& q) {
  auto m = getMax<O>(q);
  if (!m) heapra::detail::fail("Error: findMax called on empty queue");
  return std::move(*m);
}
template <class O = void, class T>
std::optional<std::pair<T, MaxQueue<T>>> maxView(const MaxQueue<T>& q) {
  auto v = binomialqueue::minView<Rev<O, T>>(q.queue);
  if (!v) return std::nullopt;
  return std::pair<T, MaxQueue<T>>(std::move(v->first), MaxQueue<T>{std::move(v->second)});
}
template <class O = void, class T>
MaxQueue<T> deleteMax(const MaxQueue<T>& q) {
  return {binomialqueue::deleteMin<Rev<O, T>>(q.queue)};
}
template <class O = void, class T>
std::pair<T, MaxQueue<T>> deleteFindMax(const MaxQueue<T>& q) {
  auto v = maxView<O>(q);
  if (!v) heapra::detail::fail("Error: deleteFindMax called on empty queue");
  return std::move(*v);
}
template <class O = void, class T>
T at(const MaxQueue<T>& q, Int n) {
  Int s = size(q);
  if (n < 0) heapra::detail::negativeIndex();
  if (n >= s) heapra::detail::fail("BinomialQueue.Max.!!: index too large");
  return binomialqueue::detail::nth<Rev<O, T>>(q.queue, n);
}
template <class O = void, class T>
platform::List<T> toDescList(const MaxQueue<T>& q) {
  return binomialqueue::toAscList<Rev<O, T>>(q.queue);
}
template <class O = void, class T>
platform::List<T> toAscList(const MaxQueue<T>& q) {
  return binomialqueue::toDescList<Rev<O, T>>(q.queue);
}
template <class O = void, class T>
platform::List<T> take(Int n, const MaxQueue<T>& q) {
  return binomialqueue::take<Rev<O, T>>(n, q.queue);
}
template <class O = void, class T>
MaxQueue<T> drop(Int n, const MaxQueue<T>& q) {
  return {binomialqueue::drop<Rev<O, T>>(n, q.queue)};
}
template <class O = void, class T, class P>
MaxQueue<T> dropWhile(P p, const MaxQueue<T>& q) {
  return {binomialqueue::dropWhile<Rev<O, T>>(std::move(p), q.queue)};
}
template <class O = void, class T, class P>
std::vector<T> takeWhile(P p, const MaxQueue<T>& q) {
  return binomialqueue::takeWhile<Rev<O, T>>(std::move(p), q.queue);
}
template <class O = void, class T, class P>
MaxQueue<T> filter(P p, const MaxQueue<T>& q) {
  return {binomialqueue::filter<Rev<O, T>>(std::move(p), q.queue)};
}
template <class O = void, class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MaxQueue<B> map(F f, const MaxQueue<T>& q) {
  return {binomialqueue::map<Rev<O, B>>(std::move(f), q.queue)};
}
template <class T>
platform::List<T> elemsU(const MaxQueue<T>& q) {
  return binomialqueue::toListU(q.queue);
}

}  // namespace heapra::binomialqueue::max
