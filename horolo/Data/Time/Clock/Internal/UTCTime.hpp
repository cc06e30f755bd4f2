#pragma once
// UTCTime: a day and the time since its midnight. A day that ends with a leap second is
// 86401 s long, so a day time from 86400 s up to 86401 s is an instant of that leap second.
// The constructor stores both fields unchanged; other day times can be built and the
// conversions define what they mean.
#include <compare>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct UTCTime {
  Day utctDay;
  DiffTime utctDayTime;

  // Day first, then the day time: (d, 86400.5 s) sorts before (d + 1, 0 s).
  friend bool operator==(const UTCTime&, const UTCTime&) = default;
  friend std::strong_ordering operator<=>(const UTCTime&, const UTCTime&) = default;
};

}  // namespace horolo

template <>
struct platform::Show<horolo::UTCTime> : platform::ShowDefaults<horolo::UTCTime> {
  // The form of showUTCTime (LocalTime/Internal/ZonedTime.hpp) at every precedence.
  static void showsPrec(int precedence, const horolo::UTCTime& t, String& out);
};
template <>
struct platform::Declare<horolo::UTCTime> {
  static constexpr auto value = decl::dataType<horolo::UTCTime>(
      "UTCTime", "Data.Time.Clock.Internal.UTCTime", "horolo",
      decl::product<horolo::UTCTime>("UTCTime", decl::field<&horolo::UTCTime::utctDay>("utctDay"),
                                     decl::field<&horolo::UTCTime::utctDayTime>("utctDayTime")));
};
