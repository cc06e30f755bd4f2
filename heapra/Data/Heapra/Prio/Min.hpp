#pragma once
// The public key/value minimum queue, with the index-aware functor, fold and traversal
// instances (the key is the index; folds and traversals in ascending key order).
#include <heapra/Data/Heapra/Prio/Internals.hpp>
#include <ordix/WithIndex/Classes.hpp>

namespace heapra::prio {
// The pattern `Empty`: building gives the empty queue, `matchEmpty` matches exactly it.
template <class K, class V>
MinHeapra<K, V> Empty() {
  return {};
}
template <class K, class V>
bool matchEmpty(const MinHeapra<K, V>& q) {
  return null(q);
}
// The pattern `:<`, here `MinCons`: building (k, a) :< q is `insert` k a q (it compares);
// `matchMinCons` matches a non-empty queue, binding its cached pair and the remaining queue
// (as `minViewWithKey`), and does not match the empty queue.
template <class O = void, class K, class V>
MinHeapra<K, V> MinCons(std::pair<K, V> kv, MinHeapra<K, V> q) {
  return insert<O>(std::move(kv.first), std::move(kv.second), std::move(q));
}
template <class O = void, class K, class V>
std::optional<std::pair<std::pair<K, V>, MinHeapra<K, V>>> matchMinCons(MinHeapra<K, V> q) {
  return minViewWithKey<O>(std::move(q));
}
}  // namespace heapra::prio

namespace ordix {
template <class K>
struct FunctorWithIndex<heapra::prio::MinHeapraTag<K>>
    : FunctorWithIndexBase<heapra::prio::MinHeapraTag<K>, K, FunctorWithIndex<heapra::prio::MinHeapraTag<K>>> {
  template <class Fn, class V>
  static auto imap(Fn&& f, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::mapWithKey(f, q);
  }
};
template <class K>
struct FoldableWithIndex<heapra::prio::MinHeapraTag<K>>
    : FoldableWithIndexBase<heapra::prio::MinHeapraTag<K>, K, FoldableWithIndex<heapra::prio::MinHeapraTag<K>>> {
  template <class Fn, class V>
  static auto ifoldMap(Fn&& f, const heapra::prio::MinHeapra<K, V>& q) {
    using M = platform::ResultOf<Fn&, const K&, const V&>;
    M acc = platform::Monoid<M>::mempty();
    for (const auto& [k, v] : heapra::prio::ascPairs(q)) acc = platform::Semigroup<M>::sappend(acc, f(k, v));
    return acc;
  }
  template <class Fn, class B, class V>
  static B ifoldr(Fn&& f, B z, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::foldrWithKey(f, std::move(z), q);
  }
  template <class Fn, class B, class V>
  static B ifoldl(Fn&& f, B z, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::foldlWithKey([&](B acc, const K& k, const V& v) { return f(k, std::move(acc), v); }, std::move(z), q);
  }
  template <class Fn, class B, class V>
  static B ifoldrPrime(Fn&& f, B z, const heapra::prio::MinHeapra<K, V>& q) {
    return ifoldr(f, std::move(z), q);
  }
  template <class Fn, class B, class V>
  static B ifoldlPrime(Fn&& f, B z, const heapra::prio::MinHeapra<K, V>& q) {
    return ifoldl(f, std::move(z), q);
  }
  template <class V, class Vis>
  static void iwalk(const heapra::prio::MinHeapra<K, V>& q, Vis&& visit) {
    for (const auto& [k, v] : heapra::prio::ascPairs(q))
      if (!visit(k, v)) return;
  }
};
template <class K>
struct TraversableWithIndex<heapra::prio::MinHeapraTag<K>>
    : TraversableWithIndexBase<heapra::prio::MinHeapraTag<K>, K, TraversableWithIndex<heapra::prio::MinHeapraTag<K>>> {
  template <class G, class Fn, class V>
  static auto itraverse(Fn&& f, const heapra::prio::MinHeapra<K, V>& q) {
    return heapra::prio::traverseWithKey<G>(f, q);
  }
};
}  // namespace ordix
