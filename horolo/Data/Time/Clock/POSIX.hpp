#pragma once
// POSIX time: the conversions between UTCTime and seconds since the epoch, and the clock
// readings in both forms.
#include <horolo/Data/Time/Clock/Internal/POSIXTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCDiff.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/Clock/System.hpp>

namespace horolo {

// Day 40587 + floor(t / 86400 s), day time the remainder (always in [0 s, 86400 s)).
UTCTime posixSecondsToUTCTime(const POSIXTime& t);
// (day - 40587) * 86400 s plus the day time, a day time of 86400 s or more counting as
// exactly 86400 s (the next midnight).
POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u);

// The real-time clock now, as UTC and as POSIX time. Each reads the clock once; a failing
// clock_gettime raises the I/O error at "clock_gettime". Allocation-free.
UTCTime getCurrentTime();
POSIXTime getPOSIXTime();

}  // namespace horolo
