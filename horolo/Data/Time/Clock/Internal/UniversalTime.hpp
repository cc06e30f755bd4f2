#pragma once
// UniversalTime: an instant of mean solar time (UT1) as a Modified Julian Date, an exact
// rational number of days since the start of 1858-11-17; the fraction is the part of the
// day elapsed since midnight at longitude 0. Any rational is a valid value. The printed
// form and the local-time conversions are in LocalTime/Internal/LocalTime.hpp.
#include <compare>

#include <platform/Data/Declare.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct UniversalTime {
  platform::Rational getModJulianDate;

  friend bool operator==(const UniversalTime&, const UniversalTime&) = default;
  friend std::strong_ordering operator<=>(const UniversalTime&, const UniversalTime&) = default;
};
inline UniversalTime ModJulianDate(platform::Rational r) { return UniversalTime{std::move(r)}; }

}  // namespace horolo

template <>
struct platform::Show<horolo::UniversalTime> : platform::ShowDefaults<horolo::UniversalTime> {
  // The form of showUniversalTime (LocalTime/Internal/LocalTime.hpp) at every precedence.
  static void showsPrec(int precedence, const horolo::UniversalTime& u, String& out);
};
template <>
struct platform::Declare<horolo::UniversalTime> {
  static constexpr auto value = decl::newtype<horolo::UniversalTime>(
      "UniversalTime", "Data.Time.Clock.Internal.UniversalTime", "horolo",
      decl::product<horolo::UniversalTime>("ModJulianDate",
                                           decl::field<&horolo::UniversalTime::getModJulianDate>("getModJulianDate")));
};
