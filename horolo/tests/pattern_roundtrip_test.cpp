// Parsing what formatTime wrote with the same fixed-width pattern gives the value back.
#include <random>

#include "pattern_test_util.hpp"

namespace horolo::pattern_test {
namespace {

// A fixed seed repeats the same sequence on each run, and it is printed with every failure.
constexpr unsigned seed = 20240305;

struct Gen {
  std::mt19937_64 rng{seed};
  Int between(Int lo, Int hi) { return std::uniform_int_distribution<Int>(lo, hi)(rng); }
  Day day() { return addDays(Integer(between(0, 3652058)), ymd(0, 1, 1)); }  // 0000-01-01 .. 9999-12-31
  TimeOfDay tod() {
    // Seconds and picoseconds are drawn apart and joined in picoseconds, at most 59.999999999999,
    // so second 60 does not occur.
    return TimeOfDay{between(0, 23), between(0, 59),
                     platform::Pico::fromUnits(Integer(between(0, 59)) * Integer(1'000'000'000'000) +
                                               Integer(between(0, 999'999'999'999)))};
  }
  // The bounds are 23:59 either way, which fits the two-digit hours of the offset letters.
  TimeZone zone() { return minutesToTimeZone(between(-1439, 1439)); }
};

template <class T>
void roundTrip(const char* pattern, const T& v) {
  const String text = formatTime(dl(), u32(pattern), v);
  std::optional<T> back = parseTimeM<T>(false, dl(), u32(pattern), text);
  // The assertion guards the dereference below. It leaves only this helper, so the caller goes on
  // with its next pattern.
  ASSERT_TRUE(back) << "seed " << seed << ", pattern " << pattern << ", text " << u8(text);
  EXPECT_TRUE(*back == v) << "seed " << seed << ", pattern " << pattern << ", text " << u8(text);
}

TEST(PatternRoundTrip, RandomValuesOfEachType) {
  Gen g;
  for (int i = 0; i < 300; ++i) {
    const Day d = g.day();
    const TimeOfDay t = g.tod();
    const TimeZone z = g.zone();
    roundTrip("%0Y-%m-%d", d);
    roundTrip("%0Y-%j", d);
    roundTrip("%0G-W%V-%u", d);
    roundTrip("%a %d %B %0Y", d);
    roundTrip("%0Y-%m", YearMonth(std::get<0>(toGregorian(d)), std::get<1>(toGregorian(d))));
    roundTrip("%H:%M:%S.%q", t);
    roundTrip("%I:%M:%S%Q %p", t);
    roundTrip("%z", z);
    roundTrip("%Ez", z);
    roundTrip("%0Y-%m-%dT%H:%M:%S%Q", LocalTime{d, t});
    const UTCTime u = localTimeToUTC(z, LocalTime{d, t});
    roundTrip("%0Y-%m-%d %H:%M:%S%Q %z", u);
    roundTrip("%s%Q", u);
    // The zoned time is rebuilt from the UTC instant, so local time and zone are sure to belong
    // together.
    const ZonedTime zt = utcToZonedTime(z, u);
    const String text = formatTime(dl(), U"%0Y-%m-%d %T%Q %Ez", zt);
    auto back = parseTimeM<ZonedTime>(false, dl(), U"%0Y-%m-%d %T%Q %Ez", text);
    ASSERT_TRUE(back) << "seed " << seed << " " << u8(text);
    // Local time and zone are compared separately, so two different local times for the same
    // instant would not pass as equal.
    EXPECT_EQ(back->zonedTimeToLocalTime, zt.zonedTimeToLocalTime);
    EXPECT_EQ(back->zonedTimeZone, zt.zonedTimeZone);
    // The range is 10^18 picoseconds either way, which is 10^6 seconds or about eleven and a half
    // days. That exercises the day count and negative values.
    const NominalDiffTime dur = NominalDiffTime(platform::Pico::fromUnits(Integer(g.between(-1'000'000'000'000'000'000, 1'000'000'000'000'000'000))));
    roundTrip("%dd %0H:%0M:%ES", dur);
    roundTrip("%Es", DiffTime(dur.pico()));
    roundTrip("%b months %d days", CalendarDiffDays{Integer(g.between(-500, 500)), Integer(g.between(-500, 500))});
  }
}

// Where writing and reading are not inverse: lower-case names of the locale, which the
// reader never matches, and years outside 0 to 9999 under a four-digit pattern.
TEST(PatternRoundTrip, SpecifiedExceptions) {
  TimeLocale lower = dl();
  lower.amPm = {U"am", U"pm"};
  const TimeOfDay t = hms(15, 0, "0");
  const String pm = formatTime(lower, U"%I %p", t);
  EXPECT_EQ(u8(pm), "03 pm");
  EXPECT_FALSE(parseTimeM<TimeOfDay>(false, lower, U"%I %p", pm));
  // The locale itself lists the zone, so the failed parse below comes from the lower-case name and
  // not from an unknown zone.
  lower.knownTimeZones = {TimeZone{60, false, U"cet"}};
  const ZonedTime zt{LocalTime{ymd(2024, 3, 1), t}, TimeZone{60, false, U"cet"}};
  const String named = formatTime(lower, U"%F %T %Z", zt);
  EXPECT_EQ(u8(named), "2024-03-01 15:00:00 cet");
  EXPECT_FALSE(parseTimeM<ZonedTime>(false, lower, U"%F %T %Z", named));
  struct Case {
    Int year;
    const char* text;
  };
  // The writer puts out all five digits, but the reader takes four: for 12345 it reads 1234 and
  // then finds a 5 where the hyphen should be.
  for (const Case& c : {Case{12345, "12345-01-01"}, Case{10000, "10000-01-01"}}) {
    const String text = formatTime(dl(), U"%0Y-%m-%d", ymd(c.year, 1, 1));
    EXPECT_EQ(u8(text), c.text);
    auto back = parseTimeM<Day>(false, dl(), U"%0Y-%m-%d", text);
    // The check rules out only that the original year comes back; a failure and a different day
    // both satisfy it.
    EXPECT_FALSE(back && *back == ymd(c.year, 1, 1)) << c.year;
  }
}

}  // namespace
}  // namespace horolo::pattern_test
