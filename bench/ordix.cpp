// The index-aware folds and traversals against the plain operations they stand beside,
// in one run: the strict left fold against a raw indexed loop, ifoldMap against the
// platform's foldMap, itraverse in the optional applicative against the platform's
// traverse, and a fold through the Reverse wrapper against the wrapped fold; then every
// fold and traversal through each functor combinator against the same operation on a
// plain vector of as many elements.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <string>

#include <numeric>
#include <vector>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/Data/Traversable/WithIndex.hpp>
#include <ordix/WithIndex.hpp>

using platform::Int;

namespace {
// Element k holds the value k, so over a plain vector a step that computes i ^ a yields 0 at every
// position, while i + a yields 2k (position 3 gives 6). An n of 0 gives an empty vector.
std::vector<Int> input(std::size_t n) {
  std::vector<Int> xs(n);
  std::iota(xs.begin(), xs.end(), Int{0});
  return xs;
}

// The vector is built before the timed loop, so its allocation and filling stay out of the
// measure. DoNotOptimize takes the sum once per pass; without it the compiler could drop the whole
// inner loop as unused.
void RawIndexedLoop(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Int acc = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) acc += static_cast<Int>(i) ^ xs[i];
    benchmark::DoNotOptimize(acc);
  }
}
// The step combines index, accumulator and element just as RawIndexedLoop does, so the two differ
// only in how the walk is driven.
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
// The step returns a full optional for each element, so no empty result can cut the traversal
// short and the output is built for the whole input.
void PlatformTraverse(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::traverse([](Int a) { return std::optional<Int>(a + 1); }, xs));
}
void Itraverse(benchmark::State& state) {
  auto xs = input(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ordix::itraverse([](Int i, Int a) { return std::optional<Int>(i + a); }, xs));
}
// Multiplying by 31 before adding makes the result depend on the visiting order, unlike a plain
// sum: 1 then 2 gives 33, 2 then 1 gives 63.
void PlatformReverseFold(benchmark::State& state) {
  platform::Reverse<platform::VectorTag, Int> r{input(static_cast<std::size_t>(state.range(0)))};
  for (auto _ : state) benchmark::DoNotOptimize(platform::foldl([](Int acc, Int a) { return acc * 31 + a; }, Int{0}, r));
}
// Same wrapper and input as PlatformReverseFold, but the step also mixes in the index, so the
// ratio of the two includes that extra xor.
void IfoldlThroughReverse(benchmark::State& state) {
  platform::Reverse<platform::VectorTag, Int> r{input(static_cast<std::size_t>(state.range(0)))};
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldl([](Int i, Int acc, Int a) { return acc * 31 + (i ^ a); }, Int{0}, r));
}

// The combinators, each over 2^16 elements in all.
constexpr std::size_t total = 1 << 16;
using V = platform::VectorTag;
std::vector<Int> direct() { return input(total); }
platform::Reverse<V, Int> reverse() { return {input(total)}; }
platform::Backwards<V, Int> backwards() { return {input(total)}; }
// 256 inner vectors of 65536 / 256 = 256 elements each, so the values 0 to 255 repeat in each one.
// The total must stay a multiple of 256, or the division would drop elements and the rows would no
// longer compare equal work.
platform::Compose<V, V, Int> compose() { return {std::vector<std::vector<Int>>(256, input(total / 256))}; }
// Two halves of 32768 elements, each counting from 0 again, together make up the total.
platform::functor::Product<V, V, Int> product() { return {input(total / 2), input(total / 2)}; }
// A sum holds one side only, so the left one carries all the elements.
platform::functor::Sum<V, V, Int> sum() { return platform::functor::InL<V, V, Int>(input(total)); }

// Make is called once, ahead of the timing. The index parameter is generic so that one step
// accepts whatever index type a structure supplies, and it is ignored so that the step does the
// same arithmetic in each row.
template <class Make>
void Ifoldl(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state) benchmark::DoNotOptimize(ordix::ifoldl([](const auto&, Int acc, Int a) { return acc * 31 + a; }, Int{0}, t));
}
template <class Make>
void IfoldlStrict(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldlPrime([](const auto&, Int acc, Int a) { return acc * 31 + a; }, Int{0}, t));
}
// For a right fold the step takes the element before the accumulator, the reverse of the left
// folds' order.
template <class Make>
void Ifoldr(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state) benchmark::DoNotOptimize(ordix::ifoldr([](const auto&, Int a, Int acc) { return acc * 31 + a; }, Int{0}, t));
}
template <class Make>
void IfoldrStrict(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldrPrime([](const auto&, Int a, Int acc) { return acc * 31 + a; }, Int{0}, t));
}
template <class Make>
void IfoldMapSum(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state)
    benchmark::DoNotOptimize(ordix::ifoldMap([](const auto&, Int a) { return platform::monoid::Sum<Int>{a}; }, t).getSum);
}
// As in the plain traversals, no element yields an empty optional, so the structure is rebuilt in
// full on each pass.
template <class Make>
void ItraverseMaybe(benchmark::State& state, Make make) {
  const auto t = make();
  for (auto _ : state) benchmark::DoNotOptimize(ordix::itraverse([](const auto&, Int a) { return std::optional<Int>(a + 1); }, t));
}
// Each capture registers a benchmark named after the operation and the label, such as
// Ifoldl/Reverse, and passes the maker function as the extra argument. The last entry has no
// semicolon because the place of use supplies it.
#define STRATA_COMBINATOR_ROWS(op)                  \
  BENCHMARK_CAPTURE(op, Direct, direct);            \
  BENCHMARK_CAPTURE(op, Reverse, reverse);          \
  BENCHMARK_CAPTURE(op, Backwards, backwards);      \
  BENCHMARK_CAPTURE(op, Compose, compose);          \
  BENCHMARK_CAPTURE(op, Product, product);          \
  BENCHMARK_CAPTURE(op, Sum, sum)
STRATA_COMBINATOR_ROWS(Ifoldl);
STRATA_COMBINATOR_ROWS(IfoldlStrict);
STRATA_COMBINATOR_ROWS(Ifoldr);
STRATA_COMBINATOR_ROWS(IfoldrStrict);
STRATA_COMBINATOR_ROWS(IfoldMapSum);
STRATA_COMBINATOR_ROWS(ItraverseMaybe);
}  // namespace

// The argument reaches the functions as state.range(0). It is written out separately from the
// combinators' total, so changing one size leaves the other as it was.
BENCHMARK(RawIndexedLoop)->Arg(1 << 16);
BENCHMARK(IfoldlPrime)->Arg(1 << 16);
BENCHMARK(PlatformFoldMap)->Arg(1 << 16);
BENCHMARK(IfoldMap)->Arg(1 << 16);
BENCHMARK(PlatformTraverse)->Arg(1 << 16);
BENCHMARK(Itraverse)->Arg(1 << 16);
BENCHMARK(PlatformReverseFold)->Arg(1 << 16);
BENCHMARK(IfoldlThroughReverse)->Arg(1 << 16);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    t.line("ifoldl through Reverse / the platform's foldl of it", "IfoldlThroughReverse", "PlatformReverseFold");
    // Six operations through five combinators give 30 goals. These strings must match the names
    // registered by the macro; Direct is left out of the inner list because it is the peer.
    for (const char* op : {"Ifoldl", "IfoldlStrict", "Ifoldr", "IfoldrStrict", "IfoldMapSum", "ItraverseMaybe"})
      for (const char* via : {"Reverse", "Backwards", "Compose", "Product", "Sum"}) {
        // For Ifoldl and Compose this pairs Ifoldl/Compose with Ifoldl/Direct.
        const std::string ours = std::string(op) + "/" + via, peer = std::string(op) + "/Direct";
        t.goal("ordix: " + std::string(op) + " through " + via + " / direct", ours, peer, 2.0);
      }
  });
}
