/*
 * Maps quarters to years, months and days, and writes and reads them as text. A quarter is one
 * running number, split by YearQuarter's inverse whenever the year or the quarter within it is
 * needed. Day bounds are taken from the quarter's first and last months.
 */
#include <horolo/Data/Time/Calendar/Quarter.hpp>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

Quarter YearQuarter(const Integer& year, QuarterOfYear q) {
  return Quarter{year * Integer(4) + Integer(static_cast<Int>(q))};
}

std::pair<Integer, QuarterOfYear> matchYearQuarter(const Quarter& q) {
  // The division floors, so numbers before year 0 still split correctly: -1 is Q4 of year -1.
  auto [y, r] = detail::divModSmall(q.number, 4);
  return {std::move(y), static_cast<QuarterOfYear>(r)};
}

Day QuarterDay(const Quarter& q, Int dayOfQuarter) {
  Int offset = platform::predInt(dayOfQuarter);
  // Nothing is clipped: day 92 of 2023-Q1, which has 90 days, is 2 April.
  return addDays(Integer(offset), DayPeriod<Quarter>::periodFirstDay(q));
}

std::pair<Quarter, Int> matchQuarterDay(const Day& day) { return periodFromDay<Quarter>(day); }

Quarter monthQuarter(const Month& m) {
  auto [y, mo] = matchYearMonth(m);
  return YearQuarter(y, monthOfYearQuarter(mo));
}

Quarter dayQuarter(const Day& d) { return monthQuarter(matchMonthDay(d).first); }

Day DayPeriod<Quarter>::periodFirstDay(const Quarter& q) {
  auto [y, qy] = matchYearQuarter(q);
  // The enum counts from 0, so Q3 (value 2) starts in month 7 and ends in month 9. The horolo::
  // prefix is needed because the member of the same name hides the free function.
  return horolo::periodFirstDay(YearMonth(y, 3 * static_cast<Int>(qy) + 1));
}
Day DayPeriod<Quarter>::periodLastDay(const Quarter& q) {
  auto [y, qy] = matchYearQuarter(q);
  return horolo::periodLastDay(YearMonth(y, 3 * static_cast<Int>(qy) + 3));
}

String showQuarterOfYear(QuarterOfYear q) {
  String s = U"Q";
  s += static_cast<Char>(U'1' + static_cast<int>(q));
  return s;
}

void appendQuarter(const Quarter& q, String& out) {
  auto [y, qy] = matchYearQuarter(q);
  out += show4(y);
  out += U'-';
  out += showQuarterOfYear(qy);
}

String showQuarter(const Quarter& q) {
  String s;
  appendQuarter(q, s);
  return s;
}

}  // namespace horolo

void platform::Show<horolo::Quarter>::showsPrec(int, const horolo::Quarter& q, String& out) {
  horolo::appendQuarter(q, out);
}

platform::ReadPrec<horolo::Quarter> platform::Read<horolo::Quarter>::readPrec() {
  return Read<Integer>::readPrec().bind([](const Integer& year) {
    // year is captured by value because it is a reference parameter that the inner parser may
    // outlive.
    return readprec::lift(readp::char_(U'-')).then(Read<horolo::QuarterOfYear>::readPrec().map([year](horolo::QuarterOfYear q) {
      return horolo::YearQuarter(year, q);
    }));
  });
}
