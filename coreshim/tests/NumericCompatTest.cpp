// The numeric, bit and string classes reach programs through the compatibility modules.
#include <gtest/gtest.h>

#include <coreshim/Data/Bits/Compat.hpp>
#include <coreshim/Data/Complex/Compat.hpp>
#include <coreshim/Data/String/Compat.hpp>
#include <coreshim/Prelude/Compat.hpp>

namespace {
TEST(NumericCompat, TheClassesAreThePlatformsOwn) {
  // Narrowing wraps modulo 256: 300 - 256 = 44.
  EXPECT_EQ(platform::fromIntegral<std::int8_t>(platform::Integer(300)), 44);
  // A tie goes to the even neighbour: -2, not -3.
  EXPECT_EQ(platform::RealFrac<double>::round(-2.5), platform::Integer(-2));
  // The top bit re-enters as bit 0, where a shift would drop it.
  EXPECT_EQ(platform::Bits<std::uint8_t>::rotateL(0x80, 1), 1);
  EXPECT_EQ(platform::fromString<platform::String>(U"x"), platform::String(U"x"));
  using C = platform::Complex<double>;
  // Without the outer parentheses the macro would split its argument at the braces' comma.
  EXPECT_EQ(platform::Num<C>::times(C{0, 1}, C{0, 1}), (C{-1, 0}));
}
}  // namespace
