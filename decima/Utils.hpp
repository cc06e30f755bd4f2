#pragma once
// Shared helpers of the decimal numbers: the process-wide table of powers of ten and
// `magnitude` (10^e in a numeric type of the caller's choice), rounding of a digit list
// (`roundTo`) and the digit-to-character conversion (`i2d`).
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Integer.hpp>

namespace decima {

using platform::Int;
using platform::Integer;
using platform::Word;

// The number of cached powers of ten.
inline constexpr Int maxExpt = 324;

// The table: entry k is 10^k for k in 0..323. Built once, on first use, and shared.
const std::array<Integer, maxExpt>& expts10();

namespace detail {
// The nearest single-precision value of a big integer (ties to even; infinity beyond).
float integerToFloat(const Integer& x);
// The nearest single-precision value of a rational (ties to even; infinity above the
// range, zero or a subnormal below it).
float rationalToFloat(const platform::Rational& r);
// A big integer converted into T: the low bits in two's complement for a machine integer,
// the nearest value for a floating type.
template <class T>
  requires(std::is_integral_v<T> || std::is_floating_point_v<T>)
T fromIntegerArith(const Integer& x) {
  if constexpr (std::is_floating_point_v<T>) {
    if constexpr (std::is_same_v<T, float>) {
      return integerToFloat(x);
    } else {
      return static_cast<T>(x.toDouble());
    }
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(x.toWordWrapping()));
  } else {
    return static_cast<T>(x.toWordWrapping());
  }
}
// Multiplication in T; machine integers wrap.
template <class T>
T mulIn(const T& a, const T& b) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) * static_cast<U>(b)));
  } else {
    return a * b;
  }
}
// The same, and the big integer itself.
template <class T>
T fromIntegerAny(const Integer& x) {
  if constexpr (std::is_same_v<T, Integer>) {
    return x;
  } else {
    return fromIntegerArith<T>(x);
  }
}
}  // namespace detail

namespace detail {
// Stops with "Negative exponent", as the power of a big integer does.
[[noreturn]] void negativeExponent();
}  // namespace detail

// 10^e in T, e >= 0: the table entry for e < 324, otherwise entry 323 times 10^(e - 323)
// by repeated squaring in T (for a floating type this is what its arithmetic gives; for a
// machine integer it wraps). A negative e stops with "Negative exponent" (it names no
// table entry).
template <class T>
T magnitude(Int e) {
  if (e < 0) detail::negativeExponent();
  const auto& table = expts10();
  if (e < maxExpt) return detail::fromIntegerAny<T>(table[static_cast<std::size_t>(e)]);
  if constexpr (std::is_same_v<T, Integer>) {
    return table[maxExpt - 1] * pow(Integer(10), e - (maxExpt - 1));
  } else {
    T result = detail::fromIntegerAny<T>(table[maxExpt - 1]);
    T base = detail::fromIntegerAny<T>(Integer(10));
    T acc = detail::fromIntegerAny<T>(Integer(1));
    for (Int n = e - (maxExpt - 1); n > 0; n >>= 1) {
      if (n & 1) acc = detail::mulIn(acc, base);
      if (n > 1) base = detail::mulIn(base, base);
    }
    return detail::mulIn(result, acc);
  }
}

// Rounds the digit list (most significant first) to n >= 0 digits, halves to the even
// neighbour: (0, n digits), or (1, 1 followed by n zeros) when rounding went up past the
// first digit.
std::pair<Int, std::vector<Int>> roundTo(Int n, const std::vector<Int>& digits);

// The character whose code is 48 plus the digit (no range test).
inline char32_t i2d(Int digit) { return static_cast<char32_t>(48 + digit); }

}  // namespace decima
