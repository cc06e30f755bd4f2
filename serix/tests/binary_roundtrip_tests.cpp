// Round trips over random values of the standard instances, in every chunking, and the
// file entry points.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>

#include <platform/Data/Eq.hpp>
#include <serix/Data/Binary.hpp>

using namespace serix;
using platform::ByteString;
using platform::LazyByteString;

namespace {

// Fixed, so a failure can be replayed; the messages built from it print the value.
constexpr unsigned seed = 20261218;

// The decode of the bytes fed in pieces of the given size, plus the whole.
template <class T>
void expectRoundTrip(const T& x, std::mt19937_64& rng, const char* what) {
  std::vector<Word8> bytes = encode(x).unpack();
  EXPECT_TRUE(platform::Eq<T>::eq(decode<T>(LazyByteString::pack(std::span<const Word8>(bytes))), x)) << what << " seed " << seed;
  // Between 1 and 7 bytes, so an 8-byte field is split over at least two pieces.
  std::size_t step = 1 + rng() % 7;
  Decoder<T> d = runGetIncremental(get<T>());
  // Stops early once the decoder has finished or failed. Bytes left unfed by an early finish then
  // show up in the offset check at the end.
  for (std::size_t at = 0; at < bytes.size() && d.isPartial(); at += step) {
    // The last piece may be shorter: 10 bytes in steps of 4 go in as 4, 4 and 2.
    std::size_t n = std::min(step, bytes.size() - at);
    d = d.feed(ByteString::pack(std::span<const Word8>(bytes.data() + at, n)));
  }
  // A decoder still waiting for input has to settle here; without this it could remain partial and
  // have no value to compare.
  d = pushEndOfInput(d);
  // Fatal, because the value is read next. It leaves only this helper, so the calling test goes on
  // with its next value.
  ASSERT_TRUE(d.isDone()) << what << " step " << step << " seed " << seed << ": " << platform::toUtf8(d.message());
  EXPECT_TRUE(platform::Eq<T>::eq(d.value(), x)) << what << " step " << step << " seed " << seed;
  EXPECT_EQ(d.offset(), static_cast<Int64>(bytes.size())) << what;
}

// A signed 64-bit start is extended by 0 to 3 further words, giving magnitudes up to about 256
// bits, and half of these are negated.
Integer randomInteger(std::mt19937_64& rng) {
  Integer v(static_cast<Int>(rng()));
  int words = static_cast<int>(rng() % 4);
  for (int i = 0; i < words; ++i) v = shiftL(v, 64) + Integer(static_cast<Word>(rng()));
  if (rng() % 2) v = negate(v);
  // A quarter of the results are replaced by a 32-bit value, a size the wide draws above would
  // almost never produce.
  if (rng() % 4 == 0) v = Integer(static_cast<std::int32_t>(rng()));
  return v;
}
// The limits are those of the 1, 2, 3 and 4 byte UTF-8 forms. A single draw over the full range
// would land above 0xFFFF about 94% of the time and rarely give short forms. Surrogates are not
// filtered out.
Char randomChar(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0: return static_cast<Char>(rng() % 0x80);
    case 1: return static_cast<Char>(rng() % 0x800);
    case 2: return static_cast<Char>(rng() % 0x10000);
    default: return static_cast<Char>(rng() % 0x110000);
  }
}
// Drawing the bit pattern spreads values over all exponents, subnormals and both signs. Infinities
// and NaN are redrawn, NaN because it does not equal itself; only 1 exponent in 2048 is rejected,
// so the loop rarely repeats.
double randomDouble(std::mt19937_64& rng) {
  for (;;) {
    double d = std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
    if (std::isfinite(d)) return d;
  }
}

}  // namespace

TEST(BinaryRoundTrip, RandomValuesInEveryChunking) {
  std::mt19937_64 rng(seed);
  for (int round = 0; round < 40; ++round) {
    expectRoundTrip(static_cast<std::int16_t>(rng()), rng, "Int16");
    expectRoundTrip(static_cast<Word>(rng()), rng, "Word");
    expectRoundTrip(randomChar(rng), rng, "Char");
    expectRoundTrip(randomInteger(rng), rng, "Integer");
    // A random integer may be negative, so its absolute value is taken before it becomes a
    // Natural.
    expectRoundTrip(Natural(abs(randomInteger(rng))), rng, "Natural");
    expectRoundTrip(randomDouble(rng), rng, "Double");
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (std::isfinite(f)) expectRoundTrip(f, rng, "Float");
    Integer den = randomInteger(rng);
    // A zero denominator has no rational value, so that draw is skipped.
    if (!den.isZero()) expectRoundTrip(platform::Rational(randomInteger(rng), den), rng, "Rational");
    expectRoundTrip(platform::Complex<double>{randomDouble(rng), 0.0}, rng, "Complex");
    String s;
    // The length, 0 to 39, is drawn once in the initializer; counting down avoids a new draw at
    // each test of the condition.
    for (std::size_t i = rng() % 40; i > 0; --i) s.push_back(randomChar(rng));
    expectRoundTrip(s, rng, "String");
    std::vector<Int> ints(rng() % 30);
    for (auto& v : ints) v = static_cast<Int>(rng());
    expectRoundTrip(ints, rng, "[Int]");
    std::map<String, std::optional<bool>> m;
    // Keys are one character repeated 1 to 3 times. A repeated key overwrites its entry, so the
    // map can end up smaller than the number drawn.
    for (std::size_t i = rng() % 10; i > 0; --i) m[String(1 + rng() % 3, randomChar(rng))] = rng() % 3 ? std::optional<bool>(rng() % 2) : std::nullopt;
    expectRoundTrip(m, rng, "Map");
    std::set<Int> is;
    for (std::size_t i = rng() % 10; i > 0; --i) is.insert(static_cast<Int>(rng()));
    expectRoundTrip(is, rng, "IntSet");
    using E = platform::Either<Integer, std::vector<std::uint8_t>>;
    expectRoundTrip(rng() % 2 ? E::left(randomInteger(rng)) : E::right(std::vector<std::uint8_t>(rng() % 5, 7)), rng, "Either");
    // The order in which these arguments are evaluated is unspecified, so one seed may give
    // different values under different compilers.
    expectRoundTrip(std::make_tuple(randomChar(rng), Unit{}, randomInteger(rng), rng() % 2 == 0), rng, "tuple");
    std::vector<Word8> raw(rng() % 50);
    for (auto& b : raw) b = static_cast<Word8>(rng());
    ByteString bs = ByteString::pack(std::span<const Word8>(raw));
    expectRoundTrip(bs, rng, "ByteString");
    expectRoundTrip(LazyByteString::fromStrict(bs), rng, "LazyByteString");
    expectRoundTrip(platform::NonEmpty<Int>(static_cast<Int>(rng()), ints), rng, "NonEmpty");
    expectRoundTrip(platform::Seq<Char>::fromList({randomChar(rng), randomChar(rng)}), rng, "Seq");
    expectRoundTrip(std::vector<std::vector<Int>>{ints, {}, ints}, rng, "nested lists");
    std::vector<std::optional<std::int64_t>> optionalInts(rng() % 30);
    for (auto& o : optionalInts)
      if (rng() % 3) o = static_cast<std::int64_t>(rng());
    expectRoundTrip(optionalInts, rng, "[Maybe Int64]");
    std::vector<std::optional<double>> optionalDoubles(rng() % 30);
    for (auto& o : optionalDoubles)
      if (rng() % 3) o = randomDouble(rng);
    expectRoundTrip(optionalDoubles, rng, "[Maybe Double]");
  }
}

// A list of optional numbers reads the same whether its values lie in one chunk (read in
// place) or straddle chunks: any tag but 0 is a present value, and a short list fails at
// the same offset with the same message.
TEST(BinaryRoundTrip, OptionalNumbersReadAlikeInPlaceAndAcrossChunks) {
  using V = std::vector<std::optional<std::int64_t>>;
  // A count of 3 in 8 bytes, then tag 0 (absent), tag 7 with 0x0102 = 258, and tag 1 with 5: 8 + 1
  // + 9 + 9 = 27 bytes.
  const std::vector<Word8> bytes{0, 0, 0, 0, 0, 0, 0, 3, 0, 7, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 5};
  // The second pass drops the last byte, leaving the third value with 7 of its 8 bytes.
  for (std::size_t cut : {bytes.size(), bytes.size() - 1}) {
    std::vector<Word8> in(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    auto whole = decodeOrFail<V>(LazyByteString::pack(std::span<const Word8>(in)));
    std::vector<ByteString> ones;
    for (Word8 b : in) ones.push_back(ByteString::singleton(b));
    auto split = decodeOrFail<V>(LazyByteString::fromChunks(ones));
    ASSERT_EQ(whole.isRight(), split.isRight()) << cut;
    if (whole.isRight()) {
      EXPECT_EQ(std::get<2>(whole.rightValue()), (V{std::nullopt, 258, 5}));
      EXPECT_EQ(std::get<2>(split.rightValue()), std::get<2>(whole.rightValue()));
    } else {
      EXPECT_EQ(std::get<1>(split.leftValue()), std::get<1>(whole.leftValue()));
      EXPECT_EQ(std::get<2>(split.leftValue()), std::get<2>(whole.leftValue()));
    }
  }
}

TEST(BinaryRoundTrip, TreesAndArraysOfContainers) {
  std::mt19937_64 rng(seed);
  using T = platform::Tree<Int>;
  T t(1, {T(2, {T(3, {T(4)})}), T(5)});
  expectRoundTrip(t, rng, "tree of depth 3");
  EXPECT_EQ(decode<T>(encode(t)).subForest[0].subForest[0].subForest[0].rootLabel, 4);
  // Two elements in list form read as NonEmpty, Set and Seq in the same order.
  LazyByteString two = encode(std::vector<Int>{3, 9});
  EXPECT_EQ(decode<platform::NonEmpty<Int>>(two).tail, std::vector<Int>{9});
  EXPECT_EQ(decode<std::set<Int>>(two), (std::set<Int>{3, 9}));
  EXPECT_EQ(decode<platform::Seq<Int>>(two).toVector(), (std::vector<Int>{3, 9}));
}

TEST(BinaryRoundTrip, LargeValuesStreamThroughSeveralChunks) {
  std::vector<Int> big(100000);
  // The unsigned product wraps modulo 2^64, and the odd multiplier keeps the elements distinct.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<Int>(i * 0x9E3779B97F4A7C15ULL);
  EXPECT_EQ(decode<std::vector<Int>>(encode(big)), big);
  // 200000 one bits, a magnitude of 25000 bytes.
  Integer huge = shiftL(Integer(1), 200000) - Integer(1);
  EXPECT_EQ(decode<Integer>(encode(huge)), huge);
  std::vector<Word8> raw(20000, 0xAB);
  ByteString bs = ByteString::pack(std::span<const Word8>(raw));
  EXPECT_EQ(decode<ByteString>(encode(bs)), bs);
}

class BinaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the fixture's tests out of each other's directories.
    dir_ = std::filesystem::temp_directory_path() /
           ("serix_binary_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(BinaryFiles, EncodeFileThenDecodeFile) {
  std::map<String, bool> m{{U"one", true}, {U"two", false}};
  encodeFile(path("map"), m);
  EXPECT_EQ(decodeFile<decltype(m)>(path("map")), m);
  std::vector<Int> big(20000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<Int>(i);
  encodeFile(path("ints"), big);  // several read chunks
  EXPECT_EQ(std::filesystem::file_size(path("ints")), 8 + 8 * big.size());
  EXPECT_EQ(decodeFile<std::vector<Int>>(path("ints")), big);
  // Trailing data costs nothing and does not matter.
  auto head = decodeFileOrFail<Int>(path("ints"));
  ASSERT_TRUE(head.isRight());
  // Only the first 8 bytes are decoded, and they hold the list's count.
  EXPECT_EQ(head.rightValue(), 20000);
}

TEST_F(BinaryFiles, ShortAndEmptyFiles) {
  // Writes 4 bytes where an Int needs 8. The failure is reported at offset 0, where the incomplete
  // value starts, not at 4 where the input ends.
  encodeFile(path("short"), std::uint32_t(7));
  auto cut = decodeFileOrFail<Int>(path("short"));
  ASSERT_TRUE(cut.isLeft());
  EXPECT_EQ(cut.leftValue(), std::make_pair(Int64(0), String(U"not enough bytes")));
  try {
    (void)decodeFile<Int>(path("short"));
    FAIL() << "no error";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"not enough bytes");
  }
  // Unit encodes to no bytes, so an empty file is a complete Unit but too short for a bool.
  encodeFile(path("empty"), Unit{});
  EXPECT_EQ(std::filesystem::file_size(path("empty")), 0u);
  EXPECT_TRUE(decodeFileOrFail<Unit>(path("empty")).isRight());
  EXPECT_TRUE(decodeFileOrFail<bool>(path("empty")).isLeft());
  EXPECT_THROW((void)decodeFile<Int>(path("missing")), platform::IOException);
}

TEST_F(BinaryFiles, AWriterErrorPropagatesAndTheFileIsClosed) {
  std::vector<Char> s(100000, U'x');
  // One past the largest code point. It comes last so that the writer fails only after 100000
  // valid characters.
  s.push_back(Char(0x110000));
  EXPECT_THROW(encodeFile(path("bad"), s), platform::ErrorCall);
  EXPECT_TRUE(std::filesystem::exists(path("bad")));
  encodeFile(path("bad"), Int(3));  // the path is free again
  EXPECT_EQ(decodeFile<Int>(path("bad")), 3);
}

// Corrupted and truncated encodings of a nested type: every outcome is a value (decoded or
// a failure with a message), never a crash, a hang or an unbounded allocation.
TEST(BinaryRoundTrip, CorruptedInputOfANestedTypeFailsCleanly) {
  using Nested = std::vector<std::pair<std::optional<Integer>, std::map<String, platform::Tree<std::int8_t>>>>;
  using T = platform::Tree<std::int8_t>;
  Nested x;
  // The three entries cover a small integer with a branching tree, an absent integer with an empty
  // map, and an integer beyond 64 bits with a non-ASCII key and a negative label.
  x.emplace_back(std::optional<Integer>(5), std::map<String, T>{{U"k", T(1, {T(2), T(3)})}});
  x.emplace_back(std::optional<Integer>(), std::map<String, T>{});
  x.emplace_back(std::optional<Integer>(shiftL(Integer(1), 100)), std::map<String, T>{{U"\u00E9", T(-1)}});
  std::vector<Word8> good = encode(x).unpack();
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<Word8> b = good;
    switch (rng() % 3) {
      case 0: b[rng() % b.size()] = static_cast<Word8>(rng()); break;
      // The new length is at most one less than the old, so at least one byte is lost.
      case 1: b.resize(rng() % b.size()); break;
      default:
        // Positions may coincide, so between 1 and 4 bytes are overwritten. Hits inside a count
        // field turn it into a huge or negative length.
        for (int i = 0; i < 4; ++i) b[rng() % b.size()] = 0xFF;
    }
    auto r = decodeOrFail<Nested>(LazyByteString::pack(std::span<const Word8>(b)));
    // A successful decode is accepted without comparison, since a changed byte can still form a
    // valid, different value.
    if (r.isLeft()) {
      ++failures;
      EXPECT_FALSE(std::get<2>(r.leftValue()).empty()) << "round " << round << " seed " << seed;
      EXPECT_LE(std::get<1>(r.leftValue()), static_cast<Int64>(b.size())) << "round " << round << " seed " << seed;
    }
  }
  // Shows that the checks on failures ran at least once.
  EXPECT_GT(failures, 0);
}
