#pragma once
// Helpers of the %-pattern tests: UTF-8 in and out, and the default locale.
#include <string>

#include <gtest/gtest.h>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Format.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>

namespace horolo::pattern_test {

inline String u32(const std::string& s) { return platform::fromUtf8(s); }
inline std::string u8(const String& s) { return platform::toUtf8(s); }
inline const TimeLocale& dl() { return defaultTimeLocale(); }

template <class T>
std::string fmt(const std::string& pattern, const T& v) {
  return u8(formatTime(dl(), u32(pattern), v));
}

// The failure message of parseTimeM through the Either channel, or "<parsed>".
template <class T>
std::string parseFailure(const std::string& pattern, const std::string& input, bool ws = false) {
  auto r = parseTimeEither<T>(ws, dl(), u32(pattern), u32(input));
  return r.isLeft() ? u8(r.leftValue()) : std::string("<parsed>");
}

template <class T>
std::optional<T> parse(const std::string& pattern, const std::string& input, bool ws = false) {
  return parseTimeM<T>(ws, dl(), u32(pattern), u32(input));
}

// The message of the ErrorCall that f raises, or "<none>".
template <class F>
std::string errorOf(F f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return u8(e.message());
  }
  return "<none>";
}

inline Day ymd(Int y, Int m, Int d) { return fromGregorian(Integer(y), m, d); }
inline TimeOfDay hms(Int h, Int m, const std::string& s) {
  return TimeOfDay{h, m, *platform::readMaybe<platform::Pico>(u32(s))};
}
inline platform::Pico pico(const std::string& s) { return *platform::readMaybe<platform::Pico>(u32(s)); }

}  // namespace horolo::pattern_test
