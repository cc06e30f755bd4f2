/*
 * Exercises the Get decoder: its fixed-width reads, its internal and public results, its
 * combinators, its lazy reads and its runners. Much of it drives a decoder by hand, from
 * runGetIncremental through pushChunk to pushEndOfInput, and then looks at kind, value or message,
 * leftover chunk and offset. feedChunks does that in one call, and expectSameInEveryChunking
 * builds on it and on chunkings to show that the way input is cut never changes an outcome.
 * Decoders are treated as values: feeding one returns another, and several tests feed the same
 * decoder twice. Random inputs come from fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include <platform/Control/Exception.hpp>
#include <serix/Data/Binary/Get.hpp>

using namespace serix;
using platform::ByteString;
using platform::LazyByteString;
using Bytes = std::vector<platform::Word8>;

namespace {
ByteString bs(std::initializer_list<platform::Word8> b) { return ByteString::pack(b); }

// Feeds the chunks, then the end of input.
template <class A>
Decoder<A> feedChunks(const Get<A>& g, const std::vector<ByteString>& chunks) {
  Decoder<A> d = runGetIncremental(g);
  // Chunks may go on arriving after the decoder has finished; they are then added to its leftover
  // input. That is why chunk() can be compared between chunkings that finish at different moments.
  for (const ByteString& c : chunks) d = pushChunk(d, c);
  return pushEndOfInput(d);
}
// Every cut of the input into 1-byte chunks, two pieces and random pieces gives the same
// outcome as one chunk.
std::vector<std::vector<ByteString>> chunkings(const Bytes& input, std::mt19937& rng) {
  ByteString all = ByteString::pack(std::span<const platform::Word8>(input));
  // The uncut input must come first: expectSameInEveryChunking takes the front entry as its
  // reference.
  std::vector<std::vector<ByteString>> out{{all}};
  std::vector<ByteString> ones;
  for (platform::Word8 b : input) ones.push_back(ByteString::singleton(b));
  // For an empty input this is a list of no chunks at all, so the decoder sees nothing but the end
  // of input.
  out.push_back(ones);
  // Cuts at 0 and at input.size() are included, which puts an empty piece before or after the
  // whole. Three bytes give four splits.
  for (std::size_t cut = 0; cut <= input.size(); ++cut) out.push_back({all.take(static_cast<Int>(cut)), all.drop(static_cast<Int>(cut))});
  for (int round = 0; round < 20; ++round) {
    std::vector<ByteString> pieces;
    ByteString rest = all;
    while (!rest.null()) {
      // A piece may ask for more than is left: with one byte left and n = 3, take gives that byte
      // and drop leaves nothing, which ends the loop. With n = 0 an empty piece is added and the
      // rest stays as it was.
      Int n = static_cast<Int>(rng() % 4);  // empty chunks too
      pieces.push_back(rest.take(n));
      rest = rest.drop(n);
    }
    out.push_back(pieces);
  }
  return out;
}
template <class A>
void expectSameInEveryChunking(const Get<A>& g, const Bytes& input, unsigned seed = 12345) {
  // The generator is seeded here and the seed is printed on failure, so the pieces of a failing
  // chunking can be made again.
  std::mt19937 rng(seed);
  auto all = chunkings(input, rng);
  Decoder<A> ref = feedChunks(g, all.front());
  for (std::size_t i = 1; i < all.size(); ++i) {
    Decoder<A> d = feedChunks(g, all[i]);
    // This must stop the helper, not just record a failure, because the kind decides below whether
    // value() or message() may be asked for.
    ASSERT_EQ(d.kind(), ref.kind()) << "chunking " << i << " seed " << seed;
    EXPECT_EQ(d.offset(), ref.offset()) << "chunking " << i << " seed " << seed;
    // The leftover must match as well as the offset: a decoder that dropped or repeated bytes at a
    // chunk border could still give the right value.
    EXPECT_EQ(d.chunk(), ref.chunk()) << "chunking " << i << " seed " << seed;
    if (d.isDone()) {
      EXPECT_EQ(d.value(), ref.value()) << "chunking " << i << " seed " << seed;
    } else {
      EXPECT_EQ(d.message(), ref.message()) << "chunking " << i << " seed " << seed;
    }
  }
}
// Copies char by char, one character for each byte, so it is fit for ASCII text only.
String u(const char* s) { return String(s, s + std::strlen(s)); }
}  // namespace

TEST(GetPrimitive, FixedWidthReads) {
  EXPECT_EQ(runGet(getWord16be(), LazyByteString::pack({1, 2})), 0x0102);
  EXPECT_EQ(runGet(getWord16le(), LazyByteString::pack({1, 2})), 0x0201);
  // The bytes FF FE form 0xFFFE, which is -2 in two's complement; a read that failed to
  // sign-extend would give 65534.
  EXPECT_EQ(runGet(getInt16be(), LazyByteString::pack({0xFF, 0xFE})), -2);
  EXPECT_EQ(runGet(getInt8(), LazyByteString::pack({0x80})), -128);
  EXPECT_EQ(runGet(getWord32be(), LazyByteString::pack({1, 2, 3, 4})), 0x01020304u);
  EXPECT_EQ(runGet(getInt32le(), LazyByteString::pack({0xFE, 0xFF, 0xFF, 0xFF})), -2);
  EXPECT_EQ(runGet(getFloatbe(), LazyByteString::pack({0x3F, 0x80, 0, 0})), 1.0f);
  EXPECT_EQ(runGet(getDoublele(), LazyByteString::pack({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})), 1.0);
  LazyByteString eight = LazyByteString::pack({1, 2, 3, 4, 5, 6, 7, 8});
  // The host-order reads are compared with little-endian results, here and for getInthost below,
  // so these expectations hold on little-endian machines only.
  EXPECT_EQ(runGet(getWord64host(), eight), runGet(getWord64le(), eight));
  EXPECT_EQ(runGet(getWord64be(), eight), 0x0102030405060708ULL);
  EXPECT_EQ(runGet(getInthost(), eight), static_cast<Int>(0x0807060504030201LL));
  // The value is a NaN, which never equals itself, so the comparison is made on the bits. It also
  // shows that the payload 0x123 survives the read.
  EXPECT_EQ(doubleToWord(runGet(getDoublebe(), LazyByteString::pack({0x7F, 0xF8, 0, 0, 0, 0, 1, 0x23}))), 0x7FF8000000000123ULL);
}

TEST(GetPrimitive, StraddlingReadAsksForMoreThenJoins) {
  Decoder<std::uint32_t> d = runGetIncremental(getWord32be());
  ASSERT_TRUE(d.isPartial());
  // Three of the four bytes are not enough, so the decoder holds them and stays partial; the next
  // chunk completes 0x01020304 across the border.
  d = pushChunk(d, bs({1, 2, 3}));
  ASSERT_TRUE(d.isPartial());
  d = pushChunk(d, bs({4}));
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(d.value(), 0x01020304u);
  EXPECT_EQ(d.offset(), 4);
  EXPECT_TRUE(d.chunk().null());
}

TEST(GetCore, EmptyChunksAreSkippedWithTheSamePartial) {
  // Runs the reader directly on a first chunk, with doneCont as the last continuation, so the
  // internal result is seen without the public wrapper and its offsets.
  Internal::Decoder r = runCont(getByteString(4), bs({1, 2}), doneCont<ByteString>());
  ASSERT_TRUE(r.isPartial());
  Internal::Decoder again = r.feed(ByteString());
  // Identity is checked, not just the kind: an empty chunk must hand back the very same suspended
  // result instead of wrapping it once more.
  EXPECT_TRUE(again.sameAs(r.settled()));
  // Through the incremental runner the offsets do not move either.
  Decoder<ByteString> p = pushChunk(pushChunk(runGetIncremental(getByteString(4)), bs({1, 2})), ByteString());
  Decoder<ByteString> q = pushChunk(p, bs({3, 4}));
  ASSERT_TRUE(q.isDone());
  EXPECT_EQ(q.offset(), 4);
  // The two bytes held since the start are joined with two of the new ones, and 5 and 6 are left
  // over.
  Internal::Decoder done = again.feed(bs({3, 4, 5, 6}));
  ASSERT_TRUE(done.isDone());
  EXPECT_EQ(done.value<ByteString>(), bs({1, 2, 3, 4}));
  EXPECT_EQ(done.chunk(), bs({5, 6}));
  // Feeding nullopt means the end of input. r was already fed above and can still be resumed, and
  // its failure gives back the two bytes it held.
  Internal::Decoder fail = r.feed(std::nullopt);
  ASSERT_TRUE(fail.isFail());
  EXPECT_EQ(fail.chunk(), bs({1, 2}));
  EXPECT_EQ(fail.message(), U"not enough bytes");
}

TEST(GetCore, ZeroAndNegativeCountsNeedNoInput) {
  // A count of zero or less is met by the empty string, so the decoder is done before any chunk is
  // pushed. A negative count is not an error here, unlike in isolate.
  for (Int n : {Int(0), Int(-3)}) {
    Decoder<ByteString> d = runGetIncremental(getByteString(n));
    ASSERT_TRUE(d.isDone()) << n;
    EXPECT_TRUE(d.value().null());
    EXPECT_TRUE(runGetIncremental(skip(n)).isDone());
  }
  EXPECT_TRUE(runGetIncremental(readN(0, [](const ByteString&) { return 1; })).isDone());
  EXPECT_TRUE(runGetIncremental(getWord8()).isPartial());
}

TEST(GetCore, PrintingInternalResults) {
  EXPECT_EQ(Internal::show<int>(Internal::Done<int>(ByteString(), 5)), U"Done: 5");
  EXPECT_EQ(Internal::show<int>(Internal::Fail(ByteString(), U"oops \"x\"")), U"Fail: oops \"x\"");
  EXPECT_EQ(Internal::show<int>(Internal::runGetIncremental(getInt32be())), U"Partial _");
  // bytesRead does not finish by itself: it stops with a BytesRead result that whoever runs the
  // decoder has to answer.
  EXPECT_EQ(Internal::show<Int64>(bytesRead()(ByteString(), doneCont<Int64>())), U"BytesRead");
}

TEST(GetCore, MappingInternalResults) {
  auto twice = [](int v) { return v * 2; };
  Internal::Decoder done = Internal::fmap<int>(twice, Internal::Done<int>(bs({7}), 5));
  ASSERT_TRUE(done.isDone());
  EXPECT_EQ(done.value<int>(), 10);
  EXPECT_EQ(done.chunk(), bs({7}));
  Internal::Decoder failed = Internal::Fail(bs({1}), U"bad");
  // A failure holds no value to map, so the same result comes back untouched.
  EXPECT_TRUE(Internal::fmap<int>(twice, failed).sameAs(failed));
  // A Partial stays one and maps what it goes on with, also through BytesRead.
  Internal::Decoder partial = Internal::fmap<std::uint16_t>([](std::uint16_t v) { return v + 1; }, Internal::runGetIncremental(getWord16be()));
  ASSERT_TRUE(partial.isPartial());
  // The function runs once the read completes: 0x0102 + 1 is 0x0103, and the third byte stays as
  // leftover.
  Internal::Decoder fed = partial.feed(bs({1, 2, 3}));
  ASSERT_TRUE(fed.isDone());
  EXPECT_EQ(fed.value<int>(), 0x0103);
  EXPECT_EQ(fed.chunk(), bs({3}));
  Internal::Decoder counted = Internal::replace<Int64>(std::string("n"), bytesRead()(bs({1, 2}), doneCont<Int64>()));
  ASSERT_TRUE(counted.isBytesRead());
  // count() is 2 because neither byte at hand has been consumed. The answer given next resumes the
  // decoder, and replace discards it in favour of "n".
  EXPECT_EQ(counted.count(), 2);
  EXPECT_EQ(counted.answer(9).value<std::string>(), "n");
  // Asking a public result for what it does not hold stops with an error.
  Decoder<std::uint8_t> d = pushChunk(runGetIncremental(getWord8()), bs({1}));
  EXPECT_THROW((void)d.feed(bs({2})), platform::ErrorCall);
  EXPECT_THROW((void)runGetIncremental(getWord8()).value(), platform::ErrorCall);
}

TEST(GetCore, ChoiceBacktracksAndSeesTheEndOfInput) {
  // The first choice wants four bytes and fails only when the input ends after three. The second
  // then starts again from the first byte, takes 1 and 2, and leaves 3 at offset 2.
  Get<ByteString> g = alt(getByteString(4), getByteString(2));
  Decoder<ByteString> d = feedChunks(g, {bs({1, 2, 3})});
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(d.value(), bs({1, 2}));
  EXPECT_EQ(d.chunk(), bs({3}));
  EXPECT_EQ(d.offset(), 2);
  Decoder<ByteString> e = feedChunks(alt(fail<ByteString>(u("no")), empty<ByteString>()), {bs({1})});
  ASSERT_TRUE(e.isFail());
  // When both choices fail, the message is that of the second; the "no" of the first is lost.
  EXPECT_EQ(e.message(), U"Data.Binary.Get(Alternative).empty");
  EXPECT_EQ(e.offset(), 0);
  // The first choice consumes 7 before it fails, so the second must be given 7 back, even when the
  // chunks are single bytes.
  expectSameInEveryChunking(alt(then(getWord8(), fail<std::uint8_t>(u("x"))), getWord8()), {7, 8});
}

TEST(GetCore, ManyAndSome) {
  Decoder<std::vector<std::uint8_t>> d = feedChunks(many(getWord8()), {bs({1, 2}), bs({3})});
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(d.value(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(d.chunk().null());
  // Two whole words are read; the third attempt finds only the byte 9, fails, and gives it back.
  // The failed attempt ends the list without failing the decoder.
  Decoder<std::vector<std::uint16_t>> h = feedChunks(many(getWord16be()), {bs({0, 1, 0, 2, 9})});
  ASSERT_TRUE(h.isDone());
  EXPECT_EQ(h.value().size(), 2u);
  EXPECT_EQ(h.chunk(), bs({9}));
  // Unlike many, some needs at least one element, so on empty input the element's own failure
  // comes through.
  Decoder<std::vector<std::uint8_t>> s = feedChunks(some(getWord8()), {});
  ASSERT_TRUE(s.isFail());
  EXPECT_EQ(s.message(), U"not enough bytes");
  expectSameInEveryChunking(many(getWord16le()), {1, 2, 3, 4, 5});
}

TEST(GetCore, MonadOperations) {
  auto g = bind(getWord8(), [](std::uint8_t n) { return getByteString(n); });
  EXPECT_EQ(runGet(g, LazyByteString::pack({2, 7, 8, 9})), bs({7, 8}));
  auto pairSum = liftA2([](std::uint8_t a, std::uint8_t b) { return a + b; }, getWord8(), getWord8());
  EXPECT_EQ(runGet(pairSum, LazyByteString::pack({2, 5})), 7);
  EXPECT_EQ(runGet(thenLeft(getWord8(), getWord8()), LazyByteString::pack({2, 5})), 2);
  EXPECT_EQ(runGet(then(getWord8(), getWord8()), LazyByteString::pack({2, 5})), 5);
  EXPECT_EQ(runGet(fmap([](std::uint8_t x) { return x * 3; }, getWord8()), LazyByteString::pack({2})), 6);
  EXPECT_EQ(runGet(replace(std::string("k"), getWord8()), LazyByteString::pack({2})), "k");
  EXPECT_EQ(runGet(Internal::get(), LazyByteString::pack({})), ByteString());
  // put replaces the current input, so getWord8 reads 4 although the runner was given nothing.
  EXPECT_EQ(runGet(then(Internal::put(bs({4, 5})), getWord8()), LazyByteString()), 4);
  // ensureN joins whole chunks until three bytes are at hand, without consuming them. The second
  // chunk brings the total to four, and get shows all four.
  EXPECT_EQ(runGet(then(ensureN(3), Internal::get()), LazyByteString::fromChunks({bs({1}), bs({2, 3, 4})})), bs({1, 2, 3, 4}));
}

TEST(GetCore, LongSequencesRunOnABoundedStack) {
  // A million reads chained through continuations, and through replicateM.
  const int n = 1000000;
  Bytes input(static_cast<std::size_t>(n), 1);
  LazyByteString lazy = LazyByteString::pack(std::span<const platform::Word8>(input));
  // The lambda refers to the std::function itself, which must therefore outlive the run. Each step
  // builds the next reader only when its byte has arrived; as all bytes are 1, the sum equals n.
  std::function<Get<Int>(int, Int)> loop = [&loop](int left, Int acc) -> Get<Int> {
    if (left == 0) return pure(acc);
    return bind(getWord8(), [&loop, left, acc](std::uint8_t b) { return loop(left - 1, acc + b); });
  };
  EXPECT_EQ(runGet(loop(n, 0), lazy), n);
  EXPECT_EQ(runGet(replicateM(n, getWord8()), lazy).size(), static_cast<std::size_t>(n));
  EXPECT_EQ(runGet(many(getWord8()), lazy).size(), static_cast<std::size_t>(n));
}

TEST(GetCore, ReplicateMatchesReadsInEveryChunking) {
  std::mt19937 rng(99);
  Bytes input(37);
  for (auto& b : input) b = static_cast<platform::Word8>(rng());
  // Four 8-byte reads take 32 of the 37 bytes and leave 5; the five reads below need 40 and fail
  // three bytes short.
  expectSameInEveryChunking(replicateM(4, getInt64be()), input);
  expectSameInEveryChunking(replicateM(5, getInt64be()), input);  // runs out
  // The size of each element depends on its first byte. Three elements take at most 3 * (1 + 4) =
  // 15 bytes, so this always succeeds.
  expectSameInEveryChunking(replicateM(3, bind(getWord8(), [](std::uint8_t n) { return getByteString(n % 5); })), input);
}

// A suspended repeated read keeps the values read so far for every later feed: two
// continuations of one decoder, fed in turns, each get their own values, whether the read
// goes through continuations, `many` or the in-place loop.
TEST(GetCore, RepeatedReadsCanBeResumedMoreThanOnce) {
  // Each value shows both the count byte and the bytes that were read: a count of 2 reads two
  // bytes and gives 202, a count of 9 reads none and gives 900.
  auto sized = bind(getWord8(), [](std::uint8_t n) {
    return fmap([n](const ByteString& b) { return Int(n) * 100 + Int(b.size()); }, getByteString(n % 3));
  });
  // The first chunk is shared; then a1 and b1 go to two continuations in turns, then a2
  // and b2, then the end of input.
  auto check = [](const auto& g, const ByteString& first, const ByteString& a1, const ByteString& b1, const ByteString& a2,
                  const ByteString& b2) {
    auto p = pushChunk(runGetIncremental(g), first);
    ASSERT_TRUE(p.isPartial());
    // Both continuations start from the same p, and both are fed before either goes on. If they
    // shared one list of values, the elements of one would turn up in the other.
    auto pa = pushChunk(p, a1);
    auto pb = pushChunk(p, b1);
    ASSERT_TRUE(pa.isPartial() && pb.isPartial());
    auto viaA = pushEndOfInput(pushChunk(pa, a2));
    auto viaB = pushEndOfInput(pushChunk(pb, b2));
    // The reference decodes the same bytes in one chunk, so it never resumes a suspended read.
    auto refA = feedChunks(g, {first.append(a1).append(a2)});
    auto refB = feedChunks(g, {first.append(b1).append(b2)});
    ASSERT_TRUE(viaA.isDone() && viaB.isDone() && refA.isDone() && refB.isDone());
    EXPECT_EQ(viaA.value(), refA.value());
    EXPECT_EQ(viaB.value(), refB.value());
    // Guards the test itself: with equal results on both sides, mixed-up values would go
    // unnoticed.
    EXPECT_NE(viaA.value(), viaB.value());
  };
  // Values of a count byte and n % 3 bytes; each chunk ends inside a value.
  check(replicateM(4, sized), bs({1, 9, 2, 9}), bs({9, 4}), bs({9, 7}), bs({9, 7, 3, 0}), bs({3, 8, 9, 0}));
  // many goes on to the end of input, so the trailing bytes count too. The first path gives 101,
  // 202, 401, 701 and 0; the second gives 101, 202, 701, 802 and 600.
  check(many(sized), bs({1, 9, 2, 9}), bs({9, 4}), bs({9, 7}), bs({9, 7, 3, 0}), bs({3, 8, 9, 0, 6}));
  auto pairs = liftA2([](std::uint8_t x, std::uint8_t y) { return x * 256 + y; }, getWord8(), getWord8());
  // Each path has ten bytes, five pairs, and its chunks end in mid-pair. After 1, 2, 3 the value
  // 258 is stored and 3 waits for its second byte.
  check(replicateM(5, pairs), bs({1, 2, 3}), bs({4, 5}), bs({40, 50}), bs({6, 7, 8, 9, 10}), bs({60, 70, 80, 90, 100}));
}

TEST(GetCombinators, Isolate) {
  Decoder<Unit> zero = runGetIncremental(isolate(0, pure(Unit{})));
  EXPECT_TRUE(zero.isDone());
  // The inner reader sees only its window, here an empty one, so it fails as at the end of input
  // although a byte is there.
  Decoder<std::uint8_t> zeroRead = feedChunks(isolate(0, getWord8()), {bs({1})});
  ASSERT_TRUE(zeroRead.isFail());
  EXPECT_EQ(zeroRead.message(), U"not enough bytes");
  Decoder<ByteString> shortRead = feedChunks(isolate(4, getByteString(2)), {bs({1, 2, 3, 4, 5, 6})});
  ASSERT_TRUE(shortRead.isFail());
  EXPECT_EQ(shortRead.message(), U"isolate: the decoder consumed 2 bytes which is less than the expected 4 bytes");
  // The leftover starts after the two consumed bytes and runs past the end of the window, so
  // nothing unread is lost.
  EXPECT_EQ(shortRead.chunk(), bs({3, 4, 5, 6}));
  Decoder<ByteString> exact = feedChunks(isolate(4, getByteString(4)), {bs({1, 2, 3, 4, 5, 6})});
  ASSERT_TRUE(exact.isDone());
  EXPECT_EQ(exact.chunk(), bs({5, 6}));
  // Ten bytes would satisfy the read of eight, but the window ends at four. On this failure the
  // whole input is given back, from the start of the window.
  Decoder<ByteString> over = feedChunks(isolate(4, getByteString(8)), {bs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})});
  ASSERT_TRUE(over.isFail());
  EXPECT_EQ(over.message(), U"not enough bytes");
  EXPECT_EQ(over.chunk(), bs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  Decoder<ByteString> neg = feedChunks(isolate(-1, getByteString(1)), {bs({1})});
  ASSERT_TRUE(neg.isFail());
  EXPECT_EQ(neg.message(), U"isolate: negative size");
  // Inside isolate, bytesRead counts from the start of the window: it gives 3, not 5, although two
  // bytes were read before it.
  auto counted = then(getWord16be(), isolate(5, then(getByteString(3), thenLeft(bytesRead(), getByteString(2)))));
  EXPECT_EQ(runGet(counted, LazyByteString::pack({0, 0, 1, 2, 3, 4, 5})), 3);
  // The inputs are longer than the window, shorter than it, and empty.
  for (const Bytes& in : {Bytes{1, 2, 3, 4, 5, 6}, Bytes{1, 2}, Bytes{}}) {
    expectSameInEveryChunking(isolate(4, getByteString(2)), in);
    expectSameInEveryChunking(isolate(4, many(getWord16be())), in);
  }
}

TEST(GetCombinators, LookAheadAndLabel) {
  // lookAhead gives back what it read, so the second reader starts again at byte 1. The bytes come
  // in three chunks, so those read ahead must be kept across feeds.
  auto g = liftA2([](const ByteString& a, const ByteString& b) { return std::make_pair(a, b); }, lookAhead(getByteString(2)), getByteString(3));
  auto [first, all] = runGet(g, LazyByteString::fromChunks({bs({1}), bs({2}), bs({3})}));
  EXPECT_EQ(first, bs({1, 2}));
  EXPECT_EQ(all, bs({1, 2, 3}));
  // An empty optional rewinds the input, so 7 is read a second time; with a value, as in the next
  // case, the byte stays consumed. lookAheadE does the same for left and right.
  auto none = then(lookAheadM(then(getWord8(), pure(std::optional<int>()))), getWord8());
  EXPECT_EQ(runGet(none, LazyByteString::pack({7})), 7);
  auto some1 = then(lookAheadM(fmap([](std::uint8_t b) { return std::optional<int>(b); }, getWord8())), getRemainingLazyByteString());
  EXPECT_EQ(runGet(some1, LazyByteString::pack({7, 8})).unpack(), Bytes{8});
  using E = platform::Either<int, int>;
  auto leftRewinds = then(lookAheadE(fmap([](std::uint8_t b) { return E::left(b); }, getWord8())), getWord8());
  EXPECT_EQ(runGet(leftRewinds, LazyByteString::pack({7, 8})), 7);
  Decoder<std::uint32_t> labelled = feedChunks(label(u("A"), label(u("B"), getWord32be())), {bs({1})});
  ASSERT_TRUE(labelled.isFail());
  // Labels are added on the way out, so the innermost comes first after the message.
  EXPECT_EQ(labelled.message(), U"not enough bytes\nB\nA");
  Decoder<std::uint32_t> la = feedChunks(lookAhead(getWord32be()), {bs({1, 2})});
  ASSERT_TRUE(la.isFail());
  EXPECT_EQ(la.chunk(), bs({1, 2}));
  expectSameInEveryChunking(then(lookAhead(getByteString(3)), getByteString(4)), {1, 2, 3, 4, 5});
}

TEST(GetCombinators, QueriesAboutTheInput) {
  auto after3 = then(getByteString(2), then(getWord8(), bytesRead()));
  Decoder<Int64> br = feedChunks(after3, {bs({1, 2}), bs({3, 4, 5, 6})});
  ASSERT_TRUE(br.isDone());
  // Three bytes are consumed although the second chunk holds three more that are not, so counting
  // the bytes received would give 6.
  EXPECT_EQ(br.value(), 3);
  Decoder<bool> e = feedChunks(isEmpty(), {});
  ASSERT_TRUE(e.isDone());
  EXPECT_TRUE(e.value());
  auto notEmpty = liftA2([](bool b, std::uint8_t x) { return std::make_pair(b, x); }, isEmpty(), getWord8());
  EXPECT_EQ(runGet(notEmpty, LazyByteString::pack({9})), std::make_pair(false, std::uint8_t(9)));
  // remaining has to wait for the end of input to count, yet consumes nothing: the three bytes it
  // counted can still be read.
  auto rem = then(getByteString(2), liftA2([](Int64 n, const ByteString& b) { return std::make_pair(n, b); }, remaining(), getByteString(3)));
  auto [n, rest] = runGet(rem, LazyByteString::fromChunks({bs({1, 2, 3}), bs({4, 5})}));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(rest, bs({3, 4, 5}));
  expectSameInEveryChunking(then(getWord8(), liftA2([](Int64 a, bool b) { return a * 2 + b; }, remaining(), isEmpty())), {1, 2, 3});
}

TEST(GetLazyReads, SlicesAndTerminators) {
  Decoder<LazyByteString> five = feedChunks(getLazyByteString(5), {bs({1, 2}), bs({3, 4}), bs({5, 6, 7})});
  ASSERT_TRUE(five.isDone());
  std::vector<std::size_t> sizes;
  for (const ByteString& c : five.value().toChunks()) sizes.push_back(c.size());
  // The result keeps the borders of the incoming chunks, and only the last piece is cut: 2 + 2 + 1
  // of the 7 bytes.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 1}));
  EXPECT_EQ(five.chunk(), bs({6, 7}));
  Decoder<LazyByteString> nul = feedChunks(getLazyByteStringNul(), {bs({1, 2, 0, 3, 4})});
  ASSERT_TRUE(nul.isDone());
  // The zero byte is consumed but is not part of the value, so the leftover starts at 3.
  EXPECT_EQ(nul.value().unpack(), (Bytes{1, 2}));
  EXPECT_EQ(nul.chunk(), bs({3, 4}));
  Decoder<LazyByteString> noNul = feedChunks(getLazyByteStringNul(), {bs({1, 2}), bs({3})});
  ASSERT_TRUE(noNul.isFail());
  // Without a terminator the search runs to the end of input, then gives back all the bytes it
  // passed, from both chunks.
  EXPECT_EQ(noNul.chunk(), bs({1, 2, 3}));
  EXPECT_EQ(noNul.message(), U"not enough bytes");
  EXPECT_TRUE(runGet(getRemainingLazyByteString(), LazyByteString()).null());
  EXPECT_TRUE(runGetIncremental(skip(0)).isDone());
  for (const Bytes& in : {Bytes{1, 2, 0, 3}, Bytes{1, 2, 3}, Bytes{0}}) {
    expectSameInEveryChunking(getLazyByteStringNul(), in);
    expectSameInEveryChunking(then(skip(2), getRemainingLazyByteString()), in);
    expectSameInEveryChunking(getLazyByteString(3), in);
  }
}

TEST(GetRunners, OffsetsRestsAndMessages) {
  Decoder<ByteString> d = pushChunk(runGetIncremental(getByteString(4)), bs({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(d.chunk().size(), 2u);
  EXPECT_EQ(d.offset(), 4);
  // Pushing to a finished decoder only lengthens the leftover; the offset counts consumed bytes
  // and stays at 4.
  Decoder<ByteString> more = pushChunk(d, bs({7, 8, 9}));
  EXPECT_EQ(more.chunk(), bs({5, 6, 7, 8, 9}));
  EXPECT_EQ(more.offset(), 4);
  Decoder<std::uint32_t> one = pushEndOfInput(pushChunk(runGetIncremental(getWord32be()), bs({1})));
  ASSERT_TRUE(one.isFail());
  EXPECT_EQ(one.chunk(), bs({1}));
  EXPECT_EQ(one.offset(), 0);
  EXPECT_EQ(one.message(), U"not enough bytes");
  Decoder<std::uint16_t> p = runGetIncremental(getWord16be());
  // An empty lazy string carries no chunks and does not mean the end of input, so the decoder goes
  // on waiting.
  EXPECT_TRUE(pushChunks(p, LazyByteString()).isPartial());
  Decoder<std::uint8_t> two = pushChunks(runGetIncremental(getWord8()), LazyByteString::fromChunks({bs({1, 2}), bs({3})}));
  EXPECT_EQ(two.chunk(), bs({2, 3}));

  auto ok = runGetOrFail(getByteString(2), LazyByteString::pack({1, 2, 3, 4, 5}));
  ASSERT_TRUE(ok.isRight());
  // Both sides hold the unread input first and the offset second; the third field is the value on
  // the right and the message on the left.
  EXPECT_EQ(std::get<0>(ok.rightValue()).length(), 3);
  EXPECT_EQ(std::get<1>(ok.rightValue()), 2);
  auto exact = runGetOrFail(getByteString(2), LazyByteString::pack({1, 2}));
  EXPECT_TRUE(std::get<0>(exact.rightValue()).null());
  auto bad = runGetOrFail(getWord32be(), LazyByteString::pack({1}));
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(std::get<2>(bad.leftValue()), U"not enough bytes");
  try {
    (void)runGet(getWord32be(), LazyByteString::pack({1}));
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Data.Binary.Get.runGet at position 0: not enough bytes");
  }
  auto [v, rest, off] = runGetState(getByteString(2), LazyByteString::pack({1, 2, 3, 4, 5}), 100);
  EXPECT_EQ(v, bs({1, 2}));
  EXPECT_EQ(rest.length(), 3);
  // The starting offset is added to the bytes consumed: 100 + 2.
  EXPECT_EQ(off, 102);
  try {
    (void)runGetState(then(getWord8(), getWord32be()), LazyByteString::pack({1, 2}), 100);
    FAIL();
  } catch (const platform::ErrorCall& e) {
    // The position in the message counts from the start of this input, so it is 1 after one byte,
    // not 101.
    EXPECT_EQ(e.message(), U"Data.Binary.Get.runGetState at position 1: not enough bytes");
  }
}

TEST(GetRunners, BadInputFailsWithoutCrashing) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 200; ++round) {
    Bytes input(rng() % 24);
    for (auto& b : input) b = static_cast<platform::Word8>(rng());
    // Length-prefixed strings with lengths taken from the input itself.
    auto g = many(bind(getWord8(), [](std::uint8_t n) { return isolate(n % 7, getLazyByteString(n % 5)); }));
    // An element is read only if n % 7 equals n % 5: 3 reads three bytes, while 10 leaves a window
    // of three unread and fails, which ends the list. Each element consumes at least its count
    // byte, so many cannot loop forever.
    auto r = runGetOrFail(g, LazyByteString::pack(std::span<const platform::Word8>(input)));
    if (r.isLeft()) {
      EXPECT_FALSE(std::get<2>(r.leftValue()).empty()) << "seed 2024 round " << round;
    }
    // The largest possible count must end in an ordinary failure. The input has at most 23 bytes,
    // so the request can never be met, and adding to the count must not overflow.
    auto huge = runGetOrFail(getByteString(std::numeric_limits<Int>::max()), LazyByteString::pack(std::span<const platform::Word8>(input)));
    EXPECT_TRUE(huge.isLeft()) << "seed 2024 round " << round;
  }
}
