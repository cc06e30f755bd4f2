#include <platform/System/StackGuard.hpp>

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PLATFORM_STACK_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define PLATFORM_STACK_TSAN 1
#endif

namespace platform {

namespace {

constexpr std::size_t mebibyte = std::size_t(1) << 20;

std::size_t physicalMemory() noexcept {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return std::size_t(pages) * std::size_t(pageSize);
}

// "123", "512K", "64M", "2G" (either case): the count of bytes, or nothing when the text
// is not such a count or the count does not fit.
std::optional<std::size_t> parseSize(const char* text) noexcept {
  std::size_t n = 0;
  const char* p = text;
  if (*p < '0' || *p > '9') return std::nullopt;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const std::size_t digit = std::size_t(*p - '0');
    if (n > (SIZE_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  unsigned shift = 0;
  switch (*p) {
    case '\0':
      break;
    case 'K':
    case 'k':
      shift = 10;
      break;
    case 'M':
    case 'm':
      shift = 20;
      break;
    case 'G':
    case 'g':
      shift = 30;
      break;
    default:
      return std::nullopt;
  }
  if (shift != 0 && *++p != '\0') return std::nullopt;
  if (n > (SIZE_MAX >> shift)) return std::nullopt;
  return n << shift;
}

std::atomic<std::size_t> boundSetting{0};

// The bound at start-up, from the environment when it says so; computed once.
void initialiseBound() noexcept {
  [[maybe_unused]] static const bool done = [] {
    std::size_t bound = defaultStackBound();
    if (const char* text = std::getenv("STRATA_STACK_BOUND")) {
      if (std::optional<std::size_t> n = parseSize(text)) {
        bound = *n;
      } else {
        std::fprintf(stderr,
                     "STRATA_STACK_BOUND=\"%s\" is not a count of bytes (such as 512M); the default stack bound "
                     "of %zu MiB holds\n",
                     text, bound / mebibyte);
      }
    }
    boundSetting.store(bound, std::memory_order_relaxed);
    return true;
  }();
}

// The environment is read when the library is loaded, before the program's main.
[[maybe_unused]] const bool boundReadAtStart = (initialiseBound(), true);

}  // namespace

std::size_t defaultStackBound() noexcept {
  constexpr std::size_t ceiling = 128 * mebibyte;
  constexpr std::size_t floor = 32 * mebibyte;
#if PLATFORM_STACK_ASAN
  // The address sanitizer's frames are several times larger (red zones around every local),
  // so the same depth takes that much more stack.
  constexpr std::size_t frameScale = 4;
#else
  constexpr std::size_t frameScale = 1;
#endif
  const std::size_t physical = physicalMemory();
  if (physical == 0) return frameScale * ceiling;
  return frameScale * std::clamp(physical / 16, floor, ceiling);
}

std::size_t stackBound() noexcept {
  initialiseBound();
  return boundSetting.load(std::memory_order_relaxed);
}

void setStackBound(std::size_t bytes) noexcept {
  initialiseBound();
  boundSetting.store(bytes, std::memory_order_relaxed);
}

}  // namespace platform

namespace platform::detail {

namespace {

// The stack the thread runs on now: below `limit` the next guarded call changes segments.
thread_local char* stackLimit = nullptr;

char* frameAddress() noexcept { return static_cast<char*>(__builtin_frame_address(0)); }

std::size_t marginFor(std::size_t size) noexcept {
  return size / 4 < stackSafetyMargin ? size / 4 : stackSafetyMargin;
}

// The limit of the thread's own stack, from its bounds; when they cannot be had, a limit
// well below the current frame on the default 8 MiB stack.
char* threadStackLimit() noexcept {
  pthread_attr_t attr;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    if (pthread_attr_getstack(&attr, &low, &size) != 0) size = 0;
    pthread_attr_destroy(&attr);
  }
  if (size == 0) {
    size = std::size_t(8) << 20;
    low = frameAddress() - size / 2;
    return static_cast<char*>(low) + marginFor(size / 2);
  }
  return static_cast<char*>(low) + marginFor(size);
}

// Segments are mapped when first needed, each with an inaccessible guard page at its low
// end. One left normally is kept by the thread for reuse (a thread's kept segments are
// unmapped when it ends); one left by an exception is unmapped at once, so that a runaway
// stopped by the bound gives its memory back.
constexpr std::size_t guardSize = 64 * 1024;
// The smallest segment worth changing to: past its guard and the safety margin it leaves close
// to 3 MiB of room.
constexpr std::size_t minimumSegmentSize = 4 * mebibyte;

// The stack this thread's segments add, against the bound.
thread_local std::size_t stackAdded = 0;

struct Segment {
  char* base;
  std::size_t size;
};

void unmapSegment(Segment s) noexcept {
#if PLATFORM_STACK_ASAN
  // Frames unwound by an exception may leave their poison behind; the next mapping at this
  // address must start clean.
  __asan_unpoison_memory_region(s.base + guardSize, s.size - guardSize);
#endif
  ::munmap(s.base, s.size);
}

struct SegmentPool {
  std::vector<Segment> free;
  ~SegmentPool() {
    for (Segment s : free) unmapSegment(s);
  }
  // A segment of `size` bytes: a kept one of that size, else a new mapping (kept segments of
  // another size, left from an earlier bound, are unmapped on the way).
  [[gnu::noinline]] Segment take(std::size_t size) {
    while (!free.empty()) {
      Segment s = free.back();
      free.pop_back();
      if (s.size == size) return s;
      unmapSegment(s);
    }
    void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    ::mprotect(m, guardSize, PROT_NONE);
    return Segment{static_cast<char*>(m), size};
  }
  void keep(Segment s) noexcept {
    try {
      free.push_back(s);
    } catch (...) {
      unmapSegment(s);
    }
  }
};
thread_local SegmentPool pool;

struct Job {
  void (*fn)(void*);
  void* arg;
  std::exception_ptr error;
  ucontext_t caller;
#if PLATFORM_STACK_ASAN
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
#if PLATFORM_STACK_TSAN
  void* callerFiber = nullptr;
#endif
};
thread_local Job* startingJob = nullptr;

void segmentEntry() {
  Job* job = startingJob;
#if PLATFORM_STACK_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &job->callerBottom, &job->callerSize);
#endif
  try {
    job->fn(job->arg);
  } catch (...) {
    job->error = std::current_exception();
  }
#if PLATFORM_STACK_ASAN
  __sanitizer_start_switch_fiber(nullptr, job->callerBottom, job->callerSize);
#endif
#if PLATFORM_STACK_TSAN
  __tsan_switch_to_fiber(job->callerFiber, 0);
#endif
  // Returning resumes the caller through uc_link.
}

// The size of the next segment within this thread's budget; StackOverflow when the budget
// cannot give one worth changing to.
std::size_t nextSegmentSize() {
  const std::size_t bound = stackBound();
  const std::size_t left = bound > stackAdded ? bound - stackAdded : 0;
  const std::size_t size = std::min(stackSegmentSize, left) & ~(guardSize - 1);
  if (size < minimumSegmentSize) throw StackOverflow();
  return size;
}

void runOnNewSegment(void (*fn)(void*), void* arg) {
  const Segment segment = pool.take(nextSegmentSize());
  char* const stackBase = segment.base + guardSize;
  const std::size_t stackSize = segment.size - guardSize;
  Job job{fn, arg, nullptr, {}};
  ucontext_t callee;
  if (::getcontext(&callee) != 0) {
    pool.keep(segment);
    throw std::bad_alloc();
  }
  callee.uc_stack.ss_sp = stackBase;
  callee.uc_stack.ss_size = stackSize;
  callee.uc_link = &job.caller;
  ::makecontext(&callee, segmentEntry, 0);

  char* const savedLimit = stackLimit;
  stackLimit = stackBase + stackSafetyMargin;
  stackAdded += segment.size;
  startingJob = &job;
#if PLATFORM_STACK_TSAN
  job.callerFiber = __tsan_get_current_fiber();
  void* fiber = __tsan_create_fiber(0);
  __tsan_switch_to_fiber(fiber, 0);
#endif
#if PLATFORM_STACK_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, stackBase, stackSize);
#endif
  ::swapcontext(&job.caller, &callee);
#if PLATFORM_STACK_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
#if PLATFORM_STACK_TSAN
  __tsan_destroy_fiber(fiber);
#endif
  stackAdded -= segment.size;
  stackLimit = savedLimit;
  if (job.error) {
    unmapSegment(segment);
    std::rethrow_exception(job.error);
  }
  pool.keep(segment);
}

}  // namespace

void runWithStackRoom(void (*fn)(void*), void* arg) {
  if (!stackLimit) stackLimit = threadStackLimit();
  if (frameAddress() >= stackLimit) {
    fn(arg);
    return;
  }
  runOnNewSegment(fn, arg);
}

}  // namespace platform::detail
