// Months, quarters and calendar differences.
#include <gtest/gtest.h>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;

// Checks month and quarter counts, their conversions to and from days, and month-plus-day
// differences. Months and quarters are plain counts from year zero, so the tests build values
// through the year-based views, compare them with raw counts and then read the parts back.
// Negative years, out-of-range parts and numbers beyond a machine integer appear beside ordinary
// dates, because division and clipping differ there.
Month ym(Int y, Int m) { return YearMonth(Integer(y), m); }

// A month's count is 12 * year + (month - 1): 2024-01 gives 24288, and -2-12 gives -24 + 11 = -13.
// Reading back must divide towards minus infinity, or count -1 would land in year 0 instead of
// December of year -1.
TEST(Month, YearMonthViewCountsFromYearZero) {
  struct Case { Int y, m, count; };
  const Case cases[] = {{2024, 1, 24288}, {0, 1, 0}, {-1, 12, -1}, {-2, 12, -13}, {2024, 3, 24290}};
  for (const Case& c : cases) {
    EXPECT_EQ(ym(c.y, c.m), MkMonth(Integer(c.count))) << c.count;
    EXPECT_EQ(matchYearMonth(MkMonth(Integer(c.count))), std::make_pair(Integer(c.y), c.m)) << c.count;
  }
  // Building a month clips its number into 1..12, while the Valid form refuses the same input with
  // nullopt.
  EXPECT_EQ(ym(2024, 13), ym(2024, 12));
  EXPECT_EQ(ym(2024, 0), ym(2024, 1));
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 13), std::nullopt);
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 0), std::nullopt);
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 12), ym(2024, 12));
  EXPECT_EQ(matchMkMonth(ym(2024, 1)), Integer(24288));
  // A year of 2^80 does not fit in 64 bits, so both directions must stay in Integer throughout.
  Month far = YearMonth(pow2(80), 5);
  EXPECT_EQ(matchYearMonth(far), std::make_pair(pow2(80), Int{5}));
}

TEST(Month, FirstAndLastDays) {
  EXPECT_EQ(periodFirstDay(ym(2024, 2)), greg(2024, 2, 1));
  EXPECT_EQ(periodLastDay(ym(2024, 2)), greg(2024, 2, 29));
  EXPECT_EQ(periodLastDay(ym(2023, 2)), greg(2023, 2, 28));
  EXPECT_EQ(periodFirstDay(ym(-1, 12)), greg(-1, 12, 1));
  EXPECT_EQ(periodLastDay(ym(-1, 12)), greg(-1, 12, 31));
  EXPECT_EQ(periodLength(ym(2024, 2)), 29);
  EXPECT_EQ(dayPeriod<Month>(greg(2024, 1, 1)), ym(2024, 1));
  EXPECT_EQ(periodFromDay<Month>(greg(2024, 2, 29)), std::make_pair(ym(2024, 2), Int{29}));
}

TEST(Month, MonthDayViewDoesNotClip) {
  // The day is an offset from the first of the month, so day 30 of February 2023 is 1 February
  // plus 29 days, 2 March. Day 0 is likewise the last day of the month before.
  EXPECT_EQ(MonthDay(ym(2023, 2), 30), greg(2023, 3, 2));
  EXPECT_EQ(MonthDay(ym(2024, 1), 0), greg(2023, 12, 31));
  EXPECT_EQ(fromMonthDayValid(ym(2023, 2), 29), std::nullopt);
  EXPECT_EQ(fromMonthDayValid(ym(2024, 2), 29), greg(2024, 2, 29));
  EXPECT_EQ(fromMonthDayValid(ym(2024, 2), 0), std::nullopt);
  EXPECT_EQ(matchMonthDay(greg(2024, 2, 29)), std::make_pair(ym(2024, 2), Int{29}));
  // One less than the smallest Int has no Int value, so an error is expected here rather than a
  // wrapped date.
  EXPECT_THROW(MonthDay(ym(2024, 1), std::numeric_limits<Int>::min()), platform::ErrorCall);
}

TEST(Month, ArithmeticAndPrinting) {
  // 24288 - 13 = 24275 = 12 * 2022 + 11, which is December 2022.
  EXPECT_EQ(addMonths(Integer(-13), ym(2024, 1)), ym(2022, 12));
  EXPECT_EQ(diffMonths(ym(2024, 1), ym(2022, 12)), Integer(13));
  EXPECT_EQ(addMonths(Integer(0), ym(2024, 7)), ym(2024, 7));
  // The year is padded to four digits after its sign, and longer years are written in full.
  EXPECT_EQ(showMonth(MkMonth(Integer(-1))), U"-0001-12");
  EXPECT_EQ(showMonth(MkMonth(Integer(24290))), U"2024-03");
  EXPECT_EQ(showMonth(ym(12345, 1)), U"12345-01");
}

TEST(Quarter, YearQuarterView) {
  Quarter q = YearQuarter(Integer(2024), Q1);
  // Quarters count as 4 * year + (quarter - 1), so 2024-Q1 is 4 * 2024 = 8096. Its 91 days are 31
  // + 29 + 31, both end days included.
  EXPECT_EQ(q, MkQuarter(Integer(8096)));
  EXPECT_EQ(showQuarter(q), U"2024-Q1");
  EXPECT_EQ(periodFirstDay(q), mjd(60310));
  EXPECT_EQ(periodLastDay(q), mjd(60400));
  EXPECT_EQ(periodLength(q), 91);
  EXPECT_EQ(matchYearQuarter(MkQuarter(Integer(-1))), std::make_pair(Integer(-1), Q4));
  EXPECT_EQ(showQuarter(MkQuarter(Integer(-1))), U"-0001-Q4");
  EXPECT_EQ(showQuarter(MkQuarter(Integer(0))), U"0000-Q1");
  EXPECT_EQ(showQuarter(YearQuarter(Integer(12345), Q3)), U"12345-Q3");
  // The range covers years -5 to 5, so the round trip meets every quarter on both sides of zero.
  for (Int n = -20; n <= 20; ++n) {
    auto [y, qy] = matchYearQuarter(MkQuarter(Integer(n)));
    EXPECT_EQ(YearQuarter(y, qy), MkQuarter(Integer(n)));
  }
  EXPECT_EQ(addQuarters(Integer(5), q), YearQuarter(Integer(2025), Q2));
  EXPECT_EQ(diffQuarters(q, YearQuarter(Integer(2023), Q4)), Integer(1));
}

TEST(Quarter, MonthsAndDays) {
  struct Case { Int m; QuarterOfYear q; };
  // Month numbers outside 1..12 are clipped first: 0 and -5 count as January, 13 as December.
  const Case cases[] = {{0, Q1}, {3, Q1}, {4, Q2}, {6, Q2}, {7, Q3}, {9, Q3}, {10, Q4}, {13, Q4}, {-5, Q1}};
  for (const Case& c : cases) EXPECT_EQ(monthOfYearQuarter(c.m), c.q) << c.m;
  EXPECT_EQ(monthQuarter(ym(2024, 8)), YearQuarter(Integer(2024), Q3));
  EXPECT_EQ(dayQuarter(greg(-1, 12, 31)), MkQuarter(Integer(-1)));
  Quarter q = YearQuarter(Integer(2024), Q1);
  EXPECT_EQ(QuarterDay(q, 1), greg(2024, 1, 1));
  EXPECT_EQ(QuarterDay(q, 0), greg(2023, 12, 31));
  // Day 92 of a 91-day quarter runs on into the next one. Reading that date back gives Q2 day 1,
  // so out-of-range days do not round-trip.
  EXPECT_EQ(QuarterDay(q, 92), greg(2024, 4, 1));
  EXPECT_EQ(matchQuarterDay(greg(2024, 4, 1)), std::make_pair(YearQuarter(Integer(2024), Q2), Int{1}));
  EXPECT_EQ(matchQuarterDay(greg(2024, 3, 31)), std::make_pair(q, Int{91}));
  EXPECT_THROW(QuarterDay(q, std::numeric_limits<Int>::min()), platform::ErrorCall);
}

TEST(QuarterOfYear, NumbersWrapModuloFour) {
  // Quarter numbers wrap where month numbers clip: -1 is 3 modulo 4, hence Q3, and 0 is Q4.
  EXPECT_EQ(quarterOfYearFromNumber(0), Q4);
  EXPECT_EQ(quarterOfYearFromNumber(5), Q1);
  EXPECT_EQ(quarterOfYearFromNumber(-1), Q3);
  EXPECT_EQ(quarterOfYearNumber(Q4), 4);
  EXPECT_EQ(showQuarterOfYear(Q2), U"Q2");
  EXPECT_LT(Q1, Q4);
}

TEST(CalendarDiffDays, UnitsScalingAndPrinting) {
  EXPECT_EQ(showCalendarDiffDays({Integer(1), Integer(2)}), U"P1M2D");
  EXPECT_EQ(showCalendarDiffDays({Integer(0), Integer(0)}), U"P0M0D");
  EXPECT_EQ(showCalendarDiffDays({Integer(-1), Integer(5)}), U"P-1M5D");
  EXPECT_EQ(showCalendarDiffDays(calendarYear()), U"P12M0D");
  CalendarDiffDays twoWeeksBack = scaleCalendarDiffDays(Integer(-2), calendarWeek());
  EXPECT_EQ(twoWeeksBack, (CalendarDiffDays{Integer(0), Integer(-14)}));
  EXPECT_EQ(showCalendarDiffDays(twoWeeksBack), U"P0M-14D");
  EXPECT_EQ(scaleCalendarDiffDays(Integer(0), calendarYear()), (CalendarDiffDays{Integer(0), Integer(0)}));
  EXPECT_EQ((CalendarDiffDays{Integer(12), Integer(0)}), calendarYear());
  // A month has no fixed length in days, so the two fields are compared separately and never
  // converted into each other.
  EXPECT_NE((CalendarDiffDays{Integer(1), Integer(0)}), (CalendarDiffDays{Integer(0), Integer(30)}));
  EXPECT_EQ(calendarDay(), (CalendarDiffDays{Integer(0), Integer(1)}));
  EXPECT_EQ(calendarMonth(), (CalendarDiffDays{Integer(1), Integer(0)}));
}

TEST(CalendarDiffDays, CombiningIsFieldwise) {
  using platform::mconcat;
  using platform::sappend;
  using V = std::vector<CalendarDiffDays>;
  CalendarDiffDays zero{Integer(0), Integer(0)};
  EXPECT_EQ(sappend(calendarMonth(), calendarDay()), (CalendarDiffDays{Integer(1), Integer(1)}));
  CalendarDiffDays x{Integer(1), Integer(-5)}, y{Integer(-1), Integer(5)};
  EXPECT_EQ(sappend(x, y), zero);
  EXPECT_EQ(showCalendarDiffDays(sappend(x, y)), U"P0M0D");
  EXPECT_EQ(mconcat(V{}), zero);
  EXPECT_EQ(platform::mempty<CalendarDiffDays>(), zero);
  EXPECT_EQ(mconcat(V{calendarYear(), calendarMonth()}), (CalendarDiffDays{Integer(13), Integer(0)}));
  // The first element is given apart from the rest, so the list cannot be empty. Days add up as 7
  // + 1 - 5 = 3.
  EXPECT_EQ(platform::Semigroup<CalendarDiffDays>::sconcat({calendarWeek(), {calendarDay(), x}}),
            (CalendarDiffDays{Integer(1), Integer(3)}));
  EXPECT_EQ(platform::stimes(Int{3}, calendarWeek()), (CalendarDiffDays{Integer(0), Integer(21)}));
  EXPECT_EQ(platform::stimes(pow2(70), calendarDay()), (CalendarDiffDays{Integer(0), pow2(70)}));
  // Repeating zero times is an error even though this type has an empty value. Scaling by zero, in
  // the test above, gives that value instead.
  EXPECT_THROW(platform::stimes(Int{0}, calendarWeek()), platform::ErrorCall);
}

}  // namespace
}  // namespace horolo
