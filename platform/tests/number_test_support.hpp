#pragma once
// Shared pieces of the number tests: readable failure messages for the number types in
// GoogleTest output, and the kind of arithmetic exception an action raises.
#include <gtest/gtest.h>

#include <ostream>

#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Integer.hpp>

namespace platform {
inline void PrintTo(const Integer& x, std::ostream* os) { *os << x.toDecimal(); }
inline void PrintTo(const Natural& x, std::ostream* os) { *os << x.toDecimal(); }
inline void PrintTo(const Rational& x, std::ostream* os) {
  *os << x.numerator().toDecimal() << '/' << x.denominator().toDecimal();
}
template <int E>
void PrintTo(const Fixed<E>& x, std::ostream* os) {
  *os << showFixed(true, x);
}
}  // namespace platform

namespace numbers_test {
// The kind of ArithException that f raises (a test failure when it raises none).
template <class F>
platform::ArithException::Kind arithKind(F f) {
  try {
    f();
  } catch (const platform::ArithException& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no arithmetic exception";
  return platform::ArithException::Denormal;
}
}  // namespace numbers_test
