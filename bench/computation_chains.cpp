// Long chains over the computation types of bothy, capsdb, ordix and contexo, each beside
// the loop a C++ user would write for the same result.
//
// - These: a monadic fold whose every step adds a left value (a log of the elements met);
//   the fold hands the accumulated log on, so it costs one append per step (and one
//   flattening at the end). Peer: a loop pushing onto one vector.
// - Capability: a left-nested chain of n binds built and run against a terminal (the run
//   loop walks it in constant stack). Peer: n additions in a loop.
// - Indexing (ordix's counting applicative): a traversal numbering n elements. Peer: a loop.
// - EnvT: a traversal gathering n results with an environment each. Peer: a loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include <bothy/Data/These.hpp>
#include <capsdb/System/Console/Terminfo/Base.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <ordix/WithIndex.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Traversable.hpp>

namespace {

using Int = std::int64_t;
// The log of the elements met: a rope, which appends in place when its operands are rvalues.
using Rope = platform::detail::Collect<Int>;

std::vector<Int> upTo(Int n) {
  std::vector<Int> xs(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
  return xs;
}
void check(bool ok) {
  if (!ok) throw std::logic_error("wrong result");
}

void BM_TheseFoldM(benchmark::State& state) {
  const std::vector<Int> xs = upTo(state.range(0));
  for (auto _ : state) {
    auto r = platform::foldM<bothy::TheseTag<Rope>>(
        [](Int acc, Int x) { return bothy::These<Rope, Int>(Rope::one(x), acc + x); }, Int(0), xs);
    check(r.here()->flatten().size() == xs.size());
    benchmark::DoNotOptimize(r);
  }
}
void BM_PlainLogLoop(benchmark::State& state) {
  const std::vector<Int> xs = upTo(state.range(0));
  for (auto _ : state) {
    std::vector<Int> log;
    Int acc = 0;
    for (Int x : xs) log.push_back(x), acc += x;
    check(log.size() == xs.size());
    benchmark::DoNotOptimize(acc);
  }
}

void BM_CapabilityLeftBinds(benchmark::State& state) {
  const Int n = state.range(0);
  const capsdb::Terminal t(nullptr);
  for (auto _ : state) {
    capsdb::Capability<Int> c = capsdb::pure(Int(0));
    for (Int i = 0; i < n; ++i) c = capsdb::bind(c, [](Int x) { return capsdb::pure(x + 1); });
    check(c(t) == n);
  }
}
void BM_PlainAdditions(benchmark::State& state) {
  const Int n = state.range(0);
  for (auto _ : state) {
    Int x = 0;
    for (Int i = 0; i < n; ++i) benchmark::DoNotOptimize(x = x + 1);
    check(x == n);
  }
}

void BM_IndexingTraverse(benchmark::State& state) {
  using G = platform::IdentityTag;
  const std::vector<Int> xs = upTo(state.range(0));
  for (auto _ : state) {
    auto r = platform::traverse<ordix::IndexingTag<G>>(
        [](Int x) {
          return ordix::Indexing<G, Int>{
              [x](Int c) { return std::pair<Int, platform::Identity<Int>>(c + 1, platform::Identity<Int>{c + x}); }};
        },
        xs);
    check(r.runIndexing(0).first == Int(xs.size()));
  }
}
void BM_EnvTraverse(benchmark::State& state) {
  using M = platform::monoid::Sum<Int>;
  const std::vector<Int> xs = upTo(state.range(0));
  for (auto _ : state) {
    auto r = platform::traverse<contexo::EnvTTag<M, platform::IdentityTag>>([](Int x) { return contexo::env(M{1}, x); }, xs);
    check(r.environment.getSum == Int(xs.size()));
  }
}
void BM_PlainNumbering(benchmark::State& state) {
  const std::vector<Int> xs = upTo(state.range(0));
  for (auto _ : state) {
    std::vector<Int> out;
    out.reserve(xs.size());
    Int c = 0;
    for (Int x : xs) out.push_back(c++ + x);
    check(out.size() == xs.size());
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

BENCHMARK(BM_TheseFoldM)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLogLoop)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapabilityLeftBinds)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAdditions)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
// The counting traversal nests one run per element on the stack guard's segments: at a
// million elements that needs a bound above the default, so it is measured up to 10^5.
BENCHMARK(BM_IndexingTraverse)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvTraverse)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNumbering)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
