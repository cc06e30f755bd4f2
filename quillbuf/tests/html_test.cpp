/*
 * Checks HTML escaping of characters, bytes, strings and texts against a plain restatement of the
 * rule. asciiRule gives the expected output for one code below 0x80, and the first test compares
 * it with the single forms and, joined together, with the sequence forms. The later tests cover
 * codes above that range, long input through tiny buffers and the free space demanded before input
 * is consumed.
 */
#include <gtest/gtest.h>

#include <platform/Numeric/Integer.hpp>
#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Html/Utf8.hpp>
#include <quillbuf/Quill/ByteString/Builder/Html/Word.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

// The escaping of every code below 0x80 by the character rule.
std::vector<Word8> asciiRule(unsigned c) {
  switch (c) {
    case '<': return S("&lt;");
    case '>': return S("&gt;");
    case '&': return S("&amp;");
    case '"': return S("&quot;");
    case '\'': return S("&#39;");
    case 9:
    case 10:
    case 13: return V({static_cast<int>(c)});
    // Control codes other than tab, line feed and carriage return, as well as 0x7F, vanish: 0x01
    // gives no bytes, while 0x41 gives itself.
    default: return c < 0x20 || c == 0x7F ? std::vector<Word8>{} : V({static_cast<int>(c)});
  }
}

TEST(HtmlEscaping, AsciiTableForEveryForm) {
  String chars;
  std::vector<Word8> raw, expect;
  for (unsigned c = 0; c < 0x80; ++c) {
    const std::vector<Word8> e = asciiRule(c);
    EXPECT_EQ(bytesOf(fromHtmlEscapedChar(c)), e) << c;
    EXPECT_EQ(bytesOf(fromHtmlEscapedWord(static_cast<Word8>(c))), e) << c;
    // Six is the length of the longest replacement, &quot;, and is the bound even for codes that
    // write one byte or none.
    EXPECT_EQ(writeHtmlEscapedChar(c).bound, 6);
    EXPECT_EQ(writeHtmlEscapedWord(static_cast<Word8>(c)).bound, 6);
    chars.push_back(c);
    raw.push_back(static_cast<Word8>(c));
    expect.insert(expect.end(), e.begin(), e.end());
  }
  EXPECT_EQ(bytesTiny(fromHtmlEscapedString(chars)), expect);
  EXPECT_EQ(bytesTiny(fromHtmlEscapedText(platform::pack(chars))), expect);
  EXPECT_EQ(bytesTiny(fromHtmlEscapedWordList(raw)), expect);
  EXPECT_EQ(bytesTiny(fromHtmlEscapedByteString(ByteString::pack(raw))), expect);
  EXPECT_EQ(bytesTiny(fromHtmlEscapedLazyByteString(LazyByteString::pack(raw))), expect);
}

TEST(HtmlEscaping, GoldenCases) {
  EXPECT_EQ(bytesOf(fromHtmlEscapedString(U"<b'>")), S("&lt;b&#39;&gt;"));
  EXPECT_EQ(bytesOf(fromHtmlEscapedString(U"\"")), S("&quot;"));
  EXPECT_EQ(bytesOf(fromHtmlEscapedChar(0xE9)), V({0xC3, 0xA9}));
  // Dropping control codes stops at 0x7F: 0x85 is encoded as UTF-8 like other characters.
  EXPECT_EQ(bytesOf(fromHtmlEscapedChar(0x85)), V({0xC2, 0x85}));
  // The byte form does not encode: 0x80 and 0xFF pass unchanged, while 0x00 and 0x7F are dropped.
  EXPECT_EQ(bytesOf(fromHtmlEscapedByteString(ByteString::pack({0x00, 0x41, 0x80, 0xFF, 0x7F, 0x0D}))), V({0x41, 0x80, 0xFF, 0x0D}));
  EXPECT_EQ(bytesOf(fromHtmlEscapedText(platform::pack(U"\u00e9&"))), V({0xC3, 0xA9, '&', 'a', 'm', 'p', ';'}));
  EXPECT_EQ(bytesOf(fromHtmlEscapedShow(platform::Integer(-1))), S("-1"));
  // Showing a string adds quotes around it, and these are escaped along with the content.
  EXPECT_EQ(bytesOf(fromHtmlEscapedShow(String(U"a<"))), S("&quot;a&lt;&quot;"));
  // Non-ASCII text, chunked lazy text, and a long input through tiny buffers.
  String mixed;
  std::vector<Word8> expect;
  for (int i = 0; i < 300; ++i) {
    mixed += U"<\u00e9\U0001F600&x\u0001";
    for (int b : std::initializer_list<int>{'&', 'l', 't', ';', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, '&', 'a', 'm', 'p', ';', 'x'})
      expect.push_back(static_cast<Word8>(b));
  }
  EXPECT_EQ(bytesTiny(fromHtmlEscapedString(mixed)), expect);
  EXPECT_EQ(bytesTiny(fromHtmlEscapedText(platform::pack(mixed))), expect);
  // The 1800 characters are cut at 900, that is after 150 whole rounds.
  platform::Text half = platform::pack(mixed.substr(0, mixed.size() / 2));
  platform::Text rest = platform::pack(mixed.substr(mixed.size() / 2));
  EXPECT_EQ(bytesTiny(fromHtmlEscapedLazyText(platform::LazyText::fromChunks({half, rest}))), expect);
}

TEST(HtmlEscaping, SixFreeBytesBeforeAnyInput) {
  for (const Builder& b : {fromHtmlEscapedByteString(ByteString::pack({'a'})), fromHtmlEscapedString(U"a"),
                           fromHtmlEscapedText(platform::pack(U"a")), fromHtmlEscapedWordList({'a'})}) {
    auto f = firstSignal(b, 5);
    ASSERT_EQ(f.sig.kind, BuildSignal::Kind::BufferFull);
    // The request is for 6 bytes although the letter writes only one.
    EXPECT_EQ(f.sig.minSize, 6u);
    EXPECT_EQ(f.written(), 0u);
  }
  // Each byte needs 6 free bytes, even one that writes one: 7 free bytes take two.
  auto g = firstSignal(fromHtmlEscapedByteString(ByteString::pack(std::string_view("abc"))), 7);
  ASSERT_EQ(g.sig.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(g.bytes(), S("ab"));
  EXPECT_EQ(firstSignal(fromHtmlEscapedLazyByteString(LazyByteString()), 0).sig.kind, BuildSignal::Kind::Done);
}

}  // namespace
