/*
 * Writes padded numbers and date texts, and divides with the divisor given first. The number
 * writers put the sign down themselves and pass the bare digits to appendPadded, so a pad lands
 * between sign and digits. The remainder functions derive their result from the matching quotient,
 * which keeps n = q * d + r and leaves the zero check to quotBy. That division truncates, while
 * mod100 and div100 floor.
 */
#include <horolo/Data/Time/Calendar/Private.hpp>

#include <limits>

#include <horolo/Data/Time/Calendar/Arith.hpp>

namespace horolo {

// s and out must be different strings, since growing out while looping over it would invalidate
// the loop. Text already in out does not count towards the width.
void appendPadded(const PadOption& pad, const String& s, String& out) {
  if (pad.isPad()) {
    Int n = pad.width - static_cast<Int>(s.size());
    if (n > 0) out.append(static_cast<std::size_t>(n), pad.padChar);
  }
  // Names and digits are a few characters: copied one by one rather than through memmove.
  if (s.size() <= 16) {
    for (Char c : s) out.push_back(c);
  } else {
    out += s;
  }
}

String showPadded(const PadOption& pad, const String& s) {
  String out;
  appendPadded(pad, s, out);
  return out;
}

namespace {

// The decimal digits of a non-negative magnitude.
String decimalDigits(std::uint64_t m) {
  // The largest 64-bit value has 20 digits. Digits are filled in from the end, and the do loop
  // runs once for 0, giving "0".
  char buf[20];
  int i = 20;
  do {
    buf[--i] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  return String(buf + i, buf + 20);
}

}  // namespace

String ShowPadded<Int>::showPaddedNum(const PadOption& pad, Int x) {
  if (x == std::numeric_limits<Int>::min()) {
    String s = U"-";
    // The magnitude 2^63 does not fit in Int, so it is formed unsigned instead of by negating x.
    s += decimalDigits(std::uint64_t{1} << 63);
    return s;
  }
  if (x < 0) {
    String s = U"-";
    // With Pad(4, U'0'), -5 becomes "-0005": the sign is already in s when the pad is added.
    appendPadded(pad, decimalDigits(static_cast<std::uint64_t>(-x)), s);
    return s;
  }
  return showPadded(pad, decimalDigits(static_cast<std::uint64_t>(x)));
}

String ShowPadded<Integer>::showPaddedNum(const PadOption& pad, const Integer& x) {
  // The smallest Int is kept off this path because the Int form ignores the pad for it; the code
  // below still applies the pad.
  if (std::optional<Int> v = x.toInt(); v && *v != std::numeric_limits<Int>::min()) {
    return ShowPadded<Int>::showPaddedNum(pad, *v);
  }
  if (x < Integer(0)) {
    String s = U"-";
    appendPadded(pad, platform::ascii((-x).toDecimal()), s);
    return s;
  }
  return showPadded(pad, platform::ascii(x.toDecimal()));
}

// Year 2024 with the part {60, 3} appends "2024-060". A value longer than its width is written in
// full.
void detail::appendDate(const Integer& year, std::initializer_list<DatePart> parts, String& out) {
  out += ShowPadded<Integer>::showPaddedNum(Pad(4, U'0'), year);
  for (const DatePart& p : parts) {
    out += U'-';
    out += ShowPadded<Int>::showPaddedNum(Pad(p.width, U'0'), p.value);
  }
}

String detail::showDate(const Integer& year, std::initializer_list<DatePart> parts) {
  String s;
  appendDate(year, parts, s);
  return s;
}

void detail::zeroDenominator() { platform::throwArith(platform::ArithException::RatioZeroDenominator); }
using detail::zeroDenominator;

String show2Fixed(const platform::Pico& x) {
  String s;
  // One second is 10^12 units, so the limit is 10 s: 9.5 s gives "09.5".
  if (x.units() < Integer(10'000'000'000'000)) s += U'0';
  s += platform::ascii(platform::showFixed(true, x));
  return s;
}

Integer quotBy(const Integer& d, const Integer& n) {
  if (d == Integer(0)) zeroDenominator();
  return quot(n, d);
}
Int quotBy(Int d, Int n) {
  if (d == 0) zeroDenominator();
  // The one quotient beyond 64 bits, the smallest value over -1, wraps on conversion.
  if (d == -1) return platform::wrappingNeg(n);
  return n / d;
}
Integer remBy(const Integer& d, const Integer& n) { return n - quotBy(d, n) * d; }
// Wrapping keeps the remainder right even when the quotient wraps: for the smallest n and d = -1
// both quotient and product are n, leaving 0.
Int remBy(Int d, Int n) { return platform::wrappingSub(n, platform::wrappingMul(quotBy(d, n), d)); }
std::pair<Integer, Integer> quotRemBy(const Integer& d, const Integer& n) {
  Integer q = quotBy(d, n);
  Integer r = n - q * d;
  return {std::move(q), std::move(r)};
}
std::pair<Int, Int> quotRemBy(Int d, Int n) {
  Int q = quotBy(d, n);
  return {q, platform::wrappingSub(n, platform::wrappingMul(q, d))};
}

Integer quotBy(const platform::Rational& d, const platform::Rational& n) {
  if (d.numerator().isZero()) zeroDenominator();
  // For d = 3/2 and n = -5 the exact quotient -10/3 truncates to -3, and remBy then gives -1/2.
  return truncate(n / d);
}
platform::Rational remBy(const platform::Rational& d, const platform::Rational& n) {
  return n - platform::Rational(quotBy(d, n)) * d;
}
std::pair<Integer, platform::Rational> quotRemBy(const platform::Rational& d, const platform::Rational& n) {
  Integer q = quotBy(d, n);
  platform::Rational r = n - platform::Rational(q) * d;
  return {std::move(q), std::move(r)};
}

// Flooring shows on negative input: -50 gives 50 here and -1 from div100, whereas remBy(100, -50)
// is -50.
Integer mod100(const Integer& x) { return Integer(detail::modSmall(x, 100)); }
Integer div100(const Integer& x) { return detail::divModSmall(x, 100).first; }
Int mod100(Int x) { return detail::floorMod(x, 100); }
Int div100(Int x) { return detail::floorDiv(x, 100); }

}  // namespace horolo
