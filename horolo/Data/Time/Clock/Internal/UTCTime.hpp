#pragma once
// UTCTime: a day and the time since its midnight. A day that ends with a leap second is
// 86401 s long, so a day time from 86400 s up to 86401 s is an instant of that leap second.
// The constructor stores both fields unchanged; other day times can be built and the
// conversions define what they mean.
#include <compare>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>

namespace horolo {

struct UTCTime {
  Day utctDay;
  DiffTime utctDayTime;

  // Day first, then the day time: (d, 86400.5 s) sorts before (d + 1, 0 s).
  friend bool operator==(const UTCTime&, const UTCTime&) = default;
  friend std::strong_ordering operator<=>(const UTCTime&, const UTCTime&) = default;
};

}  // namespace horolo
