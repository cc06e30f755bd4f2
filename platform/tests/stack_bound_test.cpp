// The bound on the stack a thread may add: runaway recursion ends with StackOverflow, gives
// its memory back and leaves the thread able to go deep again.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <utility>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/System/StackGuard.hpp>

#include "memory_support.hpp"

#include "depth_support.hpp"

using namespace platform;
using depth_test::BoundScope;

namespace {

constexpr std::size_t MiB = std::size_t(1) << 20;

// What one runaway saw: how deep it went and the most memory the process held meanwhile.
struct Runaway {
  std::int64_t levels = 0;
  std::size_t peakResident = 0;
  void reached(std::int64_t n) {
    if (n > levels) levels = n;
    if (n % 4096 == 0) {
      const std::size_t r = residentBytes();
      if (r > peakResident) peakResident = r;
    }
  }
};

// Recursion through the guard alone: the stack is all it takes.
std::int64_t guardRecursion(Runaway& seen, std::int64_t n) {
  seen.reached(n);
  std::int64_t r = 0;
  withStackRoom([&] { r = guardRecursion(seen, n + 1) + 1; });
  return r;
}

// A chain of on-demand cells that never ends: every level forces a fresh cell.
Lazy<std::int64_t> endless(Runaway& seen, std::int64_t n) {
  return Lazy<std::int64_t>::delay([&seen, n]() -> std::int64_t {
    seen.reached(n);
    return endless(seen, n + 1).force() + 1;
  });
}

// A finite chain of the same shape.
Lazy<std::int64_t> finite(std::int64_t n, std::int64_t depth) {
  return Lazy<std::int64_t>::delay([n, depth]() -> std::int64_t { return n == depth ? 0 : finite(n + 1, depth).force() + 1; });
}

template <class F>
bool overflows(F f) {
  try {
    f();
  } catch (const StackOverflow&) {
    return true;
  }
  return false;
}

TEST(StackBound, TheExceptionIsAsynchronousAndPrintsAsStackOverflow) {
  EXPECT_EQ(StackOverflow().show(), U"stack overflow");
  EXPECT_STREQ(StackOverflow().what(), "stack overflow");
  const SomeException value = toException(StackOverflow());
  EXPECT_TRUE(isAsyncException(value));
  EXPECT_TRUE(fromException<StackOverflow>(value).has_value());
  EXPECT_EQ(value.show(), U"stack overflow");
}

TEST(StackBound, RunawayRecursionStopsWithinTheBoundAndGivesItsMemoryBack) {
  const std::size_t bound = 32 * MiB;
  {
    BoundScope scope(bound);
    struct Case {
      const char* name;
      std::function<void(Runaway&)> run;
      // Beyond the stack, what each level holds: the chain keeps one live cell per level.
      bool holdsCells;
    };
    const Case cases[] = {
        {"recursion through the guard", [](Runaway& s) { guardRecursion(s, 0); }, false},
        {"chain of cells", [](Runaway& s) { endless(s, 0).force(); }, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::int64_t firstLevels = 0;
      for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::size_t before = residentBytes();
        ASSERT_GT(before, 0u);
        Runaway seen;
        EXPECT_TRUE(overflows([&] { c.run(seen); }));
        EXPECT_GT(seen.levels, 10000);
        // The stack grew to the bound and no further; the chain holds a cell per level besides
        // (the address sanitizer adds a shadow and red zones to both).
        const std::size_t perLevelHeap = c.holdsCells ? 512 : 0;
        const std::size_t allowed = bound + bound / 4 + std::size_t(seen.levels) * perLevelHeap + 32 * MiB;
        EXPECT_LT(seen.peakResident - before, allowed) << "levels " << seen.levels;
        // Every segment left by the exception was given back.
        if (!c.holdsCells) {
          EXPECT_LT(residentBytes(), before + 16 * MiB);
        }
        // The whole budget is there again: a second runaway goes as deep as the first.
        if (attempt == 1) {
          firstLevels = seen.levels;
        } else {
          EXPECT_NEAR(double(seen.levels), double(firstLevels), double(firstLevels) / 20);
        }
      }
    }
  }
  // Under the default bound the thread goes deep again at once.
  EXPECT_EQ(finite(0, 100000).force(), 100000);
}

TEST(StackBound, CellsOnTheWayGoBackToUnevaluatedAndLocksAndMasksAreRestored) {
  BoundScope scope(16 * MiB);
  Runaway seen;
  int runs = 0;
  std::mutex m;
  auto top = Lazy<std::int64_t>::delay([&]() -> std::int64_t {
    ++runs;
    std::lock_guard lock(m);
    return endless(seen, 1).force();
  });
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_TRUE(overflows([&] { mask_([&] { return top.force(); }); }));
    // Not kept as the cell's failure: the next force runs the computation again.
    EXPECT_EQ(runs, attempt);
    EXPECT_FALSE(top.isEvaluated());
    EXPECT_EQ(getMaskingState(), MaskingState::Unmasked);
    ASSERT_TRUE(m.try_lock());
    m.unlock();
  }
}

// Runs body on a new thread with a 1 MiB stack and waits for it. The stacks and the bound
// of the threaded test are small so that its recursion stays within what the thread
// sanitizer can record (65536 frames of one stack).
template <class Body>
class SmallThread {
 public:
  explicit SmallThread(Body body) : body_(std::move(body)) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, MiB);
    started_ = pthread_create(&thread_, &attr, &SmallThread::entry, this) == 0;
    pthread_attr_destroy(&attr);
  }
  ~SmallThread() { join(); }
  void join() {
    if (started_) pthread_join(thread_, nullptr);
    started_ = false;
  }
  bool started() const { return started_; }

 private:
  static void* entry(void* self) {
    static_cast<SmallThread*>(self)->body_();
    return nullptr;
  }
  Body body_;
  pthread_t thread_{};
  bool started_ = false;
};

TEST(StackBound, ThreadsRunningAwayAtOnceEachGetTheirOwnError) {
  BoundScope scope(4 * MiB);
  Runaway alone;
  bool aloneStopped = false;
  {
    SmallThread t([&] { aloneStopped = overflows([&] { endless(alone, 0).force(); }); });
    ASSERT_TRUE(t.started());
  }
  ASSERT_TRUE(aloneStopped);

  constexpr int kThreads = 2;
  Runaway seen[kThreads];
  bool stopped[kThreads] = {};
  std::int64_t afterwards[kThreads] = {};
  std::latch start(kThreads);
  auto body = [&](int i) {
    start.arrive_and_wait();
    stopped[i] = overflows([&] { endless(seen[i], 0).force(); });
    afterwards[i] = finite(0, 2000).force();
  };
  {
    SmallThread a([&] { body(0); });
    SmallThread b([&] { body(1); });
    // A thread that could not start must not leave the other waiting.
    if (!a.started()) start.count_down();
    if (!b.started()) start.count_down();
    ASSERT_TRUE(a.started() && b.started());
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_TRUE(stopped[i]) << "thread " << i;
    EXPECT_EQ(afterwards[i], 2000) << "thread " << i;
    // Each thread had a whole budget of its own, not a share of one.
    EXPECT_GT(seen[i].levels, alone.levels * 3 / 4) << "thread " << i << " against " << alone.levels;
  }
}

TEST(StackBound, NoBudgetStillLetsTheThreadsOwnStackBeUsed) {
  BoundScope scope(0);
  Runaway seen;
  EXPECT_TRUE(overflows([&] { endless(seen, 0).force(); }));
  EXPECT_EQ(finite(0, 1000).force(), 1000);
}

// The bound at start-up comes from the environment; each case runs in a fresh process.
TEST(StackBound, TheEnvironmentSetsTheBoundAtStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::size_t defaultBound = defaultStackBound();
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t frameScale = 4;
#else
  constexpr std::size_t frameScale = 1;
#endif
  EXPECT_GE(defaultBound, frameScale * 32 * MiB);
  EXPECT_LE(defaultBound, frameScale * 128 * MiB);
  struct Case {
    const char* value;
    std::size_t bound;
    const char* message;
  };
  const Case cases[] = {
      {"12345", 12345, ""},
      {"512K", 512 * 1024, ""},
      {"64m", 64 * MiB, ""},
      {"2G", std::size_t(2) << 30, ""},
      {"0", 0, ""},
      {"lots", defaultBound, "STRATA_STACK_BOUND=\"lots\" is not a count of bytes"},
      {"12MB", defaultBound, "is not a count of bytes"},
      {"-1", defaultBound, "is not a count of bytes"},
      {"99999999999999999999G", defaultBound, "is not a count of bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ::setenv("STRATA_STACK_BOUND", c.value, 1);
    EXPECT_EXIT(std::exit(stackBound() == c.bound ? 0 : 1), ::testing::ExitedWithCode(0), c.message);
    ::unsetenv("STRATA_STACK_BOUND");
  }
  // Later changes to the environment are not read; the call changes the bound.
  const std::size_t now = stackBound();
  ::setenv("STRATA_STACK_BOUND", "1M", 1);
  EXPECT_EQ(stackBound(), now);
  ::unsetenv("STRATA_STACK_BOUND");
  {
    BoundScope scope(5 * MiB);
    EXPECT_EQ(stackBound(), 5 * MiB);
  }
  EXPECT_EQ(stackBound(), now);
}

}  // namespace
