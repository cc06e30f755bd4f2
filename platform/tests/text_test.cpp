/*
 * Checks the conversions between character strings and UTF-8, then the Text type that stores its
 * characters as UTF-8. Tables of edge cases fix the exact result for ill-formed bytes and for
 * characters UTF-8 cannot hold, and seeded random input checks the round trips. Where it can, a
 * test holds Text against the same operation on String, so the two must agree on content, length
 * and order. The last tests cover shared storage, joining, hashing and copies made by several
 * threads at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>

using namespace platform;

namespace {

// Spells bytes as spaced pairs for failure messages, so C3 A9 reads as "C3 A9" instead of raw
// output. The cast to unsigned char matters: where char is signed, a byte above 7F would give a
// negative index into digits.
std::string hex(std::string_view s) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

constexpr Char R = U'\uFFFD';

// The fields hold whole strings, not literals, so that a case can carry NUL bytes by giving its
// length.
struct DecodeCase {
  const char* what;
  std::string bytes;
  String chars;
};

// A sequence cut short gives one replacement for all its bytes so far, while a byte that cannot
// continue the sequence starts anew. So F0 9F 98 gives one, but E0 80 80 gives three: 80 may not
// follow E0, and each 80 left is ill-formed alone.
TEST(Utf8Decoding, ReplacesEachMaximalIllFormedSubpartWithOneReplacementCharacter) {
  const DecodeCase cases[] = {
      {"empty", "", U""},
      {"ascii", "abc", U"abc"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"smallest of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
       String(U"\0\u0080\u0800\U00010000", 4)},
      {"largest of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\u007F\u07FF\uFFFF\U0010FFFF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", String(4, R)},
      {"lead F5", "\xF5\x80\x80\x80", String(4, R)},
      {"overlong two-byte C0", "\xC0\x80", String(2, R)},
      {"overlong two-byte C1", "\xC1\xBF", String(2, R)},
      {"overlong three-byte", "\xE0\x80\x80", String(3, R)},
      {"overlong three-byte high", "\xE0\x9F\xBF", String(3, R)},
      {"overlong four-byte", "\xF0\x80\x80\x80", String(4, R)},
      {"overlong four-byte high", "\xF0\x8F\xBF\xBF", String(4, R)},
      {"high surrogate", "\xED\xA0\x80", String(3, R)},
      {"low surrogate", "\xED\xBF\xBF", String(3, R)},
      {"last before surrogates", "\xED\x9F\xBF", U"\uD7FF"},
      {"first after surrogates", "\xEE\x80\x80", U"\uE000"},
      {"lone continuation", "\x80", String(1, R)},
      {"two continuations", "\xBF\x80", String(2, R)},
      {"FE and FF", "\xFE\xFF", String(2, R)},
      {"truncated two-byte", "\xC3", String(1, R)},
      {"truncated three-byte", "\xE2\x82", String(1, R)},
      {"truncated four-byte", "\xF0\x9F\x98", String(1, R)},
      {"truncated before ascii", "\xF0\x9F\x98" "A", String(U"\uFFFDA")},
      {"truncated three-byte before ascii", "\xE2" "A", String(U"\uFFFDA")},
      {"truncated before a lead byte", "\xE2\x82\xC3\xA9", String(U"\uFFFD\u00E9")},
      {"the standard's mixed example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"after a long ascii run", "abcdefghijklmnop\x80q", U"abcdefghijklmnop\uFFFDq"},
      {"the replacement character itself", "\xEF\xBF\xBD", String(1, R)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": " << hex(c.bytes));
    EXPECT_EQ(fromUtf8(c.bytes), c.chars);
    // A replacement character in the expected output marks ill-formed input, except in the one
    // case whose input encodes that very character. A new case with a genuine U+FFFD in it would
    // need the same exception.
    bool wellFormed = c.chars.find(R) == String::npos || c.bytes == "\xEF\xBF\xBD";
    auto checked = fromUtf8Checked(c.bytes);
    EXPECT_EQ(checked.has_value(), wellFormed);
    if (checked) {
      EXPECT_EQ(*checked, c.chars);
    }
    EXPECT_EQ(Text::fromUtf8Checked(c.bytes).has_value(), wellFormed);
    EXPECT_EQ(Text::fromUtf8(c.bytes).toString(), c.chars);
    EXPECT_EQ(Text::fromUtf8(c.bytes).length(), c.chars.size());
  }
}

// scalar is false for surrogates and for values above 10FFFF; bytes then holds the encoding of
// U+FFFD.
struct EncodeCase {
  Char c;
  std::string bytes;
  bool scalar;
};

TEST(Utf8Encoding, WritesShortestFormsAndReplacesWhatUtf8CannotHold) {
  const EncodeCase cases[] = {
      {0x00, std::string(1, '\0'), true},  {0x7F, "\x7F", true},
      {0x80, "\xC2\x80", true},            {0x7FF, "\xDF\xBF", true},
      {0x800, "\xE0\xA0\x80", true},       {0xD7FF, "\xED\x9F\xBF", true},
      {0xD800, "\xEF\xBF\xBD", false},     {0xDBFF, "\xEF\xBF\xBD", false},
      {0xDC80, "\xEF\xBF\xBD", false},     {0xDFFF, "\xEF\xBF\xBD", false},
      {0xE000, "\xEE\x80\x80", true},      {0xFFFF, "\xEF\xBF\xBF", true},
      {0x10000, "\xF0\x90\x80\x80", true}, {0x10FFFF, "\xF4\x8F\xBF\xBF", true},
      {0x110000, "\xEF\xBF\xBD", false},   {0xFFFFFFFF, "\xEF\xBF\xBD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(c.c));
    // The neighbours show that a replacement neither swallows nor shifts what stands beside it.
    String s = String(U"x") + c.c + U"y";
    EXPECT_EQ(hex(toUtf8(s)), hex("x" + c.bytes + "y"));
    auto checked = toUtf8Checked(s);
    EXPECT_EQ(checked.has_value(), c.scalar);
    if (checked) {
      EXPECT_EQ(*checked, "x" + c.bytes + "y");
    }
    Text t(s);
    EXPECT_EQ(t.length(), 3u);
    EXPECT_EQ(t.utf8(), "x" + c.bytes + "y");
  }
}

TEST(Utf8RoundTrip, RandomScalarStringsAndRandomBytes) {
  // The fixed seed makes a failing run repeatable.
  const unsigned seed = 20240917;
  std::mt19937 gen(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::uniform_int_distribution<std::uint32_t> plane(0, 3), any(0, 0x10FFFF), byte(0, 255), len(0, 40);
  for (int iter = 0; iter < 2000; ++iter) {
    String s;
    for (unsigned n = len(gen); n > 0; --n) {
      // About three characters in four are cut to below 0x800, because an even choice over all
      // code points would give almost nothing but four-byte forms.
      std::uint32_t c = plane(gen) == 0 ? any(gen) : any(gen) % 0x800;
      // Moves surrogates down to D000 through D7FF, so the string holds only characters that UTF-8
      // can encode and the checked conversion below has a value to dereference.
      if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;
      s.push_back(c);
    }
    ASSERT_EQ(fromUtf8(toUtf8(s)), s);
    ASSERT_EQ(fromUtf8Checked(*toUtf8Checked(s)), s);

    std::string b;
    // The high bit is forced on in about three bytes of four, which makes lead and continuation
    // bytes meet often.
    for (unsigned n = len(gen); n > 0; --n) b.push_back(static_cast<char>(byte(gen) | (plane(gen) ? 0x80 : 0)));
    String decoded = fromUtf8(b);
    // What comes out is well-formed, and well-formed input comes back unchanged.
    std::string again = toUtf8(decoded);
    ASSERT_TRUE(fromUtf8Checked(again).has_value()) << hex(b);
    if (fromUtf8Checked(b)) {
      ASSERT_EQ(again, b) << hex(b);
    }
    ASSERT_EQ(fromUtf8(again), decoded) << hex(b);
    // Every decoded character uses up at least one byte.
    ASSERT_LE(decoded.size(), b.size());
  }
}

TEST(Text, BuildsFromCharactersAndUtf8AndGivesThemBack) {
  Text empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_EQ(empty.utf8(), "");
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(Text(U""), empty);
  EXPECT_TRUE(Text::fromUtf8("").empty());

  const String s = U"a\u00E9\u20AC\U0001F600";
  Text t = pack(s);
  EXPECT_FALSE(t.empty());
  // Length counts characters, not bytes: 1 + 2 + 3 + 4 bytes hold four of them.
  EXPECT_EQ(t.length(), 4u);
  EXPECT_EQ(t.utf8(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(t.toUtf8(), std::string(t.utf8()));
  EXPECT_EQ(unpack(t), s);
  EXPECT_EQ(String(t.begin(), t.end()), s);
  EXPECT_EQ(Text::fromUtf8(t.utf8()), t);

  // A lone surrogate cannot be held in UTF-8.
  EXPECT_EQ(pack(U"a\xD800" U"b").toString(), U"a\uFFFDb");
}

TEST(Text, CopiesShareStorageAndMovesLeaveEmptyTexts) {
  Text a(U"shared storage");
  Text b = a;
  // Equal data pointers show that the copy took a share of the buffer and did not duplicate it.
  EXPECT_EQ(a.utf8().data(), b.utf8().data());
  Text c = std::move(b);
  EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): moved-from texts are empty
  EXPECT_EQ(c.utf8().data(), a.utf8().data());
  // Self-assignment must not let go of the buffer before taking it again.
  c = c;
  EXPECT_EQ(c, a);
  b = a;
  a = Text(U"other");
  EXPECT_EQ(b.toString(), U"shared storage");
  EXPECT_EQ(a.toString(), U"other");
}

TEST(Text, OrdersByCodePointsAsCharacterStringsDo) {
  const unsigned seed = 77;
  std::mt19937 gen(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  // A small alphabet that straddles every UTF-8 length, so prefixes and ties are common.
  const Char alphabet[] = {U'a', U'b', 0x7F, 0x80, 0xFF, 0x7FF, 0x800, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  // pick must span exactly the indexes of alphabet, 0 to 10 for its eleven entries.
  std::uniform_int_distribution<int> pick(0, 10), len(0, 4);
  for (int iter = 0; iter < 3000; ++iter) {
    String x, y;
    for (int n = len(gen); n > 0; --n) x.push_back(alphabet[pick(gen)]);
    for (int n = len(gen); n > 0; --n) y.push_back(alphabet[pick(gen)]);
    Text tx(x), ty(y);
    // UTF-8 bytes compared as unsigned values sort as their code points do, so both orders must
    // match.
    ASSERT_EQ(tx <=> ty, x <=> y) << hex(toUtf8(x)) << " vs " << hex(toUtf8(y));
    ASSERT_EQ(tx == ty, x == y);
  }
  EXPECT_LT(Text(U""), Text(U"a"));
  // UTF-16 code units would sort this pair the other way, as the second begins with a surrogate
  // below FFFF.
  EXPECT_LT(Text(U"\uFFFF"), Text(U"\U00010000"));
}

TEST(Text, ConcatenationJoinsCharactersAndLengths) {
  Text a(U"ab\u00E9"), b(U"\U0001F600c"), none;
  Text ab = a + b;
  EXPECT_EQ(ab.toString(), U"ab\u00E9\U0001F600c");
  EXPECT_EQ(ab.length(), 5u);
  EXPECT_EQ(a + none, a);
  EXPECT_EQ(none + b, b);
  EXPECT_TRUE((none + none).empty());
  EXPECT_EQ(concat({a, none, b, a}).toString(), U"ab\u00E9\U0001F600cab\u00E9");
  // 3 + 0 + 2 + 3 characters.
  EXPECT_EQ(concat({a, none, b, a}).length(), 8u);
  EXPECT_TRUE(concat({}).empty());
  EXPECT_TRUE(concat({none, none}).empty());
}

TEST(Text, HashesAgreeWithEquality) {
  // The two forms of "x" must hash and compare alike, so four entries leave three keys.
  std::unordered_set<Text> set{Text(U"x"), Text::fromUtf8("x"), Text(U"\u00E9"), Text()};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(Text::fromUtf8("\xC3\xA9")), 1u);
}

TEST(Text, CopiesAndDropsFromManyThreadsKeepTheTextIntact) {
  const Text shared(U"a text shared by every thread \u00E9\U0001F600");
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      // Holds every thread until all eight have arrived, so that their copies and drops of the one
      // shared text overlap.
      start.arrive_and_wait();
      for (int k = 0; k < 2000; ++k) {
        Text copy = shared;
        Text joined = copy + copy;
        (void)joined;
      }
    });
  }
  // The threads use locals by reference, so they must end before those go and before the last
  // check.
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared.toString(), U"a text shared by every thread \u00E9\U0001F600");
}

}  // namespace
