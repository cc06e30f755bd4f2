/*
 * Checks the lexer by comparing both the lexeme read and the offset where it ends, so that skipped
 * blanks and the untouched rest of the input are covered too. Malformed literals must give no
 * lexeme, and numerals, which the lexer keeps as digit text, are converted in separate checks.
 */
#include <gtest/gtest.h>

#include <platform/Text/Read/Lex.hpp>

using namespace platform;

namespace {

// No parse and several parses both count as failure, and end is written only on success.
std::optional<Lexeme> lexOne(std::u32string_view s, std::size_t* end = nullptr) {
  auto r = lex::lex().parse(s);
  if (r.size() != 1) return std::nullopt;
  if (end) *end = r[0].second;
  return r[0].first;
}

LexNumber num(int base, const char32_t* digits, std::optional<String> frac = {}, std::optional<String> ex = {}) {
  return LexNumber{base, digits, std::move(frac), std::move(ex)};
}

// The offset counts characters from the start of the input, blanks included: two blanks and the
// eight characters of foo_bar' end at 10.
struct LexCase {
  const char32_t* input;
  Lexeme expected;
  std::size_t end;
};

TEST(Lexer, EveryTokenKind) {
  // The longest match wins, so \SOH is one character, and SO followed by H needs \& between them.
  // A dot, exponent mark or base prefix without digits after it is left unread: "1." ends at 1 and
  // "0xg" reads just the 0. An exponent's plus sign is dropped, its minus sign kept.
  const LexCase cases[] = {
      {U"  foo_bar' rest", Lexeme::ident("foo_bar'"), 10},
      {U"DirectoryLink", Lexeme::ident("DirectoryLink"), 13},
      {U"_x", Lexeme::ident("_x"), 2},
      {U"\xe9t\xe9", Lexeme::ident(String(U"\xe9t\xe9")), 3},
      {U"(x", Lexeme::punc("("), 1},
      {U"`", Lexeme::punc("`"), 1},
      {U"->x", Lexeme::punc("->"), 2},
      {U"=", Lexeme::punc("="), 1},
      {U"..", Lexeme::punc(".."), 2},
      {U"-3", Lexeme::symbol("-"), 1},
      {U":|:x", Lexeme::symbol(":|:"), 3},
      {U"%", Lexeme::symbol("%"), 1},
      {U"'a'", Lexeme::character(U'a'), 3},
      {U"'\\''", Lexeme::character(U'\''), 4},
      {U"'\"'", Lexeme::character(U'"'), 3},
      {U"'\\SOH'", Lexeme::character(1), 6},
      {U"'\\SO'", Lexeme::character(14), 5},
      {U"'\\^A'", Lexeme::character(1), 5},
      {U"'\\^@'", Lexeme::character(0), 5},
      {U"'\\DEL'", Lexeme::character(127), 6},
      {U"'\\SP'", Lexeme::character(32), 5},
      {U"'\\1114111'", Lexeme::character(0x10FFFF), 10},
      {U"'\\x41'", Lexeme::character(U'A'), 6},
      {U"'\\o101'", Lexeme::character(U'A'), 7},
      {U"\"a\\&b\"", Lexeme::string(U"ab"), 6},
      {U"\"\\200\\&1\"", Lexeme::string(U"\xc8" U"1"), 9},
      {U"\"a\\   \n \\b\"", Lexeme::string(U"ab"), 11},
      {U"\"\\SO\\&H\"", Lexeme::string(U"\x0e" U"H"), 8},
      {U"\"\\SOH\"", Lexeme::string(U"\x01"), 6},
      {U"\"\\t\\\"\\\\\"", Lexeme::string(U"\t\"\\"), 8},
      {U"123", Lexeme::num(num(10, U"123")), 3},
      {U"1.5e-3x", Lexeme::num(num(10, U"1", String(U"5"), String(U"-3"))), 6},
      {U"2E+10", Lexeme::num(num(10, U"2", std::nullopt, String(U"10"))), 5},
      {U"1.", Lexeme::num(num(10, U"1")), 1},
      {U"1e", Lexeme::num(num(10, U"1")), 1},
      {U"0x1F", Lexeme::num(num(16, U"1F")), 4},
      {U"0O17", Lexeme::num(num(8, U"17")), 4},
      {U"0xg", Lexeme::num(num(10, U"0")), 1},
      {U"   ", Lexeme::endOfInput(), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    std::size_t end = 0;
    auto l = lexOne(c.input, &end);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(*l, c.expected);
    EXPECT_EQ(end, c.end);
  }
}

TEST(Lexer, MalformedLiteralsGiveNoLexeme) {
  // The largest code point is 1114111, so one more is rejected. \& stands for no character, so it
  // can't fill a character literal.
  for (const char32_t* bad : {U"'ab'", U"''", U"'''", U"'\\1114112'", U"\"abc", U"'\\q'", U"\"\\  x\"", U"'\\&'"}) {
    SCOPED_TRACE(toUtf8(bad));
    EXPECT_FALSE(lexOne(bad).has_value());
  }
}

TEST(Lexer, NumeralConversions) {
  EXPECT_EQ(lex::numberToWord(num(10, U"18446744073709551617")), 1u);  // wraps modulo 2^64
  EXPECT_EQ(lex::numberToWord(num(16, U"ff")), 255u);
  EXPECT_FALSE(lex::numberToWord(num(10, U"1", String(U"5"))).has_value());
  EXPECT_EQ(lex::numberToDouble(num(10, U"1", String(U"5"), String(U"2"))), 150.0);
  EXPECT_EQ(lex::numberToDouble(num(8, U"17")), 15.0);
  // The exponent is too large for a 64-bit integer, yet the result must go to infinity, or to zero
  // when negative.
  EXPECT_EQ(lex::numberToDouble(num(10, U"1", std::nullopt, String(U"99999999999999999999"))),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(lex::numberToDouble(num(10, U"1", std::nullopt, String(U"-99999999999999999999"))), 0.0);
  // Gives the token's source text, not its value.
  EXPECT_EQ(lex::hsLex().parse(U"  0x1F rest").at(0).first, U"0x1F");
  // Whole lexemes are compared, so "array" doesn't match the start of "arrays".
  EXPECT_EQ(lex::expect(Lexeme::ident("array")).parse(U" arrays").size(), 0u);
}

}  // namespace
