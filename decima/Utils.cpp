#include <decima/Utils.hpp>

#include <cmath>
#include <limits>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Ratio.hpp>

namespace decima {

const std::array<Integer, maxExpt>& expts10() {
  // Built whole on first use (a thread-safe static): entry 2m is the square of entry m and
  // entry 2m+1 ten times entry 2m, so every entry costs one multiplication.
  static const std::array<Integer, maxExpt>* table = [] {
    auto* t = new std::array<Integer, maxExpt>();
    (*t)[0] = Integer(1);
    (*t)[1] = Integer(10);
    for (std::size_t m = 1; 2 * m < static_cast<std::size_t>(maxExpt); ++m) {
      (*t)[2 * m] = (*t)[m] * (*t)[m];
      if (2 * m + 1 < static_cast<std::size_t>(maxExpt)) (*t)[2 * m + 1] = Integer(10) * (*t)[2 * m];
    }
    return t;
  }();
  return *table;
}

void detail::negativeExponent() { platform::error("Negative exponent"); }

float detail::integerToFloat(const Integer& x) { return rationalToFloat(platform::Rational(x)); }

float detail::rationalToFloat(const platform::Rational& r) {
  const Integer& num = r.numerator();
  const Integer& den = r.denominator();
  const int sign = num.sign();
  if (sign == 0) return 0.0f;
  const float s = sign < 0 ? -1.0f : 1.0f;
  Integer a = abs(num);
  // Scale so that the integer quotient has at least 64 bits; the remainder is a sticky bit.
  Int shift = 64 - (bitLength(a) - bitLength(den));
  Integer n = shift > 0 ? shiftL(a, shift) : a;
  Integer d = shift < 0 ? shiftL(den, -shift) : den;
  auto [q, rem] = quotRem(n, d);
  const bool inexact = !rem.isZero();
  const Int bits = bitLength(q);
  const Int top = bits - 1 - shift;  // the binary exponent of the leading bit
  constexpr Int maxTop = std::numeric_limits<float>::max_exponent - 1;  // 127
  constexpr Int minTop = std::numeric_limits<float>::min_exponent - 1;  // -126
  constexpr Int digits = std::numeric_limits<float>::digits;            // 24
  if (top > maxTop) return s * std::numeric_limits<float>::infinity();
  Int precision = digits;
  if (top < minTop) precision = digits - (minTop - top);  // subnormal: fewer bits are kept
  if (precision < 0) return s * 0.0f;
  const Int drop = bits - precision;  // at least 40, since q has 64 bits or more
  Word kept = shiftR(q, drop).toWordWrapping();
  const bool half = testBit(q, drop - 1);
  const bool below = inexact || !(q & (shiftL(Integer(1), drop - 1) - Integer(1))).isZero();
  if (half && (below || (kept & 1))) ++kept;
  const double v = std::ldexp(static_cast<double>(kept), static_cast<int>(drop - shift));
  if (v > static_cast<double>(std::numeric_limits<float>::max())) return s * std::numeric_limits<float>::infinity();
  return s * static_cast<float>(v);
}

std::pair<Int, std::vector<Int>> roundTo(Int n, const std::vector<Int>& ds) {
  const std::size_t k = n < 0 ? 0 : static_cast<std::size_t>(n);
  std::vector<Int> out(k, 0);
  if (ds.size() <= k) {
    // Nothing is dropped: the digits, filled up with zeros.
    std::copy(ds.begin(), ds.end(), out.begin());
    return {0, std::move(out)};
  }
  std::copy(ds.begin(), ds.begin() + static_cast<std::ptrdiff_t>(k), out.begin());
  // The first dropped digit decides; an exact half goes to the even neighbour (the place
  // before the first digit counts as even).
  const Int x = ds[k];
  const bool even = k == 0 || ds[k - 1] % 2 == 0;
  bool restZero = true;
  for (std::size_t i = k + 1; i < ds.size() && restZero; ++i) restZero = ds[i] == 0;
  Int carry = (x == 5 && even && restZero) ? 0 : (x >= 5 ? 1 : 0);
  for (std::size_t i = k; i-- > 0 && carry != 0;) {
    Int s = out[i] + carry;
    if (s == 10) {
      out[i] = 0;
      carry = 1;
    } else {
      out[i] = s;
      carry = 0;
    }
  }
  if (carry == 0) return {0, std::move(out)};
  if (carry != 1) platform::error("roundTo: bad Value");
  out.insert(out.begin(), 1);
  return {1, std::move(out)};
}

}  // namespace decima
