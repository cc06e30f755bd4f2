#pragma once
// Helpers shared by the format and ISO 8601 tests: printing to UTF-8 and parsing through the
// Either channel.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <horolo/Data/Format.hpp>
#include <platform/Data/String.hpp>

#include "clock_test_util.hpp"

namespace horolo::test {

inline String u32(const std::string& s) { return platform::fromUtf8(s); }

// The written text, or "<refused>".
template <class T>
std::string shown(const Format<T>& f, const T& x) {
  std::optional<String> s = f.formatShowM(x);
  return s ? platform::toUtf8(*s) : std::string("<refused>");
}

template <class T>
Either<String, T> parsed(const Format<T>& f, const std::string& text) {
  return formatParseM<Either<String, T>>(f, u32(text));
}

// The failure message of a parse, or "<parsed>" when it succeeds.
template <class T>
std::string parseFailure(const Format<T>& f, const std::string& text) {
  Either<String, T> r = parsed(f, text);
  return r.isLeft() ? platform::toUtf8(r.leftValue()) : std::string("<parsed>");
}

// The value of a parse that must succeed.
template <class T>
T parsedValue(const Format<T>& f, const std::string& text) {
  Either<String, T> r = parsed(f, text);
  if (r.isLeft()) {
    ADD_FAILURE() << "parsing " << text << ": " << platform::toUtf8(r.leftValue());
    throw std::runtime_error("parse failed");
  }
  return r.rightValue();
}

}  // namespace horolo::test
