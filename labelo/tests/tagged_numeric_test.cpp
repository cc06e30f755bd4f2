// The numeric, bit and string classes of Tagged: every operation is the wrapped type's,
// results of the wrapped type come back labelled, and the four derived logarithms follow
// their formulas through the wrapped type's log and exp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include <labelo/Data/Tagged.hpp>
#include <platform/Numeric/Classes.hpp>

using labelo::Tagged;
using platform::Int;
using platform::Integer;
using platform::Rational;

namespace {
// Runs the numeric, bit, string, cast and printing instances of a labelled wrapper beside those of
// the wrapped type and compares the unwrapped results. The label is only declared, since it serves
// purely as a compile-time marker and no value of it is needed. Expected values are either
// literals or the plain instance's own answer, so exact equality is used even for doubles. The
// later tests cover casts that compare type constructors and list printing driven by
// caller-supplied printers.
struct Label;
using TD = Tagged<Label, double>;
using TI = Tagged<Label, Int>;
using TQ = Tagged<Label, Rational>;

// One generic body over Num and Fractional, run on the tagged and the plain instance.
template <platform::FractionalInstance T>
T weightedMean(const std::vector<T>& xs) {
  using N = platform::Num<T>;
  // Literals enter through fromInteger so that one body serves both plain and tagged T. Weights
  // are 1, 2, 3 and so on: for 1, 1/2, -3 the total is 1 + 1 - 9 = -7 and the weights sum to 6,
  // giving -7/6. An empty vector would reach the division as zero over zero.
  T total = N::fromInteger(Integer(0)), weights = N::fromInteger(Integer(0));
  Integer w(1);
  for (const T& x : xs) {
    total = N::plus(total, N::times(N::fromInteger(w), x));
    weights = N::plus(weights, N::fromInteger(w));
    w += Integer(1);
  }
  return platform::Fractional<T>::divide(total, weights);
}

TEST(TaggedNumeric, GenericCodeRunsOnTaggedValuesAsOnTheWrappedOnes) {
  std::vector<Rational> plain{Rational(1), Rational(Integer(1), Integer(2)), Rational(-3)};
  std::vector<TQ> tagged;
  for (const auto& q : plain) tagged.push_back(TQ{q});
  EXPECT_EQ(weightedMean(tagged).unTagged, weightedMean(plain));
  // T is spelled out because it cannot be deduced from a braced list through std::vector<T>. Both
  // sides compute (1 * 1 + 2 * 4) / 3 = 3.
  EXPECT_EQ(weightedMean<TD>({TD{1.0}, TD{4.0}}).unTagged, weightedMean<double>({1.0, 4.0}));
}

TEST(TaggedNumeric, NumRealIntegralAreTheWrappedTypes) {
  using N = platform::Num<TI>;
  using I = platform::Integral<TI>;
  // Addition wraps at the top of the range instead of failing, so the maximum plus one is the
  // minimum.
  EXPECT_EQ(N::plus(TI{std::numeric_limits<Int>::max()}, TI{1}).unTagged, std::numeric_limits<Int>::min());
  EXPECT_EQ(N::minus(TI{3}, TI{5}).unTagged, -2);
  EXPECT_EQ(N::signum(TI{-9}).unTagged, -1);
  EXPECT_EQ(N::fromInteger(Integer(7)).unTagged, 7);
  EXPECT_EQ(platform::Real<TI>::toRational(TI{-4}), Rational(-4));
  // Each row is n, d, quot, rem, div, mod. For -7 and 2, quot truncates toward zero to -3 and
  // leaves -1, while div floors to -4 and leaves 1. The remainder takes the sign of n and the
  // modulus that of d.
  const std::tuple<Int, Int, Int, Int, Int, Int> cases[] = {{-7, 2, -3, -1, -4, 1}, {7, -2, -3, 1, -4, -1}};
  for (auto [n, d, q, r, dv, m] : cases) {
    auto [q1, r1] = I::quotRem(TI{n}, TI{d});
    auto [d1, m1] = I::divMod(TI{n}, TI{d});
    EXPECT_EQ(std::make_tuple(q1.unTagged, r1.unTagged, d1.unTagged, m1.unTagged), std::make_tuple(q, r, dv, m));
    EXPECT_EQ(I::div(TI{n}, TI{d}).unTagged, dv);
    EXPECT_EQ(labelo::mod(TI{n}, TI{d}).unTagged, m);
  }
  EXPECT_EQ(I::toInteger(TI{-5}), Integer(-5));
  EXPECT_EQ(platform::fromIntegral<TD>(TI{3}).unTagged, 3.0);
}

TEST(TaggedNumeric, FreeDivisionPairsDivideOnlyWhenAComponentIsDemanded) {
  // The zero divisor does not throw here: both components come back unevaluated, and the exception
  // appears only when one is forced.
  auto [q, r] = labelo::divMod(TI{7}, TI{0});
  EXPECT_FALSE(q.isEvaluated());
  EXPECT_FALSE(r.isEvaluated());
  EXPECT_THROW(r.force(), platform::ArithException);
  auto [n, f] = labelo::properFraction(TD{-3.75});
  EXPECT_FALSE(n.isEvaluated());
  // The whole part truncates toward zero, so -3.75 splits into -3 and -0.75, both carrying the
  // sign of the input.
  EXPECT_EQ(n.force(), Integer(-3));
  EXPECT_EQ(f.force().unTagged, -0.75);
  // NaN has no whole part, but building the pair still succeeds; the error waits for force.
  auto [bad, badFraction] = labelo::properFraction(TD{std::nan("")});
  EXPECT_THROW(bad.force(), platform::ErrorCall);
}

TEST(TaggedNumeric, RealFracGivesAnUnlabelledWholePartAndALabelledFraction) {
  using R = platform::RealFrac<TD>;
  auto [n, f] = R::properFraction(TD{-2.5});
  EXPECT_EQ(n, Integer(-2));
  EXPECT_EQ(f.unTagged, -0.5);
  // Ties go to the even neighbour: -2.5 gives -2 while -3.5 gives -4. A floor(x + 0.5) rule would
  // turn -3.5 into -3 and fail.
  const std::pair<double, Int> rounds[] = {{-2.5, -2}, {-3.5, -4}, {2.5, 2}, {-0.5, 0}};
  for (auto [x, r] : rounds) EXPECT_EQ(R::round<Int>(TD{x}), r) << x;
  EXPECT_EQ(R::ceiling(TD{-0.5}), Integer(0));
  EXPECT_EQ(R::floor(TD{-0.5}), Integer(-1));
  EXPECT_EQ(R::truncate<Int>(TD{-7.9}), -7);
}

TEST(TaggedNumeric, FloatingForwardsAllButTheFourDerivedLogarithms) {
  using F = platform::Floating<TD>;
  using W = platform::Floating<double>;
  for (double x : {0.3, 2.0, -1.25}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(F::exp(TD{x}).unTagged, W::exp(x));
    EXPECT_EQ(F::sin(TD{x}).unTagged, W::sin(x));
    EXPECT_EQ(F::atan(TD{x}).unTagged, W::atan(x));
    EXPECT_EQ(F::pow(TD{2.0}, TD{x}).unTagged, W::pow(2.0, x));
    // The sample list includes -1.25, so fabs keeps the argument of each logarithm positive.
    EXPECT_EQ(F::logBase(TD{3.0}, TD{std::fabs(x)}).unTagged, W::logBase(3.0, std::fabs(x)));
    // The four formulas, through the wrapped log and exp with the wrapped 1 on the left.
    EXPECT_EQ(F::log1p(TD{std::fabs(x)}).unTagged, std::log(1.0 + std::fabs(x)));
    EXPECT_EQ(F::expm1(TD{x}).unTagged, std::exp(x) - 1.0);
    EXPECT_EQ(F::log1pexp(TD{x}).unTagged, std::log(1.0 + std::exp(x)));
    // The argument is made negative so that its exponential stays below 1 and the logarithm
    // receives a positive number.
    EXPECT_EQ(F::log1mexp(TD{-std::fabs(x)}).unTagged, std::log(1.0 + -std::exp(-std::fabs(x))));
  }
  // Where the formulas lose what the wrapped type's own operations keep.
  EXPECT_EQ(F::log1p(TD{1e-20}).unTagged, 0.0);
  // 1e-20 is far below the spacing of doubles near 1, so 1.0 + 1e-20 rounds to 1.0 and the formula
  // yields log 1 = 0. The wrapped type's own log1p keeps the small value.
  EXPECT_EQ(W::log1p(1e-20), 1e-20);
  EXPECT_EQ(F::expm1(TD{1e-20}).unTagged, 0.0);
  // exp(1000) overflows to infinity and the logarithm passes it on, although the true result is
  // about 1000.
  EXPECT_TRUE(std::isinf(F::log1pexp(TD{1000.0}).unTagged));
  EXPECT_EQ(W::log1pexp(1000.0), 1000.0);
  // exp(-1e-20) rounds to 1, which leaves log 0, negative infinity.
  EXPECT_EQ(labelo::log1mexp(TD{-1e-20}).unTagged, -HUGE_VAL);
  EXPECT_EQ(F::pi().unTagged, W::pi());
}

TEST(TaggedNumeric, RealFloatResultsAreLabelledOnlyWhenOfTheWrappedType) {
  using R = platform::RealFloat<TD>;
  // The decoded parts are not of the wrapped type, so they compare directly with the plain result,
  // without unwrapping.
  EXPECT_EQ(R::decodeFloat(TD{0.75}), platform::RealFloat<double>::decodeFloat(0.75));
  // The value is mantissa times a power of two: 3 * 2^-2 = 0.75.
  EXPECT_EQ(R::encodeFloat(Integer(3), -2).unTagged, 0.75);
  EXPECT_TRUE(R::isNegativeZero(TD{-0.0}));
  // Both zeros compare equal with ==, so only a sign-aware test can tell this case from the one
  // above.
  EXPECT_FALSE(R::isNegativeZero(TD{0.0}));
  EXPECT_TRUE(R::isNaN(TD{std::nan("")}));
  EXPECT_EQ(R::floatDigits(TD{1.0}), 53);
  EXPECT_EQ(R::scaleFloat(3, TD{0.5}).unTagged, 4.0);
  EXPECT_EQ(R::atan2(TD{1.0}, TD{1.0}).unTagged, std::atan2(1.0, 1.0));
  // The significand is taken in [0.5, 1), so 8 is 0.5 * 2^4 and the exponent is 4, not 3.
  EXPECT_EQ(R::exponent(TD{8.0}), 4);
}

TEST(TaggedNumeric, BitsStringsAndTheClassConcepts) {
  using B = platform::Bits<Tagged<Label, std::uint8_t>>;
  using T8 = Tagged<Label, std::uint8_t>;
  // The top bit re-enters at the bottom: 0x81 becomes 0x02 with bit 0 set, which is 0x03.
  EXPECT_EQ(B::rotate(T8{0x81}, 1).unTagged, 0x03);
  // Shifting by more than the 8-bit width is defined here and clears the value.
  EXPECT_EQ(B::shiftL(T8{1}, 9).unTagged, 0);
  EXPECT_EQ(B::popCount(T8{0xf0}), 4);
  EXPECT_EQ(B::xor_(T8{0xff}, T8{0x0f}).unTagged, 0xf0);
  EXPECT_EQ(B::bitSizeMaybe(T8{0}), std::optional<Int>(8));
  EXPECT_EQ(platform::FiniteBits<T8>::countLeadingZeros(T8{1}), 7);
  EXPECT_EQ((platform::fromString<Tagged<Label, platform::Text>>(U"abc").unTagged), platform::pack(U"abc"));
  static_assert(platform::RealFloatInstance<TD> && platform::IntegralInstance<TI>);
  // The concepts must also reject: a double is not integral, and a vector has no Num instance for
  // the wrapper to build on.
  static_assert(!platform::IntegralInstance<TD> && !platform::NumInstance<Tagged<Label, std::vector<int>>>);
}

// The caller's result constructors: a constant answer, or a transformation of the value.
struct ConstInt {
  // Ignores A, so a successful cast yields a plain int and the test sees only whether the
  // constructors matched.
  template <class A>
  using apply = int;
};
struct Endo {
  template <class A>
  using apply = std::function<A(A)>;
};
struct Other;
TEST(TaggedNumeric, DataCastsCompareTheTypeConstructors) {
  using X = Tagged<Label, Int>;
  auto f = [](auto) { return 1; };
  EXPECT_EQ((platform::dataCast1<X, labelo::TaggedTag<Label>, ConstInt>(f)), std::optional<int>(1));
  // The label is part of the one-argument constructor, so the same wrapper under another label
  // does not match.
  EXPECT_EQ((platform::dataCast1<X, labelo::TaggedTag<Other>, ConstInt>(f)), std::nullopt);
  EXPECT_EQ((platform::dataCast1<X, platform::VectorTag, ConstInt>(f)), std::nullopt);
  auto g = [](auto, auto) { return 2; };
  // With two arguments the label is itself a parameter, so the tag names the wrapper alone.
  EXPECT_EQ((platform::dataCast2<X, labelo::Tagged2Tag, ConstInt>(g)), std::optional<int>(2));
  EXPECT_EQ((platform::dataCast2<X, platform::Pair2Tag, ConstInt>(g)), std::nullopt);
  // A transformation chosen by the wrapped type: doubling every tagged machine integer.
  auto doubling = [](auto d) -> std::function<Tagged<Label, typename decltype(d)::type>(Tagged<Label, typename decltype(d)::type>)> {
    return [](auto t) { return decltype(t){t.unTagged * 2}; };
  };
  auto cast = platform::dataCast1<X, labelo::TaggedTag<Label>, Endo>(doubling);
  // Stops the test before an empty optional would be dereferenced below.
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ((*cast)(X{21}).unTagged, 42);
}

TEST(TaggedNumeric, ListPrintingOfTheTwoArgumentClass) {
  platform::String out;
  std::vector<TI> ts{TI{1}, TI{-2}};
  // Fails the test if the label's printer is ever called, as there is no label value to print.
  platform::ShowsPrecFn<Label> never = [](int, const Label&, platform::String&) { FAIL() << "label printer called"; };
  platform::ShowListFn<Label> neverList;
  // Passes the precedence d on, since the parentheses around -2 depend on it.
  platform::ShowsPrecFn<Int> sp = [](int d, const Int& x, platform::String& o) { platform::Show<Int>::showsPrec(d, x, o); };
  platform::ShowListFn<Int> sl;
  platform::Show2<labelo::Tagged2Tag>::liftShowList2<Label, Int>(never, neverList, sp, sl, ts, out);
  // Elements are joined by a comma without a space, and -2 is parenthesised because it stands as a
  // constructor argument.
  EXPECT_EQ(platform::toUtf8(out), "[Tagged 1,Tagged (-2)]");
}

}  // namespace
