#pragma once
// TAI and UTC through a leap-second table supplied by the caller, the printed form of
// AbsoluteTime, and the system's TAI clock.
//
// A LeapSecondTable gives, for each UTC day it knows, TAI - UTC in whole seconds in force
// at the start of that day, and nothing for a day it does not know. The library calls it
// afresh on every use and keeps nothing; every conversion is absent where the table has no
// answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>

namespace horolo {

using LeapSecondTable = std::function<std::optional<std::int64_t>(const Day&)>;

// The TAI instant at which UTC day d begins (only table(d) is asked).
std::optional<AbsoluteTime> dayStart(const LeapSecondTable& table, const Day& d);
// 86400 s + table(d + 1) - table(d) (table(d) is asked first), computed exactly.
std::optional<DiffTime> utcDayLength(const LeapSecondTable& table, const Day& d);
// The start of u's day plus its day time, unchanged (a leap-second day time lands in the
// leap second; only the day itself is asked).
std::optional<AbsoluteTime> utcToTAITime(const LeapSecondTable& table, const UTCTime& u);
// The UTC day whose span holds a, found by stepping from a's day on the TAI grid. Absent
// when the table has no answer for a day visited, when a day has a length of zero or less,
// or when the search has not settled after a bounded number of steps (a table whose
// offsets jump by large parts of a day).
std::optional<UTCTime> taiToUTCTime(const LeapSecondTable& table, const AbsoluteTime& a);

// The system's TAI clock: its resolution and the action that reads it; present exactly
// when getTAISystemTime is. Decided once per process. On Linux the kernel's TAI offset may
// never have been set, and then the clock reads the same as the real-time clock.
using AbsoluteTimeReader = AbsoluteTime (*)();
const std::optional<std::pair<DiffTime, AbsoluteTimeReader>>& taiClock();

// The instant as UTC with no leap seconds, then " TAI": "1858-11-17 00:00:01.5 TAI".
void appendAbsoluteTime(const AbsoluteTime& a, String& out);
String showAbsoluteTime(const AbsoluteTime& a);

}  // namespace horolo
