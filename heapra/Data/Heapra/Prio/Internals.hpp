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
#include <platform/Control/Monad.hpp>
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

// The bare key/value forest of rank 0 and its trees; a rank-0 tree holds its pair alone.
template <class K, class V>
using Forest = binomialqueue::BinomForest<std::pair<K, V>>;
template <class K, class V>
using Tree = binomialqueue::BinomTree<std::pair<K, V>>;

namespace detail {
template <class K, class V>
Tree<K, V> leaf(K k, V v) {
  return Tree<K, V>{std::pair<K, V>(std::move(k), std::move(v)), nullptr};
}
template <class K, class V>
MinHeapra<K, V> wrap(heapra::MinQueue<std::pair<K, V>> q) {
  return MinHeapra<K, V>{std::move(q)};
}
}  // namespace detail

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

// Forest insertions of one tree: `incrPrime` compares (the added tree wins ties),
// `incrMin`/`incrMinPrime` keep the added tree on top, `incrMaxPrime` keeps the forest's.
template <class O = void, class K, class V>
Forest<K, V> incrPrime(const Tree<K, V>& t, const Forest<K, V>& f) {
  return binomialqueue::forest::incr<KOrd<O, K>>(t, f);
}
template <class K, class V>
Forest<K, V> incrMin(const Tree<K, V>& t, const Forest<K, V>& f) {
  return binomialqueue::forest::insertMin(t, f);
}
template <class K, class V>
Forest<K, V> incrMinPrime(const Tree<K, V>& t, const Forest<K, V>& f) {
  return binomialqueue::forest::insertMin(t, f);
}
template <class K, class V>
Forest<K, V> incrMaxPrime(const Tree<K, V>& t, const Forest<K, V>& f) {
  return binomialqueue::forest::insertMax(t, f);
}
// The sum of two forests of one rank and a carry tree.
template <class O = void, class K, class V>
Forest<K, V> carryForest(const Tree<K, V>& c, const Forest<K, V>& f1, const Forest<K, V>& f2) {
  return binomialqueue::forest::carry<KOrd<O, K>>(c, f1, f2);
}

template <class O = void, class K, class V>
MinHeapra<K, V> insert(K k, V v, MinHeapra<K, V> q) {
  return {heapra::insert<KOrd<O, K>>(std::pair<K, V>(std::move(k), std::move(v)), std::move(q.queue))};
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
MinHeapra<K, V> union_(MinHeapra<K, V> a, MinHeapra<K, V> b) {
  return {heapra::union_<KOrd<O, K>>(std::move(a.queue), std::move(b.queue))};
}
template <class O = void, class K, class V>
MinHeapra<K, V> unions(const std::vector<MinHeapra<K, V>>& qs) {
  MinHeapra<K, V> acc;
  for (const auto& q : qs) acc = union_<O>(std::move(acc), q);
  return acc;
}

// Extraction of a least key from a bare forest (the lowest position among equal keys).
template <class O = void, class K, class V>
binomialqueue::forest::MExtract<std::pair<K, V>> findAndExtractMin(Forest<K, V> f) {
  return binomialqueue::forest::findAndExtractMin<KOrd<O, K>>(std::move(f));
}
// The queue of a bare forest's pairs: one extraction, then the rest counted.
template <class O = void, class K, class V>
MinHeapra<K, V> fromBare(const Forest<K, V>& f) {
  return {heapra::detail::fromExtracted(findAndExtractMin<O>(f))};
}
template <class O = void, class K, class V>
MinHeapra<K, V> fromList(const std::vector<std::pair<K, V>>& xs) {
  Forest<K, V> f;
  for (const auto& kv : xs) f = incrPrime<O>(Tree<K, V>{kv, nullptr}, f);
  return fromBare<O>(f);
}
// The caller promises ascending keys: the first pair is cached, the others sink.
template <class K, class V>
MinHeapra<K, V> fromAscList(const std::vector<std::pair<K, V>>& xs) {
  return {heapra::fromAscList(xs)};
}
// The caller promises descending keys: each pair becomes the new cached pair.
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
std::optional<std::pair<std::pair<K, V>, MinHeapra<K, V>>> minViewWithKey(MinHeapra<K, V> q) {
  auto v = heapra::minView<KOrd<O, K>>(std::move(q.queue));
  if (!v) return std::nullopt;
  return std::pair<std::pair<K, V>, MinHeapra<K, V>>(std::move(v->first), MinHeapra<K, V>{std::move(v->second)});
}
template <class O = void, class K, class V>
std::optional<std::pair<V, MinHeapra<K, V>>> minView(MinHeapra<K, V> q) {
  auto v = minViewWithKey<O>(std::move(q));
  if (!v) return std::nullopt;
  return std::pair<V, MinHeapra<K, V>>(std::move(v->first.second), std::move(v->second));
}
template <class O = void, class K, class V>
MinHeapra<K, V> deleteMin(MinHeapra<K, V> q) {
  return {heapra::deleteMin<KOrd<O, K>>(std::move(q.queue))};
}
template <class O = void, class K, class V>
std::pair<std::pair<K, V>, MinHeapra<K, V>> deleteFindMin(const MinHeapra<K, V>& q) {
  auto v = minViewWithKey<O>(q);
  if (!v) heapra::detail::fail("Error: deleteFindMin called on an empty queue");
  return std::move(*v);
}

// The cached value replaced (the cached key never changes).
namespace detail {
template <class K, class V>
MinHeapra<K, V> withValue(const MinHeapra<K, V>& q, V v) {
  MinHeapra<K, V> out = q;
  out.queue.minimum->second = std::move(v);
  return out;
}
}  // namespace detail
template <class F, class K, class V>
MinHeapra<K, V> adjustMinWithKey(F f, const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) return q;
  return detail::withValue(q, f(q.queue.minimum->first, q.queue.minimum->second));
}
template <class F, class K, class V>
MinHeapra<K, V> adjustMin(F f, const MinHeapra<K, V>& q) {
  return adjustMinWithKey([&](const K&, const V& v) { return f(v); }, q);
}
// f(key, value) gives an optional new value; none removes the cached pair.
template <class O = void, class F, class K, class V>
MinHeapra<K, V> updateMinWithKey(F f, const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) return q;
  std::optional<V> b = f(q.queue.minimum->first, q.queue.minimum->second);
  if (!b) return deleteMin<O>(q);
  return detail::withValue(q, std::move(*b));
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> updateMin(F f, const MinHeapra<K, V>& q) {
  return updateMinWithKey<O>([&](const K&, const V& v) { return f(v); }, q);
}
// The applicative forms, in the applicative whose tag is G: the action of f on the cached
// pair, mapped to `wrap` of the rebuilt queue; an empty queue gives pure (wrap Empty).
template <class G, class W, class F, class K, class V>
auto adjustMinWithKeyAPrime(W wrap, F f, const MinHeapra<K, V>& q) {
  using R = std::decay_t<std::invoke_result_t<W&, const MinHeapra<K, V>&>>;
  using GR = decltype(platform::Applicative<G>::pure(std::declval<R>()));
  if (!q.queue.minimum) return GR(platform::Applicative<G>::pure(wrap(q)));
  return GR(platform::Functor<G>::fmap([q, wrap](const V& b) { return wrap(detail::withValue(q, b)); },
                                       f(q.queue.minimum->first, q.queue.minimum->second)));
}
template <class G, class F, class K, class V>
auto adjustMinWithKeyA(F f, const MinHeapra<K, V>& q) {
  return adjustMinWithKeyAPrime<G>([](const MinHeapra<K, V>& r) { return r; }, std::move(f), q);
}
template <class G, class F, class K, class V>
auto adjustMinA(F f, const MinHeapra<K, V>& q) {
  return adjustMinWithKeyA<G>([f](const K&, const V& v) { return f(v); }, q);
}
template <class G, class O = void, class W, class F, class K, class V>
auto updateMinWithKeyAPrime(W wrap, F f, const MinHeapra<K, V>& q) {
  using R = std::decay_t<std::invoke_result_t<W&, const MinHeapra<K, V>&>>;
  using GR = decltype(platform::Applicative<G>::pure(std::declval<R>()));
  if (!q.queue.minimum) return GR(platform::Applicative<G>::pure(wrap(q)));
  return GR(platform::Functor<G>::fmap(
      [q, wrap](const std::optional<V>& b) { return wrap(b ? detail::withValue(q, *b) : deleteMin<O>(q)); },
      f(q.queue.minimum->first, q.queue.minimum->second)));
}
template <class G, class O = void, class F, class K, class V>
auto updateMinWithKeyA(F f, const MinHeapra<K, V>& q) {
  return updateMinWithKeyAPrime<G, O>([](const MinHeapra<K, V>& r) { return r; }, std::move(f), q);
}
template <class G, class O = void, class F, class K, class V>
auto updateMinA(F f, const MinHeapra<K, V>& q) {
  return updateMinWithKeyA<G, O>([f](const K&, const V& v) { return f(v); }, q);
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

// Insertion behind every present pair whose key is <= k: equal keys leave in arrival order.
template <class O = void, class K, class V>
MinHeapra<K, V> insertBehind(K k, V v, const MinHeapra<K, V>& q) {
  using Or = OrderOr<O, K>;
  if (!q.queue.minimum || !Or::le(q.queue.minimum->first, k)) return insert<O>(std::move(k), std::move(v), q);
  // spanKey: the pairs of the forest with keys <= k, ascending, and the queue of the rest.
  std::vector<std::pair<K, V>> taken;
  MinHeapra<K, V> rest;
  Forest<K, V> f = q.queue.rest.forest;
  Int left = q.queue.size - 1;
  while (auto e = findAndExtractMin<O>(std::move(f))) {
    --left;
    if (!Or::le(e->minimum.first, k)) {
      rest = MinHeapra<K, V>{heapra::MinQueue<std::pair<K, V>>{left + 1, std::move(e->minimum), {std::move(e->rest)}}};
      break;
    }
    taken.push_back(std::move(e->minimum));
    f = std::move(e->rest);
  }
  MinHeapra<K, V> out = insert<O>(std::move(k), std::move(v), rest);
  for (std::size_t i = taken.size(); i-- > 0;) out = insert<O>(taken[i].first, taken[i].second, out);
  return insert<O>(q.queue.minimum->first, q.queue.minimum->second, out);
}

// Unordered access, in storage order: the cached pair, then each tree of the forest with
// its children (highest rank first, each in this order) before its root.
template <class K, class V, class Vis>
void walkU(const MinHeapra<K, V>& q, Vis&& visit) {
  if (!q.queue.minimum || !visit(*q.queue.minimum)) return;
  binomialqueue::forest::walkRootLast(q.queue.rest.forest, visit);
}
template <class K, class V>
std::vector<std::pair<K, V>> assocsVectorU(const MinHeapra<K, V>& q) {
  std::vector<std::pair<K, V>> out;
  out.reserve(static_cast<std::size_t>(q.queue.size));
  walkU(q, [&](const std::pair<K, V>& kv) {
    out.push_back(kv);
    return true;
  });
  return out;
}
template <class K, class V>
platform::List<std::pair<K, V>> toListU(const MinHeapra<K, V>& q) {
  return heapra::detail::consAll(assocsVectorU(q), platform::List<std::pair<K, V>>::nil());
}
template <class K, class V>
platform::List<std::pair<K, V>> assocsU(const MinHeapra<K, V>& q) {
  return toListU(q);
}
template <class K, class V>
platform::List<K> keysU(const MinHeapra<K, V>& q) {
  return toListU(q).map([](const std::pair<K, V>& p) { return p.first; });
}
template <class K, class V>
platform::List<V> elemsU(const MinHeapra<K, V>& q) {
  return toListU(q).map([](const std::pair<K, V>& p) { return p.second; });
}
template <class F, class Z, class K, class V>
Z foldrWithKeyU(F f, Z z, const MinHeapra<K, V>& q) {
  auto xs = assocsVectorU(q);
  for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i].first, xs[i].second, std::move(z));
  return z;
}
template <class F, class Z, class K, class V>
Z foldrU(F f, Z z, const MinHeapra<K, V>& q) {
  return foldrWithKeyU([&](const K&, const V& v, Z acc) { return f(v, std::move(acc)); }, std::move(z), q);
}
// Strict left fold over a bare forest in storage order.
template <class F, class Z, class K, class V>
Z foldlHeapUPrime(F f, Z z, const Forest<K, V>& fo) {
  binomialqueue::forest::walkRootLast(fo, [&](const std::pair<K, V>& kv) {
    z = f(std::move(z), kv.first, kv.second);
    return true;
  });
  return z;
}
template <class F, class Z, class K, class V>
Z foldlWithKeyUPrime(F f, Z z, const MinHeapra<K, V>& q) {
  walkU(q, [&](const std::pair<K, V>& kv) {
    z = f(std::move(z), kv.first, kv.second);
    return true;
  });
  return z;
}
template <class F, class Z, class K, class V>
Z foldlWithKeyU(F f, Z z, const MinHeapra<K, V>& q) {
  return foldlWithKeyUPrime(std::move(f), std::move(z), q);
}
template <class F, class Z, class K, class V>
Z foldlUPrime(F f, Z z, const MinHeapra<K, V>& q) {
  return foldlWithKeyUPrime([&](Z acc, const K&, const V& v) { return f(std::move(acc), v); }, std::move(z), q);
}
template <class F, class Z, class K, class V>
Z foldlU(F f, Z z, const MinHeapra<K, V>& q) {
  return foldlUPrime(std::move(f), std::move(z), q);
}
template <class M, class F, class K, class V>
M foldMapWithKeyU(F f, const MinHeapra<K, V>& q) {
  M acc = platform::Monoid<M>::mempty();
  walkU(q, [&](const std::pair<K, V>& kv) {
    acc = platform::Semigroup<M>::sappend(acc, f(kv.first, kv.second));
    return true;
  });
  return acc;
}

namespace detail {
// Runs f(key, value) for each pair `walk` visits, in the applicative G, collecting results.
template <class G, class B, class F, class Walk>
auto collectA(F& f, Walk&& walk) {
  auto acc = platform::Applicative<G>::pure(std::vector<B>());
  walk([&](const auto& kv) {
    acc = platform::Applicative<G>::liftA2(
        [](auto&& xs, auto&& b) {
          std::vector<B> out = std::forward<decltype(xs)>(xs);
          out.push_back(std::forward<decltype(b)>(b));
          return out;
        },
        std::move(acc), f(kv.first, kv.second));
    return true;
  });
  return acc;
}
template <class K, class B, class V>
Forest<K, B> refill(const Forest<K, V>& fo, const std::vector<B>& bs, std::size_t from) {
  std::size_t i = from;
  auto next = [&](const std::pair<K, V>& kv) { return std::pair<K, B>(kv.first, bs[i++]); };
  return binomialqueue::forest::mapRootLast<std::pair<K, B>>(next, fo);
}
}  // namespace detail
// The actions of f over a bare forest in storage order; the result has the same shape.
template <class G, class F, class K, class V>
auto traverseHeapU(F f, const Forest<K, V>& fo) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  auto acc = detail::collectA<G, B>(f, [&](auto&& vis) { binomialqueue::forest::walkRootLast(fo, vis); });
  return platform::Functor<G>::fmap([fo](const std::vector<B>& bs) { return detail::refill<K, B>(fo, bs, 0); }, std::move(acc));
}
// The cached pair's action first, then the forest's in storage order; same shape.
template <class G, class F, class K, class V>
auto traverseWithKeyU(F f, const MinHeapra<K, V>& q) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  auto acc = detail::collectA<G, B>(f, [&](auto&& vis) { walkU(q, vis); });
  return platform::Functor<G>::fmap(
      [q](const std::vector<B>& bs) {
        if (!q.queue.minimum) return MinHeapra<K, B>{};
        return MinHeapra<K, B>{heapra::MinQueue<std::pair<K, B>>{
            q.queue.size, std::pair<K, B>(q.queue.minimum->first, bs[0]), {detail::refill<K, B>(q.queue.rest.forest, bs, 1)}}};
      },
      std::move(acc));
}
template <class G, class F, class K, class V>
auto traverseU(F f, const MinHeapra<K, V>& q) {
  return traverseWithKeyU<G>([f](const K&, const V& v) { return f(v); }, q);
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
// Same shape and values, every key replaced; the caller promises f keeps the order.
template <class F, class K, class V, class K2 = std::decay_t<std::invoke_result_t<F&, const K&>>>
MinHeapra<K2, V> mapKeysMonotonic(F f, const MinHeapra<K, V>& q) {
  return {heapra::mapU([&](const std::pair<K, V>& p) { return std::pair<K2, V>(f(p.first), p.second); }, q.queue)};
}
// Keys replaced by f(key) and rebuilt under the new key order: a bare forest of the cached
// pair's image, every other pair added in storage order, then taken apart by extraction.
template <class O = void, class F, class K, class V, class K2 = std::decay_t<std::invoke_result_t<F&, const K&>>>
MinHeapra<K2, V> mapKeys(F f, const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) return {};
  Forest<K2, V> acc = binomialqueue::forest::cons(detail::leaf(f(q.queue.minimum->first), q.queue.minimum->second), Forest<K2, V>());
  binomialqueue::forest::walkRootLast(q.queue.rest.forest, [&](const std::pair<K, V>& kv) {
    acc = incrPrime<O>(detail::leaf(f(kv.first), kv.second), acc);
    return true;
  });
  return fromBare<O>(acc);
}
// The pairs for which f gives a value: the cached pair starts the new forest, the others
// are added in storage order, then the queue is rebuilt by extraction.
template <class O = void, class F, class K, class V,
          class B = typename std::invoke_result_t<F&, const K&, const V&>::value_type>
MinHeapra<K, B> mapMaybeWithKey(F f, const MinHeapra<K, V>& q) {
  if (!q.queue.minimum) return {};
  Forest<K, B> acc;
  if (auto b = f(q.queue.minimum->first, q.queue.minimum->second))
    acc = binomialqueue::forest::cons(detail::leaf(q.queue.minimum->first, std::move(*b)), Forest<K, B>());
  acc = foldlHeapUPrime(
      [&](Forest<K, B> a, const K& k, const V& v) {
        if (auto b = f(k, v)) return incrPrime<O>(detail::leaf(k, std::move(*b)), a);
        return a;
      },
      std::move(acc), q.queue.rest.forest);
  return fromBare<O>(acc);
}
template <class O = void, class F, class K, class V>
auto mapMaybe(F f, const MinHeapra<K, V>& q) {
  return mapMaybeWithKey<O>([&](const K&, const V& v) { return f(v); }, q);
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> filterWithKey(F p, const MinHeapra<K, V>& q) {
  return mapMaybeWithKey<O>([&](const K& k, const V& v) { return p(k, v) ? std::optional<V>(v) : std::nullopt; }, q);
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> filter(F p, const MinHeapra<K, V>& q) {
  return filterWithKey<O>([&](const K&, const V& v) { return p(v); }, q);
}
// The split map into two bare forests, cached pair first, then storage order.
template <class O = void, class F, class K, class V, class E = std::invoke_result_t<F&, const K&, const V&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<Forest<K, L>, Forest<K, R>> mapEitherHeap(F f, const MinHeapra<K, V>& q) {
  std::pair<Forest<K, L>, Forest<K, R>> acc;
  if (!q.queue.minimum) return acc;
  auto add = [&](const K& k, const V& v) {
    E e = f(k, v);
    if (e.isLeft()) acc.first = incrPrime<O>(detail::leaf(k, e.leftValue()), acc.first);
    else acc.second = incrPrime<O>(detail::leaf(k, e.rightValue()), acc.second);
  };
  add(q.queue.minimum->first, q.queue.minimum->second);
  binomialqueue::forest::walkRootLast(q.queue.rest.forest, [&](const std::pair<K, V>& kv) {
    add(kv.first, kv.second);
    return true;
  });
  return acc;
}
template <class O = void, class F, class K, class V, class E = std::invoke_result_t<F&, const K&, const V&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MinHeapra<K, L>, MinHeapra<K, R>> mapEitherWithKey(F f, const MinHeapra<K, V>& q) {
  auto [ls, rs] = mapEitherHeap<O>(std::move(f), q);
  MinHeapra<K, R> second = fromBare<O>(rs);
  MinHeapra<K, L> first = fromBare<O>(ls);
  return {std::move(first), std::move(second)};
}
template <class O = void, class F, class K, class V>
auto mapEither(F f, const MinHeapra<K, V>& q) {
  return mapEitherWithKey<O>([&](const K&, const V& v) { return f(v); }, q);
}
template <class O = void, class F, class K, class V>
std::pair<MinHeapra<K, V>, MinHeapra<K, V>> partitionWithKey(F p, const MinHeapra<K, V>& q) {
  return mapEitherWithKey<O>(
      [&](const K& k, const V& v) { return p(k, v) ? platform::Either<V, V>::left(v) : platform::Either<V, V>::right(v); }, q);
}
template <class O = void, class F, class K, class V>
std::pair<MinHeapra<K, V>, MinHeapra<K, V>> partition(F p, const MinHeapra<K, V>& q) {
  return partitionWithKey<O>([&](const K&, const V& v) { return p(v); }, q);
}

// Prefixes of the ascending pair sequence.
template <class O = void, class K, class V>
platform::List<std::pair<K, V>> take(Int n, const MinHeapra<K, V>& q) {
  return heapra::take<KOrd<O, K>>(n, q.queue);
}
template <class O = void, class K, class V>
MinHeapra<K, V> drop(Int n, const MinHeapra<K, V>& q) {
  if (n > 0 && n >= size(q)) return {};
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
auto span(F p, const MinHeapra<K, V>& q) {
  return spanWithKey<O>([&](const K&, const V& v) { return p(v); }, q);
}
template <class O = void, class F, class K, class V>
auto breakWithKey(F p, const MinHeapra<K, V>& q) {
  return spanWithKey<O>([&](const K& k, const V& v) { return !p(k, v); }, q);
}
template <class O = void, class F, class K, class V>
auto break_(F p, const MinHeapra<K, V>& q) {
  return spanWithKey<O>([&](const K&, const V& v) { return !p(v); }, q);
}
template <class O = void, class F, class K, class V>
std::vector<std::pair<K, V>> takeWhileWithKey(F p, const MinHeapra<K, V>& q) {
  return spanWithKey<O>(std::move(p), q).first;
}
template <class O = void, class F, class K, class V>
std::vector<std::pair<K, V>> takeWhile(F p, const MinHeapra<K, V>& q) {
  return span<O>(std::move(p), q).first;
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> dropWhileWithKey(F p, const MinHeapra<K, V>& q) {
  return {heapra::dropWhile<KOrd<O, K>>([&](const std::pair<K, V>& kv) { return p(kv.first, kv.second); }, q.queue)};
}
template <class O = void, class F, class K, class V>
MinHeapra<K, V> dropWhile(F p, const MinHeapra<K, V>& q) {
  return dropWhileWithKey<O>([&](const K&, const V& v) { return p(v); }, q);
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
// from the back without comparisons: each pair becomes the cached pair of the rest.
template <class G, class O = void, class F, class K, class V>
auto traverseWithKey(F f, const MinHeapra<K, V>& q) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  const auto xs = ascPairs<O>(q);
  auto acc = detail::collectA<G, B>(f, [&](auto&& vis) {
    for (const auto& kv : xs)
      if (!vis(kv)) return;
  });
  return platform::Functor<G>::fmap(
      [xs](const std::vector<B>& bs) {
        MinHeapra<K, B> out;
        for (std::size_t i = xs.size(); i-- > 0;) out = insertMin(xs[i].first, bs[i], out);
        return out;
      },
      std::move(acc));
}
// The same in the monad M, sequenced with its bind; the results rebuilt in ascending order.
template <class M, class O = void, class F, class K, class V>
auto mapMWithKey(F f, const MinHeapra<K, V>& q) {
  using B = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  using Out = std::vector<std::pair<K, B>>;
  auto acc = platform::Applicative<M>::pure(Out());
  using MOut = decltype(acc);
  for (const auto& kv : ascPairs<O>(q))
    acc = platform::Monad<M>::bind(std::move(acc), [f, kv](const Out& done) -> MOut {
      return platform::Functor<M>::fmap(
          [done, key = kv.first](const B& b) {
            Out out = done;
            out.emplace_back(key, b);
            return out;
          },
          f(kv.first, kv.second));
    });
  return platform::Functor<M>::fmap([](const Out& xs) { return fromAscList(xs); }, std::move(acc));
}

// Every carry is made when it is needed, so the spine is always evaluated.
template <class K, class V, class B>
B seqSpine(const MinHeapra<K, V>&, B b) {
  return b;
}
// f applied to the two components of a pair.
template <class F, class A, class B>
auto uncurryPrime(F&& f, const std::pair<A, B>& p) {
  return f(p.first, p.second);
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
// The element forest of a key/value forest's keys, position by position; no comparison.
template <class K, class V>
binomialqueue::BinomForest<K> keysF(const prio::Forest<K, V>& f) {
  auto key = [](const std::pair<K, V>& p) { return p.first; };
  return binomialqueue::forest::mapU<K>(key, f);
}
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
