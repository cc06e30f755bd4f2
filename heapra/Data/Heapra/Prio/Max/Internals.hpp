/*
 * Calls are forwarded to the minimum queue's functions in `heapra::prio`, with `Rev<O, K>` passed
 * wherever keys must be compared, and the results are wrapped again. The order `O` is a template
 * argument of the call and is not recorded in the queue or its type, so a queue must be used with
 * the same `O` throughout its life. Functions without an `O` parameter compare nothing and rely on
 * the arrangement already there. Arguments are const references, and changed queues come back as
 * new values. The `platform` and `ordix` instances at the end use the default order, `O = void`,
 * so they suit queues built with that default.
 */
#pragma once
// The key/value maximum queue `MaxHeapra<K, V>`: the key/value minimum queue run under the
// reversed key order `DownOrd<O>`, so the cached pair has a greatest key and ties break as
// in the minimum queue. Visiting order is descending key order; prints and reads as
// "fromDescList [(k,v),…]". The index-aware instances take the key as index.
#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Prio/Min.hpp>

namespace heapra::prio::max {

// Turns the order chosen for `O` and `K` around, so that "least" for the minimum queue means
// "greatest" here. With keys 3 and 7, 7 comes first under `Rev` and is placed at the root. `K`
// must be the key type of the queue being built, which matters where keys change type, as in
// `mapKeys`.
template <class O, class K>
using Rev = DownOrd<OrderOr<O, K>>;

// An aggregate with one member, which is why the functions below can return `{prio::...}` and have
// the minimum queue wrapped directly.
template <class K, class V>
struct MaxHeapra {
  MinHeapra<K, V> heap;  // the same pairs, least under the reversed key order first
};

// `K` and `V` cannot be deduced here, so callers have to name them.
template <class K, class V>
MaxHeapra<K, V> empty() {
  return {};
}
template <class K, class V>
MaxHeapra<K, V> singleton(K k, V v) {
  return {prio::singleton(std::move(k), std::move(v))};
}
template <class K, class V>
bool null(const MaxHeapra<K, V>& q) {
  return prio::null(q.heap);
}
template <class K, class V>
Int size(const MaxHeapra<K, V>& q) {
  return prio::size(q.heap);
}
template <class O = void, class K, class V>
MaxHeapra<K, V> insert(K k, V v, const MaxHeapra<K, V>& q) {
  return {prio::insert<Rev<O, K>>(std::move(k), std::move(v), q.heap)};
}
template <class O = void, class K, class V>
MaxHeapra<K, V> union_(const MaxHeapra<K, V>& a, const MaxHeapra<K, V>& b) {
  return {prio::union_<Rev<O, K>>(a.heap, b.heap)};
}
template <class O = void, class K, class V>
MaxHeapra<K, V> unions(const std::vector<MaxHeapra<K, V>>& qs) {
  // Folds from the left, starting with an empty queue: for a, b, c the result is
  // union(union(union(empty, a), b), c). An empty vector gives the empty queue.
  MaxHeapra<K, V> acc;
  for (const auto& q : qs) acc = union_<O>(acc, q);
  return acc;
}
template <class O = void, class K, class V>
MaxHeapra<K, V> fromList(const std::vector<std::pair<K, V>>& xs) {
  // Pairs may come in any order, since the key order is passed along; `fromAscList` and
  // `fromDescList` below pass none.
  return {prio::fromList<Rev<O, K>>(xs)};
}
// Trusted orders, no comparison: ascending input makes its last pair the root,
// descending input its first.
template <class K, class V>
MaxHeapra<K, V> fromAscList(const std::vector<std::pair<K, V>>& xs) {
  // The names cross over because the order is reversed: keys 1, 5 ascend for the caller but
  // descend under `Rev`, so the pair with key 5 becomes the root. Input in another order is not
  // noticed, and `findMax` would then return a pair whose key is not the greatest.
  return {prio::fromDescList(xs)};
}
template <class K, class V>
MaxHeapra<K, V> fromDescList(const std::vector<std::pair<K, V>>& xs) {
  // Descending keys 5, 1 are ascending under `Rev`. `Read` also builds its queue through this
  // function.
  return {prio::fromAscList(xs)};
}
template <class K, class V>
std::optional<std::pair<K, V>> getMax(const MaxHeapra<K, V>& q) {
  // Needs no order, because the pair wanted is already at the root.
  return prio::getMin(q.heap);
}
// Returns a reference, not a copy, so the pair may be used only while the queue it came from is
// alive. Use `getMax` when an optional copy is preferred.
template <class K, class V>
const std::pair<K, V>& findMax(const MaxHeapra<K, V>& q) {
  // Tested here, ahead of `prio::findMin`, so that the error message names `findMax`.
  if (prio::null(q.heap)) heapra::detail::fail("Error: findMax called on an empty queue");
  return prio::findMin(q.heap);
}
template <class O = void, class K, class V>
std::optional<std::pair<std::pair<K, V>, MaxHeapra<K, V>>> maxViewWithKey(const MaxHeapra<K, V>& q) {
  // The order is needed because taking the root away means choosing a new one among the remaining
  // pairs. `q` itself stays as it was; the rest comes back as a separate queue, which still has to
  // be wrapped.
  auto v = prio::minViewWithKey<Rev<O, K>>(q.heap);
  if (!v) return std::nullopt;
  return std::pair<std::pair<K, V>, MaxHeapra<K, V>>(std::move(v->first), MaxHeapra<K, V>{std::move(v->second)});
}
template <class O = void, class K, class V>
MaxHeapra<K, V> deleteMax(const MaxHeapra<K, V>& q) {
  return {prio::deleteMin<Rev<O, K>>(q.heap)};
}
template <class O = void, class K, class V>
std::pair<std::pair<K, V>, MaxHeapra<K, V>> deleteFindMax(const MaxHeapra<K, V>& q) {
  auto v = maxViewWithKey<O>(q);
  // `fail` must not return, because the next line dereferences `v`.
  if (!v) heapra::detail::fail("Error: deleteFindMax called on an empty queue");
  return std::move(*v);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toDescList(const MaxHeapra<K, V>& q) {
  // Ascending under the reversed order is descending for the caller: keys 2, 9, 5 come out as 9,
  // 5, 2.
  return prio::toAscList<Rev<O, K>>(q.heap);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toList(const MaxHeapra<K, V>& q) {
  return toDescList<O>(q);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toAscList(const MaxHeapra<K, V>& q) {
  // The same crossing the other way: descending under `Rev` gives 2, 5, 9.
  return prio::toDescList<Rev<O, K>>(q.heap);
}
template <class O = void, class K, class V>
platform::List<K> keys(const MaxHeapra<K, V>& q) {
  return prio::keys<Rev<O, K>>(q.heap);
}
template <class O = void, class K, class V>
platform::List<V> elems(const MaxHeapra<K, V>& q) {
  // Values follow the descending order of their keys and are not sorted among themselves.
  return prio::elems<Rev<O, K>>(q.heap);
}
template <class F, class K, class V>
auto mapWithKey(F f, const MaxHeapra<K, V>& q) {
  // Keys do not change, so the arrangement stays valid and no order is needed.
  auto h = prio::mapWithKey(std::move(f), q.heap);
  // The new value type is read from the result's root pair type. `decltype` does not evaluate its
  // operand, so this also works for an empty queue and does not interfere with the move of `h`.
  return MaxHeapra<K, typename decltype(h.queue.minimum)::value_type::second_type>{std::move(h)};
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> filterWithKey(F p, const MaxHeapra<K, V>& q) {
  // Unlike `mapWithKey`, this needs the order: dropping pairs leaves gaps, and the survivors must
  // be joined again by comparing keys.
  return {prio::filterWithKey<Rev<O, K>>(std::move(p), q.heap)};
}
template <class O = void, class F, class Z, class K, class V>
Z foldrWithKey(F f, Z z, const MaxHeapra<K, V>& q) {
  // `f` is called as f(key, value, acc). With keys 9, 5, 2 the result is f(9, _, f(5, _, f(2, _,
  // z))), so the greatest key is outermost.
  return prio::foldrWithKey<Rev<O, K>>(std::move(f), std::move(z), q.heap);
}
template <class O = void, class F, class Z, class K, class V>
Z foldlWithKey(F f, Z z, const MaxHeapra<K, V>& q) {
  // Here the accumulator comes first, f(acc, key, value), and the greatest key is combined with
  // `z` first.
  return prio::foldlWithKey<Rev<O, K>>(std::move(f), std::move(z), q.heap);
}
// `G` cannot be deduced and comes before `O`, so a custom order is given as `traverseWithKey<G,
// O>`. `f` returns a `G` holding a `B`, and the result is a `G` holding a whole queue with values
// of type `B`.
template <class G, class O = void, class F, class K, class V>
auto traverseWithKey(F f, const MaxHeapra<K, V>& q) {
  using GB = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  using B = platform::elemOf<GB>;
  // The minimum queue is inside the effect, so it can be wrapped only by mapping over `G`.
  return platform::Functor<G>::fmap([](const MinHeapra<K, B>& h) { return MaxHeapra<K, B>{h}; },
                                    prio::traverseWithKey<G, Rev<O, K>>(std::move(f), q.heap));
}

template <class O = void, class K, class V>
MaxHeapra<K, V> insertBehind(K k, V v, const MaxHeapra<K, V>& q) {
  return {prio::insertBehind<Rev<O, K>>(std::move(k), std::move(v), q.heap)};
}
template <class O = void, class K, class V>
std::optional<std::pair<V, MaxHeapra<K, V>>> maxView(const MaxHeapra<K, V>& q) {
  // Like `maxViewWithKey`, but the key of the removed pair is dropped.
  auto v = prio::minView<Rev<O, K>>(q.heap);
  if (!v) return std::nullopt;
  return std::pair<V, MaxHeapra<K, V>>(std::move(v->first), MaxHeapra<K, V>{std::move(v->second)});
}
template <class F, class K, class V>
MaxHeapra<K, V> adjustMaxWithKey(F f, const MaxHeapra<K, V>& q) {
  // Replaces the value at the root and leaves its key, so the root stays a greatest key and no
  // order is passed.
  return {prio::adjustMinWithKey(std::move(f), q.heap)};
}
template <class F, class K, class V>
MaxHeapra<K, V> adjustMax(F f, const MaxHeapra<K, V>& q) {
  return {prio::adjustMin(std::move(f), q.heap)};
}
namespace detail {
// The wrapping step as a named function, so that it can be handed to effectful functions and to
// `fmap`. It takes a const reference and therefore copies the heap value it wraps.
template <class K, class V>
MaxHeapra<K, V> wrapMax(const MinHeapra<K, V>& h) {
  return MaxHeapra<K, V>{h};
}
}  // namespace detail
template <class G, class F, class K, class V>
auto adjustMaxWithKeyA(F f, const MaxHeapra<K, V>& q) {
  // `wrapMax` is passed into the callee, so no separate `fmap` is needed here, unlike in
  // `traverseWithKey`.
  return prio::adjustMinWithKeyAPrime<G>(detail::wrapMax<K, V>, std::move(f), q.heap);
}
template <class G, class F, class K, class V>
auto adjustMaxA(F f, const MaxHeapra<K, V>& q) {
  // The lambda drops the key. It holds `f` by copy and is not mutable, so `f` must be callable as
  // a const object; the same holds for the other value-only forms below that capture `f` or `p`
  // this way.
  return adjustMaxWithKeyA<G>([f](const K&, const V& v) { return f(v); }, q);
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> updateMaxWithKey(F f, const MaxHeapra<K, V>& q) {
  // Takes the order, unlike `adjustMaxWithKey`, because the root may be removed and another pair
  // must then take its place.
  return {prio::updateMinWithKey<Rev<O, K>>(std::move(f), q.heap)};
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> updateMax(F f, const MaxHeapra<K, V>& q) {
  return updateMaxWithKey<O>([f](const K&, const V& v) { return f(v); }, q);
}
template <class G, class O = void, class F, class K, class V>
auto updateMaxWithKeyA(F f, const MaxHeapra<K, V>& q) {
  return prio::updateMinWithKeyAPrime<G, Rev<O, K>>(detail::wrapMax<K, V>, std::move(f), q.heap);
}
template <class G, class O = void, class F, class K, class V>
auto updateMaxA(F f, const MaxHeapra<K, V>& q) {
  return updateMaxWithKeyA<G, O>([f](const K&, const V& v) { return f(v); }, q);
}
template <class F, class K, class V>
auto map(F f, const MaxHeapra<K, V>& q) {
  return mapWithKey([f](const K&, const V& v) { return f(v); }, q);
}
template <class F, class K, class V>
auto mapKeysMonotonic(F f, const MaxHeapra<K, V>& q) {
  // No order is passed, so `f` must keep the key order: a greater key may not map to a smaller
  // one. Negating keys 7 and 3 would leave -7 at the root although -3 is greater. Use `mapKeys`
  // for such functions.
  auto h = prio::mapKeysMonotonic(std::move(f), q.heap);
  return MaxHeapra<typename decltype(h.queue.minimum)::value_type::first_type, V>{std::move(h)};
}
// Rebuilt under the reversed order of the new keys: the root has a greatest new key.
template <class O = void, class F, class K, class V, class K2 = std::decay_t<std::invoke_result_t<F&, const K&>>>
MaxHeapra<K2, V> mapKeys(F f, const MaxHeapra<K, V>& q) {
  // The order is taken over `K2`, so a custom `O` must be able to compare the new keys, not the
  // old ones. Negating 7 and 3 here puts -3 at the root.
  return {prio::mapKeys<Rev<O, K2>>(std::move(f), q.heap)};
}
template <class O = void, class F, class K, class V>
auto mapMaybeWithKey(F f, const MaxHeapra<K, V>& q) {
  auto h = prio::mapMaybeWithKey<Rev<O, K>>(std::move(f), q.heap);
  return MaxHeapra<K, typename decltype(h.queue.minimum)::value_type::second_type>{std::move(h)};
}
template <class O = void, class F, class K, class V>
auto mapMaybe(F f, const MaxHeapra<K, V>& q) {
  return mapMaybeWithKey<O>([f](const K&, const V& v) { return f(v); }, q);
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> filter(F p, const MaxHeapra<K, V>& q) {
  return {prio::filter<Rev<O, K>>(std::move(p), q.heap)};
}
template <class O = void, class F, class K, class V>
auto mapEitherWithKey(F f, const MaxHeapra<K, V>& q) {
  // The two result queues may have different value types, `L` and `R`, which are read from their
  // root pair types as in `mapWithKey`. Both keep the key type and the reversed order.
  auto [a, b] = prio::mapEitherWithKey<Rev<O, K>>(std::move(f), q.heap);
  using L = typename decltype(a.queue.minimum)::value_type::second_type;
  using R = typename decltype(b.queue.minimum)::value_type::second_type;
  return std::pair<MaxHeapra<K, L>, MaxHeapra<K, R>>(MaxHeapra<K, L>{std::move(a)}, MaxHeapra<K, R>{std::move(b)});
}
template <class O = void, class F, class K, class V>
auto mapEither(F f, const MaxHeapra<K, V>& q) {
  return mapEitherWithKey<O>([f](const K&, const V& v) { return f(v); }, q);
}
template <class O = void, class F, class K, class V>
std::pair<MaxHeapra<K, V>, MaxHeapra<K, V>> partitionWithKey(F p, const MaxHeapra<K, V>& q) {
  auto [a, b] = prio::partitionWithKey<Rev<O, K>>(std::move(p), q.heap);
  return {MaxHeapra<K, V>{std::move(a)}, MaxHeapra<K, V>{std::move(b)}};
}
template <class O = void, class F, class K, class V>
std::pair<MaxHeapra<K, V>, MaxHeapra<K, V>> partition(F p, const MaxHeapra<K, V>& q) {
  return partitionWithKey<O>([p](const K&, const V& v) { return p(v); }, q);
}
// Prefixes of the descending pair sequence.
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> take(Int n, const MaxHeapra<K, V>& q) {
  // With keys 9, 5, 2, `take(2)` yields the pairs of 9 and 5, while `drop(2)` leaves a queue
  // holding 2.
  return prio::take<Rev<O, K>>(n, q.heap);
}
template <class O = void, class K, class V>
MaxHeapra<K, V> drop(Int n, const MaxHeapra<K, V>& q) {
  return {prio::drop<Rev<O, K>>(n, q.heap)};
}
template <class O = void, class K, class V>
std::pair<std::vector<std::pair<K, V>>, MaxHeapra<K, V>> splitAt(Int n, const MaxHeapra<K, V>& q) {
  // The prefix comes back as a vector in descending key order, and only the remainder needs
  // wrapping as a queue.
  auto [xs, r] = prio::splitAt<Rev<O, K>>(n, q.heap);
  return {std::move(xs), MaxHeapra<K, V>{std::move(r)}};
}
template <class O = void, class F, class K, class V>
std::pair<std::vector<std::pair<K, V>>, MaxHeapra<K, V>> spanWithKey(F p, const MaxHeapra<K, V>& q) {
  // Stops at the first pair that fails `p`, even if later ones would pass. With keys 9, 5, 2 and
  // the test "key is not 5", the prefix is 9 and the queue keeps 5 and 2, whereas `filterWithKey`
  // would keep 9 and 2.
  auto [xs, r] = prio::spanWithKey<Rev<O, K>>(std::move(p), q.heap);
  return {std::move(xs), MaxHeapra<K, V>{std::move(r)}};
}
template <class O = void, class F, class K, class V>
auto span(F p, const MaxHeapra<K, V>& q) {
  return spanWithKey<O>([p](const K&, const V& v) { return p(v); }, q);
}
template <class O = void, class F, class K, class V>
auto breakWithKey(F p, const MaxHeapra<K, V>& q) {
  // A span with the test negated: with "key is below 6" and keys 9, 5, 2, the prefix is 9 and the
  // queue starts at 5.
  return spanWithKey<O>([p](const K& k, const V& v) { return !p(k, v); }, q);
}
template <class O = void, class F, class K, class V>
auto break_(F p, const MaxHeapra<K, V>& q) {
  return spanWithKey<O>([p](const K&, const V& v) { return !p(v); }, q);
}
template <class O = void, class F, class K, class V>
std::vector<std::pair<K, V>> takeWhileWithKey(F p, const MaxHeapra<K, V>& q) {
  return prio::takeWhileWithKey<Rev<O, K>>(std::move(p), q.heap);
}
template <class O = void, class F, class K, class V>
std::vector<std::pair<K, V>> takeWhile(F p, const MaxHeapra<K, V>& q) {
  return prio::takeWhile<Rev<O, K>>(std::move(p), q.heap);
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> dropWhileWithKey(F p, const MaxHeapra<K, V>& q) {
  return {prio::dropWhileWithKey<Rev<O, K>>(std::move(p), q.heap)};
}
template <class O = void, class F, class K, class V>
MaxHeapra<K, V> dropWhile(F p, const MaxHeapra<K, V>& q) {
  return {prio::dropWhile<Rev<O, K>>(std::move(p), q.heap)};
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> assocs(const MaxHeapra<K, V>& q) {
  return toDescList<O>(q);
}
template <class M, class O = void, class F, class K, class V>
auto mapMWithKey(F f, const MaxHeapra<K, V>& q) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  // `M` must be named by the caller, with `O` after it. The finished queue is wrapped inside the
  // effect.
  return platform::Functor<M>::fmap(detail::wrapMax<K, B>, prio::mapMWithKey<M, Rev<O, K>>(std::move(f), q.heap));
}
// Unordered access: the root pair, then the forest in storage order.
template <class K, class V>
platform::List<std::pair<K, V>> toListU(const MaxHeapra<K, V>& q) {
  return prio::toListU(q.heap);
}
template <class K, class V>
platform::List<std::pair<K, V>> assocsU(const MaxHeapra<K, V>& q) {
  return prio::toListU(q.heap);
}
template <class K, class V>
platform::List<K> keysU(const MaxHeapra<K, V>& q) {
  return prio::keysU(q.heap);
}
template <class K, class V>
platform::List<V> elemsU(const MaxHeapra<K, V>& q) {
  return prio::elemsU(q.heap);
}
template <class F, class Z, class K, class V>
Z foldrU(F f, Z z, const MaxHeapra<K, V>& q) {
  // Takes no order, so apart from the root the visiting sequence depends on how the queue was
  // built. Use the unordered folds when `f` gives the same result for any sequence, and
  // `foldrWithKey` otherwise.
  return prio::foldrU(std::move(f), std::move(z), q.heap);
}
template <class F, class Z, class K, class V>
Z foldrWithKeyU(F f, Z z, const MaxHeapra<K, V>& q) {
  return prio::foldrWithKeyU(std::move(f), std::move(z), q.heap);
}
template <class F, class Z, class K, class V>
Z foldlU(F f, Z z, const MaxHeapra<K, V>& q) {
  return prio::foldlU(std::move(f), std::move(z), q.heap);
}
template <class F, class Z, class K, class V>
Z foldlUPrime(F f, Z z, const MaxHeapra<K, V>& q) {
  return prio::foldlUPrime(std::move(f), std::move(z), q.heap);
}
template <class F, class Z, class K, class V>
Z foldlWithKeyU(F f, Z z, const MaxHeapra<K, V>& q) {
  return prio::foldlWithKeyU(std::move(f), std::move(z), q.heap);
}
template <class F, class Z, class K, class V>
Z foldlWithKeyUPrime(F f, Z z, const MaxHeapra<K, V>& q) {
  return prio::foldlWithKeyUPrime(std::move(f), std::move(z), q.heap);
}
template <class M, class F, class K, class V>
M foldMapWithKeyU(F f, const MaxHeapra<K, V>& q) {
  // `M` cannot be deduced and must be named. Results are combined in storage order, so a monoid
  // whose operation is not commutative can give different results for queues holding the same
  // pairs.
  return prio::foldMapWithKeyU<M>(std::move(f), q.heap);
}
template <class G, class F, class K, class V>
auto traverseWithKeyU(F f, const MaxHeapra<K, V>& q) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  // Effects run in storage order, not by descending key. Keys stay in place, so no order is
  // needed.
  return platform::Functor<G>::fmap(detail::wrapMax<K, B>, prio::traverseWithKeyU<G>(std::move(f), q.heap));
}
template <class G, class F, class K, class V>
auto traverseU(F f, const MaxHeapra<K, V>& q) {
  return traverseWithKeyU<G>([f](const K&, const V& v) { return f(v); }, q);
}
template <class K, class V, class B>
B seqSpine(const MaxHeapra<K, V>& q, B b) {
  return prio::seqSpine(q.heap, std::move(b));
}

// Stands for the queue type with its key type fixed and its value type open, which is the form
// `Functor`, `Foldable` and `Traversable` are specialised on. `apply<A>` fills in the value type
// again.
template <class K>
struct MaxHeapraTag {
  template <class A>
  using apply = MaxHeapra<K, A>;
};

}  // namespace heapra::prio::max

namespace heapra::max {
// The element max-queue of a key/value max-queue's keys: same shape, no comparison.
template <class K, class V>
MaxQueue<K> keysQueue(const prio::max::MaxHeapra<K, V>& q) {
  // The keys are already arranged under the reversed order, which `MaxQueue` must share for this
  // direct wrapping to hold. The qualified name selects the function for minimum queues, not this
  // one.
  return {heapra::keysQueue(q.heap)};
}
}  // namespace heapra::max

namespace platform {
// The element type is `V` alone, so generic code working through the tag sees values and not keys.
template <class K, class V>
struct TagOf<heapra::prio::max::MaxHeapra<K, V>> {
  using type = heapra::prio::max::MaxHeapraTag<K>;
  using elem = V;
};
template <class K, class V>
struct Eq<heapra::prio::max::MaxHeapra<K, V>> : EqBase<heapra::prio::max::MaxHeapra<K, V>, Eq<heapra::prio::max::MaxHeapra<K, V>>> {
  static bool eq(const heapra::prio::max::MaxHeapra<K, V>& a, const heapra::prio::max::MaxHeapra<K, V>& b) {
    // The inner queue holds whole pairs, so `KeyOrd` lifts the key order to pairs.
    return heapra::equalQueues<heapra::prio::KeyOrd<heapra::prio::max::Rev<void, K>>>(a.heap.queue, b.heap.queue);
  }
};
template <class K, class V>
struct Ord<heapra::prio::max::MaxHeapra<K, V>>
    : OrdFromCompare<heapra::prio::max::MaxHeapra<K, V>, Ord<heapra::prio::max::MaxHeapra<K, V>>> {
  static Ordering compare(const heapra::prio::max::MaxHeapra<K, V>& a, const heapra::prio::max::MaxHeapra<K, V>& b) {
    return heapra::prio::comparePairs<heapra::prio::max::Rev<void, K>>(a.heap, b.heap);
  }
};
template <class K, class V>
struct Semigroup<heapra::prio::max::MaxHeapra<K, V>>
    : SemigroupBase<heapra::prio::max::MaxHeapra<K, V>, Semigroup<heapra::prio::max::MaxHeapra<K, V>>> {
  static heapra::prio::max::MaxHeapra<K, V> sappend(const heapra::prio::max::MaxHeapra<K, V>& a,
                                                    const heapra::prio::max::MaxHeapra<K, V>& b) {
    // The left operand goes first, which matters for the extraction order of equal keys.
    return heapra::prio::max::union_(a, b);
  }
  template <class N>
  static heapra::prio::max::MaxHeapra<K, V> stimes(const N& n, const heapra::prio::max::MaxHeapra<K, V>& q) {
    // Goes through the `Monoid` instance, which supplies an empty queue for a count of zero. That
    // instance is declared further down, which works because this template body is instantiated on
    // use.
    return stimesMonoid(n, q);
  }
};
template <class K, class V>
struct Monoid<heapra::prio::max::MaxHeapra<K, V>>
    : MonoidBase<heapra::prio::max::MaxHeapra<K, V>, Monoid<heapra::prio::max::MaxHeapra<K, V>>> {
  static heapra::prio::max::MaxHeapra<K, V> mempty() { return {}; }
  // A left fold, as `unions`: which of equal keys is extracted first depends on it.
  static heapra::prio::max::MaxHeapra<K, V> mconcat(const std::vector<heapra::prio::max::MaxHeapra<K, V>>& qs) {
    return heapra::prio::max::unions(qs);
  }
};
template <class K, class V>
struct Show<heapra::prio::max::MaxHeapra<K, V>> : ShowDefaults<heapra::prio::max::MaxHeapra<K, V>> {
  static void showsPrec(int d, const heapra::prio::max::MaxHeapra<K, V>& q, String& out) {
    // `ascPairs` under `Rev` lists the greatest key first, so the text is valid input for
    // `fromDescList`: keys 2 and 9 are printed with 9 ahead of 2.
    heapra::detail::showPrefixed(d, "fromDescList ", heapra::prio::ascPairs<heapra::prio::max::Rev<void, K>>(q.heap), out);
  }
};
template <class K, class V>
struct Read<heapra::prio::max::MaxHeapra<K, V>> : ReadDefaults<heapra::prio::max::MaxHeapra<K, V>> {
  static ReadPrec<heapra::prio::max::MaxHeapra<K, V>> readPrec() {
    // The text must list keys in descending order, as `Show` writes them, because `fromDescList`
    // neither sorts nor checks.
    return heapra::detail::readPrefixed<heapra::prio::max::MaxHeapra<K, V>, std::pair<K, V>>(
        "fromDescList", [](const std::vector<std::pair<K, V>>& xs) { return heapra::prio::max::fromDescList(xs); });
  }
};
template <class K, class V>
struct NFData<heapra::prio::max::MaxHeapra<K, V>> {
  // The qualification is needed: a plain `rnf` would find this member and not the function in
  // `platform`.
  static void rnf(const heapra::prio::max::MaxHeapra<K, V>& q) { platform::rnf(q.heap); }
};
template <class K>
struct Functor<heapra::prio::max::MaxHeapraTag<K>>
    : FunctorBase<heapra::prio::max::MaxHeapraTag<K>, Functor<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class Fn, class V>
  static auto fmap(Fn&& f, const heapra::prio::max::MaxHeapra<K, V>& q) {
    return heapra::prio::max::mapWithKey([&](const K&, const V& v) { return f(v); }, q);
  }
};
template <class K>
struct Foldable<heapra::prio::max::MaxHeapraTag<K>>
    : FoldableBase<heapra::prio::max::MaxHeapraTag<K>, Foldable<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class Fn, class B, class V>
  static B foldr(Fn&& f, B z, const heapra::prio::max::MaxHeapra<K, V>& q) {
    // Adapts a function of value and accumulator to `foldrWithKey` by ignoring the key, so values
    // are still visited by descending key.
    return heapra::prio::max::foldrWithKey([&](const K&, const V& v, B acc) { return f(v, std::move(acc)); }, std::move(z), q);
  }
  template <class V>
  static std::size_t length(const heapra::prio::max::MaxHeapra<K, V>& q) {
    // Uses the queue's own `size` instead of counting through a fold, and converts the `Int` to
    // the unsigned type used here.
    return static_cast<std::size_t>(heapra::prio::max::size(q));
  }
};
template <class K>
struct Traversable<heapra::prio::max::MaxHeapraTag<K>>
    : TraversableBase<heapra::prio::max::MaxHeapraTag<K>, Traversable<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class G, class Fn, class V>
  static auto traverse(Fn&& f, const heapra::prio::max::MaxHeapra<K, V>& q) {
    return heapra::prio::max::traverseWithKey<G>([&](const K&, const V& v) { return f(v); }, q);
  }
};
}  // namespace platform

namespace ordix {
template <class K>
struct FunctorWithIndex<heapra::prio::max::MaxHeapraTag<K>>
    : FunctorWithIndexBase<heapra::prio::max::MaxHeapraTag<K>, K, FunctorWithIndex<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class Fn, class V>
  static auto imap(Fn&& f, const heapra::prio::max::MaxHeapra<K, V>& q) {
    return heapra::prio::max::mapWithKey(f, q);
  }
};
template <class K>
struct FoldableWithIndex<heapra::prio::max::MaxHeapraTag<K>>
    : FoldableWithIndexBase<heapra::prio::max::MaxHeapraTag<K>, K, FoldableWithIndex<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class Fn, class V>
  static auto ifoldMap(Fn&& f, const heapra::prio::max::MaxHeapra<K, V>& q) {
    using M = platform::ResultOf<Fn&, const K&, const V&>;
    // Starts from the neutral element, so an empty queue yields `mempty`. Each result is appended
    // on the right, so keys 9, 5, 2 are combined in that sequence, which matters when the
    // operation is not commutative.
    M acc = platform::Monoid<M>::mempty();
    for (const auto& [k, v] : heapra::prio::ascPairs<heapra::prio::max::Rev<void, K>>(q.heap))
      acc = platform::Semigroup<M>::sappend(acc, f(k, v));
    return acc;
  }
  template <class Fn, class B, class V>
  static B ifoldr(Fn&& f, B z, const heapra::prio::max::MaxHeapra<K, V>& q) {
    return heapra::prio::max::foldrWithKey(f, std::move(z), q);
  }
  template <class Fn, class B, class V>
  static B ifoldl(Fn&& f, B z, const heapra::prio::max::MaxHeapra<K, V>& q) {
    // The argument orders differ: `f` takes key, accumulator, value, while `foldlWithKey` passes
    // accumulator, key, value. The lambda swaps them.
    return heapra::prio::max::foldlWithKey([&](B acc, const K& k, const V& v) { return f(k, std::move(acc), v); }, std::move(z),
                                           q);
  }
};
template <class K>
struct TraversableWithIndex<heapra::prio::max::MaxHeapraTag<K>>
    : TraversableWithIndexBase<heapra::prio::max::MaxHeapraTag<K>, K, TraversableWithIndex<heapra::prio::max::MaxHeapraTag<K>>> {
  template <class G, class Fn, class V>
  static auto itraverse(Fn&& f, const heapra::prio::max::MaxHeapra<K, V>& q) {
    // `f` already takes key and value, so it is passed on unchanged, and effects run from the
    // greatest key down.
    return heapra::prio::max::traverseWithKey<G>(f, q);
  }
};
}  // namespace ordix
