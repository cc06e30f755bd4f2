#pragma once
// The 64-bit `Hash` value and the primitives every hash of this library is made of: a table
// giving each byte value a fixed random word (`hashArrW8`), the combining step
// `combine(a, b)` = rotl(a, 1) xor b (the left operand is the accumulated value), the word
// hashes as balanced trees of byte lookups (low byte first at every level), a byte-wise
// hash of any storable value in memory order, and the constants `h0`, `hT`, `hF`.
//
// A fast hash for in-memory use (tables, rolling windows), not for security purposes;
// nothing is persisted. Everything is pure and allocation-free except `hashStorable`'s
// temporary buffer.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Foreign/Storable.hpp>
#include <platform/Text/Show.hpp>
#include <digestive/Data/Hash/ByteTable.hpp>

namespace digestive {

using platform::Int;

struct Hash {
  std::uint64_t word = 0;
  constexpr Hash() = default;
  constexpr explicit Hash(std::uint64_t w) noexcept : word(w) {}
  friend constexpr bool operator==(Hash, Hash) = default;
  friend constexpr auto operator<=>(Hash, Hash) = default;
};

constexpr std::uint64_t asWord64(Hash h) noexcept { return h.word; }

inline constexpr Hash h0{0xe12398c6d9ae3b8aULL};
inline constexpr Hash hT{0x851dcaa2656c6af4ULL};
inline constexpr Hash hF{0x1af84a6b589285f7ULL};

// The byte table, and its lookup (a byte cannot leave 0..255).
constexpr const std::array<std::uint64_t, 256>& hashArrW8() noexcept { return detail::byteTable; }
constexpr std::uint64_t myArrayRead(const std::array<std::uint64_t, 256>& table, std::uint8_t b) noexcept {
  return table[b];
}

constexpr Hash combine(Hash a, Hash b) noexcept { return Hash(std::rotl(a.word, 1) ^ b.word); }

constexpr Hash hashWord8(std::uint8_t b) noexcept { return Hash(myArrayRead(detail::byteTable, b)); }
constexpr Hash hashWord16(std::uint16_t w) noexcept {
  return combine(hashWord8(static_cast<std::uint8_t>(w)), hashWord8(static_cast<std::uint8_t>(w >> 8)));
}
constexpr Hash hashWord32(std::uint32_t w) noexcept {
  return combine(hashWord16(static_cast<std::uint16_t>(w)), hashWord16(static_cast<std::uint16_t>(w >> 16)));
}
constexpr Hash hashWord64(std::uint64_t w) noexcept {
  return combine(hashWord32(static_cast<std::uint32_t>(w)), hashWord32(static_cast<std::uint32_t>(w >> 32)));
}
constexpr Hash hashInt(Int i) noexcept { return hashWord64(static_cast<std::uint64_t>(i)); }

namespace detail {
// The left fold of combine over bytes in order, from h0.
constexpr Hash hashBytes(const std::uint8_t* p, std::size_t n) noexcept {
  Hash acc = h0;
  for (std::size_t i = 0; i < n; ++i) acc = combine(acc, hashWord8(p[i]));
  return acc;
}
}  // namespace detail

// The bytes of x as the storable capability writes them, first byte first; size 0 gives h0.
template <class T>
Hash hashStorable(const T& x) {
  using S = platform::Storable<T>;
  const Int n = S::sizeOf();
  if (n <= 0) return h0;
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(n));
  S::pokeByteOff(buf.data(), 0, x);
  return detail::hashBytes(buf.data(), buf.size());
}

}  // namespace digestive

// "Hash {asWord64 = n}", parenthesised at precedence 11 and over.
template <>
struct platform::Show<digestive::Hash> : platform::ShowDefaults<digestive::Hash> {
  static void showsPrec(int precedence, digestive::Hash h, String& out) {
    showRecord(precedence, out, "Hash", field("asWord64", h.word));
  }
};
