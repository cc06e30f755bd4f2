#include <platform/Data/Ratio.hpp>

#include <cmath>

namespace platform {

Integer detail::divRoundHalfEven(const Integer& n, const Integer& d) {
  auto [q, r] = divMod(n, d);  // 0 <= r < d
  auto twice = r + r;
  auto c = twice <=> d;
  if (c > 0 || (c == 0 && testBit(q, 0))) return q + 1;
  return q;
}

Rational::Rational(const Integer& n, const Integer& d) {
  if (d.isZero()) throwArith(ArithException::RatioZeroDenominator);
  Integer g = gcd(n, d);
  if (d.sign() < 0) g = -g;
  num_ = quot(n, g);
  den_ = quot(d, g);
}

Rational operator+(const Rational& a, const Rational& b) {
  if (a.den_ == b.den_) return Rational(a.num_ + b.num_, a.den_);
  Integer g = gcd(a.den_, b.den_);
  if (g == 1) return Rational(Rational::Reduced{}, a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_);
  Integer bg = quot(b.den_, g);
  Integer t = a.num_ * bg + b.num_ * quot(a.den_, g);
  Integer g2 = gcd(t, g);
  return Rational(Rational::Reduced{}, quot(t, g2), quot(a.den_, g2) * bg);
}

Rational operator-(const Rational& a, const Rational& b) { return a + (-b); }

Rational operator*(const Rational& a, const Rational& b) {
  Integer g1 = gcd(a.num_, b.den_);
  Integer g2 = gcd(b.num_, a.den_);
  // Denominators are positive, so neither divisor is zero; a zero numerator has the
  // denominator 1, and the other denominator is divided out entirely.
  return Rational(Rational::Reduced{}, quot(a.num_, g1) * quot(b.num_, g2), quot(a.den_, g2) * quot(b.den_, g1));
}

Rational recip(const Rational& a) {
  int s = a.num_.sign();
  if (s == 0) throwArith(ArithException::RatioZeroDenominator);
  if (s < 0) return Rational(Rational::Reduced{}, -a.den_, -a.num_);
  return Rational(Rational::Reduced{}, a.den_, a.num_);
}

Rational operator/(const Rational& a, const Rational& b) { return a * recip(b); }

Rational Rational::fromDouble(double d) {
  if (!std::isfinite(d)) error("Rational.fromDouble: the argument is not a finite number");
  if (d == 0) return Rational();
  int e = 0;
  double f = std::frexp(d, &e);  // d = f * 2^e, 0.5 <= |f| < 1
  Integer mantissa(static_cast<Int>(std::ldexp(f, 53)));
  e -= 53;
  if (e >= 0) return Rational(shiftL(mantissa, e));
  return Rational(mantissa, shiftL(Integer(1), -e));
}

namespace {
// |n| / d as q * 2^-shift plus an inexact flag: the quotient has at least 65 bits, more than
// either floating type keeps, and the remainder only says whether the quotient was exact.
template <class Round>
auto roundRational(const Integer& num, const Integer& den, Round round) {
  int s = num.sign();
  Integer a = abs(num);
  Int shift = 65 - (bitLength(a) - bitLength(den));
  Integer n = shift > 0 ? shiftL(a, shift) : a;
  Integer d = shift < 0 ? shiftL(den, -shift) : den;
  auto [q, r] = quotRem(n, d);
  return round(q, -shift, !r.isZero(), s < 0);
}
}  // namespace

double Rational::toDouble() const {
  if (num_.isZero()) return 0.0;
  return roundRational(num_, den_, detail::roundScaledToDouble);
}

float Rational::toFloat() const {
  if (num_.isZero()) return 0.0f;
  return roundRational(num_, den_, detail::roundScaledToFloat);
}

}  // namespace platform
