// Input that ends inside a character sequence or inside a counted run of bytes: these readers
// take one byte at a time, so they fail at the end of the input with every byte consumed (not
// at the start of the sequence with its bytes left over), however the input is cut into chunks.
#include <gtest/gtest.h>

#include <functional>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::hex;
using serix_test::inChunks;

namespace {

struct ShortInput {
  const char* name;
  std::function<RunGetResult<int>(const platform::LazyByteString&)> run;
  const char* bytes;
  Int64 offset;
};

template <class A>
std::function<RunGetResult<int>(const platform::LazyByteString&)> running(Get<A> g) {
  return [g](const platform::LazyByteString& in) { return runGetOrFail(serix::fmap([](const A&) { return 0; }, g), in); };
}

}  // namespace

TEST(ShortInput, FailsAtTheEndWithTheBytesConsumed) {
  const ShortInput cases[] = {
      {"Char E2 82", running(Binary<Char>::get()), "E2 82", 2},
      {"Char F0 9F 98", running(Binary<Char>::get()), "F0 9F 98", 3},
      {"Char lead only", running(Binary<Char>::get()), "F0", 1},
      {"String of one, cut", running(Binary<String>::get()), "00 00 00 00 00 00 00 01 E2 82", 10},
      {"String of two, second cut", running(Binary<String>::get()), "00 00 00 00 00 00 00 02 41 F0 9F", 11},
      {"character list, cut", running(Binary<std::vector<Char>>::get()), "00 00 00 00 00 00 00 01 C3", 9},
      {"getWord8List 5 over 3", running(getWord8List({}, 5)), "01 02 03", 3},
      {"getWord8List -1", running(getWord8List({}, -1)), "01 02 03", 3},
      {"getWord8List 1 over none", running(getWord8List({}, 1)), "", 0},
      {"Integer count 9 over 1", running(Binary<Integer>::get()), "01 01 00 00 00 00 00 00 00 09 05", 11},
      {"Integer count -1", running(Binary<Integer>::get()), "01 01 FF FF FF FF FF FF FF FF 05 06", 12},
      {"Natural count 9 over 2", running(Binary<Natural>::get()), "01 00 00 00 00 00 00 00 09 05 06", 11},
      {"Double mantissa cut", running(Binary<double>::get()), "01 01 00 00 00 00 00 00 00 07 00 00", 12},
  };
  for (const ShortInput& c : cases) {
    const std::vector<Word8> bytes = hex(c.bytes);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
      auto r = c.run(inChunks(bytes, chunk));
      ASSERT_TRUE(r.isLeft()) << c.name;
      EXPECT_EQ(std::get<1>(r.leftValue()), c.offset) << c.name << ", chunks of " << chunk;
      EXPECT_TRUE(std::get<0>(r.leftValue()).null()) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(std::get<2>(r.leftValue()), String(U"not enough bytes")) << c.name;
    }
  }
}

// The bytes that are there are the ones read: the accumulator comes first, reversed.
TEST(ShortInput, Word8ListKeepsInputOrderAcrossChunks) {
  const std::vector<Word8> bytes = hex("01 02 03 04 05 06");
  for (std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{6}}) {
    auto r = runGetOrFail(getWord8List({9, 8}, 5), inChunks(bytes, chunk));
    ASSERT_TRUE(r.isRight());
    EXPECT_EQ(std::get<2>(r.rightValue()), (std::vector<Word8>{8, 9, 1, 2, 3, 4, 5})) << chunk;
    EXPECT_EQ(std::get<1>(r.rightValue()), 5);
    EXPECT_EQ(std::get<0>(r.rightValue()).unpack(), (std::vector<Word8>{6}));
  }
}
