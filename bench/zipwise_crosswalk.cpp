// Crosswalks and zipping traversals over n elements (10^3 to 10^6), each element mapped to a
// container of two values {i, -i}, against a plain transposing loop and against aligning
// (or zipping) one mapped container into the next, element by element:
//   CrosswalkVector / CrosswalkMaybe / CrosswalkStream / CrosswalkList
//                     zipwise::crosswalk into vectors, optional values, streams over
//                     Identity (run to the end) and lists (walked to the end)
//   OneByOne...       the same result by `acc = alignWith(step, f(x), acc)` from the last
//                     element (only the sizes where that finishes: it copies what it has
//                     gathered at every step, and a stream nests one merge per element,
//                     each step copying the nested states: cubic, 100 s at n = 1000)
//   TransposeLoop     the two columns built by a loop over the elements
//   ZippyMaybe / ZippyList
//                     platform::traverse into the zipping applicative of optional values
//                     and of lists; OneByOneZippy... combine element by element with liftA2
// The ratios to the loop and to the one-by-one forms are printed after the run.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <platform/Data/Traversable.hpp>
#include <zipwise/Data/Crosswalk.hpp>
#include <zipwise/Data/Zip.hpp>

namespace {

using platform::IdentityTag;
using platform::Int;
using platform::List;
using IV = std::vector<Int>;
using T2 = bothy::These<Int, IV>;

const IV& inputs(std::size_t n) {
  static std::map<std::size_t, IV> cache;
  IV& v = cache[n];
  if (v.size() != n)
    for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<Int>(i));
  return v;
}
IV pairOf(Int i) { return IV{i, -i}; }

// The step of the one-by-one fold: the new element in front of the gathered vector.
struct Front {
  IV operator()(const T2& t) const {
    if (t.isThis()) return {*t.here()};
    if (t.isThat()) return *t.there();
    IV out{*t.here()};
    out.insert(out.end(), t.there()->begin(), t.there()->end());
    return out;
  }
};
template <class F>
using Apply = platform::Apply<F, IV>;
template <class F, class Mk>
auto oneByOne(const IV& xs, const Mk& mk) {
  Apply<F> acc = zipwise::Align<F>::template nil<IV>();
  for (std::size_t j = xs.size(); j-- > 0;) acc = zipwise::Zipwise<F>::alignWith(Front{}, mk(xs[j]), acc);
  return acc;
}
void BM_TransposeLoop(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<IV> cols(2);
    for (Int x : xs) {
      IV p = pairOf(x);
      cols[0].push_back(p[0]);
      cols[1].push_back(p[1]);
    }
    benchmark::DoNotOptimize(cols);
  }
}
void BM_CrosswalkVector(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zipwise::crosswalk<platform::VectorTag>(pairOf, xs));
}
void BM_OneByOneVector(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(oneByOne<platform::VectorTag>(xs, pairOf));
}
auto justOf = [](Int i) { return std::optional<Int>(i); };
void BM_CrosswalkMaybe(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zipwise::crosswalk<platform::MaybeTag>(justOf, xs));
}
void BM_OneByOneMaybe(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(oneByOne<platform::MaybeTag>(xs, justOf));
}
using ST = platform::StreamTag<IdentityTag>;
auto streamOf = [](Int i) { return platform::streamVector<IdentityTag>(pairOf(i)); };
void BM_CrosswalkStream(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::streamToVector(zipwise::crosswalk<ST>(streamOf, xs)));
}
void BM_OneByOneStream(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::streamToVector(oneByOne<ST>(xs, streamOf)));
}
void BM_CrosswalkList(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  const List<Int> l = List<Int>::fromVector(xs);
  for (auto _ : state) {
    auto r = zipwise::crosswalk<platform::ListTag>([](const Int& i) { return List<Int>::fromVector(pairOf(i)); }, l);
    for (const auto& col : r) benchmark::DoNotOptimize(col.length());
  }
}
void BM_ZippyMaybe(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::traverse([](Int i) { return zipwise::Zippy<std::optional<Int>>{i}; }, xs));
}
void BM_ZippyList(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = platform::traverse([](Int i) { return zipwise::Zippy<List<Int>>{List<Int>::fromVector(pairOf(i))}; }, xs);
    for (const auto& col : r.getZippy) benchmark::DoNotOptimize(col.size());
  }
}
template <class F, class Mk>
auto oneByOneZippy(const IV& xs, const Mk& mk) {
  using A = platform::Applicative<zipwise::ZippyTag<F>>;
  auto acc = A::pure(IV{});
  for (Int x : xs)
    acc = A::liftA2([](const IV& v, const Int& b) {
      IV out = v;
      out.push_back(b);
      return out;
    }, acc, mk(x));
  return acc;
}
void BM_OneByOneZippyMaybe(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(oneByOneZippy<platform::MaybeTag>(xs, [](Int i) { return zipwise::Zippy<std::optional<Int>>{i}; }));
}
void BM_OneByOneZippyList(benchmark::State& state) {
  const IV& xs = inputs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = oneByOneZippy<platform::ListTag>(xs, [](Int i) { return zipwise::Zippy<List<Int>>{List<Int>::fromVector(pairOf(i))}; });
    for (const auto& col : r.getZippy) benchmark::DoNotOptimize(col.size());
  }
}

#define ALL_SIZES Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
#define SMALL_SIZES Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TransposeLoop)->ALL_SIZES;
BENCHMARK(BM_CrosswalkVector)->ALL_SIZES;
BENCHMARK(BM_OneByOneVector)->SMALL_SIZES;
BENCHMARK(BM_CrosswalkMaybe)->ALL_SIZES;
BENCHMARK(BM_OneByOneMaybe)->SMALL_SIZES;
BENCHMARK(BM_CrosswalkStream)->ALL_SIZES;
BENCHMARK(BM_OneByOneStream)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrosswalkStream)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrosswalkList)->ALL_SIZES;
BENCHMARK(BM_ZippyMaybe)->ALL_SIZES;
BENCHMARK(BM_OneByOneZippyMaybe)->SMALL_SIZES;
BENCHMARK(BM_ZippyList)->ALL_SIZES;
BENCHMARK(BM_OneByOneZippyList)->SMALL_SIZES;

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("gathered / transposing loop:\n");
    for (const char* n : {"1000", "10000", "100000", "1000000"}) {
      const std::string s(n);
      t.line("crosswalk vector / loop, n=" + s, "BM_CrosswalkVector/" + s, "BM_TransposeLoop/" + s);
      t.line("crosswalk stream / loop, n=" + s, "BM_CrosswalkStream/" + s, "BM_TransposeLoop/" + s);
    }
    std::printf("one-by-one / gathered:\n");
    for (const char* n : {"100", "300"}) {
      const std::string s(n);
      t.line("stream, n=" + s, "BM_OneByOneStream/" + s, "BM_CrosswalkStream/" + s);
    }
    for (const char* n : {"1000", "10000"}) {
      const std::string s(n);
      t.line("vector, n=" + s, "BM_OneByOneVector/" + s, "BM_CrosswalkVector/" + s);
      t.line("optional, n=" + s, "BM_OneByOneMaybe/" + s, "BM_CrosswalkMaybe/" + s);
      t.line("zippy optional, n=" + s, "BM_OneByOneZippyMaybe/" + s, "BM_ZippyMaybe/" + s);
      t.line("zippy list, n=" + s, "BM_OneByOneZippyList/" + s, "BM_ZippyList/" + s);
    }
  });
}
