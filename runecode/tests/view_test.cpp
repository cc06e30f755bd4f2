// The UTF-8 view type: wrapping, byte and character operations, comparison, literals and
// printing.
#include <gtest/gtest.h>

#include <runecode/Data/String/UTF8.hpp>

#include "support.hpp"

using namespace rtest;
namespace V = runecode::view;
using runecode::UTF8;

namespace {

using StrictView = UTF8<ByteString>;

// Wraps arbitrary bytes, malformed ones included, which a character literal could not produce.
StrictView viewHex(const char* bytes) { return V::fromRep(bsHex(bytes)); }

TEST(View, WrapsWithoutCopying) {
  ByteString b = bsHex("C3 A9");
  StrictView v = V::Str(b);
  // Equal data pointers show that both wrappers share the buffer of b.
  EXPECT_EQ(V::toRep(v).data(), b.data());
  EXPECT_EQ(V::toRep(V::fromRep(b)).data(), b.data());
  // The view may hold nothing beyond its representation; an added field would break this.
  static_assert(sizeof(StrictView) == sizeof(ByteString));
}

TEST(View, ByteOperationsMayCutACharacter) {
  StrictView v = viewHex("C3 A9");
  StrictView first = V::byteTake(1, v);
  EXPECT_EQ(bytesOf(V::toRep(first)), hex("C3"));
  // C3 is a lead byte without its continuation, so the cut view reads as one U+FFFD and still has
  // length 1.
  EXPECT_EQ(str(V::toString(first)), U"\uFFFD");
  EXPECT_EQ(V::length(first), 1);
  EXPECT_EQ(bytesOf(V::toRep(V::byteDrop(1, v))), hex("A9"));
  auto [a, b] = V::byteSplitAt(1, v);
  EXPECT_EQ(bytesOf(V::toRep(a)), hex("C3"));
  EXPECT_EQ(bytesOf(V::toRep(b)), hex("A9"));
  EXPECT_EQ(bytesOf(V::toRep(V::take(1, v))), hex("C3 A9"));  // one character: the whole view
  // Dropping 5 of 2 bytes is allowed and leaves an empty view.
  EXPECT_TRUE(V::null(V::byteDrop(5, v)));
  EXPECT_FALSE(V::null(v));
}

TEST(View, CharacterOperationsOnEachRepresentation) {
  // The same text in each representation: six characters in seven bytes, since U+00E9 takes two.
  UTF8<List<Word8>> l = U"ab\u00E9\ncd";
  UTF8<LazyByteString> z = U"ab\u00E9\ncd";
  StrictView s = U"ab\u00E9\ncd";
  EXPECT_EQ(V::length(l), 6);
  EXPECT_EQ(V::length(z), 6);
  EXPECT_EQ(V::length(s), 6);
  EXPECT_EQ(bytesOf(V::toRep(V::drop(2, l))), hex("C3 A9 0A 63 64"));
  auto [a, b] = V::span([](Char c) { return c < 0x80; }, z);
  EXPECT_EQ(bytesOf(V::toRep(a)), hex("61 62"));
  EXPECT_EQ(bytesOf(V::toRep(b)), hex("C3 A9 0A 63 64"));
  auto [c, d] = V::break_([](Char c) { return c == '\n'; }, s);
  EXPECT_EQ(str(V::toString(c)), U"ab\u00E9");
  EXPECT_EQ(str(V::toString(d)), U"\ncd");
  EXPECT_EQ(V::lines(s).length(), 2);
  EXPECT_EQ(bytesOf(V::toRep(V::linesPrime(l).head())), hex("61 62 C3 A9 0A"));
  auto u = V::uncons(V::drop(2, s));
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->first, 0xE9u);
  EXPECT_EQ(str(V::toString(u->second)), U"\ncd");
  // decode pairs the character with the number of bytes it used, here 1, and removes nothing.
  EXPECT_EQ(V::decode(s), (std::optional<std::pair<Char, platform::Int>>({'a', 1})));
  EXPECT_EQ(V::foldl([](int n, Char) { return n + 1; }, 0, z), 6);
  EXPECT_EQ(V::foldr([](Char c, const platform::Lazy<Char>&) { return c; }, Char(0), l), U'a');
  EXPECT_EQ(str(V::toString(V::fromString<ByteString>(chars(U"x\u20AC")))), U"x\u20AC");
}

TEST(View, EqualityAndOrderAreThoseOfTheBytes) {
  EXPECT_NE(viewHex("C0 80"), viewHex("C1 80"));  // both read as two U+FFFD
  EXPECT_EQ(str(V::toString(viewHex("C0 80"))), str(V::toString(viewHex("C1 80"))));
  StrictView e = U"\u00E9";
  // U+00E9 starts with C3, which ranks above 7A only if bytes compare as unsigned.
  EXPECT_GT(e, viewHex("7A"));
  EXPECT_LT(viewHex("61"), viewHex("61 00"));
  EXPECT_TRUE(platform::Ord<StrictView>::lt(viewHex("7A"), e));
  const StrictView x = viewHex("61"), y = viewHex("61");
  // x and y are equal but distinct objects, and max returns a reference, so the address reveals
  // which one a tie selects. The view has to pick the same side as ByteString does for the wrapped
  // values.
  EXPECT_EQ(&platform::Ord<StrictView>::max(x, y), &platform::Ord<ByteString>::max(x.rep(), y.rep()) == &x.rep() ? &x : &y);
  UTF8<LazyByteString> z1 = V::fromRep(lazyHex("61 | 62")), z2 = V::fromRep(lazyHex("61 62"));
  // Chunk boundaries do not take part in equality: 61 | 62 equals 61 62.
  EXPECT_EQ(z1, z2);
  UTF8<List<Word8>> l1 = U"ab", l2 = U"ac";
  EXPECT_LT(l1, l2);
  EXPECT_TRUE(platform::Eq<UTF8<List<Word8>>>::ne(l1, l2));
}

TEST(View, PrintsAsTheStringLiteralOfItsCharacters) {
  EXPECT_EQ(platform::show(viewHex("61 62")), U"\"ab\"");
  EXPECT_EQ(platform::show(V::fromRep(ByteString())), U"\"\"");
  // Printing goes through the decoded characters, so FF and a genuine U+FFFD look alike, although
  // their bytes differ.
  EXPECT_EQ(platform::show(viewHex("FF")), platform::show(viewHex("EF BF BD")));
  EXPECT_EQ(platform::show(viewHex("FF")), platform::show(String(U"\uFFFD")));
  String out;
  platform::Show<StrictView>::showsPrec(11, viewHex("61"), out);
  EXPECT_EQ(out, U"\"a\"");  // precedence is ignored
  std::vector<StrictView> two = {U"a", U"b"};
  EXPECT_EQ(platform::show(two), U"[\"a\",\"b\"]");
  UTF8<LazyByteString> quoted = U"say \"hi\"\\";
  // Quotes and the backslash must be escaped just as for a plain String, which serves as the
  // reference.
  EXPECT_EQ(platform::show(quoted), platform::show(String(U"say \"hi\"\\")));
}

}  // namespace
