// The stream folds driven over a hundred thousand input chunks: with a plain result each
// chunk nests one level of the caller's functions, within the stack guard's room; with a
// result that is a computation (IO) the fold returns at once and its run takes constant
// stack. The bytes come back either way.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include <platform/Control/Monad/IO.hpp>
#include <squeezo/Codec/Compression/GZip.hpp>

#include "support.hpp"

using namespace squeezo;
using namespace squeezo::test;
using platform::Int;
using platform::IO;
using platform::IOTag;
using platform::Unit;

namespace {

constexpr Int kChunks = 100'000;

ByteString joined(const std::vector<ByteString>& parts) {
  return ByteString::concat(std::span<const ByteString>(parts.data(), parts.size()));
}

// Feeds the chunks one by one, then empty chunks.
struct Feed {
  std::vector<ByteString> chunks;
  std::size_t next = 0;
  ByteString take() { return next < chunks.size() ? chunks[next++] : ByteString(); }
};

TEST(DeepStreamFolds, APlainResultNestsWithinTheStackGuard) {
  const ByteString data = textBytes(4 * kChunks, seed());
  Feed in{chunked(data, 4)};
  std::vector<ByteString> out;
  const Int total = foldCompressStream<InIO>(
      [&](const std::function<Int(const ByteString&)>& k) { return k(in.take()); },
      [&](const ByteString& c, const std::function<Int()>& rest) {
        out.push_back(c);
        return c.length() + rest();
      },
      [] { return Int(0); }, compressIO(Format::GZip, defaultCompressParams()));
  const ByteString z = joined(out);
  EXPECT_EQ(total, z.length());
  EXPECT_EQ(in.next, std::size_t(kChunks));

  // Decompressed one byte at a time: a chunk per compressed byte.
  const ByteString noise = randomBytes(kChunks, seed());
  const ByteString zn = strict(gzip::compress(LazyByteString::fromStrict(noise)));
  Feed zin{chunked(zn, 1)};
  std::vector<ByteString> back;
  const Int length = foldDecompressStream<InIO>(
      [&](const std::function<Int(const ByteString&)>& k) { return k(zin.take()); },
      [&](const ByteString& c, const std::function<Int()>& rest) {
        back.push_back(c);
        return c.length() + rest();
      },
      [](const ByteString& unconsumed) { return -unconsumed.length(); }, [](const DecompressError&) { return Int(-1); },
      decompressIO(Format::GZip, defaultDecompressParams()));
  EXPECT_EQ(length, noise.length());
  EXPECT_EQ(joined(back), noise);
}

TEST(DeepStreamFolds, AComputationResultRunsInConstantStack) {
  const ByteString data = textBytes(4 * kChunks, seed());
  Feed in{chunked(data, 4)};
  std::vector<ByteString> out;
  auto compressed = foldCompressStream<InIO>(
      [&](const std::function<IO<Int>(const ByteString&)>& k) { return k(in.take()); },
      [&](const ByteString& c, const std::function<IO<Int>()>& rest) {
        return platform::Monad<IOTag>::bind(IO<Unit>([&out, c] {
                                              out.push_back(c);
                                              return Unit{};
                                            }),
                                            [rest, n = c.length()](Unit) {
                                              return platform::Functor<IOTag>::fmap([n](Int m) { return n + m; }, rest());
                                            });
      },
      [] { return platform::Applicative<IOTag>::pure(Int(0)); }, compressIO(Format::GZip, defaultCompressParams()));
  EXPECT_EQ(in.next, std::size_t(1));  // the rest waits for the run
  const Int total = compressed.run();
  EXPECT_EQ(in.next, std::size_t(kChunks));
  const ByteString z = joined(out);
  EXPECT_EQ(total, z.length());
  EXPECT_EQ(strict(gzip::decompress(LazyByteString::fromStrict(z))), data);

  Feed zin{chunked(z, 1)};
  Int produced = 0;
  auto decompressed = foldDecompressStream<InIO>(
      [&](const std::function<IO<Int>(const ByteString&)>& k) { return k(zin.take()); },
      [&](const ByteString& c, const std::function<IO<Int>()>& rest) {
        produced += c.length();
        return rest();
      },
      [](const ByteString&) { return platform::Applicative<IOTag>::pure(Int(0)); },
      [](const DecompressError&) { return platform::Applicative<IOTag>::pure(Int(-1)); },
      decompressIO(Format::GZip, defaultDecompressParams()));
  EXPECT_EQ(decompressed.run(), 0);
  EXPECT_EQ(produced, data.length());
  EXPECT_GE(zin.next, std::size_t(z.length()));
}

}  // namespace
