/*
 * Runs TextBuilder values to lazy text and checks the characters, the chunks and the depth they
 * can stand. Small pieces are compared as UTF-8 bytes through one helper, which flattens the
 * chunks first.
 */
#include <gtest/gtest.h>

#include <platform/Data/Text/Lazy/Builder.hpp>

using namespace platform;

namespace {
std::string utf8(const TextBuilder& b) { return std::string(toLazyText(b).toStrict().utf8()); }
}  // namespace

TEST(TextBuilder, LeavesInOrder) {
  TextBuilder b = TextBuilder::concat({TextBuilder::singleton(U'x'), TextBuilder::fromString(U"y\u00e9"),
                                       TextBuilder::fromText(pack(U"-")), TextBuilder::decimal(-42),
                                       TextBuilder::replicateText(3, pack(U"ab")), TextBuilder::decimal(0),
                                       TextBuilder::decimal(std::numeric_limits<Int>::min())});
  // Of the two dashes the first is the text piece and the second the sign of -42. The last number
  // is the one Int whose magnitude has no positive Int.
  EXPECT_EQ(utf8(b), "xy\xc3\xa9--42ababab0-9223372036854775808");
  EXPECT_EQ(utf8(b), utf8(b));  // a builder runs again the same
  EXPECT_EQ(toStrictText(b), toLazyText(b).toStrict());
  EXPECT_EQ(utf8(TextBuilder::replicateText(0, pack(U"a"))), "");
  EXPECT_EQ(utf8(TextBuilder::replicateText(-5, pack(U"a"))), "");
  // A lone surrogate has no UTF-8 form, so U+FFFD's three bytes stand in its place.
  EXPECT_EQ(utf8(TextBuilder::singleton(Char{0xD800})), "\xef\xbf\xbd");
  EXPECT_TRUE(TextBuilder().isEmpty());
  EXPECT_EQ(utf8(Semigroup<TextBuilder>::sappend(TextBuilder::singleton(U'a'), Monoid<TextBuilder>::mempty())), "a");
}

TEST(TextBuilder, LongOutputIsChunkedAtCharacterBoundaries) {
  // 3-byte characters never split across chunks; chunks stay near the chunk size.
  TextBuilder b = TextBuilder::replicateText(5000, pack(U"\u20ac"));
  LazyText t = toLazyText(b);
  EXPECT_GT(t.chunks().size(), 2u);
  for (const Text& c : t.chunks()) {
    EXPECT_LE(c.utf8().size(), defaultTextChunkSize);
    // A size that is a multiple of 3 means no euro sign was cut at the chunk's end.
    EXPECT_EQ(c.utf8().size() % 3, 0u);
  }
  EXPECT_EQ(t.length(), 5000u);
  // Equality goes by content: many chunks equal the same text held in one.
  EXPECT_EQ(t, LazyText::fromChunks({t.toStrict()}));
  EXPECT_FALSE(t == LazyText::fromChunks({pack(U"\u20ac")}));
}

TEST(TextBuilder, DeepAppendChainsRunAndFreeWithoutRecursion) {
  TextBuilder b;
  // Each round nests the earlier builder inside a new append, 200000 levels deep, where one stack
  // frame per level could exhaust the stack.
  for (int i = 0; i < 200000; ++i) b = TextBuilder::singleton(U'a').append(b);
  EXPECT_EQ(toLazyText(b).length(), 200000u);
}
