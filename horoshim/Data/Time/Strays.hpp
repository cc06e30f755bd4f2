#pragma once
// Class instances for the calendar library's types that the library itself lacks:
//  - salted hashing (`platform::Hashable`) of Day, Month, Quarter, DayOfWeek, QuarterOfYear,
//    DiffTime, NominalDiffTime, UniversalTime, UTCTime, TimeOfDay, LocalTime, TimeZone and
//    TimeLocale: the salt is threaded through the components in declaration order; a
//    duration (and a UTC day time) feeds its exact seconds as a reduced fraction, numerator
//    then denominator; a time of day feeds its seconds as the picosecond integer; a week
//    day 1 (Monday) to 7, a quarter of year 1 to 4;
//  - code lifting (`platform::Lift`) of Day, Month, DayOfWeek, QuarterOfYear,
//    FirstWeekType, DiffTime, NominalDiffTime, UTCTime, UniversalTime and CalendarDiffDays,
//    naming the library's constructors and functions as global names of package "horolo"
//    (MkFixed and Pico of the platform's "base" package, module "Data.Fixed").
// The generic representations (`platform::Generic`) of the time types come with the
// library's own type declarations (one-field types as their field, records as balanced
// products), so this header only brings them in.
#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/Format/Locale.hpp>
#include <horolo/Data/Time/LocalTime.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Language/Reflect/Lift.hpp>

namespace horoshim::detail {
using platform::Int;
template <class T, class Self>
using HashBase = platform::HashableBase<T, Self>;
// The exact seconds of a picosecond duration, in lowest terms.
template <class D>
Int hashDuration(Int salt, const D& d) {
  return platform::Hashable<platform::Rational>::hashWithSalt(salt, d.pico().toRational());
}
}  // namespace horoshim::detail

namespace platform {

#define HOROSHIM_HASHABLE(T) \
  template <>                \
  struct Hashable<T> : horoshim::detail::HashBase<T, Hashable<T>>

HOROSHIM_HASHABLE(horolo::Day) {
  static Int hashWithSalt(Int s, const horolo::Day& d) { return Hashable<Integer>::hashWithSalt(s, d.toModifiedJulianDay); }
};
HOROSHIM_HASHABLE(horolo::Month) {
  static Int hashWithSalt(Int s, const horolo::Month& m) { return Hashable<Integer>::hashWithSalt(s, m.count); }
};
HOROSHIM_HASHABLE(horolo::Quarter) {
  static Int hashWithSalt(Int s, const horolo::Quarter& q) { return Hashable<Integer>::hashWithSalt(s, q.number); }
};
HOROSHIM_HASHABLE(horolo::DayOfWeek) {
  static Int hashWithSalt(Int s, horolo::DayOfWeek d) { return Hashable<Int>::hashWithSalt(s, static_cast<Int>(d) + 1); }
};
HOROSHIM_HASHABLE(horolo::QuarterOfYear) {
  static Int hashWithSalt(Int s, horolo::QuarterOfYear q) { return Hashable<Int>::hashWithSalt(s, static_cast<Int>(q) + 1); }
};
HOROSHIM_HASHABLE(horolo::DiffTime) {
  static Int hashWithSalt(Int s, const horolo::DiffTime& d) { return horoshim::detail::hashDuration(s, d); }
};
HOROSHIM_HASHABLE(horolo::NominalDiffTime) {
  static Int hashWithSalt(Int s, const horolo::NominalDiffTime& d) { return horoshim::detail::hashDuration(s, d); }
};
HOROSHIM_HASHABLE(horolo::UniversalTime) {
  static Int hashWithSalt(Int s, const horolo::UniversalTime& t) {
    return Hashable<Rational>::hashWithSalt(s, t.getModJulianDate);
  }
};
HOROSHIM_HASHABLE(horolo::UTCTime) {
  static Int hashWithSalt(Int s, const horolo::UTCTime& t) {
    Int afterDay = Hashable<horolo::Day>::hashWithSalt(s, t.utctDay);
    return Hashable<horolo::DiffTime>::hashWithSalt(afterDay, t.utctDayTime);
  }
};
HOROSHIM_HASHABLE(horolo::TimeOfDay) {
  static Int hashWithSalt(Int s, const horolo::TimeOfDay& t) {
    Int h = Hashable<Int>::hashWithSalt(s, t.todHour);
    h = Hashable<Int>::hashWithSalt(h, t.todMin);
    return Hashable<Integer>::hashWithSalt(h, t.todSec.units());
  }
};
HOROSHIM_HASHABLE(horolo::LocalTime) {
  static Int hashWithSalt(Int s, const horolo::LocalTime& t) {
    Int afterDay = Hashable<horolo::Day>::hashWithSalt(s, t.localDay);
    return Hashable<horolo::TimeOfDay>::hashWithSalt(afterDay, t.localTimeOfDay);
  }
};
HOROSHIM_HASHABLE(horolo::TimeZone) {
  static Int hashWithSalt(Int s, const horolo::TimeZone& z) {
    Int h = Hashable<Int>::hashWithSalt(s, z.timeZoneMinutes);
    h = Hashable<bool>::hashWithSalt(h, z.timeZoneSummerOnly);
    return Hashable<String>::hashWithSalt(h, z.timeZoneName);
  }
};
HOROSHIM_HASHABLE(horolo::TimeLocale) {
  static Int hashWithSalt(Int s, const horolo::TimeLocale& l) {
    Int h = Hashable<std::vector<std::pair<String, String>>>::hashWithSalt(s, l.wDays);
    h = Hashable<std::vector<std::pair<String, String>>>::hashWithSalt(h, l.months);
    h = Hashable<std::pair<String, String>>::hashWithSalt(h, l.amPm);
    h = Hashable<String>::hashWithSalt(h, l.dateTimeFmt);
    h = Hashable<String>::hashWithSalt(h, l.dateFmt);
    h = Hashable<String>::hashWithSalt(h, l.timeFmt);
    h = Hashable<String>::hashWithSalt(h, l.time12Fmt);
    return Hashable<std::vector<horolo::TimeZone>>::hashWithSalt(h, l.knownTimeZones);
  }
};
#undef HOROSHIM_HASHABLE

#define HOROSHIM_LIFT(T)                            \
  template <>                                       \
  struct Lift<T> : LiftDefaults<T> {                \
    static Q<Exp> lift(const T& x);                 \
  };
HOROSHIM_LIFT(horolo::Day)
HOROSHIM_LIFT(horolo::Month)
HOROSHIM_LIFT(horolo::DayOfWeek)
HOROSHIM_LIFT(horolo::QuarterOfYear)
HOROSHIM_LIFT(horolo::FirstWeekType)
HOROSHIM_LIFT(horolo::DiffTime)
HOROSHIM_LIFT(horolo::NominalDiffTime)
HOROSHIM_LIFT(horolo::UTCTime)
HOROSHIM_LIFT(horolo::UniversalTime)
HOROSHIM_LIFT(horolo::CalendarDiffDays)
#undef HOROSHIM_LIFT

}  // namespace platform
