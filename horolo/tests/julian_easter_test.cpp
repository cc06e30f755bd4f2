// The Julian calendar and the two Easter rules.
#include <gtest/gtest.h>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;
using T = std::tuple<Integer, Int, Int>;

// Checks the Julian calendar and both Easter rules by turning dates of either calendar into a Day,
// so that a Julian result can be compared directly with a Gregorian one. The Julian tests cover
// conversion, day of year, validation and month arithmetic, and end in a sweep that adds
// differences back. The Easter tests compare both rules and their full moons with fixed dates,
// then check only weekday and month for far years.
Day jul(Int y, Int m, Int d) { return fromJulian(Integer(y), m, d); }

TEST(Julian, AgreesWithTheGregorianDatesOfTheSameDay) {
  // Day 0 is 17 November 1858 in the Gregorian calendar, which was then twelve days ahead of the
  // Julian one.
  EXPECT_EQ(toJulian(mjd(0)), T(Integer(1858), 11, 5));
  EXPECT_EQ(toJulian(greg(1582, 10, 15)), T(Integer(1582), 10, 5));
  EXPECT_EQ(toJulian(greg(1900, 3, 13)), T(Integer(1900), 2, 29));
  EXPECT_EQ(toJulian(greg(2024, 3, 14)), T(Integer(2024), 3, 1));
  EXPECT_EQ(showJulian(greg(2024, 3, 14)), U"2024-03-01");
  // Building a date this way clips an impossible day: 30 February 1900 becomes the 29th, which
  // exists only in the Julian calendar.
  EXPECT_EQ(JulianYearMonthDay(Integer(1900), 2, 30), greg(1900, 3, 13));
  EXPECT_EQ(matchJulianYearMonthDay(greg(1900, 3, 13)), T(Integer(1900), 2, 29));
}

TEST(Julian, YearAndDayOfYear) {
  EXPECT_EQ(toJulianYearAndDay(mjd(-678577)), std::make_pair(Integer(1), Int{1}));
  // The day before 1 January of year 1 is day 366 of year 0, so the count has a year zero and it
  // is a leap year.
  EXPECT_EQ(toJulianYearAndDay(mjd(-678578)), std::make_pair(Integer(0), Int{366}));
  EXPECT_EQ(fromJulianYearAndDay(Integer(1858), 309), mjd(0));
  // The plain constructor clips the day of the year into range, 0 to 1 and 400 to 365, while the
  // Valid variant below returns nothing.
  EXPECT_EQ(fromJulianYearAndDay(Integer(2023), 0), jul(2023, 1, 1));
  EXPECT_EQ(fromJulianYearAndDay(Integer(2023), 400), jul(2023, 12, 31));
  EXPECT_EQ(fromJulianYearAndDayValid(Integer(2023), 366), std::nullopt);
  EXPECT_EQ(fromJulianYearAndDayValid(Integer(2024), 366), jul(2024, 12, 31));
  EXPECT_EQ(showJulianYearAndDay(mjd(0)), U"1858-309");
  EXPECT_EQ(showJulianYearAndDay(mjd(-678578)), U"0000-366");
  // Divisibility by four is the whole rule, so 1900, zero and negative multiples are leap years
  // too.
  for (Int y : {-4, 0, 1900, 2024}) EXPECT_TRUE(isJulianLeapYear(Integer(y))) << y;
  for (Int y : {-1, 1, 2023}) EXPECT_FALSE(isJulianLeapYear(Integer(y))) << y;
}

TEST(Julian, ValidationUsesTheJulianLeapRule) {
  EXPECT_EQ(fromJulianValid(Integer(1900), 2, 29), greg(1900, 3, 13));
  EXPECT_EQ(fromGregorianValid(Integer(1900), 2, 29), std::nullopt);
  EXPECT_EQ(fromJulianValid(Integer(1901), 2, 29), std::nullopt);
  EXPECT_EQ(julianMonthLength(Integer(1900), 2), 29);
}

TEST(Julian, MonthArithmeticAndDifferences) {
  EXPECT_EQ(addJulianMonthsClip(Integer(1), jul(1900, 1, 31)), jul(1900, 2, 29));
  // One month after 31 January is 31 February. Clipping stops at the 29th, while rolling over
  // carries the two extra days to 2 March.
  EXPECT_EQ(addJulianMonthsRollOver(Integer(1), jul(1900, 1, 31)), jul(1900, 3, 2));
  EXPECT_EQ(addJulianYearsClip(Integer(1), jul(1900, 2, 29)), jul(1901, 2, 28));
  EXPECT_EQ(addJulianYearsRollOver(Integer(1), jul(1900, 2, 29)), jul(1901, 3, 1));
  // Rolling over from 31 January lands on 2 March, so 1 March is one month less one day. Clipping
  // lands on 29 February and needs one day more.
  CalendarDiffDays d{Integer(1), Integer(-1)};
  EXPECT_EQ(diffJulianDurationRollOver(jul(1900, 3, 1), jul(1900, 1, 31)), d);
  EXPECT_EQ(diffJulianDurationClip(jul(1900, 3, 1), jul(1900, 1, 31)), (CalendarDiffDays{Integer(1), Integer(1)}));
  EXPECT_EQ(addJulianDurationRollOver(d, jul(1900, 1, 31)), jul(1900, 3, 1));
  EXPECT_EQ(addJulianDurationClip(CalendarDiffDays{Integer(1), Integer(1)}, jul(1900, 1, 31)), jul(1900, 3, 1));
  // A difference added to its starting day must give the other day back. The second check swaps
  // the operands, so it covers backward differences.
  for (Int n = -700000; n < 100000; n += 997)
    for (Int k : {0, 31, 400, 3000}) {
      Day p = mjd(n + k), q = mjd(n);
      ASSERT_EQ(addJulianDurationClip(diffJulianDurationClip(p, q), q), p);
      ASSERT_EQ(addJulianDurationRollOver(diffJulianDurationRollOver(q, p), p), q);
    }
}

TEST(Easter, TheListedYears) {
  // Each pair is a month and a day in the Gregorian calendar, for the Orthodox dates as well.
  struct Case { Int year; Int ge[2]; Int oe[2]; Int gm[2]; Int om[2]; };
  const Case cases[] = {
      {1818, {3, 22}, {4, 26}, {3, 21}, {4, 24}}, {1961, {4, 2}, {4, 9}, {3, 31}, {4, 4}},
      {2000, {4, 23}, {4, 30}, {4, 18}, {4, 23}}, {2019, {4, 21}, {4, 28}, {4, 18}, {4, 23}},
      {2024, {3, 31}, {5, 5}, {3, 25}, {4, 28}},  {2025, {4, 20}, {4, 20}, {4, 13}, {4, 17}},
      {2285, {3, 22}, {4, 26}, {3, 21}, {4, 25}},
  };
  for (const Case& c : cases) {
    Integer y(c.year);
    EXPECT_EQ(gregorianEaster(y), greg(c.year, c.ge[0], c.ge[1])) << c.year;
    EXPECT_EQ(orthodoxEaster(y), greg(c.year, c.oe[0], c.oe[1])) << c.year;
    EXPECT_EQ(gregorianPaschalMoon(y), greg(c.year, c.gm[0], c.gm[1])) << c.year;
    EXPECT_EQ(orthodoxPaschalMoon(y), greg(c.year, c.om[0], c.om[1])) << c.year;
    EXPECT_EQ(dayOfWeek(gregorianEaster(y)), Sunday);
  }
}

TEST(Easter, SundayAfterIsStrictlyAfter) {
  EXPECT_EQ(sundayAfter(greg(2024, 3, 30)), greg(2024, 3, 31));  // a Saturday
  EXPECT_EQ(sundayAfter(greg(2024, 3, 31)), greg(2024, 4, 7));   // a Sunday
  EXPECT_EQ(sundayAfter(greg(2024, 4, 1)), greg(2024, 4, 7));
  // Orthodox 2000: the full moon falls on Sunday 23 April, Easter is the Sunday after.
  EXPECT_EQ(dayOfWeek(orthodoxPaschalMoon(Integer(2000))), Sunday);
}

TEST(Easter, NegativeAndFarYearsGiveSundaysInSpring) {
  for (Int y : {-500, -1, 0, 1, 4000, 100000}) {
    for (Day e : {gregorianEaster(Integer(y)), orthodoxEaster(Integer(y))}) {
      EXPECT_EQ(dayOfWeek(e), Sunday) << y;
      auto [yy, m, d] = toGregorian(e);
      (void)d;
      // The window leaves room for the Orthodox date, which moves later in the Gregorian year as
      // the calendars drift apart: 13 days after February 1900, 28 after February 4000.
      EXPECT_TRUE(m >= 3 && m <= 6) << y << " " << utf8(showGregorian(e));
    }
  }
}

}  // namespace
}  // namespace horolo
