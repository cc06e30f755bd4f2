#pragma once
// Salted hashing. `Hashable<T>` has the slots `hashWithSalt(salt, x)` and `hash(x)`
// (`hashWithSalt` under the default salt); the lifted classes `Hashable1` (over a
// type-constructor tag: `liftHashWithSalt(h, salt, fa)`) and `Hashable2` (over a binary
// tag: `liftHashWithSalt2(h1, h2, salt, t)`).
//
// The integer mix of a 64-bit value x into a salt s (`hashMix`), arithmetic modulo 2^64:
// f = high 64 bits XOR low 64 bits of the 128-bit product s × x; t = byte-reversed x + s
// + f; then the 64-bit finaliser t ^= t >> 33; t *= 0xff51afd7ed558ccd; t ^= t >> 33;
// t *= 0xc4ceb9fe1a85ec53; t ^= t >> 33. This is exactly `hashWithSalt` of a 64-bit
// integer or word; smaller integers and characters are widened to 64 bits first. The
// default salt is the 64-bit FNV offset basis 0xcbf29ce484222325 read as a signed value.
//
// Composite values thread the salt through their components in order: a Bool as 0 or 1;
// a list (vector, string of wide characters) as its elements in order followed by its
// length; a byte string, `std::string` included, as its bytes (below); a pair or tuple
// component by component; Nothing as the integer 0, Just x as the integer
// 0x5555555555555555 followed by x; Left x as 0 then x, Right y as 0x5555555555555555 then
// y; unit as 0. An Integer that fits a machine integer hashes as that integer; a larger
// one as its magnitude's 64-bit words from the least significant, then its word count and
// its sign. A Rational as its numerator, then its denominator. Byte sequences (the byte
// strings carry their instances) through `detail::ByteHasher`: little-endian 64-bit words,
// a zero-padded final word, then the byte count. Nothing here allocates except the word
// walk of an Integer beyond 64 bits.
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

inline constexpr Int defaultSalt = static_cast<Int>(0xcbf29ce484222325ULL);

namespace detail {
__extension__ typedef unsigned __int128 HashWide;
}

constexpr Int hashMix(Int salt, std::uint64_t x) noexcept {
  const std::uint64_t s = static_cast<std::uint64_t>(salt);
  const detail::HashWide p = static_cast<detail::HashWide>(s) * x;
  const std::uint64_t f = static_cast<std::uint64_t>(p >> 64) ^ static_cast<std::uint64_t>(p);
  std::uint64_t t = __builtin_bswap64(x) + s + f;
  t ^= t >> 33;
  t *= 0xff51afd7ed558ccdULL;
  t ^= t >> 33;
  t *= 0xc4ceb9fe1a85ec53ULL;
  t ^= t >> 33;
  return static_cast<Int>(t);
}

template <class T>
struct Hashable {};

template <class T, class Self>
struct HashableBase {
  static constexpr bool isInstance = true;
  static Int hash(const T& x) { return Self::hashWithSalt(defaultSalt, x); }
};
template <class T>
concept HashableInstance = Hashable<T>::isInstance;

template <class T>
Int hashWithSalt(Int salt, const T& x) {
  return Hashable<T>::hashWithSalt(salt, x);
}
template <class T>
Int hash(const T& x) {
  return Hashable<T>::hash(x);
}

namespace detail {
inline constexpr std::uint64_t hashDistinguisher = 0x5555555555555555ULL;
}

// Machine integers, characters and Booleans: widened to 64 bits and mixed.
template <class T>
  requires std::is_integral_v<T>
struct Hashable<T> : HashableBase<T, Hashable<T>> {
  static Int hashWithSalt(Int salt, T x) {
    if constexpr (std::is_same_v<T, bool>) return hashMix(salt, x ? 1u : 0u);
    else if constexpr (std::is_signed_v<T>) return hashMix(salt, static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
    else return hashMix(salt, static_cast<std::uint64_t>(x));
  }
};
// Floating-point numbers by their bits (0.0 and -0.0 hash alike, as they compare equal).
template <class T>
  requires std::is_floating_point_v<T>
struct Hashable<T> : HashableBase<T, Hashable<T>> {
  static Int hashWithSalt(Int salt, T x) {
    double d = x == 0 ? 0.0 : static_cast<double>(x);
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return hashMix(salt, bits);
  }
};
template <>
struct Hashable<Ordering> : HashableBase<Ordering, Hashable<Ordering>> {
  static Int hashWithSalt(Int salt, Ordering o) { return hashMix(salt, static_cast<std::uint64_t>(static_cast<int>(o) + 1)); }
};
template <>
struct Hashable<Unit> : HashableBase<Unit, Hashable<Unit>> {
  static Int hashWithSalt(Int salt, Unit) { return hashMix(salt, 0); }
};

template <>
struct Hashable<Integer> : HashableBase<Integer, Hashable<Integer>> {
  static Int hashWithSalt(Int salt, const Integer& x) {
    if (std::optional<Int> small = x.toInt()) return hashMix(salt, static_cast<std::uint64_t>(*small));
    // The magnitude's bytes once, read as little-endian 64-bit words: linear in the size.
    const std::vector<std::uint8_t> bytes = x.magnitudeBytesLE();
    const std::uint64_t words = (bytes.size() + 7) / 8;
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
      std::uint64_t w = 0;
      for (std::size_t k = 0; k < 8 && at + k < bytes.size(); ++k) w |= std::uint64_t{bytes[at + k]} << (8 * k);
      salt = hashMix(salt, w);
    }
    return hashMix(hashMix(salt, words), static_cast<std::uint64_t>(static_cast<Int>(x.sign())));
  }
};
template <>
struct Hashable<Natural> : HashableBase<Natural, Hashable<Natural>> {
  static Int hashWithSalt(Int salt, const Natural& x) { return Hashable<Integer>::hashWithSalt(salt, x.toInteger()); }
};
template <>
struct Hashable<Rational> : HashableBase<Rational, Hashable<Rational>> {
  static Int hashWithSalt(Int salt, const Rational& x) {
    return Hashable<Integer>::hashWithSalt(Hashable<Integer>::hashWithSalt(salt, x.numerator()), x.denominator());
  }
};
// A ratio as its numerator, then its denominator.
template <RatioElement T>
struct Hashable<Ratio<T>> : HashableBase<Ratio<T>, Hashable<Ratio<T>>> {
  static Int hashWithSalt(Int salt, const Ratio<T>& x) {
    return Hashable<T>::hashWithSalt(Hashable<T>::hashWithSalt(salt, x.numerator()), x.denominator());
  }
};

namespace detail {
template <class It, class End>
Int hashSequence(Int salt, It first, End last) {
  std::uint64_t n = 0;
  for (; first != last; ++first, ++n) salt = Hashable<std::remove_cvref_t<decltype(*first)>>::hashWithSalt(salt, *first);
  return hashMix(salt, n);
}
}  // namespace detail

template <class A>
struct Hashable<std::vector<A>> : HashableBase<std::vector<A>, Hashable<std::vector<A>>> {
  static Int hashWithSalt(Int salt, const std::vector<A>& xs) { return detail::hashSequence(salt, xs.begin(), xs.end()); }
};
// A string of bytes (`std::string`) hashes as the byte sequence it holds, whole words at a
// time (see `ByteHasher` below); strings of wider characters as lists of their characters.
template <class C>
struct Hashable<std::basic_string<C>> : HashableBase<std::basic_string<C>, Hashable<std::basic_string<C>>> {
  static Int hashWithSalt(Int salt, const std::basic_string<C>& xs);
};
template <class A>
struct Hashable<NonEmpty<A>> : HashableBase<NonEmpty<A>, Hashable<NonEmpty<A>>> {
  static Int hashWithSalt(Int salt, const NonEmpty<A>& xs) {
    salt = Hashable<A>::hashWithSalt(salt, xs.head);
    return detail::hashSequence(salt, xs.tail.begin(), xs.tail.end());
  }
};
template <class K, class V, class C>
struct Hashable<std::map<K, V, C>> : HashableBase<std::map<K, V, C>, Hashable<std::map<K, V, C>>> {
  static Int hashWithSalt(Int salt, const std::map<K, V, C>& m) {
    for (const auto& [k, v] : m) salt = Hashable<V>::hashWithSalt(Hashable<K>::hashWithSalt(salt, k), v);
    return hashMix(salt, m.size());
  }
};
template <class K, class C>
struct Hashable<std::set<K, C>> : HashableBase<std::set<K, C>, Hashable<std::set<K, C>>> {
  static Int hashWithSalt(Int salt, const std::set<K, C>& s) { return detail::hashSequence(salt, s.begin(), s.end()); }
};
template <class A>
struct Hashable<std::optional<A>> : HashableBase<std::optional<A>, Hashable<std::optional<A>>> {
  static Int hashWithSalt(Int salt, const std::optional<A>& m) {
    if (!m) return hashMix(salt, 0);
    return Hashable<A>::hashWithSalt(hashMix(salt, detail::hashDistinguisher), *m);
  }
};
template <class L, class R>
struct Hashable<Either<L, R>> : HashableBase<Either<L, R>, Hashable<Either<L, R>>> {
  static Int hashWithSalt(Int salt, const Either<L, R>& e) {
    if (e.isLeft()) return Hashable<L>::hashWithSalt(hashMix(salt, 0), e.leftValue());
    return Hashable<R>::hashWithSalt(hashMix(salt, detail::hashDistinguisher), e.rightValue());
  }
};
template <class A, class B>
struct Hashable<std::pair<A, B>> : HashableBase<std::pair<A, B>, Hashable<std::pair<A, B>>> {
  static Int hashWithSalt(Int salt, const std::pair<A, B>& p) {
    return Hashable<B>::hashWithSalt(Hashable<A>::hashWithSalt(salt, p.first), p.second);
  }
};
template <class... A>
struct Hashable<std::tuple<A...>> : HashableBase<std::tuple<A...>, Hashable<std::tuple<A...>>> {
  static Int hashWithSalt(Int salt, const std::tuple<A...>& t) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((salt = Hashable<A>::hashWithSalt(salt, std::get<I>(t))), ...);
    }(std::index_sequence_for<A...>{});
    return salt;
  }
};

namespace detail {
// Bytes are mixed as little-endian 64-bit words, a final partial word padded with zeros,
// then the byte count. The state carries a partial word across calls, so the hash of a
// byte sequence does not depend on how it is cut into pieces (the chunks of a lazy string).
class ByteHasher {
 public:
  explicit ByteHasher(Int salt) noexcept : salt_(salt) {}
  void feed(const unsigned char* p, std::size_t n) noexcept {
    count_ += n;
    while (n > 0 && fill_ > 0) {
      pending_[fill_++] = *p++;
      --n;
      if (fill_ == 8) flushPending();
    }
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      salt_ = hashMix(salt_, littleEndian(w));
    }
    for (; n > 0; --n) pending_[fill_++] = *p++;
  }
  Int finish() noexcept {
    if (fill_ > 0) {
      std::memset(pending_ + fill_, 0, 8 - fill_);
      flushPending();
    }
    return hashMix(salt_, count_);
  }

 private:
  static std::uint64_t littleEndian(std::uint64_t w) noexcept {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(w);
    return w;
  }
  void flushPending() noexcept {
    std::uint64_t w;
    std::memcpy(&w, pending_, 8);
    salt_ = hashMix(salt_, littleEndian(w));
    fill_ = 0;
  }
  Int salt_;
  std::uint64_t count_ = 0;
  unsigned char pending_[8] = {};
  std::size_t fill_ = 0;
};
inline Int hashBytes(Int salt, const unsigned char* p, std::size_t n) noexcept {
  ByteHasher h(salt);
  h.feed(p, n);
  return h.finish();
}
}  // namespace detail

template <class C>
Int Hashable<std::basic_string<C>>::hashWithSalt(Int salt, const std::basic_string<C>& xs) {
  if constexpr (std::is_same_v<C, char>)
    return detail::hashBytes(salt, reinterpret_cast<const unsigned char*>(xs.data()), xs.size());
  else
    return detail::hashSequence(salt, xs.begin(), xs.end());
}

// ---- The lifted classes ----
template <class F>
struct Hashable1 {};
template <class P>
struct Hashable2 {};

template <>
struct Hashable1<VectorTag> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const std::vector<A>& xs) {
    for (const A& x : xs) salt = h(salt, x);
    return hashMix(salt, xs.size());
  }
};
template <>
struct Hashable1<MaybeTag> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const std::optional<A>& m) {
    return m ? h(hashMix(salt, detail::hashDistinguisher), *m) : hashMix(salt, 0);
  }
};
template <class L>
struct Hashable1<EitherTag<L>> {
  template <class H, class R>
  static Int liftHashWithSalt(H&& h, Int salt, const Either<L, R>& e) {
    if (e.isLeft()) return Hashable<L>::hashWithSalt(hashMix(salt, 0), e.leftValue());
    return h(hashMix(salt, detail::hashDistinguisher), e.rightValue());
  }
};
template <class X>
struct Hashable1<PairTag<X>> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const std::pair<X, A>& p) {
    return h(Hashable<X>::hashWithSalt(salt, p.first), p.second);
  }
};
template <>
struct Hashable2<Pair2Tag> {
  template <class H1, class H2, class A, class B>
  static Int liftHashWithSalt2(H1&& h1, H2&& h2, Int salt, const std::pair<A, B>& p) {
    return h2(h1(salt, p.first), p.second);
  }
};
template <>
struct Hashable2<Either2Tag> {
  template <class H1, class H2, class A, class B>
  static Int liftHashWithSalt2(H1&& h1, H2&& h2, Int salt, const Either<A, B>& e) {
    if (e.isLeft()) return h1(hashMix(salt, 0), e.leftValue());
    return h2(hashMix(salt, detail::hashDistinguisher), e.rightValue());
  }
};
template <class T, class H1, class H2>
Int liftHashWithSalt2(H1&& h1, H2&& h2, Int salt, const T& t) {
  return Hashable2<tagOf2<T>>::liftHashWithSalt2(std::forward<H1>(h1), std::forward<H2>(h2), salt, t);
}
template <class FA, class H>
Int liftHashWithSalt(H&& h, Int salt, const FA& fa) {
  return Hashable1<tagOf<FA>>::liftHashWithSalt(std::forward<H>(h), salt, fa);
}

}  // namespace platform
