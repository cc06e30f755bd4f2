#include <digitize/Data/Integer/Conversion.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace digitize {

using platform::Char;
using platform::Int;

namespace {

constexpr std::size_t pathThreshold = 40;
constexpr Int combineThreshold = 40;

// acc * 10^k + group over the units, in 128-bit words for up to 17 units at a time (a
// unit's value is below 2^32 in magnitude, so a group stays far below 2^127); the result
// is the same as folding one unit at a time.
template <class It, class Value>
Integer foldLinear(It it, It end, Value value) {
  Integer acc;
  platform::detail::I128 group = 0;
  Int scale = 1;
  int k = 0;
  for (; it != end; ++it) {
    group = group * 10 + value(*it);
    scale *= 10;
    if (++k == 17) {
      acc = acc * Integer(scale) + Integer::fromInt128(group);
      group = 0;
      scale = 1;
      k = 0;
    }
  }
  if (k) acc = acc * Integer(scale) + Integer::fromInt128(group);
  return acc;
}

Int charValue(Char c) { return static_cast<Int>(c) - 48; }
Int byteValue(platform::Word8 b) { return static_cast<Int>(b) - 48; }

template <class U>
bool isDigit(U u) {
  return u >= U('0') && u <= U('9');
}

// Whether all n bytes are ASCII digits, eight at a time: a byte is a digit when its high
// nibble is 3 and adding 6 keeps it 3 (no carry leaves a byte once every high nibble is 3).
bool allDigits(const char* p, std::size_t n) {
  constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull, sixes = 0x0606060606060606ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, p + i, 8);
    if ((x & high) != threes || ((x + sixes) & high) != threes) return false;
  }
  for (; i < n; ++i)
    if (!isDigit(p[i])) return false;
  return true;
}

// Units that are all decimal digits hold an ordinary decimal numeral, whose value the
// pairwise combination would compute: it is read by the big-integer library's own
// subquadratic conversion instead (a numeral of 40 digits or more, never empty).
template <class It>
std::optional<Integer> readNumeral(It it, It end) {
  std::string digits;
  digits.reserve(static_cast<std::size_t>(std::distance(it, end)));
  for (; it != end; ++it) {
    if (!isDigit(*it)) return std::nullopt;
    digits.push_back(static_cast<char>(*it));
  }
  return Integer::parseDecimal(digits);
}

}  // namespace

Integer fromChar(Char c) { return Integer(charValue(c)); }

Integer algorithm(std::vector<Integer>& cells, Int n, Integer b) {
  n = std::min<Int>(n, static_cast<Int>(cells.size()));
  while (n > combineThreshold) {
    const Int start = n % 2;
    Int out = start;
    for (Int i = start; i + 1 < n; i += 2, ++out) {
      Integer x = std::move(cells[static_cast<std::size_t>(i)]);
      Integer y = std::move(cells[static_cast<std::size_t>(i + 1)]);
      cells[static_cast<std::size_t>(i)] = Integer();
      cells[static_cast<std::size_t>(i + 1)] = Integer();
      cells[static_cast<std::size_t>(out)] = x * b + y;
    }
    b = b * b;
    n = (n + 1) / 2;
  }
  Integer acc;
  for (Int k = 0; k < n; ++k) acc = acc * b + cells[static_cast<std::size_t>(k)];
  return acc;
}

Integer byteStringToInteger(const platform::ByteString& bs) {
  const platform::Word8* p = bs.data();
  const std::size_t len = bs.size();
  if (len < pathThreshold) return foldLinear(p, p + len, byteValue);
  if (const char* c = reinterpret_cast<const char*>(p); allDigits(c, len)) {
    if (auto v = Integer::parseDecimal(std::string_view(c, len))) return std::move(*v);
  }
  std::vector<Integer> cells((len + 1) / 2);
  std::size_t i = 0, c = 0;
  if (len % 2) {
    cells[c++] = Integer(byteValue(p[0]));
    i = 1;
  }
  for (; i + 1 < len; i += 2) cells[c++] = Integer(byteValue(p[i]) * 10 + byteValue(p[i + 1]));
  return algorithm(cells, static_cast<Int>(cells.size()), Integer(100));
}

Integer textToInteger(const platform::Text& t) {
  const std::size_t units = t.utf8().size();
  if (units < pathThreshold) return foldLinear(t.begin(), t.end(), charValue);
  const std::string_view u = t.utf8();
  if (allDigits(u.data(), u.size())) {
    if (auto v = Integer::parseDecimal(u)) return std::move(*v);
  }
  std::vector<Integer> cells(units);
  std::size_t k = 0;
  for (Char ch : t) cells[k++] = Integer(charValue(ch));
  return algorithm(cells, static_cast<Int>(k), Integer(10));
}

Integer stringToInteger(const platform::String& s) { return stringToIntegerWithLen(s, static_cast<Int>(s.size())); }

Integer stringToIntegerWithLen(const platform::String& s, Int len) {
  if (len < static_cast<Int>(pathThreshold)) return foldLinear(s.begin(), s.end(), charValue);
  if (static_cast<std::size_t>(len) <= s.size()) {
    if (auto v = readNumeral(s.begin(), s.begin() + len)) return std::move(*v);
  }
  const std::size_t count = static_cast<std::size_t>(len);
  if (count % 2 && s.empty()) return Integer();
  const std::size_t total = count / 2 + count % 2;
  // Cells beyond those the string can fill stay 0: only the fillable ones are kept, and the
  // zero cells behind them become a power of the base, so a count far beyond the string
  // allocates nothing for them.
  const std::size_t fillable = std::min(total, s.size() / 2 + 1);
  std::vector<Integer> cells(fillable);
  std::size_t i = 0, c = 0;
  if (count % 2) {
    cells[c++] = Integer(charValue(s[0]));
    i = 1;
  }
  for (; c < fillable && i + 1 < s.size(); i += 2) cells[c++] = Integer(charValue(s[i]) * 10 + charValue(s[i + 1]));
  Integer head = algorithm(cells, static_cast<Int>(fillable), Integer(100));
  const std::size_t zeros = total - fillable;
  if (zeros == 0) return head;
  return head * pow(Integer(100), static_cast<Int>(zeros));
}

}  // namespace digitize
