// Writing 10^7 big-endian 64-bit words: through the byte builder against a hand loop of
// memcpy into a warm std::vector. The builder runs to its lazy output and every chunk is
// walked, so the time includes producing all the chunks.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "support/Times.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <memory>
#include <numeric>
#include <vector>

#include <platform/Data/ByteString/Builder.hpp>

using namespace platform;

namespace {

constexpr std::size_t kWords = 10'000'000;

const std::shared_ptr<const std::vector<std::uint64_t>>& sharedWords() {
  static const std::shared_ptr<const std::vector<std::uint64_t>> w = [] {
    auto v = std::make_shared<std::vector<std::uint64_t>>(kWords);
    std::iota(v->begin(), v->end(), 0x0102030405060708ull);
    return v;
  }();
  return w;
}
const std::vector<std::uint64_t>& words() { return *sharedWords(); }

std::size_t consume(const LazyByteString& l) {
  std::size_t total = 0;
  for (const ByteString& c : l.toChunks()) {
    benchmark::DoNotOptimize(c.data());
    total += c.size();
  }
  return total;
}

// The hand loop: byte-swap and memcpy each word.
inline void writeWords(const std::vector<std::uint64_t>& w, unsigned char* p) {
  for (std::uint64_t x : w) {
    std::uint64_t be = __builtin_bswap64(x);
    std::memcpy(p, &be, 8);
    p += 8;
  }
}

// The peer writes into a vector allocated and touched once, outside the timing, so that it
// times the writes alone (no allocation, no page faults).
void HandLoopMemcpyWarmVector(benchmark::State& state) {
  const auto& w = words();
  std::vector<unsigned char> out(kWords * 8);
  for (auto _ : state) {
    writeWords(w, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// The builder's loop primitive over the whole sequence (shared with the builder, not
// copied), the primitive known at compile time.
void BuilderPrimMapFixed(benchmark::State& state) {
  for (auto _ : state) {
    Builder b = primMapFixed<prim::fixedBE<std::uint64_t>>(sharedWords());
    benchmark::DoNotOptimize(consume(toLazyByteString(b)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// The same with the primitive passed as a value (its write action called through a pointer).
void BuilderPrimMapFixedRuntimePrim(benchmark::State& state) {
  for (auto _ : state) {
    Builder b = primMapFixed(prim::fixedBE<std::uint64_t>, sharedWords());
    benchmark::DoNotOptimize(consume(toLazyByteString(b)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// One small builder per word, composed into one builder (the per-primitive path). The
// vector of parts is reused across iterations, as the peer's output vector is.
void BuilderConcatOfWords(benchmark::State& state) {
  const auto& w = words();
  std::vector<Builder> parts;
  parts.reserve(kWords);
  for (auto _ : state) {
    for (std::uint64_t x : w) parts.push_back(word64BE(x));
    Builder b = Builder::concat(parts);
    parts.clear();
    benchmark::DoNotOptimize(consume(toLazyByteString(b)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// One small builder per word, appended one at a time to the builder so far (moved, so that
// its node is extended in place).
void BuilderAppendOfWords(benchmark::State& state) {
  const auto& w = words();
  for (auto _ : state) {
    Builder b;
    for (std::uint64_t x : w) b = std::move(b).append(word64BE(x));
    benchmark::DoNotOptimize(consume(toLazyByteString(b)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// The run alone, over a builder of one node per word built beforehand.
void BuilderRunOfPrebuiltWords(benchmark::State& state) {
  const auto& w = words();
  std::vector<Builder> parts;
  parts.reserve(kWords);
  for (std::uint64_t x : w) parts.push_back(word64BE(x));
  Builder b = Builder::concat(parts);
  parts.clear();
  for (auto _ : state) benchmark::DoNotOptimize(consume(toLazyByteString(b)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

}  // namespace

BENCHMARK(HandLoopMemcpyWarmVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderPrimMapFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderPrimMapFixedRuntimePrim)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderConcatOfWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderAppendOfWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderRunOfPrebuiltWords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Large blocks from the heap and freed memory kept, as the peer's vector is kept: every
  // measure runs on memory already mapped, so the kernel's page faulting does not decide
  // the ratios.
  // (No block is mapped on its own: the threshold of mapped blocks cannot be raised past
  // 32 MB, and the largest blocks here are bigger.)
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nratio to the warm-vector hand loop (lower is faster):\n");
    t.line("primMapFixed (primitive inlined)", "BuilderPrimMapFixed", "HandLoopMemcpyWarmVector");
    t.line("primMapFixed (primitive as a value)", "BuilderPrimMapFixedRuntimePrim", "HandLoopMemcpyWarmVector");
    t.goal("concat of one small builder per word", "BuilderConcatOfWords", "HandLoopMemcpyWarmVector", 3.0);
    t.goal("append of one small builder per word", "BuilderAppendOfWords", "HandLoopMemcpyWarmVector", 3.0);
    t.goal("run of prebuilt words", "BuilderRunOfPrebuiltWords", "HandLoopMemcpyWarmVector", 1.5);
  });
}
