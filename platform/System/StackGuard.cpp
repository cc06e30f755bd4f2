#include <platform/System/StackGuard.hpp>

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <exception>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PLATFORM_STACK_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define PLATFORM_STACK_TSAN 1
#endif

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

// Segments are mapped once and kept for reuse by the thread; a thread's segments are
// unmapped when it ends. Each starts with an inaccessible guard page.
constexpr std::size_t guardSize = 64 * 1024;

struct SegmentPool {
  std::vector<char*> free;
  ~SegmentPool() {
    for (char* s : free) ::munmap(s, stackSegmentSize);
  }
  [[gnu::noinline]] char* take() {
    if (!free.empty()) {
      char* s = free.back();
      free.pop_back();
      return s;
    }
    void* m = ::mmap(nullptr, stackSegmentSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                     -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    ::mprotect(m, guardSize, PROT_NONE);
    return static_cast<char*>(m);
  }
  void give(char* s) noexcept {
    try {
      free.push_back(s);
    } catch (...) {
      ::munmap(s, stackSegmentSize);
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

void runOnNewSegment(void (*fn)(void*), void* arg) {
  char* segment = pool.take();
  Job job{fn, arg, nullptr, {}};
  ucontext_t callee;
  if (::getcontext(&callee) != 0) {
    pool.give(segment);
    throw std::bad_alloc();
  }
  callee.uc_stack.ss_sp = segment + guardSize;
  callee.uc_stack.ss_size = stackSegmentSize - guardSize;
  callee.uc_link = &job.caller;
  ::makecontext(&callee, segmentEntry, 0);

  char* const savedLimit = stackLimit;
  stackLimit = segment + guardSize + stackSafetyMargin;
  startingJob = &job;
#if PLATFORM_STACK_TSAN
  job.callerFiber = __tsan_get_current_fiber();
  void* fiber = __tsan_create_fiber(0);
  __tsan_switch_to_fiber(fiber, 0);
#endif
#if PLATFORM_STACK_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, segment + guardSize, stackSegmentSize - guardSize);
#endif
  ::swapcontext(&job.caller, &callee);
#if PLATFORM_STACK_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
#if PLATFORM_STACK_TSAN
  __tsan_destroy_fiber(fiber);
#endif
  stackLimit = savedLimit;
  pool.give(segment);
  if (job.error) std::rethrow_exception(job.error);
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
