/*
 * Checks that builders produce the right bytes, split those bytes into the expected chunks, and do
 * their work no earlier than the output is demanded. Most tests build a `Builder`, run it to a
 * `LazyByteString`, then compare its unpacked bytes or chunk sizes. Laziness is observed through
 * counters and through parts that throw when evaluated. Further tests cover hand-written steps,
 * very deep append chains, destruction at thread exit, and random sequences compared with a plain
 * vector writer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString/Builder.hpp>

using namespace platform;

namespace {

std::vector<Word8> bytesOf(const LazyByteString& l) { return l.unpack(); }
std::vector<Word8> run(const Builder& b) { return bytesOf(toLazyByteString(b)); }
std::vector<std::size_t> chunkSizes(const LazyByteString& l) {
  std::vector<std::size_t> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.size());
  return out;
}
// Takes ints so that the tables can write values such as 0xFF without a cast; each is narrowed to
// a byte here.
std::vector<Word8> V(std::initializer_list<int> xs) {
  std::vector<Word8> v;
  for (int x : xs) v.push_back(static_cast<Word8>(x));
  return v;
}

TEST(BuilderPrimitives, FixedWidthByteOrders) {
  struct Case {
    const char* what;
    Builder b;
    std::vector<Word8> bytes;
  };
  // The Host rows expect the least significant byte first and eight bytes for `intHost` and
  // `wordHost`, so they hold on a 64-bit little-endian machine. The NaN row has its quiet bit
  // clear: a conversion that quieted it would turn the second byte from F0 into F8, so the row
  // shows that the bits pass through untouched.
  const Case cases[] = {
      {"word16BE", word16BE(0x0102), V({1, 2})},
      {"word16LE", word16LE(0x0102), V({2, 1})},
      {"word16Host", word16Host(0x0102), V({2, 1})},
      {"int32BE -1", int32BE(-1), V({0xFF, 0xFF, 0xFF, 0xFF})},
      {"int16LE -2", int16LE(-2), V({0xFE, 0xFF})},
      {"word64BE 1", word64BE(1), V({0, 0, 0, 0, 0, 0, 0, 1})},
      {"word64LE 1", word64LE(1), V({1, 0, 0, 0, 0, 0, 0, 0})},
      {"word32BE", word32BE(0xDEADBEEF), V({0xDE, 0xAD, 0xBE, 0xEF})},
      {"int64BE min", int64BE(std::numeric_limits<std::int64_t>::min()), V({0x80, 0, 0, 0, 0, 0, 0, 0})},
      {"intHost", intHost(-1), V({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"wordHost", wordHost(0x0102030405060708ull), V({8, 7, 6, 5, 4, 3, 2, 1})},
      {"floatBE 1.0", floatBE(1.0f), V({0x3F, 0x80, 0, 0})},
      {"floatLE 1.0", floatLE(1.0f), V({0, 0, 0x80, 0x3F})},
      {"doubleBE -0.0", doubleBE(-0.0), V({0x80, 0, 0, 0, 0, 0, 0, 0})},
      {"doubleBE NaN payload", doubleBE(std::bit_cast<double>(0x7FF0000000000123ull)),
       V({0x7F, 0xF0, 0, 0, 0, 0, 0x01, 0x23})},
      {"word8", word8(0xAB), V({0xAB})},
      {"int8", int8(-128), V({0x80})},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.b), c.bytes) << c.what;
}

TEST(BuilderPrimitives, Utf8Characters) {
  struct Case {
    Char c;
    std::vector<Word8> bytes;
  };
  const Case cases[] = {
      {U'\u0041', V({0x41})},
      {U'\u00E9', V({0xC3, 0xA9})},
      {U'\u20AC', V({0xE2, 0x82, 0xAC})},
      {U'\U0001F600', V({0xF0, 0x9F, 0x98, 0x80})},
      {0xD800, V({0xED, 0xA0, 0x80})},  // surrogates take the three-byte form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(charUtf8(c.c)), c.bytes) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(run(stringUtf8(String(1, c.c))), c.bytes);
  }
  EXPECT_TRUE(run(stringUtf8(U"")).empty());
  EXPECT_EQ(run(stringUtf8(U"a\u00E9")), V({0x61, 0xC3, 0xA9}));
}

TEST(BuilderChunks, FlushEndsAChunkAndAddsNoBytes) {
  LazyByteString l = toLazyByteString(word8(1).append(flush()).append(word8(2)));
  EXPECT_EQ(chunkSizes(l), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(bytesOf(l), V({1, 2}));
  // With nothing before or after it, a flush must not leave an empty chunk behind: the output has
  // no chunks, just like that of the empty builder.
  EXPECT_TRUE(toLazyByteString(flush()).null());
  EXPECT_TRUE(toLazyByteString(Builder()).null());
}

TEST(BuilderChunks, LongByteStringsAreInsertedShortOnesCopied) {
  // 8161 is one byte past the longest string that is copied; the 8160-byte `edge` below tests the
  // other side of that limit. Comparing `data()` pointers tells sharing from copying, which the
  // bytes alone could not.
  ByteString big = ByteString::replicate(8161, 'x');
  LazyByteString l = toLazyByteString(word8(1).append(byteString(big)));
  EXPECT_EQ(chunkSizes(l), (std::vector<std::size_t>{1, 8161}));
  // The inserted chunk is the string itself, not a copy.
  EXPECT_EQ(l.toChunks().tail().head().data(), big.data());

  ByteString edge = ByteString::replicate(8160, 'y');
  // The leading byte leaves 4079 free in the first buffer, so the remaining 4081 bytes of `edge`
  // go into the second chunk.
  LazyByteString m = toLazyByteString(word8(1).append(byteString(edge)));
  EXPECT_EQ(m.length(), 8161);
  for (const ByteString& c : m.toChunks()) EXPECT_NE(c.data(), edge.data());
  // The first buffer (4080 bytes) cannot hold it: it is copied across buffers.
  EXPECT_EQ(chunkSizes(m).size(), 2u);

  // Short byte strings are always copied.
  ShortByteString s = ShortByteString::toShort(ByteString::replicate(9000, 'z'));
  LazyByteString n = toLazyByteString(shortByteString(s));
  EXPECT_EQ(n.length(), 9000);
  for (const ByteString& c : n.toChunks()) EXPECT_NE(c.data(), s.data());

  // Lazy byte strings: the rule per chunk.
  LazyByteString lazy = LazyByteString::fromChunks({ByteString::replicate(3, 'a'), big});
  // The 3-byte chunk is copied into a buffer and the 8161-byte one is inserted, which ends the
  // chunk before it; hence sizes 3 and 8161 rather than one joined chunk.
  LazyByteString o = toLazyByteString(lazyByteString(lazy));
  EXPECT_EQ(chunkSizes(o), (std::vector<std::size_t>{3, 8161}));
}

TEST(BuilderChunks, ASmallFirstChunkThenLargerOnes) {
  std::vector<std::uint64_t> words(20000, 0x0102030405060708ull);
  LazyByteString l = toLazyByteString(primMapFixed(prim::fixedBE<std::uint64_t>, std::span<const std::uint64_t>(words)));
  auto sizes = chunkSizes(l);
  // An assertion that stops the test, because the lines below index the first two sizes.
  ASSERT_GE(sizes.size(), 3u);
  // Dividing and multiplying by 8 rounds the buffer size down to whole fields: a buffer of 4084
  // bytes would give a chunk of 4080, its last 4 bytes left unused.
  EXPECT_EQ(sizes[0], static_cast<std::size_t>(smallChunkSize) / 8 * 8);
  EXPECT_EQ(sizes[1], static_cast<std::size_t>(defaultChunkSize) / 8 * 8);
  EXPECT_EQ(l.length(), 160000);
  // No field is split across buffers.
  for (std::size_t s : sizes) EXPECT_EQ(s % 8, 0u);
}

TEST(BuilderChunks, SmallFinalChunksAreTrimmedIntoBlocksOfTheirOwn) {
  LazyByteString l = toLazyByteString(word32BE(7));
  const ByteString& c = l.toChunks().head();
  EXPECT_EQ(c.size(), 4u);
  EXPECT_TRUE(c.wholeBlock());
  // The untrimmed strategy keeps the 64-byte buffer as it is, so the 4 bytes written are a slice
  // of a larger block, whereas the default run above gives them a block of their own size.
  LazyByteString u = toLazyByteStringWith(untrimmedStrategy(64, 64), LazyByteString(), word32BE(7));
  EXPECT_FALSE(u.toChunks().head().wholeBlock());
}

TEST(BuilderRun, ProducesChunksOnDemandAndEvaluatesLazyPartsWhenReached) {
  // Counts how often the delayed part is computed. The lambda below holds it by reference, so it
  // is declared before the builders and outlives them.
  std::atomic<int> evaluated{0};
  Builder later = Builder::delay([&] {
    evaluated.fetch_add(1);
    return word8(2);
  });
  Builder b = word8(1).append(flush()).append(later);
  LazyByteString l = toLazyByteString(b);
  // Building the lazy string has not reached the delayed part; reading the first chunk, which the
  // flush closes, does not reach it either.
  EXPECT_EQ(evaluated.load(), 0);
  EXPECT_EQ(l.toChunks().head().size(), 1u);
  EXPECT_EQ(evaluated.load(), 0);  // the second chunk has not been demanded
  EXPECT_EQ(bytesOf(l), V({1, 2}));
  EXPECT_EQ(evaluated.load(), 1);
  EXPECT_EQ(run(b), V({1, 2}));  // a builder runs again with the same bytes
  EXPECT_EQ(evaluated.load(), 1);  // its lazy part is computed once
}

TEST(BuilderRun, AFailureSurfacesWhenItsChunkIsDemanded) {
  // The return type is spelled out because the body has no return statement, so it would otherwise
  // be deduced as void instead of `Builder`.
  Builder bad = Builder::delay([]() -> Builder { error("no value"); });
  LazyByteString l = toLazyByteString(word8(9).append(flush()).append(bad));
  EXPECT_EQ(l.toChunks().head().toStdString(), "\x09");
  // `length` has to walk all the chunks, so it reaches the failing part; the head was readable
  // because the flush ended its chunk first.
  EXPECT_THROW(l.length(), ErrorCall);
}

TEST(BuilderRun, ListOfBuildersIsWalkedAsTheRunGoes) {
  // The counter is shared, so the test and the generator see the same count wherever the list
  // keeps the generator.
  auto walked = std::make_shared<std::atomic<int>>(0);
  List<Builder> xs = List<Builder>::generate([walked, i = 0]() mutable -> std::optional<Builder> {
    if (i == 5) return std::nullopt;
    walked->fetch_add(1);
    Builder b = word8(static_cast<std::uint8_t>(i)).append(flush());
    ++i;
    return b;
  });
  LazyByteString l = toLazyByteString(Builder::concat(xs));
  EXPECT_EQ(l.toChunks().head().size(), 1u);
  // An upper bound, not an exact count: the run may have looked one builder beyond the one whose
  // chunk was read, but must not have walked all five.
  EXPECT_LE(walked->load(), 2);
  EXPECT_EQ(bytesOf(l), V({0, 1, 2, 3, 4}));
}

// A list or lazy string whose cell after the given elements fails when it is evaluated.
template <class T>
List<T> failingAfter(std::vector<T> xs) {
  // The list never ends normally: once the elements are used up, the next cell throws instead of
  // returning `nullopt`. Even asking whether the list has ended there fails, which is how a test
  // notices a cell evaluated too early.
  return List<T>::generate([xs = std::move(xs), i = std::size_t{0}]() mutable -> std::optional<T> {
    if (i == xs.size()) error("late");
    return xs[i++];
  });
}

TEST(BuilderRun, LaterCellsAreEvaluatedOnlyWhenWritingReachesThem) {
  // a list of builders: the write and the flush come out before the failing cell is looked at
  LazyByteString l = toLazyByteString(Builder::concat(failingAfter<Builder>({word8(1), flush()})));
  EXPECT_EQ(l.toChunks().head().toStdString(), "\x01");
  EXPECT_THROW(l.length(), ErrorCall);
  // a lazy byte string: each chunk is written before the next one is produced
  const ByteString big = ByteString::pack(std::string(9000, 'x'));
  // At 9000 bytes `big` is past the copying limit, so it becomes a chunk of its own and the
  // leading byte comes out in the chunk before it.
  LazyByteString m = toLazyByteString(word8(1).append(lazyByteString(LazyByteString(failingAfter<ByteString>({big})))));
  const List<ByteString> chunks = m.toChunks();
  EXPECT_EQ(chunks.head().toStdString(), "\x01");
  EXPECT_EQ(chunks.tail().head(), big);
  // The whole walk sits inside the macro, so the test does not depend on which of these calls
  // evaluates the failing cell.
  EXPECT_THROW(chunks.tail().tail().null(), ErrorCall);
}

TEST(BuilderRun, DeepAppendChainsRunAndDieWithoutRecursion) {
  Builder left, right;
  for (int i = 0; i < 200000; ++i) {
    // Nests to the left, while the next line nests to the right, so both shapes reach a depth of
    // 200000. The prepended bytes come out in reverse order, which does not matter here as the
    // lengths alone are compared.
    left = left.append(word8(static_cast<std::uint8_t>(i)));
    right = word8(static_cast<std::uint8_t>(i)).append(right);
  }
  EXPECT_EQ(toLazyByteString(left).length(), 200000);
  EXPECT_EQ(toLazyByteString(right).length(), 200000);
  // Dropping the chains here makes their destruction part of the test. A destructor that called
  // itself once per node would need 200000 nested calls and could exhaust the stack.
  left = Builder();
  right = Builder();
}

// A user-written step: writes "ab" one byte at a time, asking for a new buffer when it
// runs out, then inserts a chunk and finishes.
BuildSignal userStep(int i, BufferRange r) {
  static const char text[] = "ab";
  Word8* p = r.next;
  while (i < 2) {
    // The resume captures `i` by value, so the next range continues at the right letter: with one
    // free byte, 'a' is written, `i` becomes 1, and the resumed call starts with 'b'.
    if (p == r.end) return BuildSignal::bufferFull(1, p, [i](BufferRange r2) { return userStep(i, r2); });
    *p++ = static_cast<Word8>(text[i++]);
  }
  // Passing `p` makes the letters written so far come out ahead of the inserted chunk; the
  // continuation then writes what follows it.
  return BuildSignal::insertChunk(p, ByteString::pack(std::string_view("CHUNK")), [](BufferRange r2) {
    *r2.next = '!';
    return BuildSignal::done(r2.next + 1);
  });
}

TEST(BuilderSteps, UserStepsUseTheThreeSignals) {
  Builder b = word8('<').append(Builder::step([](BufferRange r) { return userStep(0, r); })).append(word8('>'));
  // Sizes 1 to 3 make buffers run out at different points around the two letters; 100 leaves room
  // for everything.
  for (Int size : {1, 2, 3, 100}) {
    LazyByteString l = toLazyByteStringWith(untrimmedStrategy(size, size), LazyByteString(), b);
    EXPECT_EQ(l.toStrict().toStdString(), "<abCHUNK!>") << size;
    // The joined text would be the same if the inserted bytes had been copied into a buffer, so
    // the chunk is also looked for on its own.
    bool sawChunk = false;
    for (const ByteString& c : l.toChunks()) sawChunk |= c.toStdString() == "CHUNK";
    EXPECT_TRUE(sawChunk) << size;
  }
}

TEST(BuilderRun, RestOfOutputFollowsTheBuilder) {
  LazyByteString rest = LazyByteString::fromStrict(ByteString::pack(std::string_view("tail")));
  LazyByteString l = toLazyByteStringWith(safeStrategy(16, 16), rest, word8('x'));
  EXPECT_EQ(l.toStrict().toStdString(), "xtail");
}

// The property: for random sequences of primitives, every strategy yields the bytes of a
// plain vector writer, and no chunk is empty.
TEST(BuilderProperty, OutputIsTheSameForEveryChunkSize) {
  // The seed is fixed, so each run tests the same sequences, and failure messages print it with
  // the round and buffer size.
  const unsigned seed = 20240607;
  std::mt19937_64 rng(seed);
  for (int round = 0; round < 60; ++round) {
    std::vector<Word8> expected;
    std::vector<Builder> parts;
    int count = static_cast<int>(rng() % 60);
    for (int k = 0; k < count; ++k) {
      std::uint64_t x = rng();
      switch (rng() % 9) {
        case 0:
          parts.push_back(word8(static_cast<std::uint8_t>(x)));
          expected.push_back(static_cast<Word8>(x));
          break;
        case 1:
          parts.push_back(word16BE(static_cast<std::uint16_t>(x)));
          expected.push_back(static_cast<Word8>(x >> 8));
          expected.push_back(static_cast<Word8>(x));
          break;
        case 2:
          parts.push_back(word32LE(static_cast<std::uint32_t>(x)));
          for (int i = 0; i < 4; ++i) expected.push_back(static_cast<Word8>(x >> (8 * i)));
          break;
        case 3:
          parts.push_back(word64BE(x));
          for (int i = 7; i >= 0; --i) expected.push_back(static_cast<Word8>(x >> (8 * i)));
          break;
        case 4: {
          // About a third of the strings have 8150 to 8169 bytes, on both sides of the 8160-byte
          // copying limit; the others have 0 to 39, so empty strings occur too.
          std::size_t n = rng() % 3 == 0 ? 8150 + rng() % 20 : rng() % 40;
          ByteString s = ByteString::replicate(static_cast<Int>(n), static_cast<Word8>(x));
          parts.push_back(byteString(s));
          expected.insert(expected.end(), s.begin(), s.end());
          break;
        }
        case 5: {
          // The remainder ranges over 0 to 0x10FFFF, surrogates included.
          Char c = static_cast<Char>(x % 0x110000);
          parts.push_back(charUtf8(c));
          std::string u;
          // Surrogates are encoded by hand in the three-byte form that `charUtf8` is expected to
          // give, so the expected bytes do not rest on how `appendUtf8` treats them.
          if (c >= 0xD800 && c <= 0xDFFF) {
            u = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
          } else {
            detail::appendUtf8(u, c);
          }
          expected.insert(expected.end(), u.begin(), u.end());
          break;
        }
        case 6:
          // Nothing is added to `expected`: a flush may move chunk boundaries but must not change
          // the bytes.
          parts.push_back(flush());
          break;
        case 7: {
          // Either length can be 0, so lazy strings built from empty pieces are covered as well.
          std::vector<ByteString> cs{ByteString::replicate(static_cast<Int>(x % 7), 'a'),
                                     ByteString::replicate(static_cast<Int>(x % 13), 'b')};
          parts.push_back(lazyByteString(LazyByteString::fromChunks(cs)));
          for (const auto& c : cs) expected.insert(expected.end(), c.begin(), c.end());
          break;
        }
        default: {
          ShortByteString s = ShortByteString::replicate(static_cast<Int>(x % 50), 's');
          parts.push_back(shortByteString(s));
          expected.insert(expected.end(), s.begin(), s.end());
          break;
        }
      }
    }
    // Nest the parts both ways and flat.
    Builder flat = Builder::concat(parts), leftNested, rightNested;
    for (const auto& p : parts) leftNested = leftNested.append(p);
    // The test comes before the decrement, so the unsigned index stops cleanly: three parts visit
    // 2, 1, 0, and an empty list visits none. Going backwards and prepending keeps the parts in
    // their original order.
    for (std::size_t i = parts.size(); i-- > 0;) rightNested = parts[i].append(rightNested);
    // Several sizes are smaller than an 8-byte field, so the run must also cope with a write that
    // does not fit the buffer size asked for.
    for (Int size : {1, 2, 3, 5, 8, 13, 64, 4080}) {
      for (const Builder* b : {&flat, &leftNested, &rightNested}) {
        for (bool trim : {false, true}) {
          AllocationStrategy s = trim ? safeStrategy(size, size * 2) : untrimmedStrategy(size, size);
          LazyByteString l = toLazyByteStringWith(s, LazyByteString(), *b);
          // Small buffers, flushes and empty strings are the places where an empty chunk could
          // slip out. The fatal assertion ends the test at the first mismatch instead of repeating
          // it for the remaining combinations.
          for (const ByteString& c : l.toChunks()) ASSERT_FALSE(c.null()) << "seed " << seed;
          ASSERT_EQ(l.unpack(), expected) << "seed " << seed << " round " << round << " size " << size;
        }
      }
    }
  }
}

// A builder held by a thread-local object that outlives the thread's own work list of dying
// nodes (destroyed later at thread exit) is still freed cleanly, chain and all.
TEST(Builder, ChainsOutlivingTheThreadsWorkListAreFreed) {
  std::thread t([] {
    // Thread-local objects are destroyed in the reverse order of their construction. `held` is
    // constructed before any chain dies on this thread, so it is still alive when a work list
    // created later has already been destroyed.
    thread_local std::optional<Builder> held;
    held.emplace();
    auto chain = [] {
      Builder b;
      for (int i = 0; i < 5000; ++i) b = word8(static_cast<std::uint8_t>(i)).append(b);
      return b;
    };
    // The chain is stored first; the second one then dies inside the thread, which brings the work
    // list into being after `held`.
    held = chain();
    { Builder warm = chain(); }  // the work list now exists and has room
  });
  // Joining waits for the thread's thread-local destructors too, so the held chain has been freed
  // before the test returns.
  t.join();
}

}  // namespace
