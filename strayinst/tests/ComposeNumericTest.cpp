// The numeric classes of functor composition: the underlying type's operations, arguments
// unwrapped and composed results wrapped, other results passed through.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <platform/Data/Functor/Identity.hpp>
#include <platform/Numeric/Classes.hpp>
#include <strayinst/Data/Strays.hpp>

namespace {

using namespace platform;
// Since `apply` gives back its own argument, a composition over `Same` twice holds a bare number,
// and `getCompose` can be compared directly with a literal.
struct Same {
  template <class A>
  using apply = A;
};
using CI = Compose<Same, Same, Int>;
using CD = Compose<Same, Same, double>;
using CQ = Compose<Same, Same, Rational>;

// One generic body over Num and Fractional: the polynomial 1/2 x^2 - x evaluated at x.
template <FractionalInstance T>
T halfSquareMinus(const T& x) {
  using N = Num<T>;
  // The constant comes in through `fromRational`, so the same body serves exact fractions and
  // doubles. For x = 3 the result is 9/2 - 3 = 3/2; for 0.25 it is 0.03125 - 0.25 = -0.21875,
  // which a double holds exactly.
  T half = Fractional<T>::fromRational(Rational(Integer(1), Integer(2)));
  return N::minus(N::times(half, N::times(x, x)), x);
}

TEST(ComposeNumeric, GenericCodeRunsOnCompositions) {
  EXPECT_EQ(halfSquareMinus(CQ{Rational(3)}).getCompose, halfSquareMinus(Rational(3)));
  EXPECT_EQ(halfSquareMinus(CD{0.25}).getCompose, halfSquareMinus(0.25));
  EXPECT_EQ(Num<CI>::plus(CI{2}, CI{40}).getCompose, 42);
  EXPECT_EQ(Num<CI>::fromInteger(Integer(7)).getCompose, 7);
  EXPECT_EQ(fromIntegral<CD>(CI{5}).getCompose, 5.0);
}

TEST(ComposeNumeric, PairsWrapTheirComposedParts) {
  // `quotRem` truncates toward zero, so -7 = -3 * 2 - 1, while `divMod` below rounds down, so -7 =
  // -4 * 2 + 1. A negative dividend is needed to tell them apart.
  auto [q, r] = Integral<CI>::quotRem(CI{-7}, CI{2});
  EXPECT_EQ(q.getCompose, -3);
  EXPECT_EQ(r.getCompose, -1);
  auto [d, m] = Integral<CI>::divMod(CI{-7}, CI{2});
  EXPECT_EQ(d.getCompose, -4);
  EXPECT_EQ(m.getCompose, 1);
  EXPECT_EQ(Integral<CI>::toInteger(CI{-7}), Integer(-7));
  auto [n, f] = RealFrac<CD>::properFraction(CD{-1.5});
  EXPECT_EQ(n, Integer(-1));
  EXPECT_EQ(f.getCompose, -0.5);
  // A tie goes to the even neighbour: -2.5 gives -2, not -3.
  EXPECT_EQ(RealFrac<CD>::round(CD{-2.5}), Integer(-2));
}

TEST(ComposeNumeric, OtherResultsPassThroughUnchanged) {
  // 5e-324 is the smallest positive double and is denormalized; the other two values are normal,
  // so both answers of `isDenormalized` occur.
  for (double x : {0.1, -3.0e200, 5e-324}) {
    EXPECT_EQ(Real<CD>::toRational(CD{x}), Real<double>::toRational(x));
    EXPECT_EQ(RealFloat<CD>::decodeFloat(CD{x}), RealFloat<double>::decodeFloat(x));
    EXPECT_EQ(RealFloat<CD>::isDenormalized(CD{x}), RealFloat<double>::isDenormalized(x));
  }
  EXPECT_TRUE(RealFloat<CD>::isNaN(CD{std::nan("")}));
  EXPECT_TRUE(RealFloat<CD>::isNegativeZero(CD{-0.0}));
  EXPECT_EQ(RealFloat<CD>::encodeFloat(Integer(1), 3).getCompose, 8.0);
  EXPECT_EQ(Floating<CD>::pi().getCompose, Floating<double>::pi());
  // 1 + 1e-20 rounds to 1 in a double, so computing log(1 + x) literally would give 0.
  EXPECT_EQ(Floating<CD>::log1p(CD{1e-20}).getCompose, 1e-20);  // the underlying accurate one
  EXPECT_EQ(Floating<CD>::logBase(CD{2.0}, CD{8.0}).getCompose, Floating<double>::logBase(2.0, 8.0));
  EXPECT_EQ(Fractional<CQ>::recip(CQ{Rational(4)}).getCompose, Rational(Integer(1), Integer(4)));
}

TEST(ComposeNumeric, OrderingIsTheUnderlyingOne) {
  EXPECT_TRUE(Ord<CI>::lt(CI{1}, CI{2}));
  EXPECT_EQ(Ord<CI>::compare(CI{3}, CI{3}), Ordering::EQ);
  CI a{3}, b{3};
  // On a tie the second argument is returned. Comparing addresses also shows that the result
  // refers to the caller's object and is not a copy, which is why `a` and `b` are named variables.
  EXPECT_EQ(&Ord<CI>::max(a, b), &b);
  EXPECT_TRUE(Eq<CI>::eq(CI{5}, CI{5}));
  // Over a real functor: the held value compared as a whole.
  using CV = Compose<IdentityTag, Same, Int>;
  EXPECT_TRUE(Ord<CV>::lt(CV{Identity<Int>{1}}, CV{Identity<Int>{2}}));
  // The negated part matters too: a composition over double must not pass as an integral type.
  static_assert(RealFloatInstance<CD> && IntegralInstance<CI> && !IntegralInstance<CD>);
}

}  // namespace
