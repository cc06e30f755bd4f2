#pragma once
// Exact rational numbers over Integer.
//
// A Rational is always in lowest terms with a positive denominator, so equal values have
// equal representations. Building one with a zero denominator, dividing by zero and taking
// the reciprocal of zero raise ArithException(RatioZeroDenominator).
//
// `Ratio<T>` is the same over any integral type T (a machine integer or Integer): lowest
// terms, the sign on the numerator, the same zero-denominator rule. Its arithmetic is
// exact; a normalised result whose numerator or denominator does not fit T raises
// ArithException(Overflow) rather than wrapping. `Rational` stays its own type.
#include <compare>
#include <limits>
#include <type_traits>
#include <utility>

#include <platform/Numeric/Integer.hpp>

namespace platform {

namespace detail {
// n / d rounded to the nearest integer, an exact half to the even neighbour; d > 0.
Integer divRoundHalfEven(const Integer& n, const Integer& d);
}  // namespace detail

class Rational {
 public:
  Rational() : num_(0), den_(1) {}
  Rational(Integer n) : num_(std::move(n)), den_(1) {}
  template <detail::MachineInteger T>
  Rational(T n) : num_(n), den_(1) {}
  // n / d reduced by the greatest common divisor, the sign carried by the numerator.
  Rational(const Integer& n, const Integer& d);

  // Of a temporary, the parts by value.
  const Integer& numerator() const& noexcept { return num_; }
  const Integer& denominator() const& noexcept { return den_; }
  Integer numerator() && noexcept { return std::move(num_); }
  Integer denominator() && noexcept { return std::move(den_); }

  // The exact value of a finite double; NaN and infinities stop with an error.
  static Rational fromDouble(double d);
  // The nearest double (ties to even; infinity beyond the range), and the nearest float.
  double toDouble() const;
  float toFloat() const;

  friend Rational operator+(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a, const Rational& b);
  friend Rational operator*(const Rational& a, const Rational& b);
  friend Rational operator/(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a) { return Rational(Reduced{}, -a.num_, a.den_); }
  friend Rational negate(const Rational& a) { return -a; }
  friend Rational abs(const Rational& a) { return Rational(Reduced{}, abs(a.num_), a.den_); }
  friend Rational signum(const Rational& a) { return Rational(signum(a.num_)); }
  friend Rational recip(const Rational& a);
  Rational& operator+=(const Rational& b) { return *this = *this + b; }
  Rational& operator-=(const Rational& b) { return *this = *this - b; }
  Rational& operator*=(const Rational& b) { return *this = *this * b; }
  Rational& operator/=(const Rational& b) { return *this = *this / b; }

  // Rounding to integers: down, up, towards zero, and to nearest with an exact half going
  // to the even neighbour.
  friend Integer floor(const Rational& a) { return div(a.num_, a.den_); }
  friend Integer ceiling(const Rational& a) { return -div(-a.num_, a.den_); }
  friend Integer truncate(const Rational& a) { return quot(a.num_, a.den_); }
  friend Integer round(const Rational& a) { return detail::divRoundHalfEven(a.num_, a.den_); }
  // (i, a - i) with i = truncate(a): the fraction has the sign of a.
  friend std::pair<Integer, Rational> properFraction(const Rational& a) {
    auto [q, r] = quotRem(a.num_, a.den_);
    return {std::move(q), Rational(Reduced{}, std::move(r), a.den_)};
  }

  friend bool operator==(const Rational& a, const Rational& b) noexcept {
    return a.num_ == b.num_ && a.den_ == b.den_;
  }
  friend std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
    if (a.den_ == b.den_) return a.num_ <=> b.num_;
    return a.num_ * b.den_ <=> b.num_ * a.den_;
  }

 private:
  struct Reduced {};
  // Already in lowest terms with a positive denominator.
  Rational(Reduced, Integer n, Integer d) noexcept : num_(std::move(n)), den_(std::move(d)) {}

  Integer num_;
  Integer den_;
};

template <class T>
concept RatioElement = detail::MachineInteger<T> || std::is_same_v<T, Integer>;

template <RatioElement T>
class Ratio {
 public:
  Ratio() : num_(0), den_(1) {}
  Ratio(T n) : num_(std::move(n)), den_(1) {}
  // n / d in lowest terms, the sign carried by the numerator.
  Ratio(const T& n, const T& d) : Ratio(Rational(Integer(n), Integer(d))) {}

  const T& numerator() const& noexcept { return num_; }
  const T& denominator() const& noexcept { return den_; }
  T numerator() && noexcept { return std::move(num_); }
  T denominator() && noexcept { return std::move(den_); }
  Rational toRational() const { return Rational(Integer(num_), Integer(den_)); }
  // The value as a Ratio<T>; ArithException(Overflow) when a part does not fit T.
  static Ratio fromRational(const Rational& r) { return Ratio(r); }

  friend Ratio operator+(const Ratio& a, const Ratio& b) { return Ratio(a.toRational() + b.toRational()); }
  friend Ratio operator-(const Ratio& a, const Ratio& b) { return Ratio(a.toRational() - b.toRational()); }
  friend Ratio operator*(const Ratio& a, const Ratio& b) { return Ratio(a.toRational() * b.toRational()); }
  friend Ratio operator/(const Ratio& a, const Ratio& b) { return Ratio(a.toRational() / b.toRational()); }
  friend Ratio operator-(const Ratio& a) { return Ratio(-a.toRational()); }
  friend Ratio negate(const Ratio& a) { return -a; }
  friend Ratio recip(const Ratio& a) { return Ratio(recip(a.toRational())); }

  friend bool operator==(const Ratio& a, const Ratio& b) noexcept { return a.num_ == b.num_ && a.den_ == b.den_; }
  friend std::strong_ordering operator<=>(const Ratio& a, const Ratio& b) {
    return a.toRational() <=> b.toRational();
  }

 private:
  explicit Ratio(const Rational& r) : num_(narrow(r.numerator())), den_(narrow(r.denominator())) {}
  static T narrow(const Integer& x) {
    if constexpr (std::is_same_v<T, Integer>) {
      return x;
    } else {
      if (x < Integer(std::numeric_limits<T>::min()) || x > Integer(std::numeric_limits<T>::max())) {
        throwArith(ArithException::Overflow);
      }
      if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(x.toIntWrapping());
      } else {
        return static_cast<T>(x.toWordWrapping());
      }
    }
  }
  T num_;
  T den_;
};

}  // namespace platform
