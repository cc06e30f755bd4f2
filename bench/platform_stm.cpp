// An uncontended transaction of one read and one write against the raw C++ peer: a pair
// of values guarded by a std::mutex; sixteen threads incrementing one variable, by
// transaction and under one std::mutex; and one transaction of many steps as a value (a
// user's recursion through bind, mapM_) against the same steps in a plain loop inside one
// direct transaction.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/IORef.hpp>

using namespace platform;

namespace {

void BM_AtomicallyReadWrite(benchmark::State& state) {
  TVar<long> a = newTVarIO(0L), b = newTVarIO(0L);
  for (auto _ : state) {
    // The body may run again after a conflict, so it touches nothing but its variables through tx.
    // a is not written, so b becomes 1 in each iteration.
    atomically([&](Transaction& tx) { tx.write(b, tx.read(a) + 1); });
  }
  benchmark::DoNotOptimize(readTVarIO(b));
}
BENCHMARK(BM_AtomicallyReadWrite);

void BM_AtomicallyReadWriteAsValue(benchmark::State& state) {
  TVar<long> a = newTVarIO(0L), b = newTVarIO(0L);
  // The transaction value is built once and run repeatedly, leaving its construction untimed. The
  // continuation runs later, so it holds its own copy of the handle b.
  STM<void> m = readTVar(a).bind([b](long x) { return writeTVar(b, x + 1); });
  for (auto _ : state) atomically(m);
  benchmark::DoNotOptimize(readTVarIO(b));
}
BENCHMARK(BM_AtomicallyReadWriteAsValue);

void BM_MutexGuardedPair(benchmark::State& state) {
  std::mutex m;
  long a = 0, b = 0;
  for (auto _ : state) {
    // Locked and released once per iteration, to match one transaction per iteration.
    std::lock_guard lk(m);
    b = a + 1;
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_MutexGuardedPair);

void BM_AtomicModifyIORef(benchmark::State& state) {
  IORef<long> r(0L);
  // The pair's first part becomes the new content, the second is the result: from 5 it stores 6
  // and returns 5.
  for (auto _ : state) atomicModifyIORef(r, [](long x) { return std::pair{x + 1, x}; });
  benchmark::DoNotOptimize(readIORef(r));
}
BENCHMARK(BM_AtomicModifyIORef);

// One transaction adding one to a variable n times (n = 10^3 … 10^6).
void BM_LongChainPlainLoop(benchmark::State& state) {
  const long n = state.range(0);
  TVar<long> v = newTVarIO(0L);
  for (auto _ : state)
    atomically([&](Transaction& tx) {
      // All n changes belong to one transaction and become visible together at its commit. v is
      // not reset, so it grows by n per iteration.
      for (long i = 0; i < n; ++i) tx.modify(v, [](long x) { return x + 1; });
    });
  state.SetItemsProcessed(state.iterations() * n);
}
// Runs n = 1000, 10000, 100000 and 1000000, the sizes the summary in main looks up by name.
BENCHMARK(BM_LongChainPlainLoop)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// k must not be negative, or the recursion would miss its end at 0. Each continuation builds the
// next step only when it runs: k = 2 adds one, then calls addSteps(v, 1), then addSteps(v, 0),
// which ends the chain. v is captured by copy because the continuation can outlive the reference
// parameter.
STM<void> addSteps(const TVar<long>& v, long k) {
  if (k == 0) return STM<void>::pure();
  return modifyTVar(v, [](long x) { return x + 1; }).bind([v, k] { return addSteps(v, k - 1); });
}
void BM_LongChainUserRecursion(benchmark::State& state) {
  const long n = state.range(0);
  TVar<long> v = newTVarIO(0L);
  // The call sits inside the loop, so building the steps is timed along with running them.
  for (auto _ : state) atomically(addSteps(v, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LongChainUserRecursion)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void BM_LongChainMapM_(benchmark::State& state) {
  const long n = state.range(0);
  TVar<long> v = newTVarIO(0L);
  // All ones, so that the n steps add n in total, as in the plain loop.
  const std::vector<long> xs(static_cast<std::size_t>(n), 1L);
  for (auto _ : state) atomically(mapM_<STMTag>([v](long d) { return modifyTVar(v, [d](long x) { return x + d; }); }, xs));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LongChainMapM_)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Sixteen threads each adding one to the same variable, as fast as they can.
void BM_ContendedAtomically(benchmark::State& state) {
  // Static, so that the sixteen threads running this function share one variable; a plain local
  // would give each thread its own and remove the contention. Its initialization happens once,
  // even when the threads arrive together.
  static TVar<long> v = newTVarIO(0L);
  for (auto _ : state) atomically([&](Transaction& tx) { tx.write(v, tx.read(v) + 1); });
  state.SetItemsProcessed(state.iterations());
}
// Wall-clock time counts the waiting of blocked threads, which CPU time would leave out.
BENCHMARK(BM_ContendedAtomically)->Threads(16)->UseRealTime();

void BM_ContendedMutex(benchmark::State& state) {
  static std::mutex m;
  static long v = 0;
  for (auto _ : state) {
    std::lock_guard lk(m);
    // Incremented while the lock is held, since v is a plain long and unguarded increments would
    // race.
    benchmark::DoNotOptimize(++v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContendedMutex)->Threads(16)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    for (const char* name : {"BM_AtomicallyReadWrite", "BM_AtomicallyReadWriteAsValue"})
      if (double r = t.ratio(name, "BM_MutexGuardedPair"); r > 0) std::printf("%s / BM_MutexGuardedPair: %.1fx\n", name, r);
    for (const char* n : {"1000", "10000", "100000", "1000000"})
      for (const char* name : {"BM_LongChainUserRecursion", "BM_LongChainMapM_"}) {
        // Joins name and size as the library names its runs, for example BM_LongChainMapM_/1000,
        // and pairs each with the plain loop of the same length.
        const std::string ours = std::string(name) + "/" + n, peer = std::string("BM_LongChainPlainLoop/") + n;
        if (double r = t.ratio(ours, peer); r > 0) std::printf("%s / %s: %.1fx\n", ours.c_str(), peer.c_str(), r);
      }
    // The last argument is the target ratio: 5 times the mutex pair uncontended, and parity with
    // the mutex under contention.
    t.goal("stm: uncontended read-modify-write / mutex-guarded pair", "BM_AtomicallyReadWrite", "BM_MutexGuardedPair", 5.0);
    t.goal("stm: 16 threads on one variable / one mutex", "BM_ContendedAtomically", "BM_ContendedMutex", 1.0);
  });
}
