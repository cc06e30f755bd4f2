// Lists written and read in bulk (packed writers, in-place readers) give exactly the bytes
// and values of their element forms, in every chunking of the input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::enc;
using serix_test::lazyOf;

namespace {

constexpr std::uint64_t seed = 20261219;

// The bytes cut into pieces of `step` bytes.
LazyByteString inPieces(const std::vector<Word8>& b, std::size_t step) {
  std::vector<ByteString> parts;
  for (std::size_t at = 0; at < b.size(); at += step)
    parts.push_back(ByteString::pack(std::span<const Word8>(b.data() + at, std::min(step, b.size() - at))));
  return LazyByteString::fromChunks(std::span<const ByteString>(parts));
}
// The default list form over the element writer.
template <class T>
std::vector<Word8> elementwise(const std::vector<T>& xs) {
  // (Not through putList: that is the packed writer under test.)
  Put p = putInt(static_cast<Int>(xs.size()));
  for (const T& x : xs) p = mappend(p, Binary<T>::put(x));
  return runPut(p).unpack();
}
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return false;
  return true;
}

}  // namespace

TEST(BulkLists, FloatingPointListsHaveTheElementBytes) {
  std::mt19937_64 rng(seed);
  std::vector<double> ds{0.0, -0.0, 1.0, -2.5, std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max(),
                         HUGE_VAL, -HUGE_VAL, std::nan(""), 0x1p-1074, 3.0e-310};
  for (int i = 0; i < 200; ++i) ds.push_back(std::bit_cast<double>(static_cast<std::uint64_t>(rng())));
  std::vector<float> fs;
  for (double d : ds) fs.push_back(static_cast<float>(d));
  fs.push_back(std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(enc(ds), elementwise(ds)) << "seed " << seed;
  EXPECT_EQ(enc(fs), elementwise(fs)) << "seed " << seed;
}

TEST(BulkLists, FloatingPointListsReadAsTheElementReader) {
  // Mantissa and exponent pairs written by hand, in both integer forms and with lenient tag
  // and sign bytes; the list reader must give what the element reader gives for each.
  std::mt19937_64 rng(seed);
  std::vector<std::pair<Integer, Int>> pairs{
      {Integer(0), 0},           {Integer(1), 0},        {Integer(-1), 5000},       {Integer(3), -5000},
      {Integer(1), 1023},        {Integer(1), 1024},     {Integer(1), -1074},       {Integer(3), -1076},
      {Integer(-(Int(1) << 52)), 972}, {Integer(Int(1) << 53) + Integer(1), -60},  {shiftL(Integer(1), 200), -190},
      {Integer(std::numeric_limits<std::int32_t>::min()), 1}, {Integer(Int(1) << 40), std::numeric_limits<Int>::min()},
      {Integer(-(Int(1) << 45)), std::numeric_limits<Int>::max()}};
  for (int i = 0; i < 300; ++i) pairs.emplace_back(Integer(static_cast<Int>(rng() >> (rng() % 64))) * Integer(rng() % 2 ? 1 : -1),
                                                  static_cast<Int>(rng() % 2400) - 1200);
  Put p = putInt(static_cast<Int>(pairs.size() + 3));
  for (const auto& [m, e] : pairs) p = mappend(p, mappend(putInteger(m), putInt(e)));
  // Tag 7 (the large form), sign 5 (negative), a count of 0 (zero) and a padded count of 8.
  const std::vector<Word8> odd{7, 5, 0, 0, 0, 0, 0, 0, 0, 2, 9, 1, 0, 0, 0, 0, 0, 0, 0, 3,
                               1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               1, 0xFF, 0, 0, 0, 0, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<Word8> bytes = runPut(p).unpack();
  bytes.insert(bytes.end(), odd.begin(), odd.end());
  std::vector<double> expectD;
  std::vector<float> expectF;
  for (const auto& [m, e] : pairs) {
    expectD.push_back(encodeDouble(m, e));
    expectF.push_back(encodeFloat(m, e));
  }
  const std::pair<Integer, Int> oddPairs[] = {{Integer(-0x0109), 3}, {Integer(0), -1}, {Integer(-0x07060504030201), 0}};
  for (const auto& [m, e] : oddPairs) {
    expectD.push_back(encodeDouble(m, e));
    expectF.push_back(encodeFloat(m, e));
  }
  for (std::size_t step : {std::size_t(1), std::size_t(7), std::size_t(13), std::size_t(100), bytes.size()}) {
    EXPECT_TRUE(sameBits(decode<std::vector<double>>(inPieces(bytes, step)), expectD)) << "step " << step;
    EXPECT_TRUE(sameBits(decode<std::vector<float>>(inPieces(bytes, step)), expectF)) << "step " << step;
  }
  // Cut short anywhere: the end-of-input failure, never a partial list.
  for (std::size_t cut : {std::size_t(9), std::size_t(20), bytes.size() - 1}) {
    std::vector<Word8> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    auto r = decodeOrFail<std::vector<double>>(inPieces(part, 5));
    ASSERT_TRUE(r.isLeft()) << cut;
    EXPECT_EQ(std::get<2>(r.leftValue()), U"not enough bytes") << cut;
  }
}

TEST(BulkLists, StringsAndFixedWidthListsInEveryChunking) {
  std::mt19937_64 rng(seed);
  for (int round = 0; round < 20; ++round) {
    String s;
    for (std::size_t i = rng() % 300; i > 0; --i) {
      const std::uint64_t r = rng() % 10;
      s.push_back(r < 7 ? Char(0x20 + rng() % 0x5F) : r == 7 ? Char(0x80 + rng() % 0x700) : r == 8 ? Char(0x800 + rng() % 0xF000) : Char(0x10000 + rng() % 0x100000));
    }
    std::vector<Word8> bytes = enc(s);
    // Surrogates included: each character has its own writer's 1 to 4 bytes.
    EXPECT_EQ(bytes, elementwise(std::vector<Char>(s.begin(), s.end()))) << "seed " << seed;
    std::vector<std::int64_t> ints(rng() % 50);
    for (auto& v : ints) v = static_cast<std::int64_t>(rng());
    std::vector<Word8> intBytes = enc(ints);
    for (std::size_t step : {std::size_t(1), std::size_t(3), std::size_t(9), std::size_t(64)}) {
      EXPECT_EQ(decode<String>(inPieces(bytes, step)), s) << "step " << step << " seed " << seed;
      EXPECT_EQ(decode<std::vector<std::int64_t>>(inPieces(intBytes, step)), ints) << "step " << step;
    }
  }
}

TEST(BulkLists, SingleFixedReadsKeepRestAndOffset) {
  // One chunk holding the value and more, and the value split over two chunks.
  const std::vector<Word8> b{0, 0, 0, 0, 0, 0, 1, 2, 9, 8};
  for (std::size_t step : {b.size(), std::size_t(3)}) {
    auto r = decodeOrFail<Int>(inPieces(b, step));
    ASSERT_TRUE(r.isRight());
    EXPECT_EQ(std::get<2>(r.rightValue()), 0x0102);
    EXPECT_EQ(std::get<1>(r.rightValue()), 8);
    EXPECT_EQ(std::get<0>(r.rightValue()).unpack(), (std::vector<Word8>{9, 8}));
  }
  EXPECT_EQ(encode(Int(-2)).unpack(), (std::vector<Word8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
}

namespace {
// A list of fixed-width elements followed by trailing bytes, read in every chunking: the
// values, the rest after the list and its offset; cut short anywhere, the failure's offset
// is that of the incomplete element and its rest is that element's bytes.
template <class T>
void checkFixedList(const char* name, std::size_t count) {
  std::mt19937_64 rng(seed);
  std::vector<T> xs(count);
  for (T& x : xs) x = static_cast<T>(rng());
  std::vector<Word8> bytes = enc(xs);
  const std::size_t listEnd = bytes.size();
  const std::vector<Word8> trailer{0xAB, 0xCD, 0xEF};
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  for (std::size_t step : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5), sizeof(T), std::size_t(13), bytes.size()}) {
    auto r = decodeOrFail<std::vector<T>>(inPieces(bytes, step));
    ASSERT_TRUE(r.isRight()) << name << " step " << step;
    EXPECT_EQ(std::get<2>(r.rightValue()), xs) << name << " step " << step;
    EXPECT_EQ(std::get<1>(r.rightValue()), static_cast<Int64>(listEnd)) << name << " step " << step;
    EXPECT_EQ(std::get<0>(r.rightValue()).unpack(), trailer) << name << " step " << step;
  }
  for (std::size_t cut : {std::size_t(8), std::size_t(8) + 1, std::size_t(8) + sizeof(T), listEnd / 2, listEnd - 1}) {
    const std::size_t failAt = 8 + (cut - 8) / sizeof(T) * sizeof(T);
    std::vector<Word8> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    for (std::size_t step : {std::size_t(1), std::size_t(3), part.size()}) {
      auto r = decodeOrFail<std::vector<T>>(inPieces(part, step));
      ASSERT_TRUE(r.isLeft()) << name << " cut " << cut << " step " << step;
      EXPECT_EQ(std::get<2>(r.leftValue()), U"not enough bytes") << name << " cut " << cut;
      EXPECT_EQ(std::get<1>(r.leftValue()), static_cast<Int64>(failAt)) << name << " cut " << cut << " step " << step;
      EXPECT_EQ(std::get<0>(r.leftValue()).unpack(), std::vector<Word8>(part.begin() + static_cast<std::ptrdiff_t>(failAt), part.end()))
          << name << " cut " << cut << " step " << step;
    }
  }
}
}  // namespace

TEST(BulkLists, FixedWidthListsKeepRestAndOffsetInEveryChunking) {
  checkFixedList<std::uint8_t>("Word8", 40);
  checkFixedList<std::uint16_t>("Word16", 41);
  checkFixedList<std::int32_t>("Int32", 23);
  checkFixedList<std::int64_t>("Int64", 17);
}
