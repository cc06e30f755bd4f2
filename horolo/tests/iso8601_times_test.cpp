// ISO 8601 time-of-day, offset and combined forms.
#include <functional>

#include <gtest/gtest.h>

#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Format/ISO8601.hpp>

#include "format_test_util.hpp"

namespace horolo {
namespace {

using test::greg;
using test::parsedValue;
using test::parseFailure;
using test::shown;
using test::tod;

// Runs the ISO 8601 formats for times, offsets and combined date-times in both directions: a value
// is printed and compared with its text, and a text is read and compared with its value. A refused
// print appears as "<refused>", and a refused read as a message that quotes the whole input. The
// early tests cover the single pieces, namely clock times, decimal minutes, decimal hours and
// offsets, and the last one joins them through the combining formats. Basic and extended forms are
// separate formats, and neither stands in for the other. The tests share no state and can run in
// any order.
TEST(ISO8601TimeOfDay, ReadingsOfTheExtendedForm) {
  struct Case {
    const char* text;
    std::optional<TimeOfDay> value;
  };
  // Hour 24 is taken only with zero minutes and seconds, and seconds may run up to, but not reach,
  // 61. A comma or a point may start the fraction, but a digit must follow it. Digits beyond the
  // twelfth decimal are cut: .1234567890129 becomes .123456789012, where rounding would end in
  // 013.
  const Case cases[] = {
      {"24:00:00", TimeOfDay{24, 0, Pico()}},  // not the next day
      {"24:00:00.0", TimeOfDay{24, 0, Pico()}},
      {"24:00:01", std::nullopt},
      {"24:01:00", std::nullopt},
      {"23:59:60.999999999999", tod(23, 59, "60.999999999999")},
      {"23:59:61", std::nullopt},
      {"12:30:15,5", tod(12, 30, "15.5")},
      {"12:30:15.5", tod(12, 30, "15.5")},
      {"00:00:00.1234567890129", tod(0, 0, "0.123456789012")},
      {"12:30", std::nullopt},
      {"12:30:15.", std::nullopt},
      {"12:60:00", std::nullopt},
      {"1:30:15", std::nullopt},
      {"12:30:5", std::nullopt},
      {"123015", std::nullopt},
  };
  Format<TimeOfDay> f = timeOfDayFormat(ExtendedFormat);
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(parsedValue(f, c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(parseFailure(f, c.text), std::string("no parse of \"") + c.text + "\"") << c.text;
    }
  }
  // With no colons to split on, the basic form relies on two digits per field: 140509.25 is 14, 05
  // and 9.25.
  EXPECT_EQ(parsedValue(timeOfDayFormat(BasicFormat), "140509.25"), tod(14, 5, "9.25"));
  EXPECT_EQ(parseFailure(timeOfDayFormat(BasicFormat), "14:05:09"), "no parse of \"14:05:09\"");
}

TEST(ISO8601TimeOfDay, Printing) {
  struct Case {
    TimeOfDay value;
    const char* extended;
    const char* basic;
  };
  // Whole seconds print without a point, and a fraction carries no trailing zeros. Second 60 and
  // hour 24 print as they stand, while a negative hour or second is refused instead of being
  // printed with a sign.
  const Case cases[] = {
      {tod(14, 5, "9.25"), "14:05:09.25", "140509.25"},
      {tod(9, 5, "0"), "09:05:00", "090500"},
      {tod(9, 5, "0.5"), "09:05:00.5", "090500.5"},
      {tod(0, 0, "0.000000000001"), "00:00:00.000000000001", "000000.000000000001"},
      {TimeOfDay{24, 0, Pico()}, "24:00:00", "240000"},
      {tod(23, 59, "60.5"), "23:59:60.5", "235960.5"},
      {TimeOfDay{-1, 0, Pico()}, "<refused>", "<refused>"},
      {tod(1, 2, "-3"), "<refused>", "<refused>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(timeOfDayFormat(ExtendedFormat), c.value), c.extended);
    EXPECT_EQ(shown(timeOfDayFormat(BasicFormat), c.value), c.basic);
  }
}

TEST(ISO8601TimeOfDay, HoursAndDecimalMinutes) {
  Format<TimeOfDay> f = hourMinuteFormat(ExtendedFormat);
  // Nine seconds are 9/60 = 0.15 of a minute, so 14:05:09 prints as 14:05.15.
  EXPECT_EQ(shown(f, tod(14, 5, "9")), "14:05.15");
  EXPECT_EQ(shown(hourMinuteFormat(BasicFormat), tod(14, 5, "9")), "1405.15");
  EXPECT_EQ(shown(f, TimeOfDay{24, 0, Pico()}), "24:00");
  EXPECT_EQ(shown(f, tod(0, 0, "0")), "00:00");
  // The decimal minute is cut to fourteen places, never rounded: 1 ps is 1.67e-14 min.
  EXPECT_EQ(shown(f, tod(0, 0, "0.000000000001")), "00:00.00000000000001");
  EXPECT_EQ(parsedValue(f, "14:05.15"), tod(14, 5, "9"));
  // Sixteen decimals: the last two fall outside the field, then the seconds round to the
  // picosecond.
  EXPECT_EQ(parsedValue(f, "23:59.9999999999999999"), tod(23, 59, "59.999999999999"));
  // The minute is not checked on its own, only the time as a whole.
  EXPECT_EQ(parsedValue(f, "10:75"), tod(11, 15, "0"));
  // 23:60 is 1440 minutes, exactly the end of the day, and becomes 24:00. One minute more is past
  // that end and is refused.
  EXPECT_EQ(parsedValue(f, "23:60"), (TimeOfDay{24, 0, Pico()}));
  EXPECT_EQ(parseFailure(f, "23:61"), "no parse of \"23:61\"");
  EXPECT_EQ(parsedValue(f, "12:30,5"), tod(12, 30, "30"));
}

TEST(ISO8601TimeOfDay, DecimalHours) {
  Format<TimeOfDay> f = hourFormat();
  EXPECT_EQ(shown(f, tod(14, 30, "0")), "14.5");
  // 5 min 9 s is 309 s, and 309/3600 = 0.08583333... of an hour, which is cut after sixteen
  // decimals.
  EXPECT_EQ(shown(f, tod(14, 5, "9")), "14.0858333333333333");
  EXPECT_EQ(shown(f, tod(0, 0, "0")), "00");
  // Cut to sixteen places, never rounded: 1 ps is 2.78e-16 h.
  EXPECT_EQ(shown(f, tod(0, 0, "0.000000000001")), "00.0000000000000002");
  // A quarter of an hour is 15 minutes, and the comma reads like the point.
  EXPECT_EQ(parsedValue(f, "12,25"), tod(12, 15, "0"));
  EXPECT_EQ(parsedValue(f, "24"), (TimeOfDay{24, 0, Pico()}));
  // Hour 24 is valid only as the exact end of the day, so a fraction after it makes the read fail.
  EXPECT_EQ(parseFailure(f, "24.5"), "no parse of \"24.5\"");
  EXPECT_EQ(parseFailure(f, "25"), "no parse of \"25\"");
  // 14.0858333333333333 h is 50708.99999999999988 s: the nearest picosecond is 50709 s.
  EXPECT_EQ(parsedValue(f, "14.0858333333333333"), tod(14, 5, "9"));
}

TEST(ISO8601TimeOfDay, HelpersCheckAndRound) {
  EXPECT_EQ(isoMakeTimeOfDayValid(24, 0, Pico()), (TimeOfDay{24, 0, Pico()}));
  // One picosecond past 24:00 is enough for a refusal.
  EXPECT_EQ(isoMakeTimeOfDayValid(24, 0, test::pico("0.000000000001")), std::nullopt);
  EXPECT_EQ(isoMakeTimeOfDayValid(23, 59, test::pico("60.5")), tod(23, 59, "60.5"));
  EXPECT_EQ(isoMakeTimeOfDayValid(-1, 0, Pico()), std::nullopt);
  using platform::Rational;
  // Halves go to the even picosecond.
  EXPECT_EQ(fromRationalRound(Rational(Integer(1), Integer(2'000'000'000'000))), test::nps(0));
  // 3/2,000,000,000,000 s is 1.5 ps, halfway between 1 and 2, so it goes to the even 2. The half
  // picosecond above goes down to 0 by the same rule, and the negative case below mirrors this
  // one.
  EXPECT_EQ(fromRationalRound(Rational(Integer(3), Integer(2'000'000'000'000))), test::nps(2));
  EXPECT_EQ(fromRationalRound(Rational(Integer(-3), Integer(2'000'000'000'000))), test::nps(-2));
  EXPECT_EQ(fromRationalRound(Rational(Integer(1), Integer(3))), test::nps(333'333'333'333));
}

TEST(ISO8601Offsets, PrintingAndReading) {
  Format<TimeZone> ext = timeOffsetFormat(ExtendedFormat);
  Format<TimeZone> basic = timeOffsetFormat(BasicFormat);
  struct Case {
    Int minutes;
    const char* extended;
    const char* basic;
  };
  // The minutes are split into hours and a remainder: 330 is 5 h 30 min. The hour field widens
  // when it must, so 6000 gives 100 hours, and -1 keeps its sign although its hour part is zero.
  for (const Case& c : {Case{330, "+05:30", "+0530"}, Case{-330, "-05:30", "-0530"}, Case{0, "+00:00", "+0000"},
                        Case{6000, "+100:00", "+10000"}, Case{-1, "-00:01", "-0001"}}) {
    EXPECT_EQ(shown(ext, minutesToTimeZone(c.minutes)), c.extended);
    EXPECT_EQ(shown(basic, minutesToTimeZone(c.minutes)), c.basic);
  }
  // The magnitude 9223372036854775808 does not fit a signed 64-bit integer, yet the text must be
  // exact: 153722867280912930 hours of 60 minutes leave 8.
  EXPECT_EQ(shown(ext, minutesToTimeZone(INT64_MIN)), "-153722867280912930:08");
  struct Read {
    const char* text;
    std::optional<Int> minutes;
  };
  // The sign and two hour digits are required, but the minutes may be left out. The minute field
  // has no range check: +99:99 is 99 * 60 + 99 = 6039. Z is not read as an offset here.
  for (const Read& r : {Read{"+05:30", 330}, Read{"+05", 300}, Read{"-00:00", 0}, Read{"+99:99", 6039},
                        Read{"05:30", std::nullopt}, Read{"+5:30", std::nullopt}, Read{"+0530", std::nullopt},
                        Read{"Z", std::nullopt}}) {
    if (r.minutes) {
      EXPECT_EQ(parsedValue(ext, r.text), minutesToTimeZone(*r.minutes)) << r.text;
    } else {
      EXPECT_EQ(parseFailure(ext, r.text), std::string("no parse of \"") + r.text + "\"") << r.text;
    }
  }
  EXPECT_EQ(parsedValue(basic, "+0530"), minutesToTimeZone(330));
  EXPECT_EQ(parsedValue(basic, "-05"), minutesToTimeZone(-300));
  // Only the offset is printed; the name and summer flag do not come back.
  TimeZone named{-240, true, U"EDT"};
  EXPECT_EQ(shown(ext, named), "-04:00");
  EXPECT_EQ(parsedValue(ext, "-04:00"), (TimeZone{-240, false, U""}));
}

TEST(ISO8601Combined, TimesWithOffsetsDaysAndDesignators) {
  using TZPair = std::pair<TimeOfDay, TimeZone>;
  TZPair p(tod(14, 5, "9.25"), minutesToTimeZone(330));
  EXPECT_EQ(shown(timeOfDayAndOffsetFormat(ExtendedFormat), p), "14:05:09.25+05:30");
  EXPECT_EQ(shown(timeOfDayAndOffsetFormat(BasicFormat), p), "140509.25+0530");
  EXPECT_EQ(parsedValue(timeOfDayAndOffsetFormat(ExtendedFormat), "14:05:09.25+05:30"), p);
  EXPECT_EQ(parsedValue(timeOfDayAndOffsetFormat(ExtendedFormat), "14:05:09+05"),
            TZPair(tod(14, 5, "9"), minutesToTimeZone(300)));
  // The combining format accepts any time format, so decimal hours can be followed by a basic
  // offset.
  EXPECT_EQ(shown(timeAndOffsetFormat(hourFormat(), BasicFormat), TZPair(tod(14, 30, "0"), minutesToTimeZone(330))),
            "14.5+0530");

  EXPECT_EQ(shown(withTimeDesignator(hourFormat()), tod(14, 30, "0")), "T14.5");
  EXPECT_EQ(shown(withUTCDesignator(hourFormat()), tod(14, 30, "0")), "14.5Z");
  // The designators T and Z are matched by case, so lower-case letters are refused.
  EXPECT_EQ(parseFailure(withTimeDesignator(hourFormat()), "t14.5"), "no parse of \"t14.5\"");
  EXPECT_EQ(parseFailure(withUTCDesignator(hourFormat()), "14.5z"), "no parse of \"14.5z\"");
  // 5 April 2023 is day 31 + 28 + 31 + 5 = 95, padded to three digits. The T between day and time
  // comes from dayAndTimeFormat, since neither part has one.
  EXPECT_EQ(shown(dayAndTimeFormat(ordinalDateFormat(BasicFormat), hourMinuteFormat(BasicFormat)),
                  std::pair<Day, TimeOfDay>(greg(2023, 4, 5), tod(14, 5, "9"))),
            "2023095T1405.15");

  Format<Day> day = calendarFormat(ExtendedFormat);
  Format<TimeOfDay> time = timeOfDayFormat(ExtendedFormat);
  LocalTime l{greg(2023, 4, 5), tod(14, 5, "9.25")};
  EXPECT_EQ(shown(localTimeFormat(day, time), l), "2023-04-05T14:05:09.25");
  EXPECT_EQ(parsedValue(localTimeFormat(day, time), "2023-04-05T14:05:09.25"), l);
  // Only T may separate day and time; a space is refused.
  EXPECT_EQ(parseFailure(localTimeFormat(day, time), "2023-04-05 14:05:09.25"), "no parse of \"2023-04-05 14:05:09.25\"");
  EXPECT_EQ(shown(localTimeFormat(calendarFormat(BasicFormat), timeOfDayFormat(BasicFormat)), l), "20230405T140509.25");

  Format<ZonedTime> zoned = zonedTimeFormat(day, time, ExtendedFormat);
  ZonedTime z{l, minutesToTimeZone(330)};
  EXPECT_EQ(shown(zoned, z), "2023-04-05T14:05:09.25+05:30");
  // The form passed here governs the offset alone. The day and time keep the extended form they
  // were built with.
  EXPECT_EQ(shown(zonedTimeFormat(day, time, BasicFormat), z), "2023-04-05T14:05:09.25+0530");
  ZonedTime back = parsedValue(zoned, "2023-04-05T14:05:09.25+05:30");
  // Reading keeps the local time and the offset as written, without shifting either to UTC.
  EXPECT_EQ(back.zonedTimeToLocalTime, l);
  EXPECT_EQ(back.zonedTimeZone, minutesToTimeZone(330));
  // A zoned time needs a numeric offset, so Z is refused even though it would mean offset zero.
  EXPECT_EQ(parseFailure(zoned, "2023-04-05T14:05:09Z"), "no parse of \"2023-04-05T14:05:09Z\"");

  Format<UTCTime> u = utcTimeFormat(day, time);
  // 14:05:09.25 is 50400 + 300 + 9.25 = 50709.25 seconds into the day.
  UTCTime instant{greg(2023, 4, 5), test::dsecs("50709.25")};
  EXPECT_EQ(shown(u, instant), "2023-04-05T14:05:09.25Z");
  EXPECT_EQ(parsedValue(u, "2023-04-05T14:05:09.25Z"), instant);
  // The reverse of the zoned rule: a UTC time must end in Z, and an equal numeric offset is not
  // accepted.
  EXPECT_EQ(parseFailure(u, "2023-04-05T14:05:09+00:00"), "no parse of \"2023-04-05T14:05:09+00:00\"");
  // A leap second prints as second 60 and reads back as the same instant.
  UTCTime leap{greg(2016, 12, 31), test::dsecs("86400.5")};
  EXPECT_EQ(shown(u, leap), "2016-12-31T23:59:60.5Z");
  EXPECT_EQ(parsedValue(u, "2016-12-31T23:59:60.5Z"), leap);
}

}  // namespace
}  // namespace horolo
