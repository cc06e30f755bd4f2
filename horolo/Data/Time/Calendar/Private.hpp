#pragma once
// The helpers under every text form and calendar of the library: the padding rule for
// numbers and names, clipping into a range, and division into an integral quotient and a
// remainder.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include <platform/Data/Fixed.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Numeric/Integer.hpp>

namespace horolo {

using platform::Char;
using platform::Int;
using platform::Integer;
using platform::String;

// How a number or name is written: padded on the left to a minimum width with a pad
// character (Pad), or as it is (NoPad).
struct PadOption {
  enum class Tag : std::uint8_t { Pad, NoPad };
  Tag tag;
  Int width;    // Pad only
  Char padChar; // Pad only
  constexpr bool isPad() const noexcept { return tag == Tag::Pad; }
};
constexpr PadOption Pad(Int width, Char padChar) noexcept { return PadOption{PadOption::Tag::Pad, width, padChar}; }
inline constexpr PadOption NoPad{PadOption::Tag::NoPad, 0, 0};

// With Pad w c: (w - length) copies of c before the text when that is positive; the text
// is never cut. With NoPad: the text unchanged.
String showPadded(const PadOption& pad, const String& s);
// Appends the padded text to out.
void appendPadded(const PadOption& pad, const String& s, String& out);

// Number types that can be written through a PadOption: a specialisation gives
//   static String showPaddedNum(const PadOption&, const T&);
// The sign stands before the pad and does not count towards the width.
template <class T>
struct ShowPadded;

template <>
struct ShowPadded<Int> {
  // The smallest value, whose negation does not exist, is always written plainly.
  static String showPaddedNum(const PadOption& pad, Int x);
};
template <>
struct ShowPadded<Integer> {
  static String showPaddedNum(const PadOption& pad, const Integer& x);
};

template <class T>
concept IsShowPadded = requires(const PadOption& p, const T& x) {
  { ShowPadded<T>::showPaddedNum(p, x) } -> std::same_as<String>;
};

template <IsShowPadded T>
String showPaddedNum(const PadOption& pad, const T& x) { return ShowPadded<T>::showPaddedNum(pad, x); }
// Machine-integer literals and other integral types are written as 64-bit integers.
template <std::integral T>
  requires(!std::same_as<T, Int>)
String showPaddedNum(const PadOption& pad, T x) { return ShowPadded<Int>::showPaddedNum(pad, static_cast<Int>(x)); }

namespace detail {
// The date texts: the year zero-padded to four digits, then "-" and each part zero-padded
// to its width (month and day 2, day of year 3).
struct DatePart {
  Int value;
  Int width;
};
void appendDate(const Integer& year, std::initializer_list<DatePart> parts, String& out);
String showDate(const Integer& year, std::initializer_list<DatePart> parts);
}  // namespace detail

// Zero-padded to widths 2, 3 and 4.
template <class T>
String show2(const T& x) { return showPaddedNum(Pad(2, U'0'), x); }
template <class T>
String show3(const T& x) { return showPaddedNum(Pad(3, U'0'), x); }
template <class T>
String show4(const T& x) { return showPaddedNum(Pad(4, U'0'), x); }

// Seconds with two integer digits at least: the fixed-point text without trailing zeros,
// preceded by one "0" below 10 s (negative values too, so -0.5 s gives "0-0.5").
String show2Fixed(const platform::Pico& x);

// a when x < a; otherwise b when x > b; otherwise x (the bounds are not checked).
template <class T>
T clip(const T& a, const T& b, const T& x) {
  if (x < a) return a;
  if (x > b) return b;
  return x;
}
// x when a <= x <= b, otherwise absent.
template <class T>
std::optional<T> clipValid(const T& a, const T& b, const T& x) {
  if (x < a) return std::nullopt;
  if (x > b) return std::nullopt;
  return x;
}

// The exact quotient n / d rounded toward zero (the divisor comes first). A zero divisor
// stops with the zero-denominator error of rationals.
Integer quotBy(const Integer& d, const Integer& n);
Int quotBy(Int d, Int n);
// n - quotBy(d, n) * d: the sign of n, magnitude below |d|.
Integer remBy(const Integer& d, const Integer& n);
Int remBy(Int d, Int n);
std::pair<Integer, Integer> quotRemBy(const Integer& d, const Integer& n);
std::pair<Int, Int> quotRemBy(Int d, Int n);
Integer quotBy(const platform::Rational& d, const platform::Rational& n);
platform::Rational remBy(const platform::Rational& d, const platform::Rational& n);
std::pair<Integer, platform::Rational> quotRemBy(const platform::Rational& d, const platform::Rational& n);

namespace detail {
[[noreturn]] void zeroDenominator();
}  // namespace detail

// Fixed-point values of one resolution divide exactly through their unit counts.
template <int E>
Integer quotBy(const platform::Fixed<E>& d, const platform::Fixed<E>& n) {
  if (d.units().isZero()) detail::zeroDenominator();
  return quot(n.units(), d.units());
}
template <int E>
platform::Fixed<E> remBy(const platform::Fixed<E>& d, const platform::Fixed<E>& n) {
  return n - platform::Fixed<E>::fromInteger(quotBy(d, n)) * d;
}
template <int E>
std::pair<Integer, platform::Fixed<E>> quotRemBy(const platform::Fixed<E>& d, const platform::Fixed<E>& n) {
  Integer q = quotBy(d, n);
  platform::Fixed<E> r = n - platform::Fixed<E>::fromInteger(q) * d;
  return {std::move(q), std::move(r)};
}

// x mod 100 (0 to 99) and x div 100, flooring.
Integer mod100(const Integer& x);
Integer div100(const Integer& x);
Int mod100(Int x);
Int div100(Int x);

}  // namespace horolo
