#include <horolo/Data/Time/Clock/Internal/PicoDuration.hpp>

#include <platform/Data/Char.hpp>

namespace horolo::detail {

void appendPicoText(const Integer& picoseconds, String& out) {
  std::string text = platform::showFixed(true, Pico::fromUnits(picoseconds));
  out.append(text.begin(), text.end());
}

namespace {

std::u32string_view skipSpace(std::u32string_view s) {
  std::size_t i = 0;
  while (i < s.size() && platform::isSpace(s[i])) ++i;
  return s.substr(i);
}

// Decimal digits, then optionally '.' and at least one digit; an exponent part refuses the
// numeral. The value in picoseconds, fraction digits after the twelfth dropped.
std::optional<std::pair<Integer, std::u32string_view>> numeral(std::u32string_view s) {
  std::size_t i = 0;
  while (i < s.size() && platform::isDigit(s[i])) ++i;
  if (i == 0) return std::nullopt;
  std::string whole(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i));
  std::string fraction;
  if (i + 1 < s.size() && s[i] == U'.' && platform::isDigit(s[i + 1])) {
    std::size_t j = i + 1;
    while (j < s.size() && platform::isDigit(s[j])) {
      if (fraction.size() < 12) fraction.push_back(static_cast<char>(s[j]));
      ++j;
    }
    i = j;
  }
  // An exponent is part of the numeral as the platform's lexer reads it, and a fixed-point
  // number refuses it.
  if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == U'+' || s[j] == U'-')) ++j;
    if (j < s.size() && platform::isDigit(s[j])) return std::nullopt;
  }
  fraction.resize(12, '0');
  std::optional<Integer> value = Integer::parseDecimal(whole + fraction);
  if (!value) return std::nullopt;
  return std::pair<Integer, std::u32string_view>(std::move(*value), s.substr(i));
}

}  // namespace

std::optional<std::pair<Integer, std::u32string_view>> readPicoSeconds(std::u32string_view s) {
  // A number cannot begin with '(', so the opening parentheses are all taken first.
  std::size_t depth = 0;
  s = skipSpace(s);
  while (!s.empty() && s.front() == U'(') {
    ++depth;
    s = skipSpace(s.substr(1));
  }
  bool negative = false;
  if (!s.empty() && s.front() == U'-') {
    negative = true;
    s = skipSpace(s.substr(1));
  }
  auto n = numeral(s);
  if (!n) return std::nullopt;
  s = n->second;
  for (std::size_t k = 0; k < depth; ++k) {
    s = skipSpace(s);
    if (s.empty() || s.front() != U')') return std::nullopt;
    s = s.substr(1);
  }
  if (s.empty() || s.front() != U's') return std::nullopt;
  Integer value = negative ? -n->first : std::move(n->first);
  return std::pair<Integer, std::u32string_view>(std::move(value), s.substr(1));
}

}  // namespace horolo::detail
