/*
 * Values are turned into text with show and compared with the exact expected form, and strings and
 * doubles are also read back to prove that nothing was lost. The precedence passed to showsPrec
 * decides on parentheses, so the same value is often printed at two levels to find the switch.
 * Later tests call the helpers for constructors, records, infix operators and fromList directly.
 * The end of the file gives a type of its own a Show instance and streams it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace {

struct StringCase {
  String value;
  const char* printed;
};

TEST(ShowString, EveryEscapeOfTheQuotedForm) {
  // The NUL row passes a length because a plain literal would end at the zero. Some literals are
  // written in two pieces since C++ would otherwise take the following 1 or a into the hex escape.
  // In the output \& appears only where needed: after \200 before a digit but not before a, and
  // after \SO before H but not before I.
  const StringCase cases[] = {
      {U"", "\"\""},
      {U"abc", "\"abc\""},
      {U"\"\\", "\"\\\"\\\\\""},
      {U"'", "\"'\""},
      {String(U"\x00", 1), "\"\\NUL\""},
      {U"\x01\x02\x03\x04\x05\x06", "\"\\SOH\\STX\\ETX\\EOT\\ENQ\\ACK\""},
      {U"\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\""},
      {U"\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17", "\"\\SO\\SI\\DLE\\DC1\\DC2\\DC3\\DC4\\NAK\\SYN\\ETB\""},
      {U"\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f", "\"\\CAN\\EM\\SUB\\ESC\\FS\\GS\\RS\\US\""},
      {U"\x7f", "\"\\DEL\""},
      {U"\xc8" U"1", "\"\\200\\&1\""},
      {U"\xc8" U"a", "\"\\200a\""},
      {U"\x0e" U"H", "\"\\SO\\&H\""},
      {U"\x0e" U"I", "\"\\SOI\""},
      {U"\xd800", "\"\\55296\""},
      {U"\x10ffff", "\"\\1114111\""},
      {U"\xe9t\xe9", "\"\\233t\\233\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(showUtf8(c.value), c.printed);
    // Reading the printed form must give back the same string, including the lone surrogate and
    // the zero character.
    EXPECT_EQ(read<String>(show(c.value)), c.value);
  }
}

TEST(ShowChar, QuotesAndEscapes) {
  EXPECT_EQ(showUtf8(Char(U'a')), "'a'");
  // The single quote is escaped inside a character but the double quote is not; in strings it is
  // the other way round.
  EXPECT_EQ(showUtf8(Char(U'\'')), "'\\''");
  EXPECT_EQ(showUtf8(Char(U'"')), "'\"'");
  EXPECT_EQ(showUtf8(Char(0)), "'\\NUL'");
  EXPECT_EQ(showUtf8(Char(0xe9)), "'\\233'");
  // A vector of characters prints as a quoted string, not as a bracketed list.
  EXPECT_EQ(showUtf8(std::vector<Char>{U'a', U'"'}), "\"a\\\"\"");
}

struct FloatCase {
  double value;
  const char* printed;
};

TEST(ShowDouble, ShortestDigitsAndTheSwitchingPoints) {
  // Plain notation is used from 0.1 up to but not including 10 million, and exponent form outside
  // that range. So 9999999.0 stays plain while 1.0e7 does not, and 0.01 becomes 1.0e-2.
  const FloatCase cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.09999999999999999, "9.999999999999999e-2"},
      {0.01, "1.0e-2"},
      {1.0, "1.0"},
      {1.5, "1.5"},
      {1234567.0, "1234567.0"},
      {9999999.0, "9999999.0"},
      {1.0e7, "1.0e7"},
      {12345678.9, "1.23456789e7"},
      {1.0e22, "1.0e22"},
      {5.0e-324, "5.0e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {100.0, "100.0"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(showUtf8(c.value), c.printed);
    const double back = read<double>(show(c.value));
    EXPECT_EQ(back, c.value);
    // Needed because -0.0 and 0.0 compare equal, so the check above would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
  // NaN is kept out of the table because it is not equal to itself.
  EXPECT_EQ(showUtf8(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_TRUE(std::isnan(read<double>(U"NaN")));
  // The digits are the shortest for a float; widened to double first, the value would need many
  // more.
  EXPECT_EQ(showUtf8(0.1f), "0.1");
  EXPECT_EQ(showUtf8(16777216.0f), "1.6777216e7");
}

TEST(ShowDouble, RandomValuesReadBackExactly) {
  // A fixed seed repeats the same values at every run, and it is printed with the text on failure.
  const unsigned seed = 20240611;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 2000; ++i) {
    // Random bit patterns spread over all exponents, so very small and very large values are met
    // as often as ordinary ones.
    std::uint64_t bits = gen();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // A NaN would fail the equality below even if it were read back correctly.
    if (std::isnan(x)) continue;
    const String s = show(x);
    ASSERT_EQ(read<double>(s), x) << "seed " << seed << " text " << toUtf8(s);
  }
}

TEST(ShowNumbers, NegativesAreParenthesisedAboveSix) {
  String out;
  showsPrec(6, Int(-5), out);
  EXPECT_EQ(out, U"-5");
  // showsPrec appends to its output, so the text has to be cleared between checks.
  out.clear();
  showsPrec(7, Int(-5), out);
  EXPECT_EQ(out, U"(-5)");
  out.clear();
  showsPrec(7, -2.5, out);
  EXPECT_EQ(out, U"(-2.5)");
  out.clear();
  // NaN has no minus sign to protect and stays bare even at the highest level used.
  showsPrec(11, std::numeric_limits<double>::quiet_NaN(), out);
  EXPECT_EQ(out, U"NaN");
  EXPECT_EQ(showUtf8(std::numeric_limits<Int>::min()), "-9223372036854775808");
  EXPECT_EQ(showUtf8(std::numeric_limits<Word>::max()), "18446744073709551615");
  EXPECT_EQ(showUtf8(std::optional<Int>(-3)), "Just (-3)");
  EXPECT_EQ(showUtf8(std::optional<std::optional<Int>>(std::optional<Int>(4))), "Just (Just 4)");
  EXPECT_EQ(showUtf8(Integer::parseDecimal("-123456789012345678901234567890").value()),
            "-123456789012345678901234567890");
  out.clear();
  showsPrec(7, Integer::parseDecimal("-123456789012345678901234567890").value(), out);
  EXPECT_EQ(toUtf8(out), "(-123456789012345678901234567890)");
  // The fraction is reduced first, from -3/6 to -1/2, and the negative numerator is parenthesised
  // as an operand of %.
  EXPECT_EQ(showUtf8(Rational(Integer(-3), Integer(6))), "(-1) % 2");
  EXPECT_EQ(showUtf8(std::optional<Rational>(Rational(1, 2))), "Just (1 % 2)");
  // One unit is the twelfth decimal place, so 1500000000000 units are 1.5, and all twelve places
  // are printed.
  EXPECT_EQ(showUtf8(Pico::fromUnits(Integer(1500000000000))), "1.500000000000");
  EXPECT_EQ(showUtf8(std::optional<Pico>(Pico::fromUnits(Integer(-1)))), "Just (-0.000000000001)");
}

TEST(ShowForms, ListsTuplesSumsAndUnit) {
  // List and tuple items are already delimited, so negatives stay bare there, while the argument
  // of Left or Just is parenthesised.
  EXPECT_EQ(showUtf8(std::vector<Int>{1, -2, 3}), "[1,-2,3]");
  EXPECT_EQ(showUtf8(std::vector<Int>{}), "[]");
  EXPECT_EQ(showUtf8(std::pair<Int, bool>(-1, true)), "(-1,True)");
  EXPECT_EQ(showUtf8(std::tuple<Int, String, Ordering>(1, U"x", Ordering::GT)), "(1,\"x\",GT)");
  EXPECT_EQ(showUtf8(Unit{}), "()");
  EXPECT_EQ(showUtf8(Either<Int, String>::left(-1)), "Left (-1)");
  EXPECT_EQ(showUtf8(std::optional<Either<Int, bool>>(Either<Int, bool>::right(false))), "Just (Right False)");
  EXPECT_EQ(showUtf8(std::vector<String>{U"a", U"b"}), "[\"a\",\"b\"]");
}

TEST(ShowForms, ConstructorRecordInfixAndFromListHelpers) {
  String out;
  showConstructor(11, out, "MkPair", Int(1), Int(-2));
  EXPECT_EQ(out, U"(MkPair 1 (-2))");
  out.clear();
  // Without arguments there is nothing to group, so even level 11 adds no parentheses.
  showConstructor(11, out, "Nullary");
  EXPECT_EQ(out, U"Nullary");
  out.clear();
  // Field values stand after an equals sign and print bare, so -5 has no parentheses. The record
  // as a whole is wrapped from level 11 on, as the next case shows.
  showRecord(10, out, "MkSystemTime", field("systemSeconds", Int(-5)), field("systemNanoseconds", Int(7)));
  EXPECT_EQ(out, U"MkSystemTime {systemSeconds = -5, systemNanoseconds = 7}");
  out.clear();
  showRecord(11, out, "R", field("a", Int(1)));
  EXPECT_EQ(out, U"(R {a = 1})");
  out.clear();
  // The operator binds at 5, so a context of 6 needs parentheses and one of 5 does not.
  showInfix(6, out, Int(1), ":|", Fixity{Associativity::RightAssociative, 5}, std::vector<Int>{2});
  EXPECT_EQ(out, U"(1 :| [2])");
  out.clear();
  showInfix(5, out, Int(-1), ":|", Fixity{Associativity::RightAssociative, 5}, std::vector<Int>{});
  EXPECT_EQ(out, U"-1 :| []");  // operands at 6: a negative stays bare
  out.clear();
  showFromList(11, out, std::vector<std::pair<Int, Char>>{{1, U'a'}});
  EXPECT_EQ(out, U"(fromList [(1,'a')])");
}

}  // namespace

namespace demo {
struct Celsius {
  Int degrees;
};
}  // namespace demo
// Stands outside demo because a specialisation must be declared in a namespace enclosing platform.
template <>
struct platform::Show<demo::Celsius> : platform::ShowDefaults<demo::Celsius> {
  // Passing d on lets a Celsius be parenthesised when it is itself an argument.
  static void showsPrec(int d, const demo::Celsius& c, String& out) { showConstructor(d, out, "Celsius", c.degrees); }
};
namespace demo {
// Placed in the namespace of the type so that argument-dependent lookup finds the stream operator
// from other namespaces.
PLATFORM_SHOW_STREAM(Celsius);
}  // namespace demo

namespace {
TEST(ShowStream, OptInStreamPrintsUtf8) {
  std::ostringstream os;
  os << demo::Celsius{-4};
  // The value as a whole is printed without parentheses, but its negative argument still gets
  // them.
  EXPECT_EQ(os.str(), "Celsius (-4)");
}
}  // namespace
