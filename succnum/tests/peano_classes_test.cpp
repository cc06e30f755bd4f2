// The numeric classes of Peano naturals: generic code written against Num and Integral.
#include <gtest/gtest.h>

#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Numeric/Classes.hpp>
#include <succnum/Data/Peano.hpp>

using namespace succnum;
using platform::Integer;

namespace {
// The sum of the squares of 1 .. n, over any integral instance.
template <platform::IntegralInstance T>
Integer sumOfSquares(const T& n) {
  using N = platform::Num<T>;
  // Both start values go through fromInteger, so the template relies on nothing but the class
  // operations of T.
  T acc = N::fromInteger(Integer(0)), k = N::fromInteger(Integer(1));
  // The bound is n + 1 and the loop tests it by equality, so no ordering is needed; for n = 0 it
  // equals k at once and the sum is 0.
  T last = N::plus(n, N::fromInteger(Integer(1)));
  while (!platform::Eq<T>::eq(k, last)) {
    acc = N::plus(acc, N::times(k, k));
    k = N::plus(k, N::fromInteger(Integer(1)));
  }
  return platform::Integral<T>::toInteger(acc);
}

TEST(PeanoClasses, GenericCodeAgreesWithMachineIntegers) {
  // 1 + 4 + 9 + 16 + 25 + 36 is 91, whichever instance does the adding.
  EXPECT_EQ(sumOfSquares(toEnum(6)), Integer(91));
  EXPECT_EQ(sumOfSquares(platform::Int{6}), Integer(91));
  EXPECT_EQ(platform::fromIntegral<platform::Int>(toEnum(12)), 12);
  EXPECT_EQ(platform::Real<Peano>::toRational(toEnum(3)), platform::Rational(3));
}

TEST(PeanoClasses, DivisionAndTheUnderflowOfNegation) {
  using I = platform::Integral<Peano>;
  auto [q, r] = I::quotRem(toEnum(17), toEnum(5));
  EXPECT_EQ(toInteger(q), Integer(3));
  EXPECT_EQ(toInteger(r), Integer(2));
  // A dividend below the divisor comes back whole as the remainder, with quotient 0.
  auto [d, m] = I::divMod(toEnum(4), toEnum(9));
  EXPECT_EQ(toInteger(d), Integer(0));
  EXPECT_EQ(toInteger(m), Integer(4));
  EXPECT_EQ(toInteger(I::mod(toEnum(9), toEnum(4))), Integer(1));
  // No natural lies below 0, so negating 1 stops while negating 0 yields 0.
  EXPECT_THROW((void)platform::Num<Peano>::negate(toEnum(1)), platform::ErrorCall);
  EXPECT_TRUE(platform::Num<Peano>::negate(toEnum(0)).isZero());
  // One Succ settles the sign, so this ends although infinity has no last level.
  EXPECT_TRUE(platform::Num<Peano>::signum(infinity()) == toEnum(1));
  // The class view demands the remainder at once.
  EXPECT_THROW((void)I::quotRem(toEnum(3), toEnum(0)), platform::ErrorCall);
}

}  // namespace
