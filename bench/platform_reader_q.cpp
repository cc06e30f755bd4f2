// Chains of the quotation computation Q and of the reader functions (std::function<A(R)>),
// and traversals into the strict gathering applicatives, against the loop a C++ user would
// write. The cost per element must not grow with the length (10^3 against 10^6).
#include <benchmark/benchmark.h>

#include <functional>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Language/Reflect/Q.hpp>

using namespace platform;

namespace {

// Holds 0 to n-1, so adding 1 to the last element gives n, the value the mapping benchmarks test
// with back(). n must be at least 1, since back() on an empty vector is undefined.
std::vector<long> input(long n) {
  std::vector<long> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0L);
  return v;
}
// Inverting the rate turns elements per second into seconds per element: n = 1000 at 2 µs an
// iteration gives 2e-9, shown with an n suffix.
void perElement(benchmark::State& state, long n) {
  state.counters["ns_per_elem"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void check(bool ok) {
  if (!ok) throw std::logic_error("wrong result");
}

// The loop a C++ user writes: every element through a std::function into a vector.
void BM_PlainLoop(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  // Held in a std::function so that the peer also pays an indirect call per element.
  const std::function<long(long)> f = [](long x) { return x + 1; };
  for (auto _ : state) {
    std::vector<long> out;
    out.reserve(xs.size());
    for (long x : xs) out.push_back(f(x));
    check(out.back() == n);
  }
  perElement(state, n);
}
void BM_QMapM(benchmark::State& state) {
  const long n = state.range(0);
  // Built once, outside the timing; the loop measures repeated runs of the same q.
  auto q = mapM<QTag>([](long x) { return Q<long>::pure(x + 1); }, input(n));
  for (auto _ : state) check(runQ(q).back() == n);
  perElement(state, n);
}
void BM_QLeftBinds(benchmark::State& state) {
  const long n = state.range(0);
  Q<long> q = Q<long>::pure(0);
  // Nests to the left, each bind wrapping the whole chain so far. For n = 3 the value goes 0, 1,
  // 2, 3.
  for (long i = 0; i < n; ++i) q = q.bind([](long a) { return Q<long>::pure(a + 1); });
  for (auto _ : state) check(runQ(q) == n);
  perElement(state, n);
}
using Fn = std::function<long(long)>;
void BM_ReaderMapM(benchmark::State& state) {
  const long n = state.range(0);
  // Each element becomes a function of the shared argument e. Applied to 1, the last one gives (n
  // - 1) + 1 = n.
  auto f = mapM<FunctionTag<long>>([](long x) { return Fn([x](long e) { return x + e; }); }, input(n));
  for (auto _ : state) check(f(1).back() == n);
  perElement(state, n);
}
void BM_ReaderLeftBindsBuiltAndApplied(benchmark::State& state) {
  const long n = state.range(0);
  // Building the chain is timed here too, unlike in BM_QLeftBinds. With e = 1 each bind adds 1, so
  // f(1) is n.
  for (auto _ : state) {
    Fn f = Applicative<FunctionTag<long>>::pure(0L);
    for (long i = 0; i < n; ++i)
      f = Monad<FunctionTag<long>>::bind(f, [](long a) { return Fn([a](long e) { return a + e; }); });
    check(f(1) == n);
  }
  perElement(state, n);
}
void BM_VectorApplicativeMapM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  // One-element vectors keep the number of combinations at 1, so the outer vector has a single
  // entry, the full list of n results. Two choices per element would give 2^n lists.
  for (auto _ : state) check(mapM<VectorTag>([](long x) { return std::vector<long>{x + 1}; }, xs).at(0).back() == n);
  perElement(state, n);
}
void BM_SeqApplicativeMapM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  for (auto _ : state) check(mapM<SeqTag>([](long x) { return Seq<long>::singleton(x + 1); }, xs).index(0).back() == n);
  perElement(state, n);
}

}  // namespace

// The arguments lie a factor of 1000 apart; a flat ns_per_elem between them means linear cost.
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_QMapM)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_QLeftBinds)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_ReaderMapM)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_ReaderLeftBindsBuiltAndApplied)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_VectorApplicativeMapM)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SeqApplicativeMapM)->Arg(1000)->Arg(1000000);
BENCHMARK_MAIN();
