// %-pattern formatting and parsing of horolo against the C library, in one run:
// formatTime of a UTCTime with "%Y-%m-%dT%H:%M:%S%Q" and with the names of "%a, %d %b %Y"
// against gmtime_r plus strftime, and parseTimeM of "%Y-%m-%d %H:%M:%S" against strptime
// plus timegm. The summary prints the ratio of our time to the C calls' time and the goals.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <horolo/Data/Time/Format.hpp>

namespace {

constexpr int kValues = 256;

std::vector<std::time_t> seconds() {
  std::vector<std::time_t> v;
  for (int i = 0; i < kValues; ++i) v.push_back(static_cast<std::time_t>(1'000'000'000LL + i * 7'654'321LL));
  return v;
}

// formatTime of every value with the pattern, and the C library's gmtime_r + strftime with
// its spelling of the same pattern.
void horoloFormatWith(benchmark::State& state, const char32_t* pattern) {
  std::vector<horolo::UTCTime> ts;
  for (std::time_t s : seconds())
    ts.push_back(horolo::posixSecondsToUTCTime(horolo::NominalDiffTime::fromInteger(horolo::Integer(static_cast<horolo::Int>(s)))));
  const horolo::TimeLocale& l = horolo::defaultTimeLocale();
  for (auto _ : state)
    for (const horolo::UTCTime& t : ts) benchmark::DoNotOptimize(horolo::formatTime(l, pattern, t));
}

void cFormatWith(benchmark::State& state, const char* pattern) {
  std::vector<std::time_t> ts = seconds();
  char buf[64];
  for (auto _ : state)
    for (std::time_t t : ts) {
      std::tm tm;
      gmtime_r(&t, &tm);
      benchmark::DoNotOptimize(std::strftime(buf, sizeof buf, pattern, &tm));
    }
}

void horoloFormat(benchmark::State& state) { horoloFormatWith(state, U"%Y-%m-%dT%H:%M:%S%Q"); }
void cFormat(benchmark::State& state) { cFormatWith(state, "%Y-%m-%dT%H:%M:%S"); }
void horoloFormatNames(benchmark::State& state) { horoloFormatWith(state, U"%a, %d %b %Y"); }
void cFormatNames(benchmark::State& state) { cFormatWith(state, "%a, %d %b %Y"); }

std::vector<std::string> texts() {
  std::vector<std::string> v;
  char buf[64];
  for (std::time_t t : seconds()) {
    std::tm tm;
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    v.emplace_back(buf);
  }
  return v;
}

void horoloParse(benchmark::State& state) {
  std::vector<platform::String> in;
  for (const std::string& s : texts()) in.push_back(platform::fromUtf8(s));
  const horolo::TimeLocale& l = horolo::defaultTimeLocale();
  for (auto _ : state)
    for (const platform::String& s : in)
      benchmark::DoNotOptimize(horolo::parseTimeM<horolo::UTCTime>(false, l, U"%Y-%m-%d %H:%M:%S", s));
}

void cParse(benchmark::State& state) {
  std::vector<std::string> in = texts();
  for (auto _ : state)
    for (const std::string& s : in) {
      std::tm tm{};
      benchmark::DoNotOptimize(strptime(s.c_str(), "%Y-%m-%d %H:%M:%S", &tm));
      benchmark::DoNotOptimize(timegm(&tm));
    }
}

}  // namespace

BENCHMARK(horoloFormat);
BENCHMARK(cFormat);
BENCHMARK(horoloFormatNames);
BENCHMARK(cFormatNames);
BENCHMARK(horoloParse);
BENCHMARK(cParse);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    auto line = [&](const char* what, const char* ours, const char* peer) {
      if (t.ratio(ours, peer) > 0)
        std::printf("%-12s horolo %8.1f ns, C library %8.1f ns a value: ratio %.2f\n", what, t[ours] / kValues,
                    t[peer] / kValues, t.ratio(ours, peer));
    };
    line("formatTime", "horoloFormat", "cFormat");
    line("names", "horoloFormatNames", "cFormatNames");
    line("parseTimeM", "horoloParse", "cParse");
    t.goal("formatTime \"%a, %d %b %Y\" / strftime", "horoloFormatNames", "cFormatNames", 1.5);
    t.goal("parseTimeM \"%Y-%m-%d %H:%M:%S\" / strptime + timegm", "horoloParse", "cParse", 3.0);
  });
}
