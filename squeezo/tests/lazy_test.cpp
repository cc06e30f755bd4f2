/*
 * Checks the lazy side of the library: results are computed only as they are walked, consumed
 * input is let go, errors appear at the point where decoding stopped, and abandoned streams are
 * released. Helpers build inputs that count or measure as they are forced, so a test can see how
 * far a walk has pulled its source. Later tests run the lazy step runners and the folds directly,
 * then send data through many parameter choices. A lazy value keeps what it has computed, so tests
 * about memory must drop their own references before walking.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <platform/Data/List.hpp>
#include <squeezo/Codec/Compression/GZip.hpp>
#include <squeezo/Codec/Compression/Zlib.hpp>
#include <squeezo/Codec/Compression/Zlib/Raw.hpp>

#include "support.hpp"

using namespace squeezo;
using namespace squeezo::test;
using platform::List;

namespace {

// An endless lazy input that counts the chunks walked.
LazyByteString endless(const ByteString& piece, std::shared_ptr<std::atomic<int>> walked) {
  // The inner call only builds another delayed node, so the recursion moves one step for each
  // chunk forced. The counter is held by shared pointer because the nodes can outlive the call
  // that made them.
  return LazyByteString::delay([piece, walked] {
    ++*walked;
    return LazyByteString::chunk(piece, endless(piece, walked));
  });
}

// Bytes currently allocated on the heap (under the address sanitizer, by its allocator).
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t heapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
// This figure leaves out blocks that malloc maps separately. Chunks of 64 KiB are below glibc's
// default limit for that, so they are counted; much larger ones might not be.
std::size_t heapInUse() { return mallinfo2().uordblks; }
#endif

// A lazy input of `count` fresh chunks of `piece`'s bytes after `head`, made on demand; each
// new chunk notes the heap in use in `peak`.
LazyByteString freshChunks(const ByteString& piece, int count, std::shared_ptr<std::size_t> peak) {
  return LazyByteString::delay([piece, count, peak]() -> LazyByteString {
    *peak = std::max(*peak, heapInUse());
    if (count == 0) return LazyByteString();
    // Each node packs a chunk of its own. If all nodes shared one piece, the heap would stay flat
    // even when consumed chunks were being held, and the measurement would show nothing.
    ByteString fresh = ByteString::pack(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.length()));
    return LazyByteString::chunk(fresh, freshChunks(piece, count - 1, peak));
  });
}

// The first n bytes of a lazy string, walking only the chunks needed.
ByteString prefix(const LazyByteString& l, Int n) { return l.take(n).toStrict(); }

// The input never ends, so any step that tried to read it all would hang. The first compressed
// chunk may cost fewer than 200 input chunks, which is under 2 MB.
TEST(LazyFolds, NothingIsComputedAheadOfDemand) {
  auto walked = std::make_shared<std::atomic<int>>(0);
  ByteString piece = textBytes(10'000, seed());
  LazyByteString in = endless(piece, walked);
  LazyByteString z = zlib::compress(in);
  EXPECT_EQ(*walked, 0);  // nothing until walked
  ByteString first = z.toChunks().head();
  EXPECT_GT(first.length(), 0);
  const int afterFirst = *walked;
  EXPECT_LT(afterFirst, 200);  // far from the whole (endless) input
  // Decompressing the endless compressed stream lazily: a bounded prefix costs bounded work.
  LazyByteString back = zlib::decompress(z);
  ByteString got = prefix(back, 250'000);
  EXPECT_EQ(got.length(), 250'000);
  EXPECT_EQ(got.take(10'000), piece);
  // The input repeats every 10,000 bytes, so offset 240,000 is the start of the 25th copy and the
  // last 10,000 bytes of the prefix must equal the piece again.
  EXPECT_EQ(got.drop(240'000).take(10'000), piece);
}

TEST(LazyFolds, DecompressionErrorComesAfterTheDecodedChunks) {
  ByteString data = textBytes(200'000, seed());
  ByteString z = strict(gzip::compress(LazyByteString::fromStrict(data)));
  // A gzip trailer is eight bytes long, so cutting four leaves the compressed data whole. All of
  // it must be delivered before the missing trailer is reported.
  LazyByteString out = gzip::decompress(lazyChunks(z.take(z.length() - 4), 1000));
  std::vector<ByteString> seen;
  try {
    for (const ByteString& c : out.toChunks()) seen.push_back(c);
    ADD_FAILURE() << "no error";
  } catch (const DecompressError& e) {
    EXPECT_EQ(e, TruncatedInput());
  }
  ByteString got = ByteString::concat(std::span<const ByteString>(seen.data(), seen.size()));
  EXPECT_EQ(got, data);  // the trailer was cut: all data arrived, then the error
  // The same point raises the same error again.
  EXPECT_THROW(out.length(), DecompressError);
}

TEST(LazyFolds, TrailingInputIsDroppedOrHandedToTheEnd) {
  ByteString z = strict(zlib::compress(LazyByteString::pack("abc")));
  // The stream ends exactly at the end of the second chunk, so the two tails are whole chunks that
  // the decompressor has no need to ask for.
  LazyByteString in = LazyByteString::fromChunks({z.take(3), z.drop(3), ByteString::pack("tail1"), ByteString::pack("tail2")});
  EXPECT_EQ(strict(zlib::decompress(in)), ByteString::pack("abc"));
  DecompressParams one = defaultDecompressParams();
  one.decompressAllMembers = false;
  EXPECT_EQ(strict(gzip::decompressWith(one, LazyByteString::fromStrict(strict(gzip::compress(LazyByteString::pack("m"))))
                                                     .append(LazyByteString::pack("junk")))),
            ByteString::pack("m"));
  // The fold's end operation sees the unconsumed input and what was never supplied.
  LazyByteString rest = foldDecompressStreamWithInput<LazyByteString, struct Scope1>(
      [](const ByteString&, platform::Lazy<LazyByteString> r) { return r.force(); },
      [](const LazyByteString& u) { return u; }, [](const DecompressError&) { return LazyByteString(); },
      decompressST<struct Scope1>(Format::Zlib, defaultDecompressParams()), in);
  // The output operation ignores its chunk and passes on the rest, so the result is just what the
  // end operation received. An error would have given an empty string and failed here.
  EXPECT_EQ(strict(rest), ByteString::pack("tail1tail2"));
}

// 64 MiB of input, in chunks of 64 KiB, that give no output until the input ends: a gzip
// file name that never ends, and zeros compressed behind a first output buffer larger than
// their compressed form. The walk holds no chunk it has consumed, so the heap in use stays
// far below the input's size.
TEST(LazyFolds, ConsumedInputIsReleasedWhileNoOutputComes) {
  constexpr int chunks = 1024;
  // The limit is 16 MiB, a quarter of the 64 MiB fed in, so holding on to the consumed chunks
  // would clearly exceed it.
  constexpr std::size_t bound = 16u << 20;
  const ByteString name = ByteString::replicate(64 * 1024, 'a');
  const ByteString zeros = ByteString::replicate(64 * 1024, 0);
  const ByteString header = ByteString::pack({0x1F, 0x8B, 8, 8, 0, 0, 0, 0, 0, 3});
  CompressParams bigFirstBuffer = defaultCompressParams();
  // Deflate shrinks zeros by about a thousand to one at best, so 64 MiB becomes some tens of KiB.
  // That fits well inside a first buffer of 1 MiB, and no output appears until the input ends.
  bigFirstBuffer.compressBufferSize = 1 << 20;
  for (int which = 0; which < 2; ++which) {
    auto peak = std::make_shared<std::size_t>(0);
    const std::size_t before = heapInUse();
    LazyByteString out;
    {
      // The input lives only in this inner block. A reference kept during the walk would hold the
      // head of the list, and with it every chunk already consumed.
      LazyByteString in = which == 0 ? LazyByteString::chunk(header, freshChunks(name, chunks, peak))
                                     : freshChunks(zeros, chunks, peak);
      out = which == 0 ? gzip::decompress(in) : zlib::compressWith(bigFirstBuffer, in);
    }
    Int produced = 0;
    bool truncated = false;
    try {
      // Moving the result out and overwriting the cursor at each step leaves no reference to
      // earlier cells. Walking a named list from its head would keep them all alive.
      for (List<ByteString> c = std::move(out).toChunks(); !c.null(); c = c.tail()) produced += c.head().length();
    } catch (const DecompressError& e) {
      truncated = e.kind == DecompressError::Kind::TruncatedInput;
    }
    EXPECT_EQ(truncated, which == 0);
    EXPECT_EQ(produced > 0, which == 1);
    // Both figures are unsigned, so taking the smaller one away gives 0 when the peak is below the
    // starting point, where a plain subtraction would wrap to a huge number.
    EXPECT_LT(*peak - std::min(*peak, before), bound) << which;
  }
}

// With a limit of 10, the 25 bytes become 10, 10 and 5. The two-byte chunk is not merged with the
// 5 before it, and a chunk of exactly 10 stays whole.
TEST(LimitedChunks, LongChunksAreSplitSharingTheirBytes) {
  ByteString big = randomBytes(25, seed());
  LazyByteString in = LazyByteString::fromChunks({big, ByteString::pack("xy"), big.take(10)});
  auto pieces = detail::toLimitedChunksWith(10, in).toVector();
  std::vector<Int> lengths;
  for (const auto& p : pieces) lengths.push_back(p.length());
  EXPECT_EQ(lengths, (std::vector<Int>{10, 10, 5, 2, 10}));
  EXPECT_EQ(pieces[1].data(), big.data() + 10);  // no copy
  auto whole = toLimitedChunks(in).toVector();
  EXPECT_EQ(whole.size(), 3u);
  // This is 2^32 - 1, the most that zlib's 32-bit input count can hold in one call.
  EXPECT_EQ(maxChunkLength, 4294967295LL);
}

// Supplying input only describes a step; force runs it and keeps the result, which copies of the
// step share. The empty chunk given to the second step ends the input and brings out the
// compressed data.
TEST(LazyRunners, StepsRunOnceOnDemand) {
  struct Scope2 {};
  auto s = compressST<Scope2>(Format::Raw, defaultCompressParams());
  auto step = s.compressSupplyInput()(ByteString::pack("some input"));
  EXPECT_FALSE(step.hasRun());
  const auto& next = step.force();
  EXPECT_TRUE(step.hasRun());
  EXPECT_TRUE(next.inputRequired());
  auto copy = step;  // shares the step: forcing again runs nothing
  EXPECT_TRUE(copy.force().inputRequired());
  auto fin = next.compressSupplyInput()(ByteString()).force();
  ASSERT_TRUE(fin.outputAvailable());
  EXPECT_EQ(strict(raw::decompress(LazyByteString::fromStrict(fin.compressOutput()))), ByteString::pack("some input"));
}

TEST(LazyRunners, AbandonedStreamsAreReleased) {
  // Left half way: the records go with the last step (LeakSanitizer checks zlib's state).
  ByteString data = textBytes(100'000, seed());
  {
    LazyByteString z = gzip::compress(lazyChunks(data, 4096));
    EXPECT_GT(z.toChunks().head().length(), 0);
  }
  {
    ByteString z = strict(gzip::compress(LazyByteString::fromStrict(data)));
    LazyByteString out = gzip::decompress(lazyChunks(z, 100));
    EXPECT_EQ(out.toChunks().head().length(), 32752);
  }
  // The same for a stream run directly: 50 bytes are enough to start decoding but not to finish,
  // and the stream is dropped while it still waits for input.
  auto s = decompressIO(Format::Zlib, defaultDecompressParams());
  auto mid = s.decompressSupplyInput()(strict(zlib::compress(LazyByteString::fromStrict(data))).take(50))();
  EXPECT_TRUE(mid.inputRequired());
}

// The caller's own functions supply input and collect output, here with a plain number as result.
// Each chunk's length is added after the rest has returned, so the calls nest one level for each
// chunk.
TEST(MonadicFolds, DriveAStreamWithOwnActions) {
  ByteString data = textBytes(50'000, seed());
  std::vector<ByteString> input = chunked(data, 3000);
  std::size_t next = 0;
  std::vector<ByteString> out;
  Int total = foldCompressStream<InIO>(
      [&](const std::function<Int(const ByteString&)>& k) {
        ByteString x = next < input.size() ? input[next++] : ByteString();
        return k(x);
      },
      [&](const ByteString& c, const std::function<Int()>& rest) {
        out.push_back(c);
        return c.length() + rest();
      },
      [] { return Int(0); }, compressIO(Format::GZip, defaultCompressParams()));
  ByteString z = ByteString::concat(std::span<const ByteString>(out.data(), out.size()));
  EXPECT_EQ(total, z.length());
  std::vector<ByteString> zs{z};
  std::size_t k = 0;
  Int outLen = foldDecompressStream<InIO>(
      [&](const std::function<Int(const ByteString&)>& f) { return f(k < zs.size() ? zs[k++] : ByteString()); },
      [&](const ByteString& c, const std::function<Int()>& rest) { return c.length() + rest(); },
      [](const ByteString& u) { return -u.length() * 1000; }, [](const DecompressError&) { return Int(-1); },
      decompressIO(Format::GZip, defaultDecompressParams()));
  // A correct total also proves that nothing was left over: the end operation takes off 1000 for
  // each unconsumed byte, so a single one would give 49,000 instead of 50,000.
  EXPECT_EQ(outLen, data.length());
}

// Round trips of the three formats over parameter choices and chunkings.
struct RoundTrip {
  Format format;
  Int level;
  Int bits;
  Int mem;
  CompressionStrategy strategy;
  Int bufferSize;
  Int inChunk;
  Int zChunk;  // (a first buffer of 0 bytes or less is tried for decompression only)
};
class RoundTrips : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTrips, DataComesBack) {
  const RoundTrip& c = GetParam();
  // Compression refuses an empty first buffer, so sizes of 0 or less are replaced by 16,368 here,
  // while the decompressor below gets the value as it stands.
  CompressParams p{CompressionLevel(c.level), Method::Deflated, WindowBits(c.bits), MemoryLevel(c.mem),
                   c.strategy, c.bufferSize > 0 ? c.bufferSize : 16368, std::nullopt};
  DecompressParams d = defaultDecompressParams();
  // The decompressor's window must be at least as large as the one used to compress, so both take
  // the same bits.
  d.decompressWindowBits = WindowBits(c.bits);
  d.decompressBufferSize = c.bufferSize;
  for (std::uint32_t k = 0; k < 3; ++k) {
    // Chunks of one byte mean a step for each byte, so those rows use 9,000 bytes as their largest
    // size instead of 70,000.
    const std::size_t large = (c.inChunk == 1 || c.zChunk == 1) ? 9000 : 70'000;
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(777), large}) {
      ByteString data = (k % 2 == 0) ? textBytes(n, seed() + k) : randomBytes(n, seed() + k);
      ByteString z = strict(compress(c.format, p, lazyChunks(data, c.inChunk)));
      ByteString back = strict(decompress(c.format, d, lazyChunks(z, c.zChunk)));
      ASSERT_EQ(back, data) << "seed " << seed() + k << " size " << n;
      // Format detection works from the header, which a raw stream does not have, so only gzip and
      // zlib data go through it.
      if (c.format != Format::Raw) {
        auto viaDetect = strict(decompress(Format::GZipOrZlib, d, lazyChunks(z, c.zChunk)));
        ASSERT_EQ(viaDetect, data);
      }
    }
  }
}

// Between them the rows cover the three formats, five strategies, levels from 0 to 9 and first
// buffers from -5 to 70,000 bytes. The last of these can take the largest data in a single chunk.
INSTANTIATE_TEST_SUITE_P(
    Parameters, RoundTrips,
    ::testing::Values(RoundTrip{Format::GZip, 6, 15, 8, CompressionStrategy::DefaultStrategy, 16368, 32752, 32752},
                      RoundTrip{Format::Zlib, 0, 15, 8, CompressionStrategy::DefaultStrategy, 16368, 1, 1},
                      RoundTrip{Format::Raw, 9, 9, 1, CompressionStrategy::Filtered, 1, 1000, 1},
                      RoundTrip{Format::GZip, 1, 12, 9, CompressionStrategy::HuffmanOnly, 100, 1, 333},
                      RoundTrip{Format::Zlib, 5, 10, 4, CompressionStrategy::RLE, 5000, 7, 7},
                      RoundTrip{Format::Raw, 3, 15, 8, CompressionStrategy::Fixed, 70'000, 50'000, 2},
                      RoundTrip{Format::Zlib, 9, 15, 9, CompressionStrategy::DefaultStrategy, -5, 4096, 4096}));

}  // namespace

namespace {

// Both threads force the nodes of one shared result, and each must see the complete data. Every
// round makes a new result, since one already walked has nothing left to compute.
TEST(LazyFolds, TwoThreadsWalkingOneResultShareTheWork) {
  ByteString data = textBytes(400'000, seed());
  ByteString z = strict(gzip::compress(lazyChunks(data, 10'000)));
  for (int round = 0; round < 5; ++round) {
    LazyByteString out = gzip::decompress(lazyChunks(z, 4096));
    // Each thread writes only its own element, and both are read after the join, so the array
    // needs no lock.
    ByteString seen[2];
    std::thread t([&] { seen[0] = out.toStrict(); });
    seen[1] = out.toStrict();
    t.join();
    EXPECT_EQ(seen[0], data);
    EXPECT_EQ(seen[1], data);
  }
}

}  // namespace
