/*
 * Gives the compression tests repeatable input data and two drivers that run a stream to its end.
 * Bytes come from a seeded generator, chunked cuts them into pieces, and drive hands over one
 * piece per request while collecting the output. The returned run record keeps the pieces
 * separate, so a test can check chunk sizes and request counts as well as the joined data.
 */
#pragma once
// Shared fixtures of the compression tests: inputs, chunkings and stream drivers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <squeezo/Codec/Compression/Zlib/Internal.hpp>

namespace squeezo::test {

using platform::ByteString;
using platform::LazyByteString;

// A fixed value keeps runs identical, so a failure can be repeated.
inline std::uint32_t seed() { return 20261219u; }

// Random bytes (incompressible), or text-like bytes with repeats (compressible).
inline ByteString randomBytes(std::size_t n, std::uint32_t s) {
  // The standard fixes the sequence of mt19937, so the same n and s give the same bytes on every
  // platform.
  std::mt19937 g(s);
  std::vector<Word8> v(n);
  for (auto& b : v) b = static_cast<Word8>(g());
  return ByteString::pack(std::span<const Word8>(v.data(), v.size()));
}
inline ByteString textBytes(std::size_t n, std::uint32_t s) {
  // The modulus below must equal the number of words in this list.
  static const char* words[] = {"alpha ", "beta ", "gamma ", "delta\n", "epsilon ", "zeta ", "eta ", "theta, "};
  std::mt19937 g(s);
  std::string out;
  while (out.size() < n) out += words[g() % 8];
  // The last word may run past n, so the text is cut to the exact length.
  out.resize(n);
  return ByteString::pack(out);
}

// The bytes cut into chunks of at most k bytes.
inline std::vector<ByteString> chunked(const ByteString& b, Int k) {
  std::vector<ByteString> out;
  // k must be positive, or the loop would not advance. Ten bytes with k = 4 give pieces of 4, 4
  // and 2, and empty input gives no pieces at all, so no piece is ever empty.
  for (Int i = 0; i < b.length(); i += k) out.push_back(b.drop(i).take(k));
  return out;
}
inline LazyByteString lazyChunks(const ByteString& b, Int k) {
  auto parts = chunked(b, k);
  return LazyByteString::fromChunks(std::span<const ByteString>(parts.data(), parts.size()));
}

// What an input/output decompression stream did when driven to its end.
struct DecompressRun {
  std::vector<ByteString> outputs;
  // Also counts requests answered with an empty chunk after the input ran out.
  int inputRequests = 0;
  // Stays false when the stream stops with an error, in which case error is set instead.
  bool ended = false;
  ByteString unconsumed;
  std::optional<DecompressError> error;
  ByteString data() const { return ByteString::concat(std::span<const ByteString>(outputs.data(), outputs.size())); }
};
// Supplies the chunks in order, then empty chunks.
inline DecompressRun drive(DecompressStream<InIO> s, const std::vector<ByteString>& input) {
  using DS = DecompressStream<InIO>;
  DecompressRun run;
  std::size_t next = 0;
  // The bound turns a stream that never ends into a test failure instead of a hang.
  for (int guard = 0; guard < 10'000'000; ++guard) {
    if (auto* a = s.as<DS::DecompressInputRequired>()) {
      ++run.inputRequests;
      ByteString x = next < input.size() ? input[next++] : ByteString();
      // The supply call returns an action and the second pair of parentheses runs it. Assigning to
      // s replaces the object a points into, so a must not be used afterwards.
      s = a->decompressSupplyInput(x)();
    } else if (auto* a = s.as<DS::DecompressOutputAvailable>()) {
      run.outputs.push_back(a->decompressOutput);
      s = a->decompressNext();
    } else if (auto* a = s.as<DS::DecompressStreamEnd>()) {
      run.ended = true;
      // Input left over after the end of the compressed data, for tests with trailing bytes.
      run.unconsumed = a->decompressUnconsumedInput;
      return run;
    } else {
      run.error = s.decompressStreamError();
      return run;
    }
  }
  ADD_FAILURE() << "stream did not end";
  return run;
}

struct CompressRun {
  std::vector<ByteString> outputs;
  int inputRequests = 0;
  ByteString data() const { return ByteString::concat(std::span<const ByteString>(outputs.data(), outputs.size())); }
};
inline CompressRun drive(CompressStream<InIO> s, const std::vector<ByteString>& input) {
  using CS = CompressStream<InIO>;
  CompressRun run;
  std::size_t next = 0;
  for (int guard = 0; guard < 10'000'000; ++guard) {
    if (auto* a = s.as<CS::CompressInputRequired>()) {
      ++run.inputRequests;
      ByteString x = next < input.size() ? input[next++] : ByteString();
      s = a->compressSupplyInput(x)();
    } else if (auto* a = s.as<CS::CompressOutputAvailable>()) {
      run.outputs.push_back(a->compressOutput);
      s = a->compressNext();
    } else {
      // A compression stream has no error case to record here, so whatever is neither a request
      // nor output ends the run.
      return run;
    }
  }
  ADD_FAILURE() << "stream did not end";
  return run;
}

inline ByteString strict(const LazyByteString& l) { return l.toStrict(); }

}  // namespace squeezo::test
