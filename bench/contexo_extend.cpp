// Chains of `extend` over a store and a traced comonad.
//
// One run builds a chain of n extends (each level reads the value below it at its own
// position and adds one), reads the value in focus at the top, and drops the chain. Copying
// a store shares its accessor, so building is linear; reading goes down all n levels, past
// the thread's own stack on further stack segments; dropping frees the levels in a loop.
//
// The peer is the raw loop a C++ user would write: n std::functions, each composed over the
// one before it (moved in, so building is linear), called once and dropped. It recurses one
// plain frame per level, so it runs on a thread whose stack holds the whole depth.
#include <benchmark/benchmark.h>

#include "support/BigStack.hpp"
#include "support/Times.hpp"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include <contexo/Control/Comonad/Store.hpp>
#include <contexo/Control/Comonad/Traced.hpp>

namespace {

using Int = std::int64_t;

void perLevel(benchmark::State& state) {
  state.counters["ns_per_level"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StoreExtendChain(benchmark::State& state) {
  const Int n = state.range(0);
  for (auto _ : state) {
    auto s = contexo::store([](Int t) { return t; }, Int(5));
    for (Int i = 0; i < n; ++i) s = contexo::extend([](const contexo::Store<Int, Int>& w) { return contexo::extract(w) + 1; }, s);
    const Int r = contexo::extract(s);
    if (r != 5 + n) throw std::logic_error("wrong store chain result");
    benchmark::DoNotOptimize(r);
  }
  perLevel(state);
}
BENCHMARK(BM_StoreExtendChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TracedExtendChain(benchmark::State& state) {
  const Int n = state.range(0);
  for (auto _ : state) {
    auto t = contexo::traced<std::string>([](const std::string& m) { return Int(m.size()); });
    for (Int i = 0; i < n; ++i) t = contexo::extend([](const contexo::Traced<std::string, Int>& w) { return contexo::extract(w) + 1; }, t);
    const Int r = contexo::extract(t);
    if (r != n) throw std::logic_error("wrong traced chain result");
    benchmark::DoNotOptimize(r);
  }
  perLevel(state);
}
BENCHMARK(BM_TracedExtendChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawFunctionComposition(benchmark::State& state) {
  const Int n = state.range(0);
  strata_bench::onBigStack([&] {
    for (auto _ : state) {
      std::function<Int(Int)> g = [](Int t) { return t; };
      for (Int i = 0; i < n; ++i) g = [h = std::move(g)](Int t) { return h(t) + 1; };
      const Int r = g(5);
      if (r != 5 + n) throw std::logic_error("wrong composition result");
      benchmark::DoNotOptimize(r);
    }
  });
  perLevel(state);
}
BENCHMARK(BM_RawFunctionComposition)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    for (const char* size : {"1000", "10000", "100000"}) {
      const std::string at = std::string("/") + size;
      t.line("store chain / raw composition, n = " + std::string(size), "BM_StoreExtendChain" + at, "BM_RawFunctionComposition" + at);
      t.line("traced chain / raw composition, n = " + std::string(size), "BM_TracedExtendChain" + at, "BM_RawFunctionComposition" + at);
    }
    // Each tenfold step in length may cost at most twelve times as much.
    for (const char* name : {"BM_StoreExtendChain", "BM_TracedExtendChain"}) {
      const std::string base(name);
      t.goal(base + ": time at 10^4 / at 10^3", base + "/10000", base + "/1000", 12.0);
      t.goal(base + ": time at 10^5 / at 10^4", base + "/100000", base + "/10000", 12.0);
    }
  });
}
