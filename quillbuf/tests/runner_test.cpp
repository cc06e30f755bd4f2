/*
 * Checks the runners that turn a builder into a lazy string, a strict string or a series of calls
 * to an action, and the conversion of a single write. Small hand-made steps (fillStep,
 * writeThenAsk) return chosen signals, so a test controls when a buffer fills up and how much is
 * requested. The results are judged by chunk sizes and content, because the cutting into chunks is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <platform/Control/Exception.hpp>
#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

// n bytes of value v, written in one go (asking for n free bytes first).
BuildSignal fillStep(std::size_t n, Word8 v, BufferRange r) {
  // The position is returned unmoved, so nothing is half written, and the resumed step checks the
  // space again before filling.
  if (r.free() < n) return BuildSignal::bufferFull(n, r.next, [n, v](BufferRange r2) { return fillStep(n, v, r2); });
  std::memset(r.next, v, n);
  return BuildSignal::done(r.next + n);
}
Builder fill(std::size_t n, Word8 v) {
  return Builder::step([n, v](BufferRange r) { return fillStep(n, v, r); });
}
// Writes `before` bytes, then asks for m bytes and writes `after` bytes there.
Builder writeThenAsk(std::size_t before, std::size_t m, std::size_t after) {
  return Builder::step([=](BufferRange r) {
    // There is no check of the free space here: the first buffer must hold `before` bytes, and
    // `after` must not exceed m.
    std::memset(r.next, 1, before);
    return BuildSignal::bufferFull(m, r.next + before, [after](BufferRange r2) {
      std::memset(r2.next, 2, after);
      return BuildSignal::done(r2.next + after);
    });
  });
}
ByteString bytes(std::size_t n, Word8 v) { return ByteString::replicate(static_cast<Int>(n), v); }
const LazyByteString tailK = LazyByteString::pack(std::string_view("k"));

TEST(LazyRunner, SmallChunkIsCopiedAndFollowedByTheRest) {
  LazyByteString out = toLazyByteStringWith(100, 0, 100, fill(10, 7), tailK);
  // The 10 bytes written come out as a chunk of exactly that size, not of the buffer's 100, and
  // the tail keeps its own chunk.
  EXPECT_EQ(chunkSizes(out), (std::vector<std::size_t>{10, 1}));
  EXPECT_EQ(toLazyByteStringWith(100, 0, 100, Builder(), tailK).unpack(), S("k"));
}

TEST(LazyRunner, SizesBelowEightAreRaised) {
  // 8-byte buffers for both sizes: 20 bytes copy into 8 + 8 + 4.
  LazyByteString out = toLazyByteStringWith(4, 0, 2, copyByteString(bytes(20, 3)));
  EXPECT_EQ(chunkSizes(out), (std::vector<std::size_t>{8, 8, 4}));
}

TEST(LazyRunner, BufferFullCutsASharedChunkAndGrowsTheNextBuffer) {
  // The 9 bytes fit because the first buffer has 16, the last of the three sizes. The later size
  // of 8 is too small for the request, so the second chunk has 40.
  LazyByteString out = toLazyByteStringWith(8, 0, 16, writeThenAsk(9, 40, 40));
  EXPECT_EQ(chunkSizes(out), (std::vector<std::size_t>{9, 40}));
  std::vector<Word8> expect(9, 1);
  expect.insert(expect.end(), 40, 2);
  EXPECT_EQ(out.unpack(), expect);
}

TEST(LazyRunner, InsertedChunksAndBufferReuse) {
  // Nothing written before an empty insert: nothing emitted, same buffer.
  Builder b = insertByteString(ByteString()).append(fill(3, 5));
  EXPECT_EQ(chunkSizes(toLazyByteStringWith(64, 0, 64, b)), (std::vector<std::size_t>{3}));
  // Written bytes before an insert, then more bytes: three chunks in order.
  Builder c = Builder::concat({fill(4, 1), insertByteString(bytes(100, 2)), fill(3, 3)});
  LazyByteString out = toLazyByteStringWith(10, 0, 10, c);
  // The 4 and the 3 bytes would fit in one buffer of 10, yet they remain separate chunks because
  // the inserted one lies between them.
  EXPECT_EQ(chunkSizes(out), (std::vector<std::size_t>{4, 100, 3}));
}

TEST(LazyRunner, ProducesChunksOnDemand) {
  int runs = 0;
  // This step writes nothing and only counts its runs, which shows when the runner reaches it.
  Builder second = Builder::step([&runs](BufferRange r) {
    ++runs;
    return BuildSignal::done(r.next);
  });
  Builder b = Builder::concat({copyByteString(bytes(16, 1)), second});
  LazyByteString out = toLazyByteStringWith(8, 0, 8, b);
  EXPECT_EQ(out.toChunks().head().size(), 8u);
  // Taking the first chunk fills one 8-byte buffer, half of the copy, so the counting step has not
  // been reached; unpacking the whole string then runs it once.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(out.unpack().size(), 16u);
  EXPECT_EQ(runs, 1);
}

TEST(StrictRunner, ConcatenatesEverything) {
  EXPECT_EQ(toByteString(Builder()).size(), 0u);
  Builder b = Builder::concat({fill(5000, 1), insertByteString(bytes(9000, 2)), fill(3, 3)});
  ByteString s = toByteString(b);
  ASSERT_EQ(s.size(), 14003u);
  // These positions sit at the seams: 4999 is the last byte of the first part, 5000 the first of
  // the inserted one, and 14002 the last of all.
  EXPECT_EQ(s.index(4999), 1);
  EXPECT_EQ(s.index(5000), 2);
  EXPECT_EQ(s.index(14002), 3);
}

// The message of the platform's allocation error raised by f, or "<none>".
template <class F>
std::string negativeSizeText(F&& f) {
  // Only ErrorCall is caught; another exception type would leave this helper and fail the test.
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "<none>";
}

TEST(IORunner, CallsTheActionPerBufferAndPerInsert) {
  std::vector<ByteString> got;
  auto io = [&got](const ByteString& b) { got.push_back(b); };
  toByteStringIOWith(10, io, Builder());
  // Even a builder that writes nothing leads to one call, with an empty string.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 0u);

  got.clear();
  toByteStringIOWith(10, io, Builder::concat({fill(4, 1), insertByteString(bytes(100, 2)), fill(3, 3)}));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(bytesOf(got[0]), std::vector<Word8>(4, 1));
  EXPECT_EQ(got[1].size(), 100u);
  EXPECT_EQ(bytesOf(got[2]), std::vector<Word8>(3, 3));
  // The pieces stay valid and unchanged: no buffer handed out is written again.
  got.clear();
  toByteStringIOWith(16, io, copyByteString(ByteString::pack(std::string_view("abcdefghijklmnopqrstuvwxyz"))));
  std::string joined;
  // Joining happens after the run has ended, so a buffer written again later would show up as
  // wrong letters here.
  for (const auto& b : got) joined.append(reinterpret_cast<const char*>(b.data()), b.size());
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(negativeSizeText([&] { toByteStringIOWith(-1, io, Builder()); }), "mallocForeignPtrBytes: negative size");
  // A request larger than the buffer size gets a larger buffer.
  got.clear();
  toByteStringIO(io, writeThenAsk(2, 40000, 40000));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].size(), 40000u);
}

TEST(WriteToByteString, LengthIsWhatThePokeWrote) {
  // The bound of 4 only reserves space. The length comes from the returned pointer, op + 2, so the
  // result has 2 bytes.
  Write w{4, Poke([](Word8* op) {
            op[0] = 'a', op[1] = 'b';
            return op + 2;
          })};
  EXPECT_EQ(bytesOf(writeToByteString(w)), S("ab"));
  EXPECT_EQ(negativeSizeText([] { writeToByteString(Write{-1, Poke()}); }), "mallocForeignPtrBytes: negative size");
  EXPECT_EQ(writeToByteString(Write()).size(), 0u);
}

}  // namespace
