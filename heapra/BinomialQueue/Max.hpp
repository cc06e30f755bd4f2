/*
 * Forwards each queue operation to the wrapped minimum queue, handing it a reversed order wherever
 * elements must be compared, so the least element there is the greatest here. The order is a
 * template argument of each call and is not part of the queue's type. All ordered calls on one
 * queue, and all queues merged together, must therefore use the same order, because a mismatch
 * still compiles. Queues are taken by const reference, and changed ones come back as new values.
 */
#pragma once
// The public plain maximum queue: the plain minimum queue under the reversed order.
// Prints nothing of its own (no instances); `at` (`!!`) has a message of its own.
#include <heapra/BinomialQueue/Min.hpp>
#include <heapra/Data/Heapra/Internals/Down.hpp>

namespace heapra::binomialqueue::max {

// Picks the order to reverse: void stands for the element type's own platform::Ord, anything else
// is used as given. Rev<void, int> is DownOrd<platform::Ord<int>>.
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
// Takes no order argument, so the caller must pass a list already sorted under the order used in
// later calls. The names cross over because 1, 2, 3 ascends normally but descends once reversed.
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
  // The optional is dereferenced right after this, so the code relies on fail not returning.
  if (!m) heapra::detail::fail("Error: findMax called on empty queue");
  return std::move(*m);
}
template <class O = void, class T>
std::optional<std::pair<T, MaxQueue<T>>> maxView(const MaxQueue<T>& q) {
  auto v = binomialqueue::minView<Rev<O, T>>(q.queue);
  if (!v) return std::nullopt;
  // The remainder comes back as a minimum queue and is wrapped again, so callers can keep taking
  // maxima from it.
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
// Indexes by rank from the greatest, starting at 0. With 3, 9 and 5 stored, index 0 gives 9 and 2
// gives 3, while 3 fails because it equals the size. On an empty queue every index fails, and a
// negative one gets the negative-index error since that test runs first.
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
// The predicate meets elements from the greatest down. For 9, 5, 3 and the test x > 4, the queue
// left holds only 3.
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
// O orders the results, not the inputs: a custom order must compare B, even when T is another
// type. The decay lets f return a reference while the new queue still stores plain values.
template <class O = void, class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MaxQueue<B> map(F f, const MaxQueue<T>& q) {
  return {binomialqueue::map<Rev<O, B>>(std::move(f), q.queue)};
}
template <class O = void, class T>
MaxQueue<T> unions(const std::vector<MaxQueue<T>>& qs) {
  // Starting from an empty queue makes an empty vector yield an empty queue.
  MaxQueue<T> acc;
  for (const auto& q : qs) acc = union_<O>(acc, q);
  return acc;
}
template <class O = void, class T>
platform::List<T> toList(const MaxQueue<T>& q) {
  return toDescList<O>(q);
}
template <class O = void, class T>
std::pair<std::vector<T>, MaxQueue<T>> splitAt(Int n, const MaxQueue<T>& q) {
  auto [xs, r] = binomialqueue::splitAt<Rev<O, T>>(n, q.queue);
  return {std::move(xs), MaxQueue<T>{std::move(r)}};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MaxQueue<T>> span(P p, const MaxQueue<T>& q) {
  auto [xs, r] = binomialqueue::span<Rev<O, T>>(std::move(p), q.queue);
  return {std::move(xs), MaxQueue<T>{std::move(r)}};
}
// Reuses span with the predicate negated, so the prefix ends at the first element that satisfies
// p. For 9, 5, 3 and the test x < 6, the prefix is 9 and the queue keeps 5 and 3.
template <class O = void, class T, class P>
std::pair<std::vector<T>, MaxQueue<T>> break_(P p, const MaxQueue<T>& q) {
  return span<O>([&](const T& x) { return !p(x); }, q);
}
template <class O = void, class T, class P>
std::pair<MaxQueue<T>, MaxQueue<T>> partition(P p, const MaxQueue<T>& q) {
  auto [a, b] = binomialqueue::partition<Rev<O, T>>(std::move(p), q.queue);
  return {MaxQueue<T>{std::move(a)}, MaxQueue<T>{std::move(b)}};
}
// f must return its optional by value, since a reference type has no nested value_type and the
// template would not match. As in map, O orders B.
template <class O = void, class F, class T, class B = typename std::invoke_result_t<F&, const T&>::value_type>
MaxQueue<B> mapMaybe(F f, const MaxQueue<T>& q) {
  return {binomialqueue::mapMaybe<Rev<O, B>>(std::move(f), q.queue)};
}
// The two result queues may hold different types, so each has its own order: OL compares L and OR
// compares R.
template <class OL = void, class OR = void, class F, class T, class E = std::invoke_result_t<F&, const T&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MaxQueue<L>, MaxQueue<R>> mapEither(F f, const MaxQueue<T>& q) {
  auto [a, b] = binomialqueue::mapEither<Rev<OL, L>, Rev<OR, R>>(std::move(f), q.queue);
  return {MaxQueue<L>{std::move(a)}, MaxQueue<R>{std::move(b)}};
}
// Ordered folds: descending is the minimum queue's ascending order under the reversal.
template <class O = void, class T, class F, class Z>
Z foldrDesc(F&& f, Z z, const MaxQueue<T>& q) {
  return binomialqueue::foldrAsc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldlDesc(F&& f, Z z, const MaxQueue<T>& q) {
  return binomialqueue::foldlAsc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldrAsc(F&& f, Z z, const MaxQueue<T>& q) {
  // Only the element order is mirrored; a right fold stays a right fold.
  return binomialqueue::foldrDesc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldlAsc(F&& f, Z z, const MaxQueue<T>& q) {
  return binomialqueue::foldlDesc<Rev<O, T>>(f, std::move(z), q.queue);
}
// Unordered access, in the forest's storage order.
template <class T, class F, class Z>
Z foldrU(F&& f, Z z, const MaxQueue<T>& q) {
  // No order is passed, as nothing is compared. The result can depend on how the forest was built
  // unless f is insensitive to order.
  return binomialqueue::foldrU(f, std::move(z), q.queue);
}
template <class T, class F, class Z>
Z foldlU(F&& f, Z z, const MaxQueue<T>& q) {
  return binomialqueue::foldlU(f, std::move(z), q.queue);
}
template <class T, class F, class Z>
Z foldlUPrime(F&& f, Z z, const MaxQueue<T>& q) {
  return binomialqueue::foldlUPrime(f, std::move(z), q.queue);
}
// M comes first because it cannot be deduced from the arguments and the caller has to name it.
template <class M, class T, class F>
M foldMapU(F&& f, const MaxQueue<T>& q) {
  return binomialqueue::foldMapU<M>(f, q.queue);
}
template <class T>
platform::List<T> toListU(const MaxQueue<T>& q) {
  return binomialqueue::toListU(q.queue);
}
template <class T>
platform::List<T> elemsU(const MaxQueue<T>& q) {
  return binomialqueue::toListU(q.queue);
}
template <class T, class B>
B seqSpine(const MaxQueue<T>& q, B b) {
  return binomialqueue::seqSpineF(q.queue.forest, std::move(b));
}

}  // namespace heapra::binomialqueue::max
