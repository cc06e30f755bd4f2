/*
 * Turns calendar and time values into expressions that rebuild them. Each lift names a constructor
 * or function of the library and applies it to lifted arguments; compound values reuse the lifts
 * of their parts, and enumerations become a bare constructor name. Module and constructor names
 * are plain strings, so the compiler does not notice when one stops matching the library.
 */
#include <horoshim/Data/Time/Strays.hpp>

namespace platform {

namespace {
constexpr std::string_view calendarPackage = "horolo";

// Constructors and functions live in separate name spaces, so a name must go through con or var
// according to what it denotes.
Exp con(std::string_view module, std::string_view name) { return ConE{mkNameG_d(calendarPackage, module, name)}; }
Exp var(std::string_view module, std::string_view name) { return VarE{mkNameG_v(calendarPackage, module, name)}; }
Q<Exp> pureE(Exp e) { return Q<Exp>::pure(std::move(e)); }
Q<Exp> integerE(const Integer& n) { return pureE(integerLitE(n)); }
// A constructor of an enumeration, by its position in the listed names.
template <std::size_t N>
Q<Exp> enumerationE(std::string_view module, const std::string_view (&names)[N], std::size_t index) {
  // The index must be below N, and the table must follow the order of the enumerators, since
  // position alone picks the name.
  return pureE(con(module, names[index]));
}
}  // namespace

Q<Exp> Lift<horolo::Day>::lift(const horolo::Day& d) {
  return applyLifted(con("Data.Time.Calendar.Days", "ModifiedJulianDay"), {integerE(d.toModifiedJulianDay)});
}
Q<Exp> Lift<horolo::Month>::lift(const horolo::Month& m) {
  return applyLifted(con("Data.Time.Calendar.Month", "MkMonth"), {integerE(m.count)});
}
Q<Exp> Lift<horolo::DayOfWeek>::lift(const horolo::DayOfWeek& d) {
  static constexpr std::string_view names[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};
  return enumerationE("Data.Time.Calendar.Week", names, static_cast<std::size_t>(d));
}
Q<Exp> Lift<horolo::QuarterOfYear>::lift(const horolo::QuarterOfYear& q) {
  static constexpr std::string_view names[] = {"Q1", "Q2", "Q3", "Q4"};
  return enumerationE("Data.Time.Calendar.Quarter", names, static_cast<std::size_t>(q));
}
Q<Exp> Lift<horolo::FirstWeekType>::lift(const horolo::FirstWeekType& w) {
  static constexpr std::string_view names[] = {"FirstWholeWeek", "FirstMostWeek"};
  return enumerationE("Data.Time.Calendar.WeekDate", names, static_cast<std::size_t>(w));
}
Q<Exp> Lift<horolo::DiffTime>::lift(const horolo::DiffTime& d) {
  // Going through the picosecond integer keeps the duration exact.
  return applyLifted(var("Data.Time.Clock.Internal.DiffTime", "picosecondsToDiffTime"), {integerE(d.picoseconds())});
}
Q<Exp> Lift<horolo::NominalDiffTime>::lift(const horolo::NominalDiffTime& d) {
  Exp mkFixed = ConE{mkNameG_d(platformPackage, "Data.Fixed", "MkFixed")};
  Type pico = ConT{mkNameG_tc(platformPackage, "Data.Fixed", "Pico")};
  // Two seconds become MkFixed 2000000000000 with the signature Pico. MkFixed by itself leaves the
  // resolution open; the signature states that the integer counts picoseconds. The lambda holds
  // its own copy of the type, so it does not depend on this call's locals.
  Q<Exp> fixed = applyLifted(std::move(mkFixed), {integerE(d.picoseconds())}).fmap([pico](Exp e) -> Exp {
    return SigE{std::move(e), pico};
  });
  return applyLifted(var("Data.Time.Clock.Internal.NominalDiffTime", "secondsToNominalDiffTime"), {std::move(fixed)});
}
Q<Exp> Lift<horolo::UTCTime>::lift(const horolo::UTCTime& t) {
  // The order of the arguments is that of the constructor: the day, then the time within it.
  return applyLifted(con("Data.Time.Clock.Internal.UTCTime", "UTCTime"),
                     {Lift<horolo::Day>::lift(t.utctDay), Lift<horolo::DiffTime>::lift(t.utctDayTime)});
}
Q<Exp> Lift<horolo::UniversalTime>::lift(const horolo::UniversalTime& t) {
  return applyLifted(con("Data.Time.Clock.Internal.UniversalTime", "ModJulianDate"),
                     {Lift<Rational>::lift(t.getModJulianDate)});
}
Q<Exp> Lift<horolo::CalendarDiffDays>::lift(const horolo::CalendarDiffDays& c) {
  return applyLifted(con("Data.Time.Calendar.CalendarDiffDays", "CalendarDiffDays"),
                     {integerE(c.cdMonths), integerE(c.cdDays)});
}

}  // namespace platform
