/*
 * Pins the calendar layer's results on fixed dates: the roll-over differences in both calendars,
 * the month and quarter conversions, and the older parse entry points. The roll-over cases are
 * also checked by adding the result back to the start date. Inputs are chosen at the edges, such
 * as short months, negative month numbers and stray white space.
 */
#include <gtest/gtest.h>

#include <horoshim/Data/Time/Compat.hpp>

namespace {

using horolo::Day;
using horolo::fromGregorian;
using horolo::fromJulian;
using platform::Integer;

// The end date comes before the start date, matching the argument order (day2, day1) of the
// function under test; the expected months and days follow.
struct RollOverCase {
  Integer y2;
  platform::Int m2, d2;
  Integer y1;
  platform::Int m1, d1;
  Integer months, days;
};

TEST(DiffGregorianDurationRollOver, SearchesMonthsTowardsTheStart) {
  // From 10 May 2021 to 9 May 2022, 12 months would reach 10 May, one day too far, so the result
  // is 11 months (10 April) and 29 days. Going backwards, both parts are zero or negative.
  const RollOverCase cases[] = {
      {2021, 5, 10, 2021, 5, 10, 0, 0},      {2022, 5, 9, 2021, 5, 10, 11, 29},
      {2021, 5, 9, 2022, 5, 10, -12, -1},    {2021, 4, 25, 2021, 5, 10, 0, -15},
      {2020, 1, 20, 2020, 3, 10, -1, -21},   {2021, 2, 28, 2021, 3, 31, -1, -3},
      {2021, 3, 2, 2021, 1, 31, 0, 30},      {2021, 3, 30, 2021, 1, 31, 1, 27},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const RollOverCase& c = cases[i];
    SCOPED_TRACE(i);
    Day day2 = fromGregorian(c.y2, c.m2, c.d2);
    Day day1 = fromGregorian(c.y1, c.m1, c.d1);
    horolo::CalendarDiffDays r = horoshim::diffGregorianDurationRollOver(day2, day1);
    EXPECT_EQ(r.cdMonths, c.months);
    EXPECT_EQ(r.cdDays, c.days);
    // Adding the difference back with roll-over gives day2.
    Day back = horolo::addDays(r.cdDays, horolo::addGregorianMonthsRollOver(r.cdMonths, day1));
    EXPECT_EQ(back, day2);
  }
}

// 1900 is a leap year in the Julian calendar only. 31 January plus one month is there 2 March, an
// exact hit; in the Gregorian calendar it is 3 March, past the target, so the count drops to 0
// months and 30 days.
TEST(DiffJulianDurationRollOver, UsesJulianMonthLengths) {
  horolo::CalendarDiffDays j = horoshim::diffJulianDurationRollOver(fromJulian(1900, 3, 2), fromJulian(1900, 1, 31));
  EXPECT_EQ(j.cdMonths, Integer(1));
  EXPECT_EQ(j.cdDays, Integer(0));
  horolo::CalendarDiffDays g =
      horoshim::diffGregorianDurationRollOver(fromGregorian(1900, 3, 2), fromGregorian(1900, 1, 31));
  EXPECT_EQ(g.cdMonths, Integer(0));
  EXPECT_EQ(g.cdDays, Integer(30));
}

TEST(MonthCompat, ClipsMonthOfYearButNotDayOfMonth) {
  EXPECT_EQ(horoshim::fromYearMonth(2024, 13), horoshim::fromYearMonth(2024, 12));
  EXPECT_EQ(horoshim::fromYearMonth(2024, 0), horoshim::fromYearMonth(2024, 1));
  EXPECT_EQ(horoshim::fromYearMonth(2024, 3).count, Integer(2024 * 12 + 2));
  // Division rounds down: -1 = -1 * 12 + 11, which is December of year -1.
  auto [y, m] = horoshim::toYearMonth(horolo::Month{Integer(-1)});
  EXPECT_EQ(y, Integer(-1));
  EXPECT_EQ(m, 12);
  EXPECT_EQ(horoshim::fromMonthDay(horoshim::fromYearMonth(2023, 2), 31), fromGregorian(2023, 3, 3));
  EXPECT_EQ(horoshim::fromMonthDay(horoshim::fromYearMonth(2023, 3), 0), fromGregorian(2023, 2, 28));
  auto [month, d] = horoshim::toMonthDay(fromGregorian(2023, 7, 19));
  EXPECT_EQ(month, horoshim::fromYearMonth(2023, 7));
  EXPECT_EQ(d, 19);
}

TEST(QuarterCompat, NumbersQuartersFromTheYear) {
  EXPECT_EQ(horoshim::fromYearQuarter(2024, horolo::Q3).number, Integer(2024 * 4 + 2));
  // Likewise -1 = -1 * 4 + 3, the last quarter of year -1.
  auto [y, q] = horoshim::toYearQuarter(horolo::Quarter{Integer(-1)});
  EXPECT_EQ(y, Integer(-1));
  EXPECT_EQ(q, horolo::Q4);
}

TEST(FormatCompat, OldEntryPointsAcceptSurroundingWhiteSpace) {
  const horolo::TimeLocale& l = horolo::defaultTimeLocale();
  std::optional<Day> d = horoshim::parseTime<Day>(l, U"%Y-%m-%d", U"  2024-01-02 ");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(*d, fromGregorian(2024, 1, 2));
  EXPECT_FALSE(horoshim::parseTime<Day>(l, U"%Y-%m-%d", U"2024-01-xx").has_value());

  EXPECT_EQ(horoshim::readTime<Day>(l, U"%Y-%m-%d", U" 2024-01-02"), fromGregorian(2024, 1, 2));
  try {
    (void)horoshim::readTime<Day>(l, U"%Y-%m-%d", U"nope");
    FAIL() << "no error raised";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.displayException()), "parseTimeOrError: no parse of \"nope\"");
  }

  auto reader = horoshim::readsTime<Day>(l, U"%Y-%m-%d");
  // The input is a named string because the rest in each result is a view into it.
  std::u32string input = U" 2024-01-02 rest";
  auto rs = reader(input);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first, fromGregorian(2024, 1, 2));
  // White space before the date is skipped, but the space after it stays in the rest.
  EXPECT_EQ(std::u32string(rs[0].second), U" rest");
}

}  // namespace
