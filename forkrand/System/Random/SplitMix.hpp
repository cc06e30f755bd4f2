#pragma once
// The splittable pseudo-random generator SplitMix with 64-bit state: an immutable value of
// a seed (advanced by the gamma at every step) and an odd gamma. Every draw takes the
// generator last and returns the value first and the advanced generator last;
// `splitSMGen` gives two generators whose streams are statistically independent. Fast and
// reproducible from its two words; not suitable for cryptographic use.
//
// Every generator has an odd gamma: seeding sets its lowest bit, made gammas are odd,
// splitting keeps the parent's gamma for the first result, and reading rejects an even one.
// The names of this module live in `forkrand::splitmix` (the 32-bit twin in
// `forkrand::splitmix32` has the same names).
//
// `initSMGen()` seeds a new generator from the operating system; `newSMGen()` splits one off
// the process-wide generator, which is created once on first use and advanced atomically.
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

namespace forkrand::splitmix {

using platform::Int;
using platform::Integer;

class SMGen;
constexpr SMGen seedSMGen(std::uint64_t seed, std::uint64_t gamma) noexcept;

class SMGen {
 public:
  constexpr std::uint64_t seed() const noexcept { return seed_; }
  constexpr std::uint64_t gamma() const noexcept { return gamma_; }
  friend constexpr bool operator==(const SMGen&, const SMGen&) = default;

 private:
  constexpr SMGen(std::uint64_t s, std::uint64_t g) noexcept : seed_(s), gamma_(g) {}
  friend struct Access;
  std::uint64_t seed_;
  std::uint64_t gamma_;
};

// The one way generators are made (by the operations of this module only).
struct Access {
  static constexpr SMGen make(std::uint64_t s, std::uint64_t g) noexcept { return SMGen(s, g); }
};

namespace detail {
constexpr std::uint64_t goldenGamma = 0x9e3779b97f4a7c15ULL;

constexpr std::uint64_t mix64(std::uint64_t z) noexcept {
  z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
  z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ULL;
  return z ^ (z >> 33);
}
constexpr std::uint64_t mix64variant13(std::uint64_t z) noexcept {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// An odd gamma with at least 24 bit transitions.
constexpr std::uint64_t mixGamma(std::uint64_t z) noexcept {
  const std::uint64_t g = mix64variant13(z) | 1;
  return std::popcount(g ^ (g >> 1)) < 24 ? g ^ 0xaaaaaaaaaaaaaaaaULL : g;
}
}  // namespace detail

constexpr SMGen mkSMGen(std::uint64_t s) noexcept {
  return Access::make(detail::mix64(s), detail::mixGamma(s + detail::goldenGamma));
}
constexpr SMGen seedSMGen(std::uint64_t seed, std::uint64_t gamma) noexcept { return Access::make(seed, gamma | 1); }
constexpr SMGen seedSMGenPrime(std::pair<std::uint64_t, std::uint64_t> p) noexcept { return seedSMGen(p.first, p.second); }
constexpr std::pair<std::uint64_t, std::uint64_t> unseedSMGen(const SMGen& g) noexcept { return {g.seed(), g.gamma()}; }

constexpr std::pair<std::uint64_t, SMGen> nextWord64(const SMGen& g) noexcept {
  const std::uint64_t s = g.seed() + g.gamma();
  return {detail::mix64(s), Access::make(s, g.gamma())};
}
constexpr std::pair<std::uint32_t, SMGen> nextWord32(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<std::uint32_t>(w), g1};
}
constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<std::uint32_t>(w >> 32), static_cast<std::uint32_t>(w), g1};
}
constexpr std::pair<Int, SMGen> nextInt(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<Int>(w), g1};
}
// A multiple of 2^-53 in [0, 1).
constexpr std::pair<double, SMGen> nextDouble(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<double>(w >> 11) * 0x1.0p-53, g1};
}
// A multiple of 2^-24 in [0, 1).
constexpr std::pair<float, SMGen> nextFloat(const SMGen& g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<float>(static_cast<std::uint32_t>(w) >> 8) * 0x1.0p-24f, g1};
}

// The first result continues two steps along; the second is seeded from the next value.
constexpr std::pair<SMGen, SMGen> splitSMGen(const SMGen& g) noexcept {
  const std::uint64_t s1 = g.seed() + g.gamma();
  const std::uint64_t s2 = s1 + g.gamma();
  return {Access::make(s2, g.gamma()), Access::make(detail::mix64(s1), detail::mixGamma(s2))};
}

// A value in [0, r] by mask and rejection (r = 0 gives the mask 0).
constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64Prime(std::uint64_t r, const SMGen& g) noexcept {
  const std::uint64_t mask = r == 0 ? 0 : ~std::uint64_t{0} >> std::countl_zero(r);
  std::uint64_t s = g.seed();
  for (;;) {
    s += g.gamma();
    const std::uint64_t x = detail::mix64(s) & mask;
    if (x <= r) return {x, Access::make(s, g.gamma())};
  }
}
// A value in [0, r] over the low 32 bits of each step (r = 0 gives the mask 1).
constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32Prime(std::uint32_t r, const SMGen& g) noexcept {
  const std::uint32_t mask = ~std::uint32_t{0} >> std::countl_zero(static_cast<std::uint32_t>(r | 1));
  std::uint64_t s = g.seed();
  for (;;) {
    s += g.gamma();
    const std::uint32_t x = static_cast<std::uint32_t>(detail::mix64(s)) & mask;
    if (x <= r) return {x, Access::make(s, g.gamma())};
  }
}
// A value in [0, n); n = 0 stops with "bitmaskWithRejection64 0" / "…32 0".
std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, const SMGen& g);
std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, const SMGen& g);

// A big integer between the bounds inclusive, in either order.
std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, const SMGen& g);

// A generator from one seed word of the operating system.
SMGen initSMGen();
// A generator split off the process-wide one.
SMGen newSMGen();

namespace detail {
// The process-wide generator's current state (for tests).
SMGen currentProcessGenerator();
}  // namespace detail

}  // namespace forkrand::splitmix

template <>
struct platform::Show<forkrand::splitmix::SMGen> : platform::ShowDefaults<forkrand::splitmix::SMGen> {
  static void showsPrec(int precedence, const forkrand::splitmix::SMGen& g, String& out);
};
template <>
struct platform::Read<forkrand::splitmix::SMGen> : platform::ReadDefaults<forkrand::splitmix::SMGen> {
  static ReadPrec<forkrand::splitmix::SMGen> readPrec();
};
template <>
struct platform::Typeable<forkrand::splitmix::SMGen> {
  static TypeRep typeRep();
};
