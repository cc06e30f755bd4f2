/*
 * Checks which builder signals strict and lazy byte strings cause, and that the bytes come out in
 * order. The helper signals drives a builder by hand to its end and lists the signal kinds, so a
 * test can tell a copied string (Done alone) from one passed on as a chunk (InsertChunk). The
 * content itself is compared through the shared helpers bytesOf and bytesTiny.
 */
#include <gtest/gtest.h>

#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

ByteString bytes(std::size_t n, Word8 v) { return ByteString::replicate(static_cast<Int>(n), v); }
ByteString counting(std::size_t n) {
  return ByteString::create(static_cast<Int>(n), [n](Word8* p) {
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<Word8>(i * 7);
  });
}
// The kinds of the signals a builder gives on ranges of `free` bytes, until done.
std::vector<BuildSignal::Kind> signals(const Builder& b, std::size_t free, std::vector<std::size_t>* inserted = nullptr) {
  std::vector<BuildSignal::Kind> out;
  std::vector<Word8> buf(free);
  BuildStep step = builderStep(b);
  for (;;) {
    // Each step gets the same buffer from its start, so earlier bytes are overwritten and only the
    // kinds can be checked. The size never grows either: a builder asking for more than `free`
    // bytes would keep this loop going.
    BuildSignal s = step(BufferRange{buf.data(), buf.data() + free});
    out.push_back(s.kind);
    if (s.kind == BuildSignal::Kind::Done) return out;
    if (inserted && s.kind == BuildSignal::Kind::InsertChunk) inserted->push_back(s.chunk.size());
    step = std::move(s.resume);
  }
}
using K = BuildSignal::Kind;

TEST(ByteStringBuilders, ThresholdDecidesCopyOrInsert) {
  EXPECT_EQ(signals(fromByteString(bytes(8160, 1)), 32752), (std::vector<K>{K::Done}));
  std::vector<std::size_t> ins;
  EXPECT_EQ(signals(fromByteString(bytes(8161, 1)), 32752, &ins), (std::vector<K>{K::InsertChunk, K::Done}));
  EXPECT_EQ(ins, (std::vector<std::size_t>{8161}));
  // With a limit of 0 the empty string is not above the limit and adds no signal, while one byte
  // is.
  EXPECT_EQ(signals(fromByteStringWith(0, ByteString()), 16), (std::vector<K>{K::Done}));
  EXPECT_EQ(signals(fromByteStringWith(0, bytes(1, 1)), 16), (std::vector<K>{K::InsertChunk, K::Done}));
  // An empty string is inserted too, and ends the current chunk.
  EXPECT_EQ(signals(insertByteString(ByteString()), 16), (std::vector<K>{K::InsertChunk, K::Done}));
}

TEST(ByteStringBuilders, CopyAcrossBuffersKeepsOrder) {
  ByteString s = counting(100);
  Builder b = copyByteString(s).append(copyByteString(ByteString::pack(std::string_view("end"))));
  auto f = firstSignal(b, 30);
  ASSERT_EQ(f.sig.kind, K::BufferFull);
  // The 100 bytes are split: 30 fill this range completely before more space is asked for.
  EXPECT_EQ(f.written(), 30u);
  std::vector<Word8> expect = bytesOf(s);
  expect.insert(expect.end(), {'e', 'n', 'd'});
  EXPECT_EQ(bytesTiny(b), expect);
  EXPECT_EQ(bytesOf(b), expect);
}

TEST(ByteStringBuilders, LazyStringsTestEachChunk) {
  // The total of 10000 is above 8160, but each chunk of 5000 is below it, so both are copied.
  LazyByteString two = LazyByteString::fromChunks({bytes(5000, 1), bytes(5000, 2)});
  EXPECT_EQ(signals(fromLazyByteString(two), 32752), (std::vector<K>{K::Done}));
  LazyByteString three = LazyByteString::fromChunks({bytes(1, 1), bytes(2, 2), bytes(3, 3)});
  std::vector<std::size_t> ins;
  EXPECT_EQ(signals(insertLazyByteString(three), 64, &ins), (std::vector<K>{K::InsertChunk, K::InsertChunk, K::InsertChunk, K::Done}));
  EXPECT_EQ(ins, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(signals(fromLazyByteString(LazyByteString()), 0), (std::vector<K>{K::Done}));
  ins.clear();
  LazyByteString mixed = LazyByteString::fromChunks({bytes(10, 1), bytes(30, 2), bytes(10, 3)});
  EXPECT_EQ(signals(fromLazyByteStringWith(20, mixed), 64, &ins), (std::vector<K>{K::InsertChunk, K::Done}));
  // Only the 30-byte chunk exceeds the limit of 20; its 10-byte neighbours are copied around it.
  EXPECT_EQ(ins, (std::vector<std::size_t>{30}));
  EXPECT_EQ(bytesTiny(copyLazyByteString(mixed)), mixed.unpack());
  EXPECT_EQ(bytesOf(fromLazyByteStringWith(20, mixed)), mixed.unpack());
}

TEST(ByteStringBuilders, WriteOfAStrictString) {
  Write w = writeByteString(ByteString::pack(std::string_view("abc")));
  EXPECT_EQ(w.bound, 3);
  EXPECT_EQ(bytesOf(writeToByteString(w)), V({0x61, 0x62, 0x63}));
}

}  // namespace
