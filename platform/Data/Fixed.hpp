#pragma once
// Decimal fixed-point numbers: `Fixed<E>` counts units of 10^-E as an Integer, so every
// value is exact and unbounded, negative ones included. `Pico` (E = 12) is the seconds
// type of the time library.
//
// Addition, subtraction, negation and absolute value are exact. Every operation that
// cannot be exact rounds down (towards negative infinity) to a whole unit:
//   a * b   = floor(a.units * b.units / R)
//   a / b   = floor(a.units * R / b.units)        (b = 0 raises DivideByZero)
//   recip a = floor(R * R / a.units)              (a = 0 raises DivideByZero)
//   fromRational(p/q) = floor(p * R / q)
// where R = resolution() = 10^E. The rounding family (floor, ceiling, truncate, round with
// halves to even, properFraction) works on the exact value units / R.
#include <compare>
#include <string>
#include <utility>

#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Integer.hpp>

namespace platform {

namespace detail {
constexpr I128 pow10I128(int e) {
  I128 v = 1;
  for (int i = 0; i < e; ++i) v *= 10;
  return v;
}
// The text form of units * 10^-e (see showFixed).
std::string showFixedUnits(bool chopTrailingZeros, const Integer& units, int e);
}  // namespace detail

template <int E>
class Fixed {
  static_assert(E >= 0, "the resolution of a fixed-point number is 10^E with E >= 0");

 public:
  Fixed() = default;
  // The value units * 10^-E.
  static Fixed fromUnits(Integer units) noexcept { return Fixed(std::move(units)); }
  const Integer& units() const& noexcept { return units_; }
  Integer units() && noexcept { return std::move(units_); }

  // 10^E, the number of units in one.
  static Integer resolution() {
    if constexpr (E <= 38) {
      return Integer::fromInt128(detail::pow10I128(E));
    } else {
      static const Integer r = pow(Integer(10), E);
      return r;
    }
  }

  // k whole ones.
  static Fixed fromInteger(const Integer& k) { return Fixed(k * resolution()); }
  static Fixed fromRational(const Rational& r) { return Fixed(div(r.numerator() * resolution(), r.denominator())); }
  Rational toRational() const { return Rational(units_, resolution()); }

  friend Fixed operator+(const Fixed& a, const Fixed& b) { return Fixed(a.units_ + b.units_); }
  friend Fixed operator-(const Fixed& a, const Fixed& b) { return Fixed(a.units_ - b.units_); }
  friend Fixed operator-(const Fixed& a) { return Fixed(-a.units_); }
  friend Fixed negate(const Fixed& a) { return -a; }
  friend Fixed abs(const Fixed& a) { return Fixed(abs(a.units_)); }
  // -1, 0 or 1 (that is -R, 0 or R units).
  friend Fixed signum(const Fixed& a) { return Fixed(signum(a.units_) * resolution()); }
  friend Fixed operator*(const Fixed& a, const Fixed& b) { return Fixed(div(a.units_ * b.units_, resolution())); }
  friend Fixed operator/(const Fixed& a, const Fixed& b) { return Fixed(div(a.units_ * resolution(), b.units_)); }
  friend Fixed recip(const Fixed& a) {
    Integer r = resolution();
    return Fixed(div(r * r, a.units_));
  }
  Fixed& operator+=(const Fixed& b) { return *this = *this + b; }
  Fixed& operator-=(const Fixed& b) { return *this = *this - b; }
  Fixed& operator*=(const Fixed& b) { return *this = *this * b; }
  Fixed& operator/=(const Fixed& b) { return *this = *this / b; }

  friend Integer floor(const Fixed& a) { return div(a.units_, resolution()); }
  friend Integer ceiling(const Fixed& a) { return -div(-a.units_, resolution()); }
  friend Integer truncate(const Fixed& a) { return quot(a.units_, resolution()); }
  friend Integer round(const Fixed& a) { return detail::divRoundHalfEven(a.units_, resolution()); }
  // (i, a - i) with i = truncate(a): the fraction has the sign of a and is below one.
  friend std::pair<Integer, Fixed> properFraction(const Fixed& a) {
    auto [q, r] = quotRem(a.units_, resolution());
    return {std::move(q), Fixed(std::move(r))};
  }

  friend bool operator==(const Fixed& a, const Fixed& b) noexcept { return a.units_ == b.units_; }
  friend std::strong_ordering operator<=>(const Fixed& a, const Fixed& b) noexcept { return a.units_ <=> b.units_; }

 private:
  explicit Fixed(Integer units) noexcept : units_(std::move(units)) {}
  Integer units_;
};

// The decimal text of a fixed-point value: a '-' for a negative value, the whole part
// without leading zeros, then (when E > 0) a '.' and the E fraction digits. With
// chopTrailingZeros the fraction loses its trailing zeros, and the '.' is left out when
// nothing remains: 1.5, 0.000000000001, -0.25, 86400.
template <int E>
std::string showFixed(bool chopTrailingZeros, const Fixed<E>& x) {
  return detail::showFixedUnits(chopTrailingZeros, x.units(), E);
}

using Pico = Fixed<12>;

}  // namespace platform
