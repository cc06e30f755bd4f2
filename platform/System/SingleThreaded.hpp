#pragma once
// Whether the process runs one thread only, and reference counts that use the answer.
//
// Counts are changed with atomic read-modify-write instructions only when another thread may
// look at them: while the process has a single thread, a plain load and store does the same
// at a fraction of the cost (a locked instruction costs tens of cycles and orders every
// memory access around it). Starting a thread clears the answer before the new thread runs,
// so every count written the plain way is seen by it; the answer never turns back to true.
// (No count is touched from a signal handler, which could interrupt a plain update.)
#include <atomic>
#if __has_include(<ext/atomicity.h>)
#include <ext/atomicity.h>
#endif

namespace platform::detail {

inline bool singleThreaded() noexcept {
#if __has_include(<ext/atomicity.h>)
  return __gnu_cxx::__is_single_threaded();
#else
  return false;
#endif
}

// Adds one to a reference count.
template <class T>
inline void countUp(std::atomic<T>& c) noexcept {
  if (singleThreaded())
    c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  else
    c.fetch_add(1, std::memory_order_relaxed);
}
// Takes one from a reference count; true when it was the last one (the caller then frees
// what it counts). The decrement orders the holder's earlier accesses before the freeing.
template <class T>
inline bool countDown(std::atomic<T>& c) noexcept {
  if (singleThreaded()) {
    const T n = c.load(std::memory_order_relaxed);
    c.store(n - 1, std::memory_order_relaxed);
    return n == 1;
  }
  return c.fetch_sub(1, std::memory_order_acq_rel) == 1;
}
// The same for counts whose holders cannot be multiplied behind their back (no weak
// reference can bring a count back up): a count of one is the caller's alone, so it is the
// last without any store.
template <class T>
inline bool countDownOwned(std::atomic<T>& c) noexcept {
  const T n = c.load(std::memory_order_acquire);
  if (n == 1) return true;
  if (singleThreaded()) {
    c.store(n - 1, std::memory_order_relaxed);
    return false;
  }
  return c.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

}  // namespace platform::detail
