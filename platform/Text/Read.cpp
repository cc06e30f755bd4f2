/*
 * Converts numeral lexemes into exact big integers, fixed-point units and rationals, and builds
 * the Integer and Rational readers on them. The conversions share one digit-string routine and
 * scale by powers of ten. They see no sign: the number reader negates afterwards, and it turns an
 * empty optional into a failed reading.
 */
#include <platform/Text/Read.hpp>

#include <cstdint>
#include <vector>

namespace platform {

namespace lex {

namespace {
// No range check: any character outside 0-9 and a-f is taken as an uppercase hexadecimal digit, so
// callers must pass valid digits.
int digitOf(Char c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  return static_cast<int>(c - U'A') + 10;
}
Integer digitsToInteger(const String& digits, int base) {
  if (base == 10) {
    std::string text(digits.begin(), digits.end());
    return *Integer::parseDecimal(text);
  }
  if (base == 8 || base == 16) {
    // Each digit is 3 or 4 bits: the digits are packed into bytes, least significant first,
    // so a long numeral costs linear time (accumulating digit by digit costs time quadratic
    // in its length: 50 s for a million hexadecimal digits).
    const std::size_t bits = base == 16 ? 4 : 3;
    std::vector<std::uint8_t> bytes((digits.size() * bits + 7) / 8);
    std::size_t at = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, at += bits) {
      const unsigned v = static_cast<unsigned>(digitOf(*it)) << (at % 8);
      bytes[at / 8] = static_cast<std::uint8_t>(bytes[at / 8] | (v & 0xffu));
      // An octal digit can straddle two bytes: in 400 the 4 starts at bit 6, giving 256, so byte 0
      // gets 0 and byte 1 gets 1. Hexadecimal digits never do.
      if (v > 0xffu) bytes[at / 8 + 1] = static_cast<std::uint8_t>(bytes[at / 8 + 1] | (v >> 8));
    }
    return Integer::fromMagnitudeBytesLE(bytes, false);
  }
  Integer acc;
  for (Char c : digits) acc = acc * Integer(base) + Integer(digitOf(c));
  return acc;
}
Integer pow10(std::size_t e) {
  Integer r(1);
  Integer b(10);
  // For e = 5 (binary 101), r takes 10, skips 100, then takes 10^4, ending at 10^5.
  while (e > 0) {  // square and multiply
    if (e & 1) r = r * b;
    b = b * b;
    e >>= 1;
  }
  return r;
}
}  // namespace

std::optional<Integer> numberToInteger(const LexNumber& n) {
  if (!n.isIntegral()) return std::nullopt;
  return digitsToInteger(n.digits, n.base);
}

std::optional<Integer> numberToFixedUnits(const LexNumber& n, int e) {
  if (n.exponent) return std::nullopt;
  Integer whole = digitsToInteger(n.digits, n.base) * pow10(static_cast<std::size_t>(e));
  if (!n.fraction) return whole;
  String f = n.fraction->substr(0, static_cast<std::size_t>(e));
  const std::size_t kept = f.size();
  // Returning here keeps an empty digit string away from the decimal parser.
  if (kept == 0) return whole;
  // Short fractions are scaled up: with e = 2, 1.5 gives 100 + 5 * 10 = 150.
  return whole + digitsToInteger(f, 10) * pow10(static_cast<std::size_t>(e) - kept);
}

std::optional<Rational> numberToRational(const LexNumber& n) {
  if (n.base != 10 || n.isIntegral()) return Rational(digitsToInteger(n.digits, n.base));
  // The point is removed and counted in exp: 12.5e-1 becomes 125 with exp -1, then -2, so 125/100.
  Integer num = digitsToInteger(n.digits + n.fraction.value_or(String()), 10);
  std::int64_t exp = -static_cast<std::int64_t>(n.fraction ? n.fraction->size() : 0);
  if (n.exponent) {
    const String& x = *n.exponent;
    const bool negative = !x.empty() && x[0] == U'-';
    std::int64_t v = 0;
    for (std::size_t i = negative ? 1 : 0; i < x.size(); ++i) {
      v = v * 10 + static_cast<std::int64_t>(x[i] - U'0');
      // Testing inside the loop also keeps v from overflowing on a long exponent.
      if (v > 100000) return std::nullopt;  // an exact value of this size is refused
    }
    exp += negative ? -v : v;
  }
  if (exp >= 0) return Rational(num * pow10(static_cast<std::size_t>(exp)));
  return Rational(num, pow10(static_cast<std::size_t>(-exp)));
}

}  // namespace lex

ReadPrec<Integer> Read<Integer>::readPrec() {
  return readprec::number<Integer>(
      [](const Lexeme& l) -> std::optional<Integer> {
        if (l.kind != Lexeme::Kind::Number) return std::nullopt;
        return lex::numberToInteger(l.number);
      },
      [](const Integer& x) { return -x; });
}

ReadPrec<Rational> Read<Rational>::readPrec() {
  ReadPrec<Integer> part = Read<Integer>::readPrec();
  auto body = readprec::step(part).bind([part](const Integer& n) {
    return readprec::expectP(Lexeme::symbol("%")).then(readprec::step(part).bind([n](const Integer& d) {
      // Tested before the Rational is built, so "1 % 0" fails to parse instead of reaching the
      // constructor.
      return d.isZero() ? readprec::pfail<Rational>() : readprec::pure(Rational(n, d));
    }));
  });
  return readprec::parens(readprec::prec(7, body));
}

}  // namespace platform
