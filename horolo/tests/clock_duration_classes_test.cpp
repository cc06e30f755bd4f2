// The numeric classes of the durations: generic code over Num and Fractional.
#include <gtest/gtest.h>

#include <horolo/Data/Time/Clock.hpp>
#include <platform/Numeric/Classes.hpp>

namespace {
using horolo::DiffTime;
using horolo::NominalDiffTime;
using platform::Integer;
using platform::Rational;

// Uses only operations of the numeric classes, so one body serves both duration types.
template <platform::FractionalInstance T>
T thirdOfSum(const T& a, const T& b) {
  return platform::Fractional<T>::divide(platform::Num<T>::plus(a, b), platform::Num<T>::fromInteger(Integer(3)));
}

TEST(DurationClasses, GenericArithmeticRoundsDownToAPicosecond) {
  NominalDiffTime r = thirdOfSum(NominalDiffTime::fromInteger(1), NominalDiffTime::fromInteger(0));
  EXPECT_EQ(r.picoseconds(), Integer(333333333333));
  // A third of -10^12 picoseconds lies between -333333333334 and -333333333333. Rounding down
  // takes the lower one, while truncation would take the upper.
  DiffTime neg = thirdOfSum(DiffTime::fromInteger(-1), DiffTime::fromInteger(0));
  EXPECT_EQ(neg.picoseconds(), Integer(-333333333334));
  EXPECT_EQ(platform::toRational(DiffTime::fromPicoseconds(Integer(500000000000))), Rational(Integer(1), Integer(2)));
  EXPECT_EQ(platform::realToFrac<NominalDiffTime>(DiffTime::fromInteger(2)), NominalDiffTime::fromInteger(2));
}

TEST(DurationClasses, RoundingHalvesToEven) {
  using R = platform::RealFrac<NominalDiffTime>;
  // Both values are ties: -2.5 goes to -2 and -3.5 to -4. Rounding halves up would fail the second
  // check, rounding them away from zero the first.
  EXPECT_EQ(R::round(NominalDiffTime::fromPicoseconds(Integer(-2500000000000))), Integer(-2));
  EXPECT_EQ(R::round(NominalDiffTime::fromPicoseconds(Integer(-3500000000000))), Integer(-4));
  // The whole part is cut toward zero, so -1.25 s splits into -1 and -0.25 s.
  auto [n, f] = R::properFraction<platform::Int>(NominalDiffTime::fromPicoseconds(Integer(-1250000000000)));
  EXPECT_EQ(n, -1);
  EXPECT_EQ(f.picoseconds(), Integer(-250000000000));
  EXPECT_EQ(platform::Num<DiffTime>::signum(DiffTime::fromInteger(-7)), DiffTime::fromInteger(-1));
}

}  // namespace
