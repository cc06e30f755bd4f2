/*
 * Builds, sums, scales and prints pairs of a month count and a nominal duration. All arithmetic
 * runs on Integer, and months are not turned into time or back. Repetition goes through scaling,
 * while a sequence is folded with the pairwise sum from the neutral value.
 */
#include <horolo/Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>

#include <platform/Control/Exception.hpp>
#include <platform/Text/FixedTexts.hpp>

namespace horolo {

CalendarDiffTime calendarTimeDays(const CalendarDiffDays& d) {
  // The factor is one day in picoseconds. The product is formed in Integer because 107 days would
  // already pass the signed 64-bit range.
  return {d.cdMonths, NominalDiffTime::fromPicoseconds(d.cdDays * Integer(86'400'000'000'000'000))};
}

CalendarDiffTime calendarTimeTime(const NominalDiffTime& t) { return {Integer(0), t}; }

CalendarDiffTime scaleCalendarDiffTime(const Integer& k, const CalendarDiffTime& d) {
  return {k * d.ctMonths, NominalDiffTime::fromPicoseconds(k * d.ctTime.picoseconds())};
}

CalendarDiffTime appendCalendarDiffTime(const CalendarDiffTime& a, const CalendarDiffTime& b) {
  return {a.ctMonths + b.ctMonths, a.ctTime + b.ctTime};
}

CalendarDiffTime emptyCalendarDiffTime() { return {Integer(0), NominalDiffTime()}; }

CalendarDiffTime concatCalendarDiffTime(const std::vector<CalendarDiffTime>& xs) {
  CalendarDiffTime acc = emptyCalendarDiffTime();
  for (const CalendarDiffTime& x : xs) acc = appendCalendarDiffTime(acc, x);
  return acc;
}

CalendarDiffTime timesCalendarDiffTime(const Integer& n, const CalendarDiffTime& x) {
  // The count is checked here because scaling itself accepts zero and negative factors: -1 would
  // simply negate both fields.
  if (n.sign() <= 0) platform::error(platform::texts::stimesNonPositive);
  return scaleCalendarDiffTime(n, x);
}

void appendCalendarDiffTimeText(const CalendarDiffTime& d, String& out) {
  out.push_back(U'P');
  std::string months = d.ctMonths.toDecimal();
  out.append(months.begin(), months.end());
  // Each field carries its own sign, and months are not folded into years.
  out += U"MT";
  detail::appendPicoText(d.ctTime.picoseconds(), out);
  out.push_back(U'S');
}

String showCalendarDiffTime(const CalendarDiffTime& d) {
  String out;
  appendCalendarDiffTimeText(d, out);
  return out;
}

}  // namespace horolo
