// Small-value Integer arithmetic against the raw 128-bit machine type and GMP's C++ class.
//
// Each operation runs over the same 1024 pairs of operands below 2^40 in magnitude. The GMP
// peer is measured two ways: building a fresh mpz_class result per operation (what value
// code writes, like `Integer c = a + b`), and writing into a result reused across
// iterations (the fastest way to call GMP). Every program allocation (operator new and
// GMP's allocator) is counted and reported per operation. After the run the ratios of the
// GMP times to the Integer times are printed.
#include <benchmark/benchmark.h>

#include "support/CountAllocations.hpp"
#include "support/Times.hpp"

using strata_bench::allocations;
#include <gmpxx.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <platform/Numeric/Integer.hpp>

using platform::Integer;

__extension__ typedef __int128 I128;

namespace {

void* countedAlloc(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void* countedRealloc(void* p, std::size_t, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, n);
}
void countedFree(void* p, std::size_t) { std::free(p); }

constexpr std::size_t kPairs = 1024;

struct Operands {
  std::vector<Integer> a, b;
  std::vector<I128> a128, b128;
  std::vector<mpz_class> az, bz;
  Operands() {
    std::mt19937_64 rng(42);
    for (std::size_t i = 0; i < kPairs; ++i) {
      long x = static_cast<long>(rng() >> 24) - (1L << 39);
      long y = static_cast<long>(rng() >> 24) - (1L << 39);
      if (y == 0) y = 7;
      a.emplace_back(x);
      b.emplace_back(y);
      a128.push_back(x);
      b128.push_back(y);
      az.emplace_back(x);
      bz.emplace_back(y);
    }
  }
};
const Operands& operands() {
  static const Operands o;
  return o;
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                   benchmark::Counter::kAvgIterations);
}

I128 floorDiv(I128 x, I128 y, I128& r) {
  I128 q = x / y;
  r = x % y;
  if (r != 0 && ((r < 0) != (y < 0))) {
    --q;
    r += y;
  }
  return q;
}

// Runs f(i) for i cycling over the operand pairs, keeping every result alive, and reports
// the allocations made per operation.
template <class F>
void loop(benchmark::State& state, F f) {
  long before = allocations.load();
  std::size_t i = 0;
  for (auto _ : state) {
    f(i);
    i = (i + 1) % kPairs;
  }
  reportAllocations(state, before);
}

// Addition.
void BM_Add_Integer(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    Integer c = o.a[i] + o.b[i];
    benchmark::DoNotOptimize(c);
  });
}
void BM_Add_Int128(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    I128 c;
    bool overflow = __builtin_add_overflow(o.a128[i], o.b128[i], &c);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(overflow);
  });
}
void BM_Add_MpzClass(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    mpz_class c = o.az[i] + o.bz[i];
    benchmark::DoNotOptimize(c.get_mpz_t());
  });
}
void BM_Add_MpzReused(benchmark::State& state) {
  const auto& o = operands();
  mpz_class c;
  loop(state, [&](std::size_t i) {
    mpz_add(c.get_mpz_t(), o.az[i].get_mpz_t(), o.bz[i].get_mpz_t());
    benchmark::DoNotOptimize(c.get_mpz_t());
  });
}

// Multiplication.
void BM_Mul_Integer(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    Integer c = o.a[i] * o.b[i];
    benchmark::DoNotOptimize(c);
  });
}
void BM_Mul_Int128(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    I128 c;
    bool overflow = __builtin_mul_overflow(o.a128[i], o.b128[i], &c);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(overflow);
  });
}
void BM_Mul_MpzClass(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    mpz_class c = o.az[i] * o.bz[i];
    benchmark::DoNotOptimize(c.get_mpz_t());
  });
}
void BM_Mul_MpzReused(benchmark::State& state) {
  const auto& o = operands();
  mpz_class c;
  loop(state, [&](std::size_t i) {
    mpz_mul(c.get_mpz_t(), o.az[i].get_mpz_t(), o.bz[i].get_mpz_t());
    benchmark::DoNotOptimize(c.get_mpz_t());
  });
}

// Flooring division with remainder.
void BM_DivMod_Integer(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    auto qr = divMod(o.a[i], o.b[i]);
    benchmark::DoNotOptimize(qr);
  });
}
void BM_DivMod_Int128(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    I128 r;
    I128 q = floorDiv(o.a128[i], o.b128[i], r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  });
}
void BM_DivMod_MpzClass(benchmark::State& state) {
  const auto& o = operands();
  loop(state, [&](std::size_t i) {
    mpz_class q, r;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), o.az[i].get_mpz_t(), o.bz[i].get_mpz_t());
    benchmark::DoNotOptimize(q.get_mpz_t());
    benchmark::DoNotOptimize(r.get_mpz_t());
  });
}
void BM_DivMod_MpzReused(benchmark::State& state) {
  const auto& o = operands();
  mpz_class q, r;
  loop(state, [&](std::size_t i) {
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), o.az[i].get_mpz_t(), o.bz[i].get_mpz_t());
    benchmark::DoNotOptimize(q.get_mpz_t());
    benchmark::DoNotOptimize(r.get_mpz_t());
  });
}

// Sums just past the inline range: both operands near 2^126, so every result is at least
// 2^127 and needs a heap number; against GMP adding into a result it reuses.
struct Boundary {
  std::vector<Integer> a, b;
  std::vector<mpz_class> az, bz;
  Boundary() {
    std::mt19937_64 rng(43);
    const Integer base = shiftL(Integer(1), 126);
    for (std::size_t i = 0; i < kPairs; ++i) {
      Integer x = base + Integer(static_cast<long>(rng() >> 2));
      Integer y = base + Integer(static_cast<long>(rng() >> 2));
      az.emplace_back(x.toDecimal());
      bz.emplace_back(y.toDecimal());
      a.push_back(std::move(x));
      b.push_back(std::move(y));
    }
  }
};
const Boundary& boundary() {
  static const Boundary o;
  return o;
}
void BM_AddPast2e127_Integer(benchmark::State& state) {
  const auto& o = boundary();
  loop(state, [&](std::size_t i) {
    Integer c = o.a[i] + o.b[i];
    benchmark::DoNotOptimize(c);
  });
}
void BM_AddPast2e127_MpzReused(benchmark::State& state) {
  const auto& o = boundary();
  mpz_class c;
  loop(state, [&](std::size_t i) {
    mpz_add(c.get_mpz_t(), o.az[i].get_mpz_t(), o.bz[i].get_mpz_t());
    benchmark::DoNotOptimize(c.get_mpz_t());
  });
}
BENCHMARK(BM_AddPast2e127_Integer);
BENCHMARK(BM_AddPast2e127_MpzReused);

BENCHMARK(BM_Add_Integer);
BENCHMARK(BM_Add_Int128);
BENCHMARK(BM_Add_MpzClass);
BENCHMARK(BM_Add_MpzReused);
BENCHMARK(BM_Mul_Integer);
BENCHMARK(BM_Mul_Int128);
BENCHMARK(BM_Mul_MpzClass);
BENCHMARK(BM_Mul_MpzReused);
BENCHMARK(BM_DivMod_Integer);
BENCHMARK(BM_DivMod_Int128);
BENCHMARK(BM_DivMod_MpzClass);
BENCHMARK(BM_DivMod_MpzReused);

}  // namespace

int main(int argc, char** argv) {
  mp_set_memory_functions(countedAlloc, countedRealloc, countedFree);
  operands();
  boundary();
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nTime ratios (peer / Integer):\n");
    for (const char* op : {"Add", "Mul", "DivMod"}) {
      std::string base = std::string("BM_") + op + "_";
      double ours = t[base + "Integer"];
      if (ours <= 0) continue;
      std::printf("  %-7s mpz_class fresh %6.1fx   mpz reused %6.1fx   __int128 %5.2fx\n", op, t[base + "MpzClass"] / ours,
                  t[base + "MpzReused"] / ours, t[base + "Int128"] / ours);
    }
    t.goal("platform: Integer add past 2^127 / mpz_add into a reused result", "BM_AddPast2e127_Integer",
           "BM_AddPast2e127_MpzReused", 2.0);
    t.goal("platform: Integer add past 2^127 / inline Integer add", "BM_AddPast2e127_Integer", "BM_Add_Integer", 6.0);
  });
}
