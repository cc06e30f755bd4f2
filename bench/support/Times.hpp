#pragma once
// Shared by the benchmark programs: a console reporter that remembers each benchmark's real
// time (the median when runs are repeated), and a main loop that runs the benchmarks and
// then the program's summary, which prints ratios of the suite's times to its peers'.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace strata_bench {

class Times : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        times_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
  }

  // The real time, in the benchmark's own unit, of the benchmark of this name, else of the
  // first whose name starts with it; 0 when none ran.
  double operator[](std::string_view name) const {
    for (const auto& [n, t] : times_)
      if (n == name) return t;
    for (const auto& [n, t] : times_)
      if (std::string_view(n).substr(0, name.size()) == name) return t;
    return 0.0;
  }

  // Every (name, time) in the order the benchmarks ran.
  const std::vector<std::pair<std::string, double>>& entries() const { return times_; }

  // ours / peer, or 0 when either did not run.
  double ratio(std::string_view ours, std::string_view peer) const {
    double a = (*this)[ours], b = (*this)[peer];
    return a > 0 && b > 0 ? a / b : 0.0;
  }

  // One summary line "  label  ratio", when both ran.
  void line(std::string_view label, std::string_view ours, std::string_view peer) const {
    if (double r = ratio(ours, peer); r > 0) std::printf("  %-48.*s %.2f\n", static_cast<int>(label.size()), label.data(), r);
  }

  // A measure with a goal: ours / peer must be at most `goal`. Prints the line with the goal
  // and whether it is met, and appends it to the file named by STRATA_BENCH_SUMMARY (when
  // set), from which scripts/bench.sh prints one table of every goal at the end.
  void goal(std::string_view label, std::string_view ours, std::string_view peer, double goal) const {
    const double r = ratio(ours, peer);
    if (r <= 0) return;
    record(label, r, goal);
  }
  // The same for a measure computed by the caller (a growth factor, a rate against a floor
  // turned into a ratio, ...).
  static void record(std::string_view label, double r, double goal) {
    const char* verdict = r <= goal ? "met" : "MISSED";
    std::printf("  %-56.*s %7.2fx  goal %5.2fx  %s\n", static_cast<int>(label.size()), label.data(), r, goal, verdict);
    if (const char* path = std::getenv("STRATA_BENCH_SUMMARY"); path && *path) {
      if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%.*s\t%.3f\t%.2f\t%s\n", static_cast<int>(label.size()), label.data(), r, goal, verdict);
        std::fclose(f);
      }
    }
  }

 private:
  std::vector<std::pair<std::string, double>> times_;
};

// Runs the registered benchmarks (after `setup`, which may register more once the command
// line is read), then the summary over their times.
inline int run(int argc, char** argv, const std::function<void(const Times&)>& summary,
               const std::function<void()>& setup = {}) {
  benchmark::Initialize(&argc, argv);
  if (setup) setup();
  Times times;
  benchmark::RunSpecifiedBenchmarks(&times);
  if (summary) summary(times);
  benchmark::Shutdown();
  return 0;
}

}  // namespace strata_bench
