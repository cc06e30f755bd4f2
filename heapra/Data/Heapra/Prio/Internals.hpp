#pragma once
// The key/value minimum queue `MinHeapra<K, V>`: pairs ordered by key only, any number of
// pairs per key. It is the cached-minimum element queue over (key, value) pairs run under
// `KeyOrd<O>`, which compares the keys with the key order's `<=` and never looks at the
// values; ties therefore break as in the element queues (a new pair with a key equal to
// the cached one takes its place; a union of equal least keys keeps the first queue's).
// Prints and reads as "fromAscList [(k,v),…]" in ascending key order.
#include <heapra/Data/Heapra/Internals/Down.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <platform/Control/Applicative.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>

namespace heapra::prio {

// The key order `O` lifted to (key, value) pairs.
template <class O>
struct KeyOrd {
  template <class P>
  static platform::Ordering compare(const P& a, const P& b) {
    return O::compare(a.first, b.first);
  }
  template <class P>
  static bool le(const P& a, const P& b) {
    return O::le(a.first, b.first);
  }
};

template <class O, class K>
using KOrd = KeyOrd<OrderOr<O, K>>;

template <class K, class V>
struct MinHeapra {
  heapra::MinQueue<std::pair<K, V>> queue;
};

template <class K, class V>
MinHeapra<K, V> empty() {
  return {};
}
template <class K, class V>
MinHeapra<K, V> singleton(K k, V v) {
  return {heapra::singleton(std::pair<K, V>(std::move(k), std::move(v)))};
}
template <class K, class V>
bool null(const MinHeapra<K, V>& q) {
  return heapra::null(q.queue);
}
template <class K, class V>
Int size(const MinHeapra<K, V>& q) {
  return heapra::size(q.queue);
}
template <class O = void, class K, class V>
MinHeapra<K, V> insert(K k, V v, const MinHeapra<K, V>& q) {
  return {heapra::insert<KOrd<O, K>>(std::pair<K, V>(std::move(k), std::move(v)), q.queue)};
}
template <class O = void, class K, class V>
MinHeapra<K, V> insertEager(K k, V v, const MinHeapra<K, V>& q) {
  return insert<O>(std::move(k), std::move(v), q);
}
// The caller promises k <= every key of q.
template <class K, class V>
MinHeapra<K, V> insertMin(K k, V v, const MinHeapra<K, V>& q) {
  return {heapra::insertMinQ(std::pair<K, V>(std::move(k), std::move(v)), q.queue)};
}
template <class K, class V>
MinHeapra<K, V> insertMinPrime(K k, V v, const MinHeapra<K, V>& q) {
  return insertMin(std::move(k), std::move(v), q);
}
// The caller promises every key of q <= k.
template <class K, class V>
MinHeapra<K, V> insertMaxPrime(K k, V v, const MinHeapra<K, V>& q) {
  return {heapra::insertMaxQPrime(std::pair<K, V>(std::move(k), std::move(v)), q.queue)};
}
template <class O = void, class K, class V>
MinHeapra<K, V> union_(const MinHeapra<K, V>& a, const MinHeapra<K, V>& b) {
  return {heapra::union_<KOrd<O, K>>(a.queue, b.queue)};
}
template <class O = void, class K, class V>
MinHeapra<K, V> unions(const std::vector<MinHeapra<K, V>>& qs) {
  MinHeapra<K, V> acc;
  for (const auto& q : qs) acc = union_<O>(acc, q);
  return acc;
}
template <class O = void, class K, class V>
MinHeapra<K, V> fromList(const std::vector<std::pair<K, V>>& xs) {
  return {heapra::fromList<KOrd<O, K>>(xs)};
}
// The caller promises ascending keys; no comparison is made.
template <class K, class V>
MinHeapra<K, V> fromAscList(const std::vector<std::pair<K, V>>& xs) {
  return {heapra::fromAscList(xs)};
}
template <class K, class V>
MinHeapra<K, V> fromDescList(const std::vector<std::pair<K, V>>& xs) {
  return {heapra::fromDescList(xs)};
}

template <class K, class V>
std::optional<std::pair<K, V>> getMin(const MinHeapra<K, V>& q) {
  return q.queue.minimum;
}
template <class K, class V>
const std::pair<K, V>& findMin(const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) heapra::detail::fail("Error: findMin called on an empty queue");
  return *q.queue.minimum;
}
template <class O = void, class K, class V>
std::optional<std::pair<std::pair<K, V>, MinHeapra<K, V>>> minViewWithKey(const MinHeapra<K, V>& q) {
  auto v = heapra::minView<KOrd<O, K>>(q.queue);
  if (!v) return std::nullopt;
  return std::pair<std::pair<K, V>, MinHeapra<K, V>>(std::move(v->first), MinHeapra<K, V>{std::move(v->second)});
}
template <class O = void, class K, class V>
std::optional<std::pair<V, MinHeapra<K, V>>> minView(const MinHeapra<K, V>& q) {
  auto v = minViewWithKey<O>(q);
  if (!v) return std::nullopt;
  return std::pair<V, MinHeapra<K, V>>(std::move(v->first.second), std::move(v->second));
}
template <class O = void, class K, class V>
MinHeapra<K, V> deleteMin(const MinHeapra<K, V>& q) {
  return {heapra::deleteMin<KOrd<O, K>>(q.queue)};
}
template <class O = void, class K, class V>
std::pair<std::pair<K, V>, MinHeapra<K, V>> deleteFindMin(const MinHeapra<K, V>& q) {
  auto v = minViewWithKey<O>(q);
  if (!v) heapra::detail::fail("Error: deleteFindMin called on an empty queue");
  return std::move(*v);
}
// The value paired with the least key replaced by f(key, value).
template <class F, class K, class V>
MinHeapra<K, V> adjustMinWithKey(F f, const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) return q;
  MinHeapra<K, V> out = q;
  out.queue.minimum->second = f(q.queue.minimum->first, q.queue.minimum->second);
  return out;
}
template <class F, class K, class V>
MinHeapra<K, V> adjustMin(F f, const MinHeapra<K, V>& q) {
  return adjustMinWithKey([&](const K&, const V& v) { return f(v); }, q);
}

// Pairs in ascending key order, extracted as the list is followed.
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toAscList(const MinHeapra<K, V>& q) {
  return heapra::toAscList<KOrd<O, K>>(q.queue);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toList(const MinHeapra<K, V>& q) {
  return toAscList<O>(q);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> assocs(const MinHeapra<K, V>& q) {
  return toAscList<O>(q);
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> toDescList(const MinHeapra<K, V>& q) {
  return heapra::toDescList<KOrd<O, K>>(q.queue);
}
template <class O = void, class K, class V>
std::vector<std::pair<K, V>> ascPairs(const MinHeapra<K, V>& q) {
  return heapra::ascVector<KOrd<O, K>>(q.queue);
}
template <class O = void, class K, class V>
platform::List<K> keys(const MinHeapra<K, V>& q) {
  return toAscList<O>(q).map([](const std::pair<K, V>& p) { return p.first; });
}
template <class O = void, class K, class V>
platform::List<V> elems(const MinHeapra<K, V>& q) {
  return toAscList<O>(q).map([](const std::pair<K, V>& p) { return p.second; });
}
template <class K, class V>
std::vector<std::pair<K, V>> assocsU(const MinHeapra<K, V>& q) {
  return heapra::toVectorU(q.queue);
}

// Same shape and keys; every value replaced by f(key, value).
template <class F, class K, class V, class B = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>
MinHeapra<K, B> mapWithKey(F f, const MinHeapra<K, V>& q) {
  return {heapra::mapU([&](const std::pair<K, V>& p) { return std::pair<K, B>(p.first, f(p.first, p.second)); }, q.queue)};
}
template <class F, class K, class V>
auto map(F f, const MinHeapra<K, V>& q) {
  return mapWithKey([&](const K&, const V& v) { return f(v); }, q);
}
// Keys replaced by f(key), rebuilt under the new key type's order.
template <class O = void, class F, class K, class V, class K2 = std::decay_t<std::invoke_result_t<F&, const K&>>>
MinHeapra<K2, V> mapKeys(F f, const MinHeapra<K, V>& q) {
  return {heapra::map<KOrd<O, K2>>([&](const std::pair<K, V>& p) { return std::pair<K2, V>(f(p.first), p.second); }, q.queue)};
}
template <class O = void, class F, class K, class V,
          class B = typename std::invoke_result_t<F&, const K&, const V&>::value_type>
MinHeapra<K, B> mapMaybeWithKey(F f, const MinHeapra<K, V>& q) {
  return {heapra::mapMaybe<KOrd<O, K>>(
      [&](const std::pair<K, V>& p) -> std::optional<std::pair<K, B>> {
        auto b = f(p.first, p.second);
        if (!b) return std::nullopt;
        return std::pair<K, B>(p.first, std::move(*b));
      },
      q.queue)};
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> filterWithKey(F p, const MinHeapra<K, V>& q) {
  return {heapra::filter<KOrd<O, K>>([&](const std::pair<K, V>& kv) { return p(kv.first, kv.second); }, q.queue)};
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> filter(F p, const MinHeapra<K, V>& q) {
  return filterWithKey<O>([&](const K&, const V& v) { return p(v); }, q);
}
template <class O = void, class F, class K, class V>
std::pair<MinHeapra<K, V>, MinHeapra<K, V>> partitionWithKey(F p, const MinHeapra<K, V>& q) {
  auto [a, b] = heapra::partition<KOrd<O, K>>([&](const std::pair<K, V>& kv) { return p(kv.first, kv.second); }, q.queue);
  return {MinHeapra<K, V>{std::move(a)}, MinHeapra<K, V>{std::move(b)}};
}
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> take(Int n, const MinHeapra<K, V>& q) {
  return heapra::take<KOrd<O, K>>(n, q.queue);
}
template <class O = void, class K, class V>
MinHeapra<K, V> drop(Int n, const MinHeapra<K, V>& q) {
  return {heapra::drop<KOrd<O, K>>(n, q.queue)};
}
template <class O = void, class K, class V>
std::pair<std::vector<std::pair<K, V>>, MinHeapra<K, V>> splitAt(Int n, const MinHeapra<K, V>& q) {
  auto [xs, r] = heapra::splitAt<KOrd<O, K>>(n, q.queue);
  return {std::move(xs), MinHeapra<K, V>{std::move(r)}};
}
template <class O = void, class F, class K, class V>
std::pair<std::vector<std::pair<K, V>>, MinHeapra<K, V>> spanWithKey(F p, const MinHeapra<K, V>& q) {
  auto [xs, r] = heapra::span<KOrd<O, K>>([&](const std::pair<K, V>& kv) { return p(kv.first, kv.second); }, q.queue);
  return {std::move(xs), MinHeapra<K, V>{std::move(r)}};
}
template <class O = void, class F, class K, class V>
std::vector<std::pair<K, V>> takeWhileWithKey(F p, const MinHeapra<K, V>& q) {
  return spanWithKey<O>(std::move(p), q).first;
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> dropWhileWithKey(F p, const MinHeapra<K, V>& q) {
  return {heapra::dropWhile<KOrd<O, K>>([&](const std::pair<K, V>& kv) { return p(kv.first, kv.second); }, q.queue)};
}
// Right and left folds over the pairs in ascending key order.
template <class O = void, class F, class Z, class K, class V>
Z foldrWithKey(F f, Z z, const MinHeapra<K, V>& q) {
  auto xs = ascPairs<O>(q);
  for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i].first, xs[i].second, std::move(z));
  return z;
}
template <class O = void, class F, class Z, class K, class V>
Z foldlWithKey(F f, Z z, const MinHeapra<K, V>& q) {
  for (const auto& [k, v] : ascPairs<O>(q)) z = f(std::move(z), k, v);
  return z;
}
// Runs f(key, value) in ascending key order in the applicative G and rebuilds the queue
// from the results, in that order, without comparisons.
template <class G, class O = void, class F, class K, class V>
auto traverseWithKey(F f, const MinHeapra<K, V>& q) {
  using GB = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  using B = platform::elemOf<GB>;
  using Out = std::vector<std::pair<K, B>>;
  auto acc = platform::Applicative<G>::pure(Out());
  for (const auto& [k, v] : ascPairs<O>(q))
    acc = platform::Applicative<G>::liftA2(
        [key = k](auto&& xs, auto&& b) {
          Out out = std::forward<decltype(xs)>(xs);
          out.emplace_back(key, std::forward<decltype(b)>(b));
          return out;
        },
        std::move(acc), f(k, v));
  return platform::Functor<G>::fmap([](const Out& xs) { return fromAscList(xs); }, std::move(acc));
}

// Ascending pairs compared key first (key order), then value (value order).
template <class O, class K, class V>
platform::Ordering comparePairs(const MinHeapra<K, V>& a, const MinHeapra<K, V>& b) {
  auto xs = ascPairs<O>(a);
  auto ys = ascPairs<O>(b);
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    platform::Ordering o = OrderOr<O, K>::compare(xs[i].first, ys[i].first);
    if (o == platform::Ordering::EQ) o = platform::Ord<V>::compare(xs[i].second, ys[i].second);
    if (o != platform::Ordering::EQ) return o;
  }
  return platform::compare(xs.size(), ys.size());
}

// The one-parameter constructor over values, for the functor, fold and traversal classes.
template <class K>
struct MinHeapraTag {
  template <class A>
  using apply = MinHeapra<K, A>;
};

}  // namespace heapra::prio

namespace heapra {
// The element queue of a key/value queue's keys: same shape and size, no comparison.
template <class K, class V>
MinQueue<K> keysQueue(const prio::MinHeapra<K, V>& q) {
  return mapU([](const std::pair<K, V>& p) { return p.first; }, q.queue);
}
}  // namespace heapra

namespace platform {
template <class K, class V>
struct TagOf<heapra::prio::MinHeapra<K, V>> {
  using type = heapra::prio::MinHeapraTag<K>;
  using elem = V;
};
template <class K, class V>
struct Eq<heapra::prio::MinHeapra<K, V>> : EqBase<heapra::prio::MinHeapra<K, V>, Eq<heapra::prio::MinHeapra<K, V>>> {
  static bool eq(const heapra::prio::MinHeapra<K, V>& a, const heapra::prio::MinHeapra<K, V>& b) {
    return heapra::equalQueues<heapra::prio::KeyOrd<Ord<K>>>(a.queue, b.queue);
  }
};
template <class K, class V>
struct Ord<heapra::prio::MinHeapra<K, V>> : OrdFromCompare<heapra::prio::MinHeapra<K, V>, Ord<heapra::prio::MinHeapra<K, V>>> {
  static Ordering compare(const heapra::prio::MinHeapra<K, V>& a, const heapra::prio::MinHeapra<K, V>& b) {
    return heapra::prio::comparePairs<Ord<K>>(a, b);
  }
};
template <class K, class V>
struct Semigroup<heapra::prio::MinHeapra<K, V>>
    : SemigroupBase<heapra::prio::MinHeapra<K, V>, Semigroup<heapra::prio::MinHeapra<K, V>>> {
  static heapra::prio::MinHeapra<K, V> sappend(const heapra::prio::MinHeapra<K, V>& a, const heapra::prio::MinHeapra<K, V>& b) {
    return heapra::prio::union_(a, b);
  }
  template <class N>
  static heapra::prio::MinHeapra<K, V> stimes(const N& n, const heapra::prio::MinHeapra<K, V>& q) {
    return stimesMonoid(n, q);
  }
};
template <class K, class V>
struct Monoid<heapra::prio::MinHeapra<K, V>> : MonoidBase<heapra::prio::MinHeapra<K, V>, Monoid<heapra::prio::MinHeapra<K, V>>> {
  static heapra::prio::MinHeapra<K, V> mempty() { return {}; }
  static heapra::prio::MinHeapra<K, V> mconcat(const std::vector<heapra::prio::MinHeapra<K, V>>& qs) {
    return heapra::prio::unions(qs);
  }
};
template <class K, class V>
struct Show<heapra::prio::MinHeapra<K, V>> : ShowDefaults<heapra::prio::MinHeapra<K, V>> {
  static void showsPrec(int d, const heapra::prio::MinHeapra<K, V>& q, String& out) {
    heapra::detail::showPrefixed(d, "fromAscList ", heapra::prio::ascPairs(q), out);
  }
};
template <class K, class V>
struct Read<heapra::prio::MinHeapra<K, V>> : ReadDefaults<heapra::prio::MinHeapra<K, V>> {
  static ReadPrec<heapra::prio::MinHeapra<K, V>> readPrec() {
    return heapra::detail::readPrefixed<heapra::prio::MinHeapra<K, V>, std::pair<K, V>>(
        "fromAscList", [](const std::vector<std::pair<K, V>>& xs) { return heapra::prio::fromAscList(xs); });
  }
};
template <class K, class V>
struct NFData<heapra::prio::MinHeapra<K, V>> {
  static void rnf(const heapra::prio::MinHeapra<K, V>& q) { platform::rnf(q.queue); }
};

template <class K>
struct Functor<heapra::prio::MinHeapraTag<K>> : FunctorBase<heapra::prio::MinHeapraTag<K>, Functor<heapra::prio::MinHeapraTag<K>>> {
  template <class Fn, class V>
  static auto fmap(Fn&& f, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::map(f, q);
  }
};
template <class K>
struct Foldable<heapra::prio::MinHeapraTag<K>>
    : FoldableBase<heapra::prio::MinHeapraTag<K>, Foldable<heapra::prio::MinHeapraTag<K>>> {
  template <class Fn, class B, class V>
  static B foldr(Fn&& f, B z, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::foldrWithKey([&](const K&, const V& v, B acc) { return f(v, std::move(acc)); }, std::move(z), q);
  }
  template <class V, class Vis>
  static void walk(const heapra::prio::MinHeapra<K, V>& q, Vis&& visit) {
    for (const auto& kv : heapra::prio::ascPairs(q))
      if (!visit(kv.second)) return;
  }
  template <class V>
  static std::size_t length(const heapra::prio::MinHeapra<K, V>& q) {
    return static_cast<std::size_t>(heapra::prio::size(q));
  }
};
template <class K>
struct Traversable<heapra::prio::MinHeapraTag<K>>
    : TraversableBase<heapra::prio::MinHeapraTag<K>, Traversable<heapra::prio::MinHeapraTag<K>>> {
  template <class G, class Fn, class V>
  static auto traverse(Fn&& f, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::traverseWithKey<G>([&](const K&, const V& v) { return f(v); }, q);
  }
};
}  // namespace platform
