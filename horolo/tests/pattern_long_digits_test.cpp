// %-pattern parsing of long digit fields: an unpadded field at the end of the pattern keeps
// only the readings that consume the input, with the same outcomes as before.
#include <string>

#include "pattern_test_util.hpp"

namespace horolo::pattern_test {
namespace {

TEST(PatternLongDigits, AYearOfFortyThousandDigitsAtTheEndReadsOnce) {
  const std::string digits(40000, '7');
  auto d = parseTimeM<Day>(false, dl(), U"%Y", u32(digits));
  ASSERT_TRUE(d);
  EXPECT_EQ(std::get<0>(toGregorian(*d)), *platform::Integer::parseDecimal(digits));
  // the same with surrounding white space, and through each entry point
  EXPECT_TRUE(parseTimeM<Day>(true, dl(), U"%Y", u32("  " + digits + " \n")));
  EXPECT_FALSE(parseTimeM<Day>(false, dl(), U"%Y", u32(digits + " ")));
  EXPECT_EQ(parseFailure<Day>("%Y", digits + "x"), "parseTimeM: no parse of \"" + digits + "x\"");
  EXPECT_EQ(parseFailure<Day>("%-Y", digits), "<parsed>");
  EXPECT_EQ(parseFailure<Day>("%Y-%m-%d", digits + "-01-02"), "<parsed>");
}

TEST(PatternLongDigits, WholeInputReadingsKeepTheirCountsAndFallbacks) {
  // two unpadded fields side by side: every split consumes the input
  EXPECT_EQ(parseFailure<Day>("%-m%-d", "111"), "parseTimeM: multiple parses of \"111\"");
  EXPECT_EQ(parseFailure<Day>("%Y%m%d", "20240102"), "<parsed>");
  // with white space accepted, a pattern that reads nothing after the leading white space
  // is tried from the start
  EXPECT_EQ(parseFailure<Day>(" %Y", " 2024", true), "<parsed>");
  EXPECT_EQ(parseFailure<Day>("%Y", "  2024  ", true), "<parsed>");
  EXPECT_EQ(parseFailure<Day>("%Y", "", true), "parseTimeM: no parse of \"\"");
  auto both = parseTimeMultipleM<Day>(false, dl(), {{U"%Y", u32(std::string(5000, '1'))}, {U"%m", U"03"}});
  EXPECT_TRUE(both);
}

// The fuzzer's input: six unpadded fields over 84 digits have millions of complete splits;
// the drivers stop at the second, and a split that cannot finish is not walked twice.
TEST(PatternLongDigits, ManyAmbiguousFieldsNeitherExhaustMemoryNorWalkEverySplit) {
  const std::string digits = "2222900000000000000000000000000000000000000022222015218180151484";
  EXPECT_EQ(parseFailure<Month>("%-d%_d%_g%-d%_d%_m", digits),
            "parseTimeM: multiple parses of \"" + digits + "\"");
  // no split reaches the end: every state is found dead once
  const std::string many(400, '1');
  EXPECT_EQ(parseFailure<Day>("%-d%-d%-d%-d%-d%-d%-d%-mx", many),
            "parseTimeM: no parse of \"" + many + "\"");
  // one split only: each field but the last is held to its width by a literal after it
  EXPECT_EQ(parseFailure<Day>("%-d.%-m.%-Y", "1.2." + std::string(300, '3')), "<parsed>");
}

}  // namespace
}  // namespace horolo::pattern_test
