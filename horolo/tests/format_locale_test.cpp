// The time locale: the default locale's fields and printed form, the pattern functions, and
// equality and ordering over the fields.
#include <gtest/gtest.h>

#include <horolo/Data/Time/Format/Locale.hpp>

#include "format_test_util.hpp"

namespace horolo {
namespace {

TEST(TimeLocale, DefaultLocalePrintsItsRecordForm) {
  const std::string expected =
      "TimeLocale {wDays = [(\"Sunday\",\"Sun\"),(\"Monday\",\"Mon\"),(\"Tuesday\",\"Tue\"),(\"Wednesday\",\"Wed\"),"
      "(\"Thursday\",\"Thu\"),(\"Friday\",\"Fri\"),(\"Saturday\",\"Sat\")], months = [(\"January\",\"Jan\"),"
      "(\"February\",\"Feb\"),(\"March\",\"Mar\"),(\"April\",\"Apr\"),(\"May\",\"May\"),(\"June\",\"Jun\"),"
      "(\"July\",\"Jul\"),(\"August\",\"Aug\"),(\"September\",\"Sep\"),(\"October\",\"Oct\"),(\"November\",\"Nov\"),"
      "(\"December\",\"Dec\")], amPm = (\"AM\",\"PM\"), dateTimeFmt = \"%a %b %e %H:%M:%S %Z %Y\", dateFmt = "
      "\"%m/%d/%y\", timeFmt = \"%H:%M:%S\", time12Fmt = \"%I:%M:%S %p\", knownTimeZones = "
      "[UT,GMT,EST,EDT,CST,CDT,MST,MDT,PST,PDT]}";
  EXPECT_EQ(platform::showUtf8(defaultTimeLocale()), expected);
  String nested;
  platform::showsPrec(11, defaultTimeLocale(), nested);
  EXPECT_EQ(platform::toUtf8(nested), "(" + expected + ")");
}

TEST(TimeLocale, DefaultZonesAndAnUnnamedZone) {
  const std::vector<TimeZone>& zones = defaultTimeLocale().knownTimeZones;
  ASSERT_EQ(zones.size(), 10U);
  EXPECT_EQ(zones[3], (TimeZone{-240, true, U"EDT"}));
  EXPECT_EQ(zones[8], (TimeZone{-480, false, U"PST"}));
  TimeLocale l = defaultTimeLocale();
  l.knownTimeZones = {minutesToTimeZone(-90)};
  l.amPm = {U"a\"m", U"pm"};
  std::string s = platform::showUtf8(l);
  EXPECT_NE(s.find("amPm = (\"a\\\"m\",\"pm\")"), std::string::npos) << s;
  EXPECT_NE(s.find("knownTimeZones = [-0130]}"), std::string::npos) << s;
}

TEST(TimeLocale, PatternFunctions) {
  EXPECT_EQ(iso8601DateFormat(std::nullopt), String(U"%Y-%m-%d"));
  EXPECT_EQ(iso8601DateFormat(String(U"%H:%M:%S")), String(U"%Y-%m-%dT%H:%M:%S"));
  EXPECT_EQ(rfc822DateFormat(), String(U"%a, %_d %b %Y %H:%M:%S %Z"));
}

TEST(TimeLocale, EqualityAndOrderingFollowTheFields) {
  TimeLocale a = defaultTimeLocale();
  TimeLocale b = a;
  EXPECT_EQ(a, b);
  // Only the summer flag of one zone differs: the zones' order decides.
  b.knownTimeZones[0].timeZoneSummerOnly = true;
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  // A proper prefix of the day names orders first, even before a later field that is larger.
  TimeLocale c = a;
  c.wDays.pop_back();
  EXPECT_LT(c, a);
  c.months[0].first = U"Zzz";
  EXPECT_LT(c, a);
  // Earlier fields decide before later ones.
  TimeLocale d = a;
  d.amPm.first = U"A";
  d.dateFmt = U"~";
  EXPECT_LT(d, a);
}

}  // namespace
}  // namespace horolo
