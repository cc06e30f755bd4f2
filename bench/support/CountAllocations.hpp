#pragma once
// Counts the program's allocations through replacements of the global operator new. Include
// it in exactly one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace strata_bench {
inline std::atomic<long> allocations{0};
}  // namespace strata_bench

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  strata_bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
