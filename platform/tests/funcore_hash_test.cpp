// Salted hashing against values computed independently from the mixing formula.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <platform/Data/Hashable.hpp>

using namespace platform;

namespace {

// The formula again, written another way: the 128-bit product from 32-bit halves and the
// byte reversal by shifting, so that a slip in either implementation shows.
std::uint64_t mulHiLoXor(std::uint64_t a, std::uint64_t b) {
  std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
  std::uint64_t lo = a * b;
  return hi ^ lo;
}
std::uint64_t reverseBytes(std::uint64_t x) {
  std::uint64_t r = 0;
  for (int i = 0; i < 8; ++i) r = (r << 8) | ((x >> (8 * i)) & 0xff);
  return r;
}
Int referenceMix(Int salt, std::uint64_t x) {
  std::uint64_t s = static_cast<std::uint64_t>(salt);
  std::uint64_t t = reverseBytes(x) + s + mulHiLoXor(s, x);
  t = (t ^ (t >> 33)) * 0xff51afd7ed558ccdULL;
  t = (t ^ (t >> 33)) * 0xc4ceb9fe1a85ec53ULL;
  t ^= t >> 33;
  return static_cast<Int>(t);
}

TEST(FuncoreHash, IntegerMixMatchesTheFormula) {
  const std::uint64_t seed = 20240611;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 2000; ++i) {
    Int salt = static_cast<Int>(gen());
    std::uint64_t x = gen();
    ASSERT_EQ(hashWithSalt(salt, static_cast<Int>(x)), referenceMix(salt, x)) << "seed " << seed << " step " << i;
    ASSERT_EQ(hashWithSalt(salt, x), referenceMix(salt, x)) << "seed " << seed << " step " << i;
  }
  // Fixed corners: zero salt and value, all ones, the default salt.
  EXPECT_EQ(hashMix(0, 0), 0);
  EXPECT_EQ(hashWithSalt(-1, Int{-1}), referenceMix(-1, ~0ULL));
  EXPECT_EQ(defaultSalt, static_cast<Int>(0xcbf29ce484222325ULL));
  EXPECT_LT(defaultSalt, 0);
  EXPECT_EQ(hash(Int{42}), referenceMix(defaultSalt, 42));
}

TEST(FuncoreHash, CompositeValuesThreadTheSalt) {
  const Int s = 12345;
  // Booleans as 0 and 1, characters and small integers widened.
  EXPECT_EQ(hashWithSalt(s, true), referenceMix(s, 1));
  EXPECT_EQ(hashWithSalt(s, false), referenceMix(s, 0));
  EXPECT_EQ(hashWithSalt(s, U'a'), referenceMix(s, 97));
  EXPECT_EQ(hashWithSalt(s, std::int32_t{-2}), referenceMix(s, static_cast<std::uint64_t>(Int{-2})));
  // A list: its elements in order, then its length.
  std::vector<Int> xs{7, 8, 9};
  Int expect = referenceMix(referenceMix(referenceMix(referenceMix(s, 7), 8), 9), 3);
  EXPECT_EQ(hashWithSalt(s, xs), expect);
  EXPECT_EQ(hashWithSalt(s, std::vector<Int>{}), referenceMix(s, 0));
  EXPECT_EQ(hashWithSalt(s, String(U"ab")), referenceMix(referenceMix(referenceMix(s, 97), 98), 2));
  EXPECT_NE(hashWithSalt(s, std::vector<Int>{1, 2}), hashWithSalt(s, std::vector<Int>{2, 1}));
  // Pairs component by component.
  EXPECT_EQ(hashWithSalt(s, std::pair<Int, bool>{5, true}), referenceMix(referenceMix(s, 5), 1));
  // Optional and Either values are told apart from their contents.
  EXPECT_EQ(hashWithSalt(s, std::optional<Int>()), referenceMix(s, 0));
  EXPECT_EQ(hashWithSalt(s, std::optional<Int>(0)), referenceMix(referenceMix(s, 0x5555555555555555ULL), 0));
  EXPECT_NE(hashWithSalt(s, Either<Int, Int>::left(1)), hashWithSalt(s, Either<Int, Int>::right(1)));
  EXPECT_EQ(hashWithSalt(s, Unit{}), referenceMix(s, 0));
  // The lifted forms agree with the plain ones when given the element hash.
  auto h = [](Int salt, const Int& x) { return hashWithSalt(salt, x); };
  EXPECT_EQ(liftHashWithSalt(h, s, xs), hashWithSalt(s, xs));
  EXPECT_EQ(liftHashWithSalt2(h, h, s, std::pair<Int, Int>{1, 2}), hashWithSalt(s, std::pair<Int, Int>{1, 2}));
  // Integers within a machine integer hash as that integer; a Rational as numerator then
  // denominator, in lowest terms.
  EXPECT_EQ(hashWithSalt(s, Integer(-7)), referenceMix(s, static_cast<std::uint64_t>(Int{-7})));
  EXPECT_EQ(hashWithSalt(s, Rational(Integer(6), Integer(4))), referenceMix(referenceMix(s, 3), 2));
  Integer big = shiftL(Integer(1), 100);
  EXPECT_NE(hash(big), hash(shiftL(Integer(1), 101)));
  EXPECT_NE(hash(big), hash(Integer(0) - big));
  // Beyond 64 bits: the magnitude's words from the least significant, the word count, the sign.
  Integer wide = shiftL(Integer(1), 64) + Integer(5);
  EXPECT_EQ(hashWithSalt(s, Integer(0) - wide),
            referenceMix(referenceMix(referenceMix(referenceMix(s, 5), 1), 2), static_cast<std::uint64_t>(Int{-1})));
  // Equal floating-point values hash alike.
  EXPECT_EQ(hash(0.0), hash(-0.0));
}

}  // namespace
