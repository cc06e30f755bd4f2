/*
 * Renders a calendar difference as text; the Show instance appends that same string whatever the
 * precedence, so calendarYear() prints as P12M0D.
 */
#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>

namespace horolo {

String showCalendarDiffDays(const CalendarDiffDays& x) {
  String s = U"P";
  s += showPaddedNum(NoPad, x.cdMonths);
  s += U'M';
  s += showPaddedNum(NoPad, x.cdDays);
  s += U'D';
  return s;
}

}  // namespace horolo

void platform::Show<horolo::CalendarDiffDays>::showsPrec(int, const horolo::CalendarDiffDays& x, String& out) {
  out += horolo::showCalendarDiffDays(x);
}
