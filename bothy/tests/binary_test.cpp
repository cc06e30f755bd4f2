// The fixed binary form of the inclusive-or value: golden bytes, failures, round trips.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <platform/Data/ByteString/Lazy.hpp>
#include <serix/Data/Binary/Get.hpp>
#include <platform/Text/Read.hpp>
#include <serix/Data/Binary/Put.hpp>
#include <bothy/Data/These.hpp>

using bothy::These;
using platform::Int;
using platform::LazyByteString;
using platform::Word8;
using Bytes = std::vector<Word8>;

namespace {
using TI = These<Int, Int>;

// The highest byte goes out first: the shift runs 56, 48, down to 0, giving eight bytes, so
// be64(5) is seven zero bytes and then 5. The counter s must stay signed, because the loop ends
// when it reaches -8.
Bytes be64(std::uint64_t v) {
  Bytes out;
  for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<Word8>(v >> s));
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
template <class T>
Bytes encode(const T& x) {
  return serix::runPut(serix::put(x)).unpack();
}
LazyByteString input(const Bytes& b) { return LazyByteString::pack(std::span<const Word8>(b)); }
}  // namespace

// The expected bytes are built from be64 and not from the encoder, so a layout change made alike
// in put and get still fails here. The tag is a full eight-byte word, 0, 1 or 2, and the left
// field precedes the right.
TEST(TheseBinary, GoldenBytes) {
  struct Row {
    TI value;
    Bytes bytes;
  };
  const std::vector<Row> rows{
      {TI::mkThis(5), cat({be64(0), be64(5)})},
      {TI::mkThat(5), cat({be64(1), be64(5)})},
      {TI(1, 2), cat({be64(2), be64(1), be64(2)})},
      {TI(-1, 0), cat({be64(2), be64(~0ULL), be64(0)})},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(encode(r.value), r.bytes);
    auto back = serix::runGetOrFail(serix::get<TI>(), input(r.bytes));
    ASSERT_TRUE(back.isRight());
    const auto& [rest, offset, value] = back.rightValue();
    EXPECT_EQ(value, r.value);
    // The offset counts consumed bytes: 16 for a tag and one field, 24 for a tag and two.
    EXPECT_EQ(offset, static_cast<Int>(r.bytes.size()));
    EXPECT_TRUE(rest.unpack().empty());
  }
  // A list: the count, then each element.
  std::vector<TI> xs{TI::mkThis(1), TI::mkThis(2)};
  // The first be64(2) is the element count, not a tag; be64(0), be64(1) after it is the whole of
  // This 1.
  EXPECT_EQ(serix::runPut(serix::putList(xs)).unpack(), cat({be64(2), be64(0), be64(1), be64(0), be64(2)}));
  auto list = serix::runGetOrFail(serix::get<std::vector<TI>>(), input(encode(xs)));
  ASSERT_TRUE(list.isRight());
  EXPECT_EQ(std::get<2>(list.rightValue()), xs);
}

TEST(TheseBinary, UnknownTagFailsJustAfterIt) {
  // 3 is the first number past the valid tags. The other two have the top bit set, so a tag read
  // as signed and tested against an upper bound alone would let them through.
  for (std::uint64_t tag : {3ULL, ~0ULL, 0x8000000000000000ULL}) {
    // Two whole words follow the tag, so the failure cannot come from short input; they must come
    // back unread in rest.
    Bytes in = cat({be64(tag), be64(7), be64(8)});
    auto r = serix::runGetOrFail(serix::get<TI>(), input(in));
    ASSERT_TRUE(r.isLeft());
    const auto& [rest, offset, message] = r.leftValue();
    EXPECT_EQ(message, U"Invalid These index");
    EXPECT_EQ(offset, 8);
    EXPECT_EQ(rest.unpack(), cat({be64(7), be64(8)}));
  }
}

TEST(TheseBinary, ShortInputFailsInTheFieldOrTag) {
  // Tag 2 calls for two fields but one is present. The tag and the left field are consumed, which
  // puts the failure at offset 16, where the right field should start.
  auto inField = serix::runGetOrFail(serix::get<TI>(), input(cat({be64(2), be64(1)})));
  ASSERT_TRUE(inField.isLeft());
  EXPECT_EQ(std::get<2>(inField.leftValue()), U"not enough bytes");
  EXPECT_EQ(std::get<1>(inField.leftValue()), 16);
  auto inTag = serix::runGetOrFail(serix::get<TI>(), input({0, 0, 0}));
  ASSERT_TRUE(inTag.isLeft());
  EXPECT_EQ(std::get<2>(inTag.leftValue()), U"not enough bytes");
}

TEST(TheseBinary, RoundTripsInChunksAndNested) {
  using N = These<platform::String, These<Int, bool>>;
  const std::vector<N> values{N::mkThis(U"left"), N::mkThat(These<Int, bool>::mkThat(true)),
                              N(U"both", These<Int, bool>(-42, false)), N::mkThat(These<Int, bool>::mkThis(7))};
  for (const auto& v : values) {
    Bytes b = encode(v);
    // Fed one byte at a time, the decoder asks for more and ends at the same value.
    auto d = serix::runGetIncremental(serix::get<N>());
    // pushChunk returns the next decoder state, so d has to be reassigned. One-byte chunks split
    // each eight-byte word across calls.
    for (Word8 byte : b) d = serix::pushChunk(d, platform::ByteString::pack({byte}));
    d = serix::pushEndOfInput(d);
    ASSERT_TRUE(d.isDone());
    EXPECT_EQ(d.value(), v);
    EXPECT_EQ(d.offset(), static_cast<Int>(b.size()));
  }
}

TEST(TheseBinary, GeneratedValuesRoundTripAndPrintBack) {
  using C = These<Int, bool>;
  using N = These<C, std::vector<Int>>;
  // A fixed seed repeats the same sequence on each run. A case depends on the draws before it, so
  // a reported case is reached by running the loop from the start.
  const std::uint64_t seed = 20261219;
  std::mt19937_64 rng(seed);
  auto pickC = [&]() -> C {
    Int x = static_cast<Int>(rng());
    bool b = rng() & 1;
    switch (rng() % 3) {
      case 0:
        return C::mkThis(x);
      case 1:
        return C::mkThat(b);
      default:
        return C(x, b);
    }
  };
  for (int i = 0; i < 300; ++i) {
    std::vector<Int> ys(rng() % 4);
    // Remainders 0 to 2000 become -1000 to 1000, so the printed text also has negative numbers to
    // read back.
    for (auto& y : ys) y = static_cast<Int>(rng() % 2001) - 1000;
    std::uint64_t shape = rng() % 3;
    N v = shape == 0 ? N::mkThis(pickC()) : shape == 1 ? N::mkThat(ys) : N(pickC(), ys);
    Bytes b = encode(v);
    auto r = serix::runGetOrFail(serix::get<N>(), input(b));
    ASSERT_TRUE(r.isRight()) << "seed " << seed << " case " << i;
    EXPECT_EQ(std::get<2>(r.rightValue()), v) << "seed " << seed << " case " << i;
    EXPECT_EQ(std::get<1>(r.rightValue()), static_cast<Int>(b.size()));
    platform::String text;
    platform::Show<N>::showsPrec(0, v, text);
    EXPECT_EQ(platform::readMaybe<N>(text), v) << "seed " << seed << " case " << i;
  }
}
