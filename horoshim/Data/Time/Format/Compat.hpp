#pragma once
// Formatting and parsing of the calendar library, with the older parse entry points. Each
// forwards once to the library, always accepting white space around the input.
#include <functional>

#include <horolo/Data/Time/Format.hpp>
#include <horoshim/Data/Time/Calendar/Compat.hpp>

namespace horoshim {

// The one complete reading of input against format, absent when there is none or several.
template <horolo::ParseTimeInstance T>
std::optional<T> parseTime(const TimeLocale& locale, std::u32string_view format, std::u32string_view input) {
  std::vector<std::pair<String, String>> pairs{{String(format), String(input)}};
  return parseTimeMultipleM<T, platform::MaybeTag>(true, locale, pairs);
}

// The one complete reading; otherwise raises the library's parseTimeOrError program error.
template <horolo::ParseTimeInstance T>
T readTime(const TimeLocale& locale, std::u32string_view format, std::u32string_view input) {
  return parseTimeOrError<T>(true, locale, format, input);
}

// A reader giving every (value, rest of the input) reading of a prefix. The reader keeps its
// own copies of the locale and the format; each rest views the input it was given, so that
// input must outlive the results.
template <horolo::ParseTimeInstance T>
std::function<platform::ReadSResults<T>(std::u32string_view)> readsTime(const TimeLocale& locale,
                                                                         std::u32string_view format) {
  return [locale, format = String(format)](std::u32string_view input) {
    return readSTime<T>(true, locale, format, input);
  };
}

}  // namespace horoshim
