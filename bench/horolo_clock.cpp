// Clock readings and UTC arithmetic against the raw C call and the standard clock.
//
// getCurrentTime and getPOSIXTime are measured beside a bare clock_gettime(CLOCK_REALTIME)
// and std::chrono::system_clock::now(); addUTCTime and diffUTCTime on present-day instants
// beside the same step on std::chrono time points and a plain 64-bit machine add. Every
// operator new of the program is counted and reported per operation. After the run the
// ratios to the bare C call are printed, and the two UTC operations against their goal of
// 5 ns each (recorded as time / 5 ns against 1.0).
#include <benchmark/benchmark.h>

#include "support/CountAllocations.hpp"
#include "support/Times.hpp"

using strata_bench::allocations;

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include <time.h>

#include <horolo/Data/Time/Clock.hpp>

namespace {

template <class F>
void measure(benchmark::State& state, F&& f) {
  long before = allocations.load();
  for (auto _ : state) f();
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_ClockGettime(benchmark::State& state) {
  measure(state, [] {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    benchmark::DoNotOptimize(t);
  });
}
void BM_SystemClockNow(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(std::chrono::system_clock::now()); });
}
void BM_GetCurrentTime(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(horolo::getCurrentTime()); });
}
void BM_GetPOSIXTime(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(horolo::getPOSIXTime()); });
}
// The sum of one instant and one step, as the difference below is measured.
void BM_AddUTCTime(benchmark::State& state) {
  const horolo::UTCTime u = horolo::getCurrentTime();
  const horolo::NominalDiffTime step = horolo::NominalDiffTime::fromPicoseconds(platform::Integer(1'250'000'000));
  measure(state, [&] { benchmark::DoNotOptimize(horolo::addUTCTime(step, u)); });
}
// Each sum moved back into the instant: the chain of dependent additions, with the move
// assignment of the two numbers.
void BM_AddUTCTimeChained(benchmark::State& state) {
  horolo::UTCTime u = horolo::getCurrentTime();
  horolo::NominalDiffTime step = horolo::NominalDiffTime::fromPicoseconds(platform::Integer(1'250'000'000));
  measure(state, [&] {
    u = horolo::addUTCTime(step, u);
    benchmark::DoNotOptimize(u);
  });
}
void BM_DiffUTCTime(benchmark::State& state) {
  horolo::UTCTime a = horolo::getCurrentTime();
  horolo::UTCTime b = horolo::addUTCTime(horolo::nominalDay(), a);
  measure(state, [&] { benchmark::DoNotOptimize(horolo::diffUTCTime(b, a)); });
}
void BM_ChronoAdd(benchmark::State& state) {
  auto t = std::chrono::system_clock::now();
  measure(state, [&] {
    t += std::chrono::nanoseconds(1250);
    benchmark::DoNotOptimize(t);
  });
}

void BM_MachineAdd(benchmark::State& state) {
  std::int64_t v = 1'766'140'000'000'000'000;
  std::int64_t step = 1'250'000'000;
  benchmark::DoNotOptimize(step);
  measure(state, [&] {
    v += step;
    benchmark::DoNotOptimize(v);
  });
}

BENCHMARK(BM_ClockGettime);
BENCHMARK(BM_SystemClockNow);
BENCHMARK(BM_GetCurrentTime);
BENCHMARK(BM_GetPOSIXTime);
BENCHMARK(BM_AddUTCTime);
BENCHMARK(BM_AddUTCTimeChained);
BENCHMARK(BM_DiffUTCTime);
BENCHMARK(BM_ChronoAdd);
BENCHMARK(BM_MachineAdd);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    if (double base = t["BM_ClockGettime"]; base > 0) {
      std::printf("\nTime ratios (to clock_gettime):\n");
      for (const char* name : {"BM_SystemClockNow", "BM_GetCurrentTime", "BM_GetPOSIXTime"})
        if (t[name] > 0) std::printf("  %-20s %5.2fx\n", name + 3, t[name] / base);
    }
    if (double r = t.ratio("BM_AddUTCTimeChained", "BM_ChronoAdd"); r > 0)
      std::printf("  %-20s %5.2fx of a std::chrono addition\n", "AddUTCTimeChained", r);
    if (double m = t["BM_MachineAdd"]; m > 0)
      std::printf("  %-20s %5.2f ns a machine add of int64\n", "MachineAdd", m);
    std::printf("\nGoals (time / 5 ns):\n");
    for (const char* name : {"BM_AddUTCTime", "BM_DiffUTCTime"})
      if (double ns = t[name]; ns > 0) strata_bench::Times::record(std::string(name + 3) + " under 5 ns", ns / 5.0, 1.0);
  });
}
