#pragma once
// Shared helpers of the decimal-number tests.
#include <string>

#include <gtest/gtest.h>

#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>

#include <decima/Data/Scientific.hpp>

namespace decima::testing {

using platform::Integer;

inline Scientific S(Integer c, Int e) { return scientific(std::move(c), e); }
inline Integer big(const char* digits) { return *Integer::parseDecimal(digits); }
inline Integer tenTo(Int k) { return pow(Integer(10), k); }

// The stored fields, for exact comparison of representations.
inline std::string fields(const Scientific& s) {
  return "(" + s.coefficient().toDecimal() + ", " + std::to_string(s.base10Exponent()) + ")";
}
inline std::string ascii(const platform::String& s) { return platform::toUtf8(s); }

// The message of the ErrorCall that f raises, or "" when it raises none.
template <class F>
std::string errorMessage(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return e.what();
  }
  return "";
}
// Whether f raises the arithmetic exception of that kind.
template <class F>
bool raisesArith(F&& f, platform::ArithException::Kind kind) {
  try {
    f();
  } catch (const platform::ArithException& e) {
    return e.kind() == kind;
  }
  return false;
}

}  // namespace decima::testing
