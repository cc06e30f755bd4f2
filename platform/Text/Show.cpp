/*
 * Writes numbers, characters and strings as literal text, appending to a caller's String. Floating
 * values pass through showFloating, which settles the sign and the special cases, and then
 * showPositiveFloat, which lays out the digits. Negative numbers are parenthesised when the
 * context precedence is above 6. Characters and strings share showLitChar, whose escapes are ones
 * that the lexer's lexCharAt and its string case read back.
 */
#include <platform/Text/Show.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

namespace {

// Indexed by the character code, so the order must not change; codes 7 to 13 use the one-letter
// escapes.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",  "t",  "n",  "v",  "f",  "r",  "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};

// Writes a positive finite value from its shortest round-trip digits in scientific form.
void showPositiveFloat(std::string_view scientific, String& out) {
  // scientific is "d[.ddd]e[+-]XX"
  std::string digits;
  std::size_t i = 0;
  for (; i < scientific.size() && scientific[i] != 'e'; ++i) {
    if (scientific[i] != '.') digits.push_back(scientific[i]);
  }
  int sciExponent = 0;
  // std::from_chars rejects a leading plus sign, so it is stepped over; a minus sign is left for
  // it to read.
  std::from_chars(scientific.data() + i + 1 + (scientific[i + 1] == '+' ? 1 : 0),
                  scientific.data() + scientific.size(), sciExponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // value = 0.d1 d2 ... * 10^e
  const int e = sciExponent + 1;
  const int n = static_cast<int>(digits.size());
  auto put = [&](std::string_view s) { out.append(s.begin(), s.end()); };
  // Plain notation covers 0.1 up to, but not including, 10^7. With e = 4 the digits "12" print as
  // 1200.0, and with e = 2 the digits "125" print as 12.5. Outside the range 10^7 prints as 1.0e7
  // and 0.05 as 5.0e-2, always with a digit after the point.
  if (e >= 0 && e <= 7) {
    if (e == 0) {
      put("0.");
      put(digits);
    } else if (n <= e) {
      put(digits);
      out.append(static_cast<std::size_t>(e - n), U'0');
      put(".0");
    } else {
      put(std::string_view(digits).substr(0, static_cast<std::size_t>(e)));
      out.push_back(U'.');
      put(std::string_view(digits).substr(static_cast<std::size_t>(e)));
    }
  } else {
    out.push_back(static_cast<Char>(digits[0]));
    out.push_back(U'.');
    if (n == 1) {
      out.push_back(U'0');
    } else {
      put(std::string_view(digits).substr(1));
    }
    out.push_back(U'e');
    showSignedInt(0, e - 1, out);
  }
}

template <class F>
void showFloating(int precedence, F x, String& out) {
  // NaN is tested first because it may carry a sign bit, which must not be printed.
  if (std::isnan(x)) {
    showString("NaN", out);
    return;
  }
  // Reading the sign bit rather than comparing with 0 also catches negative zero, which prints as
  // -0.0. The recursion goes one level deep, since -x has the bit cleared.
  if (std::signbit(x)) {
    showParen(precedence > 6, out, [&] {
      out.push_back(U'-');
      showFloating(0, -x, out);
    });
    return;
  }
  if (std::isinf(x)) {
    showString("Infinity", out);
    return;
  }
  if (x == 0) {
    showString("0.0", out);
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  showPositiveFloat(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), out);
}

}  // namespace

void appendDecimal(std::uint64_t x, String& out) {
  // The largest 64-bit value has 20 digits, so the buffer always suffices and the result needs no
  // error check.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, r.ptr);
}

void showUnsignedInt(std::uint64_t x, String& out) { appendDecimal(x, out); }

void showSignedInt(int precedence, std::int64_t x, String& out) {
  if (x < 0) {
    showParen(precedence > 6, out, [&] {
      out.push_back(U'-');
      // Negating after the conversion to unsigned avoids signed overflow: the smallest value,
      // -2^63, correctly gives 9223372036854775808.
      appendDecimal(std::uint64_t{0} - static_cast<std::uint64_t>(x), out);
    });
  } else {
    appendDecimal(static_cast<std::uint64_t>(x), out);
  }
}

void showDouble(int precedence, double x, String& out) { showFloating(precedence, x, out); }
void showFloat(int precedence, float x, String& out) { showFloating(precedence, x, out); }

void showLitChar(Char c, std::optional<Char> next, String& out) {
  if (c > 0x7F) {
    out.push_back(U'\\');
    appendDecimal(c, out);
    // Without the empty escape a following digit would join the number: character 233 before '1'
    // must print as \233\&1, as \2331 reads back as one character.
    if (next && *next >= U'0' && *next <= U'9') showString("\\&", out);
  } else if (c == 0x7F) {
    showString("\\DEL", out);
  } else if (c == U'\\') {
    showString("\\\\", out);
  } else if (c >= U' ') {
    out.push_back(c);
  } else {
    out.push_back(U'\\');
    showString(kControlNames[c], out);
    // The codes 0x0E and 'H' would otherwise print as \SOH, which reads back as the single
    // character 0x01.
    if (c == 0x0E && next && *next == U'H') showString("\\&", out);
  }
}

void showCharLiteral(Char c, String& out) {
  out.push_back(U'\'');
  // showLitChar escapes neither kind of quote, so each literal form escapes its own delimiter: '"'
  // and "'" stay bare.
  if (c == U'\'') {
    showString("\\'", out);
  } else {
    showLitChar(c, std::nullopt, out);
  }
  out.push_back(U'\'');
}

void showStringLiteral(std::u32string_view s, String& out) {
  out.push_back(U'"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    if (c == U'"') {
      showString("\\\"", out);
    } else {
      // The raw following character is passed so that showLitChar can decide whether a separator
      // is needed; the last character has none.
      showLitChar(c, i + 1 < s.size() ? std::optional<Char>(s[i + 1]) : std::nullopt, out);
    }
  }
  out.push_back(U'"');
}

}  // namespace platform

namespace platform {

void showInteger(int precedence, const Integer& x, String& out) {
  if (auto small = x.toInt()) {
    showSignedInt(precedence, *small, out);
    return;
  }
  const std::string digits = x.toDecimal();
  // No minus sign is added here, so the text of toDecimal has to carry it.
  showParen(precedence > 6 && x.sign() < 0, out, [&] { showString(digits, out); });
}

}  // namespace platform
