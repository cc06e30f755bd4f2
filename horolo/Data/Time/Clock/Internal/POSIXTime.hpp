#pragma once
// POSIXTime: seconds since 1970-01-01 00:00 UTC with every day counted as 86400 s. It is
// another name for NominalDiffTime, not a type of its own.
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>

namespace horolo {

using POSIXTime = NominalDiffTime;

// 86400 s, the same value as nominalDay().
inline NominalDiffTime posixDayLength() { return nominalDay(); }

}  // namespace horolo
