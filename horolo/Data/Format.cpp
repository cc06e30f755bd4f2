/*
 * Holds the non-template half of the format library: reading literal text, turning digit runs into
 * numbers, and turning printed numbers into their final text. Writing a number takes two steps: a
 * printer produces plain ASCII decimal text, then appendShownNumber applies the sign rule, zero
 * padding and fraction trimming. Reading goes the other way, from digit views already checked by
 * the caller to a value. Both directions use 64-bit arithmetic where the value fits and turn to
 * Integer or platform routines otherwise.
 */
#include <horolo/Data/Format.hpp>

#include <platform/Control/Exception.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

namespace detail {

ReadP<Unit> textReader(String s) {
  return ReadP<Unit>([s = std::move(s)](std::u32string_view in, std::size_t pos, ParseResults<Unit>& out) {
    // An empty s matches at every position and consumes nothing. pos may equal in.size() but not
    // exceed it, since substr would throw.
    if (in.substr(pos).starts_with(s)) out.emplace_back(Unit{}, pos + s.size());
  });
}

namespace {
void appendAsciiDigits(std::uint64_t x, std::string& p) {
  // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
  char buf[20];
  int n = 0;
  // Runs at least once, so that 0 gives "0". Digits come out lowest first and are pushed in
  // reverse below.
  do {
    buf[n++] = static_cast<char>('0' + x % 10);
    x /= 10;
  } while (x != 0);
  while (n > 0) p.push_back(buf[--n]);
}

// The digits as an unsigned 64-bit value; absent when they do not fit.
std::optional<std::uint64_t> digitsValue(std::u32string_view ds) {
  // No digits give 0, which fixedUnitsFromDigits relies on for an absent fraction.
  std::uint64_t v = 0;
  for (char32_t c : ds) {
    if (__builtin_mul_overflow(v, std::uint64_t{10}, &v)) return std::nullopt;
    if (__builtin_add_overflow(v, static_cast<std::uint64_t>(c - U'0'), &v)) return std::nullopt;
  }
  return v;
}

Integer integerFromDigits(std::u32string_view ds) {
  // Any 19 digits stay below 10^19 and so fit in 64 unsigned bits, which makes the dereference
  // valid; 20 digits may not.
  if (ds.size() <= 19) return Integer(*digitsValue(ds));
  std::string ascii;
  ascii.reserve(ds.size());
  for (char32_t c : ds) ascii.push_back(static_cast<char>(c));
  return *Integer::parseDecimal(ascii);
}

constexpr std::uint64_t pow10u(int e) {
  std::uint64_t v = 1;
  for (int i = 0; i < e; ++i) v *= 10;
  return v;
}
}  // namespace

void printFixedUnits(const Integer& units, int e, std::string& p) {
  // Up to e = 18 the power fits in 64 bits and the digits fit in buf. For example, units -5250
  // with e = 3 give "-", 5250 / 1000 = 5 and remainder 250, so "-5.250".
  if (std::optional<Int> small = units.toInt(); small && e <= 18) {
    std::uint64_t mag = *small < 0 ? 0 - static_cast<std::uint64_t>(*small) : static_cast<std::uint64_t>(*small);
    if (*small < 0) p.push_back('-');
    const std::uint64_t r = pow10u(e);
    appendAsciiDigits(mag / r, p);
    if (e > 0) {
      p.push_back('.');
      std::uint64_t frac = mag % r;
      char buf[20];
      // Filling all e places from the right keeps leading zeros: remainder 5 with e = 3 becomes
      // "005".
      for (int i = e - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
      }
      p.append(buf, static_cast<std::size_t>(e));
    }
    return;
  }
  p += platform::detail::showFixedUnits(false, units, e);
}

Integer fixedUnitsFromDigits(std::u32string_view whole, std::u32string_view fraction, int e) {
  const std::size_t ue = static_cast<std::size_t>(e);
  // Excess digits are cut, not rounded: "1.239" with e = 2 gives 123 units.
  if (fraction.size() > ue) fraction = fraction.substr(0, ue);
  // whole * 10^e + fraction digits, padded to e places.
  if (whole.size() + ue <= 19) {
    std::uint64_t v = *digitsValue(whole);
    std::uint64_t f = *digitsValue(fraction);
    // The fraction is scaled by the places it lacks: "12" and "5" with e = 3 give 12 * 1000 + 5 *
    // 100 = 12500. The total has at most 19 digits, so it cannot overflow.
    return Integer(v * pow10u(e) + f * pow10u(e - static_cast<int>(fraction.size())));
  }
  std::string ascii;
  ascii.reserve(whole.size() + ue);
  for (char32_t c : whole) ascii.push_back(static_cast<char>(c));
  for (char32_t c : fraction) ascii.push_back(static_cast<char>(c));
  ascii.append(ue - fraction.size(), '0');
  return *Integer::parseDecimal(ascii);
}

bool appendShownNumber(SignOption sign, std::optional<Int> digits, std::string_view p, String& out) {
  if (!p.empty() && p.front() == '-') {
    // Refuses before anything is appended, so out is unchanged.
    if (sign == NoSign) return false;
    out.push_back(U'-');
    p.remove_prefix(1);
  } else if (sign == PosNegSign) {
    // Zero also takes this branch and is written with "+".
    out.push_back(U'+');
  }
  const std::size_t point = p.find('.');
  std::string_view whole = p.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : p.substr(point);
  // The sign is already removed from p, so it does not count towards the width: "-7" with 3 digits
  // becomes "-007".
  if (digits && *digits > 0 && whole.size() < static_cast<std::size_t>(*digits))
    out.append(static_cast<std::size_t>(*digits) - whole.size(), U'0');
  for (char c : whole) out.push_back(static_cast<char32_t>(c));
  // The fraction without its trailing zeros, and without a lone point.
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // The fraction still carries its point, so "5.250" ends as "5.25" while "3.000" shrinks to "."
  // and then to nothing.
  if (fraction == ".") fraction = {};
  for (char c : fraction) out.push_back(static_cast<char32_t>(c));
  return true;
}

String noParseMessage(std::u32string_view input) {
  String m = U"no parse of ";
  platform::showStringLiteral(input, m);
  return m;
}
String multipleParsesMessage(std::u32string_view input) {
  String m = U"multiple parses of ";
  platform::showStringLiteral(input, m);
  return m;
}
void formatShowBadValue() { platform::error("formatShow: bad value"); }

}  // namespace detail

void FormatNumber<Int>::printed(Int x, std::string& p) {
  if (x < 0) p.push_back('-');
  // Negating after the unsigned conversion keeps the smallest Int, -2^63, free of signed overflow.
  detail::appendAsciiDigits(x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x), p);
}
std::optional<Int> FormatNumber<Int>::fromDigits(std::u32string_view whole, std::u32string_view, bool hasFraction,
                                                 bool negative) {
  // Even a fraction of zeros, as in "5.0", gives no reading.
  if (hasFraction) return std::nullopt;
  std::optional<std::uint64_t> v = detail::digitsValue(whole);
  if (!v) return std::nullopt;
  // The magnitude must fit a signed 64-bit value (with a minus sign it may be 2^63).
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (*v > limit) return std::nullopt;
  return negative ? static_cast<Int>(0 - *v) : static_cast<Int>(*v);
}

void FormatNumber<Integer>::printed(const Integer& x, std::string& p) {
  if (std::optional<Int> small = x.toInt()) {
    FormatNumber<Int>::printed(*small, p);
    return;
  }
  p += x.toDecimal();
}
std::optional<Integer> FormatNumber<Integer>::fromDigits(std::u32string_view whole, std::u32string_view,
                                                         bool hasFraction, bool negative) {
  if (hasFraction) return std::nullopt;
  Integer v = detail::integerFromDigits(whole);
  return negative ? -v : v;
}

String trimTrailing(String s) {
  while (!s.empty()) {
    // Tested on each pass, so ".00" shrinks to "." and then to the empty text, while "1.0" stops
    // at "1.".
    if (s == U".") return String();
    if (s.back() != U'0') break;
    s.pop_back();
  }
  return s;
}

Format<Unit> literalFormat(String s) {
  // Copies s for the reader first, because the writer's capture below moves it away.
  ReadP<Unit> r = detail::textReader(s);
  return Format<Unit>(
      [s = std::move(s)](const Unit&, String& out) {
        out += s;
        return true;
      },
      std::move(r));
}

}  // namespace horolo
