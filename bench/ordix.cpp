// The index-aware folds and traversals against the plain operations they stand beside,
// in one run: the strict left fold against a raw indexed loop, ifoldMap against the
// platform's foldMap, itraverse in the optional applicative against the platform's
// traverse, and a fold through the Reverse wrapper against the wrapped fold.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/Data/Traversable/WithIndex.hpp>

using platform::Int;

namespace {
std::vector<Int> input(std::size_t n) {
  std::vector<Int> xs(n);
  std::iota(xs.begin(), xs.end(), Int{0});
  return xs;
}

void RawIndexedLoop(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Int acc = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) acc += static_cast<Int>(i) ^ xs[i];
    benchmark::DoNotOptimize(acc);
  }
}
void IfoldlPrime(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldlPrime([](Int i, Int acc, Int a) { return acc + (i ^ a); }, Int{0}, xs));
}
void PlatformFoldMap(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::foldMap([](Int a) { return platform::monoid::Sum<Int>{a}; }, xs).getSum);
}
void IfoldMap(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldMap([](Int i, Int a) { return platform::monoid::Sum<Int>{i ^ a}; }, xs).getSum);
}
void PlatformTraverse(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::traverse([](Int a) { return std::optional<Int>(a + 1); }, xs));
}
void Itraverse(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ordix::itraverse([](Int i, Int a) { return std::optional<Int>(i + a); }, xs));
}
void PlatformReverseFold(benchmark::State& state) {
  platform::Reverse<platform::VectorTag, Int> r{input(static_cast<std::size_t>(state.range(0)))};
  for (auto _ : state) benchmark::DoNotOptimize(platform::foldl([](Int acc, Int a) { return acc * 31 + a; }, Int{0}, r));
}
void IfoldlThroughReverse(benchmark::State& state) {
  platform::Reverse<platform::VectorTag, Int> r{input(static_cast<std::size_t>(state.range(0)))};
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldl([](Int i, Int acc, Int a) { return acc * 31 + (i ^ a); }, Int{0}, r));
}
}  // namespace

BENCHMARK(RawIndexedLoop)->Arg(1 << 16);
BENCHMARK(IfoldlPrime)->Arg(1 << 16);
BENCHMARK(PlatformFoldMap)->Arg(1 << 16);
BENCHMARK(IfoldMap)->Arg(1 << 16);
BENCHMARK(PlatformTraverse)->Arg(1 << 16);
BENCHMARK(Itraverse)->Arg(1 << 16);
BENCHMARK(PlatformReverseFold)->Arg(1 << 16);
BENCHMARK(IfoldlThroughReverse)->Arg(1 << 16);
BENCHMARK_MAIN();
