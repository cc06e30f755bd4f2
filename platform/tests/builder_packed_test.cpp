#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <platform/Data/ByteString/Builder.hpp>

using namespace platform;

// Small fixed writes are held in the builder itself and runs of them are packed into one
// node; the output must be that of the same writes as separate bounded leaves, chunk
// boundaries included, under the runner and under a builder's step.
namespace {

// A fixed write as a bounded leaf of its own (never inline, never packed).
Builder leafBE32(std::uint32_t x) {
  return Builder::boundedWrite(4, [x](Word8* p) noexcept { return prim::storeBE(x, p); });
}
Builder leafBE16(std::uint16_t x) {
  return Builder::boundedWrite(2, [x](Word8* p) noexcept { return prim::storeBE(x, p); });
}

std::vector<std::vector<Word8>> chunks(const LazyByteString& l) {
  std::vector<std::vector<Word8>> out;
  for (const ByteString& c : l.toChunks()) out.emplace_back(c.begin(), c.end());
  return out;
}

// Bytes and signal boundaries of a builder's step driven over ranges of `free` bytes.
std::vector<std::vector<Word8>> stepPieces(const Builder& b, std::size_t free) {
  std::vector<std::vector<Word8>> out;
  BuildStep step = builderStep(b);
  for (;;) {
    std::vector<Word8> buf(free);
    BuildSignal s = step(BufferRange{buf.data(), buf.data() + free});
    out.emplace_back(buf.data(), s.position);
    if (s.kind == BuildSignal::Kind::Done) return out;
    EXPECT_LE(s.minSize, free);
    step = std::move(s.resume);
  }
}

// The same sequence of writes, packed (by concat and by appends) and as separate leaves.
struct Forms {
  Builder concatenated, appended, leaves;
};
// Gathers the writes: each as an inline builder and as a separate leaf.
struct Writes {
  std::vector<Builder> packable, separate;
  Builder appended;
  void add(const Builder& small, const Builder& leaf) {
    packable.push_back(small);
    separate.push_back(leaf);
    appended = std::move(appended).append(small);
  }
  Forms forms() const {
    return {Builder::concat(std::span<const Builder>(packable)), appended, Builder::concat(std::span<const Builder>(separate))};
  }
};
Forms forms(int n) {
  Writes w;
  for (int i = 0; i < n; ++i) {
    const auto x = static_cast<std::uint32_t>(0x01020304u * static_cast<std::uint32_t>(i + 1));
    // Mostly 4-byte writes, with 2-byte ones between runs.
    if (i % 7 == 6) {
      w.add(word16BE(static_cast<std::uint16_t>(x)), leafBE16(static_cast<std::uint16_t>(x)));
    } else {
      w.add(word32BE(x), leafBE32(x));
    }
  }
  return w.forms();
}

TEST(BuilderPacked, SameChunksAsSeparateLeavesUnderTheRunner) {
  const Forms f = forms(500);
  for (auto strategy : {untrimmedStrategy(5, 7), untrimmedStrategy(3, 10), safeStrategy(6, 33), safeStrategy(4096, 4096)}) {
    const auto want = chunks(toLazyByteStringWith(strategy, LazyByteString(), f.leaves));
    EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), f.concatenated)), want);
    EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), f.appended)), want);
  }
}

TEST(BuilderPacked, SameSignalsAsSeparateLeavesUnderAStep) {
  const Forms f = forms(300);
  for (std::size_t free : {4u, 5u, 7u, 9u, 64u}) {
    const auto want = stepPieces(f.leaves, free);
    EXPECT_EQ(stepPieces(f.concatenated, free), want) << free;
    EXPECT_EQ(stepPieces(f.appended, free), want) << free;
  }
}

// Long runs (past the length at which concat takes a run to go on to the end of the parts):
// one to the end, one that ends early and one after it, between short runs of another size.
TEST(BuilderPacked, LongRunsGiveTheSameChunksAsSeparateLeaves) {
  for (const std::vector<int>& runs : {std::vector<int>{5000}, std::vector<int>{1000, 3, 700, 2, 257, 1},
                                       std::vector<int>{2, 256, 2, 4000}}) {
    std::vector<Builder> packable, separate;
    int k = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      for (int i = 0; i < runs[r]; ++i, ++k) {
        const auto x = static_cast<std::uint32_t>(0x9E3779B9u * static_cast<std::uint32_t>(k + 1));
        packable.push_back(r % 2 == 0 ? word32BE(x) : word16BE(static_cast<std::uint16_t>(x)));
        separate.push_back(r % 2 == 0 ? leafBE32(x) : leafBE16(static_cast<std::uint16_t>(x)));
      }
    }
    const Builder concatenated = Builder::concat(std::span<const Builder>(packable));
    const Builder leaves = Builder::concat(std::span<const Builder>(separate));
    for (auto strategy : {untrimmedStrategy(5, 7), safeStrategy(6, 33), safeStrategy(4096, 4096)}) {
      EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), concatenated)),
                chunks(toLazyByteStringWith(strategy, LazyByteString(), leaves)));
    }
    EXPECT_EQ(stepPieces(concatenated, 9), stepPieces(leaves, 9));
  }
}

TEST(BuilderPacked, AppendingInPlaceLeavesOtherHoldersUnchanged) {
  Builder b = Builder::concat({word32BE(1), word32BE(2)});
  const Builder kept = b;  // shares b's packed node
  b = std::move(b).append(word32BE(3));
  Builder c = b;
  c = std::move(c).append(word32BE(4));  // b still holds the node: copied, not changed
  EXPECT_EQ(toLazyByteString(kept).unpack(), (std::vector<Word8>{0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(toLazyByteString(b).unpack(), (std::vector<Word8>{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
  EXPECT_EQ(toLazyByteString(c).unpack(), (std::vector<Word8>{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  // A packed builder whose run has not been walked yet keeps its bytes when extended.
  Builder p = Builder::concat({word32BE(1), word32BE(2)});
  LazyByteString out = toLazyByteString(p);
  Builder q = std::move(p).append(word32BE(3));
  EXPECT_EQ(out.unpack().size(), 8u);
  EXPECT_EQ(toLazyByteString(q).unpack().size(), 12u);
}

// Output chunks of a long packed run may be slices of its block; extending the builder in
// place afterwards (within the block and into a new one) leaves them as they were.
TEST(BuilderPacked, ChunksOfAnEarlierRunSurviveInPlaceAppends) {
  std::vector<Builder> parts;
  std::vector<Word8> want;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    parts.push_back(word32BE(i * 2654435761u));
    for (int k = 3; k >= 0; --k) want.push_back(static_cast<Word8>((i * 2654435761u) >> (8 * k)));
  }
  Builder b = Builder::concat(std::span<const Builder>(parts));
  parts.clear();
  std::vector<std::vector<Word8>> before;
  std::vector<ByteString> kept;
  {
    LazyByteString out = toLazyByteStringWith(untrimmedStrategy(10, 64), LazyByteString(), b);
    for (const ByteString& c : out.toChunks()) kept.push_back(c);
    before = chunks(out);
  }
  for (std::uint32_t i = 0; i < 5000; ++i) {
    b = std::move(b).append(word32BE(i));
    for (int k = 3; k >= 0; --k) want.push_back(static_cast<Word8>(i >> (8 * k)));
  }
  std::vector<std::vector<Word8>> after;
  for (const ByteString& c : kept) after.emplace_back(c.begin(), c.end());
  EXPECT_EQ(after, before);
  EXPECT_EQ(toLazyByteString(b).unpack(), want);
  // The same chunks as separate leaves give, with runs longer than every buffer.
  std::vector<Builder> leaves;
  for (std::size_t i = 0; i < want.size(); i += 4)
    leaves.push_back(leafBE32(std::uint32_t{want[i]} << 24 | std::uint32_t{want[i + 1]} << 16 | std::uint32_t{want[i + 2]} << 8 |
                              std::uint32_t{want[i + 3]}));
  const Builder separate = Builder::concat(std::span<const Builder>(leaves));
  for (auto strategy : {untrimmedStrategy(10, 64), safeStrategy(3, 21), safeStrategy(4096, 32000)}) {
    EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), b)), chunks(toLazyByteStringWith(strategy, LazyByteString(), separate)));
  }
}

}  // namespace

namespace {

Builder leafBE64(std::uint64_t x) {
  return Builder::boundedWrite(8, [x](Word8* p) noexcept { return prim::storeBE(x, p); });
}

// Runs of 8-byte writes longer than the caches (megabytes), packed by concat and by
// appends: every byte and every chunk boundary is that of the same writes as separate
// leaves, for a run to the end of the parts and for runs cut short by a write of another
// size (the block given room for the rest of the parts then shrinks to the run).
TEST(BuilderPacked, RunsOfMegabytesKeepEveryByteAndChunk) {
  struct Case {
    std::size_t words;
    std::size_t cutAt;  // index of a 4-byte write inside the run (words: none)
  };
  const Case cases[] = {{400'000, 400'000}, {400'000, 300'000}, {400'000, 1'000}, {300'000, 299'999}};
  for (const Case& c : cases) {
    Writes w;
    for (std::size_t i = 0; i < c.words; ++i) {
      const std::uint64_t x = 0x9E3779B97F4A7C15ull * (i + 1);
      if (i == c.cutAt) {
        w.add(word32BE(static_cast<std::uint32_t>(x)), leafBE32(static_cast<std::uint32_t>(x)));
      } else {
        w.add(word64BE(x), leafBE64(x));
      }
    }
    const Forms f = w.forms();
    w = Writes();
    for (auto strategy : {safeStrategy(smallChunkSize, defaultChunkSize), untrimmedStrategy(100, 5000)}) {
      const auto want = chunks(toLazyByteStringWith(strategy, LazyByteString(), f.leaves));
      EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), f.concatenated)), want) << c.words << " " << c.cutAt;
      EXPECT_EQ(chunks(toLazyByteStringWith(strategy, LazyByteString(), f.appended)), want) << c.words << " " << c.cutAt;
    }
  }
}

// A builder extended in place after an earlier run handed out slices of its block, and
// again after those slices are gone: the earlier output stays as it was, and each run
// gives all the bytes appended so far.
TEST(BuilderPacked, InPlaceGrowthAfterSlicesAreDropped) {
  Builder b = Builder::concat({word64BE(1), word64BE(2)});
  std::vector<Word8> want;
  for (std::uint64_t x : {1, 2})
    for (int k = 7; k >= 0; --k) want.push_back(static_cast<Word8>(x >> (8 * k)));
  auto appendWords = [&](std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t x = from; x < to; ++x) {
      b = std::move(b).append(word64BE(x * 0x0101010101010101ull));
      for (int k = 7; k >= 0; --k) want.push_back(static_cast<Word8>((x * 0x0101010101010101ull) >> (8 * k)));
    }
  };
  appendWords(3, 20'000);
  std::vector<ByteString> kept = toLazyByteString(b).toChunks().toVector();
  const std::vector<Word8> first = want;
  appendWords(20'000, 50'000);
  std::vector<Word8> seen;
  for (const ByteString& c : kept) seen.insert(seen.end(), c.begin(), c.end());
  EXPECT_EQ(seen, first);
  kept.clear();
  appendWords(50'000, 120'000);
  EXPECT_EQ(toLazyByteString(b).unpack(), want);
}

}  // namespace
