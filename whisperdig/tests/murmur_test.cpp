// The word-by-word MurmurHash2-step hashes, against a plain re-implementation of the step
// and finaliser written here and the published golden values.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include <whisperdig/Data/Digest/Murmur32.hpp>
#include <whisperdig/Data/Digest/Murmur64.hpp>

using namespace whisperdig;
using platform::ByteString;
using platform::Either;
using platform::Integer;
using platform::LazyByteString;
using platform::String;

namespace {
// Reference: feed a word sequence, then finish.
std::uint32_t ref32(std::uint32_t h, std::initializer_list<std::uint32_t> ws) {
  // Written out here instead of read from `murmur32::m`, so a change to the header's constant
  // shows up as a mismatch.
  const std::uint32_t m = 0x5bd1e995U;
  for (std::uint32_t k : ws) {
    k *= m;
    k ^= k >> 24;
    k *= m;
    // The state is multiplied before the scrambled word is xored in; swapping these two lines
    // gives a different hash.
    h *= m;
    h ^= k;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}
std::uint64_t ref64(std::uint64_t h, std::initializer_list<std::uint64_t> ws) {
  const std::uint64_t m = 0xc6a4a7935bd1e995ULL;
  for (std::uint64_t k : ws) {
    k *= m;
    k ^= k >> 47;
    k *= m;
    h *= m;
    h ^= k;
  }
  h ^= h >> 47;
  h *= m;
  h ^= h >> 47;
  return h;
}
ByteString abc() { return ByteString::pack("abc"); }
// The same bytes as `abc()`, split after the first one, so a test can tell whether a chunk border
// affects the hash.
LazyByteString abcChunks() { return LazyByteString::fromChunks({ByteString::pack("a"), ByteString::pack("bc")}); }
}  // namespace

TEST(Murmur32, GoldenValues) {
  // An empty list feeds no word, so this value is the finaliser applied to the bare default seed.
  EXPECT_EQ(asWord32(hash32(std::vector<Int>{})), 0x5c8efdb6U);
  EXPECT_EQ(asWord32(hash32(abc())), 0x02683f73U);
  EXPECT_EQ(asWord32(hash32(LazyByteString::fromStrict(abc()))), 0xc130ac51U);
  // Equal to the single-chunk value above, because the lazy tag is fed once for the whole string
  // and not once per chunk.
  EXPECT_EQ(asWord32(hash32(abcChunks())), 0xc130ac51U);
  EXPECT_EQ(asWord32(hash32(platform::Unit{})), 0xa607f3c1U);
  EXPECT_EQ(asWord32(hash32(true)), 0x412e440eU);
  EXPECT_EQ(asWord32(hash32(Int{-1})), 0xa310b839U);
  // Zero is a fixed point: the step gives (0 × m) xor 0, and the finaliser's shifts and
  // multiplication keep 0.
  EXPECT_EQ(asWord32(hash32WithSeed(0, std::uint32_t{0})), 0U);
}

TEST(Murmur32, WordsFedMatchTheReference) {
  const std::uint32_t s = murmur32::defaultSeed;
  EXPECT_EQ(asWord32(hash32(std::uint32_t{0x12345678})), ref32(s, {0x12345678}));
  // The low half, 0x456789ab, goes in before the high half, 0x123.
  EXPECT_EQ(asWord32(hash32(Int{0x123456789abLL})), ref32(s, {0x456789ab, 0x123}));
  // A character takes the machine integer's route in this width, so its zero high half still costs
  // a step.
  EXPECT_EQ(asWord32(hash32(U'x')), ref32(s, {U'x', 0}));
  EXPECT_EQ(asWord32(hash32(false)), ref32(s, {1}));
  EXPECT_EQ(asWord32(hash32(std::optional<bool>{})), ref32(s, {3}));
  EXPECT_EQ(asWord32(hash32(std::optional<bool>{true})), ref32(s, {4, 2}));
  EXPECT_EQ(asWord32(hash32(Either<bool, bool>::left(true))), ref32(s, {5, 2}));
  EXPECT_EQ(asWord32(hash32(Either<bool, bool>::right(true))), ref32(s, {6, 2}));
  EXPECT_EQ(asWord32(hash32(abc())), ref32(s, {8, 'a', 'b', 'c'}));
  // The tuple adds nothing of its own: `true` feeds 2, the unit feeds 7 and the word feeds itself.
  EXPECT_EQ(asWord32(hash32(std::tuple<bool, platform::Unit, std::uint32_t>{true, {}, 9})), ref32(s, {2, 7, 9}));
  // 2^63 is just outside the machine range: tag 2, then its two 32-bit digits.
  EXPECT_EQ(asWord32(hash32(pow(Integer(2), 63))), ref32(s, {2, 0, 0x80000000U}));
  // The smallest `Int` is still in the machine range, so no sign tag is fed, only its low half 0
  // and its high half 0x80000000.
  EXPECT_EQ(asWord32(hash32(Integer(std::numeric_limits<Int>::min()))), ref32(s, {0, 0x80000000U}));
  // Tag 1 marks the negative sign. The magnitude 2^64 takes nine bytes, so the last digit is built
  // from the single byte left over.
  EXPECT_EQ(asWord32(hash32(negate(pow(Integer(2), 64)))), ref32(s, {1, 0, 0, 1}));
  EXPECT_EQ(asWord32(hash32(Integer(-1))), asWord32(hash32(Int{-1})));
}

TEST(Murmur32, StructureCarriesNoLengths) {
  using L = std::vector<Int>;
  // Both sides feed 1, 0, 2, 0: each `Int` is two words, and nothing marks where the first list
  // stops.
  EXPECT_EQ(hash32(std::pair<L, L>{{1}, {2}}), hash32(std::pair<L, L>{{1, 2}, {}}));
  EXPECT_EQ(hash32(std::pair<L, L>{{}, {}}), hash32(L{}));
  // The bytes agree; only the leading tags, 8 and 9, keep the two kinds of byte string apart.
  EXPECT_NE(hash32(abc()), hash32(LazyByteString::fromStrict(abc())));
}

TEST(Murmur32, RandomWordSequencesMatchTheReference) {
  // A fixed generator seed repeats the same 200 cases on every run, so a reported failure can be
  // reproduced.
  std::mt19937 rng(20261219);
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t seed = rng(), a = rng(), b = rng();
    // The pair feeds its two words in order with no tag, which makes it a two-word sequence for
    // the reference.
    EXPECT_EQ(asWord32(hash32WithSeed(seed, std::pair<std::uint32_t, std::uint32_t>{a, b})), ref32(seed, {a, b}))
        << "seed " << seed;
  }
}

TEST(Murmur64, GoldenValues) {
  EXPECT_EQ(asWord64(hash64(std::vector<Int>{})), 0xb04ce6229407c882ULL);
  EXPECT_EQ(asWord64(hash64(platform::Unit{})), 0xc9a26c90c2bd0f37ULL);
  EXPECT_EQ(asWord64(hash64(true)), 0xe9bce18fd8d2db9eULL);
  EXPECT_EQ(asWord64(hash64(Int{-1})), 0x5efe160695a8d1c0ULL);
  EXPECT_EQ(asWord64(hash64(abc())), 0x864719d336231d83ULL);
  EXPECT_EQ(asWord64(hash64(LazyByteString::fromStrict(abc()))), 0xa001af0815b6a128ULL);
  EXPECT_EQ(asWord64(hash64(abcChunks())), 0xa001af0815b6a128ULL);
}

TEST(Murmur64, WordsFedMatchTheReference) {
  const std::uint64_t s = murmur64::defaultSeed;
  EXPECT_EQ(asWord64(hash64(U'x')), ref64(s, {U'x'}));
  // In this width both are one step with the same word, so a character and its code point as an
  // `Int` hash alike.
  EXPECT_EQ(hash64(U'x'), hash64(Int{U'x'}));
  EXPECT_EQ(asWord64(hash64(std::optional<Int>{5})), ref64(s, {4, 5}));
  EXPECT_EQ(asWord64(hash64(Either<Int, Int>::right(5))), ref64(s, {6, 5}));
  // 2^63 fits in one 64-bit digit, so one word follows the sign tag, where the 32-bit hash feeds
  // two.
  EXPECT_EQ(asWord64(hash64(pow(Integer(2), 63))), ref64(s, {2, 0x8000000000000000ULL}));
  EXPECT_EQ(asWord64(hash64(Integer(std::numeric_limits<Int>::min()))), ref64(s, {0x8000000000000000ULL}));
  // The magnitude 2^64 + 3 splits into the digits 3 and 1, least significant first, after tag 1
  // for the negative sign.
  EXPECT_EQ(asWord64(hash64(negate(pow(Integer(2), 64) + Integer(3)))), ref64(s, {1, 3, 1}));
  std::mt19937_64 rng(20261219);
  for (int i = 0; i < 200; ++i) {
    const std::uint64_t seed = rng(), a = rng();
    EXPECT_EQ(asWord64(hash64WithSeed(seed, a)), ref64(seed, {a})) << "seed " << seed;
  }
}

TEST(Murmur64, CombineAppliesTheLeftTransformerFirst) {
  auto feedA = [](Hash64 h) { return hash64AddWord64(1, h); };
  auto feedB = [](Hash64 h) { return hash64AddWord64(2, h); };
  const Hash64 s(murmur64::defaultSeed);
  // The result of `feedA` is the state given to `feedB`, so word 1 is the inner step.
  EXPECT_EQ(combine(feedA, feedB)(s), hash64AddWord64(2, hash64AddWord64(1, s)));
  // Guards against a swapped composition, which the two different words make visible.
  EXPECT_NE(combine(feedA, feedB)(s), combine(feedB, feedA)(s));
}

TEST(MurmurPrinting, LowerCaseHexWithoutLeadingZeros) {
  EXPECT_EQ(platform::show(Hash32(255)), U"Hash32 0xff");
  EXPECT_EQ(platform::show(Hash32(0)), U"Hash32 0x0");
  EXPECT_EQ(platform::show(Hash64(255)), U"Hash64 0xff");
  String out;
  // A precedence this high makes a derived-style printer add parentheses; this one ignores the
  // argument.
  platform::showsPrec(11, Hash64(0xABCDEF0123456789ULL), out);
  EXPECT_EQ(out, U"Hash64 0xabcdef0123456789");
  // 16 gives the digits 0 and then 1, so this also checks that the buffer is reversed.
  EXPECT_EQ(platform::show(std::vector<Hash32>{Hash32(1), Hash32(16)}), U"[Hash32 0x1,Hash32 0x10]");
}

TEST(MurmurStrings, AListOfCharacters) {
  EXPECT_EQ(hash32(String(U"ab")), hash32(std::vector<platform::Char>{U'a', U'b'}));
  // Neither side feeds a tag or a length, and each character is one step like an `Int`, so a
  // string and a pair can coincide.
  EXPECT_EQ(hash64(String(U"ab")), hash64(std::pair<Int, Int>{'a', 'b'}));
}

// An on-demand list hashes as the vector of its elements; a prefix of an endless list
// hashes like the finite list of the same elements, and cells are forced only by the hash.
TEST(MurmurLists, OnDemandListHashesAsTheVector) {
  using platform::List;
  // Mixes a negative value, a zero and one above 32 bits: 2^40 feeds the 32-bit hash a low half of
  // 0 and a high half of 256.
  const std::vector<Int> v{3, -1, 1LL << 40, 0};
  const List<Int> l = List<Int>::fromVector(v);
  EXPECT_EQ(hash32(l), hash32(v));
  EXPECT_EQ(hash64(l), hash64(v));
  EXPECT_EQ(hash32(List<Int>()), hash32(std::vector<Int>{}));
  EXPECT_EQ(hash64(List<Int>()), hash64(std::vector<Int>{}));
  // This list has no end, so hashing it directly would not return; `take(5)` bounds the walk.
  const List<Int> naturals = List<Int>::iterate([](const Int& i) { return i + 1; }, 0);
  EXPECT_EQ(hash32(naturals.take(5)), hash32(std::vector<Int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(hash64(naturals.take(5)), hash64(std::vector<Int>{0, 1, 2, 3, 4}));
  // Nested: a list of optional lists.
  const std::vector<std::optional<std::vector<Int>>> nv{std::vector<Int>{1}, std::nullopt};
  // Both forms feed tag 4, the element 1 and then tag 3 for the missing list, so the inner
  // container type leaves no trace.
  const List<std::optional<List<Int>>> nl =
      List<std::optional<List<Int>>>::fromVector({List<Int>::fromVector({1}), std::nullopt});
  EXPECT_EQ(hash32(nl), hash32(nv));
  EXPECT_EQ(hash64(nl), hash64(nv));
}
