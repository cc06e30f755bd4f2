// Exact bytes of the standard instances, the lenient readers, and failures with their
// messages and offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::dec;
using serix_test::enc;
using serix_test::failure;
using serix_test::hex;
using serix_test::lazyOf;
using platform::ByteString;
using platform::LazyByteString;

namespace {

// Shifting an `Integer` gives exact powers far beyond 64 bits; the exponent test asks for 2^3000.
Integer pow2(int k) { return shiftL(Integer(1), k); }

// The encoding is held as a function so that values of unrelated types fit in one table; it runs
// when the loop reaches the case, and the name then labels a mismatch.
struct Golden {
  const char* name;
  std::function<std::vector<Word8>()> bytes;
  const char* expected;
};

}  // namespace

TEST(BinaryFormat, GoldenBytes) {
  using platform::Ordering;
  // An `Integer` that fits in 32 signed bits is tag 0 and 4 bytes. Others are tag 1, a sign byte
  // (01 or FF), an 8-byte digit count and the digits, least significant first: 2^31 ends in 00 00
  // 00 80. `Natural` has no sign byte and switches form at 2^64. Floating values are an `Integer`
  // mantissa and an `Int` exponent: `Float` 1 is 2^23 * 2^-23, hence 00 80 00 00 and a final E9.
  // `Double` 1 is 2^52 * 2^-52, whose mantissa needs the long form with seven digits.
  const Golden cases[] = {
      {"unit", [] { return enc(Unit{}); }, ""},
      {"True", [] { return enc(true); }, "01"},
      {"GT", [] { return enc(Ordering::GT); }, "02"},
      {"Int16 -2", [] { return enc(std::int16_t(-2)); }, "FF FE"},
      {"Int 1", [] { return enc(Int(1)); }, "00 00 00 00 00 00 00 01"},
      {"max Word", [] { return enc(std::numeric_limits<Word>::max()); }, "FF FF FF FF FF FF FF FF"},
      {"Word16 list", [] { return enc(std::vector<std::uint16_t>{1, 2}); }, "00 00 00 00 00 00 00 02 00 01 00 02"},
      {"U+00E9", [] { return enc(Char(0xE9)); }, "C3 A9"},
      {"U+20AC", [] { return enc(Char(0x20AC)); }, "E2 82 AC"},
      {"U+1F600", [] { return enc(Char(0x1F600)); }, "F0 9F 98 80"},
      {"U+D800", [] { return enc(Char(0xD800)); }, "ED A0 80"},
      {"string counts characters", [] { return enc(String(U"a\u00E9")); }, "00 00 00 00 00 00 00 02 61 C3 A9"},
      {"Integer 0", [] { return enc(Integer(0)); }, "00 00 00 00 00"},
      {"Integer -1", [] { return enc(Integer(-1)); }, "00 FF FF FF FF"},
      {"Integer 2^31-1", [] { return enc(Integer(2147483647)); }, "00 7F FF FF FF"},
      {"Integer -2^31", [] { return enc(Integer(-2147483648LL)); }, "00 80 00 00 00"},
      {"Integer 2^31", [] { return enc(Integer(2147483648LL)); }, "01 01 00 00 00 00 00 00 00 04 00 00 00 80"},
      {"Integer -(2^31+1)", [] { return enc(Integer(-2147483649LL)); }, "01 FF 00 00 00 00 00 00 00 04 01 00 00 80"},
      {"Natural 2^64-1", [] { return enc(Natural(std::numeric_limits<Word>::max())); }, "00 FF FF FF FF FF FF FF FF"},
      {"Natural 2^64", [] { return enc(Natural(pow2(64))); }, "01 00 00 00 00 00 00 00 09 00 00 00 00 00 00 00 00 01"},
      {"Integer list", [] { return enc(std::vector<Integer>{1, Integer(2147483648LL)}); },
       "00 00 00 00 00 00 00 02 00 00 00 00 01 01 01 00 00 00 00 00 00 00 04 00 00 00 80"},
      {"Float 1", [] { return enc(1.0f); }, "00 00 80 00 00 FF FF FF FF FF FF FF E9"},
      {"Float -1.5", [] { return enc(-1.5f); }, "00 FF 40 00 00 FF FF FF FF FF FF FF E9"},
      {"Double 0", [] { return enc(0.0); }, "00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"Double 1", [] { return enc(1.0); }, "01 01 00 00 00 00 00 00 00 07 00 00 00 00 00 00 10 FF FF FF FF FF FF FF CC"},
      {"Double -1.5", [] { return enc(-1.5); }, "01 FF 00 00 00 00 00 00 00 07 00 00 00 00 00 00 18 FF FF FF FF FF FF FF CC"},
      {"Rational 1/2", [] { return enc(platform::Rational(1, 2)); }, "00 00 00 00 01 00 00 00 00 02"},
      {"Fixed 1.50", [] { return enc(platform::Fixed<2>::fromUnits(150)); }, "00 00 00 00 96"},
      {"Nothing", [] { return enc(std::optional<std::uint8_t>()); }, "00"},
      {"Just Nothing", [] { return enc(std::optional<std::optional<std::uint8_t>>(std::optional<std::uint8_t>())); }, "01 00"},
      {"Left 7", [] { return enc(platform::Either<std::uint8_t, std::uint8_t>::left(7)); }, "00 07"},
      {"Right 7", [] { return enc(platform::Either<std::uint8_t, std::uint8_t>::right(7)); }, "01 07"},
      {"monoid First", [] { return enc(platform::monoid::First<std::uint8_t>{7}); }, "01 07"},
      {"Sum", [] { return enc(platform::monoid::Sum<std::uint8_t>{7}); }, "07"},
      // The monoid First and Last are their optional value; the semigroup ones their field.
      {"monoid Last Nothing", [] { return enc(platform::monoid::Last<std::uint8_t>{std::nullopt}); }, "00"},
      {"semigroup First", [] { return enc(platform::semigroup::First<std::uint8_t>{7}); }, "07"},
      {"semigroup Last", [] { return enc(platform::semigroup::Last<std::uint8_t>{7}); }, "07"},
      {"Identity", [] { return enc(platform::Identity<std::uint8_t>{7}); }, "07"},
      {"Min", [] { return enc(platform::Min<std::uint8_t>{7}); }, "07"},
      {"WrappedMonoid", [] { return enc(platform::WrappedMonoid<std::uint8_t>{7}); }, "07"},
      {"Arg", [] { return enc(platform::Arg<std::uint8_t, std::uint8_t>{1, 2}); }, "01 02"},
      {"Maybe list", [] { return enc(std::vector<std::optional<std::uint8_t>>{std::nullopt, 5}); }, "00 00 00 00 00 00 00 02 00 01 05"},
      {"pair (True, 5)", [] { return enc(std::pair<bool, Int>(true, 5)); }, "01 00 00 00 00 00 00 00 05"},
      {"pairs list", [] { return enc(std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 2}, {3, 4}}); },
       "00 00 00 00 00 00 00 02 01 02 03 04"},
      {"10-tuple",
       [] {
         // The element types are spelled out so that each literal takes a single byte. The fields
         // follow one another with no count and no tag.
         return enc(std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                               std::uint8_t, std::uint8_t, std::uint8_t>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
       },
       "01 02 03 04 05 06 07 08 09 0A"},
      {"units list", [] { return enc(std::vector<Unit>(3)); }, "00 00 00 00 00 00 00 03"},
      {"empty list", [] { return enc(std::vector<bool>()); }, "00 00 00 00 00 00 00 00"},
      {"Map Int Bool", [] { return enc(std::map<Int, bool>{{1, true}, {2, false}}); },
       "00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 01 00 00 00 00 00 00 00 02 00"},
      {"int set, negatives first", [] { return enc(std::set<Int>{5, -1}); },
       "00 00 00 00 00 00 00 02 FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 05"},
      {"Tree", [] { return enc(platform::Tree<Char>(U'a', {platform::Tree<Char>(U'b')})); },
       "61 00 00 00 00 00 00 00 01 62 00 00 00 00 00 00 00 00"},
      {"Seq", [] { return enc(platform::Seq<std::uint8_t>::fromList({9, 8})); }, "00 00 00 00 00 00 00 02 09 08"},
      {"ByteString abc", [] { return enc(ByteString::pack({0x61, 0x62, 0x63})); }, "00 00 00 00 00 00 00 03 61 62 63"},
      {"lazy chunks leave no trace",
       [] {
         // Chunks of 2 and 3 bytes are written under one total length of 5, so the chunk boundary
         // cannot be recovered from the bytes.
         return enc(LazyByteString::fromChunks(std::vector<ByteString>{ByteString::pack({1, 2}), ByteString::pack({3, 4, 5})}));
       },
       "00 00 00 00 00 00 00 05 01 02 03 04 05"},
      {"short byte strings list",
       [] {
         // The list count 2 comes first, then each string carries its own 8-byte length, 1 and 2.
         return enc(std::vector<platform::ShortByteString>{platform::ShortByteString::toShort(ByteString::pack({7})),
                                                            platform::ShortByteString::toShort(ByteString::pack({8, 9}))});
       },
       "00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 07 00 00 00 00 00 00 00 02 08 09"},
  };
  for (const Golden& g : cases) EXPECT_EQ(g.bytes(), hex(g.expected)) << g.name;
}

TEST(BinaryFormat, LenientReaders) {
  // The second byte lacks the usual continuation prefix and is accepted: lead C3 contributes 3 *
  // 64 = C0, and combined with 29 that gives E9.
  EXPECT_EQ(dec<Char>("C3 29"), Char(0xE9));
  // A lead byte of 80 is read as the start of a two-byte character. Flipping its C0 bits leaves
  // 40, and 40 shifted left by six is 1000 in hexadecimal.
  EXPECT_EQ(dec<Char>("80 80"), Char(0x1000));
  // An overlong form of zero is accepted, though the writer would produce the single byte 00.
  EXPECT_EQ(dec<Char>("C0 80"), Char(0));
  EXPECT_EQ(dec<Char>("F4 8F BF BF"), Char(0x10FFFF));
  // Surrogates are read as they are written; the golden case U+D800 has the same three bytes.
  EXPECT_EQ(dec<Char>("ED A0 80"), Char(0xD800));
  // Tag 1, sign 0 and a digit count of 0: with no digits the value is zero whatever the sign byte
  // says.
  EXPECT_EQ(dec<Integer>("01 00 00 00 00 00 00 00 00 00"), Integer(0));
  // The second of the two digits is a leading zero of the number, which the writer would leave out
  // and the reader ignores.
  EXPECT_EQ(dec<Integer>("01 01 00 00 00 00 00 00 00 02 05 00"), Integer(5));
  // A sign byte of 02 reads as negative, so it is not only FF that gives a minus.
  EXPECT_EQ(dec<Integer>("01 02 00 00 00 00 00 00 00 01 05"), Integer(-5));
  // Tag 07 selects the long form just as 01 does; the same leniency holds for `Natural` with tag
  // 02 below.
  EXPECT_EQ(dec<Integer>("07 01 00 00 00 00 00 00 00 01 05"), Integer(5));
  EXPECT_EQ(dec<Natural>("02 00 00 00 00 00 00 00 01 2A"), Natural(42));
  // A tag other than 0 means a value is present, and likewise FF selects the right side of
  // `Either` below. `Bool` is stricter and refuses a 2.
  EXPECT_EQ(dec<std::optional<std::uint8_t>>("02 07"), std::optional<std::uint8_t>(7));
  EXPECT_TRUE((dec<platform::Either<std::uint8_t, std::uint8_t>>("FF 07").isRight()));
  EXPECT_EQ((dec<std::tuple<std::uint16_t, bool, std::uint8_t>>("01 02 00 07")), std::make_tuple(std::uint16_t(0x0102), false, std::uint8_t(7)));
  EXPECT_EQ(dec<std::uint8_t>("07"), 7);  // the bytes of Sum 7 read as the bare value
  EXPECT_EQ(dec<platform::monoid::Sum<std::uint8_t>>("07").getSum, 7);  // and conversely
  // Tag 0 reads nothing more: the byte after it is left over.
  auto nothing = decodeOrFail<std::optional<std::uint8_t>>(lazyOf(hex("00 07")));
  ASSERT_TRUE(nothing.isRight());
  EXPECT_FALSE(std::get<2>(nothing.rightValue()).has_value());
  // The offset is 1, not 2: the reader stops after the tag and the 07 stays in the unread input
  // checked on the next line.
  EXPECT_EQ(std::get<1>(nothing.rightValue()), 1);
  EXPECT_EQ(std::get<0>(nothing.rightValue()).unpack(), hex("07"));
  // Grouping leaves no trace: three shapes of one triple read each other's bytes.
  auto flat = enc(std::make_tuple(std::uint8_t(1), std::uint8_t(2), std::uint8_t(3)));
  // The flat bytes 01 02 03 are read as a pair whose second part is itself a pair, which puts the
  // 3 in the innermost place.
  auto right = decode<std::pair<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>>>(lazyOf(flat));
  EXPECT_EQ(right.second.second, 3);
  EXPECT_EQ(dec<Int>("80 00 00 00 00 00 00 00"), std::numeric_limits<Int>::min());
  // Fixed keeps the held integer whatever the resolution.
  EXPECT_EQ(decode<platform::Fixed<1>>(encode(platform::Fixed<2>::fromUnits(150))).units(), Integer(150));
  // Ratios reduce and carry the sign in the numerator.
  EXPECT_EQ(decode<platform::Rational>(encode(std::make_pair(Integer(2), Integer(4)))), platform::Rational(1, 2));
  // The pair (1, -2) is not a form the writer would give for this ratio; reading normalizes it to
  // -1/2.
  EXPECT_EQ(decode<platform::Rational>(encode(std::make_pair(Integer(1), Integer(-2)))), platform::Rational(-1, 2));
  // Negative zero reads back as zero.
  double z = decode<double>(encode(-0.0));
  EXPECT_EQ(z, 0.0);
  // The equality above holds for -0.0 as well, so the sign bit has to be tested separately.
  EXPECT_FALSE(std::signbit(z));
  // Byte strings: a negative length reads as empty and leaves what follows.
  auto r = decodeOrFail<ByteString>(lazyOf(hex("FF FF FF FF FF FF FF FF 01")));
  ASSERT_TRUE(r.isRight());
  EXPECT_TRUE(std::get<2>(r.rightValue()).null());
  // Just the 8 length bytes are consumed; the 01 after them belongs to whatever is read next.
  EXPECT_EQ(std::get<1>(r.rightValue()), 8);
  EXPECT_TRUE(decode<LazyByteString>(lazyOf(hex("FF FF FF FF FF FF FF FF"))).null());
  EXPECT_EQ(decode<platform::ShortByteString>(lazyOf(hex("00 00 00 00 00 00 00 03 61 62 63"))).length(), 3u);
}

// The magnitude pieces other encodings build on: digits least significant first, none for
// zero, never a zero last digit; rolling them back ignores trailing zeros.
TEST(BinaryFormat, MagnitudeBytesAndRoll) {
  struct Case {
    Integer n;
    const char* bytes;
  };
  // 256 is the digit 0 followed by the digit 1, and 2^64 is eight zero digits followed by a 1.
  // Every n is also converted to `Natural` below, so a negative number has no place in this table.
  const Case cases[] = {
      {Integer(0), ""},
      {Integer(1), "01"},
      {Integer(255), "FF"},
      {Integer(256), "00 01"},
      {Integer(2147483648LL), "00 00 00 80"},
      {pow2(64), "00 00 00 00 00 00 00 00 01"},
  };
  // Both directions are checked for both number types, so the digit order of the splitting and the
  // rolling functions cannot change in one without the other.
  for (const Case& c : cases) {
    const std::vector<Word8> b = hex(c.bytes);
    EXPECT_EQ(integerToBytesLE(c.n), b) << c.bytes;
    EXPECT_EQ(roll(b), c.n) << c.bytes;
    EXPECT_EQ(naturalToBytesLE(Natural(c.n)), b) << c.bytes;
    EXPECT_EQ(rollNatural(b), Natural(c.n)) << c.bytes;
  }
  EXPECT_EQ(roll(hex("05 00 00")), Integer(5));
  EXPECT_EQ(rollNatural(hex("2A 00")), Natural(42));
  EXPECT_EQ(rollZero(), Integer(0));
  // Equal addresses mean that the function returns a reference to one shared object and not a
  // fresh zero on each call.
  EXPECT_EQ(&rollZero(), &rollZero());
}

TEST(BinaryFormat, FailuresCarryTheirMessagesAndOffsets) {
  struct Case {
    const char* name;
    std::function<std::pair<Int64, String>()> run;
    Int64 offset;
    const char32_t* message;
  };
  // The offset tells how far reading had got. A rejected value counts as consumed, so `Bool` 2
  // fails at 1. A fixed-size read takes all its bytes or none, so an `Int` with 7 bytes fails at 0
  // and a pair of `Word16` with 3 bytes at 2. An `Integer` count of -1 consumes digits to the end:
  // 1 + 1 + 8 + 2 = 12. F4 90 80 80 stands for 0x110000, one past the last code point, and the 41
  // after it is not touched.
  const Case cases[] = {
      {"Bool 2", [] { return failure<bool>(hex("02")); }, 1, U"Could not map value 2 to Bool"},
      {"Ordering 3", [] { return failure<platform::Ordering>(hex("03")); }, 1, U"Could not map value 3 to Ordering"},
      {"Any 255", [] { return failure<platform::Any>(hex("FF")); }, 1, U"Could not map value 255 to Bool"},
      {"code point too big", [] { return failure<Char>(hex("F4 90 80 80 41")); }, 4, U"Not a valid Unicode code point!"},
      {"lead F5", [] { return failure<Char>(hex("F5 80 80 80")); }, 4, U"Not a valid Unicode code point!"},
      {"unchecked continuation", [] { return failure<Char>(hex("F4 0F 3F 3F")); }, 4, U"Not a valid Unicode code point!"},
      {"char cut short", [] { return failure<Char>(hex("E2")); }, 1, U"not enough bytes"},
      {"Int of 7 bytes", [] { return failure<Int>(hex("00 00 00 00 00 00 00")); }, 0, U"not enough bytes"},
      {"Maybe empty", [] { return failure<std::optional<std::uint8_t>>({}); }, 0, U"not enough bytes"},
      {"Maybe payload", [] { return failure<std::optional<std::uint8_t>>(hex("01")); }, 1, U"not enough bytes"},
      {"pair of Word16", [] { return failure<std::pair<std::uint16_t, std::uint16_t>>(hex("01 02 03")); }, 2, U"not enough bytes"},
      {"pair (Bool, Word8)", [] { return failure<std::pair<bool, std::uint8_t>>(hex("02 05")); }, 1, U"Could not map value 2 to Bool"},
      {"NonEmpty empty", [] { return failure<platform::NonEmpty<std::uint8_t>>(hex("00 00 00 00 00 00 00 00 07")); }, 8,
       U"NonEmpty is empty!"},
      {"Integer count -1", [] { return failure<Integer>(hex("01 01 FF FF FF FF FF FF FF FF 05 06")); }, 12, U"not enough bytes"},
      {"Integer count too large", [] { return failure<Integer>(hex("01 01 00 00 00 00 00 00 00 09 05")); }, 11, U"not enough bytes"},
      {"Double in exponent", [] { return failure<double>(hex("00 00 00 00 00 FF FF")); }, 5, U"not enough bytes"},
      {"byte string short", [] { return failure<ByteString>(hex("00 00 00 00 00 00 00 0A 01 02 03 04")); }, 8, U"not enough bytes"},
      {"lazy short", [] { return failure<LazyByteString>(hex("00 00 00 00 00 00 00 0A 01 02 03 04")); }, 8, U"not enough bytes"},
      {"negative list count", [] { return failure<std::vector<std::uint8_t>>(hex("FF FF FF FF FF FF FF FF 01 02")); }, 10,
       U"not enough bytes"},
      {"negative list of Bool", [] { return failure<std::vector<bool>>(hex("FF FF FF FF FF FF FF FF 01 00")); }, 10,
       U"not enough bytes"},
      {"units with negative count", [] { return failure<std::vector<Unit>>(hex("FF FF FF FF FF FF FF FF")); }, 8,
       U"list count -1 out of range for elements of no bytes"},
      {"units with huge count", [] { return failure<std::vector<std::pair<Unit, Unit>>>(hex("7F FF FF FF FF FF FF FF")); }, 8,
       U"list count 9223372036854775807 out of range for elements of no bytes"},
      // Wrappers and Arg of units take no bytes either, so their lists are bounded too.
      {"wrapped units with negative count", [] { return failure<std::vector<platform::monoid::Sum<Unit>>>(hex("FF FF FF FF FF FF FF FF")); },
       8, U"list count -1 out of range for elements of no bytes"},
      {"nested wrappers of units",
       [] {
         using W = platform::Dual<platform::Arg<platform::Min<Unit>, platform::semigroup::Last<platform::WrappedMonoid<Unit>>>>;
         // The nested type holds nothing but units, so an element takes no bytes and a count could
         // not be stopped by the end of the input. FE as the last byte makes the count -2, and the
         // refusal at offset 8 shows that the bound sees through all the wrappers.
         return failure<std::vector<W>>(hex("FF FF FF FF FF FF FF FE"));
       },
       8, U"list count -2 out of range for elements of no bytes"},
  };
  for (const Case& c : cases) {
    // The helper returns the offset first and the message second; the message is compared first
    // because it says more when a case breaks.
    auto [offset, message] = c.run();
    EXPECT_EQ(message, String(c.message)) << c.name;
    EXPECT_EQ(offset, c.offset) << c.name;
  }
}

TEST(BinaryFormat, TruncatingAnyGoldenEncodingByOneByteFails) {
  // Each entry drops the last byte of a valid encoding, which is in a different place each time:
  // the last map value, the innermost child count of the tree, the last set element, the top digit
  // of the `Natural`, the exponent of the `Double`, and the second byte of U+00E9.
  std::vector<std::function<std::pair<Int64, String>()>> cut = {
      [] { auto b = enc(std::map<Int, bool>{{1, true}, {2, false}}); b.pop_back(); return failure<std::map<Int, bool>>(b); },
      [] { auto b = enc(platform::Tree<Char>(U'a', {platform::Tree<Char>(U'b')})); b.pop_back(); return failure<platform::Tree<Char>>(b); },
      [] { auto b = enc(std::set<Int>{5, -1}); b.pop_back(); return failure<std::set<Int>>(b); },
      [] { auto b = enc(Natural(pow2(64))); b.pop_back(); return failure<Natural>(b); },
      [] { auto b = enc(-1.5); b.pop_back(); return failure<double>(b); },
      [] { auto b = enc(String(U"a\u00E9")); b.pop_back(); return failure<String>(b); },
  };
  // The entries have no names, so the index identifies the one that failed.
  for (std::size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(cut[i]().second, U"not enough bytes") << i;
}

TEST(BinaryFormat, DecodeStopsWithThePosition) {
  try {
    (void)decode<Int>(lazyOf(hex("00 01")));
    // Reached only if `decode` returns normally; without it a missing error would let the test
    // pass.
    FAIL() << "no error";
  } catch (const platform::ErrorCall& e) {
    // The position is 0 although two bytes were present, because the 8-byte read fails as a whole
    // and consumes nothing.
    EXPECT_EQ(e.message(), U"Data.Binary.Get.runGet at position 0: not enough bytes");
  }
  // Unit reads nothing, so the empty input decodes.
  EXPECT_TRUE(encode(Unit{}).null());
  (void)decode<Unit>(LazyByteString());
  // Extra bytes are reported as unconsumed, with their offset.
  auto r = decodeOrFail<std::pair<std::uint8_t, std::uint8_t>>(lazyOf(hex("01 02 03")));
  // Stops the test on a failed decode, since the lines below read the success side of the result.
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(std::get<1>(r.rightValue()), 2);
  EXPECT_EQ(std::get<0>(r.rightValue()).unpack(), hex("03"));
}

TEST(BinaryFaults, CharacterAboveTheLastCodePointIsRefusedOnWrite) {
  // 0x110000 is the first value past the last code point 0x10FFFF. Four bytes could still hold it,
  // so the writer has to check the range itself.
  EXPECT_THROW((void)encode(Char(0x110000)), platform::ErrorCall);
  // The valid characters before the bad one do not help: the whole encoding fails, and the list of
  // characters below behaves alike.
  EXPECT_THROW((void)encode(String(U"ok") + Char(0x7FFFFFFF)), platform::ErrorCall);
  EXPECT_THROW((void)encode(std::vector<Char>{U'a', Char(0x110000)}), platform::ErrorCall);
}

TEST(BinaryFaults, FloatExponentsSaturate) {
  // A pair of mantissa and exponent has the same bytes as a floating value, which lets the tests
  // feed exponents that the encoder would not produce from a real number.
  auto withExp = [](Integer m, Int e) { return encode(std::make_pair(m, e)); };
  // 2^1024 is the first power of two past the largest `double`. The exponent 2^40 has 32 zero low
  // bits, so cutting it down to a 32-bit `int` would give exponent 0 and the finite result 1.
  const Int bigExps[] = {1024, 5000, std::numeric_limits<Int>::max(), Int(1) << 40};
  for (Int e : bigExps) {
    EXPECT_EQ(decode<double>(withExp(Integer(1), e)), HUGE_VAL) << e;
    EXPECT_EQ(decode<double>(withExp(Integer(-3), e)), -HUGE_VAL) << e;
    EXPECT_EQ(decode<float>(withExp(Integer(1), e)), HUGE_VALF) << e;
  }
  // The smallest positive `double` is 2^-1074, so 2^-1200 already rounds to zero. The minimum
  // `Int` has no positive counterpart, which makes negating the exponent unusable for this case.
  const Int smallExps[] = {-1200, -5000, std::numeric_limits<Int>::min(), -(Int(1) << 40)};
  for (Int e : smallExps) {
    EXPECT_EQ(decode<double>(withExp(Integer(1), e)), 0.0) << e;
    EXPECT_EQ(decode<float>(withExp(Integer(1), e)), 0.0f) << e;
  }
  // A huge mantissa with a very negative exponent is still the right finite value.
  EXPECT_EQ(decode<double>(withExp(pow2(3000), -3000)), 1.0);
  // The largest and smallest values stay exact; just past the largest float is infinity.
  EXPECT_EQ(decode<double>(encode(std::numeric_limits<double>::denorm_min())), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(decode<float>(encode(std::numeric_limits<float>::max())), std::numeric_limits<float>::max());
  // The largest `float` is just below 2^128, so 1 * 2^128 is the first power of two that must
  // become infinity.
  EXPECT_EQ(decode<float>(withExp(Integer(1), 128)), HUGE_VALF);
  // Infinities survive; NaN reads back as some non-finite value.
  EXPECT_EQ(decode<double>(encode(HUGE_VAL)), HUGE_VAL);
  EXPECT_EQ(decode<float>(encode(-HUGE_VALF)), -HUGE_VALF);
  // Rounded once to single precision: 2^24 + 1 + 2^-30 lies just above the midpoint of two
  // floats, and rounding through double first would land on the midpoint and round down.
  EXPECT_EQ(decode<float>(withExp(shiftL(pow2(24) + Integer(1), 30) + Integer(1), -30)), 16777218.0f);
  // The mantissa 2^25 - 1 needs 25 bits and a `float` keeps 24. It lies halfway between two
  // candidates and the even one is 2^25, so the magnitude becomes 2^25 * 2^103.
  EXPECT_EQ(decode<float>(withExp(Integer(-((1 << 25) - 1)), 103)), -HUGE_VALF);  // carries to 2^128
  // 3 * 2^-150 is 1.5 times the smallest `float`, 2^-149. The neighbours are 1 and 2 units, and 2
  // is the even one.
  EXPECT_EQ(decode<float>(withExp(Integer(3), -150)), 2 * std::numeric_limits<float>::denorm_min());  // a tie, to even
}

TEST(BinaryFaults, RatioWithZeroDenominatorFailsTheDecoder) {
  // A ratio has the bytes of its numerator and denominator, so an `Integer` pair can express the
  // denominator 0. Each small `Integer` takes 5 bytes, 10 in all.
  LazyByteString b = encode(std::make_pair(Integer(1), Integer(0)));
  EXPECT_EQ(platform::toUtf8(serix_test::failure<platform::Rational>(b.unpack()).second), "Ratio has zero denominator");
  try {
    (void)decode<platform::Rational>(b);
    FAIL() << "decoded";
  } catch (const platform::ErrorCall& e) {
    // The zero is noticed after both numbers have been read, so the reported position is the full
    // length of the input, here 10.
    EXPECT_EQ(platform::toUtf8(e.message()), "Data.Binary.Get.runGet at position " + std::to_string(b.length()) +
                                                 ": Ratio has zero denominator");
  }
}

TEST(BinaryFaults, DeepTreesAreBoundedAndNeedNoRecursion) {
  using T = platform::Tree<Unit>;
  // Builds the chain from the innermost node outwards in a loop. Moving t into its parent's forest
  // avoids copying the whole subtree at each step, and a depth of n gives n + 1 nodes.
  auto chain = [](Int depth) {
    T t(Unit{});
    for (Int i = 0; i < depth; ++i) {
      std::vector<T> forest;
      forest.push_back(std::move(t));
      t = T(Unit{}, std::move(forest));
    }
    return t;
  };
  // Each level of a chain of unit labels is the count 1; the innermost is the count 0.
  auto chainBytes = [](Int levels) {
    // There is one 8-byte count per node, hence levels + 1 of them. Setting the lowest byte, at 8
    // * i + 7, makes a count 1: two levels give 24 bytes with a 1 at positions 7 and 15, and the
    // last count stays 0.
    std::vector<Word8> b(static_cast<std::size_t>(8 * (levels + 1)), 0);
    for (Int i = 0; i < levels; ++i) b[static_cast<std::size_t>(8 * i + 7)] = 1;
    return b;
  };
  {
    // At the limit: read, assembled and destroyed without recursion.
    auto ok = decodeOrFail<T>(encode(chain(maxTreeDepth)));
    ASSERT_TRUE(ok.isRight());
    Int depth = 0;
    // Follows the first child by pointer and counts the steps, so measuring the depth needs no
    // recursion either.
    for (const T* t = &std::get<2>(ok.rightValue()); !t->subForest.empty(); t = &t->subForest[0]) ++depth;
    EXPECT_EQ(depth, maxTreeDepth);
  }
  // One level more is refused where the level starts; so is a hostile input three times as
  // deep, whose pending readers are released without recursion.
  for (Int levels : {maxTreeDepth + 1, 3 * maxTreeDepth}) {
    std::vector<Word8> bytes = chainBytes(levels);
    // Compares the hand-built bytes with the encoder's output at the smaller depth, which ties the
    // layout assumed by `chainBytes` to the real one.
    if (levels == maxTreeDepth + 1) {
      EXPECT_EQ(bytes, enc(chain(levels)));
    }
    auto r = decodeOrFail<T>(lazyOf(bytes));
    ASSERT_TRUE(r.isLeft()) << levels;
    // The nodes at depths 0 to `maxTreeDepth` have had their counts read, `maxTreeDepth` + 1
    // counts of 8 bytes. The next node is refused before its count, so both inputs fail at the
    // same offset however much follows.
    EXPECT_EQ(std::get<1>(r.leftValue()), 8 * (maxTreeDepth + 1)) << levels;
    EXPECT_EQ(std::get<2>(r.leftValue()), U"Tree nested too deeply") << levels;
  }
}
