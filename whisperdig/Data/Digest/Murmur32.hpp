#pragma once
// An incremental, structure-aware 32-bit hash built on the MurmurHash2 mixing step.
//
// A value is hashed by feeding 32-bit words into a running `Hash32` state, one mixing step
// per word, and finishing the state once. Unlike the block-wise hash of a byte array, no
// length is mixed into the seed, every fed word (and every single byte of a byte string)
// is one whole step, and the alternatives of sum types feed a small tag word first, so that
// for example `Nothing` and `Just x` differ:
//   Bool 1/2, Maybe 3 (Nothing) / 4 then the value, Either 5 then the value / 6 then the
//   value, unit 7, strict byte string 8 then each byte, lazy byte string 9 then each byte.
// Lists and tuples feed their elements only (no count, no end mark), so [1],[2] and [1,2],[]
// hash alike. A machine integer feeds its low then its high 32 bits; an `Integer` in the
// machine range feeds exactly like that integer, any other its sign as a Bool and then its
// magnitude's base-2^32 digits, least significant first.
//
// Only `hash32` and `hash32WithSeed` apply the finaliser; the `hash32Add…` operations
// return unfinished states so that callers can chain them. Not for security purposes.
//
// `Hashable32<T>` is the class: `static Hash32 hash32Add(const T&, Hash32)`.
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>
#include <whisperdig/Data/Digest/Internal.hpp>

namespace whisperdig {

using platform::Int;

// The running state and the finished hash alike.
struct Hash32 {
  std::uint32_t word = 0;
  constexpr Hash32() = default;
  constexpr explicit Hash32(std::uint32_t w) noexcept : word(w) {}
  friend constexpr bool operator==(Hash32, Hash32) = default;
  friend constexpr auto operator<=>(Hash32, Hash32) = default;
};

constexpr std::uint32_t asWord32(Hash32 h) noexcept { return h.word; }

namespace murmur32 {
inline constexpr std::uint32_t defaultSeed = 0xdeadbeefU;
inline constexpr std::uint32_t m = 0x5bd1e995U;
}  // namespace murmur32

// One mixing step: k is scrambled, then the state is multiplied and combined with it,
// (h × m) xor k.
constexpr Hash32 hash32AddWord32(std::uint32_t k, Hash32 h) noexcept {
  using murmur32::m;
  k *= m;
  k ^= k >> 24;
  k *= m;
  return Hash32((h.word * m) ^ k);
}

// A machine integer: its low 32 bits, then its bits 32 to 63.
constexpr Hash32 hash32AddInt(Int n, Hash32 h) noexcept {
  const auto w = static_cast<std::uint64_t>(n);
  return hash32AddWord32(static_cast<std::uint32_t>(w >> 32), hash32AddWord32(static_cast<std::uint32_t>(w), h));
}

template <class T, class = void>
struct Hashable32;  // specialised per type

template <class T>
concept Hashable32Instance = requires(const T& x, Hash32 h) {
  { Hashable32<T>::hash32Add(x, h) } -> std::same_as<Hash32>;
};

template <Hashable32Instance T>
Hash32 hash32Add(const T& x, Hash32 h) {
  return Hashable32<T>::hash32Add(x, h);
}

namespace detail {
constexpr Hash32 finish32(Hash32 s) noexcept {
  std::uint32_t h = s.word;
  h ^= h >> 13;
  h *= murmur32::m;
  h ^= h >> 15;
  return Hash32(h);
}
struct Family32 {
  using State = Hash32;
  using Word = std::uint32_t;
  static constexpr Hash32 step(std::uint32_t w, Hash32 h) noexcept { return hash32AddWord32(w, h); }
  template <class T>
  static Hash32 add(const T& x, Hash32 h) {
    return Hashable32<T>::hash32Add(x, h);
  }
};
using S32 = Structural<Family32>;
}  // namespace detail

// Feeds the value into the seed as the initial state, then finishes it.
template <Hashable32Instance T>
Hash32 hash32WithSeed(std::uint32_t seed, const T& x) {
  return detail::finish32(Hashable32<T>::hash32Add(x, Hash32(seed)));
}
template <Hashable32Instance T>
Hash32 hash32(const T& x) {
  return hash32WithSeed(murmur32::defaultSeed, x);
}

template <>
struct Hashable32<std::uint32_t> {
  static Hash32 hash32Add(std::uint32_t w, Hash32 h) noexcept { return hash32AddWord32(w, h); }
};
template <>
struct Hashable32<Int> {
  static Hash32 hash32Add(Int n, Hash32 h) noexcept { return hash32AddInt(n, h); }
};
// A character as the machine integer of its code point.
template <>
struct Hashable32<platform::Char> {
  static Hash32 hash32Add(platform::Char c, Hash32 h) noexcept { return hash32AddInt(static_cast<Int>(c), h); }
};
template <>
struct Hashable32<bool> {
  static Hash32 hash32Add(bool b, Hash32 h) noexcept { return detail::S32::boolean(b, h); }
};
template <>
struct Hashable32<platform::Unit> {
  static Hash32 hash32Add(platform::Unit, Hash32 h) noexcept { return detail::S32::tag(detail::tagUnit, h); }
};
template <Hashable32Instance A>
struct Hashable32<std::optional<A>> {
  static Hash32 hash32Add(const std::optional<A>& x, Hash32 h) { return detail::S32::optional(x, h); }
};
template <Hashable32Instance L, Hashable32Instance R>
struct Hashable32<platform::Either<L, R>> {
  static Hash32 hash32Add(const platform::Either<L, R>& x, Hash32 h) { return detail::S32::either(x, h); }
};
template <>
struct Hashable32<platform::ByteString> {
  static Hash32 hash32Add(const platform::ByteString& s, Hash32 h) noexcept { return detail::S32::strict(s, h); }
};
template <>
struct Hashable32<platform::LazyByteString> {
  static Hash32 hash32Add(const platform::LazyByteString& s, Hash32 h) { return detail::S32::lazy(s, h); }
};
template <Hashable32Instance A>
struct Hashable32<std::vector<A>> {
  static Hash32 hash32Add(const std::vector<A>& xs, Hash32 h) { return detail::S32::list(xs, h); }
};
// The on-demand list feeds its elements as a vector does, walking it cell by cell; an
// endless list has no hash (the walk does not end).
template <Hashable32Instance A>
struct Hashable32<platform::List<A>> {
  static Hash32 hash32Add(const platform::List<A>& xs, Hash32 h) { return detail::S32::list(xs, h); }
};
// A character string is the list of its characters.
template <>
struct Hashable32<platform::String> {
  static Hash32 hash32Add(const platform::String& s, Hash32 h) { return detail::S32::list(s, h); }
};
template <Hashable32Instance A, Hashable32Instance B>
struct Hashable32<std::pair<A, B>> {
  static Hash32 hash32Add(const std::pair<A, B>& p, Hash32 h) {
    return Hashable32<B>::hash32Add(p.second, Hashable32<A>::hash32Add(p.first, h));
  }
};
template <Hashable32Instance... As>
  requires(sizeof...(As) >= 2 && sizeof...(As) <= 4)
struct Hashable32<std::tuple<As...>> {
  static Hash32 hash32Add(const std::tuple<As...>& t, Hash32 h) { return detail::S32::tuple(t, h); }
};
template <>
struct Hashable32<platform::Integer> {
  static Hash32 hash32Add(const platform::Integer& x, Hash32 h) {
    if (auto n = x.toInt()) return hash32AddInt(*n, h);
    return detail::S32::bigInteger(x, h);
  }
};

}  // namespace whisperdig

// "Hash32 0x" and the word in lower-case hexadecimal, never parenthesised.
template <>
struct platform::Show<whisperdig::Hash32> : platform::ShowDefaults<whisperdig::Hash32> {
  static void showsPrec(int, whisperdig::Hash32 h, String& out);
};
