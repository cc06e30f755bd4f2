#pragma once
// Alignment of hash maps, walking and building the trie nodes directly.
//
// `align m n` copies n with every value wrapped in `That` and m with `This` (the copies keep
// every node kind, bitmap, hash and order), then unites the two copies node by node from
// shift 0, the left node always first; hashes come from the nodes, never from the keys, and
// only the key equality E is consulted (left key first). Branch against branch merges the
// child arrays over the union of the bitmaps (a full node counts with the full bitmap); a
// leaf or collision against a branch goes down the branch's slot or is inserted into it;
// leaves and collisions of one hash meet through the collision-array updates; different
// hashes are joined one level per agreeing slice. Two values meeting at one key become
// `These` (left, right); any other meeting is an internal fault and stops with "Data.Align:
// internal error: Align HashMap: merge".
//
// `alignWith`/`ialignWith` map the aligned map; `unalign` filters it twice, rebuilding the
// trie bottom-up (a lone leaf or collision left under a branch takes the branch's place);
// `unzip` maps it twice; `zip`/`zipWith`/`izipWith` are the value-strict intersections.
// Values are computed when the operation runs (eagerly, as the map stores them).
#include <bit>
#include <optional>
#include <utility>
#include <vector>

#include <trievo/Data/HashMap/Internal.hpp>
#include <trievo/Data/HashMap/Strict.hpp>
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>

// Hash maps map their values with the key as index.
template <class K, class H, class E>
struct ordix::FunctorWithIndex<trievo::HashMapTag<K, H, E>>
    : ordix::FunctorWithIndexBase<trievo::HashMapTag<K, H, E>, K, ordix::FunctorWithIndex<trievo::HashMapTag<K, H, E>>> {
  template <class Fn, class V>
  static auto imap(Fn&& f, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::mapWithKey(std::forward<Fn>(f), m);
  }
};

namespace zipwise {

namespace detail {
[[noreturn]] void oops(const char* what);
}

namespace hashmap {

using trievo::Bitmap;
using trievo::Hash;
using trievo::Shift;
using Kind = trievo::detail::Kind;

template <class K, class V>
trievo::Node<K, V> branchOf(Bitmap b, std::vector<trievo::Node<K, V>>& children) {
  const Kind k = b == trievo::fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  return trievo::Node<K, V>::fromRaw(
      trievo::detail::blockFromBuffer<trievo::Node<K, V>>(k, k == Kind::Full ? trievo::fullBitmap : b, children.data(), children.size()));
}
template <class K, class V>
trievo::Node<K, V> collisionOf(Hash h, std::vector<trievo::L<K, V>>& pairs) {
  return trievo::Node<K, V>::fromRaw(trievo::detail::blockFromBuffer<trievo::L<K, V>>(Kind::Collision, h, pairs.data(), pairs.size()));
}
template <class K, class V>
const trievo::Node<K, V>* childSlots(const trievo::Node<K, V>& n) {
  return n.childBlock()->slots();
}
// A child read before use: the filler of an unfinished array stops.
template <class K, class V>
const trievo::Node<K, V>& evalChild(const trievo::Node<K, V>& c) {
  if (!c.isEmpty() && c.kind() == Kind::Undefined) trievo::detail::undefinedElement();
  return c;
}
inline bool isBranch(Kind k) { return k == Kind::BitmapIndexed || k == Kind::Full; }

// The union walk of the two wrapped copies; E is the key equality.
template <class E, class K, class A, class B>
struct Union {
  using T = These<A, B>;
  using N = trievo::Node<K, T>;
  using P = trievo::L<K, T>;

  // The one valid meeting: This from the left, That from the right.
  static T combine(const T& l, const T& r) {
    if (l.isThis() && r.isThat()) return T(*l.here(), *r.there());
    detail::oops("Align HashMap: merge");
  }

  // Two leaf-like nodes of different hashes, joined where their slices part.
  static N two(Shift s, Hash h1, const N& n1, Hash h2, const N& n2) {
    const Bitmap m1 = trievo::mask(h1, s);
    const Bitmap m2 = trievo::mask(h2, s);
    std::vector<N> kids;
    if (m1 == m2) {
      kids.push_back(two(trievo::nextShift(s), h1, n1, h2, n2));
      return branchOf<K, T>(m1, kids);
    }
    if (m1 < m2) kids = {n1, n2};
    else kids = {n2, n1};
    return branchOf<K, T>(m1 | m2, kids);
  }

  // Child arrays merged over the union of the bitmaps, lowest bit first.
  static N mergeArrays(Shift s, const N& t1, const N& t2) {
    const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), b = b1 | b2;
    const N* a1 = childSlots(t1);
    const N* a2 = childSlots(t2);
    std::vector<N> out;
    out.reserve(std::popcount(b));
    std::size_t i1 = 0, i2 = 0;
    for (Bitmap rest = b; rest != 0; rest &= rest - 1) {
      const Bitmap m = Bitmap{1} << std::countr_zero(rest);
      if ((b1 & m) && (b2 & m)) {
        const N& l = evalChild(a1[i1++]);
        const N& r = evalChild(a2[i2++]);
        out.push_back(go(trievo::nextShift(s), l, r));
      } else if (b1 & m) {
        out.push_back(a1[i1++]);
      } else {
        out.push_back(a2[i2++]);
      }
    }
    return branchOf<K, T>(b, out);
  }

  // A leaf-like node meeting a branch: down the branch's slot, or inserted into it. The
  // left node stays the left argument of the recursion.
  static N intoBranch(Shift s, const N& branch, const N& leafy, bool branchIsLeft) {
    const Bitmap b = branch.bitmap();
    const Bitmap m = trievo::mask(leafy.hash(), s);
    const std::size_t pos = static_cast<std::size_t>(trievo::sparseIndex(b, m));
    const N* a = childSlots(branch);
    const std::size_t len = static_cast<std::size_t>(std::popcount(b));
    std::vector<N> out;
    if ((b & m) == 0) {
      out.reserve(len + 1);
      for (std::size_t i = 0; i < pos; ++i) out.push_back(a[i]);
      out.push_back(leafy);
      for (std::size_t i = pos; i < len; ++i) out.push_back(a[i]);
      return branchOf<K, T>(b | m, out);
    }
    out.assign(a, a + len);
    const N& c = evalChild(a[pos]);
    out[pos] = branchIsLeft ? go(trievo::nextShift(s), c, leafy) : go(trievo::nextShift(s), leafy, c);
    return branchOf<K, T>(b, out);
  }

  static N go(Shift s, const N& t1, const N& t2) {
    if (t2.isEmpty()) return t1;
    if (t1.isEmpty()) return t2;
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (isBranch(k1) && isBranch(k2)) return mergeArrays(s, t1, t2);
    if (isBranch(k1)) return intoBranch(s, t1, t2, true);
    if (isBranch(k2)) return intoBranch(s, t2, t1, false);
    // Both leaf-like.
    const Hash h1 = t1.hash(), h2 = t2.hash();
    if (h1 != h2) return two(s, h1, t1, h2, t2);
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      if (E{}(t1.key(), t2.key())) {
        T c = combine(t1.value(), t2.value());
        return trievo::Leaf<K, T>(h1, t1.key(), std::move(c));
      }
      std::vector<P> ps{t1.leaf(), t2.leaf()};
      return collisionOf<K, T>(h1, ps);
    }
    if (k1 == Kind::Collision && k2 == Kind::Leaf) {
      auto f = [](const K&, const T& x, const T& y) { return combine(y, x); };
      return trievo::Collision<K, T>(h1, trievo::updateOrSnocWithKey<E>(f, t2.key(), t2.value(), t1.pairs()));
    }
    if (k1 == Kind::Leaf) {
      auto f = [](const K&, const T& x, const T& y) { return combine(x, y); };
      return trievo::Collision<K, T>(h1, trievo::updateOrSnocWithKey<E>(f, t1.key(), t1.value(), t2.pairs()));
    }
    auto f = [](const K&, const T& a, const T& b) { return combine(a, b); };
    return trievo::Collision<K, T>(h1, trievo::updateOrConcatWithKey<E>(f, t1.pairs(), t2.pairs()));
  }
};

// The trie of n keeping the values `sel` answers, rebuilt bottom-up.
template <class K, class W, class V, class Sel>
trievo::Node<K, W> filterGo(const trievo::Node<K, V>& n, const Sel& sel) {
  using NW = trievo::Node<K, W>;
  switch (n.kind()) {
    case Kind::Leaf: {
      std::optional<W> w = sel(n.value());
      if (!w) return NW();
      return trievo::Leaf<K, W>(n.hash(), n.key(), std::move(*w));
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      const Bitmap b = n.bitmap();
      const trievo::Node<K, V>* a = childSlots(n);
      std::vector<NW> out;
      Bitmap kept = 0;
      std::size_t i = 0;
      for (Bitmap rest = b; rest != 0; rest &= rest - 1, ++i) {
        NW c = filterGo<K, W>(evalChild(a[i]), sel);
        if (c.isEmpty()) continue;
        kept |= Bitmap{1} << std::countr_zero(rest);
        out.push_back(std::move(c));
      }
      if (out.empty()) return NW();
      if (out.size() == 1 && !isBranch(out[0].kind())) return std::move(out[0]);
      return branchOf<K, W>(kept, out);
    }
    case Kind::Collision: {
      const auto* pb = n.pairBlock();
      const trievo::L<K, V>* ps = pb->slots();
      std::vector<trievo::L<K, W>> out;
      for (std::size_t i = 0; i < pb->len(); ++i) {
        const auto* p = trievo::detail::evalPair(ps[i]);
        std::optional<W> w = sel(p->value);
        if (w) out.push_back(trievo::detail::newPair<K, W>(n.hash(), p->key, std::move(*w)));
      }
      if (out.empty()) return NW();
      if (out.size() == 1) return trievo::Leaf<K, W>(n.hash(), out[0]);
      return collisionOf<K, W>(n.hash(), out);
    }
    default:
      return NW();
  }
}

}  // namespace hashmap

template <class K, class H, class E>
struct Zipwise<trievo::HashMapTag<K, H, E>> : ZipwiseBase<trievo::HashMapTag<K, H, E>, Zipwise<trievo::HashMapTag<K, H, E>>> {
  template <class A, class B>
  static trievo::HashMap<K, These<A, B>, H, E> align(const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    using T = These<A, B>;
    auto right = trievo::map([](const B& y) { return T::mkThat(y); }, n);
    auto left = trievo::map([](const A& x) { return T::mkThis(x); }, m);
    return trievo::HashMap<K, T, H, E>(hashmap::Union<E, K, A, B>::go(0, left.root(), right.root()));
  }
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& f, const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    return trievo::map(std::forward<Fn>(f), align(m, n));
  }
};
template <class K, class H, class E>
struct Align<trievo::HashMapTag<K, H, E>> : AlignBase<trievo::HashMapTag<K, H, E>, Align<trievo::HashMapTag<K, H, E>>> {
  template <class A>
  static trievo::HashMap<K, A, H, E> nil() {
    return {};
  }
};
template <class K, class H, class E>
struct Unalign<trievo::HashMapTag<K, H, E>> : UnalignBase<trievo::HashMapTag<K, H, E>, Unalign<trievo::HashMapTag<K, H, E>>> {
  template <class A, class B>
  static auto unalign(const trievo::HashMap<K, These<A, B>, H, E>& m) {
    using T = These<A, B>;
    auto here = [](const T& t) { return t.here(); };
    auto there = [](const T& t) { return t.there(); };
    return std::pair(trievo::HashMap<K, A, H, E>(hashmap::filterGo<K, A>(m.root(), here)),
                     trievo::HashMap<K, B, H, E>(hashmap::filterGo<K, B>(m.root(), there)));
  }
};
template <class K, class H, class E>
struct Zip<trievo::HashMapTag<K, H, E>> : ZipBase<trievo::HashMapTag<K, H, E>, Zip<trievo::HashMapTag<K, H, E>>> {
  template <class A, class B>
  static auto zip(const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    return trievo::Strict::intersectionWith(detail::MakePair{}, m, n);
  }
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& f, const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    return trievo::Strict::intersectionWith(std::forward<Fn>(f), m, n);
  }
};
template <class K, class H, class E>
struct Unzip<trievo::HashMapTag<K, H, E>> : UnzipBase<trievo::HashMapTag<K, H, E>, Unzip<trievo::HashMapTag<K, H, E>>> {
  // f runs once per value; both sides are selections of the one mapped map.
  template <class Fn, class C>
  static auto unzipWith(Fn&& f, const trievo::HashMap<K, C, H, E>& m) {
    auto mapped = trievo::map(std::forward<Fn>(f), m);
    return std::pair(trievo::map([](const auto& p) { return p.first; }, mapped),
                     trievo::map([](const auto& p) { return p.second; }, mapped));
  }
};
template <class K, class H, class E>
struct ZipwiseWithIndex<trievo::HashMapTag<K, H, E>>
    : ZipwiseWithIndexBase<trievo::HashMapTag<K, H, E>, ZipwiseWithIndex<trievo::HashMapTag<K, H, E>>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&& f, const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    return trievo::mapWithKey(std::forward<Fn>(f), Zipwise<trievo::HashMapTag<K, H, E>>::align(m, n));
  }
};
template <class K, class H, class E>
struct ZipWithIndex<trievo::HashMapTag<K, H, E>>
    : ZipWithIndexBase<trievo::HashMapTag<K, H, E>, ZipWithIndex<trievo::HashMapTag<K, H, E>>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn&& f, const trievo::HashMap<K, A, H, E>& m, const trievo::HashMap<K, B, H, E>& n) {
    return trievo::Strict::intersectionWithKey(std::forward<Fn>(f), m, n);
  }
};

}  // namespace zipwise
