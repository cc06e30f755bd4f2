/*
 * Runs builders by hand through `builderStep`, handing over one buffer range at a time as an
 * output driver would. `drive` loops until a step signals Done, gathering written bytes, inserted
 * chunks and signal kinds; the tests compare these with the ordinary runner's bytes and with
 * expected signal sequences. The last test calls steps directly, to show that neither a step nor
 * its resume is used up by a call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <platform/Data/ByteString/Builder.hpp>

using namespace platform;

namespace {

// Drives a builder's step over ranges of `free` bytes, collecting the bytes in order
// (inserted chunks included) and the signal kinds.
struct Drive {
  std::vector<Word8> bytes;
  std::vector<BuildSignal::Kind> kinds;
};
Drive drive(const Builder& b, std::size_t free) {
  Drive d;
  BuildStep step = builderStep(b);
  std::size_t size = free;
  std::vector<Word8> buf(size);
  for (;;) {
    BuildSignal s = step(BufferRange{buf.data(), buf.data() + size});
    // What the step wrote ends at `s.position`. It is copied out before the inserted chunk, which
    // follows it in the output, and before `buf` is overwritten for the next round.
    d.bytes.insert(d.bytes.end(), buf.data(), s.position);
    d.kinds.push_back(s.kind);
    if (s.kind == BuildSignal::Kind::Done) return d;
    if (s.kind == BuildSignal::Kind::InsertChunk) d.bytes.insert(d.bytes.end(), s.chunk.begin(), s.chunk.end());
    EXPECT_LE(s.minSize, 8u) << "asks only for what a leaf needs";
    // Growing to `minSize` lets the loop progress: with 7 bytes free, `word64BE` reports
    // BufferFull, and the next range has 8.
    size = std::max(free, s.minSize);
    buf.assign(size, 0);
    step = std::move(s.resume);
  }
}

Builder sample() {
  Builder b;
  for (int i = 0; i < 2000; ++i) b = b.append(word32BE(static_cast<std::uint32_t>(i)));
  ByteString big = ByteString::replicate(9000, 'x');
  return Builder::concat({word8(1), b, byteString(big), stringUtf8(U"h\u00e9llo"), flush(),
                          lazyByteString(LazyByteString::fromChunks({ByteString::replicate(20, 'y'), big})),
                          Builder::delay([] { return word16LE(0x0102); })});
}

TEST(BuilderStep, SameBytesAsTheRunnerOnAnyRangeSize) {
  const std::vector<Word8> expect = toLazyByteString(sample()).unpack();
  for (std::size_t free : {8u, 13u, 100u, 4096u, 65536u}) EXPECT_EQ(drive(sample(), free).bytes, expect) << free;
}

TEST(BuilderStep, SignalsInsertsAndFlushes) {
  using K = BuildSignal::Kind;
  EXPECT_EQ(drive(Builder(), 0).kinds, (std::vector<K>{K::Done}));
  EXPECT_EQ(drive(flush(), 4).kinds, (std::vector<K>{K::InsertChunk, K::Done}));
  EXPECT_EQ(drive(byteStringInsert(ByteString::replicate(3, 'a')), 4).kinds, (std::vector<K>{K::InsertChunk, K::Done}));
  EXPECT_EQ(drive(word64BE(1), 7).kinds, (std::vector<K>{K::BufferFull, K::Done}));
}

TEST(BuilderStep, EveryCallIsAFreshRunAndAResumeCanBeReplayed) {
  Builder b = word32BE(0x01020304).append(word32BE(0x05060708));
  BuildStep step = builderStep(b);
  // Six bytes hold the first word but not the second, which must move whole to the next range, so
  // the position stops at 4.
  std::vector<Word8> buf(6);
  BuildSignal first = step(BufferRange{buf.data(), buf.data() + 6});
  ASSERT_EQ(first.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(first.position, buf.data() + 4);
  std::vector<Word8> a(4), c(4);
  BuildStep copy = first.resume;
  EXPECT_EQ(first.resume(BufferRange{a.data(), a.data() + 4}).kind, BuildSignal::Kind::Done);
  EXPECT_EQ(copy(BufferRange{c.data(), c.data() + 4}).kind, BuildSignal::Kind::Done);
  EXPECT_EQ(a, (std::vector<Word8>{5, 6, 7, 8}));
  EXPECT_EQ(c, a);
  std::vector<Word8> again(8);
  EXPECT_EQ(step(BufferRange{again.data(), again.data() + 8}).kind, BuildSignal::Kind::Done);
  EXPECT_EQ(again, (std::vector<Word8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
