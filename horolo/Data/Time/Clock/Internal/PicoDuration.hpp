#pragma once
// The picosecond arithmetic shared by the two duration types, DiffTime and NominalDiffTime.
//
// A duration is one `Pico`: a big-integer count of picoseconds (10^12 to the second), any
// sign, no bound. Every operation works on that count with the rules of `Fixed`:
// addition, subtraction, negation and absolute value are exact; products, quotients,
// reciprocals and conversions from rationals round down (towards negative infinity);
// division by zero raises ArithException(DivideByZero). The rounding family works on the
// exact value count / 10^12.
//
// Enumeration steps by one picosecond: `toEnum(k)` is k picoseconds, `fromEnum` the low 64
// bits of the count (wrapping), and the list forms are produced on demand, so the endless
// ones can be walked as far as wanted.
//
// Text form: the count as seconds, a '-' when negative, the whole seconds, and a '.' and at
// most twelve fraction digits without trailing zeros when the fraction is not zero, then
// "s" (1.5s, 0s, -0.25s). Reading accepts that form with the tolerance of the platform's
// number reader: leading white space, any number of balanced parentheses around the
// number, a minus sign (white space may follow it); the letter s must follow the number
// (and its closing parentheses) at once. Fraction digits after the twelfth are dropped.
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Data/Fixed.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

using platform::Int;
using platform::Integer;
using platform::Pico;
using platform::Rational;
using platform::String;

// The results of a reader: every (value, rest of the input) reading of a prefix.
template <class T>
using ReadResults = std::vector<std::pair<T, std::u32string_view>>;

namespace detail {

// Appends the text form of a picosecond count (without the "s").
void appendPicoText(const Integer& picoseconds, String& out);
// Reads a picosecond count followed directly by 's'; the rest after the 's' comes back.
std::optional<std::pair<Integer, std::u32string_view>> readPicoSeconds(std::u32string_view s);

template <class D>
class PicoDuration {
 public:
  PicoDuration() = default;
  explicit PicoDuration(Pico p) noexcept : p_(std::move(p)) {}

  const Pico& pico() const noexcept { return p_; }
  const Integer& picoseconds() const noexcept { return p_.units(); }
  static D fromPicoseconds(Integer n) noexcept { return D(Pico::fromUnits(std::move(n))); }
  // k whole seconds.
  static D fromInteger(const Integer& k) { return D(Pico::fromInteger(k)); }
  // floor(p * 10^12 / q) picoseconds.
  static D fromRational(const Rational& r) { return D(Pico::fromRational(r)); }
  // The count / 10^12 in lowest terms.
  Rational toRational() const { return p_.toRational(); }

  friend D operator+(const D& a, const D& b) { return D(a.p_ + b.p_); }
  friend D operator-(const D& a, const D& b) { return D(a.p_ - b.p_); }
  friend D operator-(const D& a) { return D(-a.p_); }
  friend D negate(const D& a) { return D(-a.p_); }
  friend D abs(const D& a) { return D(abs(a.p_)); }
  // -1 s, 0 or 1 s.
  friend D signum(const D& a) { return D(signum(a.p_)); }
  friend D operator*(const D& a, const D& b) { return D(a.p_ * b.p_); }
  friend D operator/(const D& a, const D& b) { return D(a.p_ / b.p_); }
  friend D recip(const D& a) { return D(recip(a.p_)); }
  D& operator+=(const D& b) { return self() = self() + b; }
  D& operator-=(const D& b) { return self() = self() - b; }

  friend Integer floor(const D& a) { return floor(a.p_); }
  friend Integer ceiling(const D& a) { return ceiling(a.p_); }
  friend Integer truncate(const D& a) { return truncate(a.p_); }
  // Halves go to the even neighbour.
  friend Integer round(const D& a) { return round(a.p_); }
  // (truncate a, the rest with the sign of a).
  friend std::pair<Integer, D> properFraction(const D& a) {
    auto [i, f] = properFraction(a.p_);
    return {std::move(i), D(std::move(f))};
  }

  friend bool operator==(const D& a, const D& b) noexcept { return a.p_ == b.p_; }
  friend std::strong_ordering operator<=>(const D& a, const D& b) noexcept { return a.p_ <=> b.p_; }

  // Enumeration, one picosecond a step.
  friend D succ(const D& a) { return fromPicoseconds(a.picoseconds() + Integer(1)); }
  friend D pred(const D& a) { return fromPicoseconds(a.picoseconds() - Integer(1)); }
  static D toEnum(Int k) { return fromPicoseconds(Integer(k)); }
  friend Int fromEnum(const D& a) noexcept { return a.picoseconds().toIntWrapping(); }
  friend platform::List<D> enumFrom(const D& x) { return platform::List<D>::iterate([](const D& v) { return succ(v); }, x); }
  friend platform::List<D> enumFromThen(const D& x, const D& y) {
    D step = y - x;
    return platform::List<D>::iterate([step](const D& v) { return v + step; }, x);
  }
  friend platform::List<D> enumFromTo(const D& x, const D& l) { return enumFromThenTo(x, succ(x), l); }
  friend platform::List<D> enumFromThenTo(const D& x, const D& y, const D& l) {
    D step = y - x;
    bool up = step.picoseconds().sign() >= 0;
    return platform::List<D>::unfoldr(
        [step, up, l](const D& v) -> std::optional<std::pair<D, D>> {
          if (up ? v > l : v < l) return std::nullopt;
          return std::pair<D, D>(v, v + step);
        },
        x);
  }

  // The text form followed by "s"; the precedence plays no part.
  friend void appendDuration(const D& a, String& out) {
    appendPicoText(a.picoseconds(), out);
    out.push_back(U's');
  }
  friend String showDuration(const D& a) {
    String out;
    appendDuration(a, out);
    return out;
  }
  // Every reading of a prefix of s (at most one).
  static ReadResults<D> reads(std::u32string_view s) {
    ReadResults<D> r;
    if (auto v = readPicoSeconds(s)) r.emplace_back(fromPicoseconds(std::move(v->first)), v->second);
    return r;
  }

 private:
  D& self() noexcept { return static_cast<D&>(*this); }
  Pico p_;
};

// The class instances both durations share. The descriptor reaches the one child, the Pico,
// through durationPico; the enumeration trait forwards to the functions above (its own
// members of the same names would hide them from an unqualified call inside it).
template <class D>
const Pico& durationPico(const D& d) noexcept {
  return d.pico();
}
template <class D>
D durationSucc(const D& x) {
  return succ(x);
}
template <class D>
D durationPred(const D& x) {
  return pred(x);
}
template <class D>
Int durationFromEnum(const D& x) {
  return fromEnum(x);
}
template <class D>
platform::List<D> durationFrom(const D& x) {
  return enumFrom(x);
}
template <class D>
platform::List<D> durationFromThen(const D& x, const D& y) {
  return enumFromThen(x, y);
}
template <class D>
platform::List<D> durationFromTo(const D& x, const D& l) {
  return enumFromTo(x, l);
}
template <class D>
platform::List<D> durationFromThenTo(const D& x, const D& y, const D& l) {
  return enumFromThenTo(x, y, l);
}

template <class D>
struct DurationEnum {
  static D succ(const D& x) { return durationSucc(x); }
  static D pred(const D& x) { return durationPred(x); }
  static D toEnum(Int k) { return D::toEnum(k); }
  static Int fromEnum(const D& x) { return durationFromEnum(x); }
  static platform::List<D> enumFrom(const D& x) { return durationFrom(x); }
  static platform::List<D> enumFromThen(const D& x, const D& y) { return durationFromThen(x, y); }
  static platform::List<D> enumFromTo(const D& x, const D& l) { return durationFromTo(x, l); }
  static platform::List<D> enumFromThenTo(const D& x, const D& y, const D& l) { return durationFromThenTo(x, y, l); }
};

// The text form at every precedence, never parenthesised (a negative value included).
template <class D>
struct DurationShow : platform::ShowDefaults<D> {
  static void showsPrec(int, const D& d, String& out) { appendDuration(d, out); }
};

// The reader of the text form above at every precedence; lists in the platform's syntax.
template <class D>
struct DurationRead : platform::ReadDefaults<D> {
  static platform::ReadPrec<D> readPrec() {
    return platform::readprec::lift(
        platform::ReadP<D>([](std::u32string_view in, std::size_t pos, platform::ParseResults<D>& out) {
          if (auto v = readPicoSeconds(in.substr(pos))) {
            out.emplace_back(D::fromPicoseconds(std::move(v->first)), in.size() - v->second.size());
          }
        }));
  }
};

}  // namespace detail
}  // namespace horolo
