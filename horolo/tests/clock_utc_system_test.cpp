// UTC and POSIX time, system time, the C clock layer and the one-time clock constants.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <latch>
#include <random>
#include <thread>
#include <vector>

#include <horolo/Data/Time/Clock/Internal/CTimeval.hpp>
#include <platform/System/IO/Error.hpp>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

// The day is 40587 plus the seconds divided by 86400 and rounded down; the remainder is the day
// time. For 1700000000.25 that is 19675 whole days (1699920000 s) and 80000.25 s left over.
TEST(POSIXTime, ToUTCFloorsOntoDays) {
  struct Case {
    const char* posix;
    Int day;
    const char* dayTime;
  };
  // One picosecond before zero must fall on the previous day, since rounding toward zero would
  // leave a negative day time on 40587. The -86400 row checks that an exact day boundary is not
  // pushed one day too far.
  const Case cases[] = {{"0", 40587, "0"},
                        {"-0.000000000001", 40586, "86399.999999999999"},
                        {"-86400", 40586, "0"},
                        {"86400", 40588, "0"},
                        {"1700000000.25", 40587 + 19675, "80000.25"}};
  for (const Case& c : cases) EXPECT_EQ(posixSecondsToUTCTime(nsecs(c.posix)), utcAt(c.day, c.dayTime)) << c.posix;
}

TEST(POSIXTime, FromUTCCountsLeapSecondsAsTheNextMidnight) {
  // The day time is capped at 86400 s before it is added to the day's start, so 86400.5 and 90000
  // both give the next midnight.
  EXPECT_EQ(utcTimeToPOSIXSeconds(utcAt(40587, "86400.5")), nsecs("86400"));
  EXPECT_EQ(utcTimeToPOSIXSeconds(utcAt(40588, "0")), nsecs("86400"));
  EXPECT_EQ(utcTimeToPOSIXSeconds(utcAt(40587, "90000")), nsecs("86400"));
  // There is no matching lower cap: a negative day time counts back from midnight.
  EXPECT_EQ(utcTimeToPOSIXSeconds(utcAt(40587, "-5")), nsecs("-5"));
  EXPECT_EQ(utcTimeToPOSIXSeconds(utcAt(0, "0")), nsecs("-3506716800"));
}

// Operands are converted to POSIX seconds first, so the part of a day time above 86400 s is lost
// before any sum or difference is taken.
TEST(UTCTime, ArithmeticGoesThroughPOSIXTime) {
  EXPECT_EQ(diffUTCTime(utcAt(40588, "0"), utcAt(40587, "86400.25")), NominalDiffTime());
  EXPECT_EQ(addUTCTime(nsecs("1"), utcAt(40587, "86399.5")), utcAt(40588, "0.5"));
  // Adding zero is not the identity inside a leap second: 86400.5 is capped to 86400 and comes
  // back as midnight of day 40588.
  EXPECT_EQ(addUTCTime(NominalDiffTime(), utcAt(40587, "86400.5")), utcAt(40588, "0"));
  EXPECT_EQ(diffUTCTime(utcAt(40587, "10"), utcAt(40588, "0")), nsecs("-86390"));
  // Equality and order look at the fields, not at the instant.
  EXPECT_NE(utcAt(40587, "0"), utcAt(40586, "86400"));
  // The day is compared before the day time, so a leap second sorts ahead of the next midnight
  // even though both have the same POSIX seconds.
  EXPECT_LT(utcAt(40587, "86400.5"), utcAt(40588, "0"));
}

TEST(UTCTime, RoundTripsThroughPOSIXTime) {
  // A fixed seed makes a failing value come up again on the next run.
  const unsigned seed = 77;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 300; ++i) {
    // The cast makes about half the counts negative, and the Integer product carries them beyond
    // 64 bits.
    NominalDiffTime t = NominalDiffTime::fromPicoseconds(Integer(static_cast<Int>(gen())) * Integer(1000 + i));
    EXPECT_EQ(utcTimeToPOSIXSeconds(posixSecondsToUTCTime(t)), t) << "seed " << seed;
    // Day times are drawn below 86400 s (86.4e15 ps). A longer one would return as the next
    // midnight, so the trip back to the same fields holds only in this range.
    UTCTime u{mjd(static_cast<Int>(gen() % 200000) - 100000), ps(static_cast<Int>(gen() % 86'400'000'000'000'000))};
    EXPECT_EQ(posixSecondsToUTCTime(utcTimeToPOSIXSeconds(u)), u) << "seed " << seed;
  }
}

TEST(SystemTime, ToUTC) {
  EXPECT_EQ(systemToUTCTime(MkSystemTime(-1, 0)), utcAt(40586, "86399"));
  // Nanoseconds of 1e9 or more are added after the day is chosen: second 86399 plus 1.5 s stays on
  // day 40587 as 86400.5.
  EXPECT_EQ(systemToUTCTime(MkSystemTime(86399, 1'500'000'000)), utcAt(40587, "86400.5"));
  // INT64_MIN is not a multiple of 86400, so rounding down and rounding toward zero give different
  // days here.
  EXPECT_EQ(systemToUTCTime(MkSystemTime(INT64_MIN, 0)).utctDay,
            mjd(40587 + platform::divInt(INT64_MIN, 86400)));
}

TEST(SystemTime, FromUTC) {
  struct Case {
    Int day;
    const char* dayTime;
    std::int64_t seconds;
    std::uint32_t nanoseconds;
  };
  // A leap second is stored as second 86399 with nanoseconds from 1e9 up. Elsewhere the total is
  // rounded down to a nanosecond: 1.5 ns becomes 1, and -1 ps becomes second -1 with 999999999 ns.
  // Day 40586 with -86400.5 totals -172800.5 s, hence second -172801 and half a second.
  const Case cases[] = {
      {40587, "86400.5", 86399, 1'500'000'000},
      {40587, "86400.999999999999", 86399, 1'999'999'999},
      {40587, "0.0000000015", 0, 1},
      {40587, "-0.000000000001", -1, 999'999'999},
      {40586, "-86400.5", -2 * 86400 - 1, 500'000'000},
      // Past the leap second, the day time goes through its POSIX seconds: the next
      // midnight, not wrapped nanoseconds.
      {40587, "86401", 86400, 0},
      {40587, "90000", 86400, 0},
      {40587, "9999999", 86400, 0},
      // Day times beyond 2^63 picoseconds are exact too.
      {40587, "-10000000.5", -10000001, 500'000'000},
  };
  for (const Case& c : cases) {
    SystemTime s = utcToSystemTime(utcAt(c.day, c.dayTime));
    EXPECT_EQ(s, MkSystemTime(c.seconds, c.nanoseconds)) << c.day << " " << c.dayTime;
  }
  // Round trip to the nanosecond, leap seconds included.
  EXPECT_EQ(systemToUTCTime(utcToSystemTime(utcAt(41498, "86400.123456789123"))), utcAt(41498, "86400.123456789"));
}

TEST(SystemTime, LeapSecondTruncationAndOtherScales) {
  EXPECT_EQ(truncateSystemTimeLeapSecond(MkSystemTime(5, 1'000'000'000)), MkSystemTime(6, 0));
  EXPECT_EQ(truncateSystemTimeLeapSecond(MkSystemTime(5, 999'999'999)), MkSystemTime(5, 999'999'999));
  // The carry into the seconds has no room at INT64_MAX and raises an error instead of wrapping;
  // with 5 ns there is no carry, so the same second passes through.
  EXPECT_THROW(truncateSystemTimeLeapSecond(MkSystemTime(INT64_MAX, 1'000'000'000)), platform::ErrorCall);
  EXPECT_EQ(truncateSystemTimeLeapSecond(MkSystemTime(INT64_MAX, 5)), MkSystemTime(INT64_MAX, 5));
  EXPECT_EQ(systemToPOSIXTime(MkSystemTime(1, 500'000'000)), nsecs("1.5"));
  EXPECT_EQ(systemToPOSIXTime(MkSystemTime(INT64_MIN, 0)).picoseconds(), Integer(INT64_MIN) * Integer(1'000'000'000'000));
  // No leap-second table is involved: the count is only moved by the 40587 days between the two
  // epochs, 40587 * 86400 = 3506716800 s.
  EXPECT_EQ(systemToTAITime(MkSystemTime(0, 0)), MkAbsoluteTime(dsecs("3506716800")));
  EXPECT_EQ(systemToTAITime(MkSystemTime(-1, 5)), MkAbsoluteTime(dsecs("3506716799.000000005")));
}

TEST(SystemTime, OrderAndPrintedForm) {
  // 4000000000 is above the largest signed 32-bit value, so a signed comparison would put it below
  // 1.
  EXPECT_GT(MkSystemTime(0, 4'000'000'000u), MkSystemTime(0, 1));
  EXPECT_LT(MkSystemTime(-1, 5), MkSystemTime(0, 0));
  // Parentheses appear from precedence 11 on, as for a constructor argument; the negative field
  // has none of its own at either level.
  EXPECT_EQ(utf8(showSystemTime(0, MkSystemTime(-5, 7))), "MkSystemTime {systemSeconds = -5, systemNanoseconds = 7}");
  EXPECT_EQ(utf8(showSystemTime(11, MkSystemTime(-5, 7))), "(MkSystemTime {systemSeconds = -5, systemNanoseconds = 7})");
  EXPECT_EQ(utf8(showSystemTime(10, MkSystemTime(0, 4'294'967'295u))),
            "MkSystemTime {systemSeconds = 0, systemNanoseconds = 4294967295}");
}

TEST(CLayer, TimespecConversionsAndMemoryLayout) {
  EXPECT_EQ(timespecToDiffTime(MkCTimespec(1, 5)), dsecs("1.000000005"));
  // Nanoseconds are not required to be below 1e9, and the sum is made in Integer because INT64_MAX
  // * 1000 does not fit 64 bits.
  EXPECT_EQ(timespecToDiffTime(MkCTimespec(-1, INT64_MAX)),
            picosecondsToDiffTime(Integer(INT64_MAX) * Integer(1000) - Integer(1'000'000'000'000)));
  // The nanoseconds are cut to their low 32 bits with no carry into the seconds, so 2^32 + 5
  // becomes 5.
  EXPECT_EQ(timespecToSystemTime(MkCTimespec(1, (std::int64_t{1} << 32) + 5)), MkSystemTime(1, 5));

  // Room for three 16-byte structs, that is six 64-bit words. Element 1 lands in words 2 and 3,
  // byte offset 32 in words 4 and 5.
  alignas(8) unsigned char buffer[48] = {};
  Storable<CTimespec>::pokeElemOff(buffer, 1, MkCTimespec(-2, 7));
  Storable<CTimeval>::pokeByteOff(buffer, 32, MkCTimeval(3, 4));
  std::int64_t words[6];
  std::memcpy(words, buffer, sizeof words);
  EXPECT_EQ(words[2], -2);
  EXPECT_EQ(words[3], 7);
  EXPECT_EQ(words[4], 3);
  EXPECT_EQ(words[5], 4);
  // Each value is read back by the other way of addressing, which ties the element size to 16
  // bytes: element 1 is byte 16, and byte 32 is element 2.
  EXPECT_EQ(Storable<CTimespec>::peekByteOff(buffer, 16), MkCTimespec(-2, 7));
  EXPECT_EQ(Storable<CTimeval>::peekElemOff(buffer, 2), MkCTimeval(3, 4));
  EXPECT_EQ(Storable<CTimespec>::peek(buffer), MkCTimespec(0, 0));
}

TEST(CLayer, FailingCallsRaiseErrnoErrors) {
  try {
    // The same bad clock is reported in three ways: clockGetTime throws, clockGetRes returns the
    // errno value on the left, and clockResolution is absent.
    clockGetTime(-12345);
    FAIL() << "an unknown clock was read";
  } catch (const platform::IOError& e) {
    EXPECT_EQ(utf8(e.ioe_location), "clock_gettime");
    EXPECT_EQ(e.ioe_errno, EINVAL);
    EXPECT_EQ(e.ioe_handle, nullptr);
    EXPECT_FALSE(e.ioe_filename);
  }
  platform::Either<int, CTimespec> r = clockGetRes(-12345);
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.leftValue(), EINVAL);
  EXPECT_FALSE(clockResolution(-12345));
  ASSERT_TRUE(clockResolution(clock_REALTIME));
  EXPECT_EQ(realtimeRes(), *clockResolution(clock_REALTIME));
  EXPECT_EQ(getTime_resolution(), timespecToDiffTime(realtimeRes()));
  EXPECT_EQ(clock_REALTIME, 0);
  EXPECT_EQ(clock_TAI, std::optional<ClockId>(11));
}

std::atomic<int> failingCalls{0};
// Follows the C convention of clock_getres, -1 with the cause in errno, and counts how often it is
// asked.
int failingGetres(clockid_t, struct timespec*) {
  failingCalls.fetch_add(1);
  errno = EPERM;
  return -1;
}

TEST(CLayer, OneTimeConstantIsAskedOnceAndItsFailureRaisedAgain) {
  constexpr int kThreads = 8;
  // The latch lets the threads go together, so that their first requests for the constant can
  // overlap.
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> raised{0};
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      try {
        // Both uses must name the same template arguments, as other arguments would be a separate
        // function with its own stored result. Because errno belongs to one thread, threads that
        // did not make the call can see EPERM only through what was stored.
        detail::resolutionOrRaise(detail::resolutionOnce<failingGetres, 3>());
      } catch (const platform::IOError& e) {
        if (utf8(e.ioe_location) == "clock_getres" && e.ioe_errno == EPERM) raised.fetch_add(1);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(raised.load(), kThreads);
  EXPECT_THROW(detail::resolutionOrRaise(detail::resolutionOnce<failingGetres, 3>()), platform::IOError);
  // Nine requests, eight from threads and one after the joins, led to one call: a failure is kept
  // just as a success would be.
  EXPECT_EQ(failingCalls.load(), 1);
}

TEST(Clocks, ReadingsAgreeWithEachOther) {
  // The order of these readings is what the comparisons below rest on; they hold as long as the
  // system clock is not set back during the test.
  SystemTime before = getSystemTime();
  UTCTime now = getCurrentTime();
  POSIXTime posix = getPOSIXTime();
  CTimeval tv = getCTimeval();
  SystemTime after = getSystemTime();
  EXPECT_LT(before.systemNanoseconds, 1'000'000'000u);
  EXPECT_LE(systemToPOSIXTime(before), utcTimeToPOSIXSeconds(now));
  EXPECT_LE(utcTimeToPOSIXSeconds(now), posix);
  EXPECT_LE(posix, systemToPOSIXTime(after));
  // Only whole seconds are compared, since the two structs count their fractions in different
  // units.
  EXPECT_GE(tv.tv_sec, before.systemSeconds);
  EXPECT_LE(tv.tv_sec, after.systemSeconds);
  EXPECT_LT(now.utctDayTime, dsecs("86400"));
  EXPECT_GT(getTime_resolution(), DiffTime());
}

TEST(Clocks, TAIClockIsDecidedOnceAndReadsWithoutAssumingAnOffset) {
  const auto& first = getTAISystemTime();
  EXPECT_EQ(&first, &getTAISystemTime());
  EXPECT_EQ(taiClock().has_value(), first.has_value());
  // Skipping returns from the test, so the dereferences below run only when a clock was found.
  if (!first) GTEST_SKIP() << "no TAI clock on this system";
  EXPECT_GT(first->first, DiffTime());
  EXPECT_EQ(taiClock()->first, first->first);
  // This reading has to come before the one from taiClock, as the difference checked at the end is
  // later minus earlier.
  SystemTime s = first->second();
  EXPECT_LT(s.systemNanoseconds, 1'000'000'000u);
  // The kernel's offset may be unset (zero); TAI is never behind UTC.
  AbsoluteTime a = taiClock()->second();
  EXPECT_GE(diffAbsoluteTime(a, systemToTAITime(s)), DiffTime());
}

}  // namespace
}  // namespace horolo::test
