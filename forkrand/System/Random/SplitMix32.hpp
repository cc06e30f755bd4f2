/*
 * A draw adds the gamma to the seed modulo 2^32 and mixes the sum into the result; the unmixed sum
 * becomes the seed of the returned generator. Callers must carry that generator forward, since
 * drawing again from the old one repeats the value. Because the gamma is odd, the seed passes
 * through all 2^32 values before it recurs. Bounded draws mask a word and retry until it fits, so
 * the number of steps they take varies.
 */
#pragma once
// The 32-bit twin of the SplitMix generator (SplitMix.hpp): 32-bit seed and gamma words and
// 32-bit mixing functions, with the same operation names, argument orders and result
// shapes, in `forkrand::splitmix32`. The 64-bit draws take two steps (the first value in
// the high half). Not suitable for cryptographic use.
#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace forkrand::splitmix32 {

using platform::Int;
using platform::Integer;

class SMGen {
 public:
  constexpr std::uint32_t seed() const noexcept { return seed_; }
  constexpr std::uint32_t gamma() const noexcept { return gamma_; }
  friend constexpr bool operator==(const SMGen&, const SMGen&) = default;

 private:
  constexpr SMGen(std::uint32_t s, std::uint32_t g) noexcept : seed_(s), gamma_(g) {}
  friend struct Access;
  std::uint32_t seed_;
  std::uint32_t gamma_;
};

struct Access {
  // Stores g as given, so the caller must supply an odd gamma; only seedSMGen sets the bit itself.
  static constexpr SMGen make(std::uint32_t s, std::uint32_t g) noexcept { return SMGen(s, g); }
};

namespace detail {
constexpr std::uint32_t goldenGamma = 0x9e3779b9U;

// Xor-shifts and odd multipliers are invertible modulo 2^32, so distinct inputs give distinct
// words; 0 maps to 0.
constexpr std::uint32_t mix32(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x85ebca6bU;
  z = (z ^ (z >> 13)) * 0xc2b2ae35U;
  return z ^ (z >> 16);
}
constexpr std::uint32_t mix32variant(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x69ad6ccbU;
  z = (z ^ (z >> 13)) * 0xcd9ab5b3U;
  return z ^ (z >> 16);
}
// An odd gamma with at least 12 bit transitions.
constexpr std::uint32_t mixGamma32(std::uint32_t z) noexcept {
  const std::uint32_t g = mix32variant(z) | 1U;
  // The popcount counts neighbouring bits that differ, plus a set top bit. The xor turns a count t
  // into 32 - t and leaves bit 0 alone: g = 1 has count 1 and becomes 0xaaaaaaab with count 31,
  // still odd.
  return std::popcount(static_cast<std::uint32_t>(g ^ (g >> 1))) < 12 ? g ^ 0xaaaaaaaaU : g;
}
}  // namespace detail

constexpr SMGen mkSMGen(std::uint32_t s) noexcept {
  return Access::make(detail::mix32(s), detail::mixGamma32(s + detail::goldenGamma));
}
constexpr SMGen seedSMGen(std::uint32_t seed, std::uint32_t gamma) noexcept { return Access::make(seed, gamma | 1U); }
constexpr SMGen seedSMGenPrime(std::pair<std::uint32_t, std::uint32_t> p) noexcept { return seedSMGen(p.first, p.second); }
constexpr std::pair<std::uint32_t, std::uint32_t> unseedSMGen(const SMGen& g) noexcept { return {g.seed(), g.gamma()}; }

constexpr std::pair<std::uint32_t, SMGen> nextWord32(const SMGen& g) noexcept {
  const std::uint32_t s = g.seed() + g.gamma();
  return {detail::mix32(s), Access::make(s, g.gamma())};
}
constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(const SMGen& g) noexcept {
  auto [a, g1] = nextWord32(g);
  auto [b, g2] = nextWord32(g1);
  return {a, b, g2};
}
constexpr std::pair<std::uint64_t, SMGen> nextWord64(const SMGen& g) noexcept {
  auto [a, b, g2] = nextTwoWord32(g);
  // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined.
  return {(static_cast<std::uint64_t>(a) << 32) | b, g2};
}
constexpr std::pair<Int, SMGen> nextInt(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<Int>(w), g1};
}
constexpr std::pair<double, SMGen> nextDouble(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  // Keeps the top 53 bits, which a double holds exactly, so nothing rounds up to 1.
  return {static_cast<double>(w >> 11) * 0x1.0p-53, g1};
}
constexpr std::pair<float, SMGen> nextFloat(const SMGen& g) noexcept {
  auto [w, g1] = nextWord32(g);
  // Takes a single step; the 24 bits left fit a float's significand without rounding.
  return {static_cast<float>(w >> 8) * 0x1.0p-24f, g1};
}

// With seed 10 and gamma 3, s1 is 13 and s2 is 16: the first result is (16, 3), the second is
// mixed from 13 and 16.
constexpr std::pair<SMGen, SMGen> splitSMGen(const SMGen& g) noexcept {
  const std::uint32_t s1 = g.seed() + g.gamma();
  const std::uint32_t s2 = s1 + g.gamma();
  return {Access::make(s2, g.gamma()), Access::make(detail::mix32(s1), detail::mixGamma32(s2))};
}

// A value in [0, r]; r = 0 gives the mask 1 in both widths here.
constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32Prime(std::uint32_t r, const SMGen& g) noexcept {
  // The | 1 keeps the shift below 32 when r is 0. For r = 5 the mask is 7, so candidates 6 and 7
  // are drawn again.
  const std::uint32_t mask = ~std::uint32_t{0} >> std::countl_zero(static_cast<std::uint32_t>(r | 1U));
  std::uint32_t s = g.seed();
  for (;;) {
    s += g.gamma();
    const std::uint32_t x = detail::mix32(s) & mask;
    if (x <= r) return {x, Access::make(s, g.gamma())};
  }
}
constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64Prime(std::uint64_t r, const SMGen& g) noexcept {
  // Each try costs two steps even when the mask covers only the low word. For r = 0 the loop runs
  // until a low word is even.
  const std::uint64_t mask = ~std::uint64_t{0} >> std::countl_zero(r | 1U);
  SMGen cur = g;
  for (;;) {
    auto [w, next] = nextWord64(cur);
    cur = next;
    if ((w & mask) <= r) return {w & mask, cur};
  }
}
std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, const SMGen& g);
std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, const SMGen& g);

std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, const SMGen& g);

// The 32-bit generator of one seed word, its two halves xor-ed.
SMGen initSMGen();
SMGen newSMGen();

namespace detail {
SMGen currentProcessGenerator();
}  // namespace detail

}  // namespace forkrand::splitmix32

template <>
struct platform::Show<forkrand::splitmix32::SMGen> : platform::ShowDefaults<forkrand::splitmix32::SMGen> {
  static void showsPrec(int precedence, const forkrand::splitmix32::SMGen& g, String& out);
};
template <>
struct platform::Read<forkrand::splitmix32::SMGen> : platform::ReadDefaults<forkrand::splitmix32::SMGen> {
  static ReadPrec<forkrand::splitmix32::SMGen> readPrec();
};
template <>
struct platform::Typeable<forkrand::splitmix32::SMGen> {
  static TypeRep typeRep();
};
