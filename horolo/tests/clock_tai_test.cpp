// TAI instants, the leap-second conversions and universal time.
#include <gtest/gtest.h>

#include <map>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

// 10 s up to 1972-06-30 (day 41498), 11 s from the next day: a leap second ends day 41498.
std::optional<std::int64_t> leap1972(const Day& d) {
  return d.toModifiedJulianDay <= Integer(41498) ? 10 : 11;
}

AbsoluteTime taiAt(const char* seconds) { return MkAbsoluteTime(dsecs(seconds)); }

TEST(AbsoluteTime, EpochArithmeticAndOrder) {
  EXPECT_EQ(taiNominalDayStart(mjd(0)), taiEpoch());
  EXPECT_EQ(taiNominalDayStart(mjd(40587)), taiAt("3506716800"));
  AbsoluteTime a = taiAt("123.5"), b = taiAt("-7");
  EXPECT_EQ(diffAbsoluteTime(a, a), DiffTime());
  EXPECT_EQ(addAbsoluteTime(diffAbsoluteTime(a, b), b), a);
  EXPECT_LT(MkAbsoluteTime(ps(-1)), taiEpoch());
}

TEST(AbsoluteTime, PrintedForm) {
  EXPECT_EQ(utf8(showAbsoluteTime(taiEpoch())), "1858-11-17 00:00:00 TAI");
  EXPECT_EQ(utf8(showAbsoluteTime(addAbsoluteTime(dsecs("1.5"), taiEpoch()))), "1858-11-17 00:00:01.5 TAI");
  EXPECT_EQ(utf8(showAbsoluteTime(MkAbsoluteTime(ps(-1)))), "1858-11-16 23:59:59.999999999999 TAI");
}

TEST(LeapSeconds, DayStartsAndLengths) {
  EXPECT_EQ(utcDayLength(leap1972, mjd(41498)), dsecs("86401"));
  EXPECT_EQ(utcDayLength(leap1972, mjd(41499)), dsecs("86400"));
  EXPECT_EQ(dayStart(leap1972, mjd(41499)), taiAt("3585513611"));  // 41499 * 86400 + 11
}

TEST(LeapSeconds, InstantsInsideAndAfterTheLeapSecond) {
  UTCTime inLeap = utcAt(41498, "86400.5");
  AbsoluteTime a = *utcToTAITime(leap1972, inLeap);
  EXPECT_EQ(a, MkAbsoluteTime(secondsToDiffTime(Integer(41498) * Integer(86400) + Integer(10)) + dsecs("86400.5")));
  EXPECT_EQ(taiToUTCTime(leap1972, a), inLeap);
  EXPECT_EQ(taiToUTCTime(leap1972, addAbsoluteTime(dsecs("1"), a)), utcAt(41499, "0.5"));
  // Without a leap second a day time past 86400 s lands in the next day.
  AbsoluteTime b = *utcToTAITime(leap1972, utcAt(41499, "86400.5"));
  EXPECT_EQ(taiToUTCTime(leap1972, b), utcAt(41500, "0.5"));
}

// A removed second: 10 s up to day 50000, 9 s from the next day, so day 50000 lasts 86399 s.
TEST(LeapSeconds, ADayShortenedByARemovedSecond) {
  LeapSecondTable removed = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay <= Integer(50000) ? 10 : 9;
  };
  EXPECT_EQ(utcDayLength(removed, mjd(50000)), dsecs("86399"));
  AbsoluteTime last = *utcToTAITime(removed, utcAt(50000, "86398.5"));
  EXPECT_EQ(taiToUTCTime(removed, last), utcAt(50000, "86398.5"));
  // One TAI second later the short day is over.
  EXPECT_EQ(taiToUTCTime(removed, addAbsoluteTime(dsecs("1"), last)), utcAt(50001, "0.5"));
  // The missing UTC second names the same instant as the start of the next day.
  EXPECT_EQ(utcToTAITime(removed, utcAt(50000, "86399.5")), utcToTAITime(removed, utcAt(50001, "0.5")));
}

TEST(LeapSeconds, RoundTripOverAYearOfInstants) {
  for (Int day = 41400; day < 41600; day += 7) {
    for (const char* t : {"0", "0.000000000001", "43200.25", "86399.999999999999"}) {
      UTCTime u = utcAt(day, t);
      EXPECT_EQ(taiToUTCTime(leap1972, *utcToTAITime(leap1972, u)), u) << day << " " << t;
    }
  }
}

TEST(LeapSeconds, MissingEntriesGiveAbsentResults) {
  std::map<Int, int> asked;
  LeapSecondTable table = [&](const Day& d) -> std::optional<std::int64_t> {
    Int n = *d.toModifiedJulianDay.toInt();
    ++asked[n];
    if (n == 50000) return std::nullopt;
    return 30;
  };
  EXPECT_FALSE(dayStart(table, mjd(50000)));
  EXPECT_FALSE(utcToTAITime(table, utcAt(50000, "10")));
  EXPECT_FALSE(utcDayLength(table, mjd(49999)));
  EXPECT_FALSE(taiToUTCTime(table, taiNominalDayStart(mjd(50000))));
  EXPECT_TRUE(taiToUTCTime(table, taiNominalDayStart(mjd(49000))));
  // utcToTAITime asks for its own day only.
  asked.clear();
  ASSERT_TRUE(utcToTAITime(table, utcAt(49000, "86400")));
  EXPECT_EQ(asked, (std::map<Int, int>{{49000, 1}}));
  // utcDayLength asks for the day first and stops there when it is absent.
  asked.clear();
  EXPECT_FALSE(utcDayLength(table, mjd(50000)));
  EXPECT_EQ(asked, (std::map<Int, int>{{50000, 1}}));
}

TEST(LeapSeconds, SearchEndsForTablesThatBreakTheModel) {
  AbsoluteTime a = taiNominalDayStart(mjd(60000));
  // Every day zero seconds long, or negative: absent instead of a division by zero.
  LeapSecondTable shrinking = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay.toIntWrapping() * -86400;
  };
  EXPECT_FALSE(taiToUTCTime(shrinking, a));
  LeapSecondTable collapsing = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay.toIntWrapping() * -90000;
  };
  EXPECT_FALSE(taiToUTCTime(collapsing, a));
  // Offsets that jump by half a day back and forth: the search would leave and revisit
  // days; it ends all the same.
  LeapSecondTable jumping = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay.toIntWrapping() % 2 == 0 ? 0 : 50000;
  };
  (void)taiToUTCTime(jumping, a);
  // Offsets at the ends of the 64-bit range are computed exactly.
  LeapSecondTable extreme = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay.toIntWrapping() % 2 == 0 ? INT64_MAX : INT64_MIN;
  };
  EXPECT_EQ(utcDayLength(extreme, mjd(0)), secondsToDiffTime(Integer(86400) + Integer(INT64_MIN) - Integer(INT64_MAX)));
  (void)taiToUTCTime(extreme, a);
  // Large but steady offsets are found in a few steps.
  LeapSecondTable farAhead = [](const Day&) -> std::optional<std::int64_t> { return 10 * 86400 + 5; };
  EXPECT_EQ(taiToUTCTime(farAhead, a), utcAt(59989, "86395"));
}

TEST(UniversalTime, ExactRationalsCompareByValue) {
  EXPECT_EQ(ModJulianDate(Rational(Integer(1), Integer(2))), ModJulianDate(Rational(Integer(2), Integer(4))));
  EXPECT_LT(ModJulianDate(Rational(Integer(-1), Integer(2))), ModJulianDate(Rational()));
  Rational r(Integer(7), Integer(3));
  EXPECT_EQ(ModJulianDate(r).getModJulianDate, r);
}

}  // namespace
}  // namespace horolo::test
