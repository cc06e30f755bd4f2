/*
 * Checks HTTP chunked transfer framing around an inner builder. Some tests take the first signal
 * by hand and compare the exact header, data and line ends; others run whole streams through
 * buffers of several sizes and decode them with dechunk. The decoder is written independently of
 * the encoder, so a round trip also checks the framing, not only the data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>
#include <quillbuf/Quill/ByteString/Builder/HTTP.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

using K = BuildSignal::Kind;

ByteString str(std::string_view s) { return ByteString::pack(s); }
std::vector<Word8> cat(std::initializer_list<std::vector<Word8>> parts) {
  std::vector<Word8> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Decodes a chunked stream (ending with the terminator): the data, or nothing when the
// framing is malformed.
std::optional<std::vector<Word8>> dechunk(const std::vector<Word8>& in) {
  std::vector<Word8> out;
  std::size_t i = 0;
  for (;;) {
    // The digit count tells a missing size from a size of zero, and leading zeros do no harm: 0005
    // reads as 5.
    std::size_t n = 0, digits = 0;
    while (i < in.size() && std::isxdigit(in[i])) {
      n = n * 16 + static_cast<std::size_t>(std::isdigit(in[i]) ? in[i] - '0' : in[i] - 'A' + 10);
      ++i, ++digits;
    }
    if (!digits || i + 2 > in.size() || in[i] != '\r' || in[i + 1] != '\n') return std::nullopt;
    i += 2;
    // Size zero ends the stream, and it is accepted only if exactly two bytes remain, so anything
    // after the terminator counts as malformed.
    if (n == 0) return in.size() == i + 2 && in[i] == '\r' ? std::optional(out) : std::nullopt;
    // The length is compared first, so the two reads behind the data stay inside the input.
    if (i + n + 2 > in.size() || in[i + n] != '\r' || in[i + n + 1] != '\n') return std::nullopt;
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n + 2;
  }
}

TEST(ChunkedFraming, HeaderWidthComesFromTheFreeSpace) {
  auto f = firstSignal(chunkedTransferEncoding(copyByteString(str("hello"))).append(copyByteString(str("k"))), 32752);
  EXPECT_EQ(f.sig.kind, K::Done);
  // The size is padded with zeros to the width of the header, four digits here and two with 23
  // free bytes. The k was appended outside the encoding and so follows unframed.
  EXPECT_EQ(f.bytes(), cat({S("0005\r\n"), S("hello"), S("\r\nk")}));
  // 23 free bytes: L = 2, 7 bytes of data room.
  auto g = firstSignal(chunkedTransferEncoding(copyByteString(str("abcdefg"))), 23);
  EXPECT_EQ(g.sig.kind, K::Done);
  EXPECT_EQ(g.bytes(), cat({S("07\r\nabcdefg\r\n")}));
  auto h = firstSignal(chunkedTransferEncoding(copyByteString(str("a"))), 22);
  ASSERT_EQ(h.sig.kind, K::BufferFull);
  // The request is one data byte plus the 22 bytes of overhead that are also added to an inner
  // request, as in 100 + 22 = 122.
  EXPECT_EQ(h.sig.minSize, 23u);
  EXPECT_EQ(h.written(), 0u);
}

TEST(ChunkedFraming, EmptyInnerWritesNothing) {
  // No header may appear for empty data, since a chunk of size zero would end the stream early.
  EXPECT_EQ(firstSignal(chunkedTransferEncoding(Builder()), 100).written(), 0u);
  EXPECT_TRUE(bytesOf(chunkedTransferEncoding(Builder())).empty());
  EXPECT_EQ(bytesOf(chunkedTransferTerminator()), V({0x30, 0x0D, 0x0A, 0x0D, 0x0A}));
}

TEST(ChunkedFraming, InnerRequestsGrowByTheOverhead) {
  Builder asks = Builder::step([](BufferRange r) {
    std::memcpy(r.next, "ab", 2);
    return BuildSignal::bufferFull(100, r.next + 2, [](BufferRange r2) { return BuildSignal::done(r2.next); });
  });
  auto f = firstSignal(chunkedTransferEncoding(asks), 64);
  ASSERT_EQ(f.sig.kind, K::BufferFull);
  EXPECT_EQ(f.sig.minSize, 122u);
  // The chunk begun before the inner request is closed first, so the bytes already written form a
  // complete chunk.
  EXPECT_EQ(f.bytes(), S("02\r\nab\r\n"));
}

TEST(ChunkedFraming, InsertedStringsBecomeChunksOfTheirOwn) {
  ByteString big = ByteString::replicate(300, 'z');
  Builder inner = Builder::concat({copyByteString(str("hello")), insertByteString(big), copyByteString(str("xy"))});
  auto f = firstSignal(chunkedTransferEncoding(inner), 32752);
  ASSERT_EQ(f.sig.kind, K::InsertChunk);
  // The inserted string's header, 12C for 300 (256 + 32 + 12), is written before the signal. Its
  // closing line end can only follow the string, so it opens the next range below.
  EXPECT_EQ(f.bytes(), cat({S("0005\r\nhello\r\n12C\r\n")}));
  EXPECT_EQ(f.sig.chunk.size(), 300u);
  std::vector<Word8> next(64);
  BuildSignal s = f.sig.resume(BufferRange{next.data(), next.data() + 64});
  EXPECT_EQ(s.kind, K::Done);
  next.resize(static_cast<std::size_t>(s.position - next.data()));
  EXPECT_EQ(next, S("\r\n02\r\nxy\r\n"));
  // An inserted empty string: the chunk so far is closed and a flush passes on.
  auto g = firstSignal(chunkedTransferEncoding(copyByteString(str("ab")).append(insertByteString(ByteString()))), 100);
  ASSERT_EQ(g.sig.kind, K::InsertChunk);
  EXPECT_TRUE(g.sig.chunk.null());
  EXPECT_EQ(g.bytes(), S("02\r\nab\r\n"));
}

TEST(ChunkedFraming, StreamsOfManySizesDecodeBack) {
  // The sizes lie on both sides of two limits: 22 and 23 around the smallest usable range, 8160
  // and 8161 around the copy limit. The added ! gives even n = 0 some data.
  for (std::size_t n : {0u, 1u, 7u, 22u, 23u, 100u, 4000u, 8160u, 8161u, 50000u}) {
    ByteString data = ByteString::create(static_cast<Int>(n), [n](Word8* p) {
      for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<Word8>('a' + i % 26);
    });
    Builder framed = chunkedTransferEncoding(fromByteString(data).append(copyByteString(str("!")))).append(chunkedTransferTerminator());
    std::vector<Word8> expect = bytesOf(data);
    expect.push_back('!');
    // A size of 8 is below the 23 bytes a chunk needs, so the runner has to provide a larger
    // buffer.
    for (Int buf : {Int{8}, Int{23}, Int{64}, Int{4096}}) {
      auto decoded = dechunk(toLazyByteStringWith(buf, 0, buf, framed).unpack());
      ASSERT_TRUE(decoded) << n << " in " << buf;
      EXPECT_EQ(*decoded, expect) << n << " in " << buf;
    }
  }
}

TEST(ChunkedFraming, DeepInnerBuildersRunOnASmallStack) {
  Builder inner;
  // Appending on the left nests the builder 200000 levels deep; a run that called itself once per
  // level would need as many stack frames.
  for (int i = 0; i < 200000; ++i) inner = inner.append(fromByteString(str("ab")));
  auto decoded = dechunk(bytesOf(chunkedTransferEncoding(inner).append(chunkedTransferTerminator())));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), 400000u);
}

}  // namespace
