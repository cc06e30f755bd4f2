/*
 * Checks the conversions from bytes, text and strings against decimal parsing or a plain
 * multiply-and-add fold. Inputs on both sides of 40 units reach the digit-by-digit fold, the
 * numeral shortcut and the pairwise combination. Long inputs made only of digits take the
 * shortcut, so the pairwise code is reached through inputs with a non-digit, through counts longer
 * than the string, and by calling `algorithm` directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <digitize/Data/Integer/Conversion.hpp>

using namespace digitize;
using platform::ByteString;
using platform::Integer;
using platform::String;

namespace {

// Dereferences the parse result unchecked, so the argument must be a valid numeral.
Integer decimal(std::string_view s) { return *Integer::parseDecimal(s); }
String chars(std::string_view s) { return String(s.begin(), s.end()); }

// Digit strings of the given length from a fixed seed, with a leading zero now and then.
std::string digits(std::size_t n, std::mt19937_64& rng) {
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  if (n > 2 && rng() % 4 == 0) s[0] = '0';
  return s;
}

TEST(DigitStrings, AllInputTypesAgreeWithDecimalReadingAcrossLengths) {
  std::mt19937_64 rng(20261219);
  std::vector<std::size_t> lengths;
  // Covers each length around the threshold of 40, odd and even.
  for (std::size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (std::size_t n : {127u, 128u, 161u, 320u, 321u, 641u, 1000u, 1279u, 1280u, 1281u, 5000u, 12345u}) lengths.push_back(n);
  for (std::size_t n : lengths) {
    const std::string s = digits(n, rng);
    // The empty string is handled apart, since `decimal` needs a numeral; the conversions give 0
    // for it.
    const Integer expect = n == 0 ? Integer() : decimal(s);
    SCOPED_TRACE("length " + std::to_string(n) + ": " + s.substr(0, 60));
    EXPECT_EQ(byteStringToInteger(ByteString::pack(std::string_view(s))), expect);
    EXPECT_EQ(textToInteger(platform::Text::fromUtf8(s)), expect);
    EXPECT_EQ(stringToInteger(chars(s)), expect);
    EXPECT_EQ(stringToIntegerWithLen(chars(s), static_cast<platform::Int>(n)), expect);
  }
}

TEST(DigitStrings, LeadingZerosAndEmptyInputs) {
  EXPECT_EQ(byteStringToInteger(ByteString()), Integer());
  EXPECT_EQ(textToInteger(platform::Text()), Integer());
  EXPECT_EQ(stringToInteger(String()), Integer());
  std::string zeros(60, '0');
  // The zeros bring the input to 62 units, so it takes the long path although its value is small.
  EXPECT_EQ(byteStringToInteger(ByteString::pack(std::string_view(zeros + "42"))), Integer(42));
  EXPECT_EQ(textToInteger(platform::Text::fromUtf8(zeros + "7")), Integer(7));
}

TEST(DigitStrings, NonDigitsCountAsTheirCodeMinus48) {
  // '-' is code 45 and counts as -3, so the result is -3 * 10 + 1 = -29, not a negative one.
  EXPECT_EQ(byteStringToInteger(ByteString::pack(std::string_view("-1"))), Integer(-29));
  EXPECT_EQ(fromChar(U'7'), Integer(7));
  EXPECT_EQ(fromChar(U' '), Integer(-16));
  EXPECT_EQ(fromChar(0x10FFFF), Integer(0x10FFFF - 48));
  // The chunked path gives the same formula: a non-digit 50 places from the end.
  std::string s = "5" + std::string(50, '0');
  // The space defeats the all-digits check, so the 51 units go to the cells. For bytes that is the
  // space alone and 25 pairs: 26 cells in base 100, and -16 * 100^25 equals -16 * 10^50.
  s[0] = ' ';
  Integer expect = Integer(-16) * pow(Integer(10), 50);
  EXPECT_EQ(byteStringToInteger(ByteString::pack(std::string_view(s))), expect);
  EXPECT_EQ(stringToInteger(chars(s)), expect);
  EXPECT_EQ(textToInteger(platform::Text::fromUtf8(s)), expect);
  std::string high(200, '\xff');
  Integer byteSum;
  // Byte 0xFF counts as 255 - 48 = 207, so a pair gives 2277, far above the 99 of two digits. The
  // 100 cells shrink to 50 and then 25 while the base grows from 100 to 10^8.
  for (std::size_t i = 0; i < high.size(); ++i) byteSum = byteSum * Integer(10) + Integer(207);
  EXPECT_EQ(byteStringToInteger(ByteString::pack(std::string_view(high))), byteSum);
}

TEST(DigitStrings, TextCountsCellsByCharacters) {
  // Below 40 code units: each character's code point minus 48.
  EXPECT_EQ(textToInteger(platform::pack(U"1\u00e9")), Integer(1 * 10 + (0xE9 - 48)));
  // 25 two-byte characters and 10 digits: 60 code units, 35 characters.
  String s(25, U'\u00e9');
  s += U"0123456789";
  Integer expect;
  // The fold runs over the 35 characters. The conversion allots 60 cells, one per code unit, but
  // must pass on only the 35 it filled, or the unused ones would multiply the result by 10^25.
  for (char32_t c : s) expect = expect * Integer(10) + Integer(static_cast<platform::Int>(c) - 48);
  EXPECT_EQ(textToInteger(platform::pack(s)), expect);
}

TEST(DigitStrings, GivenCountsThatDisagreeWithTheString) {
  const String s = chars("12345");
  // Below 40 the count only chooses the path: the whole string is folded, even for 1 or -3.
  for (platform::Int len : {0, 1, 5, 39, -3}) EXPECT_EQ(stringToIntegerWithLen(s, len), Integer(12345)) << len;
  // An odd count would read the first character alone, so the empty string has to return 0 before
  // that.
  EXPECT_EQ(stringToIntegerWithLen(String(), 41), Integer());
  // 41: cells 1 | 23 | 45 | then 18 empty cells: 12345 * 100^18.
  EXPECT_EQ(stringToIntegerWithLen(s, 41), Integer(12345) * pow(Integer(100), 18));
  // 40: 12 | 34 | (5 ignored) | 17 empty cells.
  EXPECT_EQ(stringToIntegerWithLen(s, 40), Integer(1234) * pow(Integer(100), 18));
  // A count far beyond the string allocates no cells for it.
  EXPECT_EQ(stringToIntegerWithLen(chars("7"), 2000001), Integer(7) * pow(Integer(100), 1000000));
  // A count below the string's length ignores the characters beyond its cells.
  const String long60 = chars(std::string(60, '1'));
  EXPECT_EQ(stringToIntegerWithLen(long60, 40), decimal(std::string(40, '1')));
}

TEST(DigitStrings, AlgorithmCombinesPairsWithSquaredBases) {
  // 41 cells, base 10: one pass (cell 0 kept, twenty pairs), then 21 cells with base 100.
  std::vector<Integer> cells;
  for (int k = 0; k < 41; ++k) cells.push_back(Integer(k % 10));
  std::string text;
  for (int k = 0; k < 41; ++k) text.push_back(static_cast<char>('0' + k % 10));
  EXPECT_EQ(algorithm(cells, 41, Integer(10)), decimal(text));
  EXPECT_EQ(cells[0], Integer(0));
  // Shows the combination working in place: cells 1 and 2 became 1 * 10 + 2 = 12. The pass writes
  // only up to cell 20, and the cells behind it are left at 0.
  EXPECT_EQ(cells[1], Integer(12));
  EXPECT_EQ(cells[21], Integer());
  std::vector<Integer> none;
  EXPECT_EQ(algorithm(none, 0, Integer(10)), Integer());
  std::vector<Integer> few{Integer(1), Integer(2)};
  EXPECT_EQ(algorithm(few, 5, Integer(1000)), Integer(1002)) << "the count is limited to the cells";
  // A negative count runs neither the passes nor the final fold, which leaves 0.
  EXPECT_EQ(algorithm(few, -1, Integer(10)), Integer());
}

}  // namespace
