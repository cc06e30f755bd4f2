// Time zones: offset strings, the printed form, and the zone queries under fixed TZ values.
#include <gtest/gtest.h>

#include <climits>

#include <platform/System/IO/Error.hpp>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

// Checks how zone offsets are printed, how zones compare, and how the C library's answers become
// zones. The query tests then set TZ through a ScopedTZ object and ask for the zone at an instant
// or for the current one, so each query must run while its object is in scope. The last test gives
// instants that cannot be converted and expects the same error from every query. Offsets in
// seconds are floored to whole minutes throughout.
TEST(TimeZone, OffsetStrings) {
  EXPECT_EQ(utf8(timeZoneOffsetString(utc())), "+0000");
  EXPECT_EQ(utf8(timeZoneOffsetString(minutesToTimeZone(-480))), "-0800");
  EXPECT_EQ(utf8(timeZoneOffsetString(minutesToTimeZone(330))), "+0530");
  EXPECT_EQ(utf8(timeZoneOffsetString(minutesToTimeZone(6000))), "+10000");
  EXPECT_EQ(utf8(timeZoneOffsetString(minutesToTimeZone(-1))), "-0001");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrime(std::nullopt, minutesToTimeZone(0))), "+0");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrime(std::nullopt, minutesToTimeZone(-480))), "-800");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrime(U' ', minutesToTimeZone(-30))), "-  30");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrimePrime(true, Pad(5, U'0'), minutesToTimeZone(330))), "+05:30");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrimePrime(true, NoPad, minutesToTimeZone(330))), "+5:30");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrimePrime(true, Pad(5, U'0'), minutesToTimeZone(-60))), "-01:00");
  EXPECT_EQ(utf8(timeZoneOffsetStringPrimePrime(true, Pad(INT64_MIN, U'0'), minutesToTimeZone(60))), "+1:00");
  for (Int m : {0, -480, 330, 6000, -59, 61}) {
    EXPECT_EQ(timeZoneOffsetStringPrimePrime(false, Pad(4, U'0'), minutesToTimeZone(m)),
              timeZoneOffsetString(minutesToTimeZone(m)));
  }
  // The smallest offset has no 64-bit magnitude; its text is still the exact number.
  EXPECT_EQ(utf8(timeZoneOffsetString(minutesToTimeZone(INT64_MIN))), "-15372286728091293008");
}

TEST(TimeZone, ShowT) {
  struct Case {
    bool colon;
    PadOption pad;
    Int minutes;
    const char* text;
  };
  // Without a colon the text is the number hour * 100 + minute, so 330 gives 530, and -30 gives
  // -100 + 30 = -70. With a colon the minutes have two digits, and the width counts the colon too,
  // so width 4 adds nothing to 5:30.
  const Case cases[] = {
      {false, Pad(4, U'0'), 330, "0530"}, {false, NoPad, 330, "530"},      {false, Pad(4, U'0'), 0, "0000"},
      {false, NoPad, 0, "0"},             {true, Pad(5, U'0'), 330, "05:30"}, {true, Pad(4, U'0'), 330, "5:30"},
      {true, Pad(2, U'0'), 330, "5:30"},  {true, NoPad, 330, "5:30"},        {true, NoPad, 0, "0:00"},
      {false, NoPad, -30, "-70"},  // floored: hour -1, minute 30
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(showT(c.colon, c.pad, c.minutes)), c.text) << c.minutes;
}

TEST(TimeZone, PrintedFormEqualityAndOrder) {
  EXPECT_EQ(utf8(showTimeZone(utc())), "UTC");
  EXPECT_EQ(utf8(showTimeZone(minutesToTimeZone(60))), "+0100");
  // An empty name falls back to the offset, and the summer flag does not change the text.
  EXPECT_EQ(utf8(showTimeZone(TimeZone{60, true, String()})), "+0100");
  EXPECT_EQ(utf8(showTimeZone(TimeZone{-300, false, U"EST"})), "EST");
  TimeZone h = hoursToTimeZone(-5);
  EXPECT_EQ(h, (TimeZone{-300, false, String()}));
  EXPECT_EQ(utf8(showTimeZone(h)), "-0500");
  EXPECT_NE((TimeZone{0, false, U"A"}), (TimeZone{0, false, U"B"}));
  EXPECT_LT((TimeZone{0, false, U"A"}), (TimeZone{0, false, U"AB"}));
  // Zones are ordered by minutes, then by summer flag, then by name, so the smaller offset wins
  // here despite its flag and name.
  EXPECT_LT((TimeZone{-60, true, U"Z"}), (TimeZone{0, false, U""}));
  EXPECT_LT((TimeZone{0, false, U"Z"}), (TimeZone{0, true, U"A"}));
}

TEST(TimeZone, AnswersOfTheCLibraryBecomeZones) {
  // -17762 s is -296.03 minutes, floored to -297 where cutting toward zero would give -296.
  EXPECT_EQ(detail::zoneFromC(-17762, 0, "LMT"), (TimeZone{-297, false, U"LMT"}));
  EXPECT_EQ(detail::zoneFromC(1172, 1, "X"), (TimeZone{19, true, U"X"}));
  // A flag of 1 marks summer time, but 2, and -1 in the next check, do not. A null name is read as
  // an empty one.
  EXPECT_EQ(detail::zoneFromC(3600, 2, "CET").timeZoneSummerOnly, false);
  EXPECT_EQ(detail::zoneFromC(3600, -1, nullptr), minutesToTimeZone(60));
}

const std::int64_t kJan2024 = 1704067200;  // 2024-01-01 00:00:00 UTC
const std::int64_t kJul2024 = 1719792000;  // 2024-07-01 00:00:00 UTC

TEST(ZoneQueries, FixedZonesFromTZ) {
  {
    ScopedTZ tz("UTC0");
    EXPECT_EQ(getTimeZoneAtSeconds(kJan2024), (TimeZone{0, false, U"UTC"}));
  }
  {
    // POSIX counts offsets west of Greenwich as positive, so EST5 means -300 minutes. The rules
    // switch on the second Sunday of March and the first Sunday of November.
    ScopedTZ tz("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(getTimeZoneAtSeconds(kJan2024), (TimeZone{-300, false, U"EST"}));
    EXPECT_EQ(getTimeZoneAtSeconds(kJul2024), (TimeZone{-240, true, U"EDT"}));
    EXPECT_EQ(getTimeZone(posixSecondsToUTCTime(nsecs("1719792000.75"))), (TimeZone{-240, true, U"EDT"}));
    // The instant's seconds are floored: half a second before the change is still winter.
    // 2024-03-10 07:00:00 UTC is 03:00 EDT.
    EXPECT_EQ(getTimeZone(posixSecondsToUTCTime(nsecs("1710054000"))).timeZoneName, U"EDT");
    EXPECT_EQ(getTimeZone(posixSecondsToUTCTime(nsecs("1710053999.5"))).timeZoneName, U"EST");
  }
  {
    ScopedTZ tz("<+0530>-5:30");
    EXPECT_EQ(getTimeZoneAtSeconds(kJan2024), (TimeZone{330, false, U"+0530"}));
  }
  {
    // Offsets of whole seconds are floored to minutes.
    ScopedTZ tz("<-045602>4:56:02");
    // 4:56:02 west is -17762 s, the same floor as in the direct test above.
    EXPECT_EQ(getTimeZoneAtSeconds(kJan2024).timeZoneMinutes, -297);
  }
  {
    ScopedTZ tz("<+0019>-0:19:32");
    // 0:19:32 east is 1172 s, or 19.53 minutes, and flooring drops the part minute.
    EXPECT_EQ(getTimeZoneAtSeconds(kJan2024).timeZoneMinutes, 19);
  }
}

TEST(ZoneQueries, CurrentZoneFollowsTZAtEveryCall) {
  {
    ScopedTZ tz("UTC0");
    EXPECT_EQ(getCurrentTimeZone(), utc());
  }
  {
    ScopedTZ tz("<+0530>-5:30");
    // The new TZ value must take effect on the next call, so a zone remembered from the block
    // above would fail here.
    EXPECT_EQ(getCurrentTimeZone().timeZoneMinutes, 330);
    ZonedTime z = getZonedTime();
    EXPECT_EQ(z.zonedTimeZone.timeZoneMinutes, 330);
    UTCTime back = zonedTimeToUTC(z);
    EXPECT_LT(back.utctDayTime, dsecs("86400"));
    ZonedTime again = utcToLocalZonedTime(back);
    // The zone has a fixed offset, so going through UTC and back gives the same local time however
    // late the second query runs.
    EXPECT_EQ(again.zonedTimeToLocalTime, z.zonedTimeToLocalTime);
    EXPECT_EQ(again.zonedTimeZone, z.zonedTimeZone);
  }
}

TEST(ZoneQueries, UnconvertibleInstantsRaiseTheLocaltimeError) {
  ScopedTZ tz("UTC0");
  int indicator = 0;
  const char* name = nullptr;
  // The failure value is one above the largest 32-bit signed number, so it cannot be mistaken for
  // a real offset. Both outputs must keep what they held before the call.
  EXPECT_EQ(get_current_timezone_seconds(INT64_MAX, &indicator, &name), 2147483648L);
  EXPECT_EQ(indicator, 0);
  EXPECT_EQ(name, nullptr);
  // Accepts any query and expects an IOError of the user kind that carries only a description: no
  // location, error number, handle or file name. An exception of another type is not caught here
  // and fails the test.
  auto expectLocaltimeError = [](auto&& query) {
    try {
      query();
      ADD_FAILURE() << "no error";
    } catch (const platform::IOError& e) {
      EXPECT_TRUE(platform::isUserError(e));
      EXPECT_EQ(utf8(e.ioe_description), "localtime_r failed");
      EXPECT_TRUE(e.ioe_location.empty());
      EXPECT_FALSE(e.ioe_errno);
      EXPECT_EQ(e.ioe_handle, nullptr);
      EXPECT_FALSE(e.ioe_filename);
    }
  };
  expectLocaltimeError([] { getTimeZoneAtSeconds(INT64_MAX); });
  // These seconds still fit 64 bits, but the year is far too large for the int that holds it in
  // the C library's broken-down time.
  expectLocaltimeError([] { getTimeZone(UTCTime{mjd(INT64_MAX / 86400), DiffTime()}); });
  // Seconds beyond 64 bits are refused rather than wrapped onto some other instant.
  UTCTime beyond{Day{pow2(70)}, DiffTime()};
  expectLocaltimeError([&] { getTimeZone(beyond); });
  expectLocaltimeError([&] { utcToLocalZonedTime(beyond); });
  UTCTime wrapsToNow{Day{pow2(64) / Integer(86400) + Integer(40587)}, DiffTime()};
  // The day count comes to just under 2^64 seconds after 1970. Cut to 64 bits, that would wrap to
  // the last day of 1969 and return a believable zone instead of an error.
  expectLocaltimeError([&] { getTimeZone(wrapsToNow); });
}

}  // namespace
}  // namespace horolo::test
