// ISO 8601 date forms: printing, reading back, and the inputs each form rejects.
#include <functional>
#include <random>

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

using DayFormat = std::function<Format<Day>()>;

// One row pairs a form with a day and its exact text. The format is held as a function that builds
// it, so each use gets a Format of its own. The random test further down reuses the rows for their
// name and format and ignores the day and the text.
struct DayCase {
  const char* name;
  DayFormat format;
  Day day;
  const char* text;
};

// 5 April 2023 is day 095 and week date 2023-W14-3.
std::vector<DayCase> dayCases() {
  // The number passed to the expanded forms is the count of year digits, so 2023 with 6 gives
  // +002023, with a sign even for positive years. Week dates use the year that owns the week: 1
  // January 2023 is a Sunday and still belongs to week 52 of 2022, hence 2022-W52-7. Weeks count
  // days from Monday as 1, so 28 December 2020, a Monday, opens week 53 as 2020-W53-1.
  return {
      {"calendar extended", [] { return calendarFormat(ExtendedFormat); }, greg(2023, 4, 5), "2023-04-05"},
      {"calendar basic", [] { return calendarFormat(BasicFormat); }, greg(2023, 4, 5), "20230405"},
      {"calendar year 0", [] { return calendarFormat(ExtendedFormat); }, greg(0, 1, 1), "0000-01-01"},
      {"calendar year -5", [] { return calendarFormat(ExtendedFormat); }, greg(-5, 1, 1), "-0005-01-01"},
      {"calendar year 999", [] { return calendarFormat(ExtendedFormat); }, greg(999, 12, 31), "0999-12-31"},
      {"expanded calendar extended", [] { return expandedCalendarFormat(6, ExtendedFormat); }, greg(2023, 4, 5),
       "+002023-04-05"},
      {"expanded calendar basic", [] { return expandedCalendarFormat(6, BasicFormat); }, greg(2023, 4, 5),
       "+0020230405"},
      {"expanded calendar negative", [] { return expandedCalendarFormat(6, ExtendedFormat); }, greg(-5, 3, 1),
       "-000005-03-01"},
      {"ordinal extended", [] { return ordinalDateFormat(ExtendedFormat); }, greg(2023, 4, 5), "2023-095"},
      {"ordinal basic", [] { return ordinalDateFormat(BasicFormat); }, greg(2023, 4, 5), "2023095"},
      {"ordinal leap day 366", [] { return ordinalDateFormat(ExtendedFormat); }, greg(2024, 12, 31), "2024-366"},
      {"expanded ordinal extended", [] { return expandedOrdinalDateFormat(6, ExtendedFormat); }, greg(2023, 4, 5),
       "+002023-095"},
      {"expanded ordinal basic", [] { return expandedOrdinalDateFormat(6, BasicFormat); }, greg(2023, 4, 5),
       "+002023095"},
      {"week extended", [] { return weekDateFormat(ExtendedFormat); }, greg(2023, 4, 5), "2023-W14-3"},
      {"week basic", [] { return weekDateFormat(BasicFormat); }, greg(2023, 4, 5), "2023W143"},
      {"week of the previous year", [] { return weekDateFormat(ExtendedFormat); }, greg(2023, 1, 1), "2022-W52-7"},
      {"week of the previous year basic", [] { return weekDateFormat(BasicFormat); }, greg(2023, 1, 1), "2022W527"},
      {"week 53", [] { return weekDateFormat(ExtendedFormat); }, greg(2020, 12, 28), "2020-W53-1"},
      {"expanded week extended", [] { return expandedWeekDateFormat(6, ExtendedFormat); }, greg(2023, 4, 5),
       "+002023-W14-3"},
      {"expanded week basic", [] { return expandedWeekDateFormat(6, BasicFormat); }, greg(2023, 4, 5), "+002023W143"},
  };
}

TEST(ISO8601Dates, PrintAndReadBack) {
  for (const DayCase& c : dayCases()) {
    Format<Day> f = c.format();
    // Printing and reading are each checked against the table, not against each other, so an error
    // made the same way in both directions would still show.
    EXPECT_EQ(shown(f, c.day), c.text) << c.name;
    EXPECT_EQ(parsedValue(f, c.text), c.day) << c.name;
  }
}

TEST(ISO8601Dates, OddReadings) {
  // A minus sign before year zero, and a plus sign only in the expanded form.
  EXPECT_EQ(parsedValue(calendarFormat(ExtendedFormat), "-0000-01-01"), greg(0, 1, 1));
  // Width 4 shows that the plus sign depends on the form and not on the number of digits; the
  // plain calendar form refuses this same text.
  EXPECT_EQ(parsedValue(expandedCalendarFormat(4, ExtendedFormat), "+2023-04-05"), greg(2023, 4, 5));
  // Leap days are accepted in a leap year only: 29 February and day 366 read for 2024, and the
  // same fields for 2023 are among the rejections below.
  EXPECT_EQ(parsedValue(calendarFormat(ExtendedFormat), "2024-02-29"), greg(2024, 2, 29));
  EXPECT_EQ(parsedValue(ordinalDateFormat(ExtendedFormat), "2024-366"), greg(2024, 12, 31));
  // Five-digit years print in full but do not read back.
  EXPECT_EQ(shown(calendarFormat(ExtendedFormat), greg(12345, 1, 1)), "12345-01-01");
  EXPECT_EQ(parseFailure(calendarFormat(ExtendedFormat), "12345-01-01"), "no parse of \"12345-01-01\"");
  // 10000 is the first year that needs a fifth digit. Four digits are a minimum when printing but
  // an exact width when reading.
  EXPECT_EQ(shown(calendarFormat(ExtendedFormat), greg(10000, 1, 1)), "10000-01-01");
}

TEST(ISO8601Dates, Rejections) {
  struct Case {
    DayFormat format;
    const char* text;
  };
  // The rows cover four kinds of error: a sign that is missing or not allowed, a field of the
  // wrong width, separators of the other form, and fields that are well formed but name no day.
  // Among the last, 2023 has no day 366 because it is not a leap year, and 2021 has no week 53.
  // The lower-case w shows that letters are matched exactly.
  const Case cases[] = {
      {[] { return calendarFormat(ExtendedFormat); }, "+2023-04-05"},
      {[] { return calendarFormat(ExtendedFormat); }, "2023-02-29"},
      {[] { return calendarFormat(ExtendedFormat); }, "2023-13-01"},
      {[] { return calendarFormat(ExtendedFormat); }, "2023-00-10"},
      {[] { return calendarFormat(ExtendedFormat); }, "2023-04-00"},
      {[] { return calendarFormat(ExtendedFormat); }, "2023-4-05"},
      {[] { return calendarFormat(ExtendedFormat); }, "20230405"},
      {[] { return calendarFormat(ExtendedFormat); }, " 2023-04-05"},
      {[] { return calendarFormat(BasicFormat); }, "2023-04-05"},
      {[] { return expandedCalendarFormat(6, ExtendedFormat); }, "002023-04-05"},
      {[] { return expandedCalendarFormat(6, ExtendedFormat); }, "+2023-04-05"},
      {[] { return ordinalDateFormat(ExtendedFormat); }, "2023-366"},
      {[] { return ordinalDateFormat(ExtendedFormat); }, "2023-000"},
      {[] { return ordinalDateFormat(ExtendedFormat); }, "2023-95"},
      {[] { return weekDateFormat(ExtendedFormat); }, "2021-W53-1"},
      {[] { return weekDateFormat(ExtendedFormat); }, "2023-w14-3"},
      {[] { return weekDateFormat(ExtendedFormat); }, "2023-W14-8"},
      {[] { return weekDateFormat(ExtendedFormat); }, "2023-W14-0"},
      {[] { return weekDateFormat(ExtendedFormat); }, "2023W143"},
      {[] { return weekDateFormat(BasicFormat); }, "2023-W14-3"},
  };
  for (const Case& c : cases) {
    // The expected message is built by plain joining, which works because none of these texts
    // holds a quote or another character that the message would escape.
    EXPECT_EQ(parseFailure(c.format(), c.text), std::string("no parse of \"") + c.text + "\"") << c.text;
  }
}

TEST(ISO8601Dates, YearCenturyMonthAndWeekFields) {
  EXPECT_EQ(shown(yearFormat(), Integer(2023)), "2023");
  // The minus sign comes on top of the four digits and does not use up one of them.
  EXPECT_EQ(shown(yearFormat(), Integer(-5)), "-0005");
  EXPECT_EQ(shown(centuryFormat(), Integer(20)), "20");
  // Centuries have two digits plus an optional minus sign, so "-01" reads as century -1.
  EXPECT_EQ(parsedValue(centuryFormat(), "-01"), Integer(-1));
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(2023)), "+002023");
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(-5)), "-000005");
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(0)), "+000000");
  // In the expanded form the sign is required: six correct digits without it are no reading.
  EXPECT_EQ(parseFailure(expandedYearFormat(6), "002023"), "no parse of \"002023\"");
  EXPECT_EQ(shown(expandedCenturyFormat(4), Integer(20)), "+0020");

  using YM = std::pair<Integer, Int>;
  EXPECT_EQ(shown(yearMonthFormat(), YM(Integer(2023), 4)), "2023-04");
  // The pair is not checked against a calendar. The month is padded to at least two digits and
  // printed in full beyond that, so 123 comes out whole, and 13 reads back below. A negative month
  // is refused.
  EXPECT_EQ(shown(yearMonthFormat(), YM(Integer(2023), 123)), "2023-123");
  EXPECT_EQ(shown(yearMonthFormat(), YM(Integer(2023), -1)), "<refused>");
  EXPECT_EQ(parsedValue(yearMonthFormat(), "2023-13"), YM(Integer(2023), 13));
  // There is a single year-month form, and its hyphen is required; six digits in a row do not
  // read.
  EXPECT_EQ(parseFailure(yearMonthFormat(), "202304"), "no parse of \"202304\"");
  EXPECT_EQ(shown(expandedYearMonthFormat(6), YM(Integer(2023), 4)), "+002023-04");
  EXPECT_EQ(parsedValue(expandedYearMonthFormat(6), "-000001-12"), YM(Integer(-1), 12));

  EXPECT_EQ(shown(yearWeekFormat(ExtendedFormat), YM(Integer(2023), 14)), "2023-W14");
  EXPECT_EQ(shown(yearWeekFormat(BasicFormat), YM(Integer(2023), 14)), "2023W14");
  // The week number is not checked against the year either, so 99 reads. That check belongs to the
  // week date forms, where the fields have to name a real day.
  EXPECT_EQ(parsedValue(yearWeekFormat(ExtendedFormat), "2023-W99"), YM(Integer(2023), 99));
  EXPECT_EQ(shown(expandedYearWeekFormat(6, ExtendedFormat), YM(Integer(2023), 14)), "+002023-W14");
  EXPECT_EQ(shown(expandedYearWeekFormat(6, BasicFormat), YM(Integer(2023), 14)), "+002023W14");
  // In the basic form a minus sign before the week would have no separator to set it apart, yet
  // the rule is the same in both forms: negative weeks are refused.
  EXPECT_EQ(shown(yearWeekFormat(BasicFormat), YM(Integer(2023), -2)), "<refused>");
}

TEST(ISO8601Dates, EveryFormRoundTripsRandomDays) {
  // A fixed seed makes a run repeatable, and it is printed with each failure along with the name
  // of the form.
  const unsigned seed = 20230405;
  std::mt19937_64 rng(seed);
  // Days of the years -9999 to 9999.
  std::uniform_int_distribution<Int> pick(-4331987, 2973483);
  // The table is built once, ahead of the loop. Rows that differ only in their sample day use the
  // same form, so some forms are tried more than once for a given day.
  const std::vector<DayCase> cases = dayCases();
  for (int i = 0; i < 300; ++i) {
    Day d = test::mjd(pick(rng));
    for (const DayCase& c : cases) {
      Format<Day> f = c.format();
      std::optional<String> text = f.formatShowM(d);
      // An empty result means that the form refused the day. ASSERT leaves the test at that point,
      // because the next line dereferences the text.
      ASSERT_TRUE(text) << "seed " << seed << " " << c.name;
      EXPECT_EQ(parsedValue(f, platform::toUtf8(*text)), d) << "seed " << seed << " " << c.name << " " << platform::toUtf8(*text);
    }
  }
}

}  // namespace
}  // namespace horolo
