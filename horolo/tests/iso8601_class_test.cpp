// The ISO 8601 class and its entry points: the form of each type, the two messages, and
// reading either form of a family.
#include <random>
#include <thread>
#include <latch>

#include <gtest/gtest.h>

#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Format/ISO8601.hpp>
#include <platform/Control/Exception.hpp>

#include "format_test_util.hpp"

namespace horolo {
namespace {

using test::greg;
using test::tod;
using test::noParse;
using test::u32;

// T occurs only in the result type, so it cannot be deduced and callers have to name it. Asking
// for Either makes a failed reading come back as its message on the left side, which the two
// helpers below unpack in opposite ways.
template <class T>
Either<String, T> parseIso(const std::string& text) {
  return iso8601ParseM<Either<String, T>>(u32(text));
}
// The marker "<parsed>" replaces the message when reading succeeds, so an input that should have
// been rejected shows up as a plain mismatch against the expected text.
template <class T>
std::string isoFailure(const std::string& text) {
  Either<String, T> r = parseIso<T>(text);
  return r.isLeft() ? platform::toUtf8(r.leftValue()) : std::string("<parsed>");
}
// A failed reading leaves as an exception carrying the parser's own message, so a caller either
// gets a real value or stops. There is no default T that could be mistaken for a result.
template <class T>
T isoValue(const std::string& text) {
  Either<String, T> r = parseIso<T>(text);
  if (r.isLeft()) throw std::runtime_error(platform::toUtf8(r.leftValue()));
  return r.rightValue();
}
template <class T>
std::string isoShown(const T& x) {
  return platform::toUtf8(iso8601Show(x));
}

TEST(ISO8601Class, FormOfEachType) {
  EXPECT_EQ(isoShown(greg(2023, 4, 5)), "2023-04-05");
  EXPECT_EQ(isoShown(tod(14, 5, "9.25")), "14:05:09.25");
  EXPECT_EQ(isoShown(minutesToTimeZone(330)), "+05:30");
  LocalTime l{greg(2023, 4, 5), tod(14, 5, "9.25")};
  EXPECT_EQ(isoShown(l), "2023-04-05T14:05:09.25");
  EXPECT_EQ(isoShown(ZonedTime{l, minutesToTimeZone(330)}), "2023-04-05T14:05:09.25+05:30");
  // A UTCTime holds a day and the seconds since midnight, and printing splits those into clock
  // fields: 50709.25 = 14 × 3600 + 5 × 60 + 9.25.
  EXPECT_EQ(isoShown(UTCTime{greg(2023, 4, 5), test::dsecs("50709.25")}), "2023-04-05T14:05:09.25Z");
  EXPECT_EQ(isoShown(CalendarDiffDays{Integer(14), Integer(25)}), "P1Y2M25D");
  // The seconds are broken down from days to seconds: 273906.5 = 3 × 86400 + 4 × 3600 + 5 × 60 +
  // 6.5. Months are split separately, 14 = 1 × 12 + 2.
  EXPECT_EQ(isoShown(CalendarDiffTime{Integer(14), test::nsecs("273906.5")}), "P1Y2M3DT4H5M6.5S");
  EXPECT_EQ(isoShown(CalendarDiffDays{Integer(0), Integer(0)}), "P0D");
  // Comparing addresses, not printed text, pins that both entry points hand out one and the same
  // format object.
  EXPECT_EQ(&iso8601Format<Day>(), &ISO8601<Day>::iso8601Format());
}

// iso8601Show returns plain text and has no way to report a refusal, so a value without an ISO
// form stops with a message. One negative component is enough, even when the other is zero or the
// amount is under a second.
TEST(ISO8601Class, RefusedValuesStop) {
  EXPECT_EQ(test::stopMessage([] { iso8601Show(CalendarDiffDays{Integer(0), Integer(-1)}); }), "formatShow: bad value");
  EXPECT_EQ(test::stopMessage([] { iso8601Show(CalendarDiffTime{Integer(-1), test::nsecs("0")}); }), "formatShow: bad value");
  EXPECT_EQ(test::stopMessage([] { iso8601Show(CalendarDiffTime{Integer(0), test::nsecs("-0.5")}); }), "formatShow: bad value");
  EXPECT_EQ(test::stopMessage([] { iso8601Show(TimeOfDay{1, -1, Pico()}); }), "formatShow: bad value");
}

TEST(ISO8601Class, ReadingThroughTheClass) {
  EXPECT_EQ(isoValue<Day>("2023-04-05"), greg(2023, 4, 5));
  // The whole input must match the extended form: the basic spelling fails, and so does a space at
  // either end, since nothing is trimmed.
  for (const char* bad : {"20230405", " 2023-04-05", "2023-04-05 "}) EXPECT_EQ(isoFailure<Day>(bad), noParse(bad));
  EXPECT_EQ(isoValue<UTCTime>("2023-04-05T14:05:09Z"), (UTCTime{greg(2023, 4, 5), test::dsecs("50709")}));
  // A UTC time needs the literal Z. An offset of +00:00 names the same instant but is still
  // refused, while ZonedTime below takes the numeric offset and refuses the Z.
  for (const char* bad : {"2023-04-05T14:05:09", "2023-04-05T14:05:09+00:00"})
    EXPECT_EQ(isoFailure<UTCTime>(bad), noParse(bad));
  ZonedTime z = isoValue<ZonedTime>("2023-04-05T14:05:09+00:00");
  EXPECT_EQ(z.zonedTimeZone, minutesToTimeZone(0));
  EXPECT_EQ(isoFailure<ZonedTime>("2023-04-05T14:05:09Z"), noParse("2023-04-05T14:05:09Z"));
  // Hour 24 is kept as read and not folded into hour 0 of the next day; the LocalTime case below
  // likewise keeps its date.
  EXPECT_EQ(isoValue<TimeOfDay>("24:00:00").todHour, 24);
  EXPECT_EQ(isoValue<TimeZone>("+05"), minutesToTimeZone(300));
  EXPECT_EQ(isoValue<LocalTime>("2023-04-05T24:00:00"), (LocalTime{greg(2023, 4, 5), TimeOfDay{24, 0, Pico()}}));
  EXPECT_EQ(isoValue<CalendarDiffDays>("P1W"), (CalendarDiffDays{Integer(0), Integer(7)}));
  // Hours need not stay below 24 when reading: 36 × 3600 = 129600 seconds.
  EXPECT_EQ(isoValue<CalendarDiffTime>("PT36H"), (CalendarDiffTime{Integer(0), test::nsecs("129600")}));
  // With std::optional as the result type the same entry point reports failure as an empty value,
  // without a message.
  EXPECT_EQ(iso8601ParseM<std::optional<Day>>(U"2023-02-30"), std::nullopt);
  EXPECT_EQ(iso8601ParseM<std::optional<Day>>(U"2023-02-28"), greg(2023, 2, 28));
  // Quotes inside the input are escaped in the message, which puts its own quotes around the text.
  EXPECT_EQ(isoFailure<Day>("\"2023\""), "no parse of \"\\\"2023\\\"\"");
}

TEST(ISO8601Class, EitherFormOfAFamily) {
  // Both spellings are printed back with showTimeZone, which writes no colon, so equal output
  // shows that they read as the same offset.
  auto offset = [](const std::string& text) {
    Either<String, TimeZone> r = parseFormatExtension<Either<String, TimeZone>>(timeOffsetFormat, u32(text));
    return r.isLeft() ? platform::toUtf8(r.leftValue()) : platform::toUtf8(showTimeZone(r.rightValue()));
  };
  EXPECT_EQ(offset("+05:30"), "+0530");
  EXPECT_EQ(offset("+0530"), "+0530");
  // Hours alone read the same in both forms: two complete readings.
  EXPECT_EQ(offset("+05"), "multiple parses of \"+05\"");
  EXPECT_EQ(offset("05:30"), "no parse of \"05:30\"");

  using E = Either<String, Day>;
  EXPECT_EQ(parseFormatExtension<E>(calendarFormat, U"2023-04-05"), E::right(greg(2023, 4, 5)));
  EXPECT_EQ(parseFormatExtension<E>(calendarFormat, U"20230405"), E::right(greg(2023, 4, 5)));
  // Each form must match as a whole; one hyphen present and the other absent fits neither the
  // extended nor the basic form.
  EXPECT_EQ(parseFormatExtension<E>(calendarFormat, U"2023-0405"), E::left(U"no parse of \"2023-0405\""));

  using P = std::pair<TimeOfDay, TimeZone>;
  using EP = Either<String, P>;
  P expected(tod(14, 5, "9"), minutesToTimeZone(330));
  EXPECT_EQ(parseFormatExtension<EP>(timeOfDayAndOffsetFormat, U"14:05:09+05:30"), EP::right(expected));
  EXPECT_EQ(parseFormatExtension<EP>(timeOfDayAndOffsetFormat, U"140509+0530"), EP::right(expected));

  using ED = Either<String, CalendarDiffDays>;
  // The basic form can take each "-00" as a signed zero field, so this text has a basic reading
  // besides the extended one. In the next case "-02" would be a negative month, which is refused,
  // and only the extended reading of 1 × 12 + 2 = 14 months is left.
  EXPECT_EQ(parseFormatExtension<ED>(alternativeDurationDaysFormat, U"P0001-00-00"),
            ED::left(U"multiple parses of \"P0001-00-00\""));
  EXPECT_EQ(parseFormatExtension<ED>(alternativeDurationDaysFormat, U"P0001-02-03"),
            ED::right(CalendarDiffDays{Integer(14), Integer(3)}));

  // The reader itself keeps both readings.
  ReadP<TimeZone> both = formatReadPExtension(timeOffsetFormat);
  ParseResults<TimeZone> rs = both.parse(U"+05");
  // ASSERT ends the test here on a wrong size, so the indexing below cannot run past the results.
  // The two entries are equal, which shows that ambiguity goes by the number of readings, not by
  // distinct values.
  ASSERT_EQ(rs.size(), 2U);
  EXPECT_EQ(rs[0], rs[1]);
}

TEST(ISO8601Class, RoundTripsOfGeneratedValues) {
  const unsigned seed = 8601;
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<Int> days(-4331987, 2973483);  // years -9999 to 9999
  std::uniform_int_distribution<Int> hours(0, 23), minutes(0, 59);
  // Seconds run up to just below 61, so second 60 with a fraction is generated too.
  std::uniform_int_distribution<Int> picos(0, 61'000'000'000'000 - 1);
  // 5999 minutes is 99:59, the largest offset whose hours fit in two digits.
  std::uniform_int_distribution<Int> offsets(-5999, 5999);
  for (int i = 0; i < 500; ++i) {
    Day d = test::mjd(days(rng));
    EXPECT_EQ(isoValue<Day>(isoShown(d)), d) << "seed " << seed;
    TimeOfDay t{hours(rng), minutes(rng), Pico::fromUnits(Integer(picos(rng)))};
    EXPECT_EQ(isoValue<TimeOfDay>(isoShown(t)), t) << "seed " << seed << " " << isoShown(t);
    TimeZone z = minutesToTimeZone(offsets(rng));
    EXPECT_EQ(isoValue<TimeZone>(isoShown(z)), z) << "seed " << seed;
    LocalTime l{d, t};
    EXPECT_EQ(isoValue<LocalTime>(isoShown(l)), l) << "seed " << seed;
    // Negative parts would be refused by the printer, so both are kept at zero or above: the
    // offset plus 6000 lies between 1 and 11999, and the mask turns even a negative day number
    // into 0 to 65535.
    CalendarDiffTime c{Integer(offsets(rng) + 6000), NominalDiffTime::fromPicoseconds(Integer(picos(rng)) * Integer(days(rng) & 0xffff))};
    EXPECT_EQ(isoValue<CalendarDiffTime>(isoShown(c)), c) << "seed " << seed << " " << isoShown(c);
  }
  // A name does not come back; 100 hours or more print three hour digits that do not read.
  EXPECT_EQ(isoValue<TimeZone>(isoShown(TimeZone{60, true, U"CET"})), minutesToTimeZone(60));
  EXPECT_EQ(isoShown(minutesToTimeZone(6000)), "+100:00");
  EXPECT_EQ(isoFailure<TimeZone>("+100:00"), noParse("+100:00"));
}

TEST(ISO8601Class, SharedFormatsFromManyThreads) {
  constexpr int kThreads = 8;
  // The latch releases the threads together so that their use of the shared formats overlaps. Its
  // count must equal the number of threads, or the waiting ones would never be let go.
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  // The vector has its full size before a thread starts and each thread writes only its own
  // element, so no lock is needed. The counts are read after the joins.
  std::vector<int> failures(kThreads, 0);
  for (int k = 0; k < kThreads; ++k) {
    // The index k is captured by value because the loop goes on changing it while earlier threads
    // run.
    threads.emplace_back([&, k] {
      start.arrive_and_wait();
      for (Int i = 0; i < 200; ++i) {
        UTCTime u{test::mjd(60000 + i * 7 + k), test::dsecs("3723.5")};
        if (isoValue<UTCTime>(isoShown(u)) != u) ++failures[static_cast<std::size_t>(k)];
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace horolo
