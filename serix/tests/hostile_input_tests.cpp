// Hostile input: counts of elements that take no bytes, ratios with a zero denominator and
// array bounds larger than memory. The files in data/ were found by fuzzing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::enc;
using serix_test::hex;
using serix_test::lazyOf;

namespace {

std::vector<Word8> dataFile(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
  return std::vector<Word8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Units = std::vector<std::vector<Unit>>;

std::string messageOf(const RunGetResult<Units>& r) { return platform::toUtf8(std::get<2>(r.leftValue())); }

TEST(NoBytesElements, OneListAtTheTotalBoundDecodes) {
  std::vector<Word8> input = dataFile("units-one-inner-list-2e24.bin");
  ASSERT_EQ(input.size(), 16u);
  RunGetResult<Units> r = decodeOrFail<Units>(lazyOf(input));
  ASSERT_TRUE(r.isRight());
  const Units& v = std::get<2>(r.rightValue());
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].size(), std::size_t(1) << 24);
  EXPECT_EQ(std::get<1>(r.rightValue()), 16);
}

TEST(NoBytesElements, TheTotalOverAllListsOfADecodeIsBounded) {
  std::vector<Word8> input = dataFile("units-64-inner-lists-2e24.bin");
  ASSERT_EQ(input.size(), 520u);
  RunGetResult<Units> r = decodeOrFail<Units>(lazyOf(input));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(messageOf(r), "list of 16777216 elements of no bytes exceeds the 0 left to this decode");
  EXPECT_EQ(std::get<1>(r.leftValue()), 24);  // the second inner list's count
  // The budget belongs to one decode: the next decode starts afresh.
  EXPECT_TRUE(decodeOrFail<Units>(lazyOf(dataFile("units-one-inner-list-2e24.bin"))).isRight());
}

TEST(NoBytesElements, TheTotalCanBeSetForTheDecodesOfAScope) {
  // Three lists of 4, 3 and 3 units, then pairs of units: ten elements in all.
  const std::vector<Word8> ten = enc(Units{std::vector<Unit>(4), std::vector<Unit>(3), std::vector<Unit>(3)});
  {
    NoBytesTotalLimit limit(9);
    RunGetResult<Units> r = decodeOrFail<Units>(lazyOf(ten));
    ASSERT_TRUE(r.isLeft());
    EXPECT_EQ(messageOf(r), "list of 3 elements of no bytes exceeds the 2 left to this decode");
    {
      NoBytesTotalLimit inner(10);
      EXPECT_TRUE(decodeOrFail<Units>(lazyOf(ten)).isRight());
    }
    EXPECT_TRUE(decodeOrFail<Units>(lazyOf(ten)).isLeft());
    // Fed in pieces, the decode keeps one budget across its chunks.
    Decoder<Units> d = pushEndOfInput(pushChunks(runGetIncremental(Binary<Units>::get()), serix_test::inChunks(ten, 3)));
    ASSERT_TRUE(d.isFail());
    EXPECT_EQ(platform::toUtf8(d.message()), "list of 3 elements of no bytes exceeds the 2 left to this decode");
  }
  EXPECT_TRUE(decodeOrFail<Units>(lazyOf(ten)).isRight());
  using Pairs = std::vector<std::pair<Unit, std::tuple<Unit, Unit>>>;
  NoBytesTotalLimit limit(5);
  EXPECT_EQ(decode<Pairs>(lazyOf(enc(Pairs(5)))).size(), 5u);
  EXPECT_TRUE(decodeOrFail<Pairs>(lazyOf(enc(Pairs(6)))).isLeft());
}

TEST(Ratios, AZeroDenominatorFailsTheDecoder) {
  std::vector<Word8> bytes = enc(platform::Integer(3));
  std::vector<Word8> zero = enc(platform::Integer(0));
  bytes.insert(bytes.end(), zero.begin(), zero.end());
  auto r = decodeOrFail<platform::Rational>(lazyOf(bytes));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(platform::toUtf8(std::get<2>(r.leftValue())), "Ratio has zero denominator");
  EXPECT_EQ(std::get<1>(r.leftValue()), static_cast<Int64>(bytes.size()));
  // Inside a list, after a good ratio.
  std::vector<Word8> list = enc(std::vector<platform::Rational>{platform::Rational(1, 2), platform::Rational(1, 2)});
  std::vector<Word8> half = enc(platform::Rational(1, 2));
  list.resize(list.size() - half.size());
  list.insert(list.end(), bytes.begin(), bytes.end());
  auto g = runGetOrFail(Binary<std::vector<platform::Rational>>::get(), lazyOf(list));
  ASSERT_TRUE(g.isLeft());
  EXPECT_EQ(platform::toUtf8(std::get<2>(g.leftValue())), "Ratio has zero denominator");
  EXPECT_EQ(decode<platform::Rational>(lazyOf(enc(platform::Rational(6, 4)))), platform::Rational(3, 2));
}

// Bounds naming more storage than the machine has: decoding succeeds (nothing is built),
// and using the array stops with the array library's size error, not an allocation failure.
TEST(Arrays, BoundsBeyondMemoryGiveTheArrayLibrarysError) {
  const std::vector<Word8> huge = hex("00 00 00 00 00 00 00 00  00 00 10 00 00 00 00 00  00 00 00 00 00 00 00 00");
  auto u = decode<platform::Lazy<gridlo::UArray<Int, Word8>>>(lazyOf(huge));
  auto b = decode<platform::Lazy<gridlo::Array<Int, Word8>>>(lazyOf(huge));
  auto bits = decode<platform::Lazy<gridlo::UArray<Int, bool>>>(lazyOf(hex(
      "00 00 00 00 00 00 00 00  7f ff ff ff ff ff ff f0  00 00 00 00 00 00 00 00")));
  auto messageOf = [](auto&& force) -> std::string {
    try {
      force();
    } catch (const platform::ErrorCall& e) {
      return platform::toUtf8(e.message());
    }
    return "<built>";
  };
  EXPECT_EQ(messageOf([&] { u.force(); }), "Data.Array.Base.safe_scale: Overflow; scale: 1, n: 17592186044417");
  EXPECT_EQ(messageOf([&] { b.force(); }).rfind("Data.Array.Base.safe_scale: Overflow; scale: ", 0), 0u);
  EXPECT_EQ(messageOf([&] { bits.force(); }).rfind("Data.Array.Base.safe_scale: Overflow; scale: 1, n: ", 0), 0u);
}

}  // namespace
