// Ratios over machine integers and Integer: lowest terms with the sign on the numerator,
// the zero-denominator rule, results that do not fit, printing and hashing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <platform/Data/Hashable.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace {

// Lets a test choose the surrounding precedence d, which its calls to show don't pass.
template <class T>
String showsPrecToString(int d, const T& x) {
  String out;
  Show<T>::showsPrec(d, x, out);
  return out;
}

TEST(RatioGeneral, NormalisedWithTheSignOnTheNumerator) {
  struct Case {
    Int n, d, wantN, wantD;
  };
  // The sign moves up and the common divisor goes out of both parts. For minBound over minBound
  // that divisor is 2^63, which Int can't hold, yet the result must still be 1/1.
  const Case cases[] = {{6, -4, -3, 2}, {-6, -4, 3, 2}, {0, -7, 0, 1}, {5, 1, 5, 1}, {-9, 3, -3, 1},
                        {std::numeric_limits<Int>::min(), std::numeric_limits<Int>::min(), 1, 1}};
  for (const auto& c : cases) {
    Ratio<Int> r(c.n, c.d);
    EXPECT_EQ(r.numerator(), c.wantN) << c.n << "/" << c.d;
    EXPECT_EQ(r.denominator(), c.wantD) << c.n << "/" << c.d;
  }
  // Both parts are divided by 50, and an unsigned type has no sign to move.
  Ratio<std::uint8_t> u(200, 150);
  EXPECT_EQ(u.numerator(), 4);
  EXPECT_EQ(u.denominator(), 3);
  Ratio<Integer> big(Integer::parseDecimal("-100000000000000000000000").value(), Integer(-4));
  EXPECT_EQ(big.numerator(), Integer::parseDecimal("25000000000000000000000").value());
  EXPECT_EQ(big.denominator(), Integer(1));
}

TEST(RatioGeneral, ZeroDenominatorsAndUnrepresentableResultsRaise) {
  // Coming through without an exception records a failure and returns Denormal, a kind no check
  // here expects, so the comparison fails too.
  auto kindOf = [](auto f) {
    try {
      f();
    } catch (const ArithException& e) {
      return e.kind();
    }
    ADD_FAILURE() << "no exception";
    return ArithException::Denormal;
  };
  EXPECT_EQ(kindOf([] { Ratio<Int>(1, 0); }), ArithException::RatioZeroDenominator);
  EXPECT_EQ(kindOf([] { (void)recip(Ratio<Int>(0)); }), ArithException::RatioZeroDenominator);
  EXPECT_EQ(kindOf([] { (void)(Ratio<Int>(1) / Ratio<Int>(0)); }), ArithException::RatioZeroDenominator);
  // 1 / minBound would need the denominator 2^63.
  EXPECT_EQ(kindOf([] { Ratio<Int>(1, std::numeric_limits<Int>::min()); }), ArithException::Overflow);
  // 100 + 100 is 200 and -(-128) is 128, both above the int8_t maximum of 127, so they raise
  // instead of wrapping.
  EXPECT_EQ(kindOf([] { (void)(Ratio<std::int8_t>(100) + Ratio<std::int8_t>(100)); }), ArithException::Overflow);
  EXPECT_EQ(kindOf([] { (void)(-Ratio<std::int8_t>(-128)); }), ArithException::Overflow);
}

TEST(RatioGeneral, ArithmeticIsExactAndOrderIsByValue) {
  const Ratio<Int> a(1, 6), b(1, 3);
  EXPECT_EQ(a + b, Ratio<Int>(1, 2));
  EXPECT_EQ(a - b, Ratio<Int>(-1, 6));
  EXPECT_EQ(a * b, Ratio<Int>(1, 18));
  EXPECT_EQ(a / b, Ratio<Int>(1, 2));
  // 1/-3 is stored as -1/3, so the order follows the values and -1/2 comes first.
  EXPECT_LT(Ratio<Int>(-1, 2), Ratio<Int>(1, -3));
  // Cross products beyond 64 bits still compare exactly.
  const Int m = std::numeric_limits<Int>::max();
  EXPECT_LT(Ratio<Int>(m - 1, m), Ratio<Int>(m, m - 1));
  EXPECT_EQ(a.toRational(), Rational(1, 6));
}

TEST(RatioGeneral, PrintsLikeRationalAndHashesItsParts) {
  EXPECT_EQ(show(Ratio<Int>(-3, 4)), U"(-3) % 4");
  // The ratio operator binds at 7: at that precedence the text stays bare, and at 8 it gets
  // parentheses, as it does inside Just.
  EXPECT_EQ(showsPrecToString(7, Ratio<Int>(3, 4)), U"3 % 4");
  EXPECT_EQ(showsPrecToString(8, Ratio<Int>(3, 4)), U"(3 % 4)");
  EXPECT_EQ(show(std::optional<Ratio<Int>>(Ratio<Int>(1, 2))), U"Just (1 % 2)");
  EXPECT_EQ(show(Ratio<Integer>(Integer(-3), Integer(4))), show(Rational(-3, 4)));
  const Int salt = 17;
  // The hash runs over the reduced numerator and then the denominator, so 6/4 hashes as 3 and 2,
  // just as 3/2 would.
  EXPECT_EQ(hashWithSalt(salt, Ratio<Int>(6, 4)), hashWithSalt(hashWithSalt(salt, Int{3}), Int{2}));
  EXPECT_EQ(hashWithSalt(salt, Ratio<Integer>(Integer(6), Integer(4))), hashWithSalt(salt, Rational(6, 4)));
}

}  // namespace
