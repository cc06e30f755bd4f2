// Starting a task and waiting for its result, against the peers a C++ user would pick:
// std::async with future::get, and std::thread with join. Also one `concurrently` of two
// actions against two std::threads joined.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <thread>

#include <tasklet/Control/Concurrent/Async.hpp>

namespace {

// Each task reads n by reference, and n is assigned only once wait has returned, so the iterations
// form a chain: after k of them n is k.
void BM_AsyncWait(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    tasklet::Async<long> a = tasklet::async([&n] { return n + 1; });
    n = tasklet::wait(a);
  }
  benchmark::DoNotOptimize(n);
}
// The task may run on another thread, so wall time is measured. UseRealTime also appends
// "/real_time" to the reported name, and main looks the rows up by that suffix.
BENCHMARK(BM_AsyncWait)->UseRealTime();

void BM_StdAsyncGet(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    // The explicit launch policy matters: the default one may defer the lambda and run it inside
    // get on the calling thread.
    std::future<long> f = std::async(std::launch::async, [&n] { return n + 1; });
    n = f.get();
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_StdAsyncGet)->UseRealTime();

void BM_StdThreadJoin(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    long r = 0;
    std::thread t([&] { r = n + 1; });
    // join orders the thread's write to r before the read below; reading r earlier would be a data
    // race.
    t.join();
    n = r;
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_StdThreadJoin)->UseRealTime();

void BM_Concurrently(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    auto [a, b] = tasklet::concurrently([&n] { return n + 1; }, [&n] { return n + 2; });
    // This reduces to n + 1: with n = 5 the results are 6 and 7, and 6 + 7 - 5 - 2 = 6. Both
    // results are therefore used and n cannot overflow in practice.
    n = a + b - n - 2;
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_Concurrently)->UseRealTime();

void BM_TwoStdThreadsJoined(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    long a = 0, b = 0;
    std::thread l([&] { a = n + 1; });
    std::thread r([&] { b = n + 2; });
    l.join();
    r.join();
    n = a + b - n - 2;
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_TwoStdThreadsJoined)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_AsyncWait", "BM_StdAsyncGet"}, {"BM_AsyncWait", "BM_StdThreadJoin"}, {"BM_Concurrently", "BM_TwoStdThreadsJoined"}};
    for (auto [ours, peer] : pairs)
      if (double r = t.ratio(std::string(ours) + "/real_time", std::string(peer) + "/real_time"); r > 0)
        std::printf("%s / %s: %.2fx\n", ours, peer, r);
  });
}
