#pragma once
// Persistent hash maps: a hash array mapped trie over the 64-bit hash of each key, five
// bits of the hash per level, least significant bits first.
//
// Representation. A map is its root node; a node is one of
//   Empty                        (the null handle: the one shared empty map)
//   BitmapIndexed bitmap children (a 32-bit occupancy bitmap and one child per set bit)
//   Leaf hash (L key value)       (one entry with its full hash)
//   Full children                 (exactly 32 children)
//   Collision hash pairs          (several keys with one full hash, in no order of key)
// Every node is one reference-counted block (atomic counts, so maps may be shared between
// threads); branch and collision nodes hold their arrays inline. A pair `L` is itself a
// leaf block: the pairs of a collision node are leaf blocks carrying the collision's hash,
// so contracting a collision to a leaf reuses the remaining pair.
//
// Every operation returns a new map that shares all untouched nodes with its input; the
// single-key updates (`insert`, `delete_`, `alter`, `update`, `alterF`, `alterFEager`,
// `adjust`) return the very map they were given when they change nothing, as each says.
// `ptrEq` tells whether two maps are that same object.
//
// Keys need a hasher H (`H{}(key)`, a 64-bit result read as unsigned) and an equality E
// (`E{}(a, b)`), both stateless; the order in which each walk passes two keys to E is
// stated beside it. Values are stored as given and computed at once: combining functions
// (`insertWith`, `adjust`, `unionWith`, `fromListWith`, …) run during the operation, so a
// combining function that throws makes the operation throw (no deferred failure).
//
// Value identity. Where an update keeps the map when the new value is "the very stored
// value", that means the same object in memory: `insert(k, at(m, k), m)` returns m; a
// function given to `alter`/`update` returns a pointer to the stored value (a `const V*`)
// to keep it; a function given to `adjustRaw`/`insertModifying` returns a reference to its
// argument. A freshly made value (an optional holding a copy, say) is never the stored one.
//
// Names: `delete_`, `union_` (keywords); `lookupRaw`, `updateWithRaw`, … for the workers
// written with a trailing `#`; `insertPrime`, `deletePrime`, `lookupPrime` for the workers
// that take the hash from the caller; `at` for the indexing operator `!` and `atMaybe` for
// `!?`.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/System/CallStack.hpp>
#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Language/Reflect/Eval.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <trievo/Data/HashMap/Internal/Array.hpp>
#include <trievo/Data/HashMap/Internal/List.hpp>

namespace trievo {

using platform::Maybe;

using Hash = std::uint64_t;
using Bitmap = std::uint64_t;
using Shift = std::int64_t;

inline constexpr std::int64_t bitsPerSubkey = 5;
inline constexpr std::int64_t maxChildren = 32;
inline constexpr std::uint64_t subkeyMask = 0x1F;
inline constexpr std::uint64_t fullBitmap = 0xFFFFFFFF;

// ---- Hashing ----------------------------------------------------------------------------

// The default key hasher: the platform's `Hashable` `hash` of the key (no salt chosen by
// the map), read as an unsigned 64-bit word.
template <class K>
struct DefaultHash {
  std::uint64_t operator()(const K& k) const { return static_cast<std::uint64_t>(platform::Hashable<K>::hash(k)); }
};

// The default key equality: `==`.
template <class K>
struct DefaultEq {
  bool operator()(const K& a, const K& b) const { return a == b; }
};

// ---- Nodes ------------------------------------------------------------------------------

namespace detail {

// Whether a value passed in is the very stored value (the identity rule of insertion).
// Values of the unit type are all the one shared unit value, so a unit is always the
// stored one: inserting a present element into a set keeps the set.
template <class V>
bool sameStored(const V& stored, const V& v) noexcept {
  if constexpr (std::is_same_v<V, platform::Unit>)
    return true;
  else
    return &stored == &v;
}

template <class V>
struct IsLazyValue : std::false_type {};
template <class T>
struct IsLazyValue<platform::Lazy<T>> : std::true_type {};

// Evaluates a value to its outermost constructor: a deferred cell (`platform::Lazy`) is
// forced, so a failing one throws here; any other value is already evaluated. What the
// value holds inside is left as it is.
template <class V>
void evaluateValue(const V& v) {
  if constexpr (IsLazyValue<V>::value) (void)v.force();
}

template <class K, class V>
struct LeafNode : Header {
  Hash hash;
  K key;
  V value;
  template <class KK, class VV>
  LeafNode(Hash h, KK&& k, VV&& v) : Header(Kind::Leaf, 0), hash(h), key(std::forward<KK>(k)), value(std::forward<VV>(v)) {}
};

template <class K, class V>
void destroyNode(Header* h) noexcept;

}  // namespace detail

template <class K, class V>
class Node;

// The key/value pair of a leaf: a shared, immutable block.
template <class K, class V>
class L {
 public:
  using Block = detail::LeafNode<K, V>;
  L(K k, V v) : p_(new Block(0, std::move(k), std::move(v))) {}
  L(const L& o) noexcept : p_(o.p_) { detail::retain(p_); }
  L(L&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  L& operator=(L o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~L() {
    if (p_ && detail::dropLast(p_)) delete p_;
  }
  const K& key() const noexcept { return p_->key; }
  const V& value() const noexcept { return p_->value; }

  detail::Header* raw() const noexcept { return p_; }
  static L fromRaw(detail::Header* h) noexcept { return L(static_cast<Block*>(h)); }
  Block* block() const noexcept { return p_; }
  // Gives up the reference without dropping it (the caller takes it over).
  detail::Header* release() noexcept { return std::exchange(p_, nullptr); }

  // Keys first, then values (only when the keys are equal).
  friend bool operator==(const L& a, const L& b) { return a.key() == b.key() && a.value() == b.value(); }

 private:
  explicit L(Block* b) noexcept : p_(b) {}
  Block* p_;
};

// A trie node; the null handle is `Empty`.
template <class K, class V>
class Node {
 public:
  using Kind = detail::Kind;
  using LeafBlock = detail::LeafNode<K, V>;
  using ChildBlock = detail::ArrayBlock<Node>;
  using PairBlock = detail::ArrayBlock<L<K, V>>;

  Node() noexcept : p_(nullptr) {}
  Node(const Node& o) noexcept : p_(o.p_) { detail::retain(p_); }
  Node(Node&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Node& operator=(const Node& o) noexcept {
    Node t(o);
    std::swap(p_, t.p_);
    return *this;
  }
  Node& operator=(Node&& o) noexcept {
    Node t(std::move(o));
    std::swap(p_, t.p_);
    return *this;
  }
  ~Node() {
    if (p_ && detail::dropLast(p_)) detail::destroyNode<K, V>(p_);
  }

  Kind kind() const noexcept { return p_ ? p_->kind() : Kind::Empty; }
  bool isEmpty() const noexcept { return p_ == nullptr; }

  // BitmapIndexed: its bitmap; Full: `fullBitmap`.
  Bitmap bitmap() const noexcept { return kind() == Kind::Full ? fullBitmap : childBlock()->word; }
  // Leaf or Collision: the stored hash.
  Hash hash() const noexcept { return kind() == Kind::Leaf ? leafBlock()->hash : pairBlock()->word; }
  // BitmapIndexed or Full: the children (the node's own storage).
  Array<Node> children() const noexcept {
    detail::retain(p_);
    return Array<Node>::adopt(childBlock());
  }
  // Collision: the pairs (the node's own storage).
  Array<L<K, V>> pairs() const noexcept {
    detail::retain(p_);
    return Array<L<K, V>>::adopt(pairBlock());
  }
  // Leaf: its pair (the leaf block itself).
  L<K, V> leaf() const noexcept {
    detail::retain(p_);
    return L<K, V>::fromRaw(p_);
  }
  const K& key() const noexcept { return leafBlock()->key; }
  const V& value() const noexcept { return leafBlock()->value; }

  detail::Header* raw() const noexcept { return p_; }
  static Node fromRaw(detail::Header* h) noexcept { return Node(h); }
  // Gives up the reference without dropping it (the caller takes it over).
  detail::Header* release() noexcept { return std::exchange(p_, nullptr); }
  LeafBlock* leafBlock() const noexcept { return static_cast<LeafBlock*>(p_); }
  ChildBlock* childBlock() const noexcept { return static_cast<ChildBlock*>(p_); }
  PairBlock* pairBlock() const noexcept { return static_cast<PairBlock*>(p_); }

 private:
  explicit Node(detail::Header* h) noexcept : p_(h) {}
  detail::Header* p_;
};

namespace detail {

template <class K, class V>
void destroyNode(Header* h) noexcept {
  switch (h->kind()) {
    case Kind::Leaf:
      delete static_cast<LeafNode<K, V>*>(h);
      break;
    case Kind::BitmapIndexed:
    case Kind::Full:
      ArrayBlock<Node<K, V>>::destroy(static_cast<ArrayBlock<Node<K, V>>*>(h));
      break;
    case Kind::Collision:
      ArrayBlock<L<K, V>>::destroy(static_cast<ArrayBlock<L<K, V>>*>(h));
      break;
    default:
      break;  // the filler is never freed
  }
}

template <class K, class V>
using ChildBlock = ArrayBlock<Node<K, V>>;
template <class K, class V>
using PairBlock = ArrayBlock<L<K, V>>;

template <class K, class V>
const LeafNode<K, V>* leafOf(const Header* h) noexcept {
  return static_cast<const LeafNode<K, V>*>(h);
}
template <class K, class V>
ChildBlock<K, V>* childrenOf(const Header* h) noexcept {
  return static_cast<ChildBlock<K, V>*>(const_cast<Header*>(h));
}
template <class K, class V>
PairBlock<K, V>* pairsOf(const Header* h) noexcept {
  return static_cast<PairBlock<K, V>*>(const_cast<Header*>(h));
}
// A pair slot read before use: the filler stops.
template <class K, class V>
const LeafNode<K, V>* evalPair(const L<K, V>& p) {
  if (p.raw()->kind() != Kind::Leaf) undefinedElement();
  return p.block();
}
inline bool isLeafOrCollisionKind(Kind k) noexcept { return k == Kind::Leaf || k == Kind::Collision; }

// A node handle from one more reference to a block.
template <class K, class V>
Node<K, V> share(const Header* h) noexcept {
  retain(h);
  return Node<K, V>::fromRaw(const_cast<Header*>(h));
}

template <class K, class V, class KK, class VV>
Node<K, V> newLeaf(Hash h, KK&& k, VV&& v) {
  return Node<K, V>::fromRaw(new LeafNode<K, V>(h, std::forward<KK>(k), std::forward<VV>(v)));
}
template <class K, class V, class KK, class VV>
L<K, V> newPair(Hash h, KK&& k, VV&& v) {
  return L<K, V>::fromRaw(new LeafNode<K, V>(h, std::forward<KK>(k), std::forward<VV>(v)));
}

// A block of n slots of kind k whose slot i is gen(i); gen must not throw.
template <class T, class Gen>
Header* buildBlock(Kind k, std::uint64_t word, std::size_t n, Gen&& gen) {
  auto* b = ArrayBlock<T>::allocate(n, k, word);
  T* s = b->slots();
  // Copying a handle writes its block's count: fetch all those blocks at once first, so
  // that the misses overlap (each atomic increment would otherwise wait for its own).
  if constexpr (HandleSlot<T> && std::is_reference_v<decltype(gen(std::size_t{0}))>) {
    for (std::size_t i = 0; i < n; ++i) __builtin_prefetch(gen(i).raw(), 1);
    copyHandlesAt(s, n, gen);
  } else {
    for (std::size_t i = 0; i < n; ++i) ::new (s + i) T(gen(i));
  }
  return b;
}
template <class K, class V, class Gen>
Node<K, V> buildBranch(Kind k, Bitmap b, std::size_t n, Gen&& gen) {
  return Node<K, V>::fromRaw(buildBlock<Node<K, V>>(k, k == Kind::Full ? fullBitmap : b, n, std::forward<Gen>(gen)));
}
template <class K, class V, class Gen>
Node<K, V> buildBitmapIndexedOrFull(Bitmap b, std::size_t n, Gen&& gen) {
  return buildBranch<K, V>(b == fullBitmap ? Kind::Full : Kind::BitmapIndexed, b, n, std::forward<Gen>(gen));
}
template <class K, class V, class Gen>
Node<K, V> buildCollision(Hash h, std::size_t n, Gen&& gen) {
  return Node<K, V>::fromRaw(buildBlock<L<K, V>>(Kind::Collision, h, n, std::forward<Gen>(gen)));
}
// Moves n handles out of a scratch buffer into a new block.
template <class T>
Header* blockFromBuffer(Kind k, std::uint64_t word, T* buf, std::size_t n) {
  auto* b = ArrayBlock<T>::allocate(n, k, word);
  T* s = b->slots();
  for (std::size_t i = 0; i < n; ++i) ::new (s + i) T(std::move(buf[i]));
  return b;
}

// Turns an array into a node block: in place when nobody else holds it, else by copying.
template <class T>
Header* adoptArray(Array<T>&& a, Kind k, std::uint64_t word) {
  auto* b = a.block();
  if (b->rc.load(std::memory_order_acquire) == 1) {
    a.release();
    b->setKind(k);
    b->word = word;
    return b;
  }
  const T* src = b->slots();
  return buildBlock<T>(k, word, b->len(), [&](std::size_t i) -> const T& { return src[i]; });
}

}  // namespace detail

// ---- Node constructors -------------------------------------------------------------------

template <class K, class V>
Node<K, V> Empty() noexcept {
  return Node<K, V>();
}
template <class K, class V>
Node<K, V> BitmapIndexed(Bitmap b, Array<Node<K, V>> children) {
  return Node<K, V>::fromRaw(detail::adoptArray(std::move(children), detail::Kind::BitmapIndexed, b));
}
template <class K, class V>
Node<K, V> Full(Array<Node<K, V>> children) {
  return Node<K, V>::fromRaw(detail::adoptArray(std::move(children), detail::Kind::Full, fullBitmap));
}
template <class K, class V>
Node<K, V> Collision(Hash h, Array<L<K, V>> pairs) {
  return Node<K, V>::fromRaw(detail::adoptArray(std::move(pairs), detail::Kind::Collision, h));
}
// A leaf of a pair: the pair block itself when it already carries the hash h.
template <class K, class V>
Node<K, V> Leaf(Hash h, const L<K, V>& pair) {
  auto* p = detail::evalPair(pair);
  if (p->hash == h) return detail::share<K, V>(p);
  return detail::newLeaf<K, V>(h, p->key, p->value);
}
template <class K, class V>
Node<K, V> Leaf(Hash h, K k, V v) {
  return detail::newLeaf<K, V>(h, std::move(k), std::move(v));
}

// ---- The map -------------------------------------------------------------------------------

template <class K, class V, class H = DefaultHash<K>, class E = DefaultEq<K>>
class HashMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using hasher = H;
  using key_equal = E;
  using NodeType = Node<K, V>;

  HashMap() noexcept = default;
  explicit HashMap(Node<K, V> root) noexcept : root_(std::move(root)) {}

  const Node<K, V>& root() const noexcept { return root_; }
  Node<K, V>& rootRef() noexcept { return root_; }

  // Equality and ordering through the platform's `Eq` and `Ord` of maps (defined below):
  // node by node, and by the leaf sequences.
  friend bool operator==(const HashMap& a, const HashMap& b) { return platform::Eq<HashMap>::eq(a, b); }
  friend bool operator<(const HashMap& a, const HashMap& b) { return platform::Ord<HashMap>::lt(a, b); }
  friend bool operator<=(const HashMap& a, const HashMap& b) { return platform::Ord<HashMap>::le(a, b); }
  friend bool operator>(const HashMap& a, const HashMap& b) { return platform::Ord<HashMap>::gt(a, b); }
  friend bool operator>=(const HashMap& a, const HashMap& b) { return platform::Ord<HashMap>::ge(a, b); }

 private:
  Node<K, V> root_;
};

// Whether two maps are the very same object (the same root node).
template <class K, class V, class H, class E>
bool ptrEq(const HashMap<K, V, H, E>& a, const HashMap<K, V, H, E>& b) noexcept {
  return a.root().raw() == b.root().raw();
}
template <class K, class V>
bool ptrEq(const Node<K, V>& a, const Node<K, V>& b) noexcept {
  return a.raw() == b.raw();
}

// Result of the collision-aware lookup: `Absent`, or `Present` with the value and the
// position (-1 for a leaf, else the slot in the collision array).
template <class V>
struct LookupRes {
  bool present = false;
  V value{};
  std::int64_t position = 0;
  static LookupRes Absent() { return {}; }
  static LookupRes Present(V v, std::int64_t pos) { return {true, std::move(v), pos}; }
};
template <class V>
Maybe<V> lookupResToMaybe(const LookupRes<V>& r) {
  if (!r.present) return std::nullopt;
  return r.value;
}

// ---- Hashing and slicing -----------------------------------------------------------------

template <class H, class K>
inline Hash hash(const K& k) {
  return static_cast<Hash>(H{}(k));
}
inline constexpr std::int64_t index(Hash h, Shift s) noexcept {
  return static_cast<std::int64_t>((h >> (static_cast<std::uint64_t>(s) & 63)) & subkeyMask);
}
inline constexpr Bitmap mask(Hash h, Shift s) noexcept { return Bitmap{1} << index(h, s); }
inline constexpr std::int64_t sparseIndex(Bitmap b, Bitmap m) noexcept { return std::popcount(b & (m - 1)); }
inline constexpr Shift nextShift(Shift s) noexcept { return s + bitsPerSubkey; }

template <class K, class V>
Node<K, V> bitmapIndexedOrFull(Bitmap b, Array<Node<K, V>> children) {
  return b == fullBitmap ? Full(std::move(children)) : BitmapIndexed(b, std::move(children));
}

template <class K, class V, class H = DefaultHash<K>, class E = DefaultEq<K>>
HashMap<K, V, H, E> empty() noexcept {
  return {};
}

template <class H = void, class E = void, class K, class V>
auto singleton(K k, V v) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<K>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  const Hash h = hash<HH>(k);
  return HashMap<K, V, HH, EE>(detail::newLeaf<K, V>(h, std::move(k), std::move(v)));
}

namespace detail {

// Joins two nodes of different hashes (each a Leaf or a Collision) below a branch at s:
// a chain of one-child nodes while their slices agree, then a two-child node.
template <class K, class V>
Node<K, V> joinNodes(Shift s, Hash h1, Node<K, V> t1, Hash h2, Node<K, V> t2) {
  assert(h1 != h2);
  Shift d = s;
  while (index(h1, d) == index(h2, d)) d += bitsPerSubkey;
  const bool firstLow = index(h1, d) < index(h2, d);
  Node<K, V> n = buildBranch<K, V>(Kind::BitmapIndexed, mask(h1, d) | mask(h2, d), 2,
                                   [&](std::size_t i) -> Node<K, V>& { return (i == 0) == firstLow ? t1 : t2; });
  while (d > s) {
    d -= bitsPerSubkey;
    n = buildBranch<K, V>(Kind::BitmapIndexed, mask(h1, d), 1, [&](std::size_t) -> Node<K, V>& { return n; });
  }
  return n;
}

}  // namespace detail

// Joins a new entry (h1, k1, v1) with an existing Leaf or Collision t2 of hash h2 != h1.
template <class K, class V>
Node<K, V> two(Shift s, Hash h1, K k1, V v1, Hash h2, Node<K, V> t2) {
  return detail::joinNodes<K, V>(s, h1, detail::newLeaf<K, V>(h1, std::move(k1), std::move(v1)), h2, std::move(t2));
}

// A collision node of two pairs, e1 in slot 0.
template <class K, class V>
Node<K, V> collision(Hash h, const L<K, V>& e1, const L<K, V>& e2) {
  return Collision(h, array::pair(e1, e2));
}

template <class K, class V>
bool isLeafOrCollision(const Node<K, V>& n) noexcept {
  return detail::isLeafOrCollisionKind(n.kind());
}

template <class K, class V, class H, class E>
bool null(const HashMap<K, V, H, E>& m) noexcept {
  return m.root().isEmpty();
}

namespace detail {
template <class K, class V>
std::int64_t sizeGo(const Header* t, std::int64_t acc) {
  if (!t) return acc;
  switch (t->kind()) {
    case Kind::Leaf:
      return acc + 1;
    case Kind::Collision:
      return acc + t->len();
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(t);
      for (std::uint32_t i = 0, n = b->len(); i < n; ++i) acc = sizeGo<K, V>(b->slots()[i].raw(), acc);
      return acc;
    }
    default:
      undefinedElement();
  }
}
}  // namespace detail

template <class K, class V, class H, class E>
std::int64_t size(const HashMap<K, V, H, E>& m) {
  return detail::sizeGo<K, V>(m.root().raw(), 0);
}

// ---- Lookup ------------------------------------------------------------------------------

namespace detail {

struct Found {
  const Header* pair;     // the leaf block holding the entry, or null
  std::int64_t position;  // -1 in a Leaf, else the collision slot
};

// In a big map the walk's next block is far from the last, and the slot it reads there
// often lies past the block's first cache line: a branch of twenty children spans three
// lines, and its slot's address is known only once its bitmap has arrived. Asking for the
// two lines after the first as soon as the block's address is known lets those misses
// overlap the first one instead of following it. For a leaf they are mostly wasted (the
// second holds the key when the block straddles a line boundary), at no cost that shows
// against the misses saved. Walks that copy the path already read every slot of each
// block on it and gain nothing from this. The addresses are formed as integers, since they
// may lie past the end of a small block: a prefetch may name such an address, pointer
// arithmetic may not.
inline void prefetchFollowingLines(const Header* t) noexcept {
  const auto a = reinterpret_cast<std::uintptr_t>(t);
  __builtin_prefetch(reinterpret_cast<const void*>(a + 64));
  __builtin_prefetch(reinterpret_cast<const void*>(a + 128));
}

// The lookup walk from shift s: the key is compared as eq(key, stored key).
template <class E, class K, class V>
inline Found lookupFrom(Hash h, const K& k, const Header* t, Shift s) {
  for (;;) {
    if (!t) return {nullptr, 0};
    switch (t->kind()) {
      case Kind::BitmapIndexed: {
        auto* b = childrenOf<K, V>(t);
        const Bitmap m = mask(h, s);
        if (!(b->word & m)) return {nullptr, 0};
        t = b->slots()[sparseIndex(b->word, m)].raw();
        s += bitsPerSubkey;
        prefetchFollowingLines(t);
        break;
      }
      case Kind::Leaf: {
        auto* l = leafOf<K, V>(t);
        if (l->hash == h && E{}(k, l->key)) return {l, -1};
        return {nullptr, 0};
      }
      case Kind::Full:
        t = childrenOf<K, V>(t)->slots()[index(h, s)].raw();
        s += bitsPerSubkey;
        prefetchFollowingLines(t);
        break;
      case Kind::Collision: {
        auto* c = pairsOf<K, V>(t);
        if (c->word != h) return {nullptr, 0};
        for (std::uint32_t i = 0, n = c->len(); i < n; ++i) {
          auto* p = evalPair(c->slots()[i]);
          if (E{}(k, p->key)) return {p, static_cast<std::int64_t>(i)};
        }
        return {nullptr, 0};
      }
      default:
        undefinedElement();
    }
  }
}

[[noreturn]] void keyNotFound(const platform::CallStack& cs);

// Whether the walks that rely on a recorded position (`insertKeyExists`, `deleteKeyExists`)
// stay inside the trie: following the slices of h, every branch has the child, and a
// collision array that is reached holds slot pos (any pos when `anyPos`, whose uses leave
// the array alone for a slot it lacks). A leaf is reached whatever its stored hash, which
// those walks keep.
template <class K, class V>
bool positionReachable(std::int64_t pos, Hash h, const Node<K, V>& m, bool anyPos) {
  const Header* p = m.raw();
  for (Shift s = 0; p; s = nextShift(s)) {
    switch (p->kind()) {
      case Kind::BitmapIndexed: {
        auto* b = childrenOf<K, V>(p);
        const Bitmap bit = mask(h, s);
        if ((b->word & bit) == 0) return false;
        p = b->slots()[sparseIndex(b->word, bit)].raw();
        break;
      }
      case Kind::Full:
        p = childrenOf<K, V>(p)->slots()[index(h, s)].raw();
        break;
      case Kind::Collision:
        return anyPos || (pos >= 0 && pos < static_cast<std::int64_t>(pairsOf<K, V>(p)->len()));
      default:
        return true;
    }
  }
  return true;
}

}  // namespace detail

// The value stored under k, or null (`lookup#`); allocates nothing.
template <class K, class V, class H, class E>
inline const V* lookupRaw(const K& k, const HashMap<K, V, H, E>& m) {
  auto f = detail::lookupFrom<E, K, V>(hash<H>(k), k, m.root().raw(), 0);
  return f.pair ? &detail::leafOf<K, V>(f.pair)->value : nullptr;
}
template <class K, class V, class H, class E>
Maybe<V> lookup(const K& k, const HashMap<K, V, H, E>& m) {
  if (const V* v = lookupRaw(k, m)) return *v;
  return std::nullopt;
}
// `!?`: lookup with the map first.
template <class K, class V, class H, class E>
Maybe<V> atMaybe(const HashMap<K, V, H, E>& m, const K& k) {
  return lookup(k, m);
}
template <class K, class V, class H, class E>
bool member(const K& k, const HashMap<K, V, H, E>& m) {
  return lookupRaw(k, m) != nullptr;
}
template <class K, class V, class H, class E>
V findWithDefault(const V& d, const K& k, const HashMap<K, V, H, E>& m) {
  const V* v = lookupRaw(k, m);
  return v ? *v : d;
}
template <class K, class V, class H, class E>
V lookupDefault(const V& d, const K& k, const HashMap<K, V, H, E>& m) {
  return findWithDefault(d, k, m);
}
// `!`: the stored value (a reference into the map); an absent key stops with
// "Data.HashMap.Internal.(!): key not found", the caller's call stack beside it.
template <class K, class V, class H, class E>
const V& at(const HashMap<K, V, H, E>& m, const K& k, const platform::CallStack& callStack = {}) {
  if (const V* v = lookupRaw(k, m)) return *v;
  detail::keyNotFound(callStack);
}
// Lookup with the caller's hash.
template <class K, class V, class H, class E>
Maybe<V> lookupPrime(Hash h, const K& k, const HashMap<K, V, H, E>& m) {
  auto f = detail::lookupFrom<E, K, V>(h, k, m.root().raw(), 0);
  if (!f.pair) return std::nullopt;
  return detail::leafOf<K, V>(f.pair)->value;
}
// The collision-recording walk (`lookupRecordCollision#`): the value (or null) and position.
template <class K, class V, class H, class E>
std::pair<const V*, std::int64_t> lookupRecordCollisionRaw(Hash h, const K& k, const HashMap<K, V, H, E>& m) {
  auto f = detail::lookupFrom<E, K, V>(h, k, m.root().raw(), 0);
  if (!f.pair) return {nullptr, 0};
  return {&detail::leafOf<K, V>(f.pair)->value, f.position};
}
template <class K, class V, class H, class E>
LookupRes<V> lookupRecordCollision(Hash h, const K& k, const HashMap<K, V, H, E>& m) {
  auto [v, pos] = lookupRecordCollisionRaw(h, k, m);
  if (!v) return LookupRes<V>::Absent();
  return LookupRes<V>::Present(*v, pos);
}

// ---- Collision-array updates ---------------------------------------------------------------

// The first slot whose key kx satisfies eq(k, kx).
template <class E = void, class K, class V>
Maybe<std::int64_t> indexOf(const K& k, const Array<L<K, V>>& ary) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  for (std::int64_t i = 0, n = ary.length(); i < n; ++i)
    if (EE{}(k, detail::evalPair(ary[i])->key)) return i;
  return std::nullopt;
}

namespace detail {

template <class E, class K, class V>
std::int64_t indexOfRaw(const K& k, const PairBlock<K, V>* c) {
  for (std::uint32_t i = 0, n = c->len(); i < n; ++i)
    if (E{}(k, evalPair(c->slots()[i])->key)) return i;
  return -1;
}

// The pairs with k's entry (at slot i, found by the caller; -1 when absent) replaced by
// (k, f(k, v, old)) or (k, v) appended; pairs made here carry the hash h. When `appendPair`
// is given it is the pair (k, v) to append.
template <class K, class V, class F>
Node<K, V> updateOrSnocAt(Hash h, F&& f, const K& k, const V& v, const PairBlock<K, V>* c, std::int64_t i,
                          const L<K, V>* appendPair = nullptr) {
  const std::int64_t n = c->len();
  const L<K, V>* src = c->slots();
  if (i >= 0) {
    L<K, V> np = newPair<K, V>(h, k, f(k, v, src[i].value()));
    return buildCollision<K, V>(h, static_cast<std::size_t>(n),
                                [&](std::size_t j) -> const L<K, V>& { return static_cast<std::int64_t>(j) == i ? np : src[j]; });
  }
  L<K, V> np = appendPair ? *appendPair : newPair<K, V>(h, k, v);
  return buildCollision<K, V>(h, static_cast<std::size_t>(n + 1),
                              [&](std::size_t j) -> const L<K, V>& { return static_cast<std::int64_t>(j) == n ? np : src[j]; });
}
// The same, finding k's slot first.
template <class E, class K, class V, class F>
Node<K, V> updateOrSnocNode(Hash h, F&& f, const K& k, const V& v, const PairBlock<K, V>* c,
                            const L<K, V>* appendPair = nullptr) {
  return updateOrSnocAt<K, V>(h, std::forward<F>(f), k, v, c, indexOfRaw<E>(k, c), appendPair);
}
// The same result for a collision node t that nobody else holds, made without touching the
// counts of the pairs that stay: a present key's pair is replaced in its slot (the result is
// null: t was updated in place); a new pair goes into a block one slot longer that the old
// pairs move into, and the old block is freed (t is left null).
template <class K, class V, class F>
Node<K, V> updateOrSnocUnique(Hash h, F&& f, const K& k, const V& v, Node<K, V>& t, std::int64_t i) {
  auto* c = pairsOf<K, V>(t.raw());
  L<K, V>* src = c->slots();
  if (i >= 0) {
    L<K, V> np = newPair<K, V>(h, k, f(k, v, src[i].value()));
    src[i] = std::move(np);
    return {};
  }
  L<K, V> np = newPair<K, V>(h, k, v);
  const std::uint32_t n = c->len();
  auto* r = PairBlock<K, V>::allocate(n + 1u, Kind::Collision, h);
  L<K, V>* dst = r->slots();
  for (std::uint32_t j = 0; j < n; ++j) ::new (dst + j) L<K, V>(std::move(src[j]));
  ::new (dst + n) L<K, V>(std::move(np));
  c->setLen(0);
  PairBlock<K, V>::destroy(static_cast<PairBlock<K, V>*>(t.release()));
  return Node<K, V>::fromRaw(r);
}

// The left pairs (combined with an equal right key as (k1, f(k1, v1, v2))) followed by the
// right-only pairs in their order.
template <class E, class K, class V, class F>
Header* updateOrConcatBlock(Hash h, F&& f, const PairBlock<K, V>* a1, const PairBlock<K, V>* a2) {
  const std::size_t n1 = a1->len(), n2 = a2->len();
  std::vector<std::int64_t> pos(n2);
  std::size_t extra = 0;
  for (std::size_t j = 0; j < n2; ++j) {
    pos[j] = indexOfRaw<E>(evalPair(a2->slots()[j])->key, a1);
    if (pos[j] < 0) ++extra;
  }
  std::vector<L<K, V>> out(a1->slots(), a1->slots() + n1);
  out.reserve(n1 + extra);
  for (std::size_t j = 0; j < n2; ++j) {
    const L<K, V>& right = a2->slots()[j];
    if (pos[j] >= 0) {
      const L<K, V>& left = out[static_cast<std::size_t>(pos[j])];
      out[static_cast<std::size_t>(pos[j])] = newPair<K, V>(h, left.key(), f(left.key(), left.value(), right.value()));
    } else {
      out.push_back(right);
    }
  }
  return blockFromBuffer<L<K, V>>(Kind::Collision, h, out.data(), out.size());
}

template <class K, class V>
Hash pairsHash(const Array<L<K, V>>& ary) noexcept {
  return ary.length() > 0 && ary[0].raw()->kind() == Kind::Leaf ? ary[0].block()->hash : 0;
}

}  // namespace detail

// k's entry replaced by (k, f(k, v, old)) in its slot, or (k, v) appended.
template <class E = void, class K, class V, class F>
Array<L<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, const Array<L<K, V>>& ary) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  Node<K, V> n = detail::updateOrSnocNode<EE>(detail::pairsHash(ary), f, k, v, ary.block());
  return n.pairs();
}
// k's value changed to f(old), or the very input array when k is absent or f returns a
// reference to its argument (`updateWith#`).
template <class E = void, class K, class V, class F>
Array<L<K, V>> updateWithRaw(F&& f, const K& k, const Array<L<K, V>>& ary) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  const std::int64_t i = detail::indexOfRaw<EE>(k, ary.block());
  if (i < 0) return ary;
  const V& old = ary[i].value();
  decltype(auto) r = f(old);
  if constexpr (std::is_lvalue_reference_v<decltype(r)>) {
    if (&r == &old) return ary;
  }
  return array::update(ary, i, detail::newPair<K, V>(detail::pairsHash(ary), k, r));
}
// The left pairs, combined by f(left key, left value, right value) where the right array
// has an equal key, then the right-only pairs in their order.
template <class E = void, class K, class V, class F>
Array<L<K, V>> updateOrConcatWithKey(F&& f, const Array<L<K, V>>& a1, const Array<L<K, V>>& a2) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  Hash h = detail::pairsHash(a1);
  if (a1.length() == 0) h = detail::pairsHash(a2);
  auto* b = detail::updateOrConcatBlock<EE>(h, f, a1.block(), a2.block());
  b->setKind(detail::Kind::Array);
  return Array<L<K, V>>::adopt(static_cast<detail::PairBlock<K, V>*>(b));
}

// ---- Insertion ---------------------------------------------------------------------------

namespace detail {

// A path copy of branch t will add a reference to each of its children: fetching their
// counts while the walk goes on down lets those misses overlap the walk's own and each
// other's, where the copy made on the way back up would wait for them level by level.
// The child on the path (slot i) goes first, so that the walk's own next miss does not
// queue behind its siblings'.
template <class K, class V>
inline void prefetchChildCounts(const Header* t, std::int64_t i) noexcept {
  auto* b = childrenOf<K, V>(t);
  const Node<K, V>* c = b->slots();
  __builtin_prefetch(c[i].raw(), 1);
  for (std::uint32_t j = 0, n = b->len(); j < n; ++j) __builtin_prefetch(c[j].raw(), 1);
}

// A copy of branch t with child i replaced by c: moved in when c is a temporary (its
// reference passes to the copy), else copied.
template <class K, class V, class C>
  requires std::same_as<std::remove_cvref_t<C>, Node<K, V>>
Node<K, V> withChildReplaced(const Header* t, std::int64_t i, C&& c) {
  auto* b = childrenOf<K, V>(t);
  const std::uint32_t n = b->len();
  const Kind k = t->kind();
  auto* nb = ChildBlock<K, V>::allocate(n, k, k == Kind::Full ? fullBitmap : b->word);
  Node<K, V>* d = nb->slots();
  const Node<K, V>* src = b->slots();
  const auto at = static_cast<std::uint32_t>(i);
  copyHandles(d, src, at);
  ::new (d + at) Node<K, V>(std::forward<C>(c));
  copyHandles(d + at + 1, src + at + 1, n - at - 1);
  return Node<K, V>::fromRaw(nb);
}
template <class K, class V, class C>
  requires std::same_as<std::remove_cvref_t<C>, Node<K, V>>
Node<K, V> withChildInserted(const Header* t, Bitmap newBitmap, std::int64_t i, C&& c) {
  auto* b = childrenOf<K, V>(t);
  const std::uint32_t n = b->len();
  const Kind k = newBitmap == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  auto* nb = ChildBlock<K, V>::allocate(n + 1u, k, newBitmap);
  Node<K, V>* d = nb->slots();
  const Node<K, V>* src = b->slots();
  const auto at = static_cast<std::uint32_t>(i);
  copyHandles(d, src, at);
  ::new (d + at) Node<K, V>(std::forward<C>(c));
  copyHandles(d + at + 1, src + at, n - at);
  return Node<K, V>::fromRaw(nb);
}
template <class K, class V>
Node<K, V> withChildDeleted(const Header* t, Bitmap newBitmap, std::int64_t i) {
  auto* b = childrenOf<K, V>(t);
  const std::uint32_t n = b->len();
  auto* nb = ChildBlock<K, V>::allocate(n - 1u, Kind::BitmapIndexed, newBitmap);
  Node<K, V>* d = nb->slots();
  const Node<K, V>* src = b->slots();
  const auto at = static_cast<std::uint32_t>(i);
  copyHandles(d, src, at);
  copyHandles(d + at, src + at + 1, n - at - 1);
  return Node<K, V>::fromRaw(nb);
}
// A collision of a leaf t's pair (slot 0) and a new pair (slot 1).
template <class K, class V>
Node<K, V> collisionWithNew(Hash h, const Node<K, V>& t, const K& k, const V& v) {
  L<K, V> old = t.leaf();
  L<K, V> np = newPair<K, V>(h, k, v);
  return buildCollision<K, V>(h, 2, [&](std::size_t j) -> L<K, V>& { return j == 0 ? old : np; });
}
// A new entry beside a collision node t of another hash at shift s: joined at this level
// when their slices differ, else below a one-child node built around descend(s + 5).
template <class K, class V, class Descend>
Node<K, V> besideCollision(Shift s, Hash h, const Node<K, V>& t, const K& k, const V& v, Descend&& descend) {
  const Hash hc = t.pairBlock()->word;
  const Bitmap m = mask(h, s);
  if (mask(hc, s) != m) return joinNodes<K, V>(s, h, newLeaf<K, V>(h, k, v), hc, t);
  Node<K, V> st2 = descend(s + bitsPerSubkey);
  return buildBranch<K, V>(Kind::BitmapIndexed, m, 1, [&](std::size_t) -> Node<K, V>& { return st2; });
}

// insert': stored key first in the equality.
template <class E, class K, class V>
Node<K, V> insertGo(Hash h, const K& k, const V& v, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return newLeaf<K, V>(h, k, v);
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h) {
        if (E{}(l->key, k)) {
          if (detail::sameStored(l->value, v)) return t;
          return newLeaf<K, V>(h, k, v);
        }
        return collisionWithNew<K, V>(h, t, k, v);
      }
      return joinNodes<K, V>(s, h, newLeaf<K, V>(h, k, v), l->hash, t);
    }
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = mask(h, s);
      const std::int64_t i = sparseIndex(b->word, m);
      if (!(b->word & m)) return withChildInserted<K, V>(p, b->word | m, i, newLeaf<K, V>(h, k, v));
      prefetchChildCounts<K, V>(p, i);
      const Node<K, V>& st = b->slots()[i];
      Node<K, V> st2 = insertGo<E>(h, k, v, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return withChildReplaced<K, V>(p, i, std::move(st2));
    }
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      const std::int64_t i = index(h, s);
      prefetchChildCounts<K, V>(p, i);
      const Node<K, V>& st = b->slots()[i];
      Node<K, V> st2 = insertGo<E>(h, k, v, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return withChildReplaced<K, V>(p, i, std::move(st2));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word == h)
        return updateOrSnocNode<E>(h, [](const K&, const V& nv, const V&) -> const V& { return nv; }, k, v, c);
      return besideCollision<K, V>(s, h, t, k, v, [&](Shift s2) { return insertGo<E>(h, k, v, t, s2); });
    }
    default:
      undefinedElement();
  }
}

// Adds a key known to be absent: no key comparison, no identity test.
template <class K, class V>
Node<K, V> insertNewKeyGo(Hash h, const K& k, const V& v, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return newLeaf<K, V>(h, k, v);
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h) {
        return collisionWithNew<K, V>(h, t, k, v);
      }
      return joinNodes<K, V>(s, h, newLeaf<K, V>(h, k, v), l->hash, t);
    }
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = mask(h, s);
      const std::int64_t i = sparseIndex(b->word, m);
      if (!(b->word & m)) return withChildInserted<K, V>(p, b->word | m, i, newLeaf<K, V>(h, k, v));
      return withChildReplaced<K, V>(p, i, insertNewKeyGo<K, V>(h, k, v, b->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Full: {
      const std::int64_t i = index(h, s);
      return withChildReplaced<K, V>(p, i, insertNewKeyGo<K, V>(h, k, v, childrenOf<K, V>(p)->slots()[i], s + bitsPerSubkey));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word == h) {
        const L<K, V>* src = c->slots();
        const std::size_t n = c->len();
        L<K, V> np = newPair<K, V>(h, k, v);
        return buildCollision<K, V>(h, n + 1, [&](std::size_t j) -> const L<K, V>& { return j == n ? np : src[j]; });
      }
      return besideCollision<K, V>(s, h, t, k, v, [&](Shift s2) { return insertNewKeyGo<K, V>(h, k, v, t, s2); });
    }
    default:
      undefinedElement();
  }
}

// Overwrites the entry at a known position; the hash is shifted right 5 bits per level.
template <class K, class V>
Node<K, V> insertKeyExistsGo(std::int64_t pos, Hash sh, const K& k, const V& v, const Node<K, V>& t) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf:
      return newLeaf<K, V>(leafOf<K, V>(p)->hash, k, v);
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const std::int64_t i = sparseIndex(b->word, Bitmap{1} << (sh & subkeyMask));
      return withChildReplaced<K, V>(p, i, insertKeyExistsGo<K, V>(pos, sh >> 5, k, v, b->slots()[i]));
    }
    case Kind::Full: {
      const auto i = static_cast<std::int64_t>(sh & subkeyMask);
      return withChildReplaced<K, V>(p, i, insertKeyExistsGo<K, V>(pos, sh >> 5, k, v, childrenOf<K, V>(p)->slots()[i]));
    }
    case Kind::Collision: {
      if (pos < 0) return {};
      auto* c = pairsOf<K, V>(p);
      const L<K, V>* src = c->slots();
      L<K, V> np = newPair<K, V>(c->word, k, v);
      return buildCollision<K, V>(c->word, c->len(), [&](std::size_t j) -> const L<K, V>& {
        return static_cast<std::int64_t>(j) == pos ? np : src[j];
      });
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// Inserts with the caller's hash; the very map when k is stored in a leaf with the very
// object v as its value.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insertPrime(Hash h, const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::insertGo<E>(h, k, v, m.root(), 0));
}
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insert(const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  return insertPrime(hash<H>(k), k, v, m);
}
// Adds a key known to be absent without comparing keys: a present key is stored twice (a
// second pair in its collision, or a collision of the key with itself).
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insertNewKey(Hash h, const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::insertNewKeyGo<K, V>(h, k, v, m.root(), 0));
}
// Overwrites the entry of a key known to be at pos (-1: a leaf, else the collision slot).
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insertKeyExists(std::int64_t pos, Hash h, const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  assert((detail::positionReachable<K, V>(pos, h, m.root(), true)) && "insertKeyExists: no entry at that position");
  return HashMap<K, V, H, E>(detail::insertKeyExistsGo<K, V>(pos, h, k, v, m.root()));
}

template <class T>
Array<T> update32(const Array<T>& a, std::int64_t i, const T& x) {
  return array::update(a, i, x);
}
template <class T>
Array<T> update32M(const Array<T>& a, std::int64_t i, const T& x) {
  return array::update(a, i, x);
}
template <class T, class F>
Array<T> update32WithPrime(const Array<T>& a, std::int64_t i, F&& f) {
  return array::updateWithPrime(a, i, std::forward<F>(f));
}

// ---- Deletion ----------------------------------------------------------------------------

namespace detail {

// The contraction after a child of branch t at slot i became c2 (not the same child).
template <class K, class V>
Node<K, V> afterChildChange(const Node<K, V>& t, Bitmap m, std::int64_t i, Node<K, V> c2) {
  const Header* p = t.raw();
  auto* b = childrenOf<K, V>(p);
  const std::uint32_t n = b->len();
  if (p->kind() == Kind::Full) {
    if (c2.isEmpty()) return withChildDeleted<K, V>(p, fullBitmap & ~(Bitmap{1} << i), i);
    return withChildReplaced<K, V>(p, i, std::move(c2));
  }
  if (c2.isEmpty()) {
    if (n == 1) return {};
    if (n == 2) {
      const Node<K, V>& o = b->slots()[i == 0 ? 1 : 0];
      if (isLeafOrCollisionKind(o.kind())) return o;
      return buildBranch<K, V>(Kind::BitmapIndexed, b->word & ~m, 1, [&](std::size_t) -> const Node<K, V>& { return o; });
    }
    return withChildDeleted<K, V>(p, b->word & ~m, i);
  }
  if (n == 1 && isLeafOrCollisionKind(c2.kind())) return c2;
  return withChildReplaced<K, V>(p, i, std::move(c2));
}

// A collision without slot i: a leaf of the other pair when two remain.
template <class K, class V>
Node<K, V> collisionWithout(const Header* p, std::int64_t i) {
  auto* c = pairsOf<K, V>(p);
  const L<K, V>* src = c->slots();
  if (c->len() == 2) return Leaf(c->word, src[i == 0 ? 1 : 0]);
  return buildCollision<K, V>(c->word, c->len() - 1u,
                              [&](std::size_t j) -> const L<K, V>& { return static_cast<std::int64_t>(j) < i ? src[j] : src[j + 1]; });
}

// delete': stored key first at a leaf, searched key first in a collision.
template <class E, class K, class V>
Node<K, V> deleteGo(Hash h, const K& k, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h && E{}(l->key, k)) return {};
      return t;
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word != h) return t;
      const std::int64_t i = indexOfRaw<E>(k, c);
      if (i < 0) return t;
      return collisionWithout<K, V>(p, i);
    }
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = mask(h, s);
      if (!(b->word & m)) return t;
      const std::int64_t i = sparseIndex(b->word, m);
      prefetchChildCounts<K, V>(p, i);
      const Node<K, V>& st = b->slots()[i];
      Node<K, V> st2 = deleteGo<E>(h, k, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return afterChildChange<K, V>(t, m, i, std::move(st2));
    }
    case Kind::Full: {
      const std::int64_t i = index(h, s);
      prefetchChildCounts<K, V>(p, i);
      const Node<K, V>& st = childrenOf<K, V>(p)->slots()[i];
      Node<K, V> st2 = deleteGo<E>(h, k, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return afterChildChange<K, V>(t, Bitmap{1} << i, i, std::move(st2));
    }
    default:
      undefinedElement();
  }
}

template <class K, class V>
Node<K, V> deleteKeyExistsGo(std::int64_t pos, Hash sh, const Node<K, V>& t) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf:
      return {};
    case Kind::Collision:
      return collisionWithout<K, V>(p, pos);
    case Kind::BitmapIndexed: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap m = Bitmap{1} << (sh & subkeyMask);
      const std::int64_t i = sparseIndex(b->word, m);
      return afterChildChange<K, V>(t, m, i, deleteKeyExistsGo<K, V>(pos, sh >> 5, b->slots()[i]));
    }
    case Kind::Full: {
      const auto i = static_cast<std::int64_t>(sh & subkeyMask);
      return afterChildChange<K, V>(t, Bitmap{1} << i, i, deleteKeyExistsGo<K, V>(pos, sh >> 5, childrenOf<K, V>(p)->slots()[i]));
    }
    default:
      undefinedElement();
  }
}

// Slot i out of a branch or collision node nobody else holds, in place: the later slots move
// down.
template <class T>
void removeSlotInPlace(ArrayBlock<T>* b, std::uint32_t i) noexcept {
  T* s = b->slots();
  const std::uint32_t n = b->len();
  for (std::uint32_t j = i; j + 1 < n; ++j) s[j] = std::move(s[j + 1]);
  s[n - 1].~T();
  b->setLen(n - 1);
}

// The transient deletion: as `deleteGo`, with the same results, but every node on the path
// that nobody else holds is changed in place; t is replaced by the result. True when the
// key was found (t changed).
template <class E, class K, class V>
bool unsafeDeleteGo(Hash h, const K& k, Node<K, V>& t, Shift s) {
  Header* p = t.raw();
  if (!p) return false;
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (!(l->hash == h && E{}(l->key, k))) return false;
      t = Node<K, V>();
      return true;
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word != h) return false;
      const std::int64_t i = indexOfRaw<E>(k, c);
      if (i < 0) return false;
      // A bucket nobody else holds keeps its block: the later pairs move down one slot.
      if (c->len() > 2 && p->rc.load(std::memory_order_acquire) == 1)
        removeSlotInPlace(c, static_cast<std::uint32_t>(i));
      else
        t = collisionWithout<K, V>(p, i);
      return true;
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      if (p->rc.load(std::memory_order_acquire) != 1) {
        Node<K, V> r = deleteGo<E>(h, k, t, s);
        if (r.raw() == p) return false;
        t = std::move(r);
        return true;
      }
      auto* b = childrenOf<K, V>(p);
      const bool full = p->kind() == Kind::Full;
      const Bitmap m = full ? Bitmap{1} << index(h, s) : mask(h, s);
      if (!(b->word & m)) return false;
      const auto i = static_cast<std::uint32_t>(full ? index(h, s) : sparseIndex(b->word, m));
      Node<K, V>& c = b->slots()[i];
      if (!unsafeDeleteGo<E>(h, k, c, s + bitsPerSubkey)) return false;
      const std::uint32_t n = b->len();
      if (full) {
        if (c.isEmpty()) {
          removeSlotInPlace(b, i);
          b->setKind(Kind::BitmapIndexed);
          b->word = fullBitmap & ~m;
        }
        return true;
      }
      if (c.isEmpty()) {
        if (n == 1) {
          t = Node<K, V>();
        } else if (n == 2 && isLeafOrCollisionKind(b->slots()[1 - i].kind())) {
          Node<K, V> keep = std::move(b->slots()[1 - i]);
          t = std::move(keep);
        } else {
          removeSlotInPlace(b, i);
          b->word &= ~m;
        }
      } else if (n == 1 && isLeafOrCollisionKind(c.kind())) {
        Node<K, V> keep = std::move(c);
        t = std::move(keep);
      }
      return true;
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

template <class K, class V, class H, class E>
HashMap<K, V, H, E> deletePrime(Hash h, const K& k, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::deleteGo<E>(h, k, m.root(), 0));
}
// The map without k; the very map when k is absent.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> delete_(const K& k, const HashMap<K, V, H, E>& m) {
  return deletePrime(hash<H>(k), k, m);
}
// The same for a map the caller gives up: the nodes on the key's path that nobody else
// holds change in place, the rest of the path is copied.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> delete_(const K& k, HashMap<K, V, H, E>&& m) {
  HashMap<K, V, H, E> r(std::move(m));
  detail::unsafeDeleteGo<E>(hash<H>(k), k, r.rootRef(), 0);
  return r;
}
// Removes the entry of a key known to be at pos.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> deleteKeyExists(std::int64_t pos, Hash h, [[maybe_unused]] const K& k, const HashMap<K, V, H, E>& m) {
  assert((detail::positionReachable<K, V>(pos, h, m.root(), false)) && "deleteKeyExists: no entry at that position");
  return HashMap<K, V, H, E>(detail::deleteKeyExistsGo<K, V>(pos, h, m.root()));
}

// ---- Alteration --------------------------------------------------------------------------

namespace detail {

// Calls an alteration function with the current value: as a pointer (null when absent)
// when it takes one, else as an optional copy.
template <class V, class F>
decltype(auto) callAlter(F&& f, const V* cur) {
  if constexpr (std::is_invocable_v<F&, const V*>)
    return f(cur);
  else
    return f(cur ? Maybe<V>(*cur) : Maybe<V>());
}
// An alteration result (an optional value or a pointer to a value) as a pointer.
template <class V>
const V* alterResult(const Maybe<V>& r) noexcept {
  return r ? &*r : nullptr;
}
template <class V>
const V* alterResult(const V* r) noexcept {
  return r;
}
template <class V>
const V* alterResult(V* r) noexcept {
  return r;
}
template <class V>
const V* alterResult(std::nullptr_t) noexcept {
  return nullptr;
}

// The decision step of `alter`, `update` and `alterFEager` given the recorded lookup.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> alterDecide(const V* cur, std::int64_t pos, Hash h, const K& k, const V* nv, const HashMap<K, V, H, E>& m) {
  if (!cur) {
    if (!nv) return m;
    return HashMap<K, V, H, E>(insertNewKeyGo<K, V>(h, k, *nv, m.root(), 0));
  }
  if (!nv) return HashMap<K, V, H, E>(deleteKeyExistsGo<K, V>(pos, h, m.root()));
  if (nv == cur) return m;
  return HashMap<K, V, H, E>(insertKeyExistsGo<K, V>(pos, h, k, *nv, m.root()));
}

}  // namespace detail

namespace detail {

// The alteration walks; `Strict` evaluates a new value before it is compared or stored.
template <bool Strict, class V>
const V* newValue(const V* nv) {
  if constexpr (Strict)
    if (nv) evaluateValue(*nv);
  return nv;
}
template <bool Strict, class K, class V, class H, class E, class F>
HashMap<K, V, H, E> alterWith(F& f, const K& k, const HashMap<K, V, H, E>& m) {
  const Hash h = hash<H>(k);
  auto found = lookupFrom<E, K, V>(h, k, m.root().raw(), 0);
  const V* cur = found.pair ? &leafOf<K, V>(found.pair)->value : nullptr;
  decltype(auto) r = callAlter<V>(f, cur);
  return alterDecide(cur, found.position, h, k, newValue<Strict>(alterResult<V>(r)), m);
}
template <bool Strict, class K, class V, class H, class E, class F>
HashMap<K, V, H, E> updateKeyWith(F& f, const K& k, const HashMap<K, V, H, E>& m) {
  const Hash h = hash<H>(k);
  auto found = lookupFrom<E, K, V>(h, k, m.root().raw(), 0);
  if (!found.pair) return m;
  const V* cur = &leafOf<K, V>(found.pair)->value;
  decltype(auto) r = f(*cur);
  return alterDecide(cur, found.position, h, k, newValue<Strict>(alterResult<V>(r)), m);
}
template <bool Strict, class K, class V, class H, class E, class Fmap, class F>
auto alterFEagerWith(Fmap& fmap, F& f, const K& k, const HashMap<K, V, H, E>& m) {
  const Hash h = hash<H>(k);
  auto found = lookupFrom<E, K, V>(h, k, m.root().raw(), 0);
  const V* cur = found.pair ? &leafOf<K, V>(found.pair)->value : nullptr;
  auto d = [cur, pos = found.position, h, k, m](const auto& r) {
    return alterDecide(cur, pos, h, k, newValue<Strict>(alterResult<V>(r)), m);
  };
  return fmap(d, callAlter<V>(f, cur));
}
template <bool Strict, class K, class V, class H, class E, class Fmap, class F>
auto alterFWith(Fmap& fmap, F& f, const K& k, const HashMap<K, V, H, E>& m) {
  const Hash h = hash<H>(k);
  const V* cur = lookupRaw(k, m);
  auto e = [h, k, m, present = cur != nullptr](const auto& r) -> HashMap<K, V, H, E> {
    const V* nv = newValue<Strict>(alterResult<V>(r));
    if (!nv) return present ? deletePrime(h, k, m) : m;
    return insertPrime(h, k, *nv, m);
  };
  return fmap(e, callAlter<V>(f, cur));
}

}  // namespace detail

// f receives the current value (a `const V*`, null when absent, or a `Maybe<V>`) and
// returns an optional new value or a pointer; empty removes the key. The very map comes
// back when the key is absent and f gives nothing, or f returns the stored value's address.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> alter(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterWith<false>(f, k, m);
}
// f receives the stored value (by reference) and returns an optional new value or a
// pointer; absent keys are left alone without calling f.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> update(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::updateKeyWith<false>(f, k, m);
}
// Alteration inside a functor given by its `fmap(g, fa)`: f's functor result is mapped
// to the altered map. Looks the key up once and reuses the position.
template <class K, class V, class H, class E, class Fmap, class F>
auto alterFEager(Fmap&& fmap, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterFEagerWith<false>(fmap, f, k, m);
}
// The general form: an empty result deletes with `deletePrime`, a value inserts with
// `insertPrime` (so a kept value in a collision gives a new map).
template <class K, class V, class H, class E, class Fmap, class F>
auto alterF(Fmap&& fmap, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return detail::alterFWith<false>(fmap, f, k, m);
}
template <class K, class V, class H, class E, class Fmap, class X, class Y, class F>
auto alterFWeird(Fmap&& fmap, const X&, const Y&, F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  return alterFEager(std::forward<Fmap>(fmap), std::forward<F>(f), k, m);
}

// Sentinels that stop when evaluated.
[[noreturn]] void test_bottom();
[[noreturn]] void bogusRaw();

// ---- Submap test ---------------------------------------------------------------------------

// The array walk of two branch nodes: every child of the first has a partner in the second
// for which c holds.
template <class K, class V, class W, class C>
bool submapBitmapIndexed(C&& c, Bitmap b1, const Array<Node<K, V>>& a1, Bitmap b2, const Array<Node<K, W>>& a2) {
  const Bitmap b = b1 | b2;
  if (b != b2) return false;
  std::int64_t i = 0, j = 0;
  for (Bitmap bits = b; bits; bits &= bits - 1) {
    const Bitmap m = bits & (~bits + 1);
    if (b1 & m) {
      if (!c(a1[i], a2[j])) return false;
      ++i;
      ++j;
    } else {
      ++j;
    }
  }
  return true;
}

namespace detail {

template <class E, class K, class V, class W, class R>
bool subsetPairs(R& r, const PairBlock<K, V>* p1, const PairBlock<K, W>* p2) {
  if (p1->len() > p2->len()) return false;
  for (std::uint32_t i = 0; i < p1->len(); ++i) {
    auto* a = evalPair(p1->slots()[i]);
    const LeafNode<K, W>* hit = nullptr;
    for (std::uint32_t j = 0; j < p2->len(); ++j) {
      auto* b = evalPair(p2->slots()[j]);
      if (E{}(a->key, b->key)) {
        hit = b;
        break;
      }
    }
    if (!hit || !r(a->value, hit->value)) return false;
  }
  return true;
}

template <class E, class K, class V, class W, class R>
bool submapGo(R& r, Shift s, const Node<K, V>& t1, const Node<K, W>& t2) {
  const Header* p1 = t1.raw();
  if (!p1) return true;
  const Header* p2 = t2.raw();
  if (!p2) return false;
  switch (p1->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p1);
      auto f = lookupFrom<E, K, W>(l->hash, l->key, p2, s);
      return f.pair && r(l->value, leafOf<K, W>(f.pair)->value);
    }
    case Kind::Collision: {
      const Hash h1 = pairsOf<K, V>(p1)->word;
      switch (p2->kind()) {
        case Kind::Collision:
          return h1 == pairsOf<K, W>(p2)->word && subsetPairs<E>(r, pairsOf<K, V>(p1), pairsOf<K, W>(p2));
        case Kind::BitmapIndexed: {
          auto* b = childrenOf<K, W>(p2);
          const Bitmap m = mask(h1, s);
          if (!(b->word & m)) return false;
          return submapGo<E>(r, s + bitsPerSubkey, t1, b->slots()[sparseIndex(b->word, m)]);
        }
        case Kind::Full:
          return submapGo<E>(r, s + bitsPerSubkey, t1, childrenOf<K, W>(p2)->slots()[index(h1, s)]);
        case Kind::Leaf:
          return false;
        default:
          undefinedElement();
      }
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      const Kind k2 = p2->kind();
      if (k2 == Kind::Undefined) undefinedElement();
      if (k2 != Kind::BitmapIndexed && k2 != Kind::Full) return false;
      if (p1->kind() == Kind::Full && k2 != Kind::Full) return false;
      auto c = [&](const Node<K, V>& x, const Node<K, W>& y) { return submapGo<E>(r, s + bitsPerSubkey, x, y); };
      return submapBitmapIndexed<K, V, W>(c, t1.bitmap(), t1.children(), t2.bitmap(), t2.children());
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// Whether two collision arrays p1 ⊆ p2 with r(value in p1, value in p2) for equal keys.
template <class E = void, class K, class V, class W, class R>
bool subsetArray(R&& r, const Array<L<K, V>>& p1, const Array<L<K, W>>& p2) {
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  return detail::subsetPairs<EE>(r, p1.block(), p2.block());
}
// Every key of m1 is in m2 and r(m1's value, m2's value) holds.
template <class K, class V, class W, class H, class E, class R>
bool isSubmapOfBy(R&& r, const HashMap<K, V, H, E>& m1, const HashMap<K, W, H, E>& m2) {
  return detail::submapGo<E>(r, 0, m1.root(), m2.root());
}
template <class K, class V, class H, class E>
bool isSubmapOf(const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  auto eq = [](const V& a, const V& b) { return a == b; };
  return isSubmapOfBy(eq, m1, m2);
}

// ---- Union -------------------------------------------------------------------------------

namespace detail {

// What a union stores for a key in both maps; `keepLeft` marks the plain union.
template <class F, bool KeepLeft>
struct UnionStep {
  F& f;
  static constexpr bool keepLeft = KeepLeft;
  static constexpr bool strict = false;
  template <class K, class V>
  V operator()(const K& k, const V& l, const V& r) const {
    if constexpr (KeepLeft)
      return l;
    else
      return f(k, l, r);
  }
};

template <class K, class V>
Hash storedHash(const Header* p) noexcept {
  return p->kind() == Kind::Leaf ? leafOf<K, V>(p)->hash : pairsOf<K, V>(p)->word;
}

template <class E, class K, class V, class Step>
Node<K, V> unionGo(const Step& step, Shift s, const Node<K, V>& t1, const Node<K, V>& t2) {
  const Header* p2 = t2.raw();
  if (!p2) return t1;
  const Header* p1 = t1.raw();
  if (!p1) return t2;
  const Kind k1 = p1->kind(), k2 = p2->kind();
  if (k1 == Kind::Undefined || k2 == Kind::Undefined) undefinedElement();
  const bool lc1 = isLeafOrCollisionKind(k1), lc2 = isLeafOrCollisionKind(k2);
  if (lc1 && lc2) {
    const Hash h1 = storedHash<K, V>(p1), h2 = storedHash<K, V>(p2);
    if (h1 != h2) return joinNodes<K, V>(s, h1, t1, h2, t2);
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      auto* a = leafOf<K, V>(p1);
      auto* b = leafOf<K, V>(p2);
      if (E{}(a->key, b->key)) {
        if constexpr (Step::keepLeft)
          return t1;
        else
          return newLeaf<K, V>(h1, a->key, step(a->key, a->value, b->value));
      }
      L<K, V> x = t1.leaf(), y = t2.leaf();
      return buildCollision<K, V>(h1, 2, [&](std::size_t j) -> L<K, V>& { return j == 0 ? x : y; });
    }
    if (k1 == Kind::Leaf) {
      auto* a = leafOf<K, V>(p1);
      if constexpr (Step::strict)
        if (indexOfRaw<E>(a->key, pairsOf<K, V>(p2)) < 0) evaluateValue(a->value);
      L<K, V> self = t1.leaf();
      return updateOrSnocNode<E>(h1, [&](const K& k, const V& v, const V& y) { return step(k, v, y); }, a->key, a->value,
                                 pairsOf<K, V>(p2), &self);
    }
    if (k2 == Kind::Leaf) {
      auto* b = leafOf<K, V>(p2);
      if constexpr (Step::strict)
        if (indexOfRaw<E>(b->key, pairsOf<K, V>(p1)) < 0) evaluateValue(b->value);
      L<K, V> self = t2.leaf();
      return updateOrSnocNode<E>(h1, [&](const K& k, const V& v, const V& y) { return step(k, y, v); }, b->key, b->value,
                                 pairsOf<K, V>(p1), &self);
    }
    return Node<K, V>::fromRaw(updateOrConcatBlock<E>(
        h1, [&](const K& k, const V& l, const V& r) { return step(k, l, r); }, pairsOf<K, V>(p1), pairsOf<K, V>(p2)));
  }
  if (!lc1 && !lc2) {
    // Both branches: merge the children arrays in slice order.
    const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap();
    const Node<K, V>* a1 = childrenOf<K, V>(p1)->slots();
    const Node<K, V>* a2 = childrenOf<K, V>(p2)->slots();
    const Bitmap b = b1 | b2;
    Node<K, V> buf[32];
    std::size_t n = 0, i1 = 0, i2 = 0;
    for (Bitmap bits = b; bits; bits &= bits - 1) {
      const Bitmap m = bits & (~bits + 1);
      if (b1 & b2 & m) {
        buf[n++] = unionGo<E>(step, s + bitsPerSubkey, a1[i1++], a2[i2++]);
      } else if (b1 & m) {
        buf[n++] = a1[i1++];
      } else {
        buf[n++] = a2[i2++];
      }
    }
    const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
    return Node<K, V>::fromRaw(blockFromBuffer<Node<K, V>>(k, b == fullBitmap ? fullBitmap : b, buf, n));
  }
  if (!lc1) {
    // A branch on the left, a single-hash node on the right.
    const Hash h2 = storedHash<K, V>(p2);
    if (k1 == Kind::Full) {
      const std::int64_t i = index(h2, s);
      return withChildReplaced<K, V>(p1, i, unionGo<E>(step, s + bitsPerSubkey, childrenOf<K, V>(p1)->slots()[i], t2));
    }
    auto* bl = childrenOf<K, V>(p1);
    const Bitmap m = mask(h2, s);
    const std::int64_t i = sparseIndex(bl->word, m);
    if (!(bl->word & m)) return withChildInserted<K, V>(p1, bl->word | m, i, t2);
    return withChildReplaced<K, V>(p1, i, unionGo<E>(step, s + bitsPerSubkey, bl->slots()[i], t2));
  }
  const Hash h1 = storedHash<K, V>(p1);
  if (k2 == Kind::Full) {
    const std::int64_t i = index(h1, s);
    return withChildReplaced<K, V>(p2, i, unionGo<E>(step, s + bitsPerSubkey, t1, childrenOf<K, V>(p2)->slots()[i]));
  }
  auto* br = childrenOf<K, V>(p2);
  const Bitmap m = mask(h1, s);
  const std::int64_t i = sparseIndex(br->word, m);
  if (!(br->word & m)) return withChildInserted<K, V>(p2, br->word | m, i, t1);
  return withChildReplaced<K, V>(p2, i, unionGo<E>(step, s + bitsPerSubkey, t1, br->slots()[i]));
}

}  // namespace detail

// Keys of both maps; f(key, left value, right value) for a key in both, with the left key.
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> unionWithKey(F&& f, const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  detail::UnionStep<F, false> step{f};
  return HashMap<K, V, H, E>(detail::unionGo<E>(step, 0, m1.root(), m2.root()));
}
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> unionWith(F&& f, const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  auto g = [&f](const K&, const V& l, const V& r) { return f(l, r); };
  return unionWithKey(g, m1, m2);
}
// The left value wins; a leaf against a leaf of the same key is the left node itself.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> union_(const HashMap<K, V, H, E>& m1, const HashMap<K, V, H, E>& m2) {
  int unused = 0;
  detail::UnionStep<int, true> step{unused};
  return HashMap<K, V, H, E>(detail::unionGo<E>(step, 0, m1.root(), m2.root()));
}
// (((empty ∪ m1) ∪ m2) …) ∪ mk.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> unions(const std::vector<HashMap<K, V, H, E>>& ms) {
  HashMap<K, V, H, E> acc;
  for (const auto& m : ms) acc = union_(acc, m);
  return acc;
}
// Merges two children arrays by their bitmaps; f(left, right) for slices in both.
template <class T, class F>
Array<T> unionArrayBy(F&& f, Bitmap b1, Bitmap b2, const Array<T>& a1, const Array<T>& a2) {
  const Bitmap b = b1 | b2;
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(std::popcount(b)));
  std::int64_t i1 = 0, i2 = 0;
  for (Bitmap bits = b; bits; bits &= bits - 1) {
    const Bitmap m = bits & (~bits + 1);
    if (b1 & b2 & m)
      out.push_back(f(a1[i1++], a2[i2++]));
    else if (b1 & m)
      out.push_back(a1[i1++]);
    else
      out.push_back(a2[i2++]);
  }
  return Array<T>::adopt(static_cast<detail::ArrayBlock<T>*>(detail::blockFromBuffer<T>(detail::Kind::Array, 0, out.data(), out.size())));
}

// ---- Intersection ------------------------------------------------------------------------

namespace detail {

// Which value an intersection stores, and whether it reuses the first map's nodes.
template <class F, bool Plain>
struct InterStep {
  F& f;
  static constexpr bool plain = Plain;
  template <class K, class V1, class V2>
  decltype(auto) operator()(const K& k, const V1& a, const V2& b) const {
    if constexpr (Plain)
      return a;
    else
      return f(k, a, b);
  }
};

// Finds the pair of hash h whose key q satisfies eq(k, q) in t from shift s.
template <class E, class K, class V>
const LeafNode<K, V>* probe(Hash h, const K& k, const Header* t, Shift s) {
  return static_cast<const LeafNode<K, V>*>(lookupFrom<E, K, V>(h, k, t, s).pair);
}

template <class E, class K, class V1, class V2, class V3, class Step>
Node<K, V3> interGo(const Step& step, Shift s, const Node<K, V1>& t1, const Node<K, V2>& t2) {
  const Header* p2 = t2.raw();
  if (!p2) return {};
  const Header* p1 = t1.raw();
  if (!p1) return {};
  const Kind k1 = p1->kind(), k2 = p2->kind();
  if (k1 == Kind::Undefined || k2 == Kind::Undefined) undefinedElement();
  if (k1 == Kind::Leaf) {
    auto* a = leafOf<K, V1>(p1);
    auto* b = probe<E, K, V2>(a->hash, a->key, p2, s);
    if (!b) return {};
    if constexpr (Step::plain)
      return t1;
    else
      return newLeaf<K, V3>(a->hash, a->key, step(a->key, a->value, b->value));
  }
  if (k2 == Kind::Leaf) {
    auto* b = leafOf<K, V2>(p2);
    auto* a = probe<E, K, V1>(b->hash, b->key, p1, s);
    if (!a) return {};
    return newLeaf<K, V3>(b->hash, b->key, step(b->key, a->value, b->value));
  }
  if (k1 == Kind::Collision) {
    auto* c1 = pairsOf<K, V1>(p1);
    const Hash h1 = c1->word;
    if (k2 == Kind::Collision) {
      auto* c2 = pairsOf<K, V2>(p2);
      if (h1 != c2->word) return {};
      // The collision step: matched pairs of the second array leave the searched part.
      const std::size_t n1 = c1->len(), n2 = c2->len();
      std::vector<const LeafNode<K, V2>*> scratch(n2);
      for (std::size_t j = 0; j < n2; ++j) scratch[j] = evalPair(c2->slots()[j]);
      std::vector<L<K, V3>> out;
      out.reserve(std::min(n1, n2));
      std::size_t j = 0;
      for (std::size_t i = 0; i < n1 && j < n2; ++i) {
        const L<K, V1>& pa = c1->slots()[i];
        auto* a = evalPair(pa);
        for (std::size_t q = j; q < n2; ++q) {
          if (E{}(a->key, scratch[q]->key)) {
            const LeafNode<K, V2>* matched = scratch[q];  // read before the slot is reused
            scratch[q] = scratch[j];
            if constexpr (Step::plain)
              out.push_back(pa);
            else
              out.push_back(newPair<K, V3>(h1, a->key, step(a->key, a->value, matched->value)));
            ++j;
            break;
          }
        }
      }
      if (out.empty()) return {};
      if (out.size() == 1) return Leaf(h1, out[0]);
      return Node<K, V3>::fromRaw(blockFromBuffer<L<K, V3>>(Kind::Collision, h1, out.data(), out.size()));
    }
    const Bitmap b2 = t2.bitmap();
    const Bitmap m = k2 == Kind::Full ? Bitmap{1} << index(h1, s) : mask(h1, s);
    if (!(b2 & m)) return {};
    const std::int64_t i = k2 == Kind::Full ? index(h1, s) : sparseIndex(b2, m);
    return interGo<E, K, V1, V2, V3>(step, s + bitsPerSubkey, t1, childrenOf<K, V2>(p2)->slots()[i]);
  }
  if (k2 == Kind::Collision) {
    const Hash h2 = pairsOf<K, V2>(p2)->word;
    const Bitmap b1 = t1.bitmap();
    const Bitmap m = k1 == Kind::Full ? Bitmap{1} << index(h2, s) : mask(h2, s);
    if (!(b1 & m)) return {};
    const std::int64_t i = k1 == Kind::Full ? index(h2, s) : sparseIndex(b1, m);
    return interGo<E, K, V1, V2, V3>(step, s + bitsPerSubkey, childrenOf<K, V1>(p1)->slots()[i], t2);
  }
  // The branch step.
  const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap();
  const bool bothFull = k1 == Kind::Full && k2 == Kind::Full;
  if (!bothFull && !(b1 & b2)) return {};
  const Node<K, V1>* a1 = childrenOf<K, V1>(p1)->slots();
  const Node<K, V2>* a2 = childrenOf<K, V2>(p2)->slots();
  Node<K, V3> buf[32];
  std::size_t c = 0, i1 = 0, i2 = 0;
  Bitmap bf = b1 & b2;
  for (Bitmap bits = b1 | b2; bits; bits &= bits - 1) {
    const Bitmap m = bits & (~bits + 1);
    if (b1 & b2 & m) {
      Node<K, V3> r = interGo<E, K, V1, V2, V3>(step, s + bitsPerSubkey, a1[i1++], a2[i2++]);
      if (r.isEmpty())
        bf &= ~m;
      else
        buf[c++] = std::move(r);
    } else if (b1 & m) {
      ++i1;
    } else {
      ++i2;
    }
  }
  if (c == 0) return {};
  if (c == 1 && isLeafOrCollisionKind(buf[0].kind())) return std::move(buf[0]);
  const Kind k = (c >= 2 && bf == fullBitmap) ? Kind::Full : Kind::BitmapIndexed;
  return Node<K, V3>::fromRaw(blockFromBuffer<Node<K, V3>>(k, k == Kind::Full ? fullBitmap : bf, buf, c));
}

}  // namespace detail

// The keys in both maps with f(key, first value, second value), called during the walk
// (`intersectionWithKey#`).
template <class K, class V1, class V2, class H, class E, class F>
auto intersectionWithKeyRaw(F&& f, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  using V3 = std::decay_t<std::invoke_result_t<F&, const K&, const V1&, const V2&>>;
  detail::InterStep<F, false> step{f};
  return HashMap<K, V3, H, E>(detail::interGo<E, K, V1, V2, V3>(step, 0, m1.root(), m2.root()));
}
template <class K, class V1, class V2, class H, class E, class F>
auto intersectionWithKey(F&& f, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  return intersectionWithKeyRaw(std::forward<F>(f), m1, m2);
}
template <class K, class V1, class V2, class H, class E, class F>
auto intersectionWith(F&& f, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  auto g = [&f](const K&, const V1& a, const V2& b) { return f(a, b); };
  return intersectionWithKeyRaw(g, m1, m2);
}
// The first map's entries whose keys are in the second; its leaf nodes are reused.
template <class K, class V1, class V2, class H, class E>
HashMap<K, V1, H, E> intersection(const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  int unused = 0;
  detail::InterStep<int, true> step{unused};
  return HashMap<K, V1, H, E>(detail::interGo<E, K, V1, V2, V1>(step, 0, m1.root(), m2.root()));
}

// ---- Construction from lists ---------------------------------------------------------------

namespace detail {

// A branch node's copy of its own: the same bitmap and children, each shared once more.
template <class K, class V>
Node<K, V> copyBranch(const Header* p) {
  auto* b = childrenOf<K, V>(p);
  const Node<K, V>* src = b->slots();
  return buildBranch<K, V>(p->kind(), b->word, b->len(), [&](std::size_t j) -> const Node<K, V>& { return src[j]; });
}
// A branch node t that nobody else holds, grown by the child c at slot i under the new
// bitmap: its children move into the bigger block without touching their counts, and the
// old block is freed. t is left null.
template <class K, class V>
Node<K, V> growUnique(Node<K, V>& t, Bitmap newBitmap, std::int64_t i, Node<K, V> c) {
  auto* b = childrenOf<K, V>(t.raw());
  const std::uint32_t n = b->len();
  const Kind k = newBitmap == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  auto* r = ChildBlock<K, V>::allocate(n + 1u, k, k == Kind::Full ? fullBitmap : newBitmap);
  Node<K, V>* src = b->slots();
  Node<K, V>* dst = r->slots();
  const auto at = static_cast<std::uint32_t>(i);
  for (std::uint32_t j = 0; j < at; ++j) ::new (dst + j) Node<K, V>(std::move(src[j]));
  ::new (dst + at) Node<K, V>(std::move(c));
  for (std::uint32_t j = at; j < n; ++j) ::new (dst + j + 1) Node<K, V>(std::move(src[j]));
  b->setLen(0);
  ChildBlock<K, V>::destroy(static_cast<ChildBlock<K, V>*>(t.release()));
  return Node<K, V>::fromRaw(r);
}

// The transient insertion: it writes into every node on the key's path that nobody else
// holds (count one, reached through nodes nobody else holds), and copies the path from the
// first shared node down, as the persistent insertion does. g(k, new, old) gives the value
// stored for a present key (`Identity` marks the plain form's identity shortcut: a shared
// subtree then goes through the persistent insertion, which keeps the very map when the
// stored value is the very one given). With `Strict` the new value x is evaluated wherever
// it is stored itself. The result replaces t; a null result means t was updated in place
// (and t itself may have been moved into the result otherwise).
template <class E, bool Identity, class K, class V, class G, bool Strict = false>
Node<K, V> unsafeInsertGo(G& g, Hash h, const K& k, const V& x, Node<K, V>& t, Shift s) {
  auto stored = [&x]() {
    if constexpr (Strict) evaluateValue(x);
  };
  Header* p = t.raw();
  if (!p) {
    stored();
    return newLeaf<K, V>(h, k, x);
  }
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h) {
        if (E{}(l->key, k)) {
          if constexpr (Identity) {
            if (sameStored(l->value, x)) return {};
            return newLeaf<K, V>(h, k, x);
          } else {
            return newLeaf<K, V>(h, k, g(k, x, l->value));
          }
        }
        stored();
        return collisionWithNew<K, V>(h, t, k, x);
      }
      stored();
      const Hash lh = l->hash;
      Node<K, V> fresh = newLeaf<K, V>(h, k, x);
      return joinNodes<K, V>(s, h, std::move(fresh), lh, std::move(t));
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      if (p->rc.load(std::memory_order_acquire) != 1) {
        if constexpr (Identity) {
          Node<K, V> r = insertGo<E>(h, k, x, t, s);
          if (r.raw() == p) return {};
          return r;
        } else {
          t = copyBranch<K, V>(p);  // from here down the path is ours alone
          p = t.raw();
        }
      }
      auto* b = childrenOf<K, V>(p);
      std::int64_t i;
      if (p->kind() == Kind::Full) {
        i = index(h, s);
      } else {
        const Bitmap m = mask(h, s);
        i = sparseIndex(b->word, m);
        if (!(b->word & m)) {
          stored();
          return growUnique<K, V>(t, b->word | m, i, newLeaf<K, V>(h, k, x));
        }
      }
      Node<K, V> st2 = unsafeInsertGo<E, Identity, K, V, G, Strict>(g, h, k, x, b->slots()[i], s + bitsPerSubkey);
      if (!st2.isEmpty()) b->slots()[i] = std::move(st2);
      return {};
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word == h) {
        // A bucket nobody else holds is updated in place or grown by moving its pairs.
        const std::int64_t i = indexOfRaw<E>(k, c);
        if (i < 0) stored();
        if (p->rc.load(std::memory_order_acquire) == 1) return updateOrSnocUnique<K, V>(h, g, k, x, t, i);
        return updateOrSnocAt<K, V>(h, g, k, x, c, i);
      }
      stored();
      return besideCollision<K, V>(s, h, t, k, x, [&](Shift s2) {
        Node<K, V> self = t;
        Node<K, V> r = unsafeInsertGo<E, Identity, K, V, G, Strict>(g, h, k, x, self, s2);
        return r.isEmpty() ? self : r;
      });
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// Inserts by writing into the nodes of the map that nobody else holds (a map built here and
// not yet shared is written throughout); shared nodes on the path are copied.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> unsafeInsert(const K& k, const V& v, HashMap<K, V, H, E> m) {
  auto g = [](const K&, const V& nv, const V&) -> const V& { return nv; };
  Node<K, V> r = detail::unsafeInsertGo<E, true>(g, hash<H>(k), k, v, m.rootRef(), 0);
  if (r.isEmpty()) return m;
  return HashMap<K, V, H, E>(std::move(r));
}
// The same, storing g(k, new, old) for a present key.
template <class K, class V, class H, class E, class G>
HashMap<K, V, H, E> unsafeInsertWithKey(G&& g, const K& k, const V& v, HashMap<K, V, H, E> m) {
  Node<K, V> r = detail::unsafeInsertGo<E, false>(g, hash<H>(k), k, v, m.rootRef(), 0);
  if (r.isEmpty()) return m;
  return HashMap<K, V, H, E>(std::move(r));
}

// The persistent updates for a map the caller gives up: the nodes on the key's path that
// nobody else holds are updated in place, the rest of the path is copied; the result is
// the one the persistent form gives.
template <class K, class V, class H, class E>
HashMap<K, V, H, E> insert(const K& k, const V& v, HashMap<K, V, H, E>&& m) {
  return unsafeInsert(k, v, std::move(m));
}
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> insertWith(F&& f, const K& k, const V& v, HashMap<K, V, H, E>&& m) {
  auto g = [&f](const K&, const V& nv, const V& old) -> V { return f(nv, old); };
  return unsafeInsertWithKey(g, k, v, std::move(m));
}

namespace detail {

// A hash's rank in trie order: its 5-bit slices from the lowest up, the lowest the most
// significant (the last slice has the hash's top four bits).
inline constexpr std::uint64_t trieRank(Hash h) noexcept {
  std::uint64_t r = 0;
  for (int level = 0; level < 12; ++level) r = (r << 5) | ((h >> (5 * level)) & subkeyMask);
  return (r << 4) | (h >> 60);
}

// The hashes of n keys (key(i) for i < n, hashed in that order) with their positions,
// sorted into trie order, equal hashes in list order.
struct Ranked {
  std::uint64_t rank;
  std::size_t pos;
  Hash hash;
};
template <class H, class KeyAt>
std::vector<Ranked> trieOrder(std::size_t n, KeyAt&& key) {
  std::vector<Ranked> r;
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Hash h = trievo::hash<H>(key(i));
    r.push_back({trieRank(h), i, h});
  }
  std::sort(r.begin(), r.end(), [](const Ranked& a, const Ranked& b) { return a.rank != b.rank ? a.rank < b.rank : a.pos < b.pos; });
  return r;
}

// Inserting many entries in trie order gives the same map as in list order, as long as the
// entries of one hash keep their list order: the shape of a trie depends only on the set of
// hashes, a collision lists its keys in the order they first came, and a later entry for a
// key replaces an earlier one either way. In trie order, though, each insertion walks the
// path the previous one has just walked, and the leaves are laid out in memory in the order
// the map lists them, so that its walks read memory forwards. Below this many entries the
// sort does not pay.
inline constexpr std::size_t trieOrderFrom = 512;

// Moves the blocks of a map that nobody else holds into fresh storage, in the order the
// walks visit them (each node just before its children). A bulk build leaves every branch
// node wherever its last growth put it, away from the entries below it; after the move a
// node lies beside its subtree, so that the walks read memory forwards and the last levels
// of a lookup's path (a node, the node below it, the leaf) mostly share a page. The old
// blocks are freed only after the whole move, so that the fresh ones come from memory laid
// out in visiting order rather than from the holes the old ones leave. Keys and values move
// (only types that move without throwing are moved; other maps stay where they are); a
// failed allocation leaves a whole map, partly moved.
template <class K, class V>
class Relocation {
 public:
  static constexpr bool enabled = std::is_nothrow_move_constructible_v<K> && std::is_nothrow_move_constructible_v<V>;

  Relocation() = default;
  Relocation(const Relocation&) = delete;
  Relocation& operator=(const Relocation&) = delete;
  ~Relocation() {
    while (old_) {
      Header* h = old_;
      switch (h->kind()) {
        case Kind::Leaf: {
          auto* l = static_cast<LeafNode<K, V>*>(h);
          old_ = reinterpret_cast<Header*>(l->hash);
          delete l;
          break;
        }
        case Kind::Collision: {
          auto* c = pairsOf<K, V>(h);
          old_ = reinterpret_cast<Header*>(c->word);
          PairBlock<K, V>::destroy(c);
          break;
        }
        default: {
          auto* b = childrenOf<K, V>(h);
          old_ = reinterpret_cast<Header*>(b->word);
          ChildBlock<K, V>::destroy(b);
          break;
        }
      }
    }
  }

  // Moves the block t holds (when only t holds it) and then everything below it.
  void move(Node<K, V>& t) {
    Header* p = t.raw();
    if (!p || p->rc.load(std::memory_order_acquire) != 1) return;
    switch (p->kind()) {
      case Kind::Leaf: {
        Header* r = moveLeaf(p);
        t.release();
        t = Node<K, V>::fromRaw(r);
        return;
      }
      case Kind::Collision: {
        auto* c = pairsOf<K, V>(p);
        const std::uint32_t n = c->len();
        auto* r = PairBlock<K, V>::allocate(n, Kind::Collision, c->word);
        for (std::uint32_t i = 0; i < n; ++i) ::new (r->slots() + i) L<K, V>(std::move(c->slots()[i]));
        retire(c, t, r);
        for (std::uint32_t i = 0; i < n; ++i) {
          L<K, V>& e = r->slots()[i];
          Header* q = e.raw();
          if (q->kind() != Kind::Leaf || q->rc.load(std::memory_order_acquire) != 1) continue;
          Header* fresh = moveLeaf(q);
          e.release();
          e = L<K, V>::fromRaw(fresh);
        }
        return;
      }
      case Kind::BitmapIndexed:
      case Kind::Full: {
        auto* b = childrenOf<K, V>(p);
        const std::uint32_t n = b->len();
        auto* r = ChildBlock<K, V>::allocate(n, p->kind(), b->word);
        for (std::uint32_t i = 0; i < n; ++i) ::new (r->slots() + i) Node<K, V>(std::move(b->slots()[i]));
        retire(b, t, r);
        for (std::uint32_t i = 0; i < n; ++i) move(r->slots()[i]);
        return;
      }
      default:
        return;
    }
  }

 private:
  // A fresh leaf holding the old one's key and value (nothing moves when the allocation
  // fails); the old one waits to be freed, its hash field linking it into the list of old
  // blocks. The caller's handle still names the old block.
  Header* moveLeaf(Header* p) {
    auto* l = static_cast<LeafNode<K, V>*>(p);
    auto* r = new LeafNode<K, V>(l->hash, std::move(l->key), std::move(l->value));
    l->hash = reinterpret_cast<Hash>(old_);
    old_ = l;
    return r;
  }
  // The old block b, its slots moved out, waits to be freed; t holds the fresh block r.
  template <class Block>
  void retire(Block* b, Node<K, V>& t, Header* r) noexcept {
    b->setLen(0);
    b->word = reinterpret_cast<std::uint64_t>(old_);
    old_ = t.release();
    t = Node<K, V>::fromRaw(r);
  }

  Header* old_ = nullptr;
};

// Below this many entries a map stays within the caches and the move does not pay.
inline constexpr std::size_t relocateFrom = std::size_t{1} << 15;

// Inserts the n entries (key(i), value(i)) into a map only the caller holds, a later entry
// for a key replacing an earlier one: in trie order from `trieOrderFrom` entries on, else
// in list order. A map of `relocateFrom` entries or more is then moved into visiting order.
template <class H, class E, class K, class V, class KeyAt, class ValueAt>
void insertAllInPlace(Node<K, V>& root, std::size_t n, KeyAt&& key, ValueAt&& value) {
  auto g = [](const K&, const V& nv, const V&) -> const V& { return nv; };
  auto put = [&](Hash h, std::size_t i) {
    Node<K, V> r = unsafeInsertGo<E, true>(g, h, key(i), value(i), root, 0);
    if (!r.isEmpty()) root = std::move(r);
  };
  if (n < trieOrderFrom) {
    for (std::size_t i = 0; i < n; ++i) put(trievo::hash<H>(key(i)), i);
    return;
  }
  for (const Ranked& e : trieOrder<H>(n, key)) put(e.hash, e.pos);
  if constexpr (Relocation<K, V>::enabled) {
    if (n < relocateFrom) return;
    Relocation<K, V> r;
    r.move(root);
  }
}

}  // namespace detail

template <class H = void, class E = void, class K, class V>
auto fromList(const std::vector<std::pair<K, V>>& xs) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<K>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  HashMap<K, V, HH, EE> acc;
  detail::insertAllInPlace<HH, EE>(
      acc.rootRef(), xs.size(), [&](std::size_t i) -> const K& { return xs[i].first; },
      [&](std::size_t i) -> const V& { return xs[i].second; });
  return acc;
}
// A repeated key's value is f(key, new, old).
template <class H = void, class E = void, class K, class V, class F>
auto fromListWithKey(F&& f, const std::vector<std::pair<K, V>>& xs) {
  using HH = std::conditional_t<std::is_void_v<H>, DefaultHash<K>, H>;
  using EE = std::conditional_t<std::is_void_v<E>, DefaultEq<K>, E>;
  HashMap<K, V, HH, EE> acc;
  for (const auto& [k, v] : xs) acc = unsafeInsertWithKey(f, k, v, std::move(acc));
  return acc;
}
// A repeated key's value is f(new, old).
template <class H = void, class E = void, class K, class V, class F>
auto fromListWith(F&& f, const std::vector<std::pair<K, V>>& xs) {
  auto g = [&f](const K&, const V& nv, const V& old) { return f(nv, old); };
  return fromListWithKey<H, E>(g, xs);
}

// ---- Combining insertion and adjustment ----------------------------------------------------

namespace detail {

template <class R, class V>
bool isSameObject(const R& r, const V& old) noexcept {
  if constexpr (std::is_same_v<std::decay_t<R>, V>)
    return &r == &old;
  else
    return false;
}

template <class E, class K, class V, class G>
Node<K, V> insertModifyingGo(const V& x, G& g, Hash h, const K& k, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return newLeaf<K, V>(h, k, x);
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h) {
        if (E{}(l->key, k)) {
          decltype(auto) y2 = g(l->value);
          if constexpr (std::is_lvalue_reference_v<decltype(y2)>)
            if (isSameObject(y2, l->value)) return t;
          return newLeaf<K, V>(h, k, y2);
        }
        return collisionWithNew<K, V>(h, t, k, x);
      }
      return joinNodes<K, V>(s, h, newLeaf<K, V>(h, k, x), l->hash, t);
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      std::int64_t i;
      if (p->kind() == Kind::Full) {
        i = index(h, s);
      } else {
        const Bitmap m = mask(h, s);
        i = sparseIndex(b->word, m);
        if (!(b->word & m)) return withChildInserted<K, V>(p, b->word | m, i, newLeaf<K, V>(h, k, x));
      }
      const Node<K, V>& st = b->slots()[i];
      Node<K, V> st2 = insertModifyingGo<E>(x, g, h, k, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return withChildReplaced<K, V>(p, i, std::move(st2));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word == h) {
        const std::int64_t j = indexOfRaw<E>(k, c);
        const L<K, V>* src = c->slots();
        if (j < 0) {
          const std::size_t n = c->len();
          L<K, V> np = newPair<K, V>(h, k, x);
          return buildCollision<K, V>(h, n + 1, [&](std::size_t q) -> const L<K, V>& { return q == n ? np : src[q]; });
        }
        const V& y = src[j].value();
        decltype(auto) y2 = g(y);
        if constexpr (std::is_lvalue_reference_v<decltype(y2)>)
          if (isSameObject(y2, y)) return t;
        L<K, V> np = newPair<K, V>(h, k, y2);
        return buildCollision<K, V>(h, c->len(), [&](std::size_t q) -> const L<K, V>& {
          return static_cast<std::int64_t>(q) == j ? np : src[q];
        });
      }
      return besideCollision<K, V>(s, h, t, k, x, [&](Shift s2) { return insertModifyingGo<E>(x, g, h, k, t, s2); });
    }
    default:
      undefinedElement();
  }
}

template <class E, class K, class V, class G>
Node<K, V> adjustGo(G& g, Hash h, const K& k, const Node<K, V>& t, Shift s) {
  const Header* p = t.raw();
  if (!p) return t;
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      if (l->hash == h && E{}(l->key, k)) {
        decltype(auto) y2 = g(l->value);
        if constexpr (std::is_lvalue_reference_v<decltype(y2)>)
          if (isSameObject(y2, l->value)) return t;
        return newLeaf<K, V>(h, k, y2);
      }
      return t;
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      std::int64_t i;
      if (p->kind() == Kind::Full) {
        i = index(h, s);
      } else {
        const Bitmap m = mask(h, s);
        if (!(b->word & m)) return t;
        i = sparseIndex(b->word, m);
      }
      const Node<K, V>& st = b->slots()[i];
      Node<K, V> st2 = adjustGo<E>(g, h, k, st, s + bitsPerSubkey);
      if (st2.raw() == st.raw()) return t;
      return withChildReplaced<K, V>(p, i, std::move(st2));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      if (c->word != h) return t;
      Array<L<K, V>> ary = t.pairs();
      Array<L<K, V>> r = updateWithRaw<E>(g, k, ary);
      if (unsafeSameArray(r, ary)) return t;
      return Collision(h, std::move(r));
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// x for an absent key, else g(old); the very map when g returns a reference to its argument.
template <class K, class V, class H, class E, class G>
HashMap<K, V, H, E> insertModifying(const V& x, G&& g, const K& k, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::insertModifyingGo<E>(x, g, hash<H>(k), k, m.root(), 0));
}
// The new value for an absent key, else f(new, old).
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> insertWith(F&& f, const K& k, const V& v, const HashMap<K, V, H, E>& m) {
  auto g = [&f, &v](const V& old) -> V { return f(v, old); };
  return insertModifying(v, g, k, m);
}
// g(old) for a present key; the very map for an absent key or when g returns a reference
// to its argument (`adjust#`).
template <class K, class V, class H, class E, class G>
HashMap<K, V, H, E> adjustRaw(G&& g, const K& k, const HashMap<K, V, H, E>& m) {
  return HashMap<K, V, H, E>(detail::adjustGo<E>(g, hash<H>(k), k, m.root(), 0));
}
template <class K, class V, class H, class E, class F>
HashMap<K, V, H, E> adjust(F&& f, const K& k, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const V& old) -> V { return f(old); };
  return adjustRaw(g, k, m);
}

// ---- Difference and key mapping ------------------------------------------------------------

namespace detail {

// Visits the entries in trie order (or, with Reverse, in reverse trie order): f(key, value).
template <bool Reverse, class K, class V, class F>
void forEachEntryIn(const Header* t, F& f) {
  if (!t) return;
  // The k-th position of n in the chosen direction.
  auto at = [](std::uint32_t k, std::uint32_t n) { return Reverse ? n - 1 - k : k; };
  switch (t->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(t);
      f(l->key, l->value);
      return;
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(t);
      for (std::uint32_t k = 0, n = c->len(); k < n; ++k) {
        auto* p = evalPair(c->slots()[at(k, n)]);
        f(p->key, p->value);
      }
      return;
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(t);
      const std::uint32_t n = b->len();
      // The children are blocks of their own, far apart in a big map: asking for all of
      // them first lets their cache misses overlap instead of following one another.
      for (std::uint32_t k = 0; k < n; ++k) __builtin_prefetch(b->slots()[k].raw());
      for (std::uint32_t k = 0; k < n; ++k) forEachEntryIn<Reverse, K, V>(b->slots()[at(k, n)].raw(), f);
      return;
    }
    default:
      undefinedElement();
  }
}

// Visits the entries in trie order: f(key, value).
template <class K, class V, class F>
void forEachEntry(const Header* t, F& f) {
  forEachEntryIn<false, K, V>(t, f);
}

template <class K, class V, class W, class H, class E>
Node<K, W> composeGo(const HashMap<V, W, H, E>& bc, const Node<K, V>& t) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      const W* c = lookupRaw(l->value, bc);
      if (!c) return {};
      return newLeaf<K, W>(l->hash, l->key, *c);
    }
    case Kind::Collision: {
      auto* cl = pairsOf<K, V>(p);
      std::vector<L<K, W>> out;
      for (std::uint32_t i = 0; i < cl->len(); ++i) {
        auto* q = evalPair(cl->slots()[i]);
        if (const W* c = lookupRaw(q->value, bc)) out.push_back(newPair<K, W>(cl->word, q->key, *c));
      }
      if (out.empty()) return {};
      if (out.size() == 1) return Leaf(cl->word, out[0]);
      return Node<K, W>::fromRaw(blockFromBuffer<L<K, W>>(Kind::Collision, cl->word, out.data(), out.size()));
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      const Bitmap b0 = t.bitmap();
      Bitmap bf = b0;
      Node<K, W> buf[32];
      std::size_t j = 0, i = 0;
      for (Bitmap bits = b0; bits && i < b->len(); bits &= bits - 1, ++i) {
        const Bitmap m = bits & (~bits + 1);
        Node<K, W> r = composeGo<K, V, W>(bc, b->slots()[i]);
        if (r.isEmpty())
          bf &= ~m;
        else
          buf[j++] = std::move(r);
      }
      if (j == 0) return {};
      if (j == 1 && isLeafOrCollisionKind(buf[0].kind())) return std::move(buf[0]);
      const Kind k = (j == 32) ? Kind::Full : Kind::BitmapIndexed;
      return Node<K, W>::fromRaw(blockFromBuffer<Node<K, W>>(k, k == Kind::Full ? fullBitmap : bf, buf, j));
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// The entries of m1 whose keys are not in m2, inserted one by one into a new map.
template <class K, class V, class W, class H, class E>
HashMap<K, V, H, E> difference(const HashMap<K, V, H, E>& m1, const HashMap<K, W, H, E>& m2) {
  HashMap<K, V, H, E> acc;
  auto f = [&](const K& k, const V& v) {
    if (!lookupRaw(k, m2)) acc = unsafeInsert(k, v, std::move(acc));
  };
  detail::forEachEntry<K, V>(m1.root().raw(), f);
  return acc;
}
// As `difference`, but a key in both is kept with y when f(m1's value, m2's value) holds y.
template <class K, class V, class W, class H, class E, class F>
HashMap<K, V, H, E> differenceWith(F&& fn, const HashMap<K, V, H, E>& m1, const HashMap<K, W, H, E>& m2) {
  HashMap<K, V, H, E> acc;
  auto f = [&](const K& k, const V& v) {
    if (const W* w = lookupRaw(k, m2)) {
      Maybe<V> y = fn(v, *w);
      if (y) acc = unsafeInsert(k, *y, std::move(acc));
    } else {
      acc = unsafeInsert(k, v, std::move(acc));
    }
  };
  detail::forEachEntry<K, V>(m1.root().raw(), f);
  return acc;
}
// For each entry (a, b) of ab whose b is a key of bc, the entry (a, bc's value for b).
template <class A, class B, class C, class HA, class EA, class HB, class EB>
HashMap<A, C, HA, EA> compose(const HashMap<B, C, HB, EB>& bc, const HashMap<A, B, HA, EA>& ab) {
  if (null(bc)) return {};
  return HashMap<A, C, HA, EA>(detail::composeGo<A, B, C>(bc, ab.root()));
}
// The map under new keys f(k); of several equal new keys the last in trie order wins.
template <class H2 = void, class E2 = void, class K, class V, class H, class E, class F>
auto mapKeys(F&& fn, const HashMap<K, V, H, E>& m) {
  using K2 = std::decay_t<std::invoke_result_t<F&, const K&>>;
  std::vector<std::pair<K2, V>> xs;
  auto f = [&](const K& k, const V& v) { xs.emplace_back(fn(k), v); };
  detail::forEachEntry<K, V>(m.root().raw(), f);
  return fromList<std::conditional_t<std::is_void_v<H2>, DefaultHash<K2>, H2>,
                  std::conditional_t<std::is_void_v<E2>, DefaultEq<K2>, E2>>(xs);
}


// ---- Filtering and partial mapping -------------------------------------------------------

namespace detail {

// The shared walk of the filters: onLeaf(leaf node) gives the node to keep (Empty drops
// it), onColl(pair) an optional pair to keep. Every entry is visited once, in trie order;
// branch and collision nodes are always rebuilt, a lone surviving Leaf or Collision takes
// its parent's place, and a Full node that loses a child becomes a BitmapIndexed one.
template <class K, class V, class W, class OnLeaf, class OnColl>
Node<K, W> filterMapGo(OnLeaf& onLeaf, OnColl& onColl, const Node<K, V>& t) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf:
      return onLeaf(t);
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      Bitmap bm = t.bitmap();
      Node<K, W> buf[32];
      std::size_t j = 0;
      std::uint32_t i = 0;
      for (Bitmap bits = bm, slice = 0; bits; bits &= bits - 1, ++i) {
        slice = bits & (~bits + 1);
        Node<K, W> r = filterMapGo<K, V, W>(onLeaf, onColl, b->slots()[i]);
        if (r.isEmpty())
          bm &= ~slice;
        else
          buf[j++] = std::move(r);
      }
      if (j == 0) return {};
      if (j == 1 && isLeafOrCollisionKind(buf[0].kind())) return std::move(buf[0]);
      const Kind k = j == maxChildren ? Kind::Full : Kind::BitmapIndexed;
      return Node<K, W>::fromRaw(blockFromBuffer<Node<K, W>>(k, k == Kind::Full ? fullBitmap : bm, buf, j));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      std::vector<L<K, W>> out;
      out.reserve(c->len());
      for (std::uint32_t i = 0; i < c->len(); ++i) {
        evalPair(c->slots()[i]);
        Maybe<L<K, W>> r = onColl(c->slots()[i]);
        if (r) out.push_back(std::move(*r));
      }
      if (out.empty()) return {};
      if (out.size() == 1) return Leaf(c->word, out[0]);
      return Node<K, W>::fromRaw(blockFromBuffer<L<K, W>>(Kind::Collision, c->word, out.data(), out.size()));
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// The walk behind the filters, over maps: onLeaf(leaf node) gives the node to keep or
// Empty; onColl(pair) gives an optional pair.
template <class W = void, class K, class V, class H, class E, class OnLeaf, class OnColl>
auto filterMapAux(OnLeaf&& onLeaf, OnColl&& onColl, const HashMap<K, V, H, E>& m) {
  using WW = std::conditional_t<std::is_void_v<W>, V, W>;
  return HashMap<K, WW, H, E>(detail::filterMapGo<K, V, WW>(onLeaf, onColl, m.root()));
}
// The entries for which p(key, value) holds; kept leaves and pairs are the input's own.
template <class K, class V, class H, class E, class P>
HashMap<K, V, H, E> filterWithKey(P&& p, const HashMap<K, V, H, E>& m) {
  auto onLeaf = [&p](const Node<K, V>& t) { return p(t.key(), t.value()) ? t : Node<K, V>(); };
  auto onColl = [&p](const L<K, V>& x) { return p(x.key(), x.value()) ? Maybe<L<K, V>>(x) : Maybe<L<K, V>>(); };
  return filterMapAux<V>(onLeaf, onColl, m);
}
template <class K, class V, class H, class E, class P>
HashMap<K, V, H, E> filter(P&& p, const HashMap<K, V, H, E>& m) {
  auto q = [&p](const K&, const V& v) { return p(v); };
  return filterWithKey(q, m);
}
// f(key, value) gives an optional new value; absent drops the entry.
template <class K, class V, class H, class E, class F>
auto mapMaybeWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using W = typename std::decay_t<std::invoke_result_t<F&, const K&, const V&>>::value_type;
  auto onLeaf = [&f](const Node<K, V>& t) {
    Maybe<W> w = f(t.key(), t.value());
    return w ? detail::newLeaf<K, W>(t.hash(), t.key(), std::move(*w)) : Node<K, W>();
  };
  auto onColl = [&f](const L<K, V>& x) {
    Maybe<W> w = f(x.key(), x.value());
    return w ? Maybe<L<K, W>>(detail::newPair<K, W>(x.block()->hash, x.key(), std::move(*w))) : Maybe<L<K, W>>();
  };
  return filterMapAux<W>(onLeaf, onColl, m);
}
template <class K, class V, class H, class E, class F>
auto mapMaybe(F&& f, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const K&, const V& v) { return f(v); };
  return mapMaybeWithKey(g, m);
}

// ---- Mapping, folding and traversal ------------------------------------------------------
//
// The mappings keep the input's node kinds, bitmaps, hashes and keys, and call f once per
// entry in trie order while they run: a function that throws makes the mapping throw
// (where a deferred mapping would fail only when the value is read). To defer values, map
// to `platform::Lazy` values.
//
// The folds visit the entries in trie order (left folds first to last, right folds last
// to first) and call f on every entry; the lazy and the evaluating forms give the same
// results, the evaluating ones keeping one accumulator. To stop early, use the Foldable
// instance's searches (`platform::any`, `elem`, `find`), which end at the first decision.

namespace detail {

template <class K, class V, class W, class F>
Node<K, W> mapGo(F& f, const Node<K, V>& t) {
  const Header* p = t.raw();
  if (!p) return {};
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      return newLeaf<K, W>(l->hash, l->key, f(l->key, l->value));
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      Node<K, W> buf[32];
      const std::uint32_t n = b->len();
      for (std::uint32_t i = 0; i < n; ++i) buf[i] = mapGo<K, V, W>(f, b->slots()[i]);
      return Node<K, W>::fromRaw(blockFromBuffer<Node<K, W>>(p->kind(), b->word, buf, n));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      std::vector<L<K, W>> out;
      out.reserve(c->len());
      for (std::uint32_t i = 0; i < c->len(); ++i) {
        auto* q = evalPair(c->slots()[i]);
        out.push_back(newPair<K, W>(c->word, q->key, f(q->key, q->value)));
      }
      return Node<K, W>::fromRaw(blockFromBuffer<L<K, W>>(Kind::Collision, c->word, out.data(), out.size()));
    }
    default:
      undefinedElement();
  }
}

// Visits the entries in reverse trie order: f(key, value).
template <class K, class V, class F>
void forEachEntryReverse(const Header* t, F& f) {
  forEachEntryIn<true, K, V>(t, f);
}

// Visits the entries in trie order while visit(key, value) returns true; false when it
// stopped early.
template <class K, class V, class F>
bool walkEntries(const Header* t, F& visit) {
  if (!t) return true;
  switch (t->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(t);
      return visit(l->key, l->value);
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(t);
      for (std::uint32_t i = 0; i < c->len(); ++i) {
        auto* p = evalPair(c->slots()[i]);
        if (!visit(p->key, p->value)) return false;
      }
      return true;
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(t);
      for (std::uint32_t i = 0; i < b->len(); ++i)
        if (!walkEntries<K, V>(b->slots()[i].raw(), visit)) return false;
      return true;
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

// The same keys, each value f(key, value).
template <class K, class V, class H, class E, class F>
auto mapWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using W = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  return HashMap<K, W, H, E>(detail::mapGo<K, V, W>(f, m.root()));
}
template <class K, class V, class H, class E, class F>
auto map(F&& f, const HashMap<K, V, H, E>& m) {
  auto g = [&f](const K&, const V& v) { return f(v); };
  return mapWithKey(g, m);
}
// `<$`: the same keys, every value a copy of x.
template <class W, class K, class V, class H, class E>
HashMap<K, W, H, E> replace(const W& x, const HashMap<K, V, H, E>& m) {
  auto g = [&x](const K&, const V&) -> const W& { return x; };
  return HashMap<K, W, H, E>(detail::mapGo<K, V, W>(g, m.root()));
}

template <class K, class V, class H, class E, class F, class Z>
Z foldlWithKeyPrime(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  auto g = [&](const K& k, const V& v) { z = f(std::move(z), k, v); };
  detail::forEachEntry<K, V>(m.root().raw(), g);
  return z;
}
template <class K, class V, class H, class E, class F, class Z>
Z foldrWithKeyPrime(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  auto g = [&](const K& k, const V& v) { z = f(k, v, std::move(z)); };
  detail::forEachEntryReverse<K, V>(m.root().raw(), g);
  return z;
}
template <class K, class V, class H, class E, class F, class Z>
Z foldlPrime(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  auto g = [&](const K&, const V& v) { z = f(std::move(z), v); };
  detail::forEachEntry<K, V>(m.root().raw(), g);
  return z;
}
template <class K, class V, class H, class E, class F, class Z>
Z foldrPrime(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  auto g = [&](const K&, const V& v) { z = f(v, std::move(z)); };
  detail::forEachEntryReverse<K, V>(m.root().raw(), g);
  return z;
}
template <class K, class V, class H, class E, class F, class Z>
Z foldlWithKey(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  return foldlWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class E, class F, class Z>
Z foldrWithKey(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  return foldrWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class E, class F, class Z>
Z foldl(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  return foldlPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class E, class F, class Z>
Z foldr(F&& f, Z z, const HashMap<K, V, H, E>& m) {
  return foldrPrime(std::forward<F>(f), std::move(z), m);
}

// The list views, in trie order.
template <class K, class V, class H, class E>
std::vector<K> keys(const HashMap<K, V, H, E>& m) {
  std::vector<K> out;
  auto g = [&out](const K& k, const V&) { out.push_back(k); };
  detail::forEachEntry<K, V>(m.root().raw(), g);
  return out;
}
template <class K, class V, class H, class E>
std::vector<V> elems(const HashMap<K, V, H, E>& m) {
  std::vector<V> out;
  auto g = [&out](const K&, const V& v) { out.push_back(v); };
  detail::forEachEntry<K, V>(m.root().raw(), g);
  return out;
}
template <class K, class V, class H, class E>
std::vector<std::pair<K, V>> toList(const HashMap<K, V, H, E>& m) {
  std::vector<std::pair<K, V>> out;
  auto g = [&out](const K& k, const V& v) { out.emplace_back(k, v); };
  detail::forEachEntry<K, V>(m.root().raw(), g);
  return out;
}
// `fromList` with a count that is not used.
template <class H = void, class E = void, class N, class K, class V>
auto fromListN(const N&, const std::vector<std::pair<K, V>>& xs) {
  return fromList<H, E>(xs);
}

namespace detail {

// Applicatives whose combination never looks past a failure: the traversal stops there.
template <class G>
struct ShortCircuit : std::false_type {};
template <>
struct ShortCircuit<platform::MaybeTag> : std::true_type {};
template <class L0>
struct ShortCircuit<platform::EitherTag<L0>> : std::true_type {};

template <class G, class A>
bool failed(const A& a) {
  if constexpr (std::is_same_v<G, platform::MaybeTag>)
    return !a.has_value();
  else
    return a.isLeft();
}
template <class G, class B, class A>
platform::Apply<G, B> failure(const A& a) {
  if constexpr (std::is_same_v<G, platform::MaybeTag>)
    return std::nullopt;
  else
    return platform::Apply<G, B>::left(a.leftValue());
}

struct PushSlot {
  template <class Vec, class B>
  auto operator()(Vec&& v, B&& b) const {
    std::decay_t<Vec> out = std::forward<Vec>(v);
    out.push_back(std::forward<B>(b));
    return out;
  }
};

// The traversal of a node: the actions of the entries combined with liftA2 in trie order;
// every assembled result gets arrays of its own. `Strict` evaluates each new value (and
// each new child) before it is stored.
template <class G, bool Strict, class K, class V, class W, class F>
platform::Apply<G, Node<K, W>> traverseGo(F& f, const Node<K, V>& t) {
  using App = platform::Applicative<G>;
  using Fun = platform::Functor<G>;
  const Header* p = t.raw();
  if (!p) return App::pure(Node<K, W>());
  switch (p->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(p);
      return Fun::fmap(
          [src = t](auto&& w) {
            if constexpr (Strict) evaluateValue(w);
            return newLeaf<K, W>(src.leafBlock()->hash, src.leafBlock()->key, std::forward<decltype(w)>(w));
          },
          f(l->key, l->value));
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(p);
      std::vector<Node<K, W>> start;
      start.reserve(b->len());
      auto acc = App::pure(std::move(start));
      for (std::uint32_t i = 0; i < b->len(); ++i) {
        auto r = traverseGo<G, Strict, K, V, W>(f, b->slots()[i]);
        if constexpr (ShortCircuit<G>::value)
          if (failed<G>(r)) return failure<G, Node<K, W>>(r);
        acc = App::liftA2(PushSlot{}, std::move(acc), std::move(r));
      }
      return Fun::fmap(
          [kind = p->kind(), word = b->word](auto&& cs) {
            std::vector<Node<K, W>> v = std::forward<decltype(cs)>(cs);
            return Node<K, W>::fromRaw(blockFromBuffer<Node<K, W>>(kind, word, v.data(), v.size()));
          },
          std::move(acc));
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(p);
      const Hash h = c->word;
      std::vector<L<K, W>> start;
      start.reserve(c->len());
      auto acc = App::pure(std::move(start));
      for (std::uint32_t i = 0; i < c->len(); ++i) {
        auto* q = evalPair(c->slots()[i]);
        auto r = Fun::fmap(
            [src = c->slots()[i], h](auto&& w) {
              if constexpr (Strict) evaluateValue(w);
              return newPair<K, W>(h, src.key(), std::forward<decltype(w)>(w));
            },
            f(q->key, q->value));
        if constexpr (ShortCircuit<G>::value)
          if (failed<G>(r)) return failure<G, Node<K, W>>(r);
        acc = App::liftA2(PushSlot{}, std::move(acc), std::move(r));
      }
      return Fun::fmap(
          [h](auto&& ps) {
            std::vector<L<K, W>> v = std::forward<decltype(ps)>(ps);
            return Node<K, W>::fromRaw(blockFromBuffer<L<K, W>>(Kind::Collision, h, v.data(), v.size()));
          },
          std::move(acc));
    }
    default:
      undefinedElement();
  }
}

template <class G, bool Strict, class K, class V, class H, class E, class F>
auto traverseMap(F& f, const HashMap<K, V, H, E>& m) {
  using W = platform::elemOf<std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>;
  if constexpr (std::is_same_v<G, platform::IdentityTag>) {
    // The identity applicative only wraps: map directly.
    auto g = [&f](const K& k, const V& v) {
      W w = f(k, v).runIdentity;
      if constexpr (Strict) evaluateValue(w);
      return w;
    };
    return platform::Identity<HashMap<K, W, H, E>>{HashMap<K, W, H, E>(mapGo<K, V, W>(g, m.root()))};
  } else {
    return platform::Functor<G>::fmap([](auto&& n) { return HashMap<K, W, H, E>(std::forward<decltype(n)>(n)); },
                                      traverseGo<G, Strict, K, V, W>(f, m.root()));
  }
}

}  // namespace detail

// f(key, value) gives an action of the applicative G (deduced from f's result, or given);
// the actions run in trie order and the result is one action yielding the new map.
template <class G = void, class K, class V, class H, class E, class F>
auto traverseWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using R = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  using GG = std::conditional_t<std::is_void_v<G>, platform::tagOf<R>, G>;
  return detail::traverseMap<GG, false>(f, m);
}

// The monoid walk: the element results right-nested in trie order, a child's entries
// combined among themselves before the siblings; `mempty` only for an empty map.
namespace detail {
// r0 <> (r1 <> (… <> r(n-1))), the last result alone; n >= 1.
template <class M>
M combineRight(std::vector<M>& rs) {
  M acc = std::move(rs.back());
  for (std::size_t i = rs.size() - 1; i-- > 0;) acc = platform::Semigroup<M>::sappend(rs[i], acc);
  return acc;
}
template <class M, class K, class V, class F>
M foldMapGo(F& f, const Header* t) {
  if (!t) return platform::Monoid<M>::mempty();
  switch (t->kind()) {
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(t);
      return f(l->key, l->value);
    }
    case Kind::Collision: {
      auto* c = pairsOf<K, V>(t);
      std::vector<M> rs;
      rs.reserve(c->len());
      for (std::uint32_t i = 0; i < c->len(); ++i) {
        auto* q = evalPair(c->slots()[i]);
        rs.push_back(f(q->key, q->value));
      }
      return combineRight<M>(rs);
    }
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(t);
      std::vector<M> rs;
      rs.reserve(b->len());
      for (std::uint32_t i = 0; i < b->len(); ++i) rs.push_back(foldMapGo<M, K, V>(f, b->slots()[i].raw()));
      return combineRight<M>(rs);
    }
    default:
      undefinedElement();
  }
}
}  // namespace detail

template <class K, class V, class H, class E, class F>
auto foldMapWithKey(F&& f, const HashMap<K, V, H, E>& m) {
  using M = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  return detail::foldMapGo<M, K, V>(f, m.root().raw());
}

// ---- Equality, ordering and hashing of maps --------------------------------------------
//
// A collision node holds its pairs in no order, so every comparison and every hash treats
// its array as an unordered collection: maps with the same entries compare equal and hash
// alike whatever order colliding keys were inserted in. Everything else is compared in
// trie order, so maps are ordered by the hashes of their keys first, not by the keys.

namespace detail {

template <class K, class V1, class V2, class EqK, class R>
bool equalGo(EqK& eqk, R& r, const Header* a, const Header* b) {
  if (!a || !b) return !a && !b;
  const Kind ka = a->kind(), kb = b->kind();
  if (ka == Kind::Undefined || kb == Kind::Undefined) undefinedElement();
  if (ka != kb) return false;
  switch (ka) {
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* x = childrenOf<K, V1>(a);
      auto* y = childrenOf<K, V2>(b);
      if (x->word != y->word || x->len() != y->len()) return false;
      for (std::uint32_t i = 0; i < x->len(); ++i)
        if (!equalGo<K, V1, V2>(eqk, r, x->slots()[i].raw(), y->slots()[i].raw())) return false;
      return true;
    }
    case Kind::Leaf: {
      auto* x = leafOf<K, V1>(a);
      auto* y = leafOf<K, V2>(b);
      return x->hash == y->hash && eqk(x->key, y->key) && r(x->value, y->value);
    }
    case Kind::Collision: {
      auto* x = pairsOf<K, V1>(a);
      auto* y = pairsOf<K, V2>(b);
      if (x->word != y->word) return false;
      std::vector<const LeafNode<K, V1>*> xs;
      std::vector<const LeafNode<K, V2>*> ys;
      for (std::uint32_t i = 0; i < x->len(); ++i) xs.push_back(evalPair(x->slots()[i]));
      for (std::uint32_t i = 0; i < y->len(); ++i) ys.push_back(evalPair(y->slots()[i]));
      return isPermutationBy(
          [&](const LeafNode<K, V1>* p, const LeafNode<K, V2>* q) { return eqk(p->key, q->key) && r(p->value, q->value); },
          std::move(xs), std::move(ys));
    }
    default:
      undefinedElement();
  }
}

// Streams the leaf sequence of a trie: its Leaf and Collision nodes in trie order.
template <class K, class V>
class LeafCursor {
 public:
  explicit LeafCursor(const Header* root) {
    if (root) descend(root);
  }
  // The current Leaf or Collision node, or null at the end.
  const Header* get() const noexcept { return cur_; }
  void next() {
    cur_ = nullptr;
    while (depth_ > 0) {
      Frame& f = stack_[depth_ - 1];
      auto* b = childrenOf<K, V>(f.node);
      if (++f.i < b->len()) {
        descend(b->slots()[f.i].raw());
        return;
      }
      --depth_;
    }
  }

 private:
  struct Frame {
    const Header* node;
    std::uint32_t i;
  };
  void descend(const Header* t) {
    for (;;) {
      if (!t) {
        next();
        return;
      }
      const Kind k = t->kind();
      if (k == Kind::Leaf || k == Kind::Collision) {
        cur_ = t;
        return;
      }
      if (k != Kind::BitmapIndexed && k != Kind::Full) undefinedElement();
      stack_[depth_++] = Frame{t, 0};
      t = childrenOf<K, V>(t)->slots()[0].raw();
    }
  }
  Frame stack_[16];  // 64-bit hashes: at most 13 branch levels
  std::size_t depth_ = 0;
  const Header* cur_ = nullptr;
};

template <class K, class V>
std::vector<const LeafNode<K, V>*> pairsIn(const Header* c) {
  auto* b = pairsOf<K, V>(c);
  std::vector<const LeafNode<K, V>*> out;
  out.reserve(b->len());
  for (std::uint32_t i = 0; i < b->len(); ++i) out.push_back(evalPair(b->slots()[i]));
  return out;
}

// The leaf-sequence equality: rk on keys, rv on values (keysOnly: values not compared).
template <bool KeysOnly, class K1, class V1, class K2, class V2, class RK, class RV>
bool leafSequenceEqual(RK& rk, RV& rv, const Header* m1, const Header* m2) {
  LeafCursor<K1, V1> a(m1);
  LeafCursor<K2, V2> b(m2);
  for (;; a.next(), b.next()) {
    const Header* x = a.get();
    const Header* y = b.get();
    if (!x || !y) return !x && !y;
    if (x->kind() != y->kind()) return false;
    if (x->kind() == Kind::Leaf) {
      auto* p = leafOf<K1, V1>(x);
      auto* q = leafOf<K2, V2>(y);
      if (p->hash != q->hash || !rk(p->key, q->key)) return false;
      if constexpr (!KeysOnly)
        if (!rv(p->value, q->value)) return false;
    } else {
      if (pairsOf<K1, V1>(x)->word != pairsOf<K2, V2>(y)->word || x->len() != y->len()) return false;
      auto rel = [&](const LeafNode<K1, V1>* p, const LeafNode<K2, V2>* q) {
        if constexpr (KeysOnly)
          return static_cast<bool>(rk(p->key, q->key));
        else
          return rk(p->key, q->key) && rv(p->value, q->value);
      };
      if (!isPermutationBy(rel, pairsIn<K1, V1>(x), pairsIn<K2, V2>(y))) return false;
    }
  }
}

[[noreturn]] void cmpImpossible();

template <class K1, class V1, class K2, class V2, class CK, class CV>
platform::Ordering cmpGo(CK& ck, CV& cv, const Header* m1, const Header* m2) {
  using platform::Ordering;
  LeafCursor<K2, V2> b(m2);
  LeafCursor<K1, V1> a(m1);
  for (;; a.next(), b.next()) {
    const Header* x = a.get();
    const Header* y = b.get();
    if (!x) return y ? Ordering::LT : Ordering::EQ;
    if (!y) return Ordering::GT;
    const Kind kx = x->kind(), ky = y->kind();
    if (!isLeafOrCollisionKind(kx) || !isLeafOrCollisionKind(ky)) cmpImpossible();
    if (kx == Kind::Leaf && ky == Kind::Leaf) {
      auto* p = leafOf<K1, V1>(x);
      auto* q = leafOf<K2, V2>(y);
      if (p->hash != q->hash) return p->hash < q->hash ? Ordering::LT : Ordering::GT;
      Ordering o = ck(p->key, q->key);
      if (o != Ordering::EQ) return o;
      o = cv(p->value, q->value);
      if (o != Ordering::EQ) return o;
    } else if (kx == Kind::Leaf) {
      return Ordering::LT;
    } else if (ky == Kind::Leaf) {
      return Ordering::GT;
    } else {
      const Hash hx = pairsOf<K1, V1>(x)->word, hy = pairsOf<K2, V2>(y)->word;
      if (hx != hy) return hx < hy ? Ordering::LT : Ordering::GT;
      if (x->len() != y->len()) return x->len() < y->len() ? Ordering::LT : Ordering::GT;
      auto pc = [&](const LeafNode<K1, V1>* p, const LeafNode<K2, V2>* q) {
        Ordering o = ck(p->key, q->key);
        return o != Ordering::EQ ? o : cv(p->value, q->value);
      };
      const Ordering o = unorderedCompare(pc, pairsIn<K1, V1>(x), pairsIn<K2, V2>(y));
      if (o != Ordering::EQ) return o;
    }
  }
}

inline platform::Int mixInt(platform::Int s, platform::Int x) noexcept {
  return platform::hashMix(s, static_cast<std::uint64_t>(x));
}

// The hash of a collision: each pair from mix(s, h), sorted, folded into mix(s, h).
template <class K, class V, class HK, class HV>
platform::Int hashCollision(HK& hk, HV& hv, platform::Int s, const Header* c) {
  const platform::Int s0 = platform::hashMix(s, pairsOf<K, V>(c)->word);
  std::vector<platform::Int> xs;
  for (const LeafNode<K, V>* p : pairsIn<K, V>(c)) xs.push_back(hv(hk(s0, p->key), p->value));
  std::sort(xs.begin(), xs.end());
  platform::Int t = s0;
  for (platform::Int x : xs) t = mixInt(t, x);
  return t;
}

template <class K, class V, class HK, class HV>
platform::Int hashGo(HK& hk, HV& hv, platform::Int s, const Header* t) {
  if (!t) return s;
  switch (t->kind()) {
    case Kind::BitmapIndexed:
    case Kind::Full: {
      auto* b = childrenOf<K, V>(t);
      for (std::uint32_t i = 0; i < b->len(); ++i) s = hashGo<K, V>(hk, hv, s, b->slots()[i].raw());
      return s;
    }
    case Kind::Leaf: {
      auto* l = leafOf<K, V>(t);
      return hv(platform::hashMix(s, l->hash), l->value);
    }
    case Kind::Collision:
      return hashCollision<K, V>(hk, hv, s, t);
    default:
      undefinedElement();
  }
}

}  // namespace detail

// Node-by-node equality: eqk on keys, r(first map's value, second's) on values.
template <class K, class V1, class V2, class H, class E, class EqK, class R>
bool equal1(EqK&& eqk, R&& r, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  return detail::equalGo<K, V1, V2>(eqk, r, m1.root().raw(), m2.root().raw());
}
// Whether two maps have the same keys (node by node, values not compared).
template <class K, class V1, class V2, class H, class E, class EqK>
bool equalKeys(EqK&& eqk, const HashMap<K, V1, H, E>& m1, const HashMap<K, V2, H, E>& m2) {
  auto any = [](const V1&, const V2&) { return true; };
  return detail::equalGo<K, V1, V2>(eqk, any, m1.root().raw(), m2.root().raw());
}
// Leaf-sequence equality of the keys under rk.
template <class K1, class V1, class H1, class E1, class K2, class V2, class H2, class E2, class RK>
bool equalKeys1(RK&& rk, const HashMap<K1, V1, H1, E1>& m1, const HashMap<K2, V2, H2, E2>& m2) {
  int unused = 0;
  return detail::leafSequenceEqual<true, K1, V1, K2, V2>(rk, unused, m1.root().raw(), m2.root().raw());
}
// Leaf-sequence equality of keys (rk) and values (rv).
template <class K1, class V1, class H1, class E1, class K2, class V2, class H2, class E2, class RK, class RV>
bool liftEq2(RK&& rk, RV&& rv, const HashMap<K1, V1, H1, E1>& m1, const HashMap<K2, V2, H2, E2>& m2) {
  return detail::leafSequenceEqual<false, K1, V1, K2, V2>(rk, rv, m1.root().raw(), m2.root().raw());
}
// The ordering of the leaf sequences: hash first (unsigned), then ck on keys, then cv on
// values; a Leaf before a Collision; collision arrays compared as unordered collections.
template <class K1, class V1, class H1, class E1, class K2, class V2, class H2, class E2, class CK, class CV>
platform::Ordering cmp(CK&& ck, CV&& cv, const HashMap<K1, V1, H1, E1>& m1, const HashMap<K2, V2, H2, E2>& m2) {
  return detail::cmpGo<K1, V1, K2, V2>(ck, cv, m1.root().raw(), m2.root().raw());
}
// The Leaf and Collision nodes of m in trie order, followed by l.
template <class K, class V, class H, class E>
std::vector<Node<K, V>> leavesAndCollisions(const HashMap<K, V, H, E>& m, std::vector<Node<K, V>> l = {}) {
  std::vector<Node<K, V>> out;
  for (detail::LeafCursor<K, V> c(m.root().raw()); c.get(); c.next()) out.push_back(detail::share<K, V>(c.get()));
  out.insert(out.end(), std::make_move_iterator(l.begin()), std::make_move_iterator(l.end()));
  return out;
}
// The salted hash with hk for keys and hv for values, along the leaf sequence: a Leaf
// contributes hv(hk(s, k), v) (the key hashed, not its stored hash).
template <class K, class V, class H, class E, class HK, class HV>
platform::Int liftHashWithSalt2(HK&& hk, HV&& hv, platform::Int s, const HashMap<K, V, H, E>& m) {
  for (detail::LeafCursor<K, V> c(m.root().raw()); c.get(); c.next()) {
    const detail::Header* t = c.get();
    if (t->kind() == detail::Kind::Leaf) {
      auto* l = detail::leafOf<K, V>(t);
      s = hv(hk(s, l->key), l->value);
    } else {
      s = detail::hashCollision<K, V>(hk, hv, s, t);
    }
  }
  return s;
}

// ---- Text form, reflection, code lifting and deep evaluation ----------------------------
//
// A map prints as "fromList [(k1,v1),(k2,v2)]" in trie order (in parentheses above
// precedence 10) and reads back from that form through `fromList`, so a later pair for a
// key replaces an earlier one. Reflection presents a map as the one constructor "fromList"
// applied to its list of pairs. Lifting gives code that rebuilds the very same trie node
// by node. The instances of the platform's classes follow the namespace below.

// The one-parameter and two-parameter type constructors of maps, for the classes over
// type constructors (functor, foldable, traversable, the lifted comparisons, …).
template <class K, class H = DefaultHash<K>, class E = DefaultEq<K>>
struct HashMapTag {
  template <class A>
  using apply = HashMap<K, A, H, E>;
};
struct HashMap2Tag {
  template <class A, class B>
  using apply2 = HashMap<A, B>;
};

// The package and module names that type representations and lifted code use.
inline constexpr std::string_view packageName = "trievo";
inline constexpr std::string_view internalModule = "Data.HashMap.Internal";

// The reflection descriptors: the data type "Data.HashMap.Internal.HashMap" and its one
// constructor "fromList" (prefix, no field labels).
const platform::DataType& hashMapDataType();
const platform::Constr& fromListConstr();

namespace detail {

// "fromList " and the pairs, each "(k,v)" with the key and value printers at precedence 0.
template <class K, class V, class SK, class SV>
void showNodeWith(int d, const Node<K, V>& root, platform::String& out, SK&& sk, SV&& sv) {
  platform::showParen(d > 10, out, [&] {
    platform::showString("fromList ", out);
    out.push_back(U'[');
    bool first = true;
    auto one = [&](const K& k, const V& v) {
      if (!first) out.push_back(U',');
      first = false;
      out.push_back(U'(');
      sk(0, k, out);
      out.push_back(U',');
      sv(0, v, out);
      out.push_back(U')');
    };
    forEachEntry<K, V>(root.raw(), one);
    out.push_back(U']');
  });
}

template <class K, class V, class H, class E, class SK, class SV>
void showMapWith(int d, const HashMap<K, V, H, E>& m, platform::String& out, SK&& sk, SV&& sv) {
  showNodeWith(d, m.root(), out, sk, sv);
}

// "fromList" and a list read by `pairs`, at precedence 10 and below or in parentheses.
template <class M, class P>
platform::ReadPrec<M> readMapWith(platform::ReadPrec<std::vector<P>> pairs) {
  using namespace platform::readprec;
  platform::ReadPrec<M> body = expectP(platform::Lexeme::ident("fromList")).then(step(std::move(pairs)).map([](const std::vector<P>& xs) {
    return trievo::fromList<typename M::hasher, typename M::key_equal>(xs);
  }));
  return parens(prec(platform::appPrec, body));
}

[[noreturn]] void gunfoldError();

platform::Name nodeConName(std::string_view occ);  // Empty, BitmapIndexed, Leaf, Full, Collision, L
platform::Name arrayFromListName();                // Data.HashMap.Internal.Array.fromList'
platform::Exp wordLitE(std::uint64_t w);
std::uint64_t evalWord(const platform::Exp& e);

}  // namespace detail

// The printed form with values printed by sp and keys by the key type's printer.
template <class K, class V, class H, class E, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&&, int d, const HashMap<K, V, H, E>& m, platform::String& out) {
  detail::showMapWith(d, m, out, [](int p, const K& k, platform::String& o) { platform::Show<K>::showsPrec(p, k, o); }, sp);
}
template <class K, class V, class H, class E, class SP, class SL>
void liftShowList(SP&& sp, SL&& sl, const std::vector<HashMap<K, V, H, E>>& ms, platform::String& out) {
  platform::showListWith(ms, out, [&](const HashMap<K, V, H, E>& m, platform::String& o) { liftShowsPrec(sp, sl, 0, m, o); });
}
// The printed form with keys printed by sp1 and values by sp2.
template <class K, class V, class H, class E, class SP1, class SL1, class SP2, class SL2>
void liftShowsPrec2(SP1&& sp1, SL1&&, SP2&& sp2, SL2&&, int d, const HashMap<K, V, H, E>& m, platform::String& out) {
  detail::showMapWith(d, m, out, sp1, sp2);
}
template <class K, class V, class H, class E, class SP1, class SL1, class SP2, class SL2>
void liftShowList2(SP1&& sp1, SL1&& sl1, SP2&& sp2, SL2&& sl2, const std::vector<HashMap<K, V, H, E>>& ms,
                   platform::String& out) {
  platform::showListWith(ms, out, [&](const HashMap<K, V, H, E>& m, platform::String& o) {
    liftShowsPrec2(sp1, sl1, sp2, sl2, 0, m, o);
  });
}
// The reader with values read by rp and keys by the key type's reader (rl is not used).
template <class M, class V = typename M::mapped_type>
platform::ReadPrec<M> liftReadPrec(platform::ReadPrec<V> rp) {
  using K = typename M::key_type;
  using P = std::pair<K, V>;
  using namespace platform::readprec;
  auto body = platform::Read<K>::readPrec().bind([rp](const K& k) {
    return expectP(platform::Lexeme::punc(",")).then(rp.map([k](const V& v) { return P(k, v); }));
  });
  return detail::readMapWith<M, P>(list(parens(paren(body))));
}
template <class M, class V = typename M::mapped_type>
platform::ReadPrec<M> liftReadPrec(platform::ReadPrec<V> rp, const platform::ReadPrec<std::vector<V>>&) {
  return liftReadPrec<M, V>(std::move(rp));
}
template <class M, class V = typename M::mapped_type>
platform::ReadSResults<M> liftReadsPrec(platform::ReadPrec<V> rp, int d, std::u32string_view s) {
  return platform::readprec::readPrecToS(liftReadPrec<M, V>(std::move(rp)), d, s);
}

// Deep evaluation with rk for keys and rv for values, in trie order, keys before values.
template <class K, class V, class H, class E, class RK, class RV>
void liftRnf2(RK&& rk, RV&& rv, const HashMap<K, V, H, E>& m) {
  auto g = [&](const K& k, const V& v) {
    rk(k);
    rv(v);
  };
  detail::forEachEntry<K, V>(m.root().raw(), g);
}
template <class K, class V, class RK, class RV>
void liftRnf2(RK&& rk, RV&& rv, const L<K, V>& p) {
  rk(p.key());
  rv(p.value());
}

// The monoid walk over keys and values of one monoid type: k <> v per entry.
template <class K, class V, class H, class E>
K bifold(const HashMap<K, V, H, E>& m) {
  return foldMapWithKey([](const K& k, const V& v) { return platform::Semigroup<K>::sappend(k, v); }, m);
}

}  // namespace trievo

// ---- The platform's classes for maps -----------------------------------------------------

namespace platform {

template <class K, class V, class H, class E>
struct TagOf<trievo::HashMap<K, V, H, E>> {
  using type = trievo::HashMapTag<K, H, E>;
  using elem = V;
};
template <class K, class V, class H, class E>
struct TagOf2<trievo::HashMap<K, V, H, E>> {
  using type = trievo::HashMap2Tag;
  using first = K;
  using second = V;
};

template <class K, class V, class H, class E>
struct Semigroup<trievo::HashMap<K, V, H, E>> : SemigroupBase<trievo::HashMap<K, V, H, E>, Semigroup<trievo::HashMap<K, V, H, E>>> {
  using M = trievo::HashMap<K, V, H, E>;
  static M sappend(const M& a, const M& b) { return trievo::union_(a, b); }
  // Union is idempotent: a positive count gives the map itself, 0 the empty map.
  template <class N>
  static M stimes(const N& n, const M& m) {
    return stimesIdempotentMonoid(n, m);
  }
};
template <class K, class V, class H, class E>
struct Monoid<trievo::HashMap<K, V, H, E>> : MonoidBase<trievo::HashMap<K, V, H, E>, Monoid<trievo::HashMap<K, V, H, E>>> {
  static trievo::HashMap<K, V, H, E> mempty() { return {}; }
};

// Node-by-node equality (collision arrays up to order), keys by the map's key equality.
template <class K, class V, class H, class E>
struct Eq<trievo::HashMap<K, V, H, E>> : EqBase<trievo::HashMap<K, V, H, E>, Eq<trievo::HashMap<K, V, H, E>>> {
  using M = trievo::HashMap<K, V, H, E>;
  static bool eq(const M& a, const M& b) {
    return trievo::equal1(E{}, [](const V& x, const V& y) { return Eq<V>::eq(x, y); }, a, b);
  }
};
// Ordered by the leaf sequences: hash (unsigned), then key, then value.
template <class K, class V, class H, class E>
struct Ord<trievo::HashMap<K, V, H, E>> : OrdFromCompare<trievo::HashMap<K, V, H, E>, Ord<trievo::HashMap<K, V, H, E>>> {
  using M = trievo::HashMap<K, V, H, E>;
  static Ordering compare(const M& a, const M& b) {
    return trievo::cmp([](const K& x, const K& y) { return Ord<K>::compare(x, y); },
                       [](const V& x, const V& y) { return Ord<V>::compare(x, y); }, a, b);
  }
};
// A Leaf contributes its stored hash (its key is not hashed again); a Collision its pairs'
// hashes, sorted.
template <class K, class V, class H, class E>
struct Hashable<trievo::HashMap<K, V, H, E>> : HashableBase<trievo::HashMap<K, V, H, E>, Hashable<trievo::HashMap<K, V, H, E>>> {
  static Int hashWithSalt(Int s, const trievo::HashMap<K, V, H, E>& m) {
    auto hk = [](Int salt, const K& k) { return Hashable<K>::hashWithSalt(salt, k); };
    auto hv = [](Int salt, const V& v) { return Hashable<V>::hashWithSalt(salt, v); };
    return trievo::detail::hashGo<K, V>(hk, hv, s, m.root().raw());
  }
};

template <class K, class H, class E>
struct Eq1<trievo::HashMapTag<K, H, E>> {
  template <class R, class V1, class V2>
  static bool liftEq(R&& r, const trievo::HashMap<K, V1, H, E>& a, const trievo::HashMap<K, V2, H, E>& b) {
    return trievo::equal1(E{}, r, a, b);
  }
};
template <class K, class H, class E>
struct Ord1<trievo::HashMapTag<K, H, E>> {
  template <class C, class V1, class V2>
  static Ordering liftCompare(C&& c, const trievo::HashMap<K, V1, H, E>& a, const trievo::HashMap<K, V2, H, E>& b) {
    return trievo::cmp([](const K& x, const K& y) { return Ord<K>::compare(x, y); }, c, a, b);
  }
};
template <>
struct Eq2<trievo::HashMap2Tag> {
  template <class RK, class RV, class A, class B>
  static bool liftEq2(RK&& rk, RV&& rv, const A& a, const B& b) {
    return trievo::liftEq2(rk, rv, a, b);
  }
};
template <>
struct Ord2<trievo::HashMap2Tag> {
  template <class CK, class CV, class A, class B>
  static Ordering liftCompare2(CK&& ck, CV&& cv, const A& a, const B& b) {
    return trievo::cmp(ck, cv, a, b);
  }
};
template <class K, class H, class E>
struct Hashable1<trievo::HashMapTag<K, H, E>> {
  template <class HV, class V>
  static Int liftHashWithSalt(HV&& hv, Int s, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::liftHashWithSalt2([](Int salt, const K& k) { return Hashable<K>::hashWithSalt(salt, k); }, hv, s, m);
  }
};
template <>
struct Hashable2<trievo::HashMap2Tag> {
  template <class HK, class HV, class M>
  static Int liftHashWithSalt2(HK&& hk, HV&& hv, Int s, const M& m) {
    return trievo::liftHashWithSalt2(hk, hv, s, m);
  }
};

template <Showable K, Showable V, class H, class E>
struct Show<trievo::HashMap<K, V, H, E>> : ShowDefaults<trievo::HashMap<K, V, H, E>> {
  static void showsPrec(int d, const trievo::HashMap<K, V, H, E>& m, String& out) {
    Show<trievo::Node<K, V>>::showsPrec(d, m.root(), out);
  }
};
// A node prints as the map whose root it is, so an array of children prints as a list of maps.
template <Showable K, Showable V>
struct Show<trievo::Node<K, V>> : ShowDefaults<trievo::Node<K, V>> {
  static void showsPrec(int d, const trievo::Node<K, V>& n, String& out) {
    trievo::detail::showNodeWith(
        d, n, out, [](int p, const K& k, String& o) { Show<K>::showsPrec(p, k, o); },
        [](int p, const V& v, String& o) { Show<V>::showsPrec(p, v, o); });
  }
};
template <Readable K, Readable V, class H, class E>
struct Read<trievo::HashMap<K, V, H, E>> : ReadDefaults<trievo::HashMap<K, V, H, E>> {
  static ReadPrec<trievo::HashMap<K, V, H, E>> readPrec() {
    return trievo::detail::readMapWith<trievo::HashMap<K, V, H, E>, std::pair<K, V>>(Read<std::pair<K, V>>::readListPrec());
  }
};

template <HasTypeRep K, HasTypeRep V, class H, class E>
struct Typeable<trievo::HashMap<K, V, H, E>> {
  static TypeRep typeRep() {
    static const TypeRep* con = new TypeRep(detail::cachedTyConRep(trievo::packageName, trievo::internalModule, "HashMap", 2));
    return mkTrApp(mkTrApp(*con, platform::typeRep<K>()), platform::typeRep<V>());
  }
};

// One child: the list of pairs in trie order; rebuilt through `fromList`.
template <class K, class V, class H, class E>
struct Data<trievo::HashMap<K, V, H, E>> {
  using M = trievo::HashMap<K, V, H, E>;
  using Pairs = std::vector<std::pair<K, V>>;
  static const DataType& dataTypeOf() { return trievo::hashMapDataType(); }
  // Casts through type constructors: one parameter when it is `HashMap k` (f at the value
  // type), two when it is `HashMap` itself (f at the key and value types).
  template <class TTag, class C, class F>
  static std::optional<Apply<C, M>> dataCast1(F&& f) {
    return gcast1<M, TTag, C, V>(f);
  }
  template <class TTag, class C, class F>
  static std::optional<Apply<C, M>> dataCast2(F&& f) {
    return gcast2<M, TTag, C, K, V>(f);
  }
  static Constr toConstr(const M&) { return trievo::fromListConstr(); }
  template <class U, class F>
  static std::vector<U> gmapQ(const M& m, F&& f) {
    std::vector<U> out;
    out.push_back(f(trievo::toList(m)));
    return out;
  }
  template <class U, class F>
  static U gmapQi(std::size_t i, const M& m, F&& f) {
    if (i != 0) error(texts::gmapQiOutOfRange);
    return f(trievo::toList(m));
  }
  template <class F>
  static M gmapT(const M& m, F&& f) {
    Pairs xs = f(trievo::toList(m));
    return trievo::fromList<H, E>(xs);
  }
  template <class R, class Combine, class F>
  static R gmapQl(const M& m, Combine&& combine, R z, F&& f) {
    return combine(std::move(z), f(trievo::toList(m)));
  }
  template <class R, class Combine, class F>
  static R gmapQr(const M& m, Combine&& combine, R z, F&& f) {
    return combine(f(trievo::toList(m)), std::move(z));
  }
  template <class Kf>
  static M gunfold(const Constr& c, Kf&& k) {
    if (c.index() != 1) trievo::detail::gunfoldError();
    Pairs xs = k(std::type_identity<Pairs>{});
    return trievo::fromList<H, E>(xs);
  }
};

// Deep evaluation: every key and value in trie order, keys before values.
template <class K, class V, class H, class E>
struct NFData<trievo::HashMap<K, V, H, E>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<K>::trivial && NFData<V>::trivial;
  static void rnf(const trievo::HashMap<K, V, H, E>& m) {
    if constexpr (!trivial) trievo::liftRnf2([](const K& k) { NFData<K>::rnf(k); }, [](const V& v) { NFData<V>::rnf(v); }, m);
  }
};
template <class K, class V>
struct NFData<trievo::L<K, V>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<K>::trivial && NFData<V>::trivial;
  static void rnf(const trievo::L<K, V>& p) {
    NFData<K>::rnf(p.key());
    NFData<V>::rnf(p.value());
  }
};
template <class K, class H, class E>
struct NFData1<trievo::HashMapTag<K, H, E>> {
  template <class R, class V>
  static void liftRnf(R&& r, const trievo::HashMap<K, V, H, E>& m) {
    trievo::liftRnf2([](const K& k) { NFData<K>::rnf(k); }, r, m);
  }
};
template <>
struct NFData2<trievo::HashMap2Tag> {
  template <class RK, class RV, class M>
  static void liftRnf2(RK&& rk, RV&& rv, const M& m) {
    trievo::liftRnf2(rk, rv, m);
  }
};
template <class T>
struct NFData<trievo::Array<T>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = NFData<T>::trivial;
  static void rnf(const trievo::Array<T>& a) { trievo::array::rnfArray([](const T& x) { NFData<T>::rnf(x); }, a); }
};
template <Showable T>
struct Show<trievo::Array<T>> : ShowDefaults<trievo::Array<T>> {
  // As the list of the elements; the precedence is not used.
  static void showsPrec(int, const trievo::Array<T>& a, String& out) {
    Show<T>::showList(std::span<const T>(a.begin(), a.end()), out);
  }
};

// Lifting: code that rebuilds the very same trie. A pair lifts as `L k $! v`, an array as
// `fromList' n [..]`, a node as its constructor applied to its fields.
template <Liftable T>
struct Lift<trievo::Array<T>> : LiftDefaults<trievo::Array<T>> {
  static Q<Exp> lift(const trievo::Array<T>& a) {
    std::vector<T> xs(a.begin(), a.end());
    return applyLifted(VarE{trievo::detail::arrayFromListName()},
                       {Q<Exp>::pure(trievo::detail::wordLitE(static_cast<std::uint64_t>(a.length()))), Lift<std::vector<T>>::lift(xs)});
  }
};
template <Liftable K, Liftable V>
struct Lift<trievo::L<K, V>> : LiftDefaults<trievo::L<K, V>> {
  static Q<Exp> lift(const trievo::L<K, V>& p) {
    Q<Exp> key = applyLifted(ConE{trievo::detail::nodeConName("L")}, {Lift<K>::lift(p.key())});
    return key.bind([v = p](Exp k) {
      return Lift<V>::lift(v.value()).fmap([k](Exp ve) -> Exp { return InfixE{k, VarE{strictApplyName()}, ve}; });
    });
  }
};
template <Liftable K, Liftable V>
struct Lift<trievo::Node<K, V>> : LiftDefaults<trievo::Node<K, V>> {
  static Q<Exp> lift(const trievo::Node<K, V>& t) {
    using trievo::detail::Kind;
    using trievo::detail::nodeConName;
    using trievo::detail::wordLitE;
    switch (t.kind()) {
      case Kind::Empty:
        return Q<Exp>::pure(ConE{nodeConName("Empty")});
      case Kind::BitmapIndexed:
        return applyLifted(ConE{nodeConName("BitmapIndexed")},
                           {Q<Exp>::pure(wordLitE(t.bitmap())), Lift<trievo::Array<trievo::Node<K, V>>>::lift(t.children())});
      case Kind::Leaf:
        return applyLifted(ConE{nodeConName("Leaf")}, {Q<Exp>::pure(wordLitE(t.hash())), Lift<trievo::L<K, V>>::lift(t.leaf())});
      case Kind::Full:
        return applyLifted(ConE{nodeConName("Full")}, {Lift<trievo::Array<trievo::Node<K, V>>>::lift(t.children())});
      case Kind::Collision:
        return applyLifted(ConE{nodeConName("Collision")},
                           {Q<Exp>::pure(wordLitE(t.hash())), Lift<trievo::Array<trievo::L<K, V>>>::lift(t.pairs())});
      default:
        trievo::detail::undefinedElement();
    }
  }
};
template <Liftable K, Liftable V, class H, class E>
struct Lift<trievo::HashMap<K, V, H, E>> : LiftDefaults<trievo::HashMap<K, V, H, E>> {
  static Q<Exp> lift(const trievo::HashMap<K, V, H, E>& m) { return Lift<trievo::Node<K, V>>::lift(m.root()); }
};

// The way back from lifted code: the trie the expression spells, node by node.
template <Evaluable K, Evaluable V, class H, class E>
struct EvalExp<trievo::HashMap<K, V, H, E>> {
  using N = trievo::Node<K, V>;
  static trievo::HashMap<K, V, H, E> eval(const Exp& e) { return trievo::HashMap<K, V, H, E>(node(e, 0)); }

 private:
  static std::vector<Exp> arrayElements(const Exp& e) {
    detail::Spine s = detail::applicationSpine(e);
    if (!detail::spineIs(s, trievo::detail::arrayFromListName(), 2)) detail::evalMismatch("fromList' n [..]", e);
    const ListE* l = detail::stripSignatures(s.args[1]).as<ListE>();
    if (!l || trievo::detail::evalWord(s.args[0]) != l->elements.size()) detail::evalMismatch("fromList' n [..]", e);
    return l->elements;
  }
  static trievo::L<K, V> pair(trievo::Hash h, const Exp& e) {
    detail::Spine s = detail::applicationSpine(e);
    if (!detail::spineIs(s, trievo::detail::nodeConName("L"), 2)) detail::evalMismatch("L k v", e);
    K k = EvalExp<K>::eval(s.args[0]);
    V v = EvalExp<V>::eval(s.args[1]);
    return trievo::detail::newPair<K, V>(h, std::move(k), std::move(v));
  }
  // A trie branches on bitsPerSubkey bits of the hash per level, so a branch can stand only
  // where bits of the hash remain below it: an expression nesting branches deeper than that
  // spells no trie, and is refused before its depth can exhaust the stack.
  static constexpr int maxBranchDepth =
      static_cast<int>((std::numeric_limits<trievo::Hash>::digits + trievo::bitsPerSubkey - 1) / trievo::bitsPerSubkey);
  static N node(const Exp& e, int depth) {
    using trievo::detail::nodeConName;
    detail::Spine s = detail::applicationSpine(e);
    if (detail::spineIs(s, nodeConName("Empty"), 0)) return N();
    if (detail::spineIs(s, nodeConName("Leaf"), 2)) {
      const trievo::Hash h = trievo::detail::evalWord(s.args[0]);
      return trievo::Leaf(h, pair(h, s.args[1]));
    }
    if (detail::spineIs(s, nodeConName("Collision"), 2)) {
      const trievo::Hash h = trievo::detail::evalWord(s.args[0]);
      std::vector<trievo::L<K, V>> ps;
      for (const Exp& x : arrayElements(s.args[1])) ps.push_back(pair(h, x));
      return N::fromRaw(trievo::detail::blockFromBuffer<trievo::L<K, V>>(trievo::detail::Kind::Collision, h, ps.data(), ps.size()));
    }
    const bool full = detail::spineIs(s, nodeConName("Full"), 1);
    if (full || detail::spineIs(s, nodeConName("BitmapIndexed"), 2)) {
      if (depth >= maxBranchDepth) detail::evalMismatch("a trie node within the depth of a hash", e);
      const trievo::Bitmap b = full ? trievo::fullBitmap : trievo::detail::evalWord(s.args[0]);
      std::vector<N> cs;
      for (const Exp& x : arrayElements(s.args[full ? 0 : 1])) cs.push_back(node(x, depth + 1));
      if (cs.size() > trievo::detail::maxArrayLength) detail::evalMismatch("a children array", e);
      const auto k = full ? trievo::detail::Kind::Full : trievo::detail::Kind::BitmapIndexed;
      return N::fromRaw(trievo::detail::blockFromBuffer<N>(k, b, cs.data(), cs.size()));
    }
    detail::evalMismatch("a trie node", e);
  }
};

// ---- Folds and traversals over the values ----
template <class K, class H, class E>
struct Functor<trievo::HashMapTag<K, H, E>> : FunctorBase<trievo::HashMapTag<K, H, E>, Functor<trievo::HashMapTag<K, H, E>>> {
  template <class Fn, class V>
  static auto fmap(Fn&& f, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::map(f, m);
  }
  template <class B, class V>
  static auto replace(const B& b, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::replace(b, m);
  }
};

template <class K, class H, class E>
struct Foldable<trievo::HashMapTag<K, H, E>> : FoldableBase<trievo::HashMapTag<K, H, E>, Foldable<trievo::HashMapTag<K, H, E>>> {
  template <class V>
  using M = trievo::HashMap<K, V, H, E>;

  template <class V>
  static V fold(const M<V>& m) {
    return trievo::foldMapWithKey([](const K&, const V& v) { return v; }, m);
  }
  // Right-nested in trie order, a child's values combined before its siblings'.
  template <class Fn, class V>
  static auto foldMap(Fn&& f, const M<V>& m) {
    return trievo::foldMapWithKey([&f](const K&, const V& v) { return f(v); }, m);
  }
  // ((mempty <> f(v1)) <> f(v2)) … <> f(vn).
  template <class Fn, class V>
  static auto foldMapPrime(Fn&& f, const M<V>& m) {
    using R = ResultOf<Fn&, const V&>;
    return trievo::foldlPrime([&f](R acc, const V& v) { return Semigroup<R>::sappend(acc, f(v)); }, Monoid<R>::mempty(), m);
  }
  template <class Fn, class B, class V>
  static B foldr(Fn&& f, B z, const M<V>& m) {
    return trievo::foldr(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldrPrime(Fn&& f, B z, const M<V>& m) {
    return trievo::foldrPrime(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldl(Fn&& f, B z, const M<V>& m) {
    return trievo::foldl(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldlPrime(Fn&& f, B z, const M<V>& m) {
    return trievo::foldlPrime(f, std::move(z), m);
  }
  template <class Fn, class V>
  static V foldr1(Fn&& f, const M<V>& m) {
    std::optional<V> acc = trievo::foldr([&f](const V& v, std::optional<V> r) { return std::optional<V>(r ? f(v, *r) : v); },
                                         std::optional<V>(), m);
    if (!acc) error("foldr1: empty structure");
    return std::move(*acc);
  }
  template <class Fn, class V>
  static V foldl1(Fn&& f, const M<V>& m) {
    std::optional<V> acc = trievo::foldl([&f](std::optional<V> a, const V& v) { return std::optional<V>(a ? f(*a, v) : v); },
                                         std::optional<V>(), m);
    if (!acc) error("foldl1: empty structure");
    return std::move(*acc);
  }
  // The values in trie order (not the pairs).
  template <class V>
  static std::vector<V> toList(const M<V>& m) {
    return trievo::elems(m);
  }
  template <class V>
  static bool null(const M<V>& m) {
    return trievo::null(m);
  }
  template <class V>
  static std::size_t length(const M<V>& m) {
    return static_cast<std::size_t>(trievo::size(m));
  }
  // x == v with x the left operand; stops at the first match in trie order.
  template <class A, class V>
  static bool elem(const A& x, const M<V>& m) {
    bool found = false;
    auto visit = [&](const K&, const V& v) { return !(found = Eq<V>::eq(x, v)); };
    trievo::detail::walkEntries<K, V>(m.root().raw(), visit);
    return found;
  }
  template <class V>
  static V maximum(const M<V>& m) {
    std::optional<V> acc = trievo::foldlPrime(
        [](std::optional<V> a, const V& v) { return std::optional<V>(a ? Ord<V>::max(*a, v) : v); }, std::optional<V>(), m);
    if (!acc) error("maximum: empty structure");
    return std::move(*acc);
  }
  template <class V>
  static V minimum(const M<V>& m) {
    std::optional<V> acc = trievo::foldlPrime(
        [](std::optional<V> a, const V& v) { return std::optional<V>(a ? Ord<V>::min(*a, v) : v); }, std::optional<V>(), m);
    if (!acc) error("minimum: empty structure");
    return std::move(*acc);
  }
  template <class V>
  static V sum(const M<V>& m) {
    return trievo::foldlPrime([](V acc, const V& v) { return acc + v; }, V(0), m);
  }
  template <class V>
  static V product(const M<V>& m) {
    return trievo::foldlPrime([](V acc, const V& v) { return acc * v; }, V(1), m);
  }
  template <class V, class Visit>
  static void walk(const M<V>& m, Visit&& visit) {
    auto g = [&visit](const K&, const V& v) { return static_cast<bool>(visit(v)); };
    trievo::detail::walkEntries<K, V>(m.root().raw(), g);
  }
};

template <>
struct Bifoldable<trievo::HashMap2Tag> : BifoldableBase<trievo::HashMap2Tag, Bifoldable<trievo::HashMap2Tag>> {
  template <class F, class G, class K, class V, class H, class E>
  static auto bifoldMap(F&& f, G&& g, const trievo::HashMap<K, V, H, E>& m) {
    using R = ResultOf<F&, const K&>;
    return trievo::foldMapWithKey([&](const K& k, const V& v) { return Semigroup<R>::sappend(f(k), g(v)); }, m);
  }
  template <class F, class G, class C, class K, class V, class H, class E>
  static C bifoldr(F&& f, G&& g, C z, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::foldrWithKey([&](const K& k, const V& v, C acc) { return f(k, g(v, std::move(acc))); }, std::move(z), m);
  }
  template <class F, class G, class C, class K, class V, class H, class E>
  static C bifoldl(F&& f, G&& g, C z, const trievo::HashMap<K, V, H, E>& m) {
    return trievo::foldlWithKey([&](C acc, const K& k, const V& v) { return g(f(std::move(acc), k), v); }, std::move(z), m);
  }
};

template <class K, class H, class E>
struct Traversable<trievo::HashMapTag<K, H, E>> : TraversableBase<trievo::HashMapTag<K, H, E>, Traversable<trievo::HashMapTag<K, H, E>>> {
  template <class G, class Fn, class V>
  static auto traverse(Fn&& f, const trievo::HashMap<K, V, H, E>& m) {
    auto g = [&f](const K&, const V& v) { return f(v); };
    return trievo::detail::traverseMap<G, false>(g, m);
  }
};

}  // namespace platform

namespace trievo {

}  // namespace trievo
