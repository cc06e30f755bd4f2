#pragma once
// TimeLocale: the words and default patterns through which the %-pattern formatter and
// parser write and read names of days and months, the morning and afternoon markers, the
// composite date and time patterns, and the zones recognised by name. Nothing here reads
// the fields; the lengths of the lists are not checked.
//
// Equality and ordering run over the fields in declaration order (lists lexicographically,
// pairs by first then second element, texts by code point, zones by their own order). The
// printed form is the record form "TimeLocale {wDays = [(\"Sunday\",\"Sun\"),...], ...}",
// parenthesised at precedence 11 and over.
#include <compare>
#include <optional>
#include <utility>
#include <vector>

#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

using platform::String;

struct TimeLocale {
  std::vector<std::pair<String, String>> wDays;   // (full name, abbreviation), Sunday first
  std::vector<std::pair<String, String>> months;  // (full name, abbreviation), January first
  std::pair<String, String> amPm;                 // before noon, from noon on
  String dateTimeFmt;
  String dateFmt;
  String timeFmt;
  String time12Fmt;
  std::vector<TimeZone> knownTimeZones;

  friend bool operator==(const TimeLocale&, const TimeLocale&) = default;
  friend std::strong_ordering operator<=>(const TimeLocale&, const TimeLocale&) = default;
};

// The built-in English locale (a shared constant, built on first use).
const TimeLocale& defaultTimeLocale();

// "%Y-%m-%d", followed by "T" and the time pattern when one is given.
String iso8601DateFormat(const std::optional<String>& timePattern);
// "%a, %_d %b %Y %H:%M:%S %Z".
String rfc822DateFormat();

}  // namespace horolo

template <>
struct platform::Show<horolo::TimeLocale> : platform::ShowDefaults<horolo::TimeLocale> {
  static void showsPrec(int precedence, const horolo::TimeLocale& l, String& out);
};
