// The character-list codec: encoding, the list decoder's own rule, byte-valued strings and
// the validity test.
#include <gtest/gtest.h>

#include <random>

#include <platform/Control/Exception.hpp>
#include <runecode/Codec/Binary/UTF8/String.hpp>

#include "support.hpp"

using namespace rtest;
namespace L = runecode::list;

namespace {

struct EncodeCase {
  Char c;
  const char* bytes;
};
const EncodeCase kEncodeCases[] = {
    {0x00, "00"},          {0x41, "41"},          {0x7F, "7F"},          {0x80, "C2 80"},
    {0x7FF, "DF BF"},      {0x800, "E0 A0 80"},   {0xD800, "ED A0 80"},  {0xDFFF, "ED BF BF"},
    {0xFFFF, "EF BF BF"},  {0x10000, "F0 90 80 80"}, {0x10FFFF, "F4 8F BF BF"},
    // No byte form holds a value above U+10FFFF: it is written as U+FFFD.
    {0x110000, "EF BF BD"}, {0xFFFFFFFF, "EF BF BD"},
};

TEST(ListCodec, EncodeCharUsesTheThresholdsAndKeepsSurrogates) {
  for (const auto& k : kEncodeCases) {
    SCOPED_TRACE(k.bytes);
    EXPECT_EQ(bytesOf(L::encodeChar(k.c)), hex(k.bytes));
    EXPECT_EQ(bytesOf(L::encode(chars(String(1, k.c)))), hex(k.bytes));
  }
  EXPECT_TRUE(L::encode(List<Char>()).null());
  EXPECT_EQ(bytesOf(L::encode(chars(U"a\u00E9\u20AC\U0001F600"))), hex("61 C3 A9 E2 82 AC F0 9F 98 80"));
}

struct DecodeCase {
  const char* bytes;
  std::u32string chars;
};
const DecodeCase kDecodeCases[] = {
    {"", U""},
    {"24 C2 A2 E2 82 AC F0 9F 98 80", U"$\u00A2\u20AC\U0001F600"},
    {"F4 8F BF BF", U"\U0010FFFF"},
    {"EF BF BD", U"\uFFFD"},
    // Overlong forms, surrogates, the two refused code points, values above U+10FFFF:
    // one U+FFFD for the whole sequence (the list rule, two-byte forms included).
    {"C0 80", U"\uFFFD"},
    {"C1 BF 41", U"\uFFFDA"},
    {"E0 80 80", U"\uFFFD"},
    {"ED A0 80", U"\uFFFD"},
    {"EF BF BE", U"\uFFFD"},
    {"EF BF BF", U"\uFFFD"},
    {"F0 8F BF BF", U"\uFFFD"},
    {"F4 90 80 80", U"\uFFFD"},
    // Stray continuation bytes and invalid leads: one each.
    {"80 80", U"\uFFFD\uFFFD"},
    {"FE 41", U"\uFFFDA"},
    {"FF", U"\uFFFD"},
    // A sequence broken by a non-continuation byte leaves that byte to be decoded next.
    {"E2 82 41", U"\uFFFDA"},
    {"E2 41 82", U"\uFFFDA\uFFFD"},
    {"F0 9F 98 E2 82 AC", U"\uFFFD\u20AC"},
    // A sequence cut short by the end: one U+FFFD, and the output ends.
    {"E2 82", U"\uFFFD"},
    {"C3", U"\uFFFD"},
    {"F0 9F 98", U"\uFFFD"},
    {"41 F8 88", U"A\uFFFD"},
    // Five- and six-byte forms take their continuation bytes.
    {"F8 88 80 80 80", U"\uFFFD"},
    {"F8 88 80 80 80 41", U"\uFFFDA"},
    {"FC 84 80 80 80 80 41", U"\uFFFDA"},
    {"FC 80 41", U"\uFFFDA"},
};

TEST(ListCodec, DecodeTable) {
  for (const auto& k : kDecodeCases) {
    SCOPED_TRACE(k.bytes);
    EXPECT_EQ(str(L::decode(byteList(hex(k.bytes)))), k.chars);
    // The same bytes as a byte-valued string.
    Bytes b = hex(k.bytes);
    std::u32string asChars(b.begin(), b.end());
    EXPECT_EQ(str(L::decodeString(chars(asChars))), k.chars);
  }
}

// Scalar strings mixing every encoded length, from a fixed seed.
std::vector<String> sampleStrings() {
  std::mt19937 gen(1401);
  const Char pool[] = {0x41, 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x20AC, 0xD7FF, 0xE000, 0xFFFD, 0xFFFC, 0x10000, 0x1F600, 0x10FFFF, 0x0A};
  std::vector<String> out{String()};
  for (int i = 0; i < 200; ++i) {
    String s;
    for (int n = gen() % 12; n > 0; --n) s.push_back(pool[gen() % std::size(pool)]);
    out.push_back(s);
  }
  return out;
}

TEST(ListCodec, RoundTripsOfScalarStrings) {
  for (const String& s : sampleStrings()) {
    EXPECT_EQ(str(L::decode(L::encode(chars(s)))), s);
    List<Char> byteValued = L::encodeString(chars(s));
    EXPECT_TRUE(L::isUTF8Encoded(byteValued));
    EXPECT_EQ(str(L::decodeString(byteValued)), s);
  }
  // Surrogates encode but do not come back.
  EXPECT_EQ(str(L::decode(L::encode(chars(U"a")).append(L::encodeChar(0xD800)))), U"a\uFFFD");
}

// A byte list whose cell after the given bytes fails when it is forced.
List<Word8> poisonedAfter(const Bytes& b) {
  List<Word8> tail = List<Word8>::delay([]() -> List<Word8> { platform::error("forced past the sequence"); });
  for (std::size_t i = b.size(); i-- > 0;) tail = List<Word8>::cons(b[i], tail);
  return tail;
}

TEST(ListCodec, StreamsWithoutLookingPastTheCurrentSequence) {
  // Endless inputs.
  List<Char> endless = List<Char>::repeat(0xE9);
  EXPECT_EQ(bytesOf(L::encode(endless).take(5)), hex("C3 A9 C3 A9 C3"));
  List<Word8> endlessBytes = byteList(hex("E2 82 AC")).cycle();
  EXPECT_EQ(str(L::decode(endlessBytes).take(3)), U"\u20AC\u20AC\u20AC");
  // A complete sequence answers without touching the next byte.
  for (const char* seq : {"41", "C3 A9", "E2 82 AC", "F0 9F 98 80", "F8 88 80 80 80", "80", "ED A0 80"}) {
    SCOPED_TRACE(seq);
    List<Char> out = L::decode(poisonedAfter(hex(seq)));
    EXPECT_NO_THROW(out.head());
    EXPECT_THROW(out.tail().null(), platform::ErrorCall);
  }
  // A breaking byte is examined, not consumed: E2 41 gives U+FFFD, then A from the 41.
  List<Char> broken = L::decode(poisonedAfter(hex("E2 41")));
  EXPECT_EQ(broken.head(), 0xFFFDu);
  EXPECT_EQ(broken.tail().head(), U'A');
  // The encoder looks at the next character only when its bytes are needed.
  List<Char> poisoned = List<Char>::cons(0x20AC, List<Char>::delay([]() -> List<Char> { platform::error("too far"); }));
  EXPECT_EQ(bytesOf(L::encode(poisoned).take(3)), hex("E2 82 AC"));
}

TEST(ListCodec, DecodeStringStopsAtAWideCharacterOnlyWhenItIsReached) {
  EXPECT_THROW(L::decodeString(chars(U"\u0100a")).head(), platform::ErrorCall);
  List<Char> late = L::decodeString(chars(U"ab\u0100"));
  EXPECT_EQ(str(late.take(2)), U"ab");
  EXPECT_THROW(late.toVector(), platform::ErrorCall);
  // The out-of-range error is the platform's checked conversion to a byte.
  try {
    L::decodeString(chars(U"\u01A9")).head();
    ADD_FAILURE() << "no error";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Enum.toEnum{Word8}: tag (425) is outside of bounds (0,255)");
  }
}

struct ValidityCase {
  std::u32string text;
  bool valid;
};
const ValidityCase kValidityCases[] = {
    {U"", true},
    {U"plain ascii", true},
    {U"\u00C3\u00A9", true},                          // C3 A9
    {U"\u00F0\u009F\u0098\u0080", true},              // F0 9F 98 80
    {U"\u00EF\u00BF\u00BD", true},                    // EF BF BD
    {U"\u0100", false},                               // above 0xFF in lead position
    {U"a\u00C3", false},                              // ends after a lead
    {U"\u00E0\u0080\u0080", false},                   // overlong
    {U"\u00C1\u00BF", false},                         // overlong two-byte form
    {U"\u00ED\u00A0\u0080", false},                   // surrogate
    {U"\u00EF\u00BF\u00BE", false},                   // U+FFFE
    {U"\u00F4\u0090\u0080\u0080", false},             // above U+10FFFF
    {U"\u0080", false},                               // stray continuation
    {U"\u00FE", false},
    {U"\u00F8\u0088\u0080\u0080\u0080", false},       // five-byte form
    {U"\u00C3\u0041", false},                         // non-continuation after a lead
    {U"\u00C3\u01A9", false},                         // a wide character is never a continuation
};

TEST(ListCodec, ValidityTest) {
  for (const auto& k : kValidityCases) {
    EXPECT_EQ(L::isUTF8Encoded(chars(k.text)), k.valid) << str(L::encodeString(chars(k.text))).size();
  }
  // The first failure decides: an endless rest after it is never examined.
  EXPECT_FALSE(L::isUTF8Encoded(List<Char>::cons(0x80, List<Char>::repeat(0x41))));
}

TEST(ListCodec, ValidityAgreesWithTheDecoderOnByteValuedStrings) {
  std::mt19937 gen(1402);
  const Word8 pool[] = {0x41, 0x80, 0xBF, 0xC0, 0xC3, 0xA9, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0x90, 0x8F, 0xF8, 0xFE};
  for (int i = 0; i < 2000; ++i) {
    std::u32string s;
    for (int n = gen() % 7; n > 0; --n) s.push_back(pool[gen() % std::size(pool)]);
    if (!L::isUTF8Encoded(chars(s))) continue;
    EXPECT_EQ(str(L::decodeString(chars(s))).find(0xFFFD), std::u32string::npos);
  }
}

TEST(ListCodec, Utf8EncodeKeepsValidStringsAndEncodesOthers) {
  List<Char> e = chars(U"\u00E9");
  List<Char> once = L::utf8Encode(e);
  EXPECT_EQ(str(once), (std::u32string{0xC3, 0xA9}));
  List<Char> twice = L::utf8Encode(once);
  EXPECT_TRUE(twice.begin() == once.begin());  // the very same string
  List<Char> ascii = chars(U"abc");
  EXPECT_TRUE(L::utf8Encode(ascii).begin() == ascii.begin());
}

}  // namespace

namespace {

TEST(ListCodec, LongListsRunInConstantStack) {
  List<Char> text = List<Char>::repeat(0x20AC).take(100000);
  List<Word8> bytes = L::encode(text);
  EXPECT_EQ(bytes.length(), 300000);
  EXPECT_EQ(L::decode(bytes).length(), 100000);
  List<Char> byteValued = L::encodeString(text);
  EXPECT_TRUE(L::isUTF8Encoded(byteValued));
  EXPECT_EQ(L::decodeString(byteValued).length(), 100000);
}

}  // namespace
