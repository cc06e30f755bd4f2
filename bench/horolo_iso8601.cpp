// ISO 8601 printing and reading of UTC times against the raw C calls.
//
// iso8601Show of a UTCTime is measured beside gmtime_r plus strftime writing the same text
// ("%Y-%m-%dT%H:%M:%SZ"), and iso8601ParseM of that text beside strptime plus timegm and,
// when the build found Abseil, absl::ParseTime of the same text in RFC 3339 form. The
// instants are whole seconds spread over present-day dates, so both sides do the same work.
// Every operator new of the program is counted and reported per operation. After the run
// the ratios to the C calls are printed.
#include <benchmark/benchmark.h>

#include "support/CountAllocations.hpp"
#include "support/Times.hpp"

using strata_bench::allocations;

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <time.h>

#ifdef STRATA_BENCH_ABSL
#include <absl/time/time.h>
#endif

#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/Format/ISO8601.hpp>

namespace {

template <class F>
void measure(benchmark::State& state, F&& f) {
  long before = allocations.load();
  for (auto _ : state) f();
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

constexpr std::size_t kInstants = 64;

// POSIX seconds from 2000 to about 2040, a fixed spread.
std::vector<time_t> instants() {
  std::vector<time_t> out;
  for (std::size_t i = 0; i < kInstants; ++i) out.push_back(static_cast<time_t>(946684800 + i * 19'834'567));
  return out;
}

horolo::UTCTime toUTC(time_t s) {
  return horolo::posixSecondsToUTCTime(horolo::NominalDiffTime::fromInteger(platform::Integer(static_cast<std::int64_t>(s))));
}

std::vector<std::string> cTexts() {
  std::vector<std::string> out;
  for (time_t s : instants()) {
    struct tm tm;
    gmtime_r(&s, &tm);
    char buf[64];
    out.emplace_back(buf, strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm));
  }
  return out;
}

void BM_GmtimeStrftime(benchmark::State& state) {
  std::vector<time_t> xs = instants();
  std::size_t i = 0;
  measure(state, [&] {
    struct tm tm;
    gmtime_r(&xs[i++ % kInstants], &tm);
    char buf[64];
    benchmark::DoNotOptimize(strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm));
    benchmark::DoNotOptimize(buf);
  });
}

void BM_Iso8601Show(benchmark::State& state) {
  std::vector<horolo::UTCTime> xs;
  for (time_t s : instants()) xs.push_back(toUTC(s));
  std::size_t i = 0;
  measure(state, [&] { benchmark::DoNotOptimize(horolo::iso8601Show(xs[i++ % kInstants])); });
}

void BM_StrptimeTimegm(benchmark::State& state) {
  std::vector<std::string> texts = cTexts();
  std::size_t i = 0;
  measure(state, [&] {
    struct tm tm = {};
    benchmark::DoNotOptimize(strptime(texts[i++ % kInstants].c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm));
    benchmark::DoNotOptimize(timegm(&tm));
  });
}

void BM_Iso8601ParseM(benchmark::State& state) {
  std::vector<platform::String> texts;
  for (const std::string& t : cTexts()) texts.push_back(platform::fromUtf8(t));
  std::size_t i = 0;
  measure(state, [&] {
    benchmark::DoNotOptimize(horolo::iso8601ParseM<std::optional<horolo::UTCTime>>(texts[i++ % kInstants]));
  });
}

#ifdef STRATA_BENCH_ABSL
void BM_AbslParseTime(benchmark::State& state) {
  std::vector<std::string> texts = cTexts();
  std::size_t i = 0;
  measure(state, [&] {
    absl::Time t;
    std::string err;
    benchmark::DoNotOptimize(absl::ParseTime(absl::RFC3339_full, texts[i++ % kInstants], &t, &err));
    benchmark::DoNotOptimize(t);
  });
}
BENCHMARK(BM_AbslParseTime);
#endif

BENCHMARK(BM_GmtimeStrftime);
BENCHMARK(BM_Iso8601Show);
BENCHMARK(BM_StrptimeTimegm);
BENCHMARK(BM_Iso8601ParseM);

}  // namespace

int main(int argc, char** argv) {
  // Both sides check their first texts agree before anything is timed.
  if (platform::toUtf8(horolo::iso8601Show(toUTC(instants()[1]))) != cTexts()[1]) {
    std::fprintf(stderr, "iso8601Show and strftime disagree\n");
    return 1;
  }
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nTime ratios:\n");
    if (double r = t.ratio("BM_Iso8601Show", "BM_GmtimeStrftime"); r > 0)
      std::printf("  %-16s %5.2fx of gmtime_r + strftime\n", "iso8601Show", r);
    if (double r = t.ratio("BM_Iso8601ParseM", "BM_StrptimeTimegm"); r > 0)
      std::printf("  %-16s %5.2fx of strptime + timegm\n", "iso8601ParseM", r);
    t.goal("iso8601ParseM / absl::ParseTime", "BM_Iso8601ParseM", "BM_AbslParseTime", 1.5);
  });
}
