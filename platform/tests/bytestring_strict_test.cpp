/*
 * Checks strict and short byte strings and the raw byte arrays, looking at storage as well as
 * contents. Comparing data addresses tells slices that share a block from operations that must
 * copy. Partial operations are run through a helper that turns the raised error into text, so
 * exact messages can be compared. Ordering and printing are tried on bytes above 0x7F and on
 * escapes that could merge with the next character. The array tests reuse the same cells under
 * several element types, so the order of the writes matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace {

ByteString bs(std::string_view s) { return ByteString::pack(s); }
std::string str(const ByteString& b) { return b.toStdString(); }
// Prints at precedence 11, the level of a function argument; a quoted string needs no parentheses
// even there.
std::string shown(const ByteString& b) {
  String out;
  b.showsPrec(11, out);
  return toUtf8(out);
}
// Only ErrorCall is caught, so another exception type still fails the test. When nothing is
// raised, the marker text can't match an expected message.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return toUtf8(e.message());
  }
  return "<no error>";
}

TEST(ByteStringSlicing, SharesTheBlockAndNeverCopies) {
  ByteString whole = bs("hello, world");
  // A raw pointer that owns nothing; it stays usable here because whole keeps the block alive to
  // the end of the test.
  const Word8* base = whole.data();
  auto [l, r] = whole.splitAt(5);
  EXPECT_EQ(l.data(), base);
  EXPECT_EQ(r.data(), base + 5);
  EXPECT_EQ(whole.drop(7).take(3).data(), base + 7);
  EXPECT_EQ(whole.tail().data(), base + 1);
  EXPECT_EQ(whole.init().data(), base);
  auto [a, b] = whole.break_([](Word8 c) { return c == ','; });
  EXPECT_EQ(str(a), "hello");
  EXPECT_EQ(b.data(), base + 5);
  EXPECT_EQ(whole.block().get(), r.block().get());
  // A slice outlives its origin and keeps the bytes.
  ByteString kept;
  {
    ByteString temp = bs("temporary bytes");
    // "temporary " is 10 bytes long, so the slice starts at "bytes". When temp is destroyed, kept
    // becomes the remaining owner of the block.
    kept = temp.drop(10);
  }
  EXPECT_EQ(str(kept), "bytes");
  // copy makes a block of its own.
  ByteString c = r.copy();
  EXPECT_NE(c.data(), r.data());
  EXPECT_EQ(c, r);
}

TEST(ByteStringSlicing, CountsOutsideTheStringClampToItsEnds) {
  ByteString s = bs("abc");
  EXPECT_EQ(str(s.take(-1)), "");
  EXPECT_EQ(str(s.take(10)), "abc");
  EXPECT_EQ(str(s.drop(-5)), "abc");
  EXPECT_EQ(str(s.drop(3)), "");
  EXPECT_EQ(str(s.takeEnd(2)), "bc");
  EXPECT_EQ(str(s.dropEnd(5)), "");
  EXPECT_TRUE(s.drop(3).null());
  EXPECT_EQ(s.drop(3).block().get(), nullptr);  // empty slices hold no block
}

TEST(ByteStringOperations, SearchSplitAndTests) {
  ByteString s = bs("a/b//c");
  std::vector<std::string> pieces;
  for (const auto& p : s.split('/')) pieces.push_back(str(p));
  // Two separators in a row enclose an empty piece, which is kept. For the same reason "/" gives
  // two empty pieces, but an empty input gives none at all.
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(bs("").split('/').empty());
  EXPECT_EQ(bs("/").split('/').size(), 2u);
  EXPECT_TRUE(s.elem('c'));
  EXPECT_FALSE(s.elem('z'));
  // The separators stand at 1, 3 and 4, so the first search gives 1, the search from the end gives
  // 4 and the count is 3.
  EXPECT_EQ(s.elemIndex('/'), 1);
  EXPECT_EQ(s.elemIndexEnd('/'), 4);
  EXPECT_EQ(s.count('/'), 3);
  auto [pre, post] = bs("key=value").breakSubstring(bs("="));
  EXPECT_EQ(str(pre), "key");
  // The match stays at the front of the second part. When nothing matches, the whole input is the
  // first part.
  EXPECT_EQ(str(post), "=value");
  EXPECT_EQ(str(bs("abc").breakSubstring(bs("zz")).first), "abc");
  EXPECT_TRUE(bs("ab").isPrefixOf(bs("abc")));
  EXPECT_FALSE(bs("abc").isPrefixOf(bs("ab")));
  EXPECT_TRUE(bs("bc").isSuffixOf(bs("abc")));
  EXPECT_TRUE(bs("").isSuffixOf(bs("")));
  EXPECT_TRUE(bs("b").isInfixOf(bs("abc")));
  EXPECT_EQ(str(*bs("foo.txt").stripSuffix(bs(".txt"))), "foo");
  EXPECT_FALSE(bs("foo").stripPrefix(bs("bar")).has_value());
  auto [sp, rest] = bs("   x ").span([](Word8 c) { return c == ' '; });
  EXPECT_EQ(str(sp), "   ");
  EXPECT_EQ(str(rest), "x ");
  // Splits off the longest run at the end that satisfies the predicate, and that run is the second
  // part.
  auto [body, trail] = bs("x  ").spanEnd([](Word8 c) { return c == ' '; });
  EXPECT_EQ(str(body), "x");
  EXPECT_EQ(str(trail), "  ");
  EXPECT_EQ(str(bs("abc").dropWhileEnd([](Word8 c) { return c == 'c'; })), "ab");
}

TEST(ByteStringOperations, BuildingNewStrings) {
  EXPECT_EQ(str(bs("ab").append(bs("cd"))), "abcd");
  EXPECT_EQ(str(ByteString::concat({bs("a"), bs(""), bs("bc")})), "abc");
  ByteString one = bs("only");
  EXPECT_EQ(ByteString::concat({ByteString(), one, ByteString()}).data(), one.data());  // no copy for one part
  EXPECT_EQ(str(bs("bc").cons('a').snoc('d')), "abcd");
  EXPECT_EQ(str(ByteString::replicate(3, 'x')), "xxx");
  EXPECT_TRUE(ByteString::replicate(-1, 'x').null());
  EXPECT_EQ(str(bs("abc").reverse()), "cba");
  // Subtracting 32 turns lower-case ASCII into upper case, for example 'a' 97 into 'A' 65.
  EXPECT_EQ(str(bs("abc").map([](Word8 c) { return c - 32; })), "ABC");
  EXPECT_EQ(str(bs("a1b2").filter([](Word8 c) { return c >= 'a'; })), "ab");
  // The callback receives a writable buffer of the requested 4 bytes and fills each of them before
  // the result is used as a string.
  ByteString made = ByteString::create(4, [](Word8* p) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<Word8>('w' + i);
  });
  EXPECT_EQ(str(made), "wxyz");
  EXPECT_EQ(str(ByteString::intercalate(bs(", "), std::vector<ByteString>{bs("a"), bs("b"), bs("c")})), "a, b, c");
  EXPECT_EQ(ByteString::pack({1, 2, 3}).unpack(), (std::vector<Word8>{1, 2, 3}));
}

TEST(ByteStringOperations, PartialOperationsStopWithTheirMessages) {
  ByteString e;
  EXPECT_EQ(errorOf([&] { e.head(); }), "Data.ByteString.head: empty ByteString");
  EXPECT_EQ(errorOf([&] { e.last(); }), "Data.ByteString.last: empty ByteString");
  EXPECT_EQ(errorOf([&] { e.tail(); }), "Data.ByteString.tail: empty ByteString");
  EXPECT_EQ(errorOf([&] { e.init(); }), "Data.ByteString.init: empty ByteString");
  // The length itself is already out of range: "abc" has the positions 0 to 2. indexMaybe gives an
  // empty result for the same position instead of raising.
  EXPECT_EQ(errorOf([&] { bs("abc").index(3); }), "Data.ByteString.index: index too large: 3, length = 3");
  EXPECT_EQ(errorOf([&] { bs("abc").index(-1); }), "Data.ByteString.index: negative index: -1");
  EXPECT_EQ(bs("abc").index(2), 'c');
  EXPECT_FALSE(bs("abc").indexMaybe(3));
  EXPECT_FALSE(e.uncons());
  EXPECT_EQ(bs("ab").unsnoc()->second, 'b');
}

TEST(ByteStringOrder, ComparesBytesUnsignedAndShorterPrefixFirst) {
  struct Case {
    ByteString a, b;
    int expected;
  };
  const Case cases[] = {
      {bs("ab"), bs("abc"), -1}, {bs("abc"), bs("abd"), -1}, {bs("b"), bs("abc"), 1},
      {ByteString::pack({0x80}), ByteString::pack({0x01}), 1}, {ByteString::pack({0}), ByteString::pack({1}), -1},
      {bs(""), bs(""), 0},       {bs("same"), bs("same"), 0},
  };
  for (const auto& c : cases) {
    auto o = c.a <=> c.b;
    int got = o < 0 ? -1 : (o > 0 ? 1 : 0);
    EXPECT_EQ(got, c.expected) << str(c.a) << " vs " << str(c.b);
    // Equality is checked against the order, so the two can't disagree on a pair.
    EXPECT_EQ(c.a == c.b, c.expected == 0);
  }
}

TEST(ByteStringShow, QuotedFormWithEscapes) {
  EXPECT_EQ(shown(bs("")), "\"\"");
  EXPECT_EQ(shown(bs("a\"b\\")), "\"a\\\"b\\\\\"");
  // 0xC8 prints as decimal 200. Without the empty escape \& the digit '1' after it would be read
  // as part of the number, as \2001.
  EXPECT_EQ(shown(ByteString::pack({0xC8, 0x31})), "\"\\200\\&1\"");
  EXPECT_EQ(shown(ByteString::pack({0})), "\"\\NUL\"");
  // Byte 0x0E prints as \SO; followed directly by 'H' it would read as \SOH, which is another
  // character, so \& keeps them apart.
  EXPECT_EQ(shown(ByteString::pack({0x0E, 'H'})), "\"\\SO\\&H\"");
  EXPECT_EQ(shown(ByteString::pack({'\n', 0x7F, 0x1B})), "\"\\n\\DEL\\ESC\"");
}

TEST(ByteStringShow, EveryByteStringTypePrintsTheSameQuotedForm) {
  EXPECT_EQ(show(ByteString::pack({0xC8, 0x31})), U"\"\\200\\&1\"");
  EXPECT_EQ(show(ShortByteString::pack({0xC8, 0x31})), U"\"\\200\\&1\"");
  EXPECT_EQ(show(std::vector<ByteString>{bs("a"), bs("")}), U"[\"a\",\"\"]");
}

TEST(ShortByteString, ConversionsShareWholeBlocksAndCopySlices) {
  ShortByteString s = ShortByteString::pack(std::string_view("abcdef"));
  ByteString b = s.fromShort();
  EXPECT_EQ(b.data(), s.data());  // no copy
  // b covers the entire block, so converting back can hand over the same array. The slice below
  // starts 2 bytes in and needs an array of its own.
  EXPECT_TRUE(ShortByteString::toShort(b).sameArray(s));
  ShortByteString part = ShortByteString::toShort(b.drop(2));
  EXPECT_NE(part.data(), b.data() + 2);  // a slice is copied
  EXPECT_EQ(part.view(), "cdef");
  EXPECT_TRUE(s.take(6).sameArray(s));  // a part equal to the whole is the same array
  EXPECT_EQ(s.asBA().contents(), s.data());
}

TEST(ShortByteString, ListLikeOperations) {
  auto sb = [](std::string_view v) { return ShortByteString::pack(v); };
  ShortByteString p = sb("usr/local/bin");
  std::vector<std::string> parts;
  for (const auto& x : p.split('/')) parts.emplace_back(x.view());
  EXPECT_EQ(parts, (std::vector<std::string>{"usr", "local", "bin"}));
  // Splits after the last byte that satisfies the predicate, so the final '/' stays with the
  // directory part.
  auto [dir, file] = p.breakEnd([](Word8 c) { return c == '/'; });
  EXPECT_EQ(dir.view(), "usr/local/");
  EXPECT_EQ(file.view(), "bin");
  EXPECT_TRUE(sb("usr").isPrefixOf(p));
  EXPECT_TRUE(sb("bin").isSuffixOf(p));
  EXPECT_EQ(p.stripPrefix(sb("usr/"))->view(), "local/bin");
  EXPECT_EQ(sb("ab").append(sb("cd")).view(), "abcd");
  EXPECT_EQ(ShortByteString::concat({sb("a"), sb("b"), sb("c")}).view(), "abc");
  EXPECT_EQ(ShortByteString::replicate(2, '.').view(), "..");
  EXPECT_EQ(p.index(3), '/');
  EXPECT_TRUE(p.elem('/'));
  EXPECT_LT(sb("ab"), sb("abc"));
  EXPECT_GT(sb("b"), sb("abc"));
  EXPECT_LT(ShortByteString::pack({0}), ShortByteString::pack({1}));
  EXPECT_EQ(errorOf([&] { ShortByteString().head(); }), "Data.ByteString.Short.head: empty ShortByteString");
  EXPECT_EQ(errorOf([&] { sb("abc").index(5); }),
            "Data.ByteString.Short.index: error in array index: 5 not in range [0..3]");
  ShortByteString made = ShortByteString::create(3, [](MutableByteArray& m) {
    for (int i = 0; i < 3; ++i) m.write<std::uint8_t>(i, static_cast<std::uint8_t>('x' + i));
  });
  EXPECT_EQ(made.view(), "xyz");
}

TEST(ByteArrays, CellsFreezeThawAndIdentity) {
  MutableByteArray m = MutableByteArray::newByteArray(16);
  EXPECT_EQ(m.size(), 16);
  const unsigned char* addr = m.contents();
  m.write<std::int8_t>(0, -1);
  EXPECT_EQ(m.read<std::uint8_t>(0), 255);
  // Offsets count elements of the access type, not bytes. The low byte 0x02 comes first, so these
  // checks rely on a little-endian machine.
  m.write<std::uint16_t>(1, 0x0102);  // bytes 2..3
  EXPECT_EQ(m.read<std::uint8_t>(2), 0x02);
  EXPECT_EQ(m.read<std::uint8_t>(3), 0x01);
  // Element 1 of type double covers bytes 8 to 15. Negative zero has just its sign bit set, which
  // exposes a write that loses the exact bit pattern.
  m.write<double>(1, -0.0);
  EXPECT_EQ(m.read<std::uint64_t>(1), 0x8000000000000000ull);
  // Overwrites bytes 0 to 3, including the values written above, so those had to be read before
  // this point. 1.0f has the bit pattern 0x3F800000.
  m.write<float>(0, 1.0f);
  EXPECT_EQ(m.read<std::uint32_t>(0), 0x3F800000u);
  m.write<char32_t>(1, 0x10FFFF);
  EXPECT_EQ(m.read<char32_t>(1), 0x10FFFFu);

  // Freezing keeps the same memory, so m must not be written from here on while frozen is in use.
  ByteArray frozen = m.unsafeFreeze();
  EXPECT_EQ(frozen.contents(), addr);
  EXPECT_EQ(frozen.index<std::uint32_t>(0), 0x3F800000u);
  MutableByteArray again = frozen.unsafeThaw();
  EXPECT_TRUE(again == m);
  MutableByteArray other = MutableByteArray::newByteArray(16);
  EXPECT_FALSE(other == m);  // identity, not content
  EXPECT_EQ(errorOf([] { MutableByteArray::newByteArray(-1); }), "newByteArray: negative size");

  MutableByteArray dst = MutableByteArray::newByteArray(8);
  setByteArray(dst, 0, 8, 0xAA);
  // Bytes 0 to 3 of frozen land at 2 to 5 of dst, leaving 0xAA at 0, 1, 6 and 7. The first copied
  // byte is 0x00, the low byte of 0x3F800000, so it can't be mistaken for the fill.
  copyByteArray(frozen, 0, dst, 2, 4);
  EXPECT_EQ(dst.read<std::uint8_t>(1), 0xAA);
  EXPECT_EQ(dst.read<std::uint8_t>(2), frozen.index<std::uint8_t>(0));
  // Shifts seven bytes up by one, so the 0x00 at 2 moves to 3. A plain front-to-back byte loop
  // would read cells it had just overwritten and spread the 0xAA from byte 0 over the rest.
  copyMutableByteArray(dst, 0, dst, 1, 7);  // overlapping move
  EXPECT_EQ(dst.read<std::uint8_t>(3), frozen.index<std::uint8_t>(0));
  EXPECT_EQ(compareByteArrays(frozen, 0, frozen, 0, 16), 0);
}

}  // namespace
