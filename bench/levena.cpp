// Unit-cost Levenshtein distances: the bit-vector form, the full matrix and the two-row
// programme against a plain two-row dynamic programme over std::u32string written by
// hand, on the same strings (16, 64 and 256 characters, the second an edited copy of the
// first, over an alphabet of eight letters).
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <levena/Text/Levena.hpp>
#include <levena/Text/Levena/Bits.hpp>
#include <levena/Text/Levena/STUArray.hpp>
#include <levena/Text/Levena/SquareSTUArray.hpp>

namespace {

using levena::Int;
using levena::String;

const std::pair<String, String>& strings(std::size_t len) {
  static std::map<std::size_t, std::pair<String, String>> cache;
  auto it = cache.find(len);
  if (it != cache.end()) return it->second;
  std::mt19937_64 g(len);
  String a;
  for (std::size_t k = 0; k < len; ++k) a.push_back(U'a' + static_cast<char32_t>(g() % 8));
  String b = a;
  for (std::size_t e = 0; e < len / 8; ++e) b[g() % len] = U'a' + static_cast<char32_t>(g() % 8);
  return cache.emplace(len, std::make_pair(a, b)).first->second;
}

// The peer: two rows of std::vector<Int>, unit costs.
Int plainTwoRow(const String& x, const String& y) {
  std::vector<Int> prev(x.size() + 1), cur(x.size() + 1);
  for (std::size_t i = 0; i <= x.size(); ++i) prev[i] = static_cast<Int>(i);
  for (std::size_t j = 1; j <= y.size(); ++j) {
    cur[0] = static_cast<Int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i)
      cur[i] = std::min({cur[i - 1] + 1, prev[i] + 1, prev[i - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
    std::swap(prev, cur);
  }
  return prev[x.size()];
}

template <class F>
void run(benchmark::State& state, F f) {
  const auto& [a, b] = strings(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(f(a, b));
}

void BM_Bits(benchmark::State& s) {
  run(s, [](const String& a, const String& b) { return levena::Bits::levenshteinDistance(a, b); });
}
void BM_Matrix(benchmark::State& s) {
  run(s, [](const String& a, const String& b) {
    return levena::SquareSTUArray::levenshteinDistance(levena::defaultEditCosts(), a, b);
  });
}
void BM_Rows(benchmark::State& s) {
  run(s, [](const String& a, const String& b) {
    return levena::STUArray::levenshteinDistance(levena::defaultEditCosts(), a, b);
  });
}
void BM_PlainTwoRow(benchmark::State& s) { run(s, plainTwoRow); }
BENCHMARK(BM_Bits)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Matrix)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Rows)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_PlainTwoRow)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    for (const char* len : {"16", "64", "256"})
      for (const char* ours : {"BM_Bits", "BM_Matrix", "BM_Rows"}) {
        const std::string a = std::string(ours) + "/" + len, b = std::string("BM_PlainTwoRow/") + len;
        if (double r = t.ratio(a, b); r > 0) std::printf("%s / %s: %.2fx\n", a.c_str(), b.c_str(), r);
      }
  });
}
