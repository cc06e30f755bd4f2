// Ordinal dates, month tables and the Gregorian calendar, including the paths taken for
// day numbers and years beyond 64 bits.
#include <gtest/gtest.h>

#include <random>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;

// Both directions go through one table, so an entry must hold as a day number and as a year with
// its day of the year. Day -678575 is 1 January of year 1, which makes -678576 day 366 of year 0,
// a leap year, and 365 days earlier is day 1 of that year.
TEST(OrdinalDate, CycleBoundariesAndYearZero) {
  struct Case { Int day; Int year; Int yd; };
  // 51909 ends a 400-year cycle: 51909 + 678575 + 1 = 730485 = 5 * 146097 days since year 1 began.
  // That last day is where dividing by century or four-year lengths can overshoot into a year that
  // does not exist. 53370 lies 1461 days later and ends a four-year group in the same way.
  const Case cases[] = {
      {0, 1858, 321},      {-678576, 0, 366},  {-678575, 1, 1},   {-678576 - 365, 0, 1},
      {51909, 2000, 366},  {53370, 2004, 366}, {-678942, -1, 365}, {-679307, -2, 365},
      {2973484, 10000, 1}, {-146097 * 3 - 678575, -1199, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toOrdinalDate(mjd(c.day)), std::make_pair(Integer(c.year), c.yd)) << c.day;
    EXPECT_EQ(fromOrdinalDate(Integer(c.year), c.yd), mjd(c.day)) << c.day;
  }
}

// The plain constructor clips the day into 1..365 or 1..366 for the given year, while the Valid
// form gives nullopt for the same input. Day 60 of 2024 is 31 + 29, so 29 February, and 1 March is
// therefore 61.
TEST(OrdinalDate, ClipsAndValidates) {
  EXPECT_EQ(fromOrdinalDate(Integer(2023), 366), greg(2023, 12, 31));
  EXPECT_EQ(fromOrdinalDate(Integer(2023), 0), greg(2023, 1, 1));
  EXPECT_EQ(fromOrdinalDateValid(Integer(2023), 366), std::nullopt);
  EXPECT_EQ(fromOrdinalDateValid(Integer(2024), 0), std::nullopt);
  EXPECT_EQ(fromOrdinalDateValid(Integer(2024), 366), greg(2024, 12, 31));
  EXPECT_EQ(YearDay(Integer(2024), 60), greg(2024, 2, 29));
  EXPECT_EQ(matchYearDay(greg(2024, 3, 1)), std::make_pair(Integer(2024), Int{61}));
}

// Year 0 and negative years follow the same divisibility rule as positive ones: -400 is a multiple
// of 400 and so leap, -100 is a multiple of 100 only and so common. A remainder taken on a
// negative year must still compare correctly with zero.
TEST(OrdinalDate, LeapYearRule) {
  for (Int y : {2000, 0, -400, -4, 2024, 1996}) EXPECT_TRUE(isLeapYear(Integer(y))) << y;
  for (Int y : {1900, -100, -1, 2023, 2100}) EXPECT_FALSE(isLeapYear(Integer(y))) << y;
}

// The minus sign stands outside the four-digit padding, so year -5 prints as -0005. The day is
// padded to three digits, and a year of five digits is kept whole.
TEST(OrdinalDate, PrintsYearWithAtLeastFourDigits) {
  EXPECT_EQ(showOrdinalDate(mjd(0)), U"1858-321");
  EXPECT_EQ(showOrdinalDate(fromOrdinalDate(Integer(5), 1)), U"0005-001");
  EXPECT_EQ(showOrdinalDate(fromOrdinalDate(Integer(-5), 17)), U"-0005-017");
  EXPECT_EQ(showOrdinalDate(fromOrdinalDate(Integer(12345), 200)), U"12345-200");
}

// The two week systems number days differently: Monday weeks use 1..7 with Sunday as 7, Sunday
// weeks use 0..6 with Sunday as 0. Day 0 is a Wednesday, hence 3 in both.
TEST(OrdinalDate, MondayAndSundayWeeks) {
  EXPECT_EQ(mondayStartWeek(mjd(0)).second, 3);
  EXPECT_EQ(sundayStartWeek(mjd(0)).second, 3);
  EXPECT_EQ(mondayStartWeek(greg(2024, 1, 1)), std::make_pair(Int{1}, Int{1}));
  // Days before the year's first Sunday fall in week 0. 1 January 2024 is a Monday, so it opens
  // Monday week 1 but still lies in Sunday week 0, and 7 January starts Sunday week 1.
  EXPECT_EQ(sundayStartWeek(greg(2024, 1, 1)), std::make_pair(Int{0}, Int{1}));
  EXPECT_EQ(sundayStartWeek(greg(2024, 1, 7)), std::make_pair(Int{1}, Int{0}));
  EXPECT_EQ(mondayStartWeek(greg(2023, 12, 31)), std::make_pair(Int{52}, Int{7}));
  // The unchecked form may leave the year: week 0 of 2024 is the week before Monday 1 January, so
  // its Monday is 25 December 2023. The Valid form refuses that date because it lies outside 2024.
  EXPECT_EQ(fromMondayStartWeek(Integer(2024), 0, 1), greg(2023, 12, 25));
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2024), 0, 1), std::nullopt);
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2024), 1, 8), std::nullopt);
  // Monday of week 53 is 1 January plus 52 * 7 = 364 days, which is 30 December 2024. Tuesday is
  // then the last day of the year, and Wednesday already belongs to 2025.
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2024), 53, 2), greg(2024, 12, 31));
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2024), 53, 3), std::nullopt);
  EXPECT_EQ(fromSundayStartWeekValid(Integer(2024), 0, 0), std::nullopt);
  EXPECT_EQ(fromSundayStartWeekValid(Integer(2024), 0, 1), greg(2024, 1, 1));
  EXPECT_EQ(fromSundayStartWeek(Integer(2024), 0, 0), greg(2023, 12, 31));
  // Extreme week numbers wrap in 64 bits instead of overflowing.
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2024), std::numeric_limits<Int>::min(), 1), std::nullopt);
}

TEST(OrdinalDate, WeeksInvertOverManyYears) {
  // A stride of 37 moves the weekday on by two, since 37 mod 7 is 2, so all seven weekdays come up
  // in turn. The range runs from before year 0 to after 2100.
  for (Int n = -800000; n < 100000; n += 37) {
    Day d = mjd(n);
    // The week functions return only week and weekday, so the year has to come from the ordinal
    // date. That is the right year even in week 0, because these weeks never borrow days from a
    // neighbouring year.
    Integer y = toOrdinalDate(d).first;
    auto [mw, md] = mondayStartWeek(d);
    auto [sw, sd] = sundayStartWeek(d);
    ASSERT_EQ(fromMondayStartWeekValid(y, mw, md), d) << n;
    ASSERT_EQ(fromSundayStartWeekValid(y, sw, sd), d) << n;
  }
}

// Month numbers outside 1..12 clip to January or December, so months 0 and 13 both have 31 days.
TEST(MonthDay, TablesAndClipping) {
  EXPECT_EQ(monthLength(false, 2), 28);
  EXPECT_EQ(monthLength(true, 2), 29);
  EXPECT_EQ(monthLength(false, 0), 31);
  EXPECT_EQ(monthLength(true, 13), 31);
  struct Case { bool leap; Int m, d, yd; };
  // The month is clipped first and then the day to that month's length: 30 February of a common
  // year becomes the 28th, day 31 + 28 = 59, and month 0, day 0 becomes 1 January.
  const Case toYd[] = {{false, 3, 1, 60}, {true, 3, 1, 61},  {false, 12, 31, 365},
                       {true, 12, 31, 366}, {false, 2, 30, 59}, {false, 0, 0, 1}};
  for (const Case& c : toYd) EXPECT_EQ(monthAndDayToDayOfYear(c.leap, c.m, c.d), c.yd) << c.m << "/" << c.d;
  EXPECT_EQ(monthAndDayToDayOfYearValid(false, 2, 29), std::nullopt);
  EXPECT_EQ(monthAndDayToDayOfYearValid(true, 2, 29), 60);
  EXPECT_EQ(monthAndDayToDayOfYearValid(false, 13, 1), std::nullopt);
  EXPECT_EQ(monthAndDayToDayOfYearValid(false, 1, 0), std::nullopt);
  // The same struct is read the other way here: yd is the input, and m and d are the expected
  // result. Day numbers clip at both ends, so 366 in a common year gives 31 December, and 0 or -5
  // gives 1 January.
  const Case fromYd[] = {{false, 3, 1, 60},  {true, 2, 29, 60}, {false, 12, 31, 366}, {false, 1, 1, 0},
                         {true, 12, 31, 400}, {false, 1, 31, 31}, {false, 2, 1, 32},  {false, 1, 1, -5}};
  for (const Case& c : fromYd)
    EXPECT_EQ(dayOfYearToMonthAndDay(c.leap, c.yd), std::make_pair(c.m, c.d)) << c.yd;
}

TEST(MonthDay, EveryDayOfYearRoundTrips) {
  for (bool leap : {false, true})
    for (Int yd = 1; yd <= (leap ? 366 : 365); ++yd) {
      auto [m, d] = dayOfYearToMonthAndDay(leap, yd);
      // The Valid form is used so that a month or day out of range fails here instead of being
      // clipped back to a plausible answer.
      ASSERT_EQ(monthAndDayToDayOfYearValid(leap, m, d), yd);
    }
}

TEST(Gregorian, ConversionEdges) {
  using T = std::tuple<Integer, Int, Int>;
  EXPECT_EQ(toGregorian(mjd(0)), T(Integer(1858), 11, 17));
  EXPECT_EQ(toGregorian(mjd(-678576)), T(Integer(0), 12, 31));
  EXPECT_EQ(toGregorian(mjd(-678575)), T(Integer(1), 1, 1));
  EXPECT_EQ(fromGregorian(Integer(2023), 2, 30), greg(2023, 2, 28));
  // Clipping the month leaves a day that fits alone: month 13, day 1 becomes 1 December, not 1
  // January of the next year.
  EXPECT_EQ(fromGregorian(Integer(2023), 13, 1), greg(2023, 12, 1));
  EXPECT_EQ(fromGregorian(Integer(2023), 0, 0), greg(2023, 1, 1));
  EXPECT_EQ(fromGregorianValid(Integer(2023), 2, 29), std::nullopt);
  EXPECT_EQ(fromGregorianValid(Integer(2024), 2, 29), greg(2024, 2, 29));
  EXPECT_EQ(fromGregorianValid(Integer(1900), 2, 29), std::nullopt);
  EXPECT_EQ(fromGregorianValid(Integer(2024), 4, 31), std::nullopt);
  EXPECT_EQ(gregorianMonthLength(Integer(2000), 2), 29);
  EXPECT_EQ(gregorianMonthLength(Integer(2100), 14), 31);
  EXPECT_EQ(YearMonthDay(Integer(2024), 2, 31), greg(2024, 2, 29));
  EXPECT_EQ(matchYearMonthDay(greg(2024, 2, 29)), T(Integer(2024), 2, 29));
}

// Every (year, month, day), in range or not, gives the day of its clipped ordinal date.
TEST(Gregorian, FromGregorianMatchesTheOrdinalDefinition) {
  // The seed is fixed and printed on failure, so a failing case can be run again.
  const unsigned seed = 99;
  std::mt19937_64 rng(seed);
  // The month and day ranges reach past both ends of the valid ones, so clipping below and above
  // is exercised along with ordinary dates.
  std::uniform_int_distribution<Int> years(-3000, 12000), months(-2, 15), days(-2, 33);
  for (int i = 0; i < 20000; ++i) {
    Integer y(years(rng));
    Int m = months(rng), d = days(rng);
    ASSERT_EQ(fromGregorian(y, m, d), fromOrdinalDate(y, monthAndDayToDayOfYear(isLeapYear(y), m, d)))
        << "seed " << seed << ": " << y.toDecimal() << " " << m << " " << d;
  }
}

TEST(Gregorian, PrintsYearPaddedAndNeverCut) {
  EXPECT_EQ(showGregorian(greg(-1, 1, 1)), U"-0001-01-01");
  EXPECT_EQ(showGregorian(greg(999, 12, 31)), U"0999-12-31");
  EXPECT_EQ(showGregorian(greg(0, 2, 29)), U"0000-02-29");
  EXPECT_EQ(showGregorian(greg(10000, 1, 1)), U"10000-01-01");
  EXPECT_EQ(showGregorian(mjd(0)), U"1858-11-17");
}

// Clip cuts the day to the target month's length, while roll-over carries the excess into the next
// month. 31 January 2023 plus one month is 28 February when clipped, or 31 - 28 = 3 days on, 3
// March, when rolled over.
TEST(Gregorian, MonthArithmeticClipsOrRollsOver) {
  struct Case { Int n; Day from; Day clip; Day roll; };
  const Case cases[] = {
      {1, greg(2023, 1, 31), greg(2023, 2, 28), greg(2023, 3, 3)},
      {1, greg(2024, 1, 31), greg(2024, 2, 29), greg(2024, 3, 2)},
      {12, greg(2024, 2, 29), greg(2025, 2, 28), greg(2025, 3, 1)},
      {-1, greg(2023, 3, 31), greg(2023, 2, 28), greg(2023, 3, 3)},
      {-13, greg(2024, 1, 15), greg(2022, 12, 15), greg(2022, 12, 15)},
      {-24289, greg(2024, 1, 31), greg(-1, 12, 31), greg(-1, 12, 31)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addGregorianMonthsClip(Integer(c.n), c.from), c.clip) << c.n << " " << utf8(showGregorian(c.from));
    EXPECT_EQ(addGregorianMonthsRollOver(Integer(c.n), c.from), c.roll) << c.n << " " << utf8(showGregorian(c.from));
  }
  EXPECT_EQ(addGregorianYearsClip(Integer(1), greg(2024, 2, 29)), greg(2025, 2, 28));
  EXPECT_EQ(addGregorianYearsRollOver(Integer(1), greg(2024, 2, 29)), greg(2025, 3, 1));
  // Months are added before days. Clipping gives 28 February and then 1 March, while rolling over
  // gives 3 March and then 4 March.
  EXPECT_EQ(addGregorianDurationClip(CalendarDiffDays{Integer(1), Integer(1)}, greg(2023, 1, 31)), greg(2023, 3, 1));
  EXPECT_EQ(addGregorianDurationRollOver(CalendarDiffDays{Integer(1), Integer(1)}, greg(2023, 1, 31)),
            greg(2023, 3, 4));
  // A month count beyond 64 bits moves whole years.
  EXPECT_EQ(addGregorianMonthsClip(pow2(70) * Integer(12), greg(2024, 2, 29)),
            fromGregorian(pow2(70) + Integer(2024), 2, 29));
}

TEST(Gregorian, DurationDifferences) {
  struct Case { Day p, q; Int cm, cd, rm, rd; };
  // The difference runs from q to p. From 31 January to 1 March 2024, a clipped month lands on 29
  // February and leaves one day; a rolled month lands on 2 March, one day too far, so the days are
  // -1 although the months are positive.
  const Case cases[] = {
      {greg(2024, 3, 31), greg(2024, 1, 31), 2, 0, 2, 0},
      {greg(2024, 3, 1), greg(2024, 1, 31), 1, 1, 1, -1},
      {greg(2024, 1, 31), greg(2024, 3, 1), -1, -1, -1, -1},
      {greg(2024, 2, 29), greg(2023, 2, 28), 12, 1, 12, 1},
      {greg(2024, 5, 5), greg(2024, 5, 5), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CalendarDiffDays clip = diffGregorianDurationClip(c.p, c.q);
    CalendarDiffDays roll = diffGregorianDurationRollOver(c.p, c.q);
    EXPECT_EQ(clip, (CalendarDiffDays{Integer(c.cm), Integer(c.cd)})) << utf8(showCalendarDiffDays(clip));
    EXPECT_EQ(roll, (CalendarDiffDays{Integer(c.rm), Integer(c.rd)})) << utf8(showCalendarDiffDays(roll));
    // A difference is only meaningful with the matching addition: clip results must be added with
    // clip and roll-over results with roll-over to get back to p.
    EXPECT_EQ(addGregorianDurationClip(clip, c.q), c.p);
    EXPECT_EQ(addGregorianDurationRollOver(roll, c.q), c.p);
  }
}

TEST(Gregorian, DifferencesAddBackOnRandomPairs) {
  const unsigned seed = 20240229;
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<Int> dist(-800000, 200000);
  for (int i = 0; i < 2000; ++i) {
    // p and q are drawn independently, so p falls before q as well as after it and negative
    // differences are covered too.
    Day p = mjd(dist(rng)), q = mjd(dist(rng));
    ASSERT_EQ(addGregorianDurationClip(diffGregorianDurationClip(p, q), q), p) << "seed " << seed;
    ASSERT_EQ(addGregorianDurationRollOver(diffGregorianDurationRollOver(p, q), q), p) << "seed " << seed;
  }
}

// Year 0 is 1 BCE, so a BCE year n corresponds to year 1 - n, and year -1 is 2 BCE. The matchers
// give nullopt for a year of the other era.
TEST(Gregorian, EraAndMonthViews) {
  EXPECT_EQ(matchCommonEra(Integer(0)), std::nullopt);
  EXPECT_EQ(matchCommonEra(Integer(1)), Integer(1));
  EXPECT_EQ(matchBeforeCommonEra(Integer(0)), Integer(1));
  EXPECT_EQ(matchBeforeCommonEra(Integer(-1)), Integer(2));
  EXPECT_EQ(matchBeforeCommonEra(Integer(1)), std::nullopt);
  EXPECT_EQ(BeforeCommonEra(Integer(1)), Integer(0));
  EXPECT_EQ(CommonEra(Integer(5)), Integer(5));
  EXPECT_EQ(January(), 1);
  EXPECT_EQ(December(), 12);
  EXPECT_TRUE(matchFebruary(2));
  // The month matcher compares and does not reduce: 14 is two months past December but does not
  // count as February.
  EXPECT_FALSE(matchFebruary(14));
}

// A plain Integer acts as the period type for a year, so its length follows the leap rule and a
// day index past that length is refused.
TEST(Gregorian, YearIsADayPeriod) {
  EXPECT_EQ(periodFirstDay(Integer(2024)), greg(2024, 1, 1));
  EXPECT_EQ(periodLastDay(Integer(2024)), greg(2024, 12, 31));
  EXPECT_EQ(periodLength(Integer(2023)), 365);
  EXPECT_EQ(periodLength(Integer(0)), 366);
  EXPECT_EQ(dayPeriod<Integer>(greg(-3, 6, 1)), Integer(-3));
  EXPECT_EQ(periodToDayValid(Integer(2023), 366), std::nullopt);
}

// Shifting a day by whole 400-year cycles moves its year by 400 per cycle and keeps the
// month and day: this takes the big-integer paths far beyond 64 bits.
TEST(Gregorian, BigDayNumbersAgreeWithTheMachineIntegerPath) {
  // A cycle has 146097 days, a little over 2^17, so even 2^60 cycles give a day number of about
  // 2^77. The negative multiplier takes the same checks far below year 0.
  const Integer cycles[] = {pow2(60), pow2(70) * Integer(-1), pow2(90)};
  for (const Integer& k : cycles)
    for (Int n : {Int{-678576}, Int{-678575}, Int{0}, Int{51909}, Int{60400}, Int{-1}}) {
      Day small = mjd(n);
      Day big = addDays(k * Integer(146097), small);
      auto [ys, ms, ds] = toGregorian(small);
      auto [yb, mb, db] = toGregorian(big);
      EXPECT_EQ(yb, ys + k * Integer(400)) << n;
      EXPECT_EQ(std::make_pair(mb, db), std::make_pair(ms, ds)) << n;
      EXPECT_EQ(fromGregorian(yb, mb, db), big) << n;
      EXPECT_EQ(toOrdinalDate(big).second, toOrdinalDate(small).second) << n;
      EXPECT_EQ(isLeapYear(yb), isLeapYear(ys));
    }
}

// The inline machine-integer conversion agrees with the general one on both sides of the
// edges of its range and around the calendar's irregular days.
TEST(Gregorian, MachineIntegerPathAgreesWithTheGeneralOneAtItsEdges) {
  for (Int n : edgeDayNumbers()) {
    const Day d = mjd(n);
    // The general conversion serves as the reference, so a wrong result on the machine-integer
    // path shows up even if its own inverse would undo the error.
    ASSERT_EQ(toGregorian(d), detail::toGregorianGeneral(d)) << n;
    auto [y, m, dd] = toGregorian(d);
    ASSERT_EQ(fromGregorian(y, m, dd), d) << n;
  }
}

TEST(Gregorian, RandomDaysRoundTrip) {
  const unsigned seed = 17;
  std::mt19937_64 rng(seed);
  // 2^40 days is about three billion years, so the years here go beyond what a signed 32-bit
  // integer holds, while the day numbers remain well within 64 bits.
  std::uniform_int_distribution<Int> dist(-(Int{1} << 40), Int{1} << 40);
  for (int i = 0; i < 5000; ++i) {
    Day d = mjd(dist(rng));
    auto [y, m, dd] = toGregorian(d);
    ASSERT_EQ(fromGregorianValid(y, m, dd), d) << "seed " << seed;
    ASSERT_EQ(fromOrdinalDate(toOrdinalDate(d).first, toOrdinalDate(d).second), d) << "seed " << seed;
  }
}

}  // namespace
}  // namespace horolo
