// traverse of a vector of 10^6 elements in the optional applicative, against the loop a
// C++ user would write: call f on each element, stop at the first empty result, collect
// the values into a reserved vector.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <platform/Data/Traversable.hpp>

using namespace platform;

namespace {

constexpr std::size_t kSize = 1000000;

std::vector<long> input() {
  std::vector<long> v(kSize);
  for (std::size_t i = 0; i < kSize; ++i) v[i] = static_cast<long>(i);
  return v;
}
// Never empty for this input, so both sides do the whole walk.
std::optional<long> step(long x) { return x >= 0 ? std::optional<long>(x * 3 + 1) : std::nullopt; }

void BM_TraverseMaybe(benchmark::State& state) {
  const std::vector<long> v = input();
  for (auto _ : state) {
    auto r = traverse(step, v);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_TraverseMaybe)->Unit(benchmark::kMillisecond);

void BM_HandLoop(benchmark::State& state) {
  const std::vector<long> v = input();
  for (auto _ : state) {
    std::optional<std::vector<long>> r;
    std::vector<long> out;
    out.reserve(v.size());
    bool ok = true;
    for (long x : v) {
      std::optional<long> y = step(x);
      if (!y) {
        ok = false;
        break;
      }
      out.push_back(*y);
    }
    if (ok) r = std::move(out);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    if (double r = t.ratio("BM_TraverseMaybe", "BM_HandLoop"); r > 0) std::printf("BM_TraverseMaybe / BM_HandLoop: %.2fx\n", r);
  });
}
