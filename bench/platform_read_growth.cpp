// Growth of reading long inputs, from 10^3 to 10^5 elements or digits: a list read with
// `readMaybe<std::vector<Int>>` against the C library's strtoll loop over the same text, and
// %-pattern parsing of a year of n digits ("%Y", an unpadded field at the end) against the
// same digits under "%Y-%m-%d". The summary prints each one's time at 10^5 over its time at
// 10^3 (100 for linear growth, 10000 for quadratic) and the ratios to the peers at 10^5.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Format.hpp>
#include <platform/Text/Read.hpp>

namespace {

using platform::Int;
using platform::String;

String listText(std::size_t n) {
  String s = U"[";
  for (std::size_t i = 0; i < n; ++i) s += i == 0 ? U"1" : U",1";
  return s + U"]";
}

void readList(benchmark::State& state) {
  const String text = listText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto v = platform::readMaybe<std::vector<Int>>(text);
    if (!v) state.SkipWithError("no reading");
    benchmark::DoNotOptimize(v);
  }
}

// The peer: the same text through strtoll, element by element.
void strtollList(benchmark::State& state) {
  const std::string text = platform::toUtf8(listText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    std::vector<long long> v;
    const char* p = text.c_str() + 1;
    while (*p && *p != ']') {
      char* end = nullptr;
      v.push_back(std::strtoll(p, &end, 10));
      p = *end == ',' ? end + 1 : end;
    }
    benchmark::DoNotOptimize(v);
  }
}

void yearDigits(benchmark::State& state) {
  const String digits(static_cast<std::size_t>(state.range(0)), U'7');
  const horolo::TimeLocale& l = horolo::defaultTimeLocale();
  for (auto _ : state) {
    auto d = horolo::parseTimeM<horolo::Day>(false, l, U"%Y", digits);
    if (!d) state.SkipWithError("no reading");
    benchmark::DoNotOptimize(d);
  }
}

void yearDigitsThenDate(benchmark::State& state) {
  const String input = String(static_cast<std::size_t>(state.range(0)), U'7') + U"-01-02";
  const horolo::TimeLocale& l = horolo::defaultTimeLocale();
  for (auto _ : state) {
    auto d = horolo::parseTimeM<horolo::Day>(false, l, U"%Y-%m-%d", input);
    if (!d) state.SkipWithError("no reading");
    benchmark::DoNotOptimize(d);
  }
}

BENCHMARK(readList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(strtollList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(yearDigits)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(yearDigitsThenDate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("growth from 10^3 to 10^5 (linear: 100, quadratic: 10000)\n");
    for (const char* name : {"readList", "strtollList", "yearDigits", "yearDigitsThenDate"}) {
      const std::string n(name);
      t.line(n, n + "/100000", n + "/1000");
    }
    std::printf("ours / peer at 10^5\n");
    t.line("readMaybe list / strtoll loop", "readList/100000", "strtollList/100000");
    t.line("%Y / %Y-%m-%d over the same digits", "yearDigits/100000", "yearDigitsThenDate/100000");
  });
}
