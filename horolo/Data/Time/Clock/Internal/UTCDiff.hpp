#pragma once
// Arithmetic on UTC instants, through POSIX time: a leap second is not counted, so moving a
// leap-second instant by zero seconds gives the next midnight, and the results never have
// a day time of 86400 s or more. Allocation-free for present-day instants.
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>

namespace horolo {

// u moved by x (the duration comes first).
UTCTime addUTCTime(const NominalDiffTime& x, const UTCTime& u);
// a - b, positive when a is later.
NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b);

}  // namespace horolo
