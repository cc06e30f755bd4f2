// Arrays against the containers a C++ user would pick: summing 10^7 elements unchecked
// (against std::vector indexing) and checked (against std::vector::at), Boolean get and set
// (against std::vector<bool>), and freezing and thawing (against memcpy).
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gridlo/Data/Array/ST.hpp>
#include <gridlo/Data/Array/Unboxed.hpp>

using namespace gridlo;

namespace {

// Array bounds below are written as {0, N - 1}, both ends included, which gives N elements. With a
// lower bound of 0, the same numbers index the array and the vector.
constexpr Int N = 10'000'000;
using MU = STUArray<RealWorld, Int, Int>;
using UI = UArray<Int, Int>;

const UI& source() {
  // The values cycle through 0 to 1023. Their sum over 10^7 elements is 5114877120, which no
  // longer fits in 32 bits.
  static const UI a = genArray<UI>({0, N - 1}, [](Int i) { return i & 1023; });
  return a;
}
// Holds the same values as source(), so each pair of sum and gather benchmarks adds up the same
// numbers.
const std::vector<Int>& sourceVector() {
  static const std::vector<Int> v = [] {
    std::vector<Int> out(static_cast<std::size_t>(N));
    for (Int i = 0; i < N; ++i) out[static_cast<std::size_t>(i)] = i & 1023;
    return out;
  }();
  return v;
}

void BM_SumUnsafeAt(benchmark::State& state) {
  const UI& a = source();
  for (auto _ : state) {
    Int s = 0;
    for (Int k = 0; k < N; ++k) s += IArray<UI>::unsafeAt(a, k);
    // Passing the sum on makes it count as used; otherwise the compiler could drop the whole loop.
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SumUnsafeAt);

void BM_SumVectorIndex(benchmark::State& state) {
  const auto& v = sourceVector();
  for (auto _ : state) {
    Int s = 0;
    for (std::size_t k = 0; k < v.size(); ++k) s += v[k];
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SumVectorIndex);

void BM_SumChecked(benchmark::State& state) {
  const UI& a = source();
  for (auto _ : state) {
    Int s = 0;
    for (Int i = 0; i < N; ++i) s += at(a, i);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SumChecked);

void BM_SumVectorAt(benchmark::State& state) {
  const auto& v = sourceVector();
  for (auto _ : state) {
    Int s = 0;
    // The loop condition already proves k < v.size(), so a compiler may remove the check inside
    // at(). The gather benchmarks take their indices from memory to prevent that.
    for (std::size_t k = 0; k < v.size(); ++k) s += v.at(k);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SumVectorAt);

// Checked access at indices the compiler cannot see in advance (a fixed shuffle), so the
// peer's check stays in the loop too.
const std::vector<Int>& shuffled() {
  static const std::vector<Int> order = [] {
    std::vector<Int> out(static_cast<std::size_t>(N));
    // The seed must not be zero: shifts and xors turn 0 into 0 again, and every index would then
    // be 0.
    Word x = 88172645463325252u;  // xorshift, fixed seed
    for (Int i = 0; i < N; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      // The remainder lies in 0 to N - 1, so every index passes the bounds checks. Indices can
      // repeat, since each is drawn without regard to those before it.
      out[static_cast<std::size_t>(i)] = static_cast<Int>(x % static_cast<Word>(N));
    }
    return out;
  }();
  return order;
}

void BM_GatherChecked(benchmark::State& state) {
  const UI& a = source();
  const auto& order = shuffled();
  for (auto _ : state) {
    Int s = 0;
    for (Int i : order) s += at(a, i);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_GatherChecked);

void BM_GatherVectorAt(benchmark::State& state) {
  const auto& v = sourceVector();
  const auto& order = shuffled();
  for (auto _ : state) {
    Int s = 0;
    for (Int i : order) s += v.at(static_cast<std::size_t>(i));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_GatherVectorAt);

void BM_ReadWriteUnsafe(benchmark::State& state) {
  const MU m = MArray<MU>::newArray({0, N - 1}, Int{1});
  for (auto _ : state) {
    // Each element needs the one just written, so the loop is a chain of dependent steps. Starting
    // from 1, the elements become 1, 2, 4, 7. Element 0 is never written, so every iteration
    // computes the same values again.
    for (Int k = 1; k < N; ++k) MArray<MU>::unsafeWrite(m, k, MArray<MU>::unsafeRead(m, k - 1) + k);
    benchmark::DoNotOptimize(m.data());
  }
}
BENCHMARK(BM_ReadWriteUnsafe);

void BM_ReadWriteVector(benchmark::State& state) {
  std::vector<Int> v(static_cast<std::size_t>(N), 1);
  for (auto _ : state) {
    for (std::size_t k = 1; k < v.size(); ++k) v[k] = v[k - 1] + static_cast<Int>(k);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_ReadWriteVector);

// A sieve: Boolean reads and writes at strides.
void BM_BoolSieveUnsafe(benchmark::State& state) {
  using MB = STUArray<RealWorld, Int, bool>;
  using T = MArray<MB>;
  for (auto _ : state) {
    // The sieve clears flags as it goes, so each iteration needs a new array. Allocation and
    // filling are therefore timed, here and in the std::vector<bool> version alike.
    const MB m = T::newArray({0, N - 1}, true);
    Int primes = 0;
    // Flags 0 and 1 stay true but are never counted, because the scan starts at 2.
    for (Int i = 2; i < N; ++i) {
      if (!T::unsafeRead(m, i)) continue;
      ++primes;
      // For i = 3 this clears 6, 9, 12 and so on, leaving 3 itself set. When the scan reaches a
      // number, all its smaller prime factors have been handled, so a flag still set means a
      // prime. The count for N = 10^7 is 664579.
      for (Int j = i * 2; j < N; j += i) T::unsafeWrite(m, j, false);
    }
    benchmark::DoNotOptimize(primes);
  }
}
BENCHMARK(BM_BoolSieveUnsafe)->Unit(benchmark::kMillisecond);

void BM_BoolSieveChecked(benchmark::State& state) {
  using MB = STUArray<RealWorld, Int, bool>;
  for (auto _ : state) {
    // The same sieve through the checked calls. Main compares it with the unchecked
    // std::vector<bool> loop too, so its ratio includes the price of the checks.
    const MB m = newArray<MB>({0, N - 1}, true);
    Int primes = 0;
    for (Int i = 2; i < N; ++i) {
      if (!readArray(m, i)) continue;
      ++primes;
      for (Int j = i * 2; j < N; j += i) writeArray(m, j, false);
    }
    benchmark::DoNotOptimize(primes);
  }
}
BENCHMARK(BM_BoolSieveChecked)->Unit(benchmark::kMillisecond);

void BM_BoolSieveVectorBool(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<bool> v(static_cast<std::size_t>(N), true);
    Int primes = 0;
    for (std::size_t i = 2; i < v.size(); ++i) {
      if (!v[i]) continue;
      ++primes;
      for (std::size_t j = i * 2; j < v.size(); j += i) v[j] = false;
    }
    benchmark::DoNotOptimize(primes);
  }
}
BENCHMARK(BM_BoolSieveVectorBool)->Unit(benchmark::kMillisecond);

void BM_Freeze(benchmark::State& state) {
  const MU m = MArray<MU>::newArray({0, N - 1}, Int{3});
  for (auto _ : state) {
    // m is built once and frozen anew in each iteration. The result goes out of scope inside the
    // loop, so its release is timed, as the free in BM_Memcpy is.
    UI a = freeze<UI>(m);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_Freeze)->Unit(benchmark::kMicrosecond);

void BM_Thaw(benchmark::State& state) {
  const UI& a = source();
  for (auto _ : state) {
    MU m = thaw<MU>(a);
    benchmark::DoNotOptimize(m.data());
  }
}
BENCHMARK(BM_Thaw)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  const auto& v = sourceVector();
  for (auto _ : state) {
    // the same work as a freeze: a fresh block and one copy
    auto* block = static_cast<Int*>(std::malloc(v.size() * sizeof(Int)));
    std::memcpy(block, v.data(), v.size() * sizeof(Int));
    // Letting the pointer escape keeps the compiler from removing the allocation and the copy,
    // whose bytes nothing else reads.
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    // The strings must equal the registered names exactly. No benchmark here has arguments or a
    // fixed iteration count, so the names carry no suffix. Both sieves share one peer, and so do
    // freeze and thaw.
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_SumUnsafeAt", "BM_SumVectorIndex"},           {"BM_SumChecked", "BM_SumVectorAt"},
        {"BM_GatherChecked", "BM_GatherVectorAt"},         {"BM_ReadWriteUnsafe", "BM_ReadWriteVector"},
        {"BM_BoolSieveUnsafe", "BM_BoolSieveVectorBool"}, {"BM_BoolSieveChecked", "BM_BoolSieveVectorBool"},
        {"BM_Freeze", "BM_Memcpy"},                        {"BM_Thaw", "BM_Memcpy"},
    };
    // A pair without a positive ratio prints nothing.
    for (const auto& [ours, peer] : pairs)
      if (double r = t.ratio(ours, peer); r > 0) std::printf("%s / %s: %.2fx\n", ours, peer, r);
  });
}
