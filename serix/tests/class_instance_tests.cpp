// Decoders and writers through the platform's generic class functions: the calls deduce
// the instance from the argument (or take the tag), and must behave as the decoder's and
// writer's own operations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Traversable.hpp>
#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>

using platform::ByteString;
using platform::LazyByteString;
using serix::Get;
using serix::GetTag;
using serix::Put;
using serix::PutM;
using serix::PutMTag;
using Bytes = std::vector<platform::Word8>;

namespace {
ByteString bs(std::initializer_list<platform::Word8> b) { return ByteString::pack(b); }
LazyByteString input(std::initializer_list<platform::Word8> b) { return LazyByteString::pack(b); }
Bytes bytesOf(const Put& p) { return serix::runPut(p).unpack(); }
// Widens each char to one element of the string with no UTF-8 decoding, so pass ASCII only; strlen
// also requires a terminated, non-null argument.
platform::String u(const char* s) { return platform::String(s, s + std::strlen(s)); }

// Written once over any monad tag: reads (or writes) through bind and then only.
template <class MA>
auto twice(const MA& m) {
  // The continuation runs only when the result is run, after twice has returned, so m and a are
  // captured by value. On uint8_t operands a + b promotes to int, so bytes 3 and 4 give an int 7.
  return platform::bind(m, [m](const auto& a) { return platform::fmap([a](const auto& b) { return a + b; }, m); });
}
}  // namespace

static_assert(std::is_same_v<platform::tagOf<Get<int>>, GetTag>);
static_assert(std::is_same_v<platform::tagOf<Put>, PutMTag>);
static_assert(std::is_same_v<platform::elemOf<PutM<int>>, int>);
static_assert(platform::MonadInstance<GetTag> && platform::AlternativeInstance<GetTag>);
static_assert(platform::MonadPlus<GetTag>::isInstance && platform::MonadInstance<PutMTag>);
// Two Put writers can be appended, but PutM<int> has no Semigroup instance. Writers that carry a
// result are combined below with liftA2, then or bind, where the caller says what becomes of the
// results.
static_assert(platform::MonoidInstance<Put> && !platform::SemigroupInstance<PutM<int>>);

TEST(GetInstances, FunctorApplicativeMonad) {
  auto tripled = platform::fmap([](std::uint8_t x) { return x * 3; }, serix::getWord8());
  EXPECT_EQ(serix::runGet(tripled, input({5})), 15);
  EXPECT_EQ(serix::runGet(platform::replace(std::string("k"), serix::getWord8()), input({5})), "k");
  // The value 7 says nothing about the monad, so the tag is passed explicitly. Running on empty
  // input shows that pure reads nothing.
  EXPECT_EQ(serix::runGet(platform::pure<GetTag>(7), input({})), 7);

  // The first decoder runs first, the second on what it left.
  auto pairUp = platform::liftA2([](std::uint8_t a, std::uint16_t b) { return a * 100000 + b; }, serix::getWord8(),
                                 serix::getWord16be());
  // Byte 1 becomes a, and bytes 0, 2 become b = 2, giving 1 * 100000 + 2. The multiplier exceeds
  // the largest uint16_t, so the two parts of the sum cannot overlap.
  EXPECT_EQ(serix::runGet(pairUp, input({1, 0, 2})), 100002);
  // This decoder yields a function, and ap applies it to the next byte. The inner lambda copies a
  // because it is called after the outer one has returned. Subtraction exposes the order: 9 - 4 is
  // 5, while swapped reads would give -5.
  auto f = platform::fmap([](std::uint8_t a) { return std::function<int(std::uint8_t)>([a](std::uint8_t b) { return a - b; }); },
                          serix::getWord8());
  EXPECT_EQ(serix::runGet(platform::ap(f, serix::getWord8()), input({9, 4})), 5);
  EXPECT_EQ(serix::runGet(platform::thenR(serix::getWord8(), serix::getWord8()), input({1, 2})), 2);
  EXPECT_EQ(serix::runGet(platform::thenL(serix::getWord8(), serix::getWord8()), input({1, 2})), 1);
  EXPECT_EQ(serix::runGet(platform::then(serix::getWord8(), serix::getWord8()), input({1, 2})), 2);

  // A length prefix chooses how much the rest reads.
  auto prefixed = platform::bind(serix::getWord8(), [](std::uint8_t n) { return serix::getByteString(n); });
  // The prefix 2 selects bytes 7 and 8. The trailing 9 stays unread, and runGet accepts leftover
  // input.
  EXPECT_EQ(serix::runGet(prefixed, input({2, 7, 8, 9})), bs({7, 8}));
  EXPECT_EQ(serix::runGet(twice(serix::getWord8()), input({3, 4})), 7);
  // Mapping a byte to a decoder gives a decoder of decoders. join runs the outer one, which reads
  // 1, then the inner one on the remaining input, which takes the single byte 6.
  auto nested = platform::fmap([](std::uint8_t n) { return serix::getByteString(n); }, serix::getWord8());
  EXPECT_EQ(serix::runGet(platform::join(nested), input({1, 6, 7})), bs({6}));
}

TEST(GetInstances, TraverseReadsInOrderAndStopsOnShortInput) {
  auto field = [](int n) { return serix::getByteString(n); };
  auto g = platform::traverse(field, std::vector<int>{1, 2, 0});
  static_assert(std::is_same_v<decltype(g), Get<std::vector<ByteString>>>);
  auto r = serix::runGetOrFail(g, input({1, 2, 3, 4}));
  ASSERT_TRUE(r.isRight());
  // The result tuple holds remaining input, offset and value in that order; on failure the third
  // slot holds the message instead. These names refer into r, so r must outlive them.
  const auto& [rest, offset, values] = r.rightValue();
  EXPECT_EQ(values, (std::vector<ByteString>{bs({1}), bs({2, 3}), ByteString()}));
  // The lengths 1, 2 and 0 consume 1 + 2 + 0 = 3 bytes, leaving byte 4. The zero length still
  // contributes an empty string, so the result has as many elements as the list.
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(rest.unpack(), Bytes{4});

  auto shortInput = serix::runGetOrFail(g, input({1, 2}));
  ASSERT_TRUE(shortInput.isLeft());
  EXPECT_EQ(std::get<2>(shortInput.leftValue()), U"not enough bytes");
  // The first element takes one byte, then the second asks for two with one left. The reported
  // offset is where that read began, 1, not the end of the input at 2.
  EXPECT_EQ(std::get<1>(shortInput.leftValue()), 1);

  // Nothing to traverse: no input is read.
  auto none = platform::traverse(field, std::vector<int>{});
  EXPECT_TRUE(serix::runGet(none, input({})).empty());
  auto seq = platform::sequenceA(std::vector<Get<std::uint8_t>>{serix::getWord8(), serix::getWord8()});
  EXPECT_EQ(serix::runGet(seq, input({5, 6})), (std::vector<std::uint8_t>{5, 6}));
}

TEST(GetInstances, FailureAndChoice) {
  // Neither the monad nor the result type can be deduced from a message, so both are given
  // explicitly. The remaining input checked below is still the whole byte, since fail consumes
  // nothing.
  auto failed = serix::runGetOrFail(platform::fail<GetTag, int>(u("bad tag")), input({1}));
  ASSERT_TRUE(failed.isLeft());
  EXPECT_EQ(std::get<2>(failed.leftValue()), U"bad tag");
  EXPECT_EQ(std::get<0>(failed.leftValue()).unpack(), Bytes{1});

  auto none = serix::runGetOrFail(platform::empty<GetTag, int>(), input({}));
  ASSERT_TRUE(none.isLeft());
  EXPECT_EQ(std::get<2>(none.leftValue()), U"Data.Binary.Get(Alternative).empty");
  // mzero has to be the same failure as empty, down to the message text.
  auto zero = serix::runGetOrFail(platform::MonadPlus<GetTag>::mzero<int>(), input({}));
  ASSERT_TRUE(zero.isLeft());
  EXPECT_EQ(std::get<2>(zero.leftValue()), U"Data.Binary.Get(Alternative).empty");

  // Choice backtracks: the second branch sees the bytes the first consumed.
  Get<std::uint16_t> wide = platform::then(serix::getWord8(), platform::fail<GetTag, std::uint16_t>(u("no")));
  Get<std::uint16_t> narrow = serix::getWord16be();
  // The first branch reads byte 1 before failing. Without the rewind only byte 2 would remain, too
  // short for a 16-bit read, so the value 0x0102 proves that both bytes were restored.
  EXPECT_EQ(serix::runGet(platform::alt(wide, narrow), input({1, 2})), 0x0102);
  EXPECT_EQ(serix::runGet(platform::MonadPlus<GetTag>::mplus(wide, narrow), input({1, 2})), 0x0102);

  EXPECT_EQ(serix::runGet(platform::Alternative<GetTag>::many(serix::getWord8()), input({1, 2, 3})),
            (std::vector<std::uint8_t>{1, 2, 3}));
  // On exhausted input many ends its list successfully, whereas some needs at least one element
  // and so passes on the failure of its first read.
  auto some = serix::runGetOrFail(platform::Alternative<GetTag>::some(serix::getWord8()), input({}));
  ASSERT_TRUE(some.isLeft());
  EXPECT_EQ(std::get<2>(some.leftValue()), U"not enough bytes");
}

TEST(PutInstances, FunctorApplicativeMonad) {
  // Writes the byte 1 and carries the result 7. The checks below reuse this one writer, so its
  // result and its output can be followed separately through each operation.
  PutM<int> seven = serix::then(serix::putWord8(1), platform::pure<PutMTag>(7));
  auto doubled = platform::fmap([](int x) { return x * 2; }, seven);
  auto [v, out] = serix::runPutM(doubled);
  EXPECT_EQ(v, 14);
  // Mapping changes the result from 7 to 14 and leaves the written byte alone.
  EXPECT_EQ(out.unpack(), Bytes{1});
  EXPECT_EQ(serix::runPutM(platform::replace(std::string("k"), seven)).first, "k");
  auto p = serix::runPutM(platform::pure<PutMTag>(3));
  EXPECT_EQ(p.first, 3);
  EXPECT_TRUE(p.second.unpack().empty());

  // Left operand's bytes first, in every composition.
  auto sum = platform::liftA2([](int a, int b) { return a * 10 + b; }, seven,
                              serix::then(serix::putWord8(2), platform::pure<PutMTag>(5)));
  // The results combine as 7 * 10 + 5, so swapped operands would give 57. The writer is run again
  // on the next line, and each run starts with fresh output.
  EXPECT_EQ(serix::runPutM(sum).first, 75);
  EXPECT_EQ(serix::runPutM(sum).second.unpack(), (Bytes{1, 2}));
  EXPECT_EQ(bytesOf(platform::thenR(serix::putWord8(1), serix::putWord8(2))), (Bytes{1, 2}));
  auto left = platform::thenL(seven, serix::putWord8(3));
  EXPECT_EQ(serix::runPutM(left).first, 7);
  EXPECT_EQ(serix::runPutM(left).second.unpack(), (Bytes{1, 3}));

  auto counted = platform::bind(seven, [](int n) { return serix::putWord16be(static_cast<std::uint16_t>(n)); });
  static_assert(std::is_same_v<decltype(counted), Put>);
  // The byte 1 from seven comes first, then its result 7 as the big-endian pair 0, 7.
  EXPECT_EQ(bytesOf(counted), (Bytes{1, 0, 7}));
  auto tw = serix::runPutM(twice(seven));
  EXPECT_EQ(tw.first, 14);
  EXPECT_EQ(tw.second.unpack(), (Bytes{1, 1}));

  // A traversal in the writer writes each element in order and keeps the values.
  auto echo = [](std::uint8_t x) { return serix::then(serix::putWord8(x), platform::pure<PutMTag>(int(x) + 1)); };
  // Each step writes x but returns x + 1, so a mix-up between bytes written and values kept would
  // show.
  auto all = serix::runPutM(platform::traverse(echo, std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_EQ(all.first, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(all.second.unpack(), (Bytes{4, 5, 6}));
}

TEST(PutInstances, SemigroupAndMonoid) {
  std::vector<Put> parts{serix::putWord8(1), serix::putWord16be(0x0203), serix::putWord8(4)};
  EXPECT_EQ(bytesOf(platform::mconcat(parts)), (Bytes{1, 2, 3, 4}));
  EXPECT_TRUE(bytesOf(platform::mconcat(std::vector<Put>{})).empty());
  EXPECT_TRUE(bytesOf(platform::mempty<Put>()).empty());
  EXPECT_EQ(bytesOf(platform::sappend(serix::putWord8(1), serix::putWord8(2))), (Bytes{1, 2}));
  EXPECT_EQ(bytesOf(platform::Monoid<Put>::mappend(serix::putWord8(3), platform::mempty<Put>())), Bytes{3});

  // A head and a tail list guarantee at least one writer, so sconcat needs no identity element;
  // the next check covers a head alone.
  platform::NonEmpty<Put> ne(serix::putWord8(9), {serix::putWord8(8), serix::putWord8(7)});
  EXPECT_EQ(bytesOf(platform::Semigroup<Put>::sconcat(ne)), (Bytes{9, 8, 7}));
  EXPECT_EQ(bytesOf(platform::Semigroup<Put>::sconcat(platform::NonEmpty<Put>(serix::putWord8(5)))), Bytes{5});

  EXPECT_EQ(bytesOf(platform::stimes(3, serix::putWord16le(0x0201))), (Bytes{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(bytesOf(platform::stimes(std::uint64_t{2}, serix::putWord8(6))), (Bytes{6, 6}));
  // Zero is rejected too, although Put has an empty writer that could stand for no repetitions.
  // The exception comes from the stimes call itself, before any writer is run.
  for (int bad : {0, -1}) {
    try {
      (void)platform::stimes(bad, serix::putWord8(1));
      ADD_FAILURE() << "stimes " << bad << " gave a writer";
    } catch (const platform::ErrorCall& e) {
      EXPECT_EQ(e.message(), U"stimes: positive multiplier expected");
    }
  }
}

// foldM over a decoder runs its steps after foldM has returned: the step function and the
// elements must still be alive then.
TEST(GetInstances, FoldMRunsAfterItsArgumentsAreGone) {
  auto build = [] {
    std::vector<int> weights{1, 10, 100};
    auto step = [](int acc, int w) {
      return platform::fmap([acc, w](std::uint8_t b) { return acc + w * b; }, serix::getWord8());
    };
    // weights and step are locals destroyed when build returns, so the decoder must hold its own
    // copies.
    return platform::foldM<GetTag>(step, 0, weights);
  };
  Get<int> sum = build();
  // The weights meet the bytes in order: 0 + 1*3 + 10*2 + 100*1 = 123. Pairing them in reverse
  // would give 321.
  EXPECT_EQ(serix::runGet(sum, input({3, 2, 1})), 123);
}
