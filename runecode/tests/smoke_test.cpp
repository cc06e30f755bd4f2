/*
 * Builds a view over each of the three representations and runs one cheap operation or more on it,
 * with a small strict and a generic check beside them.
 */
#include <gtest/gtest.h>
#include <runecode/Data/String/UTF8.hpp>
TEST(Smoke, Builds) {
  EXPECT_EQ(runecode::strict::length(platform::ByteString::pack("ab")), 2);
  runecode::UTF8<platform::ByteString> a = U"ab", b = U"\u00e9";
  // Bytes decide the order: 61 comes before C3.
  EXPECT_LT(a, b);
  EXPECT_EQ(platform::show(a), U"\"ab\"");
  runecode::UTF8<platform::List<platform::Word8>> l = U"x\ny";
  EXPECT_EQ(runecode::view::lines(l).length(), 2);
  runecode::UTF8<platform::LazyByteString> z = U"x\ny";
  EXPECT_EQ(runecode::view::length(z), 3);
  EXPECT_TRUE(platform::Ord<runecode::UTF8<platform::ByteString>>::lt(a, b));
  EXPECT_EQ(runecode::generic::foldr([](platform::Char c, const platform::Lazy<int>& r) { return int(c) + r.force(); }, 0, l.rep()), 'x' + '\n' + 'y');
}
