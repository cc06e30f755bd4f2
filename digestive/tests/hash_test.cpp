// The byte table, the word hashes, the class instances and the rolling hash.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <set>

#include <platform/Control/Exception.hpp>
#include <digestive/Data/Hash.hpp>

using namespace digestive;
using platform::Either;
using platform::Integer;
using platform::String;

namespace {
std::uint64_t T(unsigned b) { return hashArrW8()[b]; }
std::uint64_t rotl(std::uint64_t x, int k) { return std::rotl(x, k); }
}  // namespace

// Pins a few rows of the byte table, then two properties of the whole: no two byte values share a
// word, and each of the 64 bit positions is set in exactly half of the 256 words.
TEST(ByteTable, FixedRowsDistinctEntriesBalancedColumns) {
  EXPECT_EQ(T(0), 0x4476081a7043a46fULL);
  EXPECT_EQ(T(1), 0x45768b8a6e7eac19ULL);
  EXPECT_EQ(T(2), 0xebd556c1cf055952ULL);
  EXPECT_EQ(T(3), 0x72ed2da1bf010101ULL);
  EXPECT_EQ(T(255), 0x0d527cc60bbaa936ULL);
  std::set<std::uint64_t> distinct(hashArrW8().begin(), hashArrW8().end());
  EXPECT_EQ(distinct.size(), 256U);
  for (int bit = 0; bit < 64; ++bit) {
    int set = 0;
    for (std::uint64_t w : hashArrW8()) set += (w >> bit) & 1;
    EXPECT_EQ(set, 128) << "bit " << bit;
  }
}

TEST(WordHashes, BalancedTreeOfByteLookups) {
  EXPECT_EQ(combine(Hash(0), Hash(7)), Hash(7));
  // The top bit wraps round to bit 0 and bit 0 moves to bit 1, giving 3; a plain shift would lose
  // the top bit and give 2.
  EXPECT_EQ(combine(Hash(0x8000000000000001ULL), Hash(0)), Hash(3));
  // Only the left operand is rotated, so order matters: 2 ^ 2 = 0 one way, 4 ^ 1 = 5 the other.
  EXPECT_NE(combine(Hash(1), Hash(2)), combine(Hash(2), Hash(1)));
  EXPECT_EQ(asWord64(hashWord8(0)), 0x4476081a7043a46fULL);
  EXPECT_EQ(hashWord16(0x0201), Hash(rotl(T(1), 1) ^ T(2)));
  const std::uint64_t w = 0x0807060504030201ULL;
  // A byte is rotated once for each level of the tree at which it lies in the low half. For bytes
  // 1 to 8, lowest first, that makes 3, 2, 2, 1, 2, 1, 1 and 0 places.
  const std::uint64_t expect =
      rotl(rotl(rotl(T(1), 1) ^ T(2), 1) ^ (rotl(T(3), 1) ^ T(4)), 1) ^ rotl(rotl(T(5), 1) ^ T(6), 1) ^ (rotl(T(7), 1) ^ T(8));
  EXPECT_EQ(asWord64(hashWord64(w)), expect);
  // Flips the highest byte from 0x08 to 0xF7. That byte enters unrotated and table entries are
  // distinct, so the hash has to change.
  EXPECT_NE(hashWord64(w), hashWord64(w ^ (0xFFULL << 56)));
  EXPECT_EQ(hashInt(-1), hashWord64(~0ULL));
  EXPECT_EQ(hashWord32(0x04030201U), Hash(rotl(rotl(T(1), 1) ^ T(2), 1) ^ (rotl(T(3), 1) ^ T(4))));
}

TEST(WordHashes, StorableBytesInMemoryOrder) {
  EXPECT_EQ(asWord64(hashStorable(std::uint8_t{0})), 0x86313997c31fd37aULL);
  // The constant is h0 rotated left by one, its top bit wrapped into the lowest place; one byte
  // means one combining step from h0.
  EXPECT_EQ(asWord64(hashStorable(std::uint8_t{0})), 0xc247318db35c7715ULL ^ T(0));
  // Little-endian: the low byte first.
  EXPECT_EQ(hashStorable(std::uint16_t{0x0201}), combine(combine(h0, Hash(T(1))), Hash(T(2))));
}

TEST(Instances, Table) {
  EXPECT_EQ(asWord64(hash(platform::Unit{})), 0xe12398c6d9ae3b8aULL);
  EXPECT_EQ(hash(std::vector<Int>{}), h0);
  // A set has no instance of its own here, so the fold is called directly; with no elements it
  // returns its starting value.
  EXPECT_EQ(hashFoldable(std::set<Int>{}), h0);
  EXPECT_EQ(asWord64(hash(std::optional<Int>{})), 0x1af84a6b589285f7ULL);
  EXPECT_EQ(hash(std::optional<Int>{5}), combine(hashInt(5), hT));
  // Just and Left share the mark hT, so they agree on the same content although their types
  // differ.
  EXPECT_EQ(hash(std::optional<Int>{5}), hash(Either<Int, Int>::left(5)));
  EXPECT_EQ(hash(Either<Int, Int>::right(5)), combine(hashInt(5), hF));
  EXPECT_EQ(hash(false), hash(Int{0}));
  EXPECT_EQ(hash(true), hash(Int{1}));
  EXPECT_EQ(hash(U'x'), hash(std::uint64_t{U'x'}));
  // Signed values keep their own width: an int8_t of -1 is the single byte 0xFF, not eight of
  // them.
  EXPECT_EQ(hash(std::int8_t{-1}), hashWord8(0xFF));
  EXPECT_EQ(hash(std::int16_t{-2}), hashWord16(0xFFFE));
  EXPECT_EQ(hash(std::int32_t{-3}), hashWord32(0xFFFFFFFDU));
  const std::pair<Int, Int> p{1, 2};
  EXPECT_EQ(hash(p), combine(hashInt(1), hashInt(2)));
  // Unlike the pair above, a list starts from h0, so the same two elements leave an extra h0,
  // rotated by two, in the result.
  EXPECT_EQ(hash(std::vector<Int>{1, 2}), combine(combine(h0, hashInt(1)), hashInt(2)));
  EXPECT_EQ(hash(std::tuple<Int, Int, Int, Int>{1, 2, 3, 4}),
            combine(combine(combine(hashInt(1), hashInt(2)), hashInt(3)), hashInt(4)));
  EXPECT_EQ(hash(Integer(0)), combine(h0, hash(U'0')));
  EXPECT_EQ(hash(Integer(-5)), combine(combine(h0, hash(U'-')), hash(U'5')));
  // The decimal text is a 1 and thirty zeros, so the integer must hash like the String holding
  // those characters.
  EXPECT_EQ(hash(pow(Integer(10), 30)), hash(String(U"1") + String(30, U'0')));
  // The two zeros compare equal, but their sign bits differ and the hash reads the stored bytes.
  EXPECT_NE(hash(0.0), hash(-0.0));
  double one = 1.0;
  EXPECT_EQ(hash(one), hashStorable(one));
  EXPECT_EQ(hash(platform::Rational(Integer(1), Integer(3))), combine(hash(Integer(1)), hash(Integer(3))));
  EXPECT_EQ(hash(platform::List<Int>::fromVector({1, 2})), hash(std::vector<Int>{1, 2}));
}

TEST(HashPrinting, RecordForm) {
  EXPECT_EQ(platform::show(Hash(5)), U"Hash {asWord64 = 5}");
  String out;
  platform::showsPrec(11, Hash(5), out);
  EXPECT_EQ(out, U"(Hash {asWord64 = 5})");
  EXPECT_EQ(platform::show(std::optional<Hash>(Hash(5))), U"Just (Hash {asWord64 = 5})");
}

TEST(Rolling, CreationAndFailure) {
  const auto r = rollingHash<Int>(3);
  // A new window is not empty: this pseudo-element, which depends on the size, takes one of the
  // three places.
  const Hash h = combine(h0, hashInt(3));
  EXPECT_EQ(r.currentHash, h);
  EXPECT_EQ(lastHashes(r), std::vector<Hash>{h});
  try {
    (void)rollingHash<Int>(0);
    // Reached only if size 0 was accepted without an exception.
    FAIL();
  } catch (const platform::ErrorCall& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that allows further text after the message.
    EXPECT_EQ(std::string(e.what()).rfind("rollingHash: invalid window size 0", 0), 0U);
  }
  EXPECT_NO_THROW((void)rollingHash<Int>(-3));
  const std::string shown = platform::showUtf8(r);
  const std::string hs = platform::showUtf8(h);
  EXPECT_EQ(shown, "RH {currentHash = " + hs + ", windowSize = 3, hseq = fromList [" + hs + "], addHashImpl = <function>}");
}

TEST(Rolling, WindowOfThree) {
  auto r = rollingHash<Int>(3);
  const Hash pseudo = r.currentHash;
  const Hash x1 = hash(Int{10}), x2 = hash(Int{20}), x3 = hash(Int{30}), x4 = hash(Int{40});
  r = addAndRoll(r, Int{10});
  r = addAndRoll(r, Int{20});
  // With three places and one taken by the pseudo-element, two additions fill the window without
  // removing anything.
  EXPECT_EQ(lastHashes(r), (std::vector<Hash>{pseudo, x1, x2}));
  EXPECT_EQ(r.currentHash.word, rotl(pseudo.word, 2) ^ rotl(x1.word, 1) ^ x2.word);
  // The first addition to a full window. Rotating the current hash leaves the pseudo-element
  // rotated by 3, the window's length, so xor with its hash rotated by 3 cancels it.
  r = addAndRoll(r, Int{30});
  EXPECT_EQ(lastHashes(r), (std::vector<Hash>{x1, x2, x3}));
  EXPECT_EQ(r.currentHash.word, rotl(x1.word, 2) ^ rotl(x2.word, 1) ^ x3.word);
  const auto before = r;
  r = addAndRoll(r, Int{40});
  EXPECT_EQ(lastHashes(r), (std::vector<Hash>{x2, x3, x4}));
  EXPECT_EQ(r.currentHash.word, rotl(x2.word, 2) ^ rotl(x3.word, 1) ^ x4.word);
  // The older record is unchanged and can be extended on its own.
  EXPECT_EQ(lastHashes(before), (std::vector<Hash>{x1, x2, x3}));
  EXPECT_EQ(addAndRoll(before, Int{40}).currentHash, r.currentHash);
}

TEST(Rolling, DependsOnlyOnTheLastValues) {
  // The sizes around 64 matter because rotation counts repeat there: in a window of 65 the leaving
  // element has to be cancelled with a rotation of 65 mod 64 = 1.
  for (Int n : {1, 2, 5, 63, 64, 65, 70}) {
    auto a = rollingHash<Int>(n), b = rollingHash<Int>(n);
    // The two records get different values and different numbers of them, both enough to fill the
    // window, before they receive the same last n values.
    for (Int i = 0; i < 3 * n; ++i) a = addAndRoll(a, i * 7 + 1);
    for (Int i = 0; i < n + 5; ++i) b = addAndRoll(b, -i);
    for (Int i = 0; i < n; ++i) {
      a = addAndRoll(a, 1000 + i);
      b = addAndRoll(b, 1000 + i);
    }
    EXPECT_EQ(a.currentHash, b.currentHash) << "window " << n;
    std::uint64_t expect = 0;
    // Recomputes the hash from its definition: j is the distance from the newest value, so j = 0
    // stands for 1000 + n - 1, which is not rotated.
    for (Int j = 0; j < n; ++j) expect ^= rotl(hash(Int{1000 + n - 1 - j}).word, static_cast<int>(j % 64));
    EXPECT_EQ(a.currentHash.word, expect) << "window " << n;
    EXPECT_EQ(static_cast<Int>(lastHashes(a).size()), n);
  }
}

TEST(Rolling, WindowOfOneAndNegativeSizes) {
  for (Int n : {1, -3}) {
    auto r = rollingHash<Int>(n);
    for (Int v : {5, 6, 7}) {
      r = addAndRoll(r, v);
      // The one stored element is also the whole current hash, so rotating both by one cancels
      // them and leaves just the new hash.
      EXPECT_EQ(r.currentHash, hash(v));
      EXPECT_EQ(lastHashes(r).size(), 1U);
    }
    EXPECT_EQ(r.windowSize, n);
  }
}
