#pragma once
// The value-strict interface of hash maps (`trievo::Strict`): the same representation as
// the lazy interface, with operations that evaluate every value before they store it, so
// a map built only through this interface holds no deferred value (`platform::Lazy`
// values are forced; a failing one makes the operation throw at once, where the lazy
// interface would store it unforced). Everything not defined here is the lazy
// interface's own operation, reachable under the same name (`Strict::lookup`, …).
//
// Identity: `insert`, `alter`, `update` and `alterFEager` return the very map they were
// given when they change nothing, as their lazy twins do; `adjust`, `insertWith`,
// `updateWith` and `updateOrSnocWithKey` make no identity tests and rebuild the path (or
// array) wherever they find the key.
#include <trievo/Data/HashMap/Internal.hpp>

namespace trievo {
namespace Strict {

using namespace trievo;  // the rest of the interface is the lazy one's

namespace detail {
using namespace trievo::detail;

// A combining function whose result is evaluated before it is stored.
template <class F>
struct Evaluating {
  F& f;
  template <class... A>
  auto operator()(const A&... a) const {
    auto w = f(a...);
    evaluateValue(w);
    return w;
  }
};
template <class F>
Evaluating<F> evaluating(F& f) {
  return {f};
}

// k's pair replaced by (k, f(k, v, old)) evaluated, or (k, v) appended with v evaluated.
template <class E, class K, class V, class F>
Node<K, V> snocNode(Hash h, F& f, const K& k, const V& v, const PairBlock<K, V>* c) {
  const std::int64_t n = c->len();
  const L<K, V>* src = c->slots();
  const std::int64_t i = indexOfRaw<E>(k, c);
  if (i >= 0) {
    V w = f(k, v, src[i].value());
    evaluateValue(w);
    L<K, V> np = newPair<K, V>(h, k, std::move(w));
    return buildCollision<K, V>(h, static_cast<std::size_t>(n),
                                [&](std::size_t j) -> const L<K, V>& { return static_cast<std::int64_t>(j) == i ? np : src[j]; });
  }
  evaluateValue(v);
  L<K, V> np = newPair<K, V>(h, k, v);
  return buildCollision<K, V>(h, static_cast<std::size_t>(n + 1),
                              [&](std::size_t j) -> const L<K, V>& { return static_cast<std::int64_t>(j) == n ? np : src[j]; });
}

template <class E, class K, class V, class F>
Node<K, V> adjustGo(F& f, Hash h, const K& k, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return t;
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h && E{}(l->key, k)) {
        V w = f(l->value);
        evaluateValue(w);
        return newLeaf<K, V>(h, k, std::move(w));
      }
      return t;
    }
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = mask(h, s);
      if (!(b->word & m)) return t;
      const std::int64_t i = sparseIndex(b->word, m);
      return withChildReplaced<K, V>(p, i, adjustGo<E>(f, h, k, b->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Full: {
      const std::int64_t i = index(h, s);
      return withChildReplaced<K, V>(p, i, adjustGo<E>(f, h, k, childrenOf<K, V>(p)->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word != h) return t;
      const std::int64_t i = indexOfRaw<E>(k, c);
      if (i < 0) return Collision(h, t.pairs());  // a new node holding the very same pairs
      const L<K, V>* src = c->slots();
      V w = f(src[i].value());
      evaluateValue(w);
      L<K, V> np = newPair<K, V>(h, k, std::move(w));
      return buildCollision<K, V>(h, c->len(), [&](std::size_t j) -> const L<K, V>& {
        return static_cast<std::int64_t>(j) == i ? np : src[j];
      });
    }
    default:
      undefinedElement();
  }
}

// insertWith's walk: f(new, old) for a present key, evaluated; no identity tests.
template <class E, class K, class V, class F>
Node<K, V> insertWithGo(F& f, Hash h, const K& k, const V& x, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) {
    evaluateValue(x);
    return newLeaf<K, V>(h, k, x);
  }
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h) {
        if (E{}(l->key, k)) {
          V w = f(x, l->value);
          evaluateValue(w);
          return newLeaf<K, V>(h, k, std::move(w));
        }
        evaluateValue(x);
        return collisionWithNew<K, V>(h, t, k, x);
      }
      evaluateValue(x);
      return joinNodes<K, V>(s, h, newLeaf<K, V>(h, k, x), l->hash, t);
    }
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = mask(h, s);
      const std::int64_t i = sparseIndex(b->word, m);
      if (!(b->word & m)) {
        evaluateValue(x);
        return withChildInserted<K, V>(p, b->word | m, i, newLeaf<K, V>(h, k, x));
      }
      return withChildReplaced<K, V>(p, i, insertWithGo<E>(f, h, k, x, b->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Full: {
      const std::int64_t i = index(h, s);
      return withChildReplaced<K, V>(p, i, insertWithGo<E>(f, h, k, x, childrenOf<K, V>(p)->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word == h) {
        auto g = [&f](const K&, const V& nv, const V& old) { return f(nv, old); };
        return snocNode<E>(h, g, k, x, c);
      }
      evaluateValue(x);
      return besideCollision<K, V>(s, h, t, k, x, [&](Shift s2) { return insertWithGo<E>(f, h, k, x, t, s2); });
    }
    default:
      undefinedElement();
  }
}

// The union of the value-strict interface: combined values evaluated, and the value of a
// leaf appended to a collision of the other side evaluated too.
template <class F>
struct StrictUnionStep {
  F& f;
  static constexpr bool keepLeft = false;
  static constexpr bool strict = true;
  template <class K, class V>
  V operator()(const K& k, const V& l, const V& r) const {
    V w = f(k, l, r);
    evaluateValue(w);
    return w;
  }
};

[[noreturn]] void stopAt(std::string_view message, std::int64_t line, std::int64_t c1, std::int64_t c2);

}  // namespace detail

// ---- Single-key operations ---------------------------------------------------------------

// v is evaluated first, before k is hashed.
template <class H = void, class E = void, class K, class V>
auto singleton(K k, V v) {
  detail::evaluateValue(v);
  return trievo::singleton<H, E>(std::move(k), std::move(v));
}
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insert(const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  detail::evaluateValue(v);
  return trievo::insert(k, v, m);
}
// As the lazy `alter`, with f's new value evaluated before the identity test.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> alter(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterWith<true>(f, k, m);
}
// f is not called for an absent key.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> update(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::updateKeyWith<true>(f, k, m);
}
template <class K, class V, class H, class E, class Fmap, class F>
auto alterFEager(Fmap&& fmap, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterFEagerWith<true>(fmap, f, k, m);
}
template <class K, class V, class H, class E, class Fmap, class F>
auto alterF(Fmap&& fmap, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterFWith<true>(fmap, f, k, m);
}
template <class K, class V, class H, class E, class Fmap, class X, class Y, class F>
auto alterFWeird(Fmap&& fmap, const X&, const Y&, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return Strict::alterFEager(std::forward<Fmap>(fmap), std::forward<F>(f), k, m);
}
// f(old) for a present key, evaluated, under the caller's key; the path to the key's
// position is rebuilt, found or not (only a walk that ends at the root returns m itself).
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> adjust(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::adjustGo<E>(f, hash<H>(k), k, m.root(), 0));
}

// k's value replaced by f(old), evaluated, in a new array; the very array when k is absent.
template <class E = void, class K, class V, class F>
Array<L<K, V>> updateWith(F&& f, const K& k, const Array<L<K, V>>& ary) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  const std::int64_t i = detail::indexOfRaw<EE>(k, ary.block());
  if (i < 0) return ary;
  V w = f(ary[i].value());
  detail::evaluateValue(w);
  return array::update(ary, i, detail::newPair<K, V>(detail::pairsHash(ary), k, std::move(w)));
}
// k's pair replaced by (k, f(k, v, old)) evaluated in its slot, or (k, v) appended with v
// evaluated; always a new array.
template <class E = void, class K, class V, class F>
Array<L<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, const Array<L<K, V>>& ary) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  Node<K, V> n = detail::snocNode<EE>(detail::pairsHash(ary), f, k, v, ary.block());
  return n.pairs();
}

// Stops with "Data.HashMap.alterF internal error: …" when evaluated.
[[noreturn]] void test_bottom();
[[noreturn]] void bogusRaw();
[[noreturn]] void impossibleAdjust();

// ---- Combining insertion and construction -------------------------------------------------

// x for an absent key (evaluated), else f(x, old) evaluated; never the very input map.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> insertWith(F&& f, const K& k, const V& x, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::insertWithGo<E>(f, hash<H>(k), k, x, m.root(), 0));
}
// As `insertWith` with g(key, new, old), writing into the nodes of the map that nobody else
// holds and copying the rest of the path.
template <class K, class V, class H, class E, class G>
HashMap<K, V, H, E> unsafeInsertWithKey(G&& g, const K& k, const V& x, HashMap<K, V, H, E> m) {
  auto ev = detail::evaluating(g);
  Node<K, V> r = detail::unsafeInsertGo<E, false, K, V, decltype(ev), true>(ev, hash<H>(k), k, x, m.rootRef(), 0);
  if (r.isEmpty()) return m;
  return HashMap<K, V, H, E>(std::move(r));
}
// The updates for a map the caller gives up: in place where nobody else holds a node.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insert(const K& k, const V& v, HashMap<K, V, H, E>&& m) {
  detail::evaluateValue(v);
  return trievo::unsafeInsert(k, v, std::move(m));
}
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> insertWith(F&& f, const K& k, const V& x, HashMap<K, V, H, E>&& m) {
  auto g = [&f](const K&, const V& nv, const V& old) -> V { return f(nv, old); };
  return Strict::unsafeInsertWithKey(g, k, x, std::move(m));
}
// Every value of the list is evaluated, also one a later pair replaces.
template <class H = void, class E = void, class K, class V>
auto fromList(const std::vector<std::pair<K, V>>& xs) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<K>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  HashMap<K, V, HH, EE> acc;
  for (const auto& [k, v] : xs) {
    detail::evaluateValue(v);
    acc = unsafeInsert(k, v, std::move(acc));
  }
  return acc;
}
template <class H = void, class E = void, class K, class V, class F>
auto fromListWithKey(F&& f, const std::vector<std::pair<K, V>>& xs) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<K>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  HashMap<K, V, HH, EE> acc;
  for (const auto& [k, v] : xs) acc = Strict::unsafeInsertWithKey(f, k, v, std::move(acc));
  return acc;
}
template <class H = void, class E = void, class K, class V, class F>
auto fromListWith(F&& f, const std::vector<std::pair<K, V>>& xs) {
  auto g = [&f](const K&, const V& nv, const V& old) { return f(nv, old); };
  return Strict::fromListWithKey<H, E>(g, xs);
}

// ---- Union, intersection and difference ---------------------------------------------------

template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> unionWithKey(F&& f, const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  detail::StrictUnionStep<F> step{f};
  return HashMap<K, V, H, E>(detail::unionGo<E>(step, 0, m1.root(), m2.root()));
}
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> unionWith(F&& f, const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  auto g = [&f](const K&, const V& l, const V& r) { return f(l, r); };
  return Strict::unionWithKey(g, m1, m2);
}
template <class K, class V1, class V2, class H, class E, class F>
auto intersectionWithKey(F&& f, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  auto g = detail::evaluating(f);
  return trievo::intersectionWithKeyRaw(g, m1, m2);
}
template <class K, class V1, class V2, class H, class E, class F>
auto intersectionWith(F&& f, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  auto g = [&f](const K&, const V1& a, const V2& b) { return f(a, b); };
  return Strict::intersectionWithKey(g, m1, m2);
}
// m1's entries absent from m2, plus those for which f(m1's value, m2's value) gives a
// value; every stored value evaluated.
template <class K, class V, class W, class H, class E, class F>
HashMap<K, V, H, E> differenceWith(F&& fn, const HashMap<K, V, H, E>& m1, const HashMap<K, W, H, E>& m2) {
  HashMap<K, V, H, E> acc;
  auto f = [&](const K& k, const V& v) {
    if (const W* w = lookupRaw(k, m2)) {
      Maybe<V> y = fn(v, *w);
      if (y) {
        detail::evaluateValue(*y);
        acc = unsafeInsert(k, *y, std::move(acc));
      }
    } else {
      detail::evaluateValue(v);
      acc = unsafeInsert(k, v, std::move(acc));
    }
  };
  detail::forEachEntry<K, V>(m1.root().raw(), f);
  return acc;
}

// ---- Mapping and traversal ----------------------------------------------------------------

template <class K, class V, class H, class E, class F>
auto mapWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using W = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  auto g = detail::evaluating(f);
  return HashMap<K, W, H, E>(detail::mapGo<K, V, W>(g, m.root()));
}
template <class K, class V, class H, class E, class F>
auto map(F&& f, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const K&, const V& v) { return f(v); };
  return Strict::mapWithKey(g, m);
}
template <class K, class V, class H, class E, class F>
auto mapMaybeWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const K& k, const V& v) {
    auto r = f(k, v);
    if (r) detail::evaluateValue(*r);
    return r;
  };
  return trievo::mapMaybeWithKey(g, m);
}
template <class K, class V, class H, class E, class F>
auto mapMaybe(F&& f, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const K&, const V& v) { return f(v); };
  return Strict::mapMaybeWithKey(g, m);
}
// As the lazy traversal, every new value evaluated as the result is assembled.
template <class G = void, class K, class V, class H, class E, class F>
auto traverseWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using R = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  using GG = std::conditional_t<std::is_void_v<G>, platform::tagOf<R>, G>;
  return detail::traverseMap<GG, true>(f, m);
}

}  // namespace Strict
}  // namespace trievo
