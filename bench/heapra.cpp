// Persistent element queues against std::priority_queue, in one run: n pseudo-random
// int64 insertions, then n pops in order, for n = 10^3, 10^5 and 10^6. After the run the
// ratio of the queue's time to std::priority_queue's is printed per size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <vector>

#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>

namespace {

std::map<std::pair<int, long>, double>& times() {
  static std::map<std::pair<int, long>, double> t;
  return t;
}

std::vector<std::int64_t> inputs(long n) {
  std::mt19937_64 rng(42);
  std::vector<std::int64_t> xs(static_cast<std::size_t>(n));
  for (auto& x : xs) x = static_cast<std::int64_t>(rng() >> 1);
  return xs;
}

void BM_heapra_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::MinQueue<std::int64_t> q;
    for (auto x : xs) q = heapra::insert(x, q);
    std::int64_t sum = 0;
    while (!heapra::null(q)) {
      sum += heapra::findMin(q);
      q = heapra::deleteMin(q);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_heapra_max_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::max::MaxQueue<std::int64_t> q;
    for (auto x : xs) q = heapra::max::insert(x, q);
    std::int64_t sum = 0;
    while (!heapra::max::null(q)) {
      sum += heapra::max::findMax(q);
      q = heapra::max::deleteMax(q);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_std_priority_queue_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> q;
    for (auto x : xs) q.push(x);
    std::int64_t sum = 0;
    while (!q.empty()) {
      sum += q.top();
      q.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
}

// Key/value queues: n (key, value) insertions, then n pops, against std::priority_queue of
// pairs ordered by key alone.
void BM_heapra_kv_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::prio::MinHeapra<std::int64_t, std::int64_t> q;
    for (auto x : xs) q = heapra::prio::insert(x, x ^ 7, q);
    std::int64_t sum = 0;
    while (!heapra::prio::null(q)) {
      sum += heapra::prio::findMin(q).second;
      q = heapra::prio::deleteMin(q);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_heapra_kv_max_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::prio::max::MaxHeapra<std::int64_t, std::int64_t> q;
    for (auto x : xs) q = heapra::prio::max::insert(x, x ^ 7, q);
    std::int64_t sum = 0;
    while (!heapra::prio::max::null(q)) {
      sum += heapra::prio::max::findMax(q).second;
      q = heapra::prio::max::deleteMax(q);
    }
    benchmark::DoNotOptimize(sum);
  }
}

struct KeyGreater {
  bool operator()(const std::pair<std::int64_t, std::int64_t>& a, const std::pair<std::int64_t, std::int64_t>& b) const {
    return a.first > b.first;
  }
};
void BM_std_priority_queue_kv_insert_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    std::priority_queue<std::pair<std::int64_t, std::int64_t>, std::vector<std::pair<std::int64_t, std::int64_t>>, KeyGreater> q;
    for (auto x : xs) q.emplace(x, x ^ 7);
    std::int64_t sum = 0;
    while (!q.empty()) {
      sum += q.top().second;
      q.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_heapra_kv_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_heapra_kv_max_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_std_priority_queue_kv_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_heapra_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_heapra_max_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_std_priority_queue_insert_pop)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Collects the real time per iteration of every run to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      std::string name = r.benchmark_name();
      auto slash = name.find('/');
      long n = std::stol(name.substr(slash + 1));
      int which = name.rfind("BM_heapra_insert_pop", 0) == 0               ? 0
                  : name.rfind("BM_std_priority_queue_insert_pop", 0) == 0 ? 1
                  : name.rfind("BM_heapra_kv_insert_pop", 0) == 0          ? 3
                  : name.rfind("BM_heapra_kv_max_insert_pop", 0) == 0      ? 4
                  : name.rfind("BM_std_priority_queue_kv", 0) == 0         ? 5
                                                                           : 2;
      times()[{which, n}] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (long n : {1000L, 100000L, 1000000L}) {
    auto ours = times().find({0, n});
    auto peer = times().find({1, n});
    if (ours != times().end() && peer != times().end() && peer->second > 0)
      std::printf("n=%ld: MinQueue insert+pop / std::priority_queue = %.2f\n", n, ours->second / peer->second);
    auto kvPeer = times().find({5, n});
    for (int which : {3, 4}) {
      auto kv = times().find({which, n});
      if (kv != times().end() && kvPeer != times().end() && kvPeer->second > 0)
        std::printf("n=%ld: %s insert+pop / std::priority_queue of pairs = %.2f\n", n, which == 3 ? "MinHeapra" : "MaxHeapra",
                    kv->second / kvPeer->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
