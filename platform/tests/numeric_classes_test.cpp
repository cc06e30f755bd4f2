// The numeric, bit and string classes: their laws over tables of values of each instance,
// the rounding and division rules, the floating-point decoding, and generic code written
// once over the traits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include <platform/Data/Bits.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/IsString.hpp>
#include <platform/Numeric/Classes.hpp>

#include "number_test_support.hpp"

using namespace platform;
using numbers_test::arithKind;

namespace {

// ---- Generic code over the traits ----

// p(x) for the coefficients p0, p1, ... by Horner's rule.
template <NumInstance T>
T horner(const std::vector<Integer>& coefficients, const T& x) {
  // The accumulator takes the coefficients from the highest power down, so no power of x is ever
  // formed. For -3, 0, 2, 1 at x = 5 it runs 1, 7, 35, 172. With no coefficients the result is
  // zero.
  T acc = Num<T>::fromInteger(Integer(0));
  for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it)
    acc = Num<T>::plus(Num<T>::times(acc, x), Num<T>::fromInteger(*it));
  return acc;
}
// The mean of the values.
template <FractionalInstance T>
T mean(const std::vector<T>& xs) {
  T sum = Num<T>::fromInteger(Integer(0));
  for (const T& x : xs) sum = Num<T>::plus(sum, x);
  // The count passes through Integer because fromInteger is the conversion the trait offers for T.
  // An empty vector would make this divisor zero, so callers pass at least one value.
  return Fractional<T>::divide(sum, Num<T>::fromInteger(Integer(static_cast<Int>(xs.size()))));
}

TEST(NumericGeneric, HornerAgreesAcrossInstances) {
  const std::vector<Integer> p{Integer(-3), Integer(0), Integer(2), Integer(1)};  // x^3 + 2x^2 - 3
  EXPECT_EQ(horner<Int>(p, 5), 172);
  EXPECT_EQ(horner<std::int8_t>(p, 5), static_cast<std::int8_t>(172 - 256));  // wraps
  EXPECT_EQ(horner<Integer>(p, Integer(5)), Integer(172));
  // A negative coefficient is no natural: the conversion raises the underflow.
  EXPECT_EQ(arithKind([&] { (void)horner<Natural>(p, Natural(5)); }), ArithException::Underflow);
  EXPECT_EQ(horner<Natural>({Integer(1), Integer(0), Integer(2), Integer(1)}, Natural(5)), Natural(176));
  EXPECT_EQ(horner<Rational>(p, Rational(Integer(1), Integer(2))), Rational(Integer(-19), Integer(8)));
  // At x = 1.50 the accumulator runs 1.00, 3.50, 5.25. The next product, 7.875, loses its third
  // decimal and becomes 7.87, so the result is 4.87 where the exact value is 4.875.
  EXPECT_EQ(horner<Fixed<2>>(p, Fixed<2>::fromUnits(Integer(150))), Fixed<2>::fromUnits(Integer(487)));
  EXPECT_DOUBLE_EQ(horner<double>(p, 0.5), -2.375);
  Complex<double> i{0, 1};
  EXPECT_EQ(horner<Complex<double>>(p, i), (Complex<double>{-5, -1}));  // -i - 2 - 3
}

TEST(NumericGeneric, MeanAgreesAcrossInstances) {
  EXPECT_EQ(mean<Rational>({Rational(1), Rational(2), Rational(4)}), Rational(Integer(7), Integer(3)));
  EXPECT_EQ(mean<Fixed<2>>({Fixed<2>::fromInteger(1), Fixed<2>::fromInteger(2)}), Fixed<2>::fromUnits(Integer(150)));
  EXPECT_DOUBLE_EQ(mean<double>({1.0, 2.0, 4.0}), 7.0 / 3.0);
  EXPECT_FLOAT_EQ(mean<float>({1.0f, 2.0f}), 1.5f);
  EXPECT_EQ(mean<Ratio<Int>>({Ratio<Int>(1), Ratio<Int>(2)}), Ratio<Int>(3, 2));
}

// ---- Num laws over a table of values per instance ----

template <class T>
struct NumSamples;
// The primary template is only declared, so a type added to ExactNumTypes without its own table
// fails to compile. Both extremes are listed because wrapping arithmetic has to keep the ring laws
// there too.
template <>
struct NumSamples<Int> {
  static std::vector<Int> values() { return {0, 1, -1, 7, -13, std::numeric_limits<Int>::max(), std::numeric_limits<Int>::min()}; }
};
template <>
struct NumSamples<std::int8_t> {
  static std::vector<std::int8_t> values() { return {0, 1, -1, 100, -100, 127, -128}; }
};
template <>
struct NumSamples<std::uint16_t> {
  static std::vector<std::uint16_t> values() { return {0, 1, 2, 300, 65535, 40000}; }
};
template <>
struct NumSamples<Integer> {
  static std::vector<Integer> values() {
    // 2^130 takes 131 bits and 3^90 takes 143, so the laws also run on values far wider than a
    // machine word.
    return {Integer(0), Integer(1), Integer(-1), Integer(12345), pow(Integer(2), 130), -pow(Integer(3), 90)};
  }
};
template <>
struct NumSamples<Rational> {
  static std::vector<Rational> values() {
    return {Rational(0), Rational(Integer(1), Integer(3)), Rational(Integer(-7), Integer(2)), Rational(Integer(22), Integer(7))};
  }
};
template <>
struct NumSamples<Fixed<3>> {
  static std::vector<Fixed<3>> values() {
    // Units are thousandths, so the table reads 0, 1.500, -2.250 and 0.007.
    return {Fixed<3>::fromUnits(Integer(0)), Fixed<3>::fromUnits(Integer(1500)), Fixed<3>::fromUnits(Integer(-2250)),
            Fixed<3>::fromUnits(Integer(7))};
  }
};

template <class T>
class NumLaws : public ::testing::Test {};
using ExactNumTypes = ::testing::Types<Int, std::int8_t, std::uint16_t, Integer, Rational, Fixed<3>>;
// The laws below compare with exact equality, which floating-point rounding would break, so the
// list holds neither float nor double.
TYPED_TEST_SUITE(NumLaws, ExactNumTypes);

TYPED_TEST(NumLaws, RingLawsHold) {
  using T = TypeParam;
  using N = Num<T>;
  const T zero = N::fromInteger(Integer(0)), one = N::fromInteger(Integer(1));
  for (const T& a : NumSamples<T>::values()) {
    EXPECT_EQ(N::plus(a, zero), a);
    EXPECT_EQ(N::times(a, one), a);
    EXPECT_EQ(N::plus(a, N::negate(a)), zero);
    // This holds even for the least int8_t: abs(-128) is again -128, its signum is -1, and the
    // product 128 wraps back to -128.
    EXPECT_EQ(N::times(N::abs(a), N::signum(a)), a);
    for (const T& b : NumSamples<T>::values()) {
      EXPECT_EQ(N::plus(a, b), N::plus(b, a));
      EXPECT_EQ(N::minus(a, b), N::plus(a, N::negate(b)));
      // Distributivity fails once products lose digits. With a = 1.500 and b = c = 0.007, a * (b +
      // c) is 0.021, but each single product 0.0105 is cut to 0.010 and they add up to 0.020.
      if constexpr (!std::is_same_v<T, Fixed<3>>) {  // fixed-point products round
        EXPECT_EQ(N::times(a, b), N::times(b, a));
        for (const T& c : NumSamples<T>::values()) EXPECT_EQ(N::times(a, N::plus(b, c)), N::plus(N::times(a, b), N::times(a, c)));
      }
    }
  }
}

TEST(NumInstances, MachineIntegersWrapAndConvertFromTheLowBits) {
  EXPECT_EQ(Num<std::int8_t>::plus(127, 1), -128);
  EXPECT_EQ(Num<std::int8_t>::negate(-128), -128);
  EXPECT_EQ(Num<std::int8_t>::abs(-128), -128);
  // C++ promotes both operands to int, where 65535 * 65535 does not fit, so the instance cannot
  // simply multiply them as they are. Modulo 2^16 the factors are -1 and the product is 1.
  EXPECT_EQ(Num<std::uint16_t>::times(65535, 65535), 1);
  EXPECT_EQ(Num<std::uint32_t>::minus(0, 1), 0xffffffffU);
  EXPECT_EQ(Num<Int>::times(std::numeric_limits<Int>::max(), 2), -2);
  EXPECT_EQ(Num<std::uint8_t>::fromInteger(Integer(-1)), 255);
  // Only the low 16 bits count: 2^70 contributes nothing to them, which leaves 5.
  EXPECT_EQ(Num<std::int16_t>::fromInteger(pow(Integer(2), 70) + Integer(5)), 5);
  EXPECT_EQ(fromIntegral<std::int8_t>(Integer(200)), -56);
  // The widest unsigned value has to stay positive on its way to Integer. Going through a signed
  // type of the same width would turn it into -1.
  EXPECT_EQ(fromIntegral<Integer>(std::uint64_t{0xffffffffffffffffULL}), Integer::fromWord128(0xffffffffffffffffULL));
}

TEST(NumInstances, NaturalUnderflowsAsThePlatformRaises) {
  EXPECT_EQ(arithKind([] { (void)Num<Natural>::minus(Natural(2), Natural(3)); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { (void)Num<Natural>::negate(Natural(1)); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { (void)Num<Natural>::fromInteger(Integer(-1)); }), ArithException::Underflow);
  // Zero is the one natural whose negation is again a natural, so nothing is raised.
  EXPECT_EQ(Num<Natural>::negate(Natural(0)), Natural(0));
}

TEST(NumInstances, FloatingSignumKeepsZerosAndNaN) {
  EXPECT_EQ(Num<double>::signum(-3.5), -1.0);
  EXPECT_TRUE(std::signbit(Num<double>::signum(-0.0)));
  EXPECT_TRUE(std::isnan(Num<double>::signum(std::nan(""))));
  // Beyond 2^24 a float conversion rounds once, to the nearest, ties to even.
  EXPECT_EQ(Num<float>::fromInteger(Integer(16777217)), 16777216.0f);
  // 16777219 lies halfway between the floats 16777218 and 16777220, and the second has the even
  // significand.
  EXPECT_EQ(Num<float>::fromInteger(Integer(16777219)), 16777220.0f);
}

// ---- Integral: signs of the two division families ----

struct DivisionCase {
  // Both pairs satisfy n = quotient * d + remainder. quot rounds toward zero, so rem takes the
  // sign of n; div rounds down, so mod takes the sign of d. For -7 / 2 that gives -3 and -1
  // against -4 and 1.
  Int n, d, quot, rem, div, mod;
};
const DivisionCase kDivisions[] = {
    {7, 2, 3, 1, 3, 1},     {-7, 2, -3, -1, -4, 1}, {7, -2, -3, 1, -4, -1},
    {-7, -2, 3, -1, 3, -1}, {6, 3, 2, 0, 2, 0},     {-6, 3, -2, 0, -2, 0},
    {0, -5, 0, 0, 0, 0},    {1, 5, 0, 1, 0, 1},     {-1, 5, 0, -1, -1, 4},
};

// The table passes through Integer into T, so one set of cases serves machine and big integers
// alike. Its entries fit int8_t, and T has to be signed because some are negative.
template <class T>
void checkDivisions() {
  using I = Integral<T>;
  for (const auto& c : kDivisions) {
    SCOPED_TRACE(testing::Message() << c.n << " / " << c.d);
    T n = Num<T>::fromInteger(Integer(c.n)), d = Num<T>::fromInteger(Integer(c.d));
    auto t = [](Int v) { return Num<T>::fromInteger(Integer(v)); };
    EXPECT_EQ(I::quot(n, d), t(c.quot));
    EXPECT_EQ(I::rem(n, d), t(c.rem));
    EXPECT_EQ(I::div(n, d), t(c.div));
    EXPECT_EQ(I::mod(n, d), t(c.mod));
    // The paired functions may be implemented apart from the single ones, so they are held to the
    // same table.
    EXPECT_EQ(I::quotRem(n, d), std::make_pair(t(c.quot), t(c.rem)));
    EXPECT_EQ(I::divMod(n, d), std::make_pair(t(c.div), t(c.mod)));
    EXPECT_EQ(I::toInteger(n), Integer(c.n));
  }
}
TEST(IntegralInstances, DivisionSignsFollowTheDividendOrTheDivisor) {
  checkDivisions<Int>();
  checkDivisions<std::int8_t>();
  checkDivisions<std::int32_t>();
  checkDivisions<Integer>();
}

TEST(IntegralInstances, WordsAndNaturalsDivideAlike) {
  // 250 is above the int8_t range: read as a signed byte it would be -6 and the quotient would
  // come out wrong.
  EXPECT_EQ(Integral<std::uint8_t>::divMod(250, 7), std::make_pair(std::uint8_t{35}, std::uint8_t{5}));
  EXPECT_EQ(Integral<Natural>::divMod(Natural(250), Natural(7)), std::make_pair(Natural(35), Natural(5)));
  EXPECT_EQ(Integral<Natural>::toInteger(Natural(9)), Integer(9));
}

TEST(IntegralInstances, ZeroDivisorAndTheOneQuotientThatDoesNotFit) {
  EXPECT_EQ(arithKind([] { (void)Integral<Int>::quot(1, 0); }), ArithException::DivideByZero);
  EXPECT_EQ(arithKind([] { (void)Integral<std::int8_t>::mod(1, 0); }), ArithException::DivideByZero);
  EXPECT_EQ(arithKind([] { (void)Integral<Integer>::divMod(Integer(1), Integer(0)); }), ArithException::DivideByZero);
  // The true quotient is 128, one more than int8_t can hold.
  EXPECT_EQ(arithKind([] { (void)Integral<std::int8_t>::quot(-128, -1); }), ArithException::Overflow);
  EXPECT_EQ(arithKind([] { (void)Integral<Int>::divMod(std::numeric_limits<Int>::min(), -1); }), ArithException::Overflow);
  // The remainder of the same division is 0, which fits, so rem and mod return it instead of
  // raising. For Int the built-in % is undefined on the matching operands.
  EXPECT_EQ(Integral<std::int8_t>::rem(-128, -1), 0);
  EXPECT_EQ(Integral<std::int8_t>::mod(-128, -1), 0);
}

// ---- RealFrac: rounding and proper fractions ----

struct RoundCase {
  // whole and fraction are the two halves of properFraction and add up to x.
  double x;
  Int truncate, round, ceiling, floor, whole;
  double fraction;
};
// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. The inputs are
// multiples of a quarter, so float, Rational and two-decimal Fixed hold them exactly; a new row
// must keep to that.
const RoundCase kRounds[] = {
    {2.5, 2, 2, 3, 2, 2, 0.5},       {3.5, 3, 4, 4, 3, 3, 0.5},       {-2.5, -2, -2, -2, -3, -2, -0.5},
    {-3.5, -3, -4, -3, -4, -3, -0.5}, {-0.5, 0, 0, 0, -1, 0, -0.5},    {-1.5, -1, -2, -1, -2, -1, -0.5},
    {2.75, 2, 3, 3, 2, 2, 0.75},     {-2.25, -2, -2, -2, -3, -2, -0.25}, {4.0, 4, 4, 4, 4, 4, 0.0},
};

// T is named explicitly at the calls, since a lambda converts to the function pointer but T cannot
// be deduced from it.
template <class T>
void checkRounding(T (*make)(double)) {
  using R = RealFrac<T>;
  for (const auto& c : kRounds) {
    SCOPED_TRACE(testing::Message() << c.x);
    T x = make(c.x);
    EXPECT_EQ(R::truncate(x), Integer(c.truncate));
    EXPECT_EQ(R::round(x), Integer(c.round));
    EXPECT_EQ(R::ceiling(x), Integer(c.ceiling));
    EXPECT_EQ(R::floor(x), Integer(c.floor));
    auto [n, f] = R::properFraction(x);
    EXPECT_EQ(n, Integer(c.whole));
    // The fraction keeps the sign of x: -2.25 splits into -2 and -0.25, not into -3 and 0.75.
    EXPECT_EQ(f, make(c.fraction));
    // R depends on T, so the template keyword is needed for the compiler to read round<Int> as a
    // template argument list.
    EXPECT_EQ(R::template round<Int>(x), c.round);
    EXPECT_EQ(R::template floor<std::int8_t>(x), static_cast<std::int8_t>(c.floor));
  }
}
TEST(RealFracInstances, HalvesRoundToEvenAndFractionsKeepTheSign) {
  checkRounding<double>([](double d) { return d; });
  checkRounding<float>([](double d) { return static_cast<float>(d); });
  checkRounding<Rational>([](double d) { return Rational::fromDouble(d); });
  checkRounding<Fixed<2>>([](double d) { return Fixed<2>::fromRational(Rational::fromDouble(d)); });
  checkRounding<Ratio<Int>>([](double d) { return Ratio<Int>::fromRational(Rational::fromDouble(d)); });
}

// The defaults of RealFracBase, seen through an instance that gives properFraction alone.
struct Tenths {
  // The value is this count divided by ten: 25 stands for 2.5.
  Int tenths;
  friend bool operator==(const Tenths&, const Tenths&) = default;
  friend auto operator<=>(const Tenths&, const Tenths&) = default;
};
}  // namespace

// A specialization of a platform template has to be declared in a namespace that encloses
// platform, so the unnamed namespace is closed around this block. The specializations also have to
// come before the static_asserts that first use them.
template <>
struct platform::Num<Tenths> : NumBase<Tenths, Num<Tenths>> {
  static Tenths plus(Tenths a, Tenths b) { return {a.tenths + b.tenths}; }
  static Tenths negate(Tenths a) { return {-a.tenths}; }
  // The product of two counts is in hundredths, so it is divided by ten: 30 times 5 gives 15, that
  // is 3.0 * 0.5 = 1.5.
  static Tenths times(Tenths a, Tenths b) { return {a.tenths * b.tenths / 10}; }
  static Tenths abs(Tenths a) { return {a.tenths < 0 ? -a.tenths : a.tenths}; }
  static Tenths signum(Tenths a) { return {a.tenths > 0 ? 10 : a.tenths < 0 ? -10 : 0}; }
  static Tenths fromInteger(const Integer& i) { return {*i.toInt() * 10}; }
};
template <>
struct platform::Real<Tenths> : RealBase<Tenths, Real<Tenths>> {
  static Rational toRational(Tenths a) { return Rational(Integer(a.tenths), Integer(10)); }
};
template <>
struct platform::Fractional<Tenths> : FractionalBase<Tenths, Fractional<Tenths>> {
  // The reciprocal of a/10 is 10/a, which is 100/a tenths: 20 gives 5. The division is between
  // integers, so it drops any rest and a must not be zero.
  static Tenths recip(Tenths a) { return {100 / a.tenths}; }
  static Tenths fromRational(const Rational& r) { return {*floor(r * Rational(10)).toInt()}; }
};
template <>
struct platform::RealFrac<Tenths> : RealFracBase<Tenths, RealFrac<Tenths>> {
  template <class I = Integer>
  static std::pair<I, Tenths> properFraction(Tenths a) {
    // Built-in / and % truncate toward zero and leave the remainder the sign of the dividend, just
    // as properFraction requires: -25 gives -2 and -5 tenths.
    return {Num<I>::fromInteger(Integer(a.tenths / 10)), Tenths{a.tenths % 10}};
  }
};

namespace {
// An instance with neither of a mutually defined pair is no instance.
struct Incomplete {};
}  // namespace
// Neither minus nor negate is given, and times, abs and signum are left out as well.
template <>
struct platform::Num<Incomplete> : NumBase<Incomplete, Num<Incomplete>> {
  static Incomplete plus(Incomplete, Incomplete) { return {}; }
  static Incomplete fromInteger(const Integer&) { return {}; }
};
// Here recip and divide are both left out, the pair in which one can be derived from the other.
template <>
struct platform::Fractional<Incomplete> : FractionalBase<Incomplete, Fractional<Incomplete>> {
  static Incomplete fromRational(const Rational&) { return {}; }
};
// The concept has to answer false for such a type. A hard error inside the default definitions
// would stop this file from compiling.
static_assert(!NumInstance<Incomplete>);
static_assert(!FractionalInstance<Incomplete>);
static_assert(NumInstance<Tenths> && FractionalInstance<Tenths> && RealFracInstance<Tenths>);
static_assert(RealFloatInstance<double> && RealFloatInstance<float> && IntegralInstance<std::uint8_t>);
// bool and char32_t are arithmetic types in C++, so a trait that accepted whatever
// std::is_arithmetic accepts would wrongly let them in.
static_assert(!IntegralInstance<double> && !RealInstance<Complex<double>> && !NumInstance<bool> && !NumInstance<char32_t>);

namespace {

// Each result has to be worked out from the whole part and the signed fraction. For -0.5 the whole
// part is 0 and shows no sign, so only the fraction tells floor to answer -1 while ceiling stays
// at 0.
TEST(RealFracDefaults, RoundingThroughProperFractionAlone) {
  using R = RealFrac<Tenths>;
  const std::tuple<Int, Int, Int, Int, Int> cases[] = {
      // tenths, round, ceiling, floor, truncate
      {25, 2, 3, 2, 2}, {35, 4, 4, 3, 3}, {-25, -2, -2, -3, -2}, {-35, -4, -3, -4, -3}, {-5, 0, 0, -1, 0}, {27, 3, 3, 2, 2}};
  for (auto [t, r, c, f, tr] : cases) {
    SCOPED_TRACE(t);
    EXPECT_EQ(R::round(Tenths{t}), Integer(r));
    EXPECT_EQ(R::ceiling(Tenths{t}), Integer(c));
    EXPECT_EQ(R::floor(Tenths{t}), Integer(f));
    EXPECT_EQ(R::truncate(Tenths{t}), Integer(tr));
  }
  // divide defaults through recip
  EXPECT_EQ(Fractional<Tenths>::divide(Tenths{30}, Tenths{20}), Tenths{15});
  // minus is not defined for Tenths, so this goes through the default: 30 plus the negation of 45.
  EXPECT_EQ(Num<Tenths>::minus(Tenths{30}, Tenths{45}), Tenths{-15});
}

// ---- RealFloat: decoding, encoding and the tests ----

TEST(RealFloatInstances, DecodeThenEncodeGivesTheValueBack) {
  const double doubles[] = {1.0, -1.0, 0.1, 3.0e300, -2.5e-300, std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), -4.9e-320};
  for (double x : doubles) {
    SCOPED_TRACE(x);
    auto [m, e] = RealFloat<double>::decodeFloat(x);
    // The mantissa is scaled to exactly 53 bits, for subnormal inputs too, whose stored
    // significand is shorter. The exponent makes up for the scaling.
    EXPECT_GE(abs(m), pow(Integer(2), 52));
    EXPECT_LT(abs(m), pow(Integer(2), 53));
    EXPECT_EQ(RealFloat<double>::encodeFloat(m, e), x);
    // significand and exponent split x with a significand in [0.5, 1), unlike the integer mantissa
    // of decodeFloat, so 8.0 is 0.5 * 2^4.
    EXPECT_EQ(RealFloat<double>::scaleFloat(RealFloat<double>::exponent(x), RealFloat<double>::significand(x)), x);
    double s = std::fabs(RealFloat<double>::significand(x));
    EXPECT_TRUE(s >= 0.5 && s < 1.0);
  }
  const float floats[] = {1.0f, -0.1f, 3.0e38f, std::numeric_limits<float>::denorm_min(), 1.0e-40f};
  for (float x : floats) {
    SCOPED_TRACE(x);
    auto [m, e] = RealFloat<float>::decodeFloat(x);
    EXPECT_GE(abs(m), Integer(1 << 23));
    EXPECT_LT(abs(m), Integer(1 << 24));
    EXPECT_EQ(RealFloat<float>::encodeFloat(m, e), x);
  }
  // Zero cannot be scaled to a full mantissa, so it decodes to a plain pair of zeros.
  EXPECT_EQ(RealFloat<double>::decodeFloat(0.0), std::make_pair(Integer(0), Int(0)));
  EXPECT_EQ(RealFloat<double>::decodeFloat(1.0), std::make_pair(pow(Integer(2), 52), Int(-52)));
  // The least subnormal is 2^-1074. Raising its mantissa to 2^52 lowers the exponent by 52, to
  // -1126.
  EXPECT_EQ(RealFloat<double>::decodeFloat(std::numeric_limits<double>::denorm_min()),
            std::make_pair(pow(Integer(2), 52), Int(-1126)));
}

TEST(RealFloatInstances, EncodingRoundsOnceToNearestEven) {
  // 2^53 + 1 and 2^53 + 3 are halfway between doubles.
  EXPECT_EQ(RealFloat<double>::encodeFloat(pow(Integer(2), 53) + Integer(1), 0), 0x1p53);
  // The neighbours are 2^53 + 2 and 2^53 + 4, and the tie goes up to the one with the even
  // significand.
  EXPECT_EQ(RealFloat<double>::encodeFloat(pow(Integer(2), 53) + Integer(3), 0), 0x1p53 + 4);
  EXPECT_EQ(RealFloat<double>::encodeFloat(Integer(1), -1075), 0.0);  // half the least subnormal
  // 3 * 2^-1076 is three quarters of the least subnormal, so it rounds up to it, while the exact
  // half on the line above goes to zero.
  EXPECT_EQ(RealFloat<double>::encodeFloat(Integer(3), -1076), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isinf(RealFloat<double>::encodeFloat(Integer(1), 1024)));
  EXPECT_EQ(RealFloat<float>::encodeFloat(Integer((1 << 24) + 1), 0), 16777216.0f);
}

TEST(RealFloatInstances, ClassificationAndRanges) {
  using D = RealFloat<double>;
  EXPECT_TRUE(D::isNegativeZero(-0.0));
  EXPECT_FALSE(D::isNegativeZero(0.0));
  EXPECT_FALSE(D::isNegativeZero(-1e-300));
  EXPECT_TRUE(D::isNaN(std::nan("")));
  EXPECT_TRUE(D::isInfinite(-HUGE_VAL));
  EXPECT_TRUE(D::isDenormalized(1e-310));
  EXPECT_FALSE(D::isDenormalized(1e-300));
  EXPECT_TRUE(D::isIEEE(1.0));
  EXPECT_EQ(D::floatRadix(1.0), Integer(2));
  EXPECT_EQ(D::floatDigits(1.0), 53);
  // The bounds belong to significands in [0.5, 1): the least normal double 2^-1022 is 0.5 *
  // 2^-1021, and the finite values stay below 2^1024.
  EXPECT_EQ(D::floatRange(1.0), std::make_pair(Int(-1021), Int(1024)));
  EXPECT_EQ(RealFloat<float>::floatRange(1.0f), std::make_pair(Int(-125), Int(128)));
  EXPECT_EQ(D::exponent(8.0), 4);
  EXPECT_EQ(D::significand(8.0), 0.5);
  // The exponent has to be clamped before it reaches a function such as std::ldexp, which takes an
  // int. Cutting a 64-bit maximum down to int would give -1 and the result 0.5 instead of
  // infinity.
  EXPECT_EQ(D::scaleFloat(std::numeric_limits<Int>::max(), 1.0), HUGE_VAL);
  EXPECT_EQ(D::scaleFloat(std::numeric_limits<Int>::min(), 1.0), 0.0);
  EXPECT_EQ(D::atan2(1.0, -1.0), 3 * std::atan(1.0));
  EXPECT_TRUE(std::signbit(D::atan2(-0.0, 1.0)));
}

// ---- Rational to floating point, correctly rounded ----

// Whether x is a nearest double (or float) to r: no neighbour is strictly closer, and on a
// tie the last significand bit of x is even.
template <class F>
bool isNearest(const Rational& r, F x) {
  // Distances are taken as exact rationals, so the check itself adds no rounding. x has to be
  // finite.
  Rational dx = abs(Real<F>::toRational(x) - r);
  for (F n : {std::nextafter(x, -std::numeric_limits<F>::infinity()), std::nextafter(x, std::numeric_limits<F>::infinity())}) {
    // Next to the largest finite value nextafter returns infinity, which has no rational value to
    // measure.
    if (!std::isfinite(n)) continue;
    Rational dn = abs(Real<F>::toRational(n) - r);
    if (dn < dx) return false;
    if (dn == dx && testBit(RealFloat<F>::decodeFloat(x).first, 0)) return false;
  }
  return true;
}

TEST(FromRational, NearestValueOverGeneratedRationals) {
  constexpr std::uint64_t seed = 0x5eed0026;
  std::mt19937_64 gen(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  for (int i = 0; i < 400; ++i) {
    // The random shift spreads the magnitudes. The product stays within 2^126, below the float
    // limit of 2^128, so the results remain finite and isNearest can handle them.
    Integer n = Integer(static_cast<Int>(gen())) * Integer(static_cast<Int>(gen() >> (gen() % 60)));
    // Setting the lowest bit keeps the denominator from being zero. It may still be negative,
    // which also exercises the sign handling of Rational.
    Integer d = Integer(static_cast<Int>((gen() >> (gen() % 63)) | 1));
    Rational r(n, d);
    EXPECT_TRUE(isNearest<double>(r, Fractional<double>::fromRational(r)));
    EXPECT_TRUE(isNearest<float>(r, Fractional<float>::fromRational(r)));
  }
}

TEST(FromRational, TiesGoToEvenAndRangesSaturate) {
  Rational tie = Rational(pow(Integer(2), 24) + Integer(1));
  EXPECT_EQ(fromRational<float>(tie), 16777216.0f);
  EXPECT_EQ(fromRational<float>(Rational(pow(Integer(2), 24) + Integer(3))), 16777220.0f);
  EXPECT_EQ(fromRational<double>(Rational(Integer(1), Integer(3))), 1.0 / 3.0);
  EXPECT_EQ(fromRational<float>(Rational(Integer(1), Integer(3))), 1.0f / 3.0f);
  EXPECT_TRUE(std::isinf(fromRational<float>(Rational(pow(Integer(2), 128)))));
  // 2^-150 is half the least float subnormal, a tie that goes to the even zero; 3 * 2^-151 below
  // is three quarters of it and rounds up.
  EXPECT_EQ(fromRational<float>(Rational(Integer(1), pow(Integer(2), 150))), 0.0f);
  EXPECT_EQ(fromRational<float>(Rational(Integer(3), pow(Integer(2), 151))), std::numeric_limits<float>::denorm_min());
  // The comparison accepts either zero, since -0.0 equals 0.0.
  EXPECT_EQ(fromRational<double>(Rational(Integer(-1), pow(Integer(10), 400))), 0.0);
}

TEST(Conversions, RealToFracAndFromIntegral) {
  EXPECT_EQ(realToFrac<double>(Rational(Integer(1), Integer(4))), 0.25);
  EXPECT_EQ(realToFrac<Rational>(0.75), Rational(Integer(3), Integer(4)));
  EXPECT_EQ(realToFrac<Fixed<2>>(Integer(3)), Fixed<2>::fromInteger(3));
  // NaN and negative zero have no counterpart among the rationals, so a detour through Rational
  // would raise an error for the first and lose the sign of the second.
  EXPECT_TRUE(std::isnan(realToFrac<float>(std::nan(""))));
  EXPECT_TRUE(std::signbit(realToFrac<double>(-0.0f)));
  EXPECT_EQ(fromIntegral<double>(pow(Integer(2), 80)), 0x1p80);
  EXPECT_EQ(toRational(Fixed<2>::fromUnits(Integer(5))), Rational(Integer(1), Integer(20)));
  EXPECT_EQ(toInteger(std::int16_t{-9}), Integer(-9));
  EXPECT_THROW((void)toRational(std::nan("")), ErrorCall);
  EXPECT_THROW((void)RealFrac<double>::round(HUGE_VAL), ErrorCall);
}

// ---- Floating ----

TEST(FloatingInstances, DerivedLogarithmsStayAccurate) {
  using F = Floating<double>;
  // 1 + 1e-20 is exactly 1 in double, so computing log(1 + x) directly would return 0.
  EXPECT_EQ(F::log1p(1e-20), 1e-20);
  EXPECT_EQ(F::expm1(1e-20), 1e-20);
  // exp(1000) is infinite in double, so the result has to come from a form that avoids it; for
  // large x it is x + exp(-x), nearly x.
  EXPECT_EQ(F::log1pexp(1000.0), 1000.0);  // no overflow
  EXPECT_NEAR(F::log1pexp(0.0), std::log(2.0), 1e-15);
  EXPECT_NEAR(F::log1pexp(30.0), 30.0 + std::exp(-30.0), 1e-12);
  EXPECT_NEAR(F::log1mexp(-1e-20), std::log(1e-20), 1e-12);  // 1 - e^x loses every digit here
  EXPECT_NEAR(F::log1mexp(-5.0), std::log(1 - std::exp(-5.0)), 1e-15);
  EXPECT_EQ(F::logBase(2.0, 1024.0), 10.0);
  EXPECT_EQ(F::pow(2.0, 10.0), 1024.0);
  EXPECT_DOUBLE_EQ(F::pi(), std::acos(-1.0));
  EXPECT_FLOAT_EQ(Floating<float>::pi(), 3.14159265f);
}

// ---- Complex ----

TEST(ComplexInstances, ArithmeticAndScaledDivision) {
  using C = Complex<double>;
  EXPECT_EQ(Num<C>::times(C{1, 2}, C{3, -1}), (C{5, 5}));
  EXPECT_EQ(Num<C>::abs(C{3, 4}), (C{5, 0}));
  EXPECT_EQ(Num<C>::signum(C{3, 4}), (C{0.6, 0.8}));
  // Dividing by the magnitude would give NaN here, so zero needs a case of its own.
  EXPECT_EQ(Num<C>::signum(C{0, 0}), (C{0, 0}));
  EXPECT_EQ(Fractional<C>::divide(C{5, 5}, C{3, -1}), (C{1, 2}));
  // The textbook formula divides by c^2 + d^2, which overflows to infinity for these operands and
  // would end in NaN.
  C big = Fractional<C>::divide(C{1e300, 1e300}, C{1e300, 1e300});
  EXPECT_EQ(big, (C{1, 0}));  // no overflow in the squares
  EXPECT_EQ(Fractional<C>::fromRational(Rational(Integer(1), Integer(2))), (C{0.5, 0}));
}

// ---- Bits ----

template <class T>
class BitsLaws : public ::testing::Test {};
using BitsTypes = ::testing::Types<std::int8_t, std::uint8_t, std::int32_t, Word, Int, Integer>;
TYPED_TEST_SUITE(BitsLaws, BitsTypes);

TYPED_TEST(BitsLaws, SingleBitOperationsAgree) {
  using T = TypeParam;
  using B = Bits<T>;
  const T values[] = {Num<T>::fromInteger(Integer(0)), Num<T>::fromInteger(Integer(1)), Num<T>::fromInteger(Integer(-1)),
                      Num<T>::fromInteger(Integer(0x5a)), Num<T>::fromInteger(Integer(-100))};
  for (const T& x : values) {
    // The positions stay below bit 7, the sign bit of int8_t, so one list suits the narrowest type
    // too.
    for (Int i : {0, 1, 3, 6}) {
      EXPECT_TRUE(B::testBit(B::setBit(x, i), i));
      EXPECT_FALSE(B::testBit(B::clearBit(x, i), i));
      EXPECT_EQ(B::testBit(B::complementBit(x, i), i), !B::testBit(x, i));
      // Only the lowest bit of x is moved, so nothing drops off the top or reaches the sign bit,
      // and the right shift brings it back unchanged.
      EXPECT_EQ(B::shiftR(B::shiftL(B::and_(x, Num<T>::fromInteger(Integer(1))), i), i), B::and_(x, Num<T>::fromInteger(Integer(1))));
      EXPECT_EQ(B::shift(x, -i), B::shiftR(x, i));
      EXPECT_EQ(B::rotate(B::rotate(x, i), -i), x);
    }
    EXPECT_EQ(B::xor_(x, x), B::zeroBits());
    // All bits set is -1 in two's complement, and for unsigned types fromInteger(-1) wraps to
    // their largest value.
    EXPECT_EQ(B::or_(x, B::complement(x)), Num<T>::fromInteger(Integer(-1)));
  }
}

// In C++ a built-in shift by the width or more, or by a negative count, is undefined, so the
// instances have to treat those counts themselves. Left shifts then give 0, and right shifts of
// negative values fill with the sign.
TEST(BitsInstances, ShiftsBeyondTheWidthAndRotations) {
  EXPECT_EQ(Bits<std::int8_t>::shiftL(1, 8), 0);
  EXPECT_EQ(Bits<std::int8_t>::shiftR(-3, 100), -1);
  EXPECT_EQ(Bits<std::uint8_t>::shiftR(0x80, 8), 0);
  EXPECT_EQ(Bits<Int>::shiftL(1, 64), 0);
  // Rotation counts are taken modulo the width: 65 acts as 1, and the top bit comes round to the
  // bottom.
  EXPECT_EQ(Bits<Word>::rotateL(0x8000000000000001ULL, 65), 0x3ULL);
  EXPECT_EQ(Bits<std::uint8_t>::rotate(0x81, -1), 0xc0);
  EXPECT_EQ(Bits<std::uint8_t>::rotateR(0x81, 9), 0xc0);
  EXPECT_EQ(arithKind([] { (void)Bits<Int>::shiftL(1, -1); }), ArithException::Overflow);
  EXPECT_EQ(Bits<std::int16_t>::popCount(-1), 16);
  EXPECT_EQ(Bits<std::int16_t>::bitSizeMaybe(0), std::optional<Int>(16));
  EXPECT_TRUE(Bits<std::int16_t>::isSigned(0));
  EXPECT_FALSE(Bits<std::uint16_t>::isSigned(0));
  EXPECT_EQ(FiniteBits<std::uint16_t>::countLeadingZeros(1), 15);
  EXPECT_EQ(FiniteBits<std::int32_t>::countTrailingZeros(0), 32);
  EXPECT_EQ(FiniteBits<std::int32_t>::finiteBitSize(0), 32);
}

TEST(BitsInstances, BigIntegersAndNaturals) {
  EXPECT_EQ(Bits<Integer>::bit(100), pow(Integer(2), 100));
  // The shift rounds down, as division by two with div does: -2.5 becomes -3.
  EXPECT_EQ(Bits<Integer>::shiftR(Integer(-5), 1), Integer(-3));
  // Without a width there is no end to wrap around, so rotating is just shifting.
  EXPECT_EQ(Bits<Integer>::rotate(Integer(3), 70), shiftL(Integer(3), 70));
  // A negative number has endlessly many one bits in two's complement, so the count is that of its
  // absolute value, negated: 7 has three ones.
  EXPECT_EQ(Bits<Integer>::popCount(Integer(-7)), -3);
  EXPECT_EQ(Bits<Integer>::bitSizeMaybe(Integer(1)), std::nullopt);
  EXPECT_THROW((void)Bits<Integer>::bitSize(Integer(1)), ErrorCall);
  EXPECT_EQ(Bits<Natural>::clearBit(Natural(7), 1), Natural(5));
  EXPECT_EQ(Bits<Natural>::setBit(Natural(0), 65), Natural(pow(Integer(2), 65)));
  // The complement would need endlessly many leading ones, which no natural has.
  EXPECT_THROW((void)Bits<Natural>::complement(Natural(1)), ErrorCall);
  EXPECT_FALSE(Bits<Natural>::isSigned(Natural(0)));
}

// ---- IsString and the data-reflection casts ----

TEST(IsStringInstances, StringsAndTexts) {
  EXPECT_EQ(fromString<String>(U"abc"), String(U"abc"));
  EXPECT_EQ(fromString<Text>(U"h\u00e9"), pack(U"h\u00e9"));
}

// Whatever the argument, apply yields Int, so the casts below return an optional Int that can be
// compared directly.
struct ConstInt {
  template <class A>
  using apply = Int;
};
TEST(DataCast, AbsentByDefault) {
  auto f = [](auto) -> Int { return 1; };
  EXPECT_EQ((dataCast1<Int, VectorTag, ConstInt>(f)), std::nullopt);
  EXPECT_EQ((dataCast2<Rational, Pair2Tag, ConstInt>(f)), std::nullopt);
  // The default stays empty even when the tag matches the type's own constructor; only gcast1,
  // called directly below, makes that comparison.
  EXPECT_EQ((Data<std::vector<Int>>::dataCast1<VectorTag, ConstInt>(f)), std::nullopt);
  // The cast helper itself compares the constructors.
  EXPECT_EQ((gcast1<std::vector<Int>, VectorTag, ConstInt, Int>(f)), std::optional<Int>(1));
  EXPECT_EQ((gcast1<std::vector<Int>, MaybeTag, ConstInt, Int>(f)), std::nullopt);
}

}  // namespace
