// Times of day, local time, zoned time, the printed forms of UTC and universal time, and
// calendar differences with time.
#include <gtest/gtest.h>

#include <random>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

// Checks how a time of day converts to and from durations, day counts and day fractions, and how
// it joins a day to form local, zoned, UTC and universal times. It then covers the printed forms
// and calendar differences with time. Many cases turn on a second of 60 or more: some conversions
// keep it inside its day, others carry it into the next minute or day, and the expected values fix
// which does what. Two sweeps use random input from fixed seeds, so a failure can be repeated.
LocalTime lt(Int y, Int mo, Int d, Int h, Int mi, const char* s) { return LocalTime{greg(y, mo, d), tod(h, mi, s)}; }
// Exact fractions let thirds and sevenths of a day be compared without rounding error.
Rational q(Int n, Int d = 1) { return Rational(Integer(n), Integer(d)); }

TEST(TimeOfDay, ValidatingConstructor) {
  EXPECT_TRUE(makeTimeOfDayValid(23, 59, pico("60.999999999999")));
  // A second from 60 up to just under 61 is allowed in any minute, not only in the last one of the
  // day.
  EXPECT_TRUE(makeTimeOfDayValid(12, 30, pico("60.5")));
  EXPECT_FALSE(makeTimeOfDayValid(23, 59, pico("61")));
  // Hour 24 is refused here, unlike in isoMakeTimeOfDayValid, which accepts it as the end of the
  // day.
  EXPECT_FALSE(makeTimeOfDayValid(24, 0, Pico()));
  EXPECT_FALSE(makeTimeOfDayValid(0, 60, Pico()));
  EXPECT_FALSE(makeTimeOfDayValid(-1, 0, Pico()));
  EXPECT_FALSE(makeTimeOfDayValid(0, 0, pico("-0.000000000001")));
}

TEST(TimeOfDay, PrintedForm) {
  EXPECT_EQ(utf8(showTimeOfDay(midnight())), "00:00:00");
  EXPECT_EQ(utf8(showTimeOfDay(midday())), "12:00:00");
  EXPECT_EQ(utf8(showTimeOfDay(tod(9, 5, "3.25"))), "09:05:03.25");
  EXPECT_EQ(utf8(showTimeOfDay(tod(23, 59, "60.999999999999"))), "23:59:60.999999999999");
  // Printing does not check ranges: a large hour widens its field, and a negative one keeps its
  // sign before two digits.
  EXPECT_EQ(utf8(showTimeOfDay(tod(100, 0, "0"))), "100:00:00");
  EXPECT_EQ(utf8(showTimeOfDay(tod(7, 8, "0.5"))), "07:08:00.5");
  EXPECT_EQ(utf8(showTimeOfDay(tod(-1, 59, "59"))), "-01:59:59");
}

TEST(TimeOfDay, DaysAndTimeOfDay) {
  using P = std::pair<Integer, TimeOfDay>;
  EXPECT_EQ(timeToDaysAndTimeOfDay(nsecs("0")), (P{Integer(0), midnight()}));
  EXPECT_EQ(timeToDaysAndTimeOfDay(nsecs("86400")), (P{Integer(1), midnight()}));
  EXPECT_EQ(timeToDaysAndTimeOfDay(nsecs("90061.5")), (P{Integer(1), tod(1, 1, "1.5")}));
  // The day count is floored, so the time part stays within the day: half a second before day 0 is
  // day -1 at 23:59:59.5.
  EXPECT_EQ(timeToDaysAndTimeOfDay(nsecs("-0.5")), (P{Integer(-1), tod(23, 59, "59.5")}));
  EXPECT_EQ(timeToDaysAndTimeOfDay(nsecs("-1")), (P{Integer(-1), tod(23, 59, "59")}));
  // A day count cannot keep a leap second: 86400.5 s on day 5 becomes half a second into day 6.
  EXPECT_EQ(timeToDaysAndTimeOfDay(daysAndTimeOfDayToTime(Integer(5), tod(23, 59, "60.5"))),
            (P{Integer(6), tod(0, 0, "0.5")}));
  EXPECT_EQ(daysAndTimeOfDayToTime(Integer(0), tod(25, 0, "0")), nsecs("90000"));
  const unsigned seed = 1234;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 200; ++i) {
    Integer days(static_cast<Int>(gen() % 2'000'000) - 1'000'000);
    // The seconds stay below 60 because a leap second would carry into the next minute and fail
    // the round trip. The unit is the picosecond, so 60'000'000'000'000 of them make one minute.
    TimeOfDay t{static_cast<Int>(gen() % 24), static_cast<Int>(gen() % 60), Pico::fromUnits(Integer(static_cast<Int>(gen() % 60'000'000'000'000)))};
    EXPECT_EQ(timeToDaysAndTimeOfDay(daysAndTimeOfDayToTime(days, t)), (P{days, t})) << "seed " << seed;
  }
}

TEST(TimeOfDay, ZoneShiftCarriesDays) {
  using P = std::pair<Integer, TimeOfDay>;
  // 23:30 plus 60 minutes is 24:30, given back as one day and 00:30.
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(60), tod(23, 30, "0")), (P{Integer(1), tod(0, 30, "0")}));
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(-60), tod(0, 30, "0")), (P{Integer(-1), tod(23, 30, "0")}));
  // The shift touches only hours and minutes, so second 60 survives: 20:00 plus 5:30 is 25:30, or
  // 01:30 a day later.
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(330), tod(20, 0, "60")), (P{Integer(1), tod(1, 30, "60")}));
  EXPECT_EQ(utcToLocalTimeOfDay(utc(), tod(13, 14, "15.5")), (P{Integer(0), tod(13, 14, "15.5")}));
  // Only the minutes of the zone count; the summer flag adds no extra hour.
  EXPECT_EQ(localToUTCTimeOfDay(TimeZone{60, true, U"X"}, tod(0, 30, "0")), (P{Integer(-1), tod(23, 30, "0")}));
}

TEST(TimeOfDay, DurationsSinceMidnight) {
  EXPECT_EQ(timeToTimeOfDay(dsecs("86399.999999999999")), tod(23, 59, "59.999999999999"));
  EXPECT_EQ(timeToTimeOfDay(dsecs("86400")), tod(23, 59, "60"));
  EXPECT_EQ(timeToTimeOfDay(dsecs("86400.5")), tod(23, 59, "60.5"));
  // From 86400 s on, the time stays at 23:59 and the excess goes into the seconds: 90000 - 86340 =
  // 3660. No day is lost, since this result has nowhere to report one.
  EXPECT_EQ(timeToTimeOfDay(dsecs("90000")), tod(23, 59, "3660"));
  // Negative durations are floored field by field, which leaves only the hour negative: -3600 +
  // 3540 + 59 = -1.
  EXPECT_EQ(timeToTimeOfDay(dsecs("-1")), tod(-1, 59, "59"));
  EXPECT_EQ(pastMidnight(dsecs("45296.5")), tod(12, 34, "56.5"));
  EXPECT_EQ(timeOfDayToTime(tod(23, 59, "60.5")), dsecs("86400.5"));
  EXPECT_EQ(sinceMidnight(tod(12, 30, "60.5")), dsecs("45060.5"));
  // Second 60 survives the round trip only in the last minute of the day. Elsewhere 45060.5 s
  // reads as the next minute.
  EXPECT_EQ(timeToTimeOfDay(timeOfDayToTime(tod(12, 30, "60.5"))), tod(12, 31, "0.5"));
  EXPECT_EQ(timeToTimeOfDay(timeOfDayToTime(tod(23, 59, "60.5"))), tod(23, 59, "60.5"));
}

TEST(TimeOfDay, DayFractions) {
  EXPECT_EQ(dayFractionToTimeOfDay(q(1, 2)), midday());
  EXPECT_EQ(dayFractionToTimeOfDay(q(1)), tod(23, 59, "60"));
  // A seventh of a day is 12342.857142857142857... s. It is cut to whole picoseconds; rounding
  // would end in 143.
  EXPECT_EQ(dayFractionToTimeOfDay(q(1, 7)), tod(3, 25, "42.857142857142"));
  // One and a half days are 129600 s, and 129600 - 86340 leaves 43260 seconds after 23:59.
  EXPECT_EQ(dayFractionToTimeOfDay(q(3, 2)), tod(23, 59, "43260"));
  EXPECT_EQ(dayFractionToTimeOfDay(q(1, 3)), tod(8, 0, "0"));
  EXPECT_EQ(timeOfDayToDayFraction(tod(8, 0, "0")), q(1, 3));
  EXPECT_EQ(timeOfDayToDayFraction(midnight()), q(0));
  EXPECT_EQ(timeOfDayToDayFraction(midday()), q(1, 2));
  EXPECT_EQ(timeOfDayToDayFraction(tod(6, 0, "0")), q(1, 4));
  EXPECT_EQ(timeOfDayToDayFraction(tod(23, 59, "60")), q(1));
}

TEST(LocalTime, UTCConversions) {
  auto at = [](Int y, Int mo, Int d, const char* t) { return UTCTime{greg(y, mo, d), dsecs(t)}; };
  // 12600 s is 03:30, and five hours earlier is 22:30 on the day before, which is 29 February in a
  // leap year.
  EXPECT_EQ(utcToLocalTime(minutesToTimeZone(-300), at(2024, 3, 1, "12600")), lt(2024, 2, 29, 22, 30, "0"));
  EXPECT_EQ(localTimeToUTC(minutesToTimeZone(330), lt(2024, 1, 1, 2, 0, "0")), at(2023, 12, 31, "73800"));
  // A leap second stays one on the local side and comes back unchanged.
  LocalTime leap = utcToLocalTime(minutesToTimeZone(60), at(2016, 12, 31, "86400.5"));
  EXPECT_EQ(leap, lt(2017, 1, 1, 0, 59, "60.5"));
  EXPECT_EQ(localTimeToUTC(minutesToTimeZone(60), leap), at(2016, 12, 31, "86400.5"));
  // An hour past 24 carries into the next day, whereas 23:59:60 in the next check stays in its own
  // day as second 86400.
  EXPECT_EQ(localTimeToUTC(utc(), lt(2024, 1, 1, 25, 0, "0")), at(2024, 1, 2, "3600"));
  EXPECT_EQ(localTimeToUTC(utc(), lt(2024, 1, 1, 23, 59, "60")), at(2024, 1, 1, "86400"));
  const unsigned seed = 99;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 300; ++i) {
    // Offsets run from -1500 to 1499 minutes, beyond a full day either way, so day carries are
    // covered too.
    TimeZone z = minutesToTimeZone(static_cast<Int>(gen() % 3000) - 1500);
    UTCTime t{mjd(static_cast<Int>(gen() % 100000)), ps(static_cast<Int>(gen() % 86'400'000'000'000'000))};
    EXPECT_EQ(localTimeToUTC(z, utcToLocalTime(z, t)), t) << "seed " << seed;
    EXPECT_EQ(zonedTimeToUTC(utcToZonedTime(z, t)), t) << "seed " << seed;
  }
}

TEST(LocalTime, UniversalTime) {
  EXPECT_EQ(ut1ToLocalTime(q(0), ModJulianDate(q(120001, 2))), lt(2023, 2, 25, 12, 0, "0"));
  // The first argument is an angle of which 360 make a day: -90 moves noon back six hours, and 720
  // adds two whole days.
  EXPECT_EQ(ut1ToLocalTime(q(-90), ModJulianDate(q(120001, 2))), lt(2023, 2, 25, 6, 0, "0"));
  EXPECT_EQ(ut1ToLocalTime(q(720), ModJulianDate(q(120001, 2))), lt(2023, 2, 27, 12, 0, "0"));
  // A quarter day before day 0 is floored to day -1 with three quarters left, which is 18:00.
  EXPECT_EQ(ut1ToLocalTime(q(0), ModJulianDate(q(-1, 4))), (LocalTime{mjd(-1), tod(18, 0, "0")}));
  LocalTime seventh = ut1ToLocalTime(q(0), ModJulianDate(q(1, 7)));
  EXPECT_EQ(seventh, (LocalTime{mjd(0), tod(3, 25, "42.857142857142")}));
  // The seventh was cut to whole picoseconds, so converting back gives a slightly earlier instant,
  // not an equal one.
  EXPECT_LT(localTimeToUT1(q(0), seventh), ModJulianDate(q(1, 7)));
  EXPECT_EQ(localTimeToUT1(q(0), lt(2023, 2, 25, 12, 0, "0")), ModJulianDate(q(120001, 2)));
  // Going back, the angle is subtracted: local noon at 90 is 06:00 universal time, or 60000.25 =
  // 240001/4.
  EXPECT_EQ(localTimeToUT1(q(90), lt(2023, 2, 25, 12, 0, "0")), ModJulianDate(q(240001, 4)));
  EXPECT_EQ(localTimeToUT1(q(-90), lt(2023, 2, 25, 12, 0, "0")), ModJulianDate(q(240003, 4)));
  EXPECT_EQ(utf8(showUniversalTime(ModJulianDate(q(120001, 2)))), "2023-02-25 12:00:00");
}

TEST(LocalTime, NominalArithmetic) {
  LocalTime d1midnight = lt(2024, 1, 2, 0, 0, "0");
  EXPECT_EQ(diffLocalTime(d1midnight, lt(2024, 1, 1, 23, 59, "60")), NominalDiffTime());
  // For differences a leap second is held at the end of its day, so 23:59:60.5 is no distance from
  // midnight, not half a second beyond it.
  EXPECT_EQ(diffLocalTime(d1midnight, lt(2024, 1, 1, 23, 59, "60.5")), NominalDiffTime());
  EXPECT_EQ(diffLocalTime(lt(2024, 1, 1, 23, 59, "60"), lt(2024, 1, 1, 23, 59, "59")), nsecs("1"));
  EXPECT_EQ(diffLocalTime(lt(2024, 1, 1, 3, 0, "0"), lt(2024, 3, 1, 1, 0, "0.5")),
            -diffLocalTime(lt(2024, 3, 1, 1, 0, "0.5"), lt(2024, 1, 1, 3, 0, "0")));
  // Adding nothing still normalizes the time: a leap second becomes the next midnight, and hour 25
  // below becomes 01:00.
  EXPECT_EQ(addLocalTime(NominalDiffTime(), lt(2024, 1, 1, 23, 59, "60.5")), d1midnight);
  EXPECT_EQ(addLocalTime(NominalDiffTime(), lt(2024, 1, 1, 25, 0, "0")), lt(2024, 1, 2, 1, 0, "0"));
  EXPECT_EQ(addLocalTime(nsecs("86400"), lt(2024, 1, 1, 12, 0, "0")), lt(2024, 1, 2, 12, 0, "0"));
  EXPECT_EQ(addLocalTime(nps(-1), d1midnight), lt(2024, 1, 1, 23, 59, "59.999999999999"));
  EXPECT_GT(lt(2024, 1, 1, 23, 59, "60"), lt(2024, 1, 1, 23, 59, "59"));
  // Ordering compares the stored fields, so 23:59:60 comes before midnight although their
  // difference is zero.
  EXPECT_LT(lt(2024, 1, 1, 23, 59, "60"), d1midnight);
}

TEST(PrintedForms, LocalZonedAndUTCTimes) {
  EXPECT_EQ(utf8(showLocalTime(lt(2024, 3, 1, 7, 5, "9.25"))), "2024-03-01 07:05:09.25");
  EXPECT_EQ(utf8(showLocalTime(lt(2024, 3, 1, 23, 0, "0"))), "2024-03-01 23:00:00");
  EXPECT_EQ(utf8(showLocalTime(LocalTime{greg(-1, 1, 1), midnight()})), "-0001-01-01 00:00:00");
  LocalTime l = lt(2024, 3, 1, 7, 5, "0");
  // The zone's name is printed when it has one, and its numeric offset otherwise.
  EXPECT_EQ(utf8(showZonedTime(ZonedTime{l, TimeZone{60, false, U"CET"}})), "2024-03-01 07:05:00 CET");
  EXPECT_EQ(utf8(showZonedTime(ZonedTime{l, minutesToTimeZone(-480)})), "2024-03-01 07:05:00 -0800");
  EXPECT_EQ(utf8(showZonedTime(ZonedTime{l, minutesToTimeZone(330)})), "2024-03-01 07:05:00 +0530");
  EXPECT_EQ(utf8(showZonedTime(ZonedTime{l, minutesToTimeZone(0)})), "2024-03-01 07:05:00 +0000");
  EXPECT_EQ(utf8(showZonedTime(ZonedTime{l, minutesToTimeZone(6000)})), "2024-03-01 07:05:00 +10000");
  EXPECT_EQ(utf8(showUTCTime(UTCTime{greg(2024, 2, 29), DiffTime()})), "2024-02-29 00:00:00 UTC");
  EXPECT_EQ(utf8(showUTCTime(UTCTime{greg(2024, 2, 29), dsecs("45296.5")})), "2024-02-29 12:34:56.5 UTC");
  EXPECT_EQ(utf8(showUTCTime(UTCTime{greg(2016, 12, 31), dsecs("86400.5")})), "2016-12-31 23:59:60.5 UTC");
}

TEST(ZonedTime, OnlyTheStoredOffsetCounts) {
  // The misleading name has no effect: 02:00 less 330 minutes is 20:30 on the day before.
  ZonedTime z{lt(2024, 1, 1, 2, 0, "0"), TimeZone{330, false, U"UTC"}};
  EXPECT_EQ(utf8(showUTCTime(zonedTimeToUTC(z))), "2023-12-31 20:30:00 UTC");
  TimeZone named{-300, true, U"EDT"};
  ZonedTime k = utcToZonedTime(named, UTCTime{greg(2024, 7, 1), DiffTime()});
  EXPECT_EQ(k.zonedTimeZone, named);
  EXPECT_EQ(k.zonedTimeToLocalTime, lt(2024, 6, 30, 19, 0, "0"));
}

TEST(CalendarDiffTime, ConversionsScalingCombiningAndText) {
  using C = CalendarDiffTime;
  // Days become seconds at 86400 each, while months stay months.
  EXPECT_EQ(calendarTimeDays(CalendarDiffDays{Integer(1), Integer(2)}), (C{Integer(1), nsecs("172800")}));
  EXPECT_EQ(calendarTimeDays(CalendarDiffDays{Integer(-1), Integer(-1)}), (C{Integer(-1), nsecs("-86400")}));
  EXPECT_EQ(utf8(showCalendarDiffTime(calendarTimeTime(nsecs("90")))), "P0MT90S");
  EXPECT_EQ(scaleCalendarDiffTime(Integer(-2), C{Integer(1), nsecs("1.5")}), (C{Integer(-2), nsecs("-3")}));
  EXPECT_EQ(scaleCalendarDiffTime(Integer(0), C{Integer(5), nsecs("7")}), emptyCalendarDiffTime());
  EXPECT_EQ(appendCalendarDiffTime(C{Integer(1), nsecs("-1")}, C{Integer(-1), nsecs("1")}), (C{Integer(0), NominalDiffTime()}));
  // Twelve months do not equal 365 days of seconds, because the two parts are compared separately
  // and never converted into each other.
  EXPECT_NE((C{Integer(12), NominalDiffTime()}), (C{Integer(0), nsecs("31536000")}));
  EXPECT_EQ(timesCalendarDiffTime(Integer(3), C{Integer(1), nsecs("1")}), (C{Integer(3), nsecs("3")}));
  // This function raises an error for a count of zero, where scaleCalendarDiffTime returns the
  // empty difference.
  EXPECT_THROW(timesCalendarDiffTime(Integer(0), C{Integer(1), nsecs("1")}), platform::ErrorCall);
  EXPECT_EQ(concatCalendarDiffTime({}), emptyCalendarDiffTime());
  EXPECT_EQ(concatCalendarDiffTime({C{Integer(1), nsecs("1")}, C{Integer(2), nsecs("0.5")}, C{Integer(-4), nsecs("0")}}),
            (C{Integer(-1), nsecs("1.5")}));
  // Months are not turned into years, nor seconds into minutes or hours.
  EXPECT_EQ(utf8(showCalendarDiffTime(C{Integer(14), nsecs("3723.5")})), "P14MT3723.5S");
  EXPECT_EQ(utf8(showCalendarDiffTime(emptyCalendarDiffTime())), "P0MT0S");
  EXPECT_EQ(utf8(showCalendarDiffTime(C{Integer(-1), nsecs("-90")})), "P-1MT-90S");
  EXPECT_EQ(utf8(showCalendarDiffTime(C{Integer(0), nps(1)})), "P0MT0.000000000001S");
}

}  // namespace
}  // namespace horolo::test
