// Deep and runaway chains of on-demand cells.
//
// A chain cell n computes its value by forcing a fresh cell n + 1 and adding one, so every
// level is an allocation, a force and a release, nested one level deeper on the stack; past
// the thread's own stack the forcing goes on on further stack segments. The peer is the raw
// call: the same recursion as a plain function, run on a thread whose stack holds the whole
// depth.
//
// The runaway chain never ends: it runs until the default stack bound stops it with
// StackOverflow, and the time from the first force to the caught exception is a measure of
// its own. Most of that time is the unwinding, which visits every frame of every level.
#include <benchmark/benchmark.h>

#include "support/BigStack.hpp"
#include "support/Times.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <platform/Data/Lazy.hpp>
#include <platform/System/StackGuard.hpp>

using namespace platform;

namespace {

Lazy<std::int64_t> chain(std::int64_t n, std::int64_t depth) {
  return Lazy<std::int64_t>::delay([n, depth]() -> std::int64_t { return n == depth ? 0 : chain(n + 1, depth).force() + 1; });
}

void BM_DeepChain(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  for (auto _ : state) {
    std::int64_t r = chain(0, depth).force();
    if (r != depth) throw std::logic_error("wrong depth");
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns_per_level"] =
      benchmark::Counter(double(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepChain)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The raw call: one frame per level, the level's result added on the way back.
[[gnu::noinline]] std::int64_t plainDepth(std::int64_t n, std::int64_t depth) {
  if (n == depth) return 0;
  std::int64_t r = plainDepth(n + 1, depth) + 1;
  benchmark::DoNotOptimize(r);
  return r;
}

void BM_PlainRecursion(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  strata_bench::onBigStack([&] {
    for (auto _ : state) {
      std::int64_t r = plainDepth(0, depth);
      if (r != depth) throw std::logic_error("wrong depth");
    }
  });
  state.counters["ns_per_level"] =
      benchmark::Counter(double(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainRecursion)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

Lazy<std::int64_t> endless(std::int64_t n) {
  return Lazy<std::int64_t>::delay([n]() -> std::int64_t { return endless(n + 1).force() + 1; });
}

// The whole run to the error, from the first force to the caught exception.
void BM_RunawayChainToTheBound(benchmark::State& state) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(endless(0).force());
      throw std::logic_error("the endless chain returned");
    } catch (const StackOverflow&) {
    }
  }
  state.counters["bound_MiB"] = double(stackBound() >> 20);
}
BENCHMARK(BM_RunawayChainToTheBound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    t.line("deep chain of cells / plain recursion, 10^3 levels", "BM_DeepChain/1000", "BM_PlainRecursion/1000");
    t.line("deep chain of cells / plain recursion, 10^6 levels", "BM_DeepChain/1000000", "BM_PlainRecursion/1000000");
    // Per level, a million levels (most of them on further stack segments) against a
    // thousand (all on the thread's own stack).
    if (double a = t["BM_DeepChain/1000000"], b = t["BM_DeepChain/1000"]; a > 0 && b > 0)
      strata_bench::Times::record("deep chain of cells, per-level cost at 10^6 / at 10^3", (a / 1e6) / (b / 1e3), 3.0);
    // Seconds from the first force to the caught StackOverflow at the default bound, against
    // a goal of ten seconds.
    if (double ms = t["BM_RunawayChainToTheBound"]; ms > 0)
      strata_bench::Times::record("runaway chain to the default stack bound: seconds / 10 s", ms / 1000.0 / 10.0, 1.0);
  });
}
