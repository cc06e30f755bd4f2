// Folding into function composition, and the lazy right fold through the stack guard.
//
// foldMap into Endo builds the composition of one function per element and applies it to
// 0. Composition is O(1) (a shared node, the operands not copied) and the composed
// function is applied with a loop, so the cost per element stays flat as the input grows.
// The peer is the raw loop a C++ user writes: the same functions in a
// std::vector<std::function<Int(Int)>>, built and then applied from the last.
//
// The lazy right fold sums an on-demand list with a step that uses the rest of the fold
// (x + rest()), so the fold nests one level per element; each rest() passes through the
// stack guard. Its peers, over the same already-evaluated list: the same fold recursing
// without the guard, and a plain loop.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <platform/Data/Foldable.hpp>
#include <platform/Data/List/Classes.hpp>
#include <platform/Data/Monoid.hpp>

using namespace platform;

namespace {

std::vector<Int> numbers(Int n) {
  std::vector<Int> xs;
  for (Int i = 0; i < n; ++i) xs.push_back(i % 7);
  return xs;
}

Int expectedSum(Int n) {
  Int s = 0;
  for (Int i = 0; i < n; ++i) s += i % 7;
  return s;
}

void BM_FoldMapEndo(benchmark::State& state) {
  const std::vector<Int> xs = numbers(state.range(0));
  const Int want = expectedSum(state.range(0));
  for (auto _ : state) {
    Endo<Int> e = foldMap([](Int x) { return Endo<Int>{[x](Int a) { return a + x; }}; }, xs);
    Int r = e.appEndo(0);
    if (r != want) throw std::logic_error("wrong sum");
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns_per_element"] = benchmark::Counter(double(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FoldMapEndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawFunctionVector(benchmark::State& state) {
  const std::vector<Int> xs = numbers(state.range(0));
  const Int want = expectedSum(state.range(0));
  for (auto _ : state) {
    std::vector<std::function<Int(Int)>> fs;
    fs.reserve(xs.size());
    for (Int x : xs) fs.emplace_back([x](Int a) { return a + x; });
    Int r = 0;
    for (std::size_t i = fs.size(); i-- > 0;) r = fs[i](r);
    if (r != want) throw std::logic_error("wrong sum");
    benchmark::DoNotOptimize(r);
  }
  state.counters["ns_per_element"] = benchmark::Counter(double(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawFunctionVector)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An evaluated list of n elements.
List<Int> evaluatedList(Int n) {
  List<Int> xs = List<Int>::fromVector(numbers(n));
  benchmark::DoNotOptimize(xs.length());
  return xs;
}

void BM_FoldrLazyGuarded(benchmark::State& state) {
  const List<Int> xs = evaluatedList(state.range(0));
  const Int want = expectedSum(state.range(0));
  for (auto _ : state) {
    Int r = foldrLazy([](Int x, auto rest) { return x + rest(); }, Int(0), xs);
    if (r != want) throw std::logic_error("wrong sum");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FoldrLazyGuarded)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same fold recursing without the guard.
template <class Fn>
Int unguardedFoldrLazy(Fn& f, const Int& z, const List<Int>& xs) {
  if (xs.null()) return z;
  List<Int> rest = xs.tail();
  return f(xs.head(), [&f, &z, rest]() { return unguardedFoldrLazy(f, z, rest); });
}

void BM_FoldrLazyUnguarded(benchmark::State& state) {
  const List<Int> xs = evaluatedList(state.range(0));
  const Int want = expectedSum(state.range(0));
  auto step = [](Int x, auto rest) { return x + rest(); };
  for (auto _ : state) {
    Int r = unguardedFoldrLazy(step, Int(0), xs);
    if (r != want) throw std::logic_error("wrong sum");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FoldrLazyUnguarded)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOverList(benchmark::State& state) {
  const List<Int> xs = evaluatedList(state.range(0));
  const Int want = expectedSum(state.range(0));
  for (auto _ : state) {
    Int r = 0;
    for (Int x : xs) r += x;
    if (r != want) throw std::logic_error("wrong sum");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_PlainLoopOverList)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    // A benchmark's median when it was repeated, else its one time (the names of one size
    // are prefixes of the next size's, so each is looked up in full).
    auto at = [&t](const std::string& name) {
      const double median = t[name + "_median"];
      return median > 0 ? median : t[name];
    };
    auto ratio = [&at](const std::string& ours, const std::string& peer) {
      const double a = at(ours), b = at(peer);
      return a > 0 && b > 0 ? a / b : 0.0;
    };
    auto goal = [&ratio](const char* label, const std::string& ours, const std::string& peer, double g) {
      if (const double r = ratio(ours, peer); r > 0) strata_bench::Times::record(label, r, g);
    };
    auto line = [&ratio](const char* label, const std::string& ours, const std::string& peer) {
      if (const double r = ratio(ours, peer); r > 0) std::printf("  %-56s %7.2fx\n", label, r);
    };
    goal("foldMap into Endo: time at 10^4 / at 10^3", "BM_FoldMapEndo/10000", "BM_FoldMapEndo/1000", 12.0);
    goal("foldMap into Endo: time at 10^5 / at 10^4", "BM_FoldMapEndo/100000", "BM_FoldMapEndo/10000", 12.0);
    line("foldMap into Endo / raw std::function vector, 10^3", "BM_FoldMapEndo/1000", "BM_RawFunctionVector/1000");
    line("foldMap into Endo / raw std::function vector, 10^4", "BM_FoldMapEndo/10000", "BM_RawFunctionVector/10000");
    line("foldMap into Endo / raw std::function vector, 10^5", "BM_FoldMapEndo/100000", "BM_RawFunctionVector/100000");
    goal("guarded foldrLazy / unguarded recursion, 10^3", "BM_FoldrLazyGuarded/1000", "BM_FoldrLazyUnguarded/1000", 1.1);
    line("guarded foldrLazy / plain loop, 10^3", "BM_FoldrLazyGuarded/1000", "BM_PlainLoopOverList/1000");
  });
}
