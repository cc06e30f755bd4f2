/*
 * Checks the bytes that characters, strings and texts turn into, as UTF-8 and in the 8-bit form,
 * and how much free space they ask for. Golden values go through the single-character, write,
 * string and text forms, while firstSignal stops a builder at its first signal to show the space
 * rule.
 */
#include <gtest/gtest.h>

#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>
#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Char/Utf8.hpp>
#include <quillbuf/Quill/ByteString/Builder/Char8.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

TEST(CharUtf8, GoldenBytes) {
  const std::pair<Char, std::vector<Word8>> cases[] = {
      {U'A', V({0x41})},
      {0x7F, V({0x7F})},
      {0x80, V({0xC2, 0x80})},
      {0xE9, V({0xC3, 0xA9})},
      {0x7FF, V({0xDF, 0xBF})},
      {0x800, V({0xE0, 0xA0, 0x80})},
      {0x20AC, V({0xE2, 0x82, 0xAC})},
      {0xD800, V({0xED, 0xA0, 0x80})},
      {0xFFFF, V({0xEF, 0xBF, 0xBF})},
      {0x10000, V({0xF0, 0x90, 0x80, 0x80})},
      {0x1F600, V({0xF0, 0x9F, 0x98, 0x80})},
      {0x10FFFF, V({0xF4, 0x8F, 0xBF, 0xBF})},
  };
  // Two sets are kept: `all` includes 0xD800 for the string form, `scalars` omits it for the text
  // form.
  String all, scalars;  // a text cannot hold the surrogate
  std::vector<Word8> expect, expectScalars;
  for (const auto& [c, b] : cases) {
    EXPECT_EQ(bytesOf(utf8::fromChar(c)), b) << static_cast<unsigned>(c);
    // The bound is the longest encoding, 4, even for U'A'; the finished string still has only the
    // bytes written.
    EXPECT_EQ(utf8::writeChar(c).bound, 4);
    EXPECT_EQ(bytesOf(writeToByteString(utf8::writeChar(c))), b);
    all.push_back(c);
    expect.insert(expect.end(), b.begin(), b.end());
    if (c != 0xD800) {
      scalars.push_back(c);
      expectScalars.insert(expectScalars.end(), b.begin(), b.end());
    }
  }
  EXPECT_EQ(bytesTiny(utf8::fromString(all)), expect);
  EXPECT_EQ(bytesOf(utf8::fromText(platform::pack(scalars))), expectScalars);
  EXPECT_EQ(bytesTiny(utf8::fromLazyText(platform::LazyText::fromChunks({platform::pack(U"\u00e9"), platform::pack(U"x")}))),
            V({0xC3, 0xA9, 0x78}));
}

TEST(CharUtf8, EveryCharacterNeedsFourFreeBytes) {
  auto f = firstSignal(utf8::fromString(U"a"), 3);
  ASSERT_EQ(f.sig.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(f.sig.minSize, 4u);
  EXPECT_EQ(f.written(), 0u);
  auto g = firstSignal(utf8::fromString(U"abcd"), 6);
  ASSERT_EQ(g.sig.kind, BuildSignal::Kind::BufferFull);
  // With 6 bytes free, a, b and c start with 6, 5 and 4 left. Then 3 remain, so d waits although
  // it needs one byte.
  EXPECT_EQ(g.bytes(), S("abc"));
  auto e = firstSignal(utf8::fromString(U""), 0);
  EXPECT_EQ(e.sig.kind, BuildSignal::Kind::Done);
}

TEST(Char8, LowEightBits) {
  EXPECT_EQ(bytesOf(char8::fromChar(0xE9)), V({0xE9}));
  // Only the low byte is kept: 0x20AC becomes 0xAC.
  EXPECT_EQ(bytesOf(char8::fromChar(0x20AC)), V({0xAC}));
  EXPECT_EQ(char8::writeChar(0x20AC).bound, 1);
  EXPECT_EQ(bytesTiny(char8::fromString(U"h\u00e9llo world")), V({'h', 0xE9, 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}));
  EXPECT_EQ(bytesOf(char8::fromText(platform::pack(U"\u00e9\u20ac"))), V({0xE9, 0xAC}));
  auto f = firstSignal(char8::fromString(U"ab"), 1);
  ASSERT_EQ(f.sig.kind, BuildSignal::Kind::BufferFull);
  // A character here needs just one free byte, so the range is filled to its end.
  EXPECT_EQ(f.sig.minSize, 1u);
  EXPECT_EQ(f.bytes(), S("a"));
}

TEST(CharOutput, PrintedForms) {
  EXPECT_EQ(bytesOf(utf8::fromShow(platform::Integer(-12))), V({0x2D, 0x31, 0x32}));
  EXPECT_EQ(bytesOf(char8::fromShow(platform::Integer(-12))), S("-12"));
}

}  // namespace
