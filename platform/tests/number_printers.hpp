#pragma once
// Readable failure messages for the number types in GoogleTest output.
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
