// traverse of a vector of 10^6 elements in the optional applicative, against the loop a
// C++ user would write: call f on each element, stop at the first empty result, collect
// the values into a reserved vector.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <platform/Data/Traversable.hpp>

using namespace platform;

namespace {

constexpr std::size_t kSize = 1000000;

std::vector<long> input() {
  std::vector<long> v(kSize);
  for (std::size_t i = 0; i < kSize; ++i) v[i] = static_cast<long>(i);
  return v;
}
// Never empty for this input, so both sides do the whole walk.
std::optional<long> step(long x) { return x >= 0 ? std::optional<long>(x * 3 + 1) : std::nullopt; }

void BM_TraverseMaybe(benchmark::State& state) {
  const std::vector<long> v = input();
  for (auto _ : state) {
    auto r = traverse(step, v);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_TraverseMaybe)->Unit(benchmark::kMillisecond);

void BM_HandLoop(benchmark::State& state) {
  const std::vector<long> v = input();
  for (auto _ : state) {
    std::optional<std::vector<long>> r;
    std::vector<long> out;
    out.reserve(v.size());
    bool ok = true;
    for (long x : v) {
      std::optional<long> y = step(x);
      if (!y) {
        ok = false;
        break;
      }
      out.push_back(*y);
    }
    if (ok) r = std::move(out);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond);

// Prints the usual table and then traverse's time as a multiple of the hand loop's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto peer = times_.find("BM_HandLoop");
    auto ours = times_.find("BM_TraverseMaybe");
    if (peer == times_.end() || ours == times_.end() || peer->second <= 0) return;
    std::printf("BM_TraverseMaybe / BM_HandLoop: %.2fx\n", ours->second / peer->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
