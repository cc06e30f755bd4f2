// Writing 10^7 big-endian 64-bit words: through the byte builder against a hand loop of
// memcpy into a std::vector. The builder runs to its lazy output and every chunk is
// walked, so the time includes producing all the chunks.
#include <benchmark/benchmark.h>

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

void HandLoopMemcpy(benchmark::State& state) {
  const auto& w = words();
  for (auto _ : state) {
    std::vector<unsigned char> out(kWords * 8);
    writeWords(w, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 8));
}

// The same into a vector allocated once, outside the timing (no page faults).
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

// One builder node per word, composed into one builder (the per-primitive path).
void BuilderConcatOfWords(benchmark::State& state) {
  const auto& w = words();
  for (auto _ : state) {
    std::vector<Builder> parts;
    parts.reserve(kWords);
    for (std::uint64_t x : w) parts.push_back(word64BE(x));
    Builder b = Builder::concat(parts);
    parts.clear();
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

BENCHMARK(HandLoopMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(HandLoopMemcpyWarmVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderPrimMapFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderPrimMapFixedRuntimePrim)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderConcatOfWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderRunOfPrebuiltWords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    double base = 0;
    for (const auto& [name, time] : t.entries())
      if (name.rfind("HandLoopMemcpy", 0) == 0 && name.find("Warm") == std::string::npos) base = time;
    if (base <= 0) return;
    std::printf("\nratio to HandLoopMemcpy (lower is faster):\n");
    for (const auto& [name, time] : t.entries()) std::printf("  %-45s %.2f\n", name.c_str(), time / base);
  });
}
