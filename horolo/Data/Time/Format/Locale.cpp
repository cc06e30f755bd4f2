/*
 * Supplies the default English names, patterns and zones for time formatting and parsing, builds
 * two standard date patterns, and prints a locale as a record. The default locale is one
 * function-local static, so readers may keep a reference to it for as long as the program runs.
 */
#include <horolo/Data/Time/Format/Locale.hpp>

namespace horolo {

const TimeLocale& defaultTimeLocale() {
  // Each zone is its offset in minutes, its summer flag and its name: EST is -300, five hours
  // behind UTC, and CDT has the same offset but is a summer zone.
  static const TimeLocale locale{
      {{U"Sunday", U"Sun"},
       {U"Monday", U"Mon"},
       {U"Tuesday", U"Tue"},
       {U"Wednesday", U"Wed"},
       {U"Thursday", U"Thu"},
       {U"Friday", U"Fri"},
       {U"Saturday", U"Sat"}},
      {{U"January", U"Jan"},
       {U"February", U"Feb"},
       {U"March", U"Mar"},
       {U"April", U"Apr"},
       {U"May", U"May"},
       {U"June", U"Jun"},
       {U"July", U"Jul"},
       {U"August", U"Aug"},
       {U"September", U"Sep"},
       {U"October", U"Oct"},
       {U"November", U"Nov"},
       {U"December", U"Dec"}},
      {U"AM", U"PM"},
      U"%a %b %e %H:%M:%S %Z %Y",
      U"%m/%d/%y",
      U"%H:%M:%S",
      U"%I:%M:%S %p",
      {TimeZone{0, false, U"UT"}, TimeZone{0, false, U"GMT"}, TimeZone{-300, false, U"EST"},
       TimeZone{-240, true, U"EDT"}, TimeZone{-360, false, U"CST"}, TimeZone{-300, true, U"CDT"},
       TimeZone{-420, false, U"MST"}, TimeZone{-360, true, U"MDT"}, TimeZone{-480, false, U"PST"},
       TimeZone{-420, true, U"PDT"}},
  };
  return locale;
}

// The T goes in as a plain character, so the time pattern %H:%M gives %Y-%m-%dT%H:%M.
String iso8601DateFormat(const std::optional<String>& timePattern) {
  String p = U"%Y-%m-%d";
  if (timePattern) {
    p.push_back(U'T');
    p += *timePattern;
  }
  return p;
}

String rfc822DateFormat() { return U"%a, %_d %b %Y %H:%M:%S %Z"; }

}  // namespace horolo

void platform::Show<horolo::TimeLocale>::showsPrec(int precedence, const horolo::TimeLocale& l, String& out) {
  // The precedence is ignored because a bracketed list never needs parentheses of its own.
  auto zones = [&l](int, String& o) {
    platform::showListWith(l.knownTimeZones, o, [](const horolo::TimeZone& z, String& s) { horolo::appendTimeZone(z, s); });
  };
  platform::showRecord(precedence, out, "TimeLocale", platform::field("wDays", l.wDays),
                       platform::field("months", l.months), platform::field("amPm", l.amPm),
                       platform::field("dateTimeFmt", l.dateTimeFmt), platform::field("dateFmt", l.dateFmt),
                       platform::field("timeFmt", l.timeFmt), platform::field("time12Fmt", l.time12Fmt),
                       platform::field("knownTimeZones", zones));
}
