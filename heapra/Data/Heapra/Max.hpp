/*
 * Puts a largest-first interface over heapra::MinQueue by unwrapping `queue`, calling the heapra
 * function with `Rev` as its order, and wrapping the result again. Because the order is reversed,
 * ascending and descending trade places on the way: a Desc operation here runs an Asc one there.
 * The order is a template argument of the calls and is not recorded in the queue, so a queue built
 * under one `O` must be used under that same `O` afterwards. The platform instances at the end
 * take no such argument and work under the default order.
 */
#pragma once
// The maximum queue of elements: the cached-minimum queue run under the reversed order
// `DownOrd<O>` of the element order `O` (default `platform::Ord<T>`). No element is
// wrapped or copied to change its type; ties break exactly as in the minimum queue, so of
// two equal elements the later inserted comes out first. Prints and reads as
// "fromDescList [..]". `at(q, n)` is `!!`.
#include <heapra/Data/Heapra/Internals/Down.hpp>
#include <heapra/Data/Heapra/Min.hpp>

namespace heapra::max {

// With the default order on integers, `Rev::le(7, 3)` evaluates `le(3, 7)`, which is true, so 7 is
// placed ahead of 3.
template <class O, class T>
using Rev = DownOrd<OrderOr<O, T>>;

template <class T>
struct MaxQueue {
  // `queue.minimum` therefore holds the greatest element under `O`, and is absent exactly when the
  // queue is empty.
  heapra::MinQueue<T> queue;  // the same elements, least under the reversed order first
};

template <class T>
MaxQueue<T> empty() {
  return {};
}
template <class T>
bool null(const MaxQueue<T>& q) {
  return heapra::null(q.queue);
}
template <class T>
Int size(const MaxQueue<T>& q) {
  return heapra::size(q.queue);
}
template <class T>
std::optional<T> getMax(const MaxQueue<T>& q) {
  return q.queue.minimum;
}
// The reference points into the cached slot of q, so it must not outlive q or be kept across a
// change to it; `getMax` returns its own copy instead.
template <class T>
const T& findMax(const MaxQueue<T>& q) {
  if (!q.queue.minimum) heapra::detail::fail("Error: findMax called on empty queue");
  return *q.queue.minimum;
}
template <class T>
MaxQueue<T> singleton(T x) {
  return {heapra::singleton(std::move(x))};
}
// With 3 cached, inserting 5 tests `O::le(3, 5)`: 5 becomes the cached maximum and 3 moves into
// the rest. Inserting 2 leaves 3 cached and adds 2 to the rest.
template <class O = void, class T>
MaxQueue<T> insert(T x, MaxQueue<T> q) {
  return {heapra::insert<Rev<O, T>>(std::move(x), std::move(q.queue))};
}
// When the two maxima are equal, the one of a stays cached and the one of b goes into the forest.
// If either queue is empty the other is returned unchanged.
template <class O = void, class T>
MaxQueue<T> union_(MaxQueue<T> a, MaxQueue<T> b) {
  return {heapra::union_<Rev<O, T>>(std::move(a.queue), std::move(b.queue))};
}
template <class O = void, class T>
MaxQueue<T> unions(const std::vector<MaxQueue<T>>& qs) {
  MaxQueue<T> acc;
  // Folding from the left keeps the earliest queue's maximum on ties. q is const and so is copied
  // into the call, while the accumulator is moved.
  for (const auto& q : qs) acc = union_<O>(std::move(acc), q);
  return acc;
}
template <class O = void, class T>
MaxQueue<T> fromList(const std::vector<T>& xs) {
  return {heapra::fromList<Rev<O, T>>(xs)};
}
// The caller promises a non-decreasing list: each element becomes the new maximum.
template <class T>
MaxQueue<T> fromAscList(const std::vector<T>& xs) {
  // [1, 2, 3] is non-increasing under the reversed order, so the opposite-named builder fits. No
  // comparison is made: an unordered [3, 1] would leave 1 cached as the maximum.
  return {heapra::fromDescList(xs)};
}
// The caller promises a non-increasing list: the first element stays the maximum.
template <class T>
MaxQueue<T> fromDescList(const std::vector<T>& xs) {
  return {heapra::fromAscList(xs)};
}
// For a single element the second half is an empty queue; absence is reserved for an empty input.
template <class O = void, class T>
std::optional<std::pair<T, MaxQueue<T>>> maxView(MaxQueue<T> q) {
  auto v = heapra::minView<Rev<O, T>>(std::move(q.queue));
  if (!v) return std::nullopt;
  return std::pair<T, MaxQueue<T>>(std::move(v->first), MaxQueue<T>{std::move(v->second)});
}
template <class O = void, class T>
MaxQueue<T> deleteMax(MaxQueue<T> q) {
  return {heapra::deleteMin<Rev<O, T>>(std::move(q.queue))};
}
template <class O = void, class T>
std::pair<T, MaxQueue<T>> deleteFindMax(MaxQueue<T> q) {
  auto v = maxView<O>(std::move(q));
  if (!v) heapra::detail::fail("Error: deleteFindMax called on empty queue");
  return std::move(*v);
}
// `delete`: the queue without its maximum, absent for the empty queue.
template <class O = void, class T>
std::optional<MaxQueue<T>> delete_(const MaxQueue<T>& q) {
  // q is copied into `maxView`, so the caller's queue keeps its maximum.
  auto v = maxView<O>(q);
  if (!v) return std::nullopt;
  return std::move(v->second);
}
template <class O = void, class T>
T at(const MaxQueue<T>& q, Int n) {
  return heapra::at<Rev<O, T>>(q.queue, n);
}
// The first cell is the cached maximum, and each further cell costs one extraction when it is
// followed.
template <class O = void, class T>
platform::List<T> toDescList(const MaxQueue<T>& q) {
  return heapra::toAscList<Rev<O, T>>(q.queue);
}
template <class O = void, class T>
platform::List<T> toList(const MaxQueue<T>& q) {
  return toDescList<O>(q);
}
// Unlike `toDescList`, this extracts the whole queue before returning, since the smallest element
// comes out last.
template <class O = void, class T>
platform::List<T> toAscList(const MaxQueue<T>& q) {
  return heapra::toDescList<Rev<O, T>>(q.queue);
}
template <class O = void, class T>
platform::List<T> take(Int n, const MaxQueue<T>& q) {
  return heapra::take<Rev<O, T>>(n, q.queue);
}
template <class O = void, class T>
MaxQueue<T> drop(Int n, const MaxQueue<T>& q) {
  return {heapra::drop<Rev<O, T>>(n, q.queue)};
}
template <class O = void, class T>
std::pair<std::vector<T>, MaxQueue<T>> splitAt(Int n, const MaxQueue<T>& q) {
  auto [xs, r] = heapra::splitAt<Rev<O, T>>(n, q.queue);
  return {std::move(xs), MaxQueue<T>{std::move(r)}};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MaxQueue<T>> span(P p, const MaxQueue<T>& q) {
  auto [xs, r] = heapra::span<Rev<O, T>>(std::move(p), q.queue);
  return {std::move(xs), MaxQueue<T>{std::move(r)}};
}
template <class O = void, class T, class P>
std::pair<std::vector<T>, MaxQueue<T>> break_(P p, const MaxQueue<T>& q) {
  // The lambda refers to the local p, which is sound because `span` returns a finished vector and
  // queue that do not hold the predicate.
  return span<O>([&](const T& x) { return !p(x); }, q);
}
template <class O = void, class T, class P>
std::vector<T> takeWhile(P p, const MaxQueue<T>& q) {
  return heapra::takeWhile<Rev<O, T>>(std::move(p), q.queue);
}
template <class O = void, class T, class P>
MaxQueue<T> dropWhile(P p, const MaxQueue<T>& q) {
  return {heapra::dropWhile<Rev<O, T>>(std::move(p), q.queue)};
}
template <class O = void, class T, class P>
MaxQueue<T> filter(P p, const MaxQueue<T>& q) {
  return {heapra::filter<Rev<O, T>>(std::move(p), q.queue)};
}
template <class O = void, class T, class P>
std::pair<MaxQueue<T>, MaxQueue<T>> partition(P p, const MaxQueue<T>& q) {
  auto [a, b] = heapra::partition<Rev<O, T>>(std::move(p), q.queue);
  return {MaxQueue<T>{std::move(a)}, MaxQueue<T>{std::move(b)}};
}
// The order applies to the results, so a custom `O` must be able to compare B, not T. Negating {1,
// 5} gives {-1, -5} with maximum -1.
template <class O = void, class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MaxQueue<B> map(F f, const MaxQueue<T>& q) {
  return {heapra::map<Rev<O, B>>(std::move(f), q.queue)};
}
template <class O = void, class F, class T, class B = typename std::invoke_result_t<F&, const T&>::value_type>
MaxQueue<B> mapMaybe(F f, const MaxQueue<T>& q) {
  return {heapra::mapMaybe<Rev<O, B>>(std::move(f), q.queue)};
}
// f meets the cached maximum last, after the rest, whereas `mapMaybe` gives it the maximum first.
// `OL` orders the left results and `OR` the right ones.
template <class OL = void, class OR = void, class F, class T, class E = std::invoke_result_t<F&, const T&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MaxQueue<L>, MaxQueue<R>> mapEither(F f, const MaxQueue<T>& q) {
  auto [a, b] = heapra::mapEither<Rev<OL, L>, Rev<OR, R>>(std::move(f), q.queue);
  return {MaxQueue<L>{std::move(a)}, MaxQueue<R>{std::move(b)}};
}
// No comparison is made, so f must keep the order. Negating {1, 5} here would leave -5 cached
// although -1 is greater.
template <class F, class T>
auto mapU(F f, const MaxQueue<T>& q) {
  auto r = heapra::mapU(std::move(f), q.queue);
  // The new element type is read back from the optional that caches the mapped maximum.
  return MaxQueue<typename decltype(r.minimum)::value_type>{std::move(r)};
}
// Over {1, 2, 3} this computes f(3, f(2, f(1, z))). The elements are first gathered into a vector,
// so the full extraction cost is paid even if f ignores its accumulator.
template <class O = void, class T, class F, class Z>
Z foldrDesc(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldrAsc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldlDesc(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldlAsc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldrAsc(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldrDesc<Rev<O, T>>(f, std::move(z), q.queue);
}
template <class O = void, class T, class F, class Z>
Z foldlAsc(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldlDesc<Rev<O, T>>(f, std::move(z), q.queue);
}
// The unordered folds need no order trait: they visit the cached maximum, then the rest in storage
// order.
template <class T, class F, class Z>
Z foldrU(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldrU(f, std::move(z), q.queue);
}
template <class T, class F, class Z>
Z foldlU(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldlU(f, std::move(z), q.queue);
}
template <class T, class F, class Z>
Z foldlUPrime(F&& f, Z z, const MaxQueue<T>& q) {
  return heapra::foldlUPrime(f, std::move(z), q.queue);
}
// M cannot be deduced and must be named by the caller. For a monoid that is not commutative the
// result depends on how the forest is laid out.
template <class M, class T, class F>
M foldMapU(F&& f, const MaxQueue<T>& q) {
  return heapra::foldMapU<M>(f, q.queue);
}
template <class T>
platform::List<T> toListU(const MaxQueue<T>& q) {
  return heapra::toListU(q.queue);
}
template <class T>
platform::List<T> elemsU(const MaxQueue<T>& q) {
  return heapra::toListU(q.queue);
}
template <class T, class B>
B seqSpine(const MaxQueue<T>&, B b) {
  return b;
}

}  // namespace heapra::max

namespace platform {
template <class T>
struct Eq<heapra::max::MaxQueue<T>> : EqBase<heapra::max::MaxQueue<T>, Eq<heapra::max::MaxQueue<T>>> {
  // Queues of different sizes are unequal before any element is compared.
  static bool eq(const heapra::max::MaxQueue<T>& a, const heapra::max::MaxQueue<T>& b) {
    return heapra::equalQueues<heapra::max::Rev<void, T>>(a.queue, b.queue);
  }
};
template <class T>
struct Ord<heapra::max::MaxQueue<T>> : OrdBase<heapra::max::MaxQueue<T>, Ord<heapra::max::MaxQueue<T>>> {
  using Q = heapra::max::MaxQueue<T>;
  // The reversed order also governs whole queues: one with maximum 5 compares LT to one with
  // maximum 3. An empty queue is LT to a non-empty one.
  static Ordering compare(const Q& a, const Q& b) { return heapra::compareQueues<heapra::max::Rev<void, T>>(a.queue, b.queue); }
  static bool lt(const Q& a, const Q& b) { return compare(a, b) == Ordering::LT; }
  static bool le(const Q& a, const Q& b) { return compare(a, b) != Ordering::GT; }
  static bool gt(const Q& a, const Q& b) { return compare(a, b) == Ordering::GT; }
  static bool ge(const Q& a, const Q& b) { return le(b, a); }
  // On EQ `max` gives b and `min` gives a, so the two together still return both arguments. The
  // results are references to the arguments, not copies.
  static const Q& max(const Q& a, const Q& b) { return compare(a, b) == Ordering::GT ? a : b; }
  static const Q& min(const Q& a, const Q& b) { return compare(a, b) == Ordering::GT ? b : a; }
};
template <class T>
struct Semigroup<heapra::max::MaxQueue<T>> : SemigroupBase<heapra::max::MaxQueue<T>, Semigroup<heapra::max::MaxQueue<T>>> {
  // Both operands are copied into `union_` and stay intact.
  static heapra::max::MaxQueue<T> sappend(const heapra::max::MaxQueue<T>& a, const heapra::max::MaxQueue<T>& b) {
    return heapra::max::union_(a, b);
  }
  template <class N>
  static heapra::max::MaxQueue<T> stimes(const N& n, const heapra::max::MaxQueue<T>& q) {
    return stimesMonoid(n, q);
  }
};
template <class T>
struct Monoid<heapra::max::MaxQueue<T>> : MonoidBase<heapra::max::MaxQueue<T>, Monoid<heapra::max::MaxQueue<T>>> {
  static heapra::max::MaxQueue<T> mempty() { return {}; }
  static heapra::max::MaxQueue<T> mconcat(const std::vector<heapra::max::MaxQueue<T>>& qs) { return heapra::max::unions(qs); }
};
template <class T>
struct Show<heapra::max::MaxQueue<T>> : ShowDefaults<heapra::max::MaxQueue<T>> {
  static void showsPrec(int d, const heapra::max::MaxQueue<T>& q, String& out) {
    // Elements are written largest first, which is the sequence `fromDescList` requires when the
    // text is read back: {1, 3, 2} is listed as 3, 2, 1.
    heapra::detail::showPrefixed(d, "fromDescList ", heapra::ascVector<heapra::max::Rev<void, T>>(q.queue), out);
  }
};
template <class T>
struct Read<heapra::max::MaxQueue<T>> : ReadDefaults<heapra::max::MaxQueue<T>> {
  static ReadPrec<heapra::max::MaxQueue<T>> readPrec() {
    // Reading does not sort or compare, so the listed elements must already be non-increasing.
    return heapra::detail::readPrefixed<heapra::max::MaxQueue<T>, T>(
        "fromDescList", [](const std::vector<T>& xs) { return heapra::max::fromDescList(xs); });
  }
};
template <class T>
struct NFData<heapra::max::MaxQueue<T>> {
  static void rnf(const heapra::max::MaxQueue<T>& q) { platform::rnf(q.queue); }
};
}  // namespace platform
