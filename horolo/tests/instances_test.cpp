// Printing, reading, enumeration, index ranges and descriptors of the calendar types.
#include <gtest/gtest.h>

#include <random>

#include <platform/Data/Data.hpp>
#include <platform/Data/Typeable.hpp>

#include "calendar_test_util.hpp"

namespace horolo {
namespace {

using namespace horolo::test;
using platform::Ix;
using platform::show;

template <class T, class R>
std::vector<T> takeOf(const R& r, std::size_t n) {
  return r.take(n);
}

// Precedence 11 is where a negative number or a constructor application would normally gain
// parentheses. These types print as bare text at that level, even for a negative year.
TEST(ShowDay, GregorianTextAtEveryPrecedence) {
  String out;
  platform::showsPrec(11, greg(-1, 12, 31), out);
  EXPECT_EQ(out, U"-0001-12-31");
  EXPECT_EQ(show(std::vector<Day>{greg(2024, 1, 1), greg(10000, 1, 1)}), U"[2024-01-01,10000-01-01]");
  EXPECT_EQ(show(calendarYear()), U"P12M0D");
  // A Month is a count of months from January of year 0, split with floor division: -1 is year -1
  // with remainder 11, so December. Quarters work alike with four to a year, and 8096 = 2024 * 4
  // is the first quarter of 2024.
  EXPECT_EQ(show(MkMonth(Integer(-1))), U"-0001-12");
  EXPECT_EQ(show(std::vector<Quarter>{MkQuarter(Integer(-1)), MkQuarter(Integer(8096))}), U"[-0001-Q4,2024-Q1]");
  EXPECT_EQ(show(Sunday), U"Sunday");
  // The text is appended to the string passed in, so it has to be emptied before it is used again.
  out.clear();
  platform::showsPrec(11, Q3, out);
  EXPECT_EQ(out, U"Q3");
}

TEST(EnumDay, ArithmeticAndConversions) {
  using E = platform::Enum<Day>;
  EXPECT_EQ(E::succ(mjd(-1)), mjd(0));
  EXPECT_EQ(E::pred(mjd(0)), mjd(-1));
  EXPECT_EQ(E::toEnum(-5), mjd(-5));
  // Conversion to a machine integer keeps the low 64 bits instead of failing: 2^64 + 5 gives 5,
  // and -1 - 2^64 gives -1 in two's complement.
  EXPECT_EQ(E::fromEnum(ModifiedJulianDay(pow2(64) + Integer(5))), 5);
  EXPECT_EQ(E::fromEnum(ModifiedJulianDay(Integer(-1) - pow2(64))), -1);
}

// The step is the second day minus the first. Lists without a limit are produced on demand, so
// take must come before toVector or the test would never end.
TEST(EnumDay, ListFormsIncludingEndlessOnes) {
  using E = platform::Enum<Day>;
  using V = std::vector<Day>;
  Day d = mjd(10);
  EXPECT_EQ(E::enumFrom(d).take(3).toVector(), (V{mjd(10), mjd(11), mjd(12)}));
  EXPECT_EQ(E::enumFromThen(d, mjd(7)).take(3).toVector(), (V{mjd(10), mjd(7), mjd(4)}));
  EXPECT_EQ(E::enumFromThen(d, d).take(3).toVector(), (V{d, d, d}));
  EXPECT_EQ(E::enumFromTo(d, mjd(12)).toVector(), (V{mjd(10), mjd(11), mjd(12)}));
  EXPECT_TRUE(E::enumFromTo(d, mjd(9)).toVector().empty());
  // With a step of zero the limit only decides between nothing and everything: a limit at or after
  // the start repeats the day without end, an earlier one gives an empty list.
  EXPECT_EQ(E::enumFromThenTo(d, d, mjd(20)).take(4).toVector(), (V{d, d, d, d}));  // endless
  EXPECT_TRUE(E::enumFromThenTo(d, d, mjd(9)).toVector().empty());
  // A falling step needs a limit at or below the start. Going 10, 8 towards 11 gives nothing,
  // while a limit equal to the start yields just that day.
  EXPECT_TRUE(E::enumFromThenTo(d, mjd(8), mjd(11)).toVector().empty());
  EXPECT_EQ(E::enumFromThenTo(d, mjd(8), d).toVector(), V{d});
  EXPECT_EQ(E::enumFromThenTo(d, mjd(13), mjd(20)).toVector(), (V{mjd(10), mjd(13), mjd(16), mjd(19)}));
}

TEST(IxDay, IndexChecksEvenWhenUnchecked) {
  using I = Ix<Day>;
  std::pair<Day, Day> b{mjd(60300), mjd(60310)};
  EXPECT_EQ(I::index(b, mjd(60310)), 10);
  EXPECT_EQ(I::unsafeIndex(b, mjd(60300)), 0);
  EXPECT_EQ(errorText([&] { I::index(b, mjd(60311)); }), "Ix{Integer}.index: Index (60311) out of range ((60300,60310))");
  // For days the unsafe form checks its bounds as well, and fails with the same message as index.
  EXPECT_EQ(errorText([&] { I::unsafeIndex(b, mjd(-3)); }), "Ix{Integer}.index: Index (-3) out of range ((60300,60310))");
  EXPECT_TRUE(I::inRange(b, mjd(60305)));
  EXPECT_FALSE(I::inRange(b, mjd(60299)));
  EXPECT_EQ(I::rangeSize(b), 11);
  EXPECT_EQ(I::unsafeRangeSize(b), 11);
  std::pair<Day, Day> empty{mjd(5), mjd(4)};
  EXPECT_EQ(I::rangeSize(empty), 0);
  // The size of an empty range is 0 through rangeSize, but the unsafe form looks up the upper
  // bound as an index, so it fails and names day 4.
  EXPECT_EQ(errorText([&] { I::unsafeRangeSize(empty); }), "Ix{Integer}.index: Index (4) out of range ((5,4))");
  EXPECT_EQ(I::range(b).toVector().size(), 11u);
  // A range wider than 64 bits: the size keeps the low bits, the days come on demand.
  std::pair<Day, Day> huge{mjd(0), ModifiedJulianDay(pow2(64) + Integer(1))};
  // The range holds 2^64 + 2 days, and the low 64 bits of that count are 2.
  EXPECT_EQ(I::rangeSize(huge), 2);
  EXPECT_EQ(I::range(huge).take(2).toVector(), (std::vector<Day>{mjd(0), mjd(1)}));
}

// Names are read as whole, case-sensitive tokens. Leading white space and nested parentheses are
// accepted, but a longer word that merely starts with a day name is not.
TEST(DayOfWeekInstances, ReadingNamesAsPrinted) {
  using platform::readMaybe;
  EXPECT_EQ(readMaybe<DayOfWeek>(U"  (Sunday)"), Sunday);
  EXPECT_EQ(readMaybe<DayOfWeek>(U"((Monday))"), Monday);
  EXPECT_EQ(readMaybe<DayOfWeek>(U"sunday"), std::nullopt);
  EXPECT_EQ(readMaybe<DayOfWeek>(U"Sundays"), std::nullopt);
  EXPECT_EQ(readMaybe<std::vector<DayOfWeek>>(U"[Friday,Saturday]"), (std::vector<DayOfWeek>{Friday, Saturday}));
}

// Days of the week form a cycle of seven in which Sunday is number 7, so -7, a multiple of 7, also
// maps to Sunday. Enumerations wrap from Sunday to Monday, which is why Friday to Tuesday has five
// entries.
TEST(DayOfWeekInstances, CyclicEnumeration) {
  using E = platform::Enum<DayOfWeek>;
  using V = std::vector<DayOfWeek>;
  EXPECT_EQ(E::succ(Sunday), Monday);
  EXPECT_EQ(E::pred(Monday), Sunday);
  EXPECT_EQ(E::fromEnum(Sunday), 7);
  EXPECT_EQ(E::toEnum(-7), Sunday);
  EXPECT_EQ(E::enumFromTo(Friday, Tuesday).toVector(), (V{Friday, Saturday, Sunday, Monday, Tuesday}));
  EXPECT_EQ(E::enumFromTo(Tuesday, Tuesday).toVector(), V{Tuesday});
  EXPECT_EQ(E::enumFromThenTo(Monday, Wednesday, Sunday).toVector(), (V{Monday, Wednesday, Friday, Sunday}));
  // The limit is a day to hit, not a bound to pass: steps of two from Monday go 1, 3, 5, 7, 2 and
  // stop at Tuesday. Since 7 is prime, a step other than zero reaches any day in the end.
  EXPECT_EQ(E::enumFromThenTo(Monday, Wednesday, Tuesday).toVector(),
            (V{Monday, Wednesday, Friday, Sunday, Tuesday}));
  // The starting day does not count as reaching the limit, so the list goes once round the cycle
  // and holds eight entries. With a zero step the next entry already matches, giving two.
  EXPECT_EQ(E::enumFromThenTo(Monday, Wednesday, Monday).toVector(),
            (V{Monday, Wednesday, Friday, Sunday, Tuesday, Thursday, Saturday, Monday}));
  EXPECT_EQ(E::enumFromThenTo(Monday, Monday, Monday).toVector(), (V{Monday, Monday}));
  EXPECT_EQ(E::enumFromThenTo(Monday, Monday, Friday).take(5).toVector(), V(5, Monday));  // endless
  EXPECT_EQ(E::enumFromThenTo(Sunday, Monday, Friday).toVector(), (V{Sunday, Monday, Tuesday, Wednesday, Thursday, Friday}));
  EXPECT_EQ(E::enumFromThen(Sunday, Monday).take(4).toVector(), (V{Sunday, Monday, Tuesday, Wednesday}));
  EXPECT_EQ(E::enumFromThen(Monday, Wednesday).take(5).toVector(), (V{Monday, Wednesday, Friday, Sunday, Tuesday}));
  EXPECT_EQ(E::enumFrom(Saturday).take(3).toVector(), (V{Saturday, Sunday, Monday}));
  EXPECT_EQ(E::enumFromThen(Tuesday, Tuesday).take(3).toVector(), V(3, Tuesday));
}

// Ranges treat the days as a line from Monday = 1 to Sunday = 7, unlike the cyclic enumeration, so
// Sunday to Monday is empty here.
TEST(DayOfWeekInstances, IndexRangesFollowDeclarationOrder) {
  using I = Ix<DayOfWeek>;
  EXPECT_GT(Sunday, Monday);
  EXPECT_TRUE(I::range({Sunday, Monday}).empty());
  EXPECT_EQ(I::rangeSize({Sunday, Monday}), 0);
  // The unsafe forms are bare arithmetic without a check: 1 - 7 + 1 = -5 for the size, and Monday
  // counted from Tuesday is -1. This differs from Day, whose unsafe forms raise an error.
  EXPECT_EQ(I::unsafeRangeSize({Sunday, Monday}), -5);
  EXPECT_EQ(I::index({Monday, Friday}, Thursday), 3);
  EXPECT_EQ(I::unsafeIndex({Tuesday, Friday}, Monday), -1);
  EXPECT_EQ(errorText([] { I::index({Monday, Friday}, Sunday); }), "Error in array index");
  EXPECT_EQ(I::range({Friday, Sunday}), (std::vector<DayOfWeek>{Friday, Saturday, Sunday}));
}

// The year is read as a number token and the dash must follow it directly, so a space before the
// dash fails while parentheses round the year do not matter. A month number out of range is
// clipped: 13 reads as December and 0 as January.
TEST(MonthInstances, ReadingClipsAndNeedsTheDashRightAfterTheYear) {
  using platform::readMaybe;
  struct Case { const char32_t* text; std::optional<Month> month; };
  const Case cases[] = {
      {U"2024-13", YearMonth(Integer(2024), 12)}, {U"2024-3", YearMonth(Integer(2024), 3)},
      {U"2024 -03", std::nullopt},                {U"-0001-12", MkMonth(Integer(-1))},
      {U" (2024)-03", YearMonth(Integer(2024), 3)}, {U"2024-0", YearMonth(Integer(2024), 1)},
      {U"2024/03", std::nullopt},                 {U"12345-01", YearMonth(Integer(12345), 1)},
      // The month of year is read as a number too: white space and parentheses after the dash.
      {U"2024- 3", YearMonth(Integer(2024), 3)},  {U"2024-(11)", YearMonth(Integer(2024), 11)},
  };
  for (const Case& c : cases) EXPECT_EQ(readMaybe<Month>(c.text), c.month) << utf8(c.text);
}

TEST(MonthInstances, IndexErrorShowsTheCounts) {
  using I = Ix<Month>;
  // The error text shows month counts, not dates: January 2024 is 2024 * 12 = 24288, so April is
  // 24291.
  std::pair<Month, Month> b{YearMonth(Integer(2024), 1), YearMonth(Integer(2024), 3)};
  EXPECT_EQ(I::index(b, YearMonth(Integer(2024), 2)), 1);
  EXPECT_EQ(errorText([&] { I::index(b, YearMonth(Integer(2024), 4)); }),
            "Ix{Integer}.index: Index (24291) out of range ((24288,24290))");
  using E = platform::Enum<Month>;
  EXPECT_EQ(E::enumFromThen(b.first, b.second).take(3).toVector(),
            (std::vector<Month>{YearMonth(Integer(2024), 1), YearMonth(Integer(2024), 3), YearMonth(Integer(2024), 5)}));
}

TEST(QuarterInstances, ReadingAndEnumeration) {
  using platform::readMaybe;
  EXPECT_EQ(readMaybe<Quarter>(U"2024-Q3"), YearQuarter(Integer(2024), Q3));
  EXPECT_EQ(readMaybe<Quarter>(U"2024- Q3"), YearQuarter(Integer(2024), Q3));
  EXPECT_EQ(readMaybe<Quarter>(U"2024 -Q3"), std::nullopt);
  EXPECT_EQ(readMaybe<Quarter>(U"-0001-Q4"), MkQuarter(Integer(-1)));
  // Unlike a month number, a quarter is read by name, so Q5 is refused and not clipped to Q4.
  EXPECT_EQ(readMaybe<Quarter>(U"2024-Q5"), std::nullopt);
  EXPECT_EQ(errorText([] { Ix<Quarter>::unsafeRangeSize({MkQuarter(Integer(3)), MkQuarter(Integer(2))}); }),
            "Ix{Integer}.index: Index (2) out of range ((3,2))");
  using E = platform::Enum<QuarterOfYear>;
  using V = std::vector<QuarterOfYear>;
  // For quarters, a list with an upper limit follows the plain order and does not wrap, so Q3 to
  // Q1 is empty, whereas the list without a limit goes on from Q4 to Q1.
  EXPECT_TRUE(E::enumFromTo(Q3, Q1).toVector().empty());
  EXPECT_EQ(E::enumFromTo(Q2, Q4).toVector(), (V{Q2, Q3, Q4}));
  EXPECT_EQ(E::enumFrom(Q3).take(5).toVector(), (V{Q3, Q4, Q1, Q2, Q3}));
  EXPECT_EQ(E::succ(Q4), Q1);
  EXPECT_EQ(E::pred(Q1), Q4);
  EXPECT_EQ(E::toEnum(0), Q4);
  // The step is -2, and the next number after 4 and 2 would be 0, below the limit of 1, so the
  // list stops at Q2 without containing Q1.
  EXPECT_EQ(E::enumFromThenTo(Q4, Q2, Q1).toVector(), (V{Q4, Q2}));
  EXPECT_EQ(E::enumFromThenTo(Q1, Q1, Q2).take(3).toVector(), V(3, Q1));
  using I = Ix<QuarterOfYear>;
  EXPECT_EQ(I::rangeSize({Q3, Q1}), 0);
  EXPECT_EQ(I::unsafeRangeSize({Q3, Q1}), -1);
  EXPECT_EQ(errorText([] { I::index({Q1, Q2}, Q3); }), "Error in array index");
  EXPECT_EQ(platform::minBound<QuarterOfYear>(), Q1);
  EXPECT_EQ(platform::maxBound<QuarterOfYear>(), Q4);
  EXPECT_EQ(readMaybe<QuarterOfYear>(U" ((Q2))"), Q2);
}

TEST(ReadShow, MonthsAndQuartersRoundTrip) {
  const unsigned seed = 4242;
  std::mt19937_64 rng(seed);
  // Counts up to 200000 either way give month years of about 16666 and quarter years up to 50000,
  // so negative and five-digit years are read back too.
  std::uniform_int_distribution<Int> dist(-200000, 200000);
  for (int i = 0; i < 300; ++i) {
    Month m = MkMonth(Integer(dist(rng)));
    Quarter q = MkQuarter(Integer(dist(rng)));
    ASSERT_EQ(platform::read<Month>(show(m)), m) << "seed " << seed;
    ASSERT_EQ(platform::read<Quarter>(show(q)), q) << "seed " << seed;
  }
  std::vector<Month> ms{MkMonth(Integer(-1)), MkMonth(Integer(24290))};
  EXPECT_EQ(platform::read<std::vector<Month>>(show(ms)), ms);
}

// The expected names are fixed strings independent of the C++ namespaces, so moving or renaming a
// C++ type must leave its descriptor unchanged.
TEST(Descriptors, NamesConstructorsAndFields) {
  using platform::dataTypeOf;
  EXPECT_EQ(dataTypeOf<Day>().name(), "Data.Time.Calendar.Days.Day");
  EXPECT_EQ(platform::toConstr(mjd(3)).name(), "ModifiedJulianDay");
  EXPECT_EQ(platform::toConstr(mjd(3)).fields(), std::vector<std::string>{"toModifiedJulianDay"});
  EXPECT_EQ(dataTypeOf<DayOfWeek>().name(), "Data.Time.Calendar.Week.DayOfWeek");
  // Constructor indices start at 1 in declaration order, so Sunday, declared last, has 7.
  EXPECT_EQ(platform::toConstr(Sunday).index(), 7);
  EXPECT_EQ(dataTypeOf<Month>().name(), "Data.Time.Calendar.Month.Month");
  // Month reports no field names, while Day names the field that holds its number.
  EXPECT_TRUE(platform::toConstr(MkMonth(Integer(1))).fields().empty());
  EXPECT_EQ(dataTypeOf<Quarter>().name(), "Data.Time.Calendar.Quarter.Quarter");
  EXPECT_EQ(platform::toConstr(Q4).name(), "Q4");
  EXPECT_EQ(dataTypeOf<CalendarDiffDays>().name(), "Data.Time.Calendar.CalendarDiffDays.CalendarDiffDays");
  EXPECT_EQ(platform::toConstr(calendarDay()).fields(), (std::vector<std::string>{"cdMonths", "cdDays"}));
  EXPECT_EQ(utf8(platform::showTypeRep(platform::typeRep<Day>())), "Day");
  EXPECT_EQ(platform::typeRep<FirstWeekType>().tyCon().tyConModule(), "Data.Time.Calendar.WeekDate");
  EXPECT_EQ(platform::typeRep<QuarterOfYear>().tyCon().tyConName(), "QuarterOfYear");
}

}  // namespace
}  // namespace horolo
