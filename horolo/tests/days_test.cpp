// Day arithmetic, the generic period operations, and the padding, clipping and division
// helpers.
#include <gtest/gtest.h>

#include <limits>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;
constexpr Int kMin = std::numeric_limits<Int>::min();
constexpr Int kMax = std::numeric_limits<Int>::max();

TEST(Day, ArithmeticIsOnTheDayNumber) {
  Day d = mjd(60000);
  EXPECT_EQ(addDays(Integer(0), d), d);
  EXPECT_EQ(addDays(Integer(-1), mjd(0)), mjd(-1));
  EXPECT_EQ(diffDays(mjd(10), mjd(3)), Integer(7));
  EXPECT_EQ(diffDays(mjd(3), mjd(10)), Integer(-7));
  EXPECT_LT(mjd(-5), mjd(2));
}

}  // namespace

// A test period: an arbitrary run of days, to reach the 64-bit edges of the period length.
struct Span {
  // Both ends are included, so equal ends mean one day and a last day before the first means an
  // empty period.
  Integer first, last;
  friend bool operator==(const Span&, const Span&) = default;
  friend auto operator<=>(const Span& a, const Span& b) {
    if (auto c = a.first <=> b.first; c != 0) return c;
    return a.last <=> b.last;
  }
};
// A specialization must be declared in the namespace of its template, which is why the unnamed
// namespace is closed before Span and reopened after it.
template <>
struct DayPeriod<Span> {
  static Day periodFirstDay(const Span& s) { return ModifiedJulianDay(s.first); }
  static Day periodLastDay(const Span& s) { return ModifiedJulianDay(s.last); }
  // A day does not tell which run it came from, so it maps to the run holding just itself.
  static Span dayPeriod(const Day& d) { return {d.toModifiedJulianDay, d.toModifiedJulianDay}; }
};

namespace {

TEST(DayPeriod, ADayIsAPeriodOfOneDay) {
  Day d = mjd(12345);
  EXPECT_EQ(periodLength(d), 1);
  // Positions within a period count from 1, so a day is position 1 of itself.
  EXPECT_EQ(periodFromDay<Day>(d), std::make_pair(d, Int{1}));
  EXPECT_EQ(periodToDay(d, 1), d);
  // periodToDay does no range check and simply counts on from the first day, so position 0 is the
  // day before; periodToDayValid turns the same position away.
  EXPECT_EQ(periodToDay(d, 0), mjd(12344));
  EXPECT_EQ(periodToDayValid(d, 1), d);
  EXPECT_EQ(periodToDayValid(d, 0), std::nullopt);
  EXPECT_EQ(periodToDayValid(d, 2), std::nullopt);
  EXPECT_EQ(periodAllDays(d).toVector(), std::vector<Day>{d});
}

TEST(DayPeriod, AllDaysAreProducedOnDemand) {
  EXPECT_TRUE(periodAllDays(Span{Integer(5), Integer(4)}).null());
  std::vector<Day> three = periodAllDays(Span{Integer(-1), Integer(1)}).toVector();
  EXPECT_EQ(three, (std::vector<Day>{mjd(-1), mjd(0), mjd(1)}));
  // A period far longer than memory: only the days taken are made.
  std::vector<Day> first = periodAllDays(Span{Integer(0), pow2(100)}).take(2).toVector();
  EXPECT_EQ(first, (std::vector<Day>{mjd(0), mjd(1)}));
  // A plain Integer acts as a year here, and 2024 is a leap year.
  EXPECT_EQ(periodAllDays(Integer(2024)).length(), 366);
}

TEST(DayPeriod, LengthWrapsTo64BitsAndStopsAtTheLargest) {
  EXPECT_EQ(periodLength(Span{Integer(0), Integer(6)}), 7);
  EXPECT_EQ(periodLength(Span{Integer(0), Integer(-1)}), 0);
  // The difference of the ends is reduced to 64 bits before 1 is added: 2^64 + 4 wraps to 4,
  // giving 5.
  EXPECT_EQ(periodLength(Span{Integer(0), pow2(64) + Integer(4)}), 5);
  // Adding the 1 is checked, not wrapped. A difference of kMax has no successor and raises an
  // error, while kMax - 1 still gives kMax.
  EXPECT_THROW(periodLength(Span{Integer(0), Integer(kMax)}), platform::ErrorCall);
  EXPECT_EQ(periodLength(Span{Integer(0), Integer(kMax - 1)}), kMax);
  // The offset from the first day is the position minus 1, which does not exist for kMin.
  EXPECT_THROW(periodToDay(mjd(0), kMin), platform::ErrorCall);
  // Position 367 of a 366-day year runs on into the next year.
  EXPECT_EQ(periodToDay(Integer(2024), 367), greg(2025, 1, 1));
}

TEST(ShowPadded, PadsOnTheLeftAndNeverCuts) {
  struct Case { PadOption pad; const char32_t* in; const char32_t* out; };
  // The width is a minimum: longer text comes back whole, and a width of zero or less adds
  // nothing.
  const Case cases[] = {
      {Pad(3, U'x'), U"abcd", U"abcd"}, {Pad(0, U'0'), U"", U""}, {Pad(-2, U'0'), U"7", U"7"},
      {NoPad, U"7", U"7"},              {Pad(5, U'*'), U"ab", U"***ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(showPadded(c.pad, c.in), c.out) << utf8(c.in);
}

TEST(ShowPadded, NumbersKeepTheSignBeforeThePad) {
  EXPECT_EQ(showPaddedNum(Pad(2, U'0'), Int{0}), U"00");
  // The pad goes between the sign and the digits, and the width counts digits only: width 3 turns
  // 12 into one space and 12, with the minus in front.
  EXPECT_EQ(showPaddedNum(Pad(3, U' '), Int{-12}), U"- 12");
  EXPECT_EQ(showPaddedNum(NoPad, Int{-12}), U"-12");
  EXPECT_EQ(showPaddedNum(Pad(4, U'0'), Int{-5}), U"-0005");
  EXPECT_EQ(showPaddedNum(Pad(4, U' '), Integer(-5)), U"-   5");
  EXPECT_EQ(show2(Int{7}), U"07");
  EXPECT_EQ(show4(Int{-7}), U"-0007");
  EXPECT_EQ(show2(Int{123}), U"123");
  EXPECT_EQ(show3(Integer(9)), U"009");
}

TEST(ShowPadded, SmallestMachineIntegerIsWrittenPlainly) {
  // The magnitude of kMin does not fit Int, so this one value is written without padding even at
  // width 25. The same number as an Integer is padded, with 6 zeros before its 19 digits.
  EXPECT_EQ(showPaddedNum(Pad(25, U'0'), kMin), U"-9223372036854775808");
  EXPECT_EQ(showPaddedNum(NoPad, kMin), U"-9223372036854775808");
  EXPECT_EQ(showPaddedNum(Pad(25, U'0'), Integer(kMin)), U"-0000009223372036854775808");
  Integer big = pow2(70) * Integer(-1);
  EXPECT_EQ(showPaddedNum(Pad(25, U'0'), big), U"-0001180591620717411303424");
  EXPECT_EQ(show4(pow2(70)), U"1180591620717411303424");
}

TEST(Clip, BoundsAndValidity) {
  EXPECT_EQ(clip<Int>(1, 12, 0), 1);
  EXPECT_EQ(clip<Int>(1, 12, 13), 12);
  EXPECT_EQ(clip<Int>(1, 12, 7), 7);
  EXPECT_EQ(clip<Int>(5, 1, 3), 5);  // reversed bounds: the first test wins
  // Where clip moves a value to the nearest bound, clipValid gives no result; both bounds
  // themselves are accepted.
  EXPECT_EQ(clipValid<Int>(1, 12, 0), std::nullopt);
  EXPECT_EQ(clipValid<Int>(1, 12, 13), std::nullopt);
  EXPECT_EQ(clipValid<Int>(1, 12, 12), 12);
}

TEST(QuotBy, TruncatesTowardZeroWithTheDivisorFirst) {
  struct Case { Int d, n, q, r; };
  // The remainder is the dividend minus quotient times divisor, so it takes the dividend's sign:
  // -90 by 60 is -1 with -90 + 60 = -30 left.
  const Case cases[] = {{60, -90, -1, -30}, {2, -7, -3, -1}, {7, 7, 1, 0}, {7, -1, 0, -1}, {-3, 10, -3, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(quotBy(c.d, c.n), c.q) << c.d << " " << c.n;
    EXPECT_EQ(remBy(c.d, c.n), c.r) << c.d << " " << c.n;
    EXPECT_EQ(quotRemBy(c.d, c.n), std::make_pair(c.q, c.r));
    EXPECT_EQ(quotBy(Integer(c.d), Integer(c.n)), Integer(c.q));
    EXPECT_EQ(remBy(Integer(c.d), Integer(c.n)), Integer(c.r));
  }
  EXPECT_EQ(quotBy(Int{-1}, kMin), kMin);  // wraps on conversion back to 64 bits
  // The plain C++ expression kMin % -1 is undefined because its quotient does not fit, so the
  // result 0 cannot come from the bare operator on Int.
  EXPECT_EQ(remBy(Int{-1}, kMin), 0);
}

TEST(QuotBy, ZeroDivisorIsTheZeroDenominatorError) {
  try {
    quotBy(Int{0}, Int{5});
    FAIL();
  } catch (const platform::ArithException& e) {
    // The kind matters as well as the type: division is reported as a ratio with a zero
    // denominator, for all the number types tried here.
    EXPECT_EQ(e.kind(), platform::ArithException::RatioZeroDenominator);
  }
  EXPECT_THROW(remBy(Integer(0), Integer(5)), platform::ArithException);
}

TEST(QuotBy, FixedPointAndRationalValues) {
  using platform::Pico;
  using platform::Rational;
  Pico minute = Pico::fromInteger(Integer(60)), back = Pico::fromInteger(Integer(-90));
  EXPECT_EQ(quotBy(minute, back), Integer(-1));
  EXPECT_EQ(remBy(minute, back), Pico::fromInteger(Integer(-30)));
  // fromUnits counts picoseconds, so this is half a second divided by one picosecond.
  Pico tiny = Pico::fromUnits(Integer(1)), half = Pico::fromUnits(Integer(500'000'000'000));
  EXPECT_EQ(quotBy(tiny, half), Integer(500'000'000'000));
  // -1.25 / 0.5 is -2.5, cut to -2, and -1.25 + 1 leaves -0.25. The quotient is an Integer while
  // the remainder keeps the operand type.
  EXPECT_EQ(quotRemBy(half, Pico::fromUnits(Integer(-1'250'000'000'000))),
            std::make_pair(Integer(-2), Pico::fromUnits(Integer(-250'000'000'000))));
  EXPECT_THROW(quotBy(Pico(), minute), platform::ArithException);
  EXPECT_EQ(quotBy(Rational(Integer(1), Integer(3)), Rational(Integer(-7), Integer(3))), Integer(-7));
  // -3.5 / 2 is -1.75, cut to -1, which leaves -3.5 + 2 = -1.5.
  EXPECT_EQ(remBy(Rational(Integer(2)), Rational(Integer(-7), Integer(2))), Rational(Integer(-3), Integer(2)));
  EXPECT_THROW(quotBy(Rational(), Rational(Integer(1))), platform::ArithException);
}

TEST(Show2Fixed, TwoIntegerDigitsAndNoTrailingZeros) {
  struct Case { Int units; const char32_t* text; };
  // A value below 10 gets one 0 in front of its plain text, and 10 itself gets none. The test is
  // on the value, not on the number of digits, so -0.5 also gets the 0, ahead of its sign.
  const Case cases[] = {
      {5'000'000'000'000, U"05"},       {5'250'000'000'000, U"05.25"},     {12'000'000'000'000, U"12"},
      {500'000'000'000, U"00.5"},       {9'999'999'999'999, U"09.999999999999"},
      {10'000'000'000'000, U"10"},      {-500'000'000'000, U"0-0.5"},      {0, U"00"},
  };
  for (const Case& c : cases) EXPECT_EQ(show2Fixed(platform::Pico::fromUnits(Integer(c.units))), c.text) << c.units;
}

TEST(Div100, FloorsAndModTakesTheDivisorsSign) {
  EXPECT_EQ(mod100(Int{-1}), 99);
  EXPECT_EQ(div100(Int{-1}), -1);
  EXPECT_EQ(mod100(Int{-101}), 99);
  // Rounding down gives -101 = -2 * 100 + 99, so the remainder stays between 0 and 99 for negative
  // input.
  EXPECT_EQ(div100(Int{-101}), -2);
  EXPECT_EQ(mod100(Integer(-101)), Integer(99));
  EXPECT_EQ(div100(Integer(-101)), Integer(-2));
  // A value beyond 64 bits has to agree with the general floor division.
  EXPECT_EQ(div100(pow2(80) * Integer(-1)), div(pow2(80) * Integer(-1), Integer(100)));
}

}  // namespace
}  // namespace horolo
