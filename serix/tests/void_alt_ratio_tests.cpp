// The empty type, the alternative wrapper and ratios of machine integers.
#include <gtest/gtest.h>

#include <vector>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::enc;
using serix_test::hex;
using serix_test::lazyOf;

TEST(VoidInstance, ReadingFailsAtOnceConsumingNothing) {
  for (const char* bytes : {"", "00", "01 02 03"}) {
    auto r = runGetOrFail(Binary<platform::Void>::get(), lazyOf(hex(bytes)));
    ASSERT_TRUE(r.isLeft()) << bytes;
    EXPECT_EQ(std::get<1>(r.leftValue()), 0) << bytes;
    EXPECT_EQ(std::get<0>(r.leftValue()).unpack(), hex(bytes));
    EXPECT_EQ(std::get<2>(r.leftValue()), String(U"Data.Binary.Get(Alternative).empty"));
  }
  // The only list there is: the empty one, its count alone; it reads back.
  EXPECT_EQ(enc(std::vector<platform::Void>{}), hex("00 00 00 00 00 00 00 00"));
  EXPECT_TRUE(decode<std::vector<platform::Void>>(lazyOf(hex("00 00 00 00 00 00 00 00"))).empty());
}

TEST(AltInstance, IsItsFieldOnTheWire) {
  using AltList = platform::Alt<std::vector<std::uint8_t>>;
  using AltMaybe = platform::Alt<std::optional<std::uint8_t>>;
  EXPECT_EQ(enc(AltMaybe{std::optional<std::uint8_t>(7)}), hex("01 07"));
  EXPECT_EQ(enc(AltList{{1, 2}}), enc(std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(decode<AltList>(lazyOf(hex("00 00 00 00 00 00 00 02 05 06"))).getAlt, (std::vector<std::uint8_t>{5, 6}));
  EXPECT_EQ(decode<AltMaybe>(lazyOf(hex("00"))).getAlt, std::nullopt);
  // A list of wrappers: element by element, each its field.
  EXPECT_EQ(enc(std::vector<AltMaybe>{{std::nullopt}, {std::optional<std::uint8_t>(5)}}),
            hex("00 00 00 00 00 00 00 02 00 01 05"));
}

TEST(RatioInstance, NumeratorThenDenominatorInTheComponentForm) {
  using R8 = platform::Ratio<std::int8_t>;
  using R64 = platform::Ratio<Int>;
  using RW = platform::Ratio<std::uint16_t>;
  EXPECT_EQ(enc(R8(1, 2)), hex("01 02"));
  EXPECT_EQ(enc(R8(-3, 6)), hex("FF 02"));
  EXPECT_EQ(enc(R64(3, 4)), hex("00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 04"));
  EXPECT_EQ(enc(RW(10, 4)), hex("00 05 00 02"));
  // Read through the reducing constructor.
  EXPECT_EQ(decode<R8>(lazyOf(hex("02 04"))), R8(1, 2));
  EXPECT_EQ(decode<R8>(lazyOf(hex("01 FE"))), R8(-1, 2));
  EXPECT_EQ(decode<R64>(lazyOf(enc(R64(-7, 3)))), R64(-7, 3));
  EXPECT_EQ(enc(std::vector<R8>{R8(1, 2), R8(2)}), hex("00 00 00 00 00 00 00 02 01 02 02 01"));
  auto cut = runGetOrFail(Binary<R64>::get(), lazyOf(hex("00 00 00 00 00 00 00 03 00 00")));
  ASSERT_TRUE(cut.isLeft());
  EXPECT_EQ(std::get<2>(cut.leftValue()), String(U"not enough bytes"));
  // A zero denominator fails the decoder after both parts, with the arithmetic message.
  auto zero = runGetOrFail(Binary<R8>::get(), lazyOf(hex("05 00")));
  ASSERT_TRUE(zero.isLeft());
  EXPECT_EQ(std::get<1>(zero.leftValue()), 2);
  EXPECT_EQ(std::get<2>(zero.leftValue()), String(U"Ratio has zero denominator"));
}
