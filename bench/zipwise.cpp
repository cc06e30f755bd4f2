// Alignment of ordered maps and hash maps against a hand-written merge building the same
// result. Two maps of n keys (n = 10^3 and 10^5), half of the keys shared, int64 keys and
// values:
//   MapAlign         zipwise::align over std::map, giving std::map<K, These<V, V>>
//   MapMerge         the two-iterator merge into a std::map, inserting at the end
//   HashAlign        zipwise::align over trievo::HashMap
//   HashMerge        the same with trievo's public operations: a fold over the first map
//                    looking each key up in the second and inserting into a map owned by
//                    the loop (updated in place), then a fold over the second adding the
//                    keys the first lacks
//   HashMergeStd     the same merge over std::unordered_map (for scale)
// The ratios of the alignments to their merges are printed after the run.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include <trievo/Data/HashMap/Lazy.hpp>
#include <zipwise/Data/Zipwise.hpp>

namespace {

using K = std::int64_t;
using V = std::int64_t;
using T = bothy::These<V, V>;
using Hash = trievo::HashMap<K, V>;

// Keys of the two maps: shuffled, the first half of each side shared.
std::pair<std::vector<K>, std::vector<K>> keys(std::size_t n) {
  std::vector<K> all;
  for (std::size_t i = 0; i < n + n / 2; ++i) all.push_back(static_cast<K>(i * 2654435761u % 1000000007u));
  std::shuffle(all.begin(), all.end(), std::mt19937(3107));
  std::vector<K> a(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<K> b(all.begin() + static_cast<std::ptrdiff_t>(n / 2), all.end());
  return {a, b};
}

struct Inputs {
  std::map<K, V> ma, mb;
  Hash ha, hb;
  std::unordered_map<K, V> ua, ub;
};
const Inputs& inputs(std::size_t n) {
  static std::map<std::size_t, Inputs> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  auto [a, b] = keys(n);
  Inputs in;
  std::vector<std::pair<K, V>> pa, pb;
  for (K k : a) pa.emplace_back(k, k + 1);
  for (K k : b) pb.emplace_back(k, k + 2);
  in.ma = std::map<K, V>(pa.begin(), pa.end());
  in.mb = std::map<K, V>(pb.begin(), pb.end());
  in.ha = trievo::fromList(pa);
  in.hb = trievo::fromList(pb);
  in.ua = std::unordered_map<K, V>(pa.begin(), pa.end());
  in.ub = std::unordered_map<K, V>(pb.begin(), pb.end());
  return cache.emplace(n, std::move(in)).first->second;
}

void BM_MapAlign(benchmark::State& state) {
  const Inputs& in = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zipwise::align(in.ma, in.mb));
}
BENCHMARK(BM_MapAlign)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_MapMerge(benchmark::State& state) {
  const Inputs& in = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::map<K, T> out;
    auto i = in.ma.begin(), j = in.mb.begin();
    while (i != in.ma.end() || j != in.mb.end()) {
      if (j == in.mb.end() || (i != in.ma.end() && i->first < j->first)) {
        out.emplace_hint(out.end(), i->first, T::mkThis(i->second));
        ++i;
      } else if (i == in.ma.end() || j->first < i->first) {
        out.emplace_hint(out.end(), j->first, T::mkThat(j->second));
        ++j;
      } else {
        out.emplace_hint(out.end(), i->first, T(i->second, j->second));
        ++i;
        ++j;
      }
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_MapMerge)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HashAlign(benchmark::State& state) {
  const Inputs& in = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zipwise::align(in.ha, in.hb));
}
BENCHMARK(BM_HashAlign)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HashMerge(benchmark::State& state) {
  const Inputs& in = inputs(static_cast<std::size_t>(state.range(0)));
  using HT = trievo::HashMap<K, T>;
  for (auto _ : state) {
    HT out = trievo::foldlWithKeyPrime([&in](HT acc, const K& k, const V& a) {
      const V* b = trievo::lookupRaw(k, in.hb);
      return trievo::unsafeInsert(k, b ? T(a, *b) : T::mkThis(a), std::move(acc));
    }, HT(), in.ha);
    out = trievo::foldlWithKeyPrime([&in](HT acc, const K& k, const V& b) {
      if (trievo::lookupRaw(k, in.ha)) return acc;
      return trievo::unsafeInsert(k, T::mkThat(b), std::move(acc));
    }, std::move(out), in.hb);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_HashMerge)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HashMergeStd(benchmark::State& state) {
  const Inputs& in = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<K, T> out;
    out.reserve(in.ua.size() + in.ub.size());
    for (const auto& [k, a] : in.ua) {
      auto it = in.ub.find(k);
      out.emplace(k, it != in.ub.end() ? T(a, it->second) : T::mkThis(a));
    }
    for (const auto& [k, b] : in.ub)
      if (!in.ua.count(k)) out.emplace(k, T::mkThat(b));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_HashMergeStd)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("alignment / hand-written merge:\n");
    for (const char* n : {"1000", "100000"}) {
      const std::string s(n);
      t.line("std::map align / merge, n=" + s, "BM_MapAlign/" + s, "BM_MapMerge/" + s);
      t.line("HashMap align / trievo merge, n=" + s, "BM_HashAlign/" + s, "BM_HashMerge/" + s);
      t.line("HashMap align / unordered_map merge, n=" + s, "BM_HashAlign/" + s, "BM_HashMergeStd/" + s);
    }
  });
}
