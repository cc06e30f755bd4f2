#pragma once
// The trie invariant checker: `valid(m)` walks a map depth first, children in slot order,
// and returns `Valid` or the first violated rule with the position where it was found.
//
// Rules, tried in this order per node (the first failure wins):
//   Empty below the root                      INV1_internal_Empty
//   Leaf: hash fixed by the path, key's hash  INV6_misplaced_hash, INV7_key_hash_mismatch
//   Collision: placement, at least 2 pairs, every key's hash, no duplicate key
//                                             INV6, INV9_Collision_size, INV7, INV10_Collision_duplicate_key
//   BitmapIndexed: no bit above the low 32, 1 to 31 children, bitmap matches length
//                                             INV2_Bitmap_unexpected_1_bits, INV3_bad_BitmapIndexed_size,
//                                             INV4_bitmap_array_size_mismatch
//   Full: 32 children                         INV8_bad_Full_size
//   a branch whose only child is a Leaf or Collision
//                                             INV5_BitmapIndexed_invalid_single_subtree (parent's position)
// The rules do not depend on the level: below a node at 60 bits, where only four hash bits
// are left, a child's position is still (p | (c << 60), 65), so a leaf in a slot that no
// lookup selects is caught by the placement rule whenever its hash differs from the position.
//
// A position (`SubHashPath`) holds the hash bits the path fixes (`partialHash`) and their
// number (`lengthInBits`): the child at slot c of a node at (p, l) is at
// (p | (c << (l mod 64)), l + 5).
//
// Text forms (the platform's `Show`) follow the constructor syntax, e.g.
//   Invalid (INV6_misplaced_hash 100) (SubHashPath {partialHash = 3, lengthInBits = 5})
// Keys print through the key type's `Show` (UTF-8 `std::string` keys as string literals).
// Results combine through the platform's `Semigroup` and `Monoid`: the first Invalid wins.
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>
#include <trievo/Data/HashMap/Internal.hpp>

namespace trievo {

using platform::String;

struct SubHashPath {
  std::uint64_t partialHash = 0;
  std::int64_t lengthInBits = 0;
  friend bool operator==(const SubHashPath&, const SubHashPath&) = default;
};

enum class ErrorKind : std::uint8_t {
  INV1_internal_Empty = 1,
  INV2_Bitmap_unexpected_1_bits,
  INV3_bad_BitmapIndexed_size,
  INV4_bitmap_array_size_mismatch,
  INV5_BitmapIndexed_invalid_single_subtree,
  INV6_misplaced_hash,
  INV7_key_hash_mismatch,
  INV8_bad_Full_size,
  INV9_Collision_size,
  INV10_Collision_duplicate_key,
};

// A violated rule with its fields: a bitmap or hash (`word`), an array length (`length`)
// and a key, as the rule has them.
template <class K>
struct Error {
  ErrorKind kind;
  std::uint64_t word;
  std::int64_t length;
  Maybe<K> key;

  explicit Error(ErrorKind k, std::uint64_t w = 0, std::int64_t n = 0, Maybe<K> key_ = std::nullopt)
      : kind(k), word(w), length(n), key(std::move(key_)) {}

  static Error INV1_internal_Empty() { return Error(ErrorKind::INV1_internal_Empty); }
  static Error INV2_Bitmap_unexpected_1_bits(std::uint64_t b) { return Error(ErrorKind::INV2_Bitmap_unexpected_1_bits, b); }
  static Error INV3_bad_BitmapIndexed_size(std::int64_t n) { return Error(ErrorKind::INV3_bad_BitmapIndexed_size, 0, n); }
  static Error INV4_bitmap_array_size_mismatch(std::uint64_t b, std::int64_t n) {
    return Error(ErrorKind::INV4_bitmap_array_size_mismatch, b, n);
  }
  static Error INV5_BitmapIndexed_invalid_single_subtree() { return Error(ErrorKind::INV5_BitmapIndexed_invalid_single_subtree); }
  static Error INV6_misplaced_hash(std::uint64_t h) { return Error(ErrorKind::INV6_misplaced_hash, h); }
  static Error INV7_key_hash_mismatch(K k, std::uint64_t h) { return Error(ErrorKind::INV7_key_hash_mismatch, h, 0, std::move(k)); }
  static Error INV8_bad_Full_size(std::int64_t n) { return Error(ErrorKind::INV8_bad_Full_size, 0, n); }
  static Error INV9_Collision_size(std::int64_t n) { return Error(ErrorKind::INV9_Collision_size, 0, n); }
  static Error INV10_Collision_duplicate_key(K k, std::uint64_t h) {
    return Error(ErrorKind::INV10_Collision_duplicate_key, h, 0, std::move(k));
  }

  // Same alternative, fields equal first field first (keys by their `==`).
  friend bool operator==(const Error& a, const Error& b) {
    if (a.kind != b.kind) return false;
    if (a.key.has_value() != b.key.has_value()) return false;
    if (a.key && !(*a.key == *b.key)) return false;
    return a.word == b.word && a.length == b.length;
  }
};

template <class K>
struct Validity {
  bool isValid = true;
  Error<K> error{ErrorKind::INV1_internal_Empty};
  SubHashPath path;

  static Validity Valid() { return {}; }
  static Validity Invalid(Error<K> e, SubHashPath p) {
    Validity v;
    v.isValid = false;
    v.error = std::move(e);
    v.path = p;
    return v;
  }

  friend bool operator==(const Validity& a, const Validity& b) {
    if (a.isValid || b.isValid) return a.isValid == b.isValid;
    return a.error == b.error && a.path == b.path;
  }
};

// ---- The checker -------------------------------------------------------------------------

namespace detail {

inline bool hashMatches(std::uint64_t h, const SubHashPath& p) noexcept {
  if (p.lengthInBits >= 64) return h == p.partialHash;
  const std::uint64_t m = (std::uint64_t{1} << p.lengthInBits) - 1;
  return (h & m) == p.partialHash;
}

template <class K, class V, class H, class E>
Validity<K> checkNode(const Node<K, V>& t, SubHashPath p);

template <class K, class V, class H, class E>
Validity<K> checkChildren(const Node<K, V>& t, Bitmap b, SubHashPath p) {
  auto* blk = t.childBlock();
  const Node<K, V>* a = blk->slots();
  if (blk->len() == 1) {
    const Node<K, V>& only = a[0];
    if (only.raw() && only.raw()->kind() == Kind::Undefined) undefinedElement();
    if (isLeafOrCollisionKind(only.kind()))
      return Validity<K>::Invalid(Error<K>::INV5_BitmapIndexed_invalid_single_subtree(), p);
  }
  for (Bitmap bits = b; bits; bits &= bits - 1) {
    const int c = std::countr_zero(bits);
    const Node<K, V>& child = a[std::popcount(b & ((Bitmap{1} << c) - 1))];
    const SubHashPath q{p.partialHash | (static_cast<std::uint64_t>(c) << (static_cast<std::uint64_t>(p.lengthInBits) & 63)),
                        p.lengthInBits + bitsPerSubkey};
    Validity<K> r = checkNode<K, V, H, E>(child, q);
    if (!r.isValid) return r;
  }
  return Validity<K>::Valid();
}

template <class K, class V, class H, class E>
Validity<K> checkNode(const Node<K, V>& t, SubHashPath p) {
  using Err = Error<K>;
  auto bad = [&](Err e) { return Validity<K>::Invalid(std::move(e), p); };
  switch (t.kind()) {
    case Kind::Empty:
      return bad(Err::INV1_internal_Empty());
    case Kind::Leaf: {
      const Hash h = t.leafBlock()->hash;
      if (!hashMatches(h, p)) return bad(Err::INV6_misplaced_hash(h));
      if (hash<H>(t.key()) != h) return bad(Err::INV7_key_hash_mismatch(t.key(), h));
      return Validity<K>::Valid();
    }
    case Kind::Collision: {
      auto* c = t.pairBlock();
      const Hash h = c->word;
      const std::uint32_t n = c->len();
      if (!hashMatches(h, p)) return bad(Err::INV6_misplaced_hash(h));
      if (n < 2) return bad(Err::INV9_Collision_size(n));
      for (std::uint32_t i = 0; i < n; ++i) {
        const K& k = evalPair(c->slots()[i])->key;
        if (hash<H>(k) != h) return bad(Err::INV7_key_hash_mismatch(k, h));
      }
      for (std::uint32_t i = 0; i < n; ++i) {
        const K& k = c->slots()[i].key();
        std::int64_t count = 0;
        for (std::uint32_t j = 0; j < n; ++j)
          if (E{}(c->slots()[j].key(), k)) ++count;
        if (count != 1) return bad(Err::INV10_Collision_duplicate_key(k, h));
      }
      return Validity<K>::Valid();
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.childBlock()->word;
      const std::int64_t n = t.childBlock()->len();
      if (b & ~fullBitmap) return bad(Err::INV2_Bitmap_unexpected_1_bits(b));
      if (n < 1 || n >= maxChildren) return bad(Err::INV3_bad_BitmapIndexed_size(n));
      if (std::popcount(b) != n) return bad(Err::INV4_bitmap_array_size_mismatch(b, n));
      return checkChildren<K, V, H, E>(t, b, p);
    }
    case Kind::Full: {
      const std::int64_t n = t.childBlock()->len();
      if (n != maxChildren) return bad(Err::INV8_bad_Full_size(n));
      return checkChildren<K, V, H, E>(t, fullBitmap, p);
    }
    default:
      undefinedElement();
  }
}

}  // namespace detail

template <class K, class V, class H, class E>
Validity<K> valid(const HashMap<K, V, H, E>& m) {
  if (m.root().isEmpty()) return Validity<K>::Valid();
  return detail::checkNode<K, V, H, E>(m.root(), SubHashPath{0, 0});
}

// ---- Text forms --------------------------------------------------------------------------

namespace detail {
void showErrorName(ErrorKind k, String& out);
// A key of an error at precedence 11: the platform's printer of the key type (UTF-8 byte
// strings as string literals).
template <class K>
void showKey(const K& k, String& out) {
  if constexpr (std::is_same_v<K, std::string>)
    platform::showStringLiteral(platform::fromUtf8(k), out);
  else
    platform::Show<K>::showsPrec(11, k, out);
}
}  // namespace detail

}  // namespace trievo

namespace platform {

template <>
struct Show<trievo::SubHashPath> : ShowDefaults<trievo::SubHashPath> {
  static void showsPrec(int d, const trievo::SubHashPath& p, String& out) {
    showRecord(d, out, "SubHashPath", field("partialHash", p.partialHash), field("lengthInBits", p.lengthInBits));
  }
};

template <class K>
struct Show<trievo::Error<K>> : ShowDefaults<trievo::Error<K>> {
  static void showsPrec(int d, const trievo::Error<K>& e, String& out) {
    using trievo::ErrorKind;
    const bool fields = e.kind != ErrorKind::INV1_internal_Empty && e.kind != ErrorKind::INV5_BitmapIndexed_invalid_single_subtree;
    showParen(fields && d >= 11, out, [&] {
      trievo::detail::showErrorName(e.kind, out);
      switch (e.kind) {
        case ErrorKind::INV2_Bitmap_unexpected_1_bits:
        case ErrorKind::INV6_misplaced_hash:
          showUnsignedInt(e.word, out);
          break;
        case ErrorKind::INV3_bad_BitmapIndexed_size:
        case ErrorKind::INV8_bad_Full_size:
        case ErrorKind::INV9_Collision_size:
          showSignedInt(11, e.length, out);
          break;
        case ErrorKind::INV4_bitmap_array_size_mismatch:
          showUnsignedInt(e.word, out);
          out += U' ';
          showSignedInt(11, e.length, out);
          break;
        case ErrorKind::INV7_key_hash_mismatch:
        case ErrorKind::INV10_Collision_duplicate_key:
          trievo::detail::showKey(*e.key, out);
          out += U' ';
          showUnsignedInt(e.word, out);
          break;
        default:
          break;
      }
    });
  }
};

template <class K>
struct Show<trievo::Validity<K>> : ShowDefaults<trievo::Validity<K>> {
  static void showsPrec(int d, const trievo::Validity<K>& v, String& out) {
    if (v.isValid) {
      showString("Valid", out);
      return;
    }
    showConstructor(d, out, "Invalid", v.error, v.path);
  }
};

// The first Invalid wins.
template <class K>
struct Semigroup<trievo::Validity<K>> : SemigroupBase<trievo::Validity<K>, Semigroup<trievo::Validity<K>>> {
  static trievo::Validity<K> sappend(const trievo::Validity<K>& a, const trievo::Validity<K>& b) { return a.isValid ? b : a; }
  static trievo::Validity<K> sconcat(const NonEmpty<trievo::Validity<K>>& xs) {
    if (!xs.head.isValid) return xs.head;
    for (const auto& x : xs.tail)
      if (!x.isValid) return x;
    return trievo::Validity<K>::Valid();
  }
};
template <class K>
struct Monoid<trievo::Validity<K>> : MonoidBase<trievo::Validity<K>, Monoid<trievo::Validity<K>>> {
  static trievo::Validity<K> mempty() { return trievo::Validity<K>::Valid(); }
};

}  // namespace platform
