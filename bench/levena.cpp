// Unit-cost Levenshtein distances: the bit-vector form, the full matrix and the two-row
// programme against two peers written by hand over std::u32string: a plain two-row dynamic
// programme and a minimal multi-word bit-parallel kernel (64-bit blocks, a flat table of
// match masks), on the same strings (8, 64, 500 and 5000 characters, the second an edited
// copy of the first, over an alphabet of eight letters).
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <algorithm>
#include <cstdint>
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

// Builds the pair for a length once and keeps it, so benchmarks of the same length share identical
// input. Seeding the generator with len makes the text repeat between runs, and std::map nodes
// stay put, so a returned reference survives later insertions.
const std::pair<String, String>& strings(std::size_t len) {
  static std::map<std::size_t, std::pair<String, String>> cache;
  auto it = cache.find(len);
  if (it != cache.end()) return it->second;
  std::mt19937_64 g(len);
  String a;
  for (std::size_t k = 0; k < len; ++k) a.push_back(U'a' + static_cast<char32_t>(g() % 8));
  String b = a;
  // Edits may hit one position twice or write the letter already there, so len / 8 is an upper
  // bound on the distance: at most 1 for 8 characters, 625 for 5000.
  for (std::size_t e = 0; e < len / 8; ++e) b[g() % len] = U'a' + static_cast<char32_t>(g() % 8);
  return cache.emplace(len, std::make_pair(a, b)).first->second;
}

// The peer: two rows of std::vector<Int>, unit costs.
Int plainTwoRow(const String& x, const String& y) {
  // prev[i] is the distance from the first i characters of x to the part of y consumed so far; it
  // starts as i deletions.
  std::vector<Int> prev(x.size() + 1), cur(x.size() + 1);
  for (std::size_t i = 0; i <= x.size(); ++i) prev[i] = static_cast<Int>(i);
  for (std::size_t j = 1; j <= y.size(); ++j) {
    cur[0] = static_cast<Int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i)
      cur[i] = std::min({cur[i - 1] + 1, prev[i] + 1, prev[i - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
    // Leaves the newest row in prev, so the return is right even for an empty y, where no swap
    // happens.
    std::swap(prev, cur);
  }
  return prev[x.size()];
}

// The peer kernel: the bit-vector recurrence on blocks of 64 bits, carries and shifted bits
// passed from block to block; characters below 256 only (the benchmark's alphabet).
Int plainBitKernel(const String& x, const String& y) {
  const String& p = x.size() <= y.size() ? x : y;
  const String& t = x.size() <= y.size() ? y : x;
  const std::size_t m = p.size();
  // An empty pattern has no last row to track, so the answer is t.size() insertions.
  if (m == 0) return static_cast<Int>(t.size());
  const std::size_t words = (m + 63) / 64;
  std::vector<std::uint64_t> peq(256 * words, 0);
  // Masks of one character lie side by side. With m = 500 there are 8 words, so 'c' (99) at
  // position 70 sets bit 6 of entry 99 * 8 + 1 = 793.
  for (std::size_t i = 0; i < m; ++i) peq[(p[i] & 255) * words + i / 64] |= std::uint64_t{1} << (i % 64);
  // All ones in vp say that each row of the first column is one more than the row above, which
  // matches d starting at m.
  std::vector<std::uint64_t> vp(words, ~std::uint64_t{0}), vn(words, 0);
  // Bit of the last pattern row within the last word: for m = 500, bit 51 of word 7. Bits above it
  // cannot disturb the result, since carries and shifts only move upwards.
  const std::uint64_t top = std::uint64_t{1} << ((m - 1) % 64);
  Int d = static_cast<Int>(m);
  for (const char32_t c : t) {
    const std::uint64_t* eq = &peq[(c & 255) * words];
    // hpIn starts at 1 because the top row grows by one with each character of t.
    std::uint64_t carry = 0, hpIn = 1, hnIn = 0;
    for (std::size_t w = 0; w < words; ++w) {
      const std::uint64_t pm = eq[w], v = vp[w], n = vn[w];
      const std::uint64_t x0 = pm | n;
      const std::uint64_t a = pm & v;
      std::uint64_t s = a + v;
      const std::uint64_t c1 = s < a;
      s += carry;
      // At most one of the two additions can wrap, so the carry stays 0 or 1.
      carry = c1 | (s < carry);
      const std::uint64_t d0 = ((s ^ v) | x0);
      std::uint64_t hp = n | ~(d0 | v), hn = v & d0;
      // The score must be read before the shift below, which moves each row's bit to the next row.
      if (w == words - 1) {
        if (hp & top) ++d;
        else if (hn & top) --d;
      }
      const std::uint64_t hpOut = hp >> 63, hnOut = hn >> 63;
      hp = (hp << 1) | hpIn;
      hn = (hn << 1) | hnIn;
      hpIn = hpOut, hnIn = hnOut;
      vp[w] = hn | ~(d0 | hp);
      vn[w] = hp & d0;
    }
  }
  return d;
}

template <class F>
void run(benchmark::State& state, F f) {
  // The strings are fetched before the timed loop, so generating them is not measured.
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
void BM_PlainBitKernel(benchmark::State& s) { run(s, plainBitKernel); }
BENCHMARK(BM_Bits)->Arg(8)->Arg(64)->Arg(500)->Arg(5000);
// The 5000 size is left out here and for BM_Rows; the r > 0 test in main skips the ratios this
// leaves without a time.
BENCHMARK(BM_Matrix)->Arg(8)->Arg(64)->Arg(500);
BENCHMARK(BM_Rows)->Arg(8)->Arg(64)->Arg(500);
BENCHMARK(BM_PlainTwoRow)->Arg(8)->Arg(64)->Arg(500)->Arg(5000);
BENCHMARK(BM_PlainBitKernel)->Arg(8)->Arg(64)->Arg(500)->Arg(5000);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    for (const char* len : {"8", "64", "500", "5000"}) {
      for (const char* ours : {"BM_Bits", "BM_Matrix", "BM_Rows"}) {
        // Google Benchmark names a run "name/argument", so these lengths must match the registered
        // Arg values.
        const std::string a = std::string(ours) + "/" + len, b = std::string("BM_PlainTwoRow/") + len;
        if (double r = t.ratio(a, b); r > 0) std::printf("%s / %s: %.2fx\n", a.c_str(), b.c_str(), r);
      }
      const std::string a = std::string("BM_Bits/") + len, b = std::string("BM_PlainBitKernel/") + len;
      t.goal("levena: bit-parallel / multi-word kernel, " + std::string(len) + " chars", a, b, 1.5);
      t.goal("levena: bit-parallel / two-row programme, " + std::string(len) + " chars", a, "BM_PlainTwoRow/" + std::string(len), 1.0);
    }
  });
}
