// The combinators' loops over the computation types, against the loop a C++ user would
// write: the same step called through a std::function for every element.
//
// Each computation type has its own section below. The cost per element must not grow
// with the length of the loop (the goal compares 10^6 elements with 10^3), and `traverse`
// in State, which collects every result, must stay linear.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>

using namespace platform;

namespace {

std::vector<long> input(long n) {
  std::vector<long> v(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  return v;
}
long sumTo(long n) { return n * (n - 1) / 2; }
void perElement(benchmark::State& state, long n) {
  state.counters["ns_per_elem"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void check(bool ok) {
  if (!ok) throw std::logic_error("wrong result");
}
// The loop a C++ user writes: acc = step(acc, x) for every element, the step a std::function.
void foldThroughStdFunction(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  const std::function<long(long, long)> step = [](long acc, long x) { return acc + x; };
  for (auto _ : state) {
    long acc = 0;
    for (long x : xs) acc = step(acc, x);
    benchmark::DoNotOptimize(acc);
    check(acc == sumTo(n));
  }
  perElement(state, n);
}

// ---- IO ----
void BM_IOMapM_(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  long sum = 0;
  auto prog = mapM_<IOTag>([&sum](long x) { return IO<Unit>([&sum, x] { sum += x; return Unit{}; }); }, xs);
  for (auto _ : state) {
    sum = 0;
    prog.run();
    benchmark::DoNotOptimize(sum);
    check(sum == sumTo(n));
  }
  perElement(state, n);
}
BENCHMARK(BM_IOMapM_)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_IOFoldM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = foldM<IOTag>([](long acc, long x) { return IO<long>([acc, x] { return acc + x; }); }, 0L, xs);
  for (auto _ : state) {
    long r = prog.run();
    benchmark::DoNotOptimize(r);
    check(r == sumTo(n));
  }
  perElement(state, n);
}
BENCHMARK(BM_IOFoldM)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The raw loops: the same effect per element, called directly.
void BM_IORawLoopEach(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  long sum = 0;
  const std::function<void(long)> each = [&sum](long x) { sum += x; };
  for (auto _ : state) {
    sum = 0;
    for (long x : xs) each(x);
    benchmark::DoNotOptimize(sum);
    check(sum == sumTo(n));
  }
  perElement(state, n);
}
BENCHMARK(BM_IORawLoopEach)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_IORawLoopFold(benchmark::State& state) { foldThroughStdFunction(state); }
BENCHMARK(BM_IORawLoopFold)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void ioSummary(const strata_bench::Times& t) {
  const std::pair<const char*, const char*> rows[] = {{"BM_IOMapM_", "BM_IORawLoopEach"}, {"BM_IOFoldM", "BM_IORawLoopFold"}};
  for (const auto& [ours, raw] : rows) {
    const std::string o(ours), r(raw);
    t.line(o + " / raw loop at 10^3", o + "/1000", r + "/1000");
    t.line(o + " / raw loop at 10^6", o + "/1000000", r + "/1000000");
    if (double a = t[o + "/1000000"], b = t[o + "/1000"]; a > 0 && b > 0)
      strata_bench::Times::record(o + ": ns per element at 10^6 / at 10^3", (a / 1e6) / (b / 1e3), 1.2);
  }
}

// ---- State and StateT over IO: the peer, the step through a std::function in a plain loop ----
void BM_PlainStepLoop(benchmark::State& state) { foldThroughStdFunction(state); }
BENCHMARK(BM_PlainStepLoop)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- State (over the pure base) ----
using StateL = StateTTag<long, IdentityTag>;

void BM_StateMapM_(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = mapM_<StateL>([](long x) { return modify<StateL>([x](long s) { return s + x; }); }, xs);
  for (auto _ : state) {
    long s = execState(prog, 0L);
    benchmark::DoNotOptimize(s);
    check(s == sumTo(n));
  }
  perElement(state, n);
}
BENCHMARK(BM_StateMapM_)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_StateFoldM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = foldM<StateL>(
      [](long acc, long x) { return platform::state<StateL>([acc, x](long s) { return std::pair<long, long>(acc + x, s + 1); }); }, 0L, xs);
  for (auto _ : state) {
    auto [acc, count] = runState(prog, 0L);
    benchmark::DoNotOptimize(acc);
    check(acc == sumTo(n) && count == n);
  }
  perElement(state, n);
}
BENCHMARK(BM_StateFoldM)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// traverse collects every step's result: the vector built so far is moved along.
void BM_StateTraverse(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = traverse<StateL>([](long x) { return platform::state<StateL>([x](long s) { return std::pair<long, long>(s + x, s + 1); }); }, xs);
  for (auto _ : state) {
    auto [ys, count] = runState(prog, 0L);
    benchmark::DoNotOptimize(ys);
    check(count == n && static_cast<long>(ys.size()) == n && ys.back() == 2 * (n - 1));
  }
  perElement(state, n);
}
BENCHMARK(BM_StateTraverse)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- The nested-closure reference: State as it was before the run loop ----
// A computation is a function from the state to the pair; bind nests the closures, so a run
// recurses through every level (fine at 10^3, which is all it is measured at). mapM_ is the
// left-nested `acc <* f(x)` of liftA2 (bind, then fmap), foldM the left-nested bind whose
// continuation makes the next step, as the combinators built them then. The old computations
// held their function shared between copies, one heap cell per computation (`Shared`); the
// bare std::function variant keeps a small closure in place and allocates nothing for it.
template <class A, bool Shared>
struct NestedState {
  using Fn = std::function<std::pair<A, long>(long)>;
  std::conditional_t<Shared, std::shared_ptr<const Fn>, Fn> fn;
  template <class F>
  static NestedState make(F f) {
    if constexpr (Shared) return NestedState{std::make_shared<const Fn>(std::move(f))};
    else return NestedState{Fn(std::move(f))};
  }
  std::pair<A, long> run(long s) const {
    if constexpr (Shared) return (*fn)(s);
    else return fn(s);
  }
};
template <bool Sh, class A, class K>
auto nestedBind(NestedState<A, Sh> m, K k) {
  using B = typename decltype(k(std::declval<A>()).run(0L))::first_type;
  return NestedState<B, Sh>::make([m = std::move(m), k = std::make_shared<K>(std::move(k))](long s) {
    auto [a, s1] = m.run(s);
    return (*k)(std::move(a)).run(s1);
  });
}
template <bool Sh, class A, class F>
auto nestedFmap(F f, NestedState<A, Sh> m) {
  using B = decltype(f(std::declval<A>()));
  return NestedState<B, Sh>::make([f, m = std::move(m)](long s) {
    auto [a, s1] = m.run(s);
    return std::pair<B, long>(f(std::move(a)), s1);
  });
}
template <bool Sh, class A, class B>
NestedState<A, Sh> nestedThenL(NestedState<A, Sh> ma, NestedState<B, Sh> mb) {
  return nestedBind(std::move(ma), [mb = std::move(mb)](A a) { return nestedFmap([a](B) { return a; }, mb); });
}

template <bool Sh>
void nestedMapM_(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = NestedState<Unit, Sh>::make([](long s) { return std::pair<Unit, long>(Unit{}, s); });
  for (long x : xs)
    prog = nestedThenL(std::move(prog), NestedState<Unit, Sh>::make([x](long s) { return std::pair<Unit, long>(Unit{}, s + x); }));
  for (auto _ : state) {
    long s = prog.run(0L).second;
    benchmark::DoNotOptimize(s);
    check(s == sumTo(n));
  }
  perElement(state, n);
}
template <bool Sh>
void nestedFoldM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = NestedState<long, Sh>::make([](long s) { return std::pair<long, long>(0L, s); });
  auto f = [](long acc, long x) {
    return NestedState<long, Sh>::make([acc, x](long s) { return std::pair<long, long>(acc + x, s + 1); });
  };
  auto step = std::make_shared<decltype(f)>(f);
  for (long x : xs) prog = nestedBind(std::move(prog), [step, x](long b) { return (*step)(b, x); });
  for (auto _ : state) {
    auto [acc, count] = prog.run(0L);
    benchmark::DoNotOptimize(acc);
    check(acc == sumTo(n) && count == n);
  }
  perElement(state, n);
}
void BM_NestedClosureStateMapM_(benchmark::State& state) { nestedMapM_<true>(state); }
BENCHMARK(BM_NestedClosureStateMapM_)->Arg(1000)->Unit(benchmark::kMicrosecond);
void BM_NestedClosureStateFoldM(benchmark::State& state) { nestedFoldM<true>(state); }
BENCHMARK(BM_NestedClosureStateFoldM)->Arg(1000)->Unit(benchmark::kMicrosecond);
void BM_NestedStdFunctionStateMapM_(benchmark::State& state) { nestedMapM_<false>(state); }
BENCHMARK(BM_NestedStdFunctionStateMapM_)->Arg(1000)->Unit(benchmark::kMicrosecond);
void BM_NestedStdFunctionStateFoldM(benchmark::State& state) { nestedFoldM<false>(state); }
BENCHMARK(BM_NestedStdFunctionStateFoldM)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- StateT over IO ----
using StateIO = StateTTag<long, IOTag>;

void BM_StateTIOMapM_(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = mapM_<StateIO>([](long x) { return modify<StateIO>([x](long s) { return s + x; }); }, xs);
  for (auto _ : state) {
    long s = runStateT(prog, 0L).run().second;
    benchmark::DoNotOptimize(s);
    check(s == sumTo(n));
  }
  perElement(state, n);
}
BENCHMARK(BM_StateTIOMapM_)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_StateTIOFoldM(benchmark::State& state) {
  const long n = state.range(0);
  const std::vector<long> xs = input(n);
  auto prog = foldM<StateIO>(
      [](long acc, long x) { return platform::state<StateIO>([acc, x](long s) { return std::pair<long, long>(acc + x, s + 1); }); }, 0L, xs);
  for (auto _ : state) {
    auto [acc, count] = runStateT(prog, 0L).run();
    benchmark::DoNotOptimize(acc);
    check(acc == sumTo(n) && count == n);
  }
  perElement(state, n);
}
BENCHMARK(BM_StateTIOFoldM)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Per-element cost at 10^6 against at 10^3, and against the plain loop at 10^6.
void stateSummary(const strata_bench::Times& t) {
  for (const char* name : {"BM_StateMapM_", "BM_StateFoldM", "BM_StateTIOMapM_", "BM_StateTIOFoldM"}) {
    const std::string big = std::string(name) + "/1000000", small = std::string(name) + "/1000";
    if (double a = t[big], b = t[small]; a > 0 && b > 0)
      strata_bench::Times::record(std::string(name).substr(3) + ", per-element cost at 10^6 / at 10^3", (a / 1e6) / (b / 1e3), 1.2);
    t.line(std::string(name).substr(3) + " / plain std::function loop, 10^6", big, "BM_PlainStepLoop/1000000");
  }
  // Against the nested closures at 10^3 (the goal: at most 1.3 times their time).
  t.goal("StateMapM_ / nested-closure reference, 10^3", "BM_StateMapM_/1000", "BM_NestedClosureStateMapM_/1000", 1.3);
  t.goal("StateFoldM / nested-closure reference, 10^3", "BM_StateFoldM/1000", "BM_NestedClosureStateFoldM/1000", 1.3);
  t.line("StateMapM_ / nested bare std::function, 10^3", "BM_StateMapM_/1000", "BM_NestedStdFunctionStateMapM_/1000");
  t.line("StateFoldM / nested bare std::function, 10^3", "BM_StateFoldM/1000", "BM_NestedStdFunctionStateFoldM/1000");
  if (double ms = t["BM_StateTraverse/100000"]; ms > 0)
    strata_bench::Times::record("traverse in State, 10^5 elements: ms / 50 ms", ms / 50.0, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    ioSummary(t);
    stateSummary(t);
  });
}
