/*
 * Checks a parser library that keeps alternative parses side by side instead of settling on the
 * first. parse returns a list of pairs, each a value and the position where that reading stopped,
 * shortest first, and an empty list means failure. Symmetric choice and repetition can therefore
 * give several results, and the tests add before(eof()) where only a reading of the whole input
 * should remain.
 */
#include <gtest/gtest.h>

#include <platform/Text/ParserCombinators/ReadP.hpp>

using namespace platform;
using namespace platform::readp;

namespace {

ReadP<Char> letterA() { return char_(U'a'); }

// Drops the values and keeps where each result ended.
std::vector<std::size_t> positions(const auto& results) {
  std::vector<std::size_t> out;
  for (const auto& r : results) out.push_back(r.second);
  return out;
}

TEST(ReadP, SymmetricChoiceKeepsEveryResultDuplicatesIncluded) {
  auto both = alt(letterA(), letterA());
  EXPECT_EQ(both.parse(U"a").size(), 2u);
  auto left = leftAlt(letterA(), letterA());
  EXPECT_EQ(left.parse(U"a").size(), 1u);
  // left-biased choice falls through only when the left side has no result
  auto fallback = leftAlt(char_(U'x'), letterA());
  ASSERT_EQ(fallback.parse(U"a").size(), 1u);
  EXPECT_EQ(fallback.parse(U"a")[0].first, U'a');
  // results come shortest first whatever the order of the alternatives
  auto longFirst = alt(string("ab"), string("a"));
  // Position 1 belongs to "a" and 2 to "ab", although "ab" was listed first.
  EXPECT_EQ(positions(longFirst.parse(U"abc")), (std::vector<std::size_t>{1, 2}));
}

TEST(ReadP, ManyYieldsEveryCountInOrder) {
  // Stopping after 0, 1, 2 or 3 letters gives four separate results; the b ends the repetition.
  auto r = many(letterA()).parse(U"aaab");
  ASSERT_EQ(r.size(), 4u);
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].first.size(), i);
    EXPECT_EQ(r[i].second, i);
  }
  EXPECT_EQ(many1(letterA()).parse(U"aa").size(), 2u);
  EXPECT_TRUE(many1(letterA()).parse(U"b").empty());
  // a parser that consumes nothing stops the repetition instead of looping
  EXPECT_EQ(many(pure(Char(U'z'))).parse(U"q").size(), 2u);
  // an ambiguous element multiplies: two ways per step
  EXPECT_EQ(many(alt(letterA(), letterA())).parse(U"aa").size(), 1u + 2u + 4u);
}

TEST(ReadP, MunchIsGreedyAndLinearOnLongInput) {
  String big(200000, U'a');
  auto r = munch([](Char c) { return c == U'a'; }).parse(big);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].second, big.size());
  EXPECT_TRUE(munch1([](Char c) { return c == U'b'; }).parse(big).empty());
  // many over long input runs the element once a step
  String digits(3000, U'7');
  auto m = many(satisfy([](Char c) { return c == U'7'; })).before(eof()).parse(digits);
  // The shorter counts fail at eof, leaving the one that took all 3000 digits.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].first.size(), 3000u);
}

TEST(ReadP, SequencingCountBetweenOptionAndSeparators) {
  auto ab = letterA().bind([](Char a) { return char_(U'b').map([a](Char b) { return String{a, b}; }); });
  EXPECT_EQ(ab.parse(U"abc").at(0).first, U"ab");
  EXPECT_EQ(count(3, letterA()).parse(U"aaaa").size(), 1u);
  EXPECT_TRUE(count(3, letterA()).parse(U"aa").empty());
  auto inParens = between(char_(U'('), char_(U')'), munch([](Char c) { return c != U')'; }));
  EXPECT_EQ(inParens.parse(U"(xy)").at(0).first, U"xy");
  // The default is offered beside the match, so "a" gives one result that consumes nothing and one
  // that takes the letter.
  EXPECT_EQ(option(Char(U'-'), letterA()).parse(U"a").size(), 2u);
  auto list = sepBy(letterA(), char_(U',')).before(eof());
  ASSERT_EQ(list.parse(U"a,a,a").size(), 1u);
  EXPECT_EQ(list.parse(U"a,a,a")[0].first.size(), 3u);
  EXPECT_EQ(list.parse(U"").size(), 1u);
  EXPECT_TRUE(list.parse(U"a,").empty());
  EXPECT_EQ(endBy(letterA(), char_(U';')).before(eof()).parse(U"a;a;").at(0).first.size(), 2u);
  EXPECT_EQ(manyTill(get(), string("--")).parse(U"ab--c").at(0).first, (std::vector<Char>{U'a', U'b'}));
  // gather pairs the consumed text with the parser's own value, hence first.first below.
  auto g = gather(many1(letterA())).before(eof()).parse(U"aa");
  EXPECT_EQ(g.at(0).first.first, U"aa");
  // The second argument starts the parse at position 1, so look sees only "yz".
  EXPECT_EQ(look().parse(U"xyz", 1).at(0).first, U"yz");
  EXPECT_EQ(skipSpaces().parse(U" \t\x3000x").at(0).second, 3u);
}

TEST(ReadP, ChainsAssociateAsNamed) {
  using Op = std::function<int(int, int)>;
  auto digit = satisfy([](Char c) { return c >= U'0' && c <= U'9'; }).map([](Char c) { return int(c - U'0'); });
  auto minus = char_(U'-').map([](Char) { return Op([](int a, int b) { return a - b; }); });
  auto left = chainl1(digit, minus).before(eof());
  auto right = chainr1(digit, minus).before(eof());
  EXPECT_EQ(left.parse(U"9-3-2").at(0).first, 4);
  EXPECT_EQ(right.parse(U"9-3-2").at(0).first, 8);
  EXPECT_EQ(chainl(digit, minus, 42).parse(U"").at(0).first, 42);
  // The default 42 would consume nothing and so fails at eof, leaving 7 as the first result.
  EXPECT_EQ(chainr(digit, minus, 42).before(eof()).parse(U"7").at(0).first, 7);
}

}  // namespace
