// Persistent priority queues against the mutable queues a C++ user would pick, in one run:
// std::priority_queue, boost::heap::binomial_heap and boost::heap::pairing_heap.
//
// Measures, for n = 10^3 and 10^6 pseudo-random int64 elements:
//   insert     n insertions into an empty queue;
//   pop        n pops of the minimum from a queue of n built before the timed part;
//   union      a queue of n built by uniting n/8 queues of 8 elements, one after the other
//              (for n = 10^3, 16 such queues per iteration, all of them within the L2 cache);
//   insertpop  n insertions, then n pops.
// Our queues are used as values: `q = insert(x, std::move(q))` hands the queue over, so nodes
// that no one else holds are reused in place; the `_shared` rows keep every old version alive
// (`q = insert(x, q)` with a copy kept), which is the fully persistent cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include <boost/heap/binomial_heap.hpp>
#include <boost/heap/pairing_heap.hpp>

#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>

#include "support/Times.hpp"

namespace {

using I = std::int64_t;

std::vector<I> inputs(long n) {
  std::mt19937_64 rng(42);
  std::vector<I> xs(static_cast<std::size_t>(n));
  for (auto& x : xs) x = static_cast<I>(rng() >> 1);
  return xs;
}

// Min-queues: boost and std order by a "less" that puts the least element on top when given
// std::greater.
using BinomialHeap = boost::heap::binomial_heap<I, boost::heap::compare<std::greater<I>>>;
using PairingHeap = boost::heap::pairing_heap<I, boost::heap::compare<std::greater<I>>>;
using StdHeap = std::priority_queue<I, std::vector<I>, std::greater<I>>;

// What each queue is asked to do, one adapter per queue.
struct Ours {
  using Q = heapra::MinQueue<I>;
  static void push(Q& q, I x) { q = heapra::insert(x, std::move(q)); }
  static I pop(Q& q) {
    I m = heapra::findMin(q);
    q = heapra::deleteMin(std::move(q));
    return m;
  }
  static bool empty(const Q& q) { return heapra::null(q); }
  static void unite(Q& a, Q& b) { a = heapra::union_(std::move(a), std::move(b)); }
  static void clear(Q& q) { q = Q(); }
};
template <class H>
struct Boost {
  using Q = H;
  static void push(Q& q, I x) { q.push(x); }
  static I pop(Q& q) {
    I m = q.top();
    q.pop();
    return m;
  }
  static bool empty(const Q& q) { return q.empty(); }
  static void unite(Q& a, Q& b) { a.merge(b); }
  // Not a move assignment: boost's pairing_heap leaks the nodes it held when moved into.
  static void clear(Q& q) { q.clear(); }
};
struct Std {
  using Q = StdHeap;
  static void push(Q& q, I x) { q.push(x); }
  static I pop(Q& q) {
    I m = q.top();
    q.pop();
    return m;
  }
  static bool empty(const Q& q) { return q.empty(); }
  static void clear(Q& q) { q = Q(); }
};

template <class A>
void BM_insert(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    typename A::Q q;
    for (I x : xs) A::push(q, x);
    benchmark::DoNotOptimize(q);
    state.PauseTiming();
    A::clear(q);
    state.ResumeTiming();
  }
}

template <class A>
void BM_pop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    typename A::Q q;
    for (I x : xs) A::push(q, x);
    state.ResumeTiming();
    I sum = 0;
    while (!A::empty(q)) sum += A::pop(q);
    benchmark::DoNotOptimize(sum);
  }
}

// The parts are built, and everything is freed, with the timer stopped, so the timed part is
// the unions alone (freeing the vector of parts also runs the allocator's consolidation of
// every node freed before it). Small sizes build several independent runs per iteration,
// so that the timed part is long beside the cost of stopping and starting the timer, and
// few enough that they all stay in the L2 cache as a single run would.
template <class A>
void BM_union(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  const std::size_t runs = std::max<std::size_t>(1, 16384 / xs.size());
  std::vector<std::vector<typename A::Q>> parts;
  std::vector<typename A::Q> accs;
  for (auto _ : state) {
    state.PauseTiming();
    parts.resize(runs);
    for (auto& ps : parts) {
      ps.resize(xs.size() / 8);
      for (std::size_t i = 0; i < xs.size(); ++i) A::push(ps[i / 8], xs[i]);
    }
    accs.resize(runs);
    state.ResumeTiming();
    for (std::size_t r = 0; r < runs; ++r)
      for (auto& p : parts[r]) A::unite(accs[r], p);
    benchmark::DoNotOptimize(accs.data());
    state.PauseTiming();
    for (std::size_t r = 0; r < runs; ++r) {
      for (auto& p : parts[r]) A::clear(p);
      A::clear(accs[r]);
    }
    std::vector<std::vector<typename A::Q>>().swap(parts);
    std::vector<typename A::Q>().swap(accs);
    state.ResumeTiming();
  }
}

template <class A>
void BM_insertpop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    typename A::Q q;
    for (I x : xs) A::push(q, x);
    I sum = 0;
    while (!A::empty(q)) sum += A::pop(q);
    benchmark::DoNotOptimize(sum);
  }
}

// Fully persistent use: every version stays valid, so nothing is reused in place.
void BM_insertpop_shared(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::MinQueue<I> q;
    for (I x : xs) {
      heapra::MinQueue<I> old = q;
      q = heapra::insert(x, old);
    }
    I sum = 0;
    while (!heapra::null(q)) {
      sum += heapra::findMin(q);
      heapra::MinQueue<I> old = q;
      q = heapra::deleteMin(old);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_max_insertpop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::max::MaxQueue<I> q;
    for (I x : xs) q = heapra::max::insert(x, std::move(q));
    I sum = 0;
    while (!heapra::max::null(q)) {
      sum += heapra::max::findMax(q);
      q = heapra::max::deleteMax(std::move(q));
    }
    benchmark::DoNotOptimize(sum);
  }
}

// Key/value queues against std::priority_queue of pairs ordered by key alone.
void BM_kv_insertpop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    heapra::prio::MinHeapra<I, I> q;
    for (I x : xs) q = heapra::prio::insert(x, x ^ 7, std::move(q));
    I sum = 0;
    while (!heapra::prio::null(q)) {
      sum += heapra::prio::findMin(q).second;
      q = heapra::prio::deleteMin(std::move(q));
    }
    benchmark::DoNotOptimize(sum);
  }
}
struct KeyGreater {
  bool operator()(const std::pair<I, I>& a, const std::pair<I, I>& b) const { return a.first > b.first; }
};
void BM_std_kv_insertpop(benchmark::State& state) {
  auto xs = inputs(state.range(0));
  for (auto _ : state) {
    std::priority_queue<std::pair<I, I>, std::vector<std::pair<I, I>>, KeyGreater> q;
    for (I x : xs) q.emplace(x, x ^ 7);
    I sum = 0;
    while (!q.empty()) {
      sum += q.top().second;
      q.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
}

#define SIZES ->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_insert<Ours>) SIZES;
BENCHMARK(BM_insert<Boost<BinomialHeap>>) SIZES;
BENCHMARK(BM_insert<Boost<PairingHeap>>) SIZES;
BENCHMARK(BM_insert<Std>) SIZES;
BENCHMARK(BM_pop<Ours>) SIZES;
BENCHMARK(BM_pop<Boost<BinomialHeap>>) SIZES;
BENCHMARK(BM_pop<Boost<PairingHeap>>) SIZES;
BENCHMARK(BM_pop<Std>) SIZES;
BENCHMARK(BM_union<Ours>) SIZES;
BENCHMARK(BM_union<Boost<BinomialHeap>>) SIZES;
BENCHMARK(BM_union<Boost<PairingHeap>>) SIZES;
BENCHMARK(BM_insertpop<Ours>) SIZES;
BENCHMARK(BM_insertpop<Boost<BinomialHeap>>) SIZES;
BENCHMARK(BM_insertpop<Boost<PairingHeap>>) SIZES;
BENCHMARK(BM_insertpop<Std>) SIZES;
BENCHMARK(BM_insertpop_shared) SIZES;
BENCHMARK(BM_max_insertpop) SIZES;
BENCHMARK(BM_kv_insertpop) SIZES;
BENCHMARK(BM_std_kv_insertpop) SIZES;

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nheapra / peers (real time ratio):\n");
    for (const char* n : {"1000", "1000000"}) {
      const std::string s = std::string("/") + n;
      const std::string at = std::string(", n=") + n;
      const std::string binomial = "<Boost<BinomialHeap>>" + s;
      t.goal("heapra: insert / boost binomial_heap" + at, "BM_insert<Ours>" + s, "BM_insert" + binomial, 1.2);
      t.goal("heapra: pop / boost binomial_heap" + at, "BM_pop<Ours>" + s, "BM_pop" + binomial, 1.2);
      t.goal("heapra: union / boost binomial_heap" + at, "BM_union<Ours>" + s, "BM_union" + binomial, 1.2);
      t.goal("heapra: insert+pop all / std::priority_queue" + at, "BM_insertpop<Ours>" + s, "BM_insertpop<Std>" + s, 8.0);
      t.line("heapra: insert / boost pairing_heap" + at, "BM_insert<Ours>" + s, "BM_insert<Boost<PairingHeap>>" + s);
      t.line("heapra: pop / boost pairing_heap" + at, "BM_pop<Ours>" + s, "BM_pop<Boost<PairingHeap>>" + s);
      t.line("heapra: union / boost pairing_heap" + at, "BM_union<Ours>" + s, "BM_union<Boost<PairingHeap>>" + s);
      t.line("heapra: insert+pop all / boost binomial_heap" + at, "BM_insertpop<Ours>" + s, "BM_insertpop" + binomial);
      t.line("heapra: persistent insert+pop all / std::priority_queue" + at, "BM_insertpop_shared" + s,
             "BM_insertpop<Std>" + s);
      t.line("heapra: max-queue insert+pop all / std::priority_queue" + at, "BM_max_insertpop" + s, "BM_insertpop<Std>" + s);
      t.line("heapra: key/value insert+pop all / std::priority_queue of pairs" + at, "BM_kv_insertpop" + s,
             "BM_std_kv_insertpop" + s);
    }
  });
}
