// Memory taken by decoding, in an optimised build: the most heap a decode holds at once
// beyond what was held before it, against the size of its input. Lists of optional 64-bit
// integers of 10^3, 10^5 and 10^6 elements, decoded from the lazy byte string their encoding
// gives (chunked as the encoder writes it) and from one strict chunk, once with every value
// present and once with one in three absent (whose result alone is 2.5 times its input: an
// absent value takes one byte of input and 16 of the result).
//
// The heap is counted by replacing the C allocator's entry points in this program (the
// libraries' allocations come through them too), so this program runs on its own, apart
// from the timed benchmarks. It also times each decode, to show the count costs little.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <serix/Data/Binary.hpp>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> heldBytes{0};
std::atomic<long> peakBytes{0};

void counted(void* p) noexcept {
  if (!p) return;
  const long n = static_cast<long>(malloc_usable_size(p));
  const long now = heldBytes.fetch_add(n, std::memory_order_relaxed) + n;
  long peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
void uncounted(void* p) noexcept {
  if (p) heldBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  counted(p);
  return p;
}
void* calloc(std::size_t n, std::size_t size) {
  void* p = __libc_calloc(n, size);
  counted(p);
  return p;
}
void* realloc(void* old, std::size_t n) {
  const long before = old ? static_cast<long>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p || n == 0) {
    heldBytes.fetch_sub(before, std::memory_order_relaxed);
    counted(p);
  }
  return p;
}
void free(void* p) {
  uncounted(p);
  __libc_free(p);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  counted(p);
  return p;
}
void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  counted(p);
  return p;
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  counted(p);
  *out = p;
  return 0;
}
}

namespace {

using Values = std::vector<std::optional<std::int64_t>>;

Values values(std::size_t n, bool someAbsent) {
  Values xs(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!someAbsent || i % 3 != 0) xs[i] = static_cast<std::int64_t>(i * 0x9E3779B97F4A7C15ull);
  return xs;
}

// The decode's peak heap beyond what was held before it, over the input's size, kept per
// measure for the summary.
std::map<std::string, double>& ratios() {
  static std::map<std::string, double> r;
  return r;
}

void Decode(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const bool someAbsent = state.range(1) != 0;
  const bool oneChunk = state.range(2) != 0;
  const Values xs = values(n, someAbsent);
  const platform::LazyByteString encoded = serix::encode(xs);
  const platform::LazyByteString input = oneChunk ? platform::LazyByteString::fromStrict(encoded.toStrict()) : encoded;
  const double inputBytes = static_cast<double>(input.length());
  long worst = 0;
  for (auto _ : state) {
    const long before = heldBytes.load(std::memory_order_relaxed);
    peakBytes.store(before, std::memory_order_relaxed);
    {
      Values out = serix::decode<Values>(input);
      benchmark::DoNotOptimize(out.data());
      if (out.size() != n) state.SkipWithError("wrong length");
    }
    worst = std::max(worst, peakBytes.load(std::memory_order_relaxed) - before);
  }
  state.counters["peak_over_input"] = static_cast<double>(worst) / inputBytes;
  const std::string name = "n:" + std::to_string(n) + "/someAbsent:" + std::to_string(someAbsent ? 1 : 0) +
                           "/oneChunk:" + std::to_string(oneChunk ? 1 : 0);
  double& kept = ratios()[name];
  kept = std::max(kept, static_cast<double>(worst) / inputBytes);
}

}  // namespace

// Arguments: element count, one in three absent (1) or all present (0), one strict chunk (1)
// or the encoder's chunks (0).
BENCHMARK(Decode)
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}, {0, 1}})
    ->ArgNames({"n", "someAbsent", "oneChunk"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times&) {
    std::printf("\ndecoding memory: peak heap held by the decode / input bytes\n");
    for (const auto& [name, r] : ratios()) {
      const bool goal = name.find("someAbsent:0") != std::string::npos;
      if (goal) {
        strata_bench::Times::record("serix decode memory / input, " + name, r, 4.0);
      } else {
        std::printf("  %-56s %7.2fx\n", ("serix decode memory / input, " + name).c_str(), r);
      }
    }
  });
}
