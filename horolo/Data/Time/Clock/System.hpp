#pragma once
// Conversions between SystemTime and the UTC, POSIX and TAI scales.
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <horolo/Data/Time/Clock/Internal/POSIXTime.hpp>
#include <horolo/Data/Time/Clock/Internal/SystemTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>

namespace horolo {

// 1970-01-01, Modified Julian Day 40587: the epoch of POSIX and system time.
inline Day systemEpochDay() { return ModifiedJulianDay(Integer(40587)); }

// Day 40587 + floor(s / 86400), day time the remainder plus the nanoseconds (so
// nanoseconds of 10^9 and more on the day's last second give a leap-second day time).
UTCTime systemToUTCTime(const SystemTime& t);
// The inverse, to the nanosecond (picoseconds below it are dropped). A day time inside
// the leap second [86400 s, 86401 s) stays in the day's last second with nanoseconds from
// 10^9 up. Any other day time is converted through its POSIX seconds
// (utcTimeToPOSIXSeconds), so a day time of 86401 s or more gives the next midnight and a
// negative one borrows from earlier seconds; the seconds keep the low 64 bits.
SystemTime utcToSystemTime(const UTCTime& u);
// t itself when its nanoseconds are below 10^9, otherwise the start of the next second;
// stops with the successor-overflow error at the largest second count.
SystemTime truncateSystemTimeLeapSecond(const SystemTime& t);
// seconds * 10^12 + nanoseconds * 1000 picoseconds, exact.
POSIXTime systemToPOSIXTime(const SystemTime& t);
// 3506716800 s after the TAI epoch, plus the seconds and nanoseconds; no leap-second table
// is consulted.
AbsoluteTime systemToTAITime(const SystemTime& t);

}  // namespace horolo
