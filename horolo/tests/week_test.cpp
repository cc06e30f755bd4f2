// Days of the week, week calendars and ISO 8601 week dates.
#include <gtest/gtest.h>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;

// Day 0 is a Wednesday, and the weekday follows the day number modulo 7 with a non-negative
// remainder, so day -1 is the Tuesday before it.
TEST(DayOfWeek, OfDayNumbersIncludingHugeOnes) {
  EXPECT_EQ(dayOfWeek(mjd(0)), Wednesday);
  EXPECT_EQ(dayOfWeek(mjd(-1)), Tuesday);
  EXPECT_EQ(dayOfWeek(mjd(4)), Sunday);
  EXPECT_EQ(dayOfWeek(mjd(5)), Monday);
  EXPECT_EQ(dayOfWeek(greg(2024, 1, 3)), Wednesday);
  // 2^64 is 2 mod 7, so day 2^64 falls on the weekday of day 2, a Friday; its low 64 bits
  // alone (0) would give Wednesday.
  EXPECT_EQ(dayOfWeek(ModifiedJulianDay(pow2(64))), Friday);
  // -2^64 - 1 is -2 - 1 = -3 mod 7, so the weekday matches that of day -3; this covers a negative
  // number too wide for 64 bits.
  EXPECT_EQ(dayOfWeek(ModifiedJulianDay(pow2(64) * Integer(-1) - Integer(1))), dayOfWeek(mjd(-3)));
}

// Input outside 1 (Monday) to 7 (Sunday) wraps modulo 7: -1 is 6, a Saturday, and 8 is 1, a
// Monday.
TEST(DayOfWeek, NumbersConvertCyclically) {
  EXPECT_EQ(dayOfWeekFromNumber(0), Sunday);
  EXPECT_EQ(dayOfWeekFromNumber(7), Sunday);
  EXPECT_EQ(dayOfWeekFromNumber(-7), Sunday);
  EXPECT_EQ(dayOfWeekFromNumber(-1), Saturday);
  EXPECT_EQ(dayOfWeekFromNumber(8), Monday);
  EXPECT_EQ(dayOfWeekFromNumber(std::numeric_limits<Int>::min()), dayOfWeekFromNumber(-1));  // -2^63 = 6 mod 7
  // Sunday is accepted as 0 but comes back as 7, so the round trip below is exact only from 1 to
  // 7.
  EXPECT_EQ(dayOfWeekNumber(Sunday), 7);
  for (Int k = 1; k <= 7; ++k) EXPECT_EQ(dayOfWeekNumber(dayOfWeekFromNumber(k)), k);
  EXPECT_GT(Sunday, Monday);
}

TEST(DayOfWeek, DiffAndWeekBoundaries) {
  // The result counts the days forward from the second weekday to the first, within 0..6: 1 - 7 =
  // -6, which is 1 mod 7.
  EXPECT_EQ(dayOfWeekDiff(Monday, Sunday), 1);
  EXPECT_EQ(dayOfWeekDiff(Sunday, Monday), 6);
  EXPECT_EQ(dayOfWeekDiff(Friday, Friday), 0);
  Day d = greg(2024, 1, 3);
  EXPECT_EQ(weekFirstDay(Monday, d), greg(2024, 1, 1));
  EXPECT_EQ(weekLastDay(Monday, d), greg(2024, 1, 7));
  EXPECT_EQ(weekFirstDay(Wednesday, d), d);
  EXPECT_EQ(weekLastDay(Wednesday, d), greg(2024, 1, 9));
  // 3 January 2024 is a Wednesday, so the week starting on Thursday began on 28 December and ends
  // on this very day.
  EXPECT_EQ(weekFirstDay(Thursday, d), greg(2023, 12, 28));
  EXPECT_EQ(weekLastDay(Thursday, d), d);
  EXPECT_EQ(firstDayOfWeekOnAfter(Wednesday, d), d);
  EXPECT_EQ(firstDayOfWeekOnAfter(Tuesday, d), greg(2024, 1, 9));
  std::vector<Day> week = weekAllDays(Monday, d).toVector();
  // This is an ASSERT because the loop below indexes all seven elements.
  ASSERT_EQ(week.size(), 7u);
  for (Int i = 0; i < 7; ++i) EXPECT_EQ(week[i], greg(2024, 1, 1 + i));
}

// An ISO week belongs to the year that holds its Thursday. Monday 29 December 2008 has its
// Thursday on 1 January 2009, giving 2009-W01; Sunday 3 January 2010 has its Thursday on 31
// December 2009, giving 2009-W53.
TEST(WeekDate, IsoWeekYearBoundaries) {
  using T = std::tuple<Integer, Int, Int>;
  struct Case { Day d; T wd; const char32_t* text; };
  const Case cases[] = {
      {greg(2008, 12, 29), T(Integer(2009), 1, 1), U"2009-W01-1"},
      {greg(2010, 1, 3), T(Integer(2009), 53, 7), U"2009-W53-7"},
      {greg(2009, 12, 31), T(Integer(2009), 53, 4), U"2009-W53-4"},
      {greg(2005, 1, 1), T(Integer(2004), 53, 6), U"2004-W53-6"},
      {greg(2024, 1, 1), T(Integer(2024), 1, 1), U"2024-W01-1"},
      {mjd(0), T(Integer(1858), 46, 3), U"1858-W46-3"},
      {greg(-1, 12, 31), T(Integer(-1), 52, 5), U"-0001-W52-5"},
      {greg(0, 1, 1), T(Integer(-1), 52, 6), U"-0001-W52-6"},
      {greg(10000, 1, 1), T(Integer(9999), 52, 6), U"9999-W52-6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toWeekDate(c.d), c.wd) << utf8(c.text);
    EXPECT_EQ(showWeekDate(c.d), c.text);
    auto [y, w, dn] = c.wd;
    EXPECT_EQ(fromWeekDateValid(y, w, dn), c.d) << utf8(c.text);
  }
}

TEST(WeekDate, ClipsOrRefusesOutOfRangeParts) {
  EXPECT_EQ(fromWeekDate(Integer(2009), 53, 1), greg(2009, 12, 28));
  EXPECT_EQ(fromWeekDateValid(Integer(2009), 53, 1), greg(2009, 12, 28));
  // 2010 has only 52 weeks, so week 53 clips to week 52, whose Monday is 27 December; the Valid
  // form refuses it. 2009 does have a week 53, so both forms agree there.
  EXPECT_EQ(fromWeekDate(Integer(2010), 53, 1), greg(2010, 12, 27));
  EXPECT_EQ(fromWeekDateValid(Integer(2010), 53, 1), std::nullopt);
  EXPECT_EQ(fromWeekDate(Integer(2009), 0, 1), greg(2008, 12, 29));
  EXPECT_EQ(fromWeekDateValid(Integer(2009), 0, 1), std::nullopt);
  EXPECT_EQ(fromWeekDate(Integer(2009), 1, 9), greg(2009, 1, 4));
  EXPECT_EQ(fromWeekDate(Integer(2009), 1, 0), greg(2008, 12, 29));
  EXPECT_EQ(fromWeekDateValid(Integer(2009), 1, 9), std::nullopt);
  EXPECT_EQ(fromWeekDateValid(Integer(2009), 1, 0), std::nullopt);
  EXPECT_EQ(fromWeekDateValid(Integer(2009), 54, 1), std::nullopt);
  EXPECT_EQ(YearWeekDay(Integer(2009), 53, Sunday), greg(2010, 1, 3));
  EXPECT_EQ(matchYearWeekDay(greg(2010, 1, 3)), std::make_tuple(Integer(2009), Int{53}, Sunday));
}

TEST(WeekCalendar, FirstWeekRules) {
  // 1 January 2024 is a Monday. The week from Sunday 31 December has six days in 2024, enough for
  // FirstMostWeek, while FirstWholeWeek waits for the first Sunday, 7 January.
  EXPECT_EQ(firstDayOfWeekCalendar(FirstMostWeek, Sunday, Integer(2024)), greg(2023, 12, 31));
  EXPECT_EQ(firstDayOfWeekCalendar(FirstWholeWeek, Sunday, Integer(2024)), greg(2024, 1, 7));
  // 1 January 2021 is a Friday, so its Monday-based week has only three days in 2021 and both
  // rules start on 4 January.
  EXPECT_EQ(firstDayOfWeekCalendar(FirstMostWeek, Monday, Integer(2021)), greg(2021, 1, 4));
  EXPECT_EQ(firstDayOfWeekCalendar(FirstWholeWeek, Monday, Integer(2021)), greg(2021, 1, 4));
  using T = std::tuple<Integer, Int, DayOfWeek>;
  EXPECT_EQ(toWeekCalendar(FirstWholeWeek, Sunday, greg(2024, 1, 1)), T(Integer(2023), 53, Monday));
  EXPECT_EQ(toWeekCalendar(FirstWholeWeek, Sunday, greg(2024, 1, 7)), T(Integer(2024), 1, Sunday));
  EXPECT_EQ(toWeekCalendar(FirstMostWeek, Sunday, greg(2024, 1, 1)), T(Integer(2024), 1, Monday));
  // Under FirstMostWeek 2020 starts on 30 December 2019, under FirstWholeWeek on 6 January 2020,
  // hence week 53 against 52 for the same day.
  EXPECT_EQ(toWeekCalendar(FirstMostWeek, Monday, greg(2021, 1, 1)), T(Integer(2020), 53, Friday));
  EXPECT_EQ(toWeekCalendar(FirstWholeWeek, Monday, greg(2021, 1, 1)), T(Integer(2020), 52, Friday));
  EXPECT_EQ(fromWeekCalendar(FirstWholeWeek, Sunday, Integer(2024), 53, Monday), greg(2024, 12, 30));
  EXPECT_EQ(std::get<1>(toWeekCalendar(FirstWholeWeek, Sunday, greg(2024, 12, 30))), 52);
  EXPECT_EQ(fromWeekCalendarValid(FirstWholeWeek, Sunday, Integer(2024), 53, Monday), std::nullopt);
}

// The step of 11 shares no factor with 7, so the samples pass through all weekdays, from before
// year 0 to 2050.
TEST(WeekCalendar, EveryCalendarRoundTrips) {
  const DayOfWeek starts[] = {Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday};
  for (FirstWeekType wt : {FirstWholeWeek, FirstMostWeek})
    for (DayOfWeek ws : starts)
      for (Int n = -680000; n < 70000; n += 11) {
        Day d = mjd(n);
        auto [y, w, dw] = toWeekCalendar(wt, ws, d);
        ASSERT_EQ(fromWeekCalendar(wt, ws, y, w, dw), d) << n;
        ASSERT_EQ(fromWeekCalendarValid(wt, ws, y, w, dw), d) << n;
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 53);
      }
}

}  // namespace
}  // namespace horolo
