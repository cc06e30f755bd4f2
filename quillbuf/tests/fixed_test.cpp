/*
 * Checks the raw bytes of signed and unsigned integers in each width and byte order, and that a
 * value is never split between buffers. A table compares the writes with golden bytes; further
 * tests tie the single and list builders to the same layout and look at the signal given when a
 * value does not fit.
 */
#include <gtest/gtest.h>

#include <limits>

#include <quillbuf/Quill/ByteString/Builder/Int.hpp>
#include <quillbuf/Quill/ByteString/Builder/Word.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

struct Case {
  const char* name;
  Write w;
  std::vector<Word8> bytes;
};

TEST(FixedWidth, GoldenBytesAndWidthBoundaries) {
  using std::numeric_limits;
  // The host rows expect the low byte first, so the table holds on a little-endian machine.
  // Negative values appear in two's complement: -2 in 16 bits is 0xFFFE, hence FF FE in big-endian
  // order.
  const Case cases[] = {
      {"Int16be -2", writeInt16be(-2), V({0xFF, 0xFE})},
      {"Int16le -2", writeInt16le(-2), V({0xFE, 0xFF})},
      {"Word32le 0x102", writeWord32le(0x102), V({2, 1, 0, 0})},
      {"Word32be 0x102", writeWord32be(0x102), V({0, 0, 1, 2})},
      {"Word32host 0x102", writeWord32host(0x102), V({2, 1, 0, 0})},
      {"Int64be 1", writeInt64be(1), V({0, 0, 0, 0, 0, 0, 0, 1})},
      {"Int8 min", writeInt8(numeric_limits<std::int8_t>::min()), V({0x80})},
      {"Word8 max", writeWord8(0xFF), V({0xFF})},
      {"Int16be min", writeInt16be(numeric_limits<std::int16_t>::min()), V({0x80, 0})},
      {"Int16le max", writeInt16le(numeric_limits<std::int16_t>::max()), V({0xFF, 0x7F})},
      {"Int32be min", writeInt32be(numeric_limits<std::int32_t>::min()), V({0x80, 0, 0, 0})},
      {"Int32le -1", writeInt32le(-1), V({0xFF, 0xFF, 0xFF, 0xFF})},
      {"Int32host max", writeInt32host(numeric_limits<std::int32_t>::max()), V({0xFF, 0xFF, 0xFF, 0x7F})},
      {"Int64le min", writeInt64le(numeric_limits<std::int64_t>::min()), V({0, 0, 0, 0, 0, 0, 0, 0x80})},
      {"Int64host -256", writeInt64host(-256), V({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"Inthost 1", writeInthost(1), V({1, 0, 0, 0, 0, 0, 0, 0})},
      {"Word16be max", writeWord16be(0xFFFF), V({0xFF, 0xFF})},
      {"Word16le 0x0102", writeWord16le(0x0102), V({2, 1})},
      {"Word16host 0x0102", writeWord16host(0x0102), V({2, 1})},
      {"Word64be", writeWord64be(0x0102030405060708ull), V({1, 2, 3, 4, 5, 6, 7, 8})},
      {"Word64le", writeWord64le(0x0102030405060708ull), V({8, 7, 6, 5, 4, 3, 2, 1})},
      {"Word64host max", writeWord64host(~0ull), V({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"Wordhost 2^63", writeWordhost(1ull << 63), V({0, 0, 0, 0, 0, 0, 0, 0x80})},
  };
  for (const Case& c : cases) {
    // For these types the bound is the exact width, not just an upper limit.
    EXPECT_EQ(c.w.bound, static_cast<Int>(c.bytes.size())) << c.name;
    EXPECT_EQ(bytesOf(writeToByteString(c.w)), c.bytes) << c.name;
  }
}

TEST(FixedWidth, SingleAndListBuildersMatchTheWrites) {
  EXPECT_EQ(bytesOf(fromWord16sbe({1, 2})), V({0, 1, 0, 2}));
  EXPECT_TRUE(bytesOf(fromWord16sbe({})).empty());
  EXPECT_EQ(bytesOf(fromInt32le(-2)), V({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(bytesOf(fromInt8s({-1, 1})), V({0xFF, 1}));
  EXPECT_EQ(bytesOf(fromWord8s({7})), V({7}));
  EXPECT_EQ(bytesOf(fromIntshost({-1})), std::vector<Word8>(8, 0xFF));
  EXPECT_EQ(bytesOf(fromWordhost(5)), V({5, 0, 0, 0, 0, 0, 0, 0}));
  // Through 8-byte buffers after an odd lead byte: no value is split.
  std::vector<std::uint64_t> xs{1, 2, 3, 4, 5};
  // The lead byte leaves 7 of 8 bytes free, so the first 64-bit value has to move to the next
  // buffer. The loop below spells each value from its highest byte (shift 56) to its lowest (shift
  // 0).
  std::vector<Word8> expect{9};
  for (auto x : xs)
    for (int i = 7; i >= 0; --i) expect.push_back(static_cast<Word8>(x >> (8 * i)));
  EXPECT_EQ(bytesTiny(fromWord8(9).append(fromWord64sbe(xs))), expect);
}

TEST(FixedWidth, ValueThatDoesNotFitAsksForItsWidth) {
  auto f = firstSignal(fromInt64be(0x0102030405060708), 7);
  ASSERT_EQ(f.sig.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(f.sig.minSize, 8u);
  EXPECT_EQ(f.written(), 0u);
  std::vector<Word8> next(8);
  // Nothing was written before the request, so the resumed step puts the whole value at the start
  // of the new range.
  f.sig.resume(BufferRange{next.data(), next.data() + 8});
  EXPECT_EQ(next, V({1, 2, 3, 4, 5, 6, 7, 8}));
  auto l = firstSignal(fromInt32sbe({1, 2}), 7);
  ASSERT_EQ(l.sig.kind, BuildSignal::Kind::BufferFull);
  // The first value takes 4 of the 7 bytes and 3 remain. The request is for one value's width, not
  // for the rest of the list.
  EXPECT_EQ(l.sig.minSize, 4u);
  EXPECT_EQ(l.bytes(), V({0, 0, 0, 1}));
}

}  // namespace
