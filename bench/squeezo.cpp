// One-call zlib compression and decompression of 8 MiB of text-like data through the lazy
// front ends (the lazy result walked chunk by chunk), against the raw C calls compress2 and
// uncompress on the same bytes at the same level, in one run.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <squeezo/Codec/Compression/Zlib.hpp>
#include <zlib.h>

namespace {

constexpr std::size_t kBytes = 8u << 20;

const platform::ByteString& input() {
  static const platform::ByteString b = [] {
    static const char* words[] = {"stream ", "buffer ", "window ", "deflate\n", "member ", "header, ", "chunk ", "data "};
    std::mt19937 g(7);
    std::string s;
    while (s.size() < kBytes) s += words[g() % 8];
    s.resize(kBytes);
    return platform::ByteString::pack(s);
  }();
  return b;
}
// The input as a lazy string of 32752-byte chunks, as a file reader would give it.
const platform::LazyByteString& lazyInput() {
  static const platform::LazyByteString l = [] {
    std::vector<platform::ByteString> parts;
    for (platform::Int i = 0; i < input().length(); i += 32752) parts.push_back(input().drop(i).take(32752));
    return platform::LazyByteString::fromChunks(std::span<const platform::ByteString>(parts.data(), parts.size()));
  }();
  return l;
}
const platform::ByteString& compressedInput() {
  static const platform::ByteString z = squeezo::zlib::compress(lazyInput()).toStrict();
  return z;
}

std::size_t walk(const platform::LazyByteString& l) {
  std::size_t total = 0;
  for (const platform::ByteString& c : l.toChunks()) total += c.size();
  return total;
}

void PeerCompress2(benchmark::State& state) {
  const platform::ByteString& in = input();
  std::vector<Bytef> out(compressBound(in.size()));
  for (auto _ : state) {
    uLongf n = out.size();
    if (compress2(out.data(), &n, in.data(), in.size(), 6) != Z_OK) state.SkipWithError("compress2 failed");
    benchmark::DoNotOptimize(n);
  }
}
void SqueezoCompress(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(squeezo::zlib::compress(lazyInput())));
}
void PeerUncompress(benchmark::State& state) {
  const platform::ByteString& z = compressedInput();
  std::vector<Bytef> out(kBytes);
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, z.data(), z.size()) != Z_OK) state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(n);
  }
}
void SqueezoDecompress(benchmark::State& state) {
  const platform::LazyByteString z = platform::LazyByteString::fromStrict(compressedInput());
  for (auto _ : state) benchmark::DoNotOptimize(walk(squeezo::zlib::decompress(z)));
}

BENCHMARK(PeerCompress2)->Unit(benchmark::kMillisecond);
BENCHMARK(SqueezoCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(SqueezoDecompress)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nratio to the raw zlib call:\n");
    t.line("compress", "SqueezoCompress", "PeerCompress2");
    t.line("decompress", "SqueezoDecompress", "PeerUncompress");
  });
}
