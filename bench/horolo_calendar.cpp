// Calendar conversions of horolo against std::chrono::year_month_day, in one run: day
// number to (year, month, day), back, and day number to (year, day of year), over a spread
// of present-day dates. Each benchmark reports the heap allocations per conversion; the
// summary prints the ratio of our time to the peer's.
#include <benchmark/benchmark.h>

#include "support/CountAllocations.hpp"
#include "support/Times.hpp"

using strata_bench::allocations;

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <horolo/Data/Time/Calendar.hpp>

namespace {

using namespace std::chrono;
using horolo::Int;
using horolo::Integer;

constexpr int kDates = 4096;
// Modified Julian Day 40587 is 1970-01-01, the day 0 of std::chrono::sys_days.
constexpr Int kUnixEpochMjd = 40587;

// Days from 1900 to 2100, spread by a fixed stride.
std::vector<Int> dayNumbers() {
  std::vector<Int> v;
  for (int i = 0; i < kDates; ++i) v.push_back(15020 + (i * 17837) % 73049);
  return v;
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/conv"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations() * kDates));
}

void horoloToGregorian(benchmark::State& state) {
  std::vector<horolo::Day> days;
  for (Int n : dayNumbers()) days.push_back(horolo::ModifiedJulianDay(Integer(n)));
  long before = allocations.load();
  for (auto _ : state)
    for (const horolo::Day& d : days) benchmark::DoNotOptimize(horolo::toGregorian(d));
  reportAllocations(state, before);
}

void chronoToYearMonthDay(benchmark::State& state) {
  std::vector<sys_days> days;
  for (Int n : dayNumbers()) days.push_back(sys_days{std::chrono::days{n - kUnixEpochMjd}});
  long before = allocations.load();
  for (auto _ : state)
    for (sys_days d : days) benchmark::DoNotOptimize(year_month_day{d});
  reportAllocations(state, before);
}

struct Ymd {
  Int y, m, d;
};
std::vector<Ymd> dates() {
  std::vector<Ymd> v;
  for (Int n : dayNumbers()) {
    year_month_day ymd{sys_days{std::chrono::days{n - kUnixEpochMjd}}};
    v.push_back({int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())});
  }
  return v;
}

void horoloFromGregorian(benchmark::State& state) {
  std::vector<Ymd> v = dates();
  std::vector<Integer> years;
  for (const Ymd& x : v) years.push_back(Integer(x.y));
  long before = allocations.load();
  for (auto _ : state)
    for (int i = 0; i < kDates; ++i) benchmark::DoNotOptimize(horolo::fromGregorian(years[i], v[i].m, v[i].d));
  reportAllocations(state, before);
}

void chronoFromYearMonthDay(benchmark::State& state) {
  std::vector<Ymd> v = dates();
  long before = allocations.load();
  for (auto _ : state)
    for (const Ymd& x : v)
      benchmark::DoNotOptimize(sys_days{year{int(x.y)} / month{unsigned(x.m)} / day{unsigned(x.d)}});
  reportAllocations(state, before);
}

void horoloToOrdinalDate(benchmark::State& state) {
  std::vector<horolo::Day> days;
  for (Int n : dayNumbers()) days.push_back(horolo::ModifiedJulianDay(Integer(n)));
  long before = allocations.load();
  for (auto _ : state)
    for (const horolo::Day& d : days) benchmark::DoNotOptimize(horolo::toOrdinalDate(d));
  reportAllocations(state, before);
}

// The day of year through chrono: the year of the date, then the distance from its 1 January.
void chronoToOrdinalDate(benchmark::State& state) {
  std::vector<sys_days> days;
  for (Int n : dayNumbers()) days.push_back(sys_days{std::chrono::days{n - kUnixEpochMjd}});
  long before = allocations.load();
  for (auto _ : state)
    for (sys_days d : days) {
      year y = year_month_day{d}.year();
      benchmark::DoNotOptimize(std::make_pair(int(y), (d - sys_days{y / January / 1}).count() + 1));
    }
  reportAllocations(state, before);
}

}  // namespace

BENCHMARK(horoloToGregorian);
BENCHMARK(chronoToYearMonthDay);
BENCHMARK(horoloFromGregorian);
BENCHMARK(chronoFromYearMonthDay);
BENCHMARK(horoloToOrdinalDate);
BENCHMARK(chronoToOrdinalDate);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    auto line = [&](const char* what, const char* ours, const char* peer) {
      if (t.ratio(ours, peer) > 0)
        std::printf("%-16s horolo %6.2f ns, std::chrono %6.2f ns a conversion: ratio %.2f\n", what, t[ours] / kDates,
                    t[peer] / kDates, t.ratio(ours, peer));
    };
    line("toGregorian", "horoloToGregorian", "chronoToYearMonthDay");
    line("fromGregorian", "horoloFromGregorian", "chronoFromYearMonthDay");
    line("toOrdinalDate", "horoloToOrdinalDate", "chronoToOrdinalDate");
  });
}
