// ISO 8601 durations (designator and alternative forms), intervals and recurring intervals.
#include <gtest/gtest.h>

#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Format/ISO8601.hpp>
#include <platform/Control/Exception.hpp>

#include "format_test_util.hpp"

namespace horolo {
namespace {

using test::greg;
using test::noParse;
using test::parsedValue;
using test::parseFailure;
using test::shown;

CalendarDiffDays cdd(Int months, Int days) { return CalendarDiffDays{Integer(months), Integer(days)}; }
// Seconds are passed as decimal text so that fractions such as 0.000000000001 stay exact, which a
// floating-point argument would not guarantee.
CalendarDiffTime cdt(Int months, const char* seconds) { return CalendarDiffTime{Integer(months), test::nsecs(seconds)}; }


TEST(ISO8601Durations, DaysDesignatorsRead) {
  // An empty value marks a text that must fail; otherwise the text must read as exactly that
  // value.
  struct Case {
    const char* text;
    std::optional<CalendarDiffDays> value;
  };
  // Weeks have no field of their own and are added to the days: P1Y2M3W4D is 1 × 12 + 2 = 14
  // months and 3 × 7 + 4 = 25 days. Designators may be left out, even all of them, but those
  // present must be in upper case, in the order Y, M, W, D and without repeats. Counts may exceed
  // the next unit, as in P100M, but take no sign and no fraction. A time part does not belong to
  // this form.
  const Case cases[] = {
      {"P1W", cdd(0, 7)},           {"P1Y2M3W4D", cdd(14, 25)}, {"P", cdd(0, 0)},
      {"P0D", cdd(0, 0)},           {"P0Y0M0W0D", cdd(0, 0)},   {"P1Y2M25D", cdd(14, 25)},
      {"P100M", cdd(100, 0)},       {"P1M1Y", std::nullopt},    {"P1D1D", std::nullopt},
      {"p1d", std::nullopt},        {"P-1D", std::nullopt},     {"P1.5D", std::nullopt},
      {"P1d", std::nullopt},        {"1D", std::nullopt},       {"PT1H", std::nullopt},
      {"P+1D", std::nullopt},
  };
  Format<CalendarDiffDays> f = durationDaysFormat();
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(parsedValue(f, c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(parseFailure(f, c.text), noParse(c.text)) << c.text;
    }
  }
  // Day counts beyond 64 bits are big integers.
  EXPECT_EQ(parsedValue(f, "P123456789012345678901234567890D").cdDays,
            *Integer::parseDecimal("123456789012345678901234567890"));
}

TEST(ISO8601Durations, DaysDesignatorsPrint) {
  Format<CalendarDiffDays> f = durationDaysFormat();
  // Weeks are read but not printed, so P1W comes back as P7D: the value survives a round trip, the
  // spelling does not.
  EXPECT_EQ(shown(f, cdd(0, 7)), "P7D");
  // Parts that are zero are left out. When all of them are zero, "0D" is written so that the text
  // is not a bare P.
  EXPECT_EQ(shown(f, cdd(12, 0)), "P1Y");
  EXPECT_EQ(shown(f, cdd(14, 25)), "P1Y2M25D");
  EXPECT_EQ(shown(f, cdd(0, 0)), "P0D");
  EXPECT_EQ(shown(f, cdd(0, -1)), "<refused>");
  EXPECT_EQ(shown(f, cdd(-1, 0)), "<refused>");
}

TEST(ISO8601Durations, TimeDesignatorsRead) {
  struct Case {
    const char* text;
    std::optional<CalendarDiffTime> value;
  };
  // Days and weeks turn into seconds at 86400 a day, so P1W1DT1S is 8 × 86400 + 1 = 691201. Either
  // a point or a comma may start a fraction, only seconds may have one, and digits are needed on
  // both sides of it. Digits past the twelfth are cut off, not rounded: 1.9 picoseconds reads as
  // 1. The T may stand with nothing after it, but hours, minutes and seconds cannot do without it.
  const Case cases[] = {
      {"P1DT", cdt(0, "86400")},
      {"PT", cdt(0, "0")},
      {"P", cdt(0, "0")},
      {"PT1,5S", cdt(0, "1.5")},
      {"PT1.5S", cdt(0, "1.5")},
      {"PT36H", cdt(0, "129600")},
      {"PT90M", cdt(0, "5400")},
      {"P1Y2M3DT4H5M6.5S", cdt(14, "273906.5")},
      {"P1W1DT1S", cdt(0, "691201")},
      {"PT0.0000000000019S", cdt(0, "0.000000000001")},
      {"PT1.5M", std::nullopt},
      {"PT1.5H", std::nullopt},
      {"PT1S1M", std::nullopt},
      {"P1H", std::nullopt},
      {"PT1h", std::nullopt},
      {"PT.5S", std::nullopt},
      {"PT1.S", std::nullopt},
      {"PTT1S", std::nullopt},
      // Hour and minute counts are machine integers: digits beyond 64 bits are no reading.
      {"PT9223372036854775808H", std::nullopt},
      {"PT99999999999999999999M", std::nullopt},
  };
  Format<CalendarDiffTime> f = durationTimeFormat();
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(parsedValue(f, c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(parseFailure(f, c.text), noParse(c.text)) << c.text;
    }
  }
  // The largest hour count still reads exactly. One hour is 3600 × 10^12 picoseconds, and the
  // product is far beyond 64 bits, so both factors are Integer before they are multiplied.
  EXPECT_EQ(parsedValue(f, "PT9223372036854775807H").ctTime.picoseconds(),
            Integer(INT64_MAX) * Integer(3'600'000'000'000'000));
}

TEST(ISO8601Durations, TimeDesignatorsPrint) {
  Format<CalendarDiffTime> f = durationTimeFormat();
  struct Case {
    CalendarDiffTime value;
    const char* text;
  };
  // Printing always carries into the larger unit, so 129600 seconds give P1DT12H although PT36H
  // reads as the same value. The T is written only if something is left below a whole day: 86400
  // seconds print as P1D, and one picosecond more brings the T back.
  const Case cases[] = {
      {cdt(14, "273906.5"), "P1Y2M3DT4H5M6.5S"},
      {cdt(0, "3600"), "PT1H"},
      {cdt(0, "0"), "P0D"},
      {cdt(0, "129600"), "P1DT12H"},
      {cdt(14, "0"), "P1Y2M"},
      {cdt(0, "0.5"), "PT0.5S"},
      {cdt(1, "0"), "P1M"},
      {cdt(0, "86400.000000000001"), "P1DT0.000000000001S"},
      {cdt(0, "86400"), "P1D"},
      {cdt(-1, "0"), "<refused>"},
      {cdt(0, "-1"), "<refused>"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(f, c.value), c.text);
}

TEST(ISO8601Durations, AlternativeDaysForm) {
  Format<CalendarDiffDays> ext = alternativeDurationDaysFormat(ExtendedFormat);
  Format<CalendarDiffDays> basic = alternativeDurationDaysFormat(BasicFormat);
  EXPECT_EQ(shown(ext, cdd(14, 25)), "P0001-02-25");
  EXPECT_EQ(shown(basic, cdd(14, 25)), "P00010225");
  // Days are limited to 30 here and do not carry into months, so 31 days have no text in this
  // form.
  EXPECT_EQ(shown(ext, cdd(0, 31)), "<refused>");
  // 120000 months make year 10000, one digit more than the year field holds.
  EXPECT_EQ(shown(ext, cdd(12 * 10000, 0)), "<refused>");
  EXPECT_EQ(shown(ext, cdd(-1, 0)), "<refused>");
  EXPECT_EQ(parsedValue(ext, "P0001-02-25"), cdd(14, 25));
  // Month 12 is within the accepted range when reading, so this gives 9999 × 12 + 12 = 120000
  // months, the very count that printing refuses above.
  EXPECT_EQ(parsedValue(ext, "P9999-12-30"), cdd(9999 * 12 + 12, 30));
  EXPECT_EQ(parsedValue(ext, "P-0000-00-00"), cdd(0, 0));
  // In order: month above 12, day above 30, year without its four digits, negative year, missing
  // separators, missing P. Only a zero may carry a minus sign, as in the case before.
  for (const char* bad : {"P0001-13-01", "P0001-01-31", "P1-02-25", "P-0001-00-00", "P00010225", "0001-02-25"}) {
    EXPECT_EQ(parseFailure(ext, bad), noParse(bad)) << bad;
  }
  EXPECT_EQ(parsedValue(basic, "P00010225"), cdd(14, 25));
  // Without separators, each "-00" reads as a month or day of negative zero.
  EXPECT_EQ(parsedValue(basic, "P0001-00-00"), cdd(12, 0));
}

TEST(ISO8601Durations, AlternativeTimeForm) {
  Format<CalendarDiffTime> ext = alternativeDurationTimeFormat(ExtendedFormat);
  Format<CalendarDiffTime> basic = alternativeDurationTimeFormat(BasicFormat);
  // 2174706.5 = 25 × 86400 + 4 × 3600 + 5 × 60 + 6.5; the time below a whole day goes after the T.
  CalendarDiffTime v = cdt(14, "2174706.5");  // 25 days 04:05:06.5
  EXPECT_EQ(shown(ext, v), "P0001-02-25T04:05:06.5");
  EXPECT_EQ(shown(basic, v), "P00010225T040506.5");
  // A full day is carried into the day field and not printed as hour 24, though T24:00:00 reads as
  // the same value below.
  EXPECT_EQ(shown(ext, cdt(0, "86400")), "P0000-00-01T00:00:00");
  EXPECT_EQ(shown(ext, cdt(0, "2678400")), "<refused>");  // 31 days
  EXPECT_EQ(parsedValue(ext, "P0001-02-25T04:05:06.5"), v);
  EXPECT_EQ(parsedValue(basic, "P00010225T040506,5"), v);
  // The ranges are inclusive.
  EXPECT_EQ(parsedValue(ext, "P0000-00-00T24:00:00"), cdt(0, "86400"));
  // Sixty minutes and sixty seconds are both at their limit and simply add up: 3600 + 60 = 3660.
  EXPECT_EQ(parsedValue(ext, "P0000-00-00T00:60:60"), cdt(0, "3660"));
  // The limits hold exactly, so half a second above 60 fails. The time part is not optional, and
  // it needs all three fields.
  for (const char* bad : {"P0000-00-00T25:00:00", "P0000-00-00T00:61:00", "P0000-00-00T00:00:60.5", "P0000-00-00",
                          "P0000-00-00T00:00"}) {
    EXPECT_EQ(parseFailure(ext, bad), noParse(bad)) << bad;
  }
}

TEST(ISO8601Intervals, IntervalsTryEverySplit) {
  Format<Day> day = calendarFormat(ExtendedFormat);
  using DD = std::pair<Day, Day>;
  Format<DD> f = intervalFormat(day, day);
  DD span(greg(2023, 4, 5), greg(2023, 4, 7));
  EXPECT_EQ(shown(f, span), "2023-04-05/2023-04-07");
  EXPECT_EQ(parsedValue(f, "2023-04-05/2023-04-07"), span);
  // The slash alone is not enough; both sides must read in full.
  EXPECT_EQ(parseFailure(f, "2023-04-05/"), noParse("2023-04-05/"));
  // Two texts that may both contain "/": every split is tried, and a unique one succeeds.
  Format<String> slashy = isoMap([](const std::vector<Char>& cs) { return String(cs.begin(), cs.end()); },
                                 [](const String& s) { return std::vector<Char>(s.begin(), s.end()); },
                                 Format<std::vector<Char>>(
                                     [](const std::vector<Char>& cs, String& out) {
                                       // Appending keeps what is already in the output, such as
                                       // the parts of an interval printed before this one.
                                       // Returning true means that no value is refused.
                                       out.append(cs.begin(), cs.end());
                                       return true;
                                     },
                                     platform::readp::many1(platform::readp::satisfy([](Char c) { return c == U'/' || c == U'a'; }))));
  Format<std::pair<String, Day>> mixed = intervalFormat(slashy, day);
  // Splitting at the first slash leaves "a/2023-04-05", which is no date, so only the split at the
  // second slash gives a reading.
  EXPECT_EQ(parsedValue(mixed, "a/a/2023-04-05"), (std::pair<String, Day>(U"a/a", greg(2023, 4, 5))));
  Format<std::pair<String, String>> both = intervalFormat(slashy, slashy);
  // Here both slashes work as the separator: "a" with "a/a", and "a/a" with "a". Two full readings
  // are an error, and neither is preferred.
  EXPECT_EQ(parseFailure(both, "a/a/a"), "multiple parses of \"a/a/a\"");
}

TEST(ISO8601Intervals, RecurringIntervals) {
  Format<Day> day = calendarFormat(ExtendedFormat);
  using R = std::tuple<Int, Day, Day>;
  Format<R> f = recurringIntervalFormat(day, day);
  R r(5, greg(2023, 4, 5), greg(2023, 4, 7));
  EXPECT_EQ(shown(f, r), "R5/2023-04-05/2023-04-07");
  EXPECT_EQ(parsedValue(f, "R5/2023-04-05/2023-04-07"), r);
  // A count of zero is valid. The upper end is the largest 64-bit value, and one more, in the list
  // below, is no reading instead of a wrapped number.
  EXPECT_EQ(std::get<0>(parsedValue(f, "R0/2023-04-05/2023-04-07")), 0);
  EXPECT_EQ(std::get<0>(parsedValue(f, "R9223372036854775807/2023-04-05/2023-04-07")), INT64_MAX);
  // The count must be there and consist of digits alone, without a sign, after an upper-case R.
  for (const char* bad : {"R/2023-04-05/2023-04-07", "R-1/2023-04-05/2023-04-07", "R+1/2023-04-05/2023-04-07",
                          "r5/2023-04-05/2023-04-07", "R9223372036854775808/2023-04-05/2023-04-07"}) {
    EXPECT_EQ(parseFailure(f, bad), noParse(bad)) << bad;
  }
  // Printing follows the same rule as reading: a negative count is refused even though both days
  // could be printed.
  EXPECT_EQ(shown(f, R(-1, greg(2023, 4, 5), greg(2023, 4, 7))), "<refused>");
}

}  // namespace
}  // namespace horolo
