/*
 * Checks reading values from their printed form, from plain numbers up to nested containers and
 * user-defined shapes. read wants exactly one parse of the whole input and throws an ErrorCall
 * otherwise, readMaybe gives an empty optional when nothing parses, and reads hands back each
 * value with the text left over. A type joins in through a Read specialisation whose readPrec
 * depends on the surrounding precedence, and the readprec helpers build such readers for
 * constructors, records and infix operators.
 */
#include <gtest/gtest.h>

#include <platform/Text/Read.hpp>

using namespace platform;

namespace {

// Turns the outcome into text, so a read that unexpectedly succeeds shows up as "<no error>" in
// the failed comparison.
template <class T>
String messageOf(std::u32string_view s) {
  try {
    (void)read<T>(s);
  } catch (const ErrorCall& e) {
    return e.message();
  }
  return U"<no error>";
}

TEST(Read, WholeInputWithSurroundingSpaceAndTheTwoFailures) {
  EXPECT_EQ(read<Int>(U"  42 \n"), 42);
  EXPECT_EQ(messageOf<Int>(U"42 x"), U"Prelude.read: no parse");
  EXPECT_EQ(messageOf<Int>(U""), U"Prelude.read: no parse");
  EXPECT_EQ(messageOf<Int>(U"4.5"), U"Prelude.read: no parse");
  EXPECT_FALSE(readMaybe<bool>(U"true").has_value());
  // reads keeps the unread rest
  auto r = reads<Int>(U"12 rest");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, 12);
  EXPECT_EQ(r[0].second, U" rest");
}

// A reader with two parses of the same text gives the ambiguous-parse message.
struct Twice {
  Int v;
};
}  // namespace
// A specialisation has to be declared in a namespace that encloses the template, so the unnamed
// namespace closes above and opens again below.
template <>
struct platform::Read<Twice> : platform::ReadDefaults<Twice> {
  static ReadPrec<Twice> readPrec() {
    auto one = Read<Int>::readPrec().map([](Int v) { return Twice{v}; });
    // Both branches accept "1" and end at the same place, which leaves two complete parses.
    return readprec::alt(one, one);
  }
};
namespace {
TEST(Read, AmbiguousParse) { EXPECT_EQ(messageOf<Twice>(U"1"), U"Prelude.read: ambiguous parse"); }

TEST(Read, NumbersNegativesParenthesesAndBases) {
  EXPECT_EQ(read<Int>(U"-5"), -5);
  EXPECT_EQ(read<Int>(U"(-5)"), -5);
  EXPECT_EQ(read<Int>(U" ( ( 7 ) ) "), 7);
  EXPECT_EQ(read<Int>(U"- 5"), -5);
  EXPECT_EQ(read<Int>(U"0x1f"), 31);
  EXPECT_EQ(read<Int>(U"0o17"), 15);
  EXPECT_EQ(read<std::int8_t>(U"200"), static_cast<std::int8_t>(-56));  // wraps
  // The magnitude 2^63 alone does not fit Int, yet together with its sign it must read exactly.
  EXPECT_EQ(read<Int>(U"-9223372036854775808"), std::numeric_limits<Int>::min());
  EXPECT_EQ(read<Word>(U"18446744073709551615"), std::numeric_limits<Word>::max());
  EXPECT_EQ(read<double>(U"1e3"), 1000.0);
  EXPECT_EQ(read<double>(U"5"), 5.0);
  EXPECT_EQ(read<double>(U"-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(messageOf<Int>(U"((5)"), U"Prelude.read: no parse");
  EXPECT_EQ(read<Integer>(U"-123456789012345678901234567890").toDecimal(), "-123456789012345678901234567890");
  // Thirty-two hexadecimal f digits are 2^128 - 1.
  EXPECT_EQ(read<Integer>(U"0xffffffffffffffffffffffffffffffff").toDecimal(),
            "340282366920938463463374607431768211455");
  EXPECT_EQ(read<Rational>(U"(-3) % 6"), Rational(Integer(-1), Integer(2)));
  // a minus sign is read at every precedence, so the bare negative numerator reads too
  EXPECT_EQ(read<Rational>(U"-3 % 6"), Rational(Integer(-1), Integer(2)));
  EXPECT_FALSE(readMaybe<Rational>(U"1 % 2 % 3").has_value());
  EXPECT_EQ(read<Pico>(U"1.5").units().toDecimal(), "1500000000000");
  EXPECT_EQ(read<Pico>(U"0.0000000000019").units().toDecimal(), "1");  // extra digits dropped
  EXPECT_EQ(read<Pico>(U"-2").units().toDecimal(), "-2000000000000");
  EXPECT_FALSE(readMaybe<Pico>(U"1e3").has_value());
  EXPECT_THROW((void)read<Natural>(U"-1"), ErrorCall);  // no reading, as for any input
}

TEST(Read, PrintedFormsReadBack) {
  using Nested = std::vector<std::pair<std::optional<Int>, Either<String, std::tuple<bool, Ordering, Char>>>>;
  // The string literal is split so that the C++ escape \x80 doesn't swallow the 1. The printed
  // form meets the same problem with \128 followed by 1, and puts \& between them to end the
  // number.
  Nested value{{std::optional<Int>(-3), Either<String, std::tuple<bool, Ordering, Char>>::left(U"x\"\\\x80" U"1")},
               {std::nullopt, Either<String, std::tuple<bool, Ordering, Char>>::right({true, Ordering::LT, U'\''})}};
  const String text = show(value);
  EXPECT_EQ(toUtf8(text), "[(Just (-3),Left \"x\\\"\\\\\\128\\&1\"),(Nothing,Right (True,LT,'\\''))]");
  EXPECT_TRUE(read<Nested>(text) == value);
  EXPECT_EQ(read<std::optional<std::optional<Int>>>(U"Just (Just (-4))"), std::optional<std::optional<Int>>(-4));
  // A constructor argument is read at a higher precedence than the application, so the inner Just
  // needs its parentheses.
  EXPECT_FALSE(readMaybe<std::optional<std::optional<Int>>>(U"Just Just 4").has_value());
  EXPECT_EQ(read<Unit>(U" ( ) "), Unit{});
  EXPECT_EQ(read<std::vector<Char>>(U"['a','b']"), (std::vector<Char>{U'a', U'b'}));
  // A String reads from list syntax as well as from a quoted literal.
  EXPECT_EQ(read<String>(U"['a','b']"), U"ab");
  EXPECT_EQ(read<std::tuple<>>(U"()"), std::tuple<>{});
  EXPECT_EQ(read<std::vector<Int>>(U" [ 1 , 2 ] "), (std::vector<Int>{1, 2}));
  EXPECT_FALSE(readMaybe<std::vector<Int>>(U"[1,]").has_value());
  EXPECT_EQ(Read<Int>::readList(U"[1,2] x").at(0).second, U" x");
}

struct Point {
  Int x;
  Int y;
  friend bool operator==(const Point&, const Point&) = default;
};

TEST(Read, ConstructorRecordAndInfixHelpers) {
  auto make = [](Int x, Int y) { return Point{x, y}; };
  auto con = readprec::constructor("Point", make, Read<Int>::readPrec(), Read<Int>::readPrec());
  EXPECT_EQ(completeReadings(con, U"Point 1 (-2)").size(), 1u);
  EXPECT_EQ(completeReadings(con, U"Point 1 -2").size(), 1u);  // minus accepted at every precedence
  // Applying a constructor binds at 10, so where 11 is asked for only the form in parentheses
  // reads. Record syntax binds one tighter: below it still reads at 11 and stops at 12.
  EXPECT_TRUE(con.at(11).parse(U"Point 1 2").empty());
  EXPECT_EQ(con.at(11).parse(U"(Point 1 2)").size(), 1u);
  auto rec = readprec::record("P", make, readprec::field<Int>("x"), readprec::field<Int>("y"));
  auto ok = completeReadings(rec, U" P{x= -1 , y = (2)}");
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0], (Point{-1, 2}));
  EXPECT_TRUE(completeReadings(rec, U"P{x=-1,y=2}").empty());  // "=-" is one symbol
  // Fields are required in their declared order, and on the next line a missing one fails too.
  EXPECT_TRUE(completeReadings(rec, U"P {y = 2, x = 1}").empty());
  EXPECT_TRUE(completeReadings(rec, U"P {x = 1}").empty());
  EXPECT_EQ(rec.at(11).parse(U"P {x = 1, y = 2}").size(), 1u);
  EXPECT_TRUE(rec.at(12).parse(U"P {x = 1, y = 2}").empty());
  auto inf = readprec::infix(":+", 6, make, Read<Int>::readPrec(), Read<Int>::readPrec());
  EXPECT_EQ(completeReadings(inf, U"1 :+ 2").at(0), (Point{1, 2}));
  auto fl = readprec::fromList([](const std::vector<Int>& v) { return v.size(); }, Read<Int>::readPrec());
  EXPECT_EQ(completeReadings(fl, U"fromList [1,2,3]").at(0), 3u);
}

// The deep text is balanced and would mean 1, so only a limit on nesting can turn it down. That
// limit must lie above 50, since the shallow text has to read.
TEST(Read, DeepParenthesesGiveNoParseInsteadOfExhaustingTheStack) {
  String deep(100000, U'(');
  deep += U"1";
  deep += String(100000, U')');
  EXPECT_FALSE(readMaybe<Int>(deep).has_value());
  String shallow(50, U'(');
  shallow += U"1" + String(50, U')');
  EXPECT_EQ(read<Int>(shallow), 1);
}

}  // namespace
