// The strict view and the generic operations on each instance: splitting by characters,
// span and break, folds, lines, building, and the class operation `tail`.
#include <gtest/gtest.h>

#include <platform/Control/Exception.hpp>
#include <runecode/Codec/Binary/UTF8/Generic.hpp>

#include "support.hpp"

using namespace rtest;
namespace S = runecode::strict;
namespace G = runecode::generic;
using runecode::UTF8Bytes;

namespace {

// The three instances over the same bytes.
template <class B>
B make(const Bytes& b);
template <>
ByteString make<ByteString>(const Bytes& b) {
  return bs(b);
}
template <>
LazyByteString make<LazyByteString>(const Bytes& b) {
  // Cut after every byte, so that every character straddles chunks.
  std::vector<Bytes> chunks;
  for (Word8 x : b) chunks.push_back({x});
  return lazyOf(chunks);
}
template <>
List<Word8> make<List<Word8>>(const Bytes& b) {
  return byteList(b);
}

// Empty fixture: each typed test below runs once per entry of InstanceTypes, with TypeParam as the
// representation that make builds.
template <class B>
class Instances : public ::testing::Test {};
using InstanceTypes = ::testing::Types<ByteString, LazyByteString, List<Word8>>;
TYPED_TEST_SUITE(Instances, InstanceTypes);

// One row per split: n counts characters, not bytes, and may be negative; prefix and rest are the
// expected bytes in hexadecimal.
struct SplitCase {
  const char* bytes;
  platform::Int n;
  const char* prefix;
  const char* rest;
};
// A count of zero or less leaves all bytes in the rest, and a count past the end takes them all.
// The malformed rows pin how many bytes one character covers: C0 80 split at 1 gives C0 and 80,
// because the bad lead counts alone, and F8 88 80 80 80 split at 2 takes just F8 and 88. The list
// decoder differs here, reading each of those sequences as a single U+FFFD.
const SplitCase kSplitCases[] = {
    {"61 62 63", 0, "", "61 62 63"},   {"61 62 63", -3, "", "61 62 63"}, {"61 62 63", 10, "61 62 63", ""},
    {"61 62 63", 3, "61 62 63", ""},   {"C3 A9 41", 1, "C3 A9", "41"},   {"C3 A9 41", 5, "C3 A9 41", ""},
    {"C0 80", 1, "C0", "80"},          {"E2 41", 1, "E2", "41"},         {"F8 88 80 80 80", 2, "F8 88", "80 80 80"},
    {"", 1, "", ""},
};

TYPED_TEST(Instances, SplitAtTakeAndDropCountCharacters) {
  using B = TypeParam;
  for (const auto& k : kSplitCases) {
    SCOPED_TRACE(std::string(k.bytes) + " at " + std::to_string(k.n));
    B s = make<B>(hex(k.bytes));
    // The cast turns the table's count into the index type of the instance, so the same rows serve
    // all three.
    auto [a, b] = G::splitAt(static_cast<G::Index<B>>(k.n), s);
    EXPECT_EQ(bytesOf(a), hex(k.prefix));
    EXPECT_EQ(bytesOf(b), hex(k.rest));
    EXPECT_EQ(bytesOf(G::take(static_cast<G::Index<B>>(k.n), s)), hex(k.prefix));
    EXPECT_EQ(bytesOf(G::drop(static_cast<G::Index<B>>(k.n), s)), hex(k.rest));
  }
}

TYPED_TEST(Instances, SpanStopsAtTheFirstFailingCharacter) {
  using B = TypeParam;
  // E2 82 is a three-byte sequence broken off by 62. It counts as one character of two bytes, and
  // the 62 is then decoded by itself.
  B s = make<B>(hex("61 C3 A9 E2 82 62"));
  std::vector<Char> seen;
  auto [a, b] = G::span(
      [&](Char c) {
        seen.push_back(c);
        return c != 'b';
      },
      s);
  // The predicate runs once per character, in order, and the last call is the one that fails. A
  // lookahead or a second pass would add entries to seen.
  EXPECT_EQ(seen, (std::vector<Char>{'a', 0xE9, 0xFFFD, 'b'}));
  EXPECT_EQ(bytesOf(a), hex("61 C3 A9 E2 82"));
  EXPECT_EQ(bytesOf(b), hex("62"));
  auto [c, d] = G::span([](Char) { return true; }, s);
  EXPECT_EQ(bytesOf(c), bytesOf(s));
  EXPECT_TRUE(bytesOf(d).empty());
  // break_ stops where its predicate first holds, so a predicate that is always true gives an
  // empty prefix, the mirror image of the span above.
  auto [e, f] = G::break_([](Char) { return true; }, s);
  EXPECT_TRUE(bytesOf(e).empty());
  EXPECT_EQ(bytesOf(f), bytesOf(s));
}

TYPED_TEST(Instances, FoldsCountAndConversion) {
  using B = TypeParam;
  // Six bytes, four characters: 61, then C0 and 80 as one U+FFFD each, then E2 82 AC as U+20AC.
  B s = make<B>(hex("61 C0 80 E2 82 AC"));
  const String expected = U"a\uFFFD\uFFFD\u20AC";
  EXPECT_EQ(G::length(s), 4);
  EXPECT_EQ(str(G::toString(s)), expected);
  // foldl accepts two kinds of step: this one returns the new accumulator, the next changes it in
  // place through a reference. Both must give the same string.
  EXPECT_EQ(G::foldl([](String acc, Char c) { return acc + c; }, String(), s), expected);
  EXPECT_EQ(G::foldl([](String& acc, Char c) { acc.push_back(c); }, String(), s), expected);
  EXPECT_EQ(G::foldr([](Char c, const platform::Lazy<String>& r) { return c + r.force(); }, String(), s), expected);
  auto u = G::uncons(s);
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->first, U'a');
  EXPECT_EQ(bytesOf(u->second), hex("C0 80 E2 82 AC"));
  // The second member is the number of bytes consumed. An overlong three-byte form is swallowed
  // whole, 3 bytes for one U+FFFD, whereas the overlong two-byte C0 80 above gives up one byte at
  // a time.
  EXPECT_EQ(G::decode(make<B>(hex("E0 80 80"))), (std::optional<std::pair<Char, G::Index<B>>>({0xFFFD, 3})));
  EXPECT_EQ(G::decode(make<B>(hex("F0 9F 98 80"))), (std::optional<std::pair<Char, G::Index<B>>>({0x1F600, 4})));
  EXPECT_FALSE(G::decode(make<B>({})).has_value());
}

TYPED_TEST(Instances, LinesSplitAtNewlineBytes) {
  using B = TypeParam;
  // hex skips the bars, so the chunking written in the table is lost here; the lazy instance gets
  // one-byte chunks from make instead.
  for (const auto& k : kLinesCases) {
    SCOPED_TRACE(k.chunks);
    EXPECT_EQ(allBytes(G::lines(make<B>(hex(k.chunks)))), hexAll(k.lines));
    EXPECT_EQ(allBytes(G::linesPrime(make<B>(hex(k.chunks)))), hexAll(k.linesPrime));
  }
}

TYPED_TEST(Instances, FromStringRoundTripsScalarText) {
  using B = TypeParam;
  // Includes both sides of the length thresholds: U+07FF is the last two-byte character, U+0800
  // the first of three bytes, U+10000 the first of four. Surrogates are left out because they
  // would not survive the round trip.
  const String text = U"a\u00E9\u07FF\u0800\u20AC\uFFFD\U00010000\U0001F600\U0010FFFF\n";
  B s = G::fromString<B>(chars(text));
  EXPECT_EQ(bytesOf(s), bytesOf(runecode::list::encode(chars(text))));
  EXPECT_EQ(str(G::toString(s)), text);
  EXPECT_TRUE(bytesOf(G::fromString<B>(List<Char>())).empty());
}

TYPED_TEST(Instances, TailFailsOnlyOnAnEmptySequence) {
  using B = TypeParam;
  EXPECT_EQ(bytesOf(UTF8Bytes<B>::tail(make<B>(hex("61 62")))), hex("62"));
  EXPECT_THROW(UTF8Bytes<B>::tail(UTF8Bytes<B>::empty()), platform::ErrorCall);
}

TEST(GenericClass, TailMessagesAndChunks) {
  // Gives the message of the ErrorCall that f raises, or an empty string when f returns normally,
  // so a missing error fails the comparison.
  auto messageOf = [](auto&& f) {
    try {
      f();
    } catch (const platform::ErrorCall& e) {
      return e.message();
    }
    return String();
  };
  EXPECT_EQ(messageOf([] { UTF8Bytes<ByteString>::tail(ByteString()); }), U"Data.ByteString.tail: empty ByteString");
  EXPECT_EQ(messageOf([] { UTF8Bytes<LazyByteString>::tail(LazyByteString()); }),
            U"Data.ByteString.Lazy.tail: empty ByteString");
  EXPECT_EQ(messageOf([] { UTF8Bytes<List<Word8>>::tail(List<Word8>()); }), U"Prelude.tail: empty list");
  try {
    UTF8Bytes<ByteString>::tail(ByteString());
  } catch (const platform::ErrorCall& e) {
    // Must stay an ASSERT: the next line reads the front entry, which an empty call stack does not
    // have.
    ASSERT_FALSE(e.callStack().entries().empty());
    EXPECT_EQ(e.callStack().entries().front().second.srcLocModule, U"Codec.Binary.UTF8.Generic");
  }
  // A first chunk of one byte: the remaining chunks, unchanged.
  LazyByteString l = lazyHex("61 | 62 63 | 64");
  EXPECT_EQ(chunkSizes(UTF8Bytes<LazyByteString>::tail(l)), (std::vector<std::size_t>{2, 1}));
  // A first chunk of two bytes shrinks to one and stays in place; the second chunk is untouched.
  EXPECT_EQ(chunkSizes(UTF8Bytes<LazyByteString>::tail(lazyHex("61 62 | 63"))), (std::vector<std::size_t>{1, 1}));
}

TEST(GenericClass, FromStringStoresTheBytesPerInstance) {
  const String text(100, U'a');
  ByteString s = G::fromString<ByteString>(chars(text));
  EXPECT_TRUE(s.wholeBlock());  // exactly the encoded size, no spare room
  EXPECT_EQ(S::fromString(text).size(), 100u);
  EXPECT_TRUE(S::fromString(String()).null());
  // The lazy instance cuts its output into chunks: the first holds 32 of the 100 bytes.
  EXPECT_EQ(chunkSizes(G::fromString<LazyByteString>(chars(text))).front(), 32u);
  EXPECT_EQ(bytesOf(S::fromChar(0x20AC)), hex("E2 82 AC"));
  EXPECT_EQ(bytesOf(S::fromChar(0xD800)), hex("ED A0 80"));
}

TEST(StrictView, ResultsAreSlicesOfTheInput) {
  ByteString s = bsHex("61 C3 A9 0A 62");
  // Compares addresses to show that part lies inside the buffer of s. An empty part passes
  // unchecked, since it need not point into that buffer.
  auto within = [&](const ByteString& part) {
    return part.null() || (part.data() >= s.data() && part.data() + part.size() <= s.data() + s.size());
  };
  auto [a, b] = S::splitAt(2, s);
  EXPECT_TRUE(within(a) && within(b));
  auto [c, d] = S::span([](Char ch) { return ch != '\n'; }, s);
  EXPECT_TRUE(within(c) && within(d));
  for (const ByteString& line : S::lines(s)) EXPECT_TRUE(within(line));
  EXPECT_TRUE(within(S::uncons(s)->second));
}

TEST(StrictView, FoldrStopsWhereTheFunctionStops) {
  // A byte list whose cells past the first character fail when forced.
  List<Word8> poisoned =
      List<Word8>::cons(0x61, List<Word8>::delay([]() -> List<Word8> { platform::error("decoded too far"); }));
  // The function ignores its lazy second argument, so the failing cell is never forced. This also
  // requires that decoding 61 does not peek at the following byte.
  EXPECT_EQ(G::foldr([](Char c, const platform::Lazy<Char>&) { return c; }, Char(0), poisoned), U'a');
  // A long strict string: the loops and the on-demand list run in constant stack.
  String big(200000, U'\u00E9');
  ByteString s = S::fromString(big);
  EXPECT_EQ(S::length(s), 200000);
  EXPECT_EQ(S::toString(s).length(), 200000);
  EXPECT_EQ(S::lines(s).length(), 1);
  // U+00E9 takes two bytes, so 100000 characters are 200000 bytes.
  EXPECT_EQ(S::take(100000, s).size(), 200000u);
}

}  // namespace
