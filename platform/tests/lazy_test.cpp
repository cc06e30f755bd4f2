/*
 * Checks a cell that computes its value on first demand and shares the outcome among its copies.
 * The tests watch it from outside: counters show how often a computation ran, addresses show
 * whether a result is shared, and shared_ptr use counts show when a computation or value is
 * destroyed. Values and ordinary exceptions are kept for good, while a cancellation leaves the
 * computation in place for the next force. In the threaded cases latches bring about the overlap
 * under test. The last part checks the same run-once rule for lazy state-thread steps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Lazy.hpp>

using namespace platform;

namespace {

// Cancellation as a test sees it: any class derived from AsyncException.
class Cancelled final : public ExceptionBase<Cancelled, AsyncException> {
 public:
  void showsPrec(int, String& out) const override { out += U"cancelled"; }
};

// Also the count of the arrival latches below. Each thread must count down once, or a computation
// waiting on the latch would never return.
constexpr int kThreads = 16;

// Runs body(i) on kThreads threads at once and joins them.
template <class Body>
void onThreads(Body body) {
  // The threads use body by reference and call it at the same time, so it must allow concurrent
  // calls. The joins keep it alive long enough. An exception that escaped from body would end the
  // process.
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&body, i] { body(i); });
  for (auto& t : threads) t.join();
}

TEST(Lazy, ReadyAndDelayedValues) {
  auto r = Lazy<int>::ready(5);
  EXPECT_TRUE(r.isEvaluated());
  EXPECT_EQ(r.force(), 5);

  int calls = 0;
  auto d = Lazy<std::vector<int>>::delay([&calls] {
    ++calls;
    return std::vector<int>{1, 2, 3};
  });
  auto copy = d;
  EXPECT_FALSE(d.isEvaluated());
  EXPECT_EQ(calls, 0);
  // Forcing the copy is what evaluates d, as the next line shows.
  EXPECT_EQ(copy.force().size(), 3u);
  EXPECT_TRUE(d.isEvaluated());
  EXPECT_EQ(&d.force(), &copy.force());  // copies share one cell
  EXPECT_TRUE(d.sameCell(copy));
  EXPECT_EQ(calls, 1);
}

TEST(Lazy, ConcurrentForcesComputeOnceAndShareTheValue) {
  std::atomic<int> calls{0};
  std::latch arrived(kThreads);
  auto l = Lazy<std::vector<int>>::delay([&] {
    calls.fetch_add(1);
    arrived.wait();  // every thread is forcing or about to
    return std::vector<int>(1000, 7);
  });
  std::vector<const std::vector<int>*> seen(kThreads);
  onThreads([&](int i) {
    Lazy<std::vector<int>> mine = l;
    arrived.count_down();
    // The address is still usable after this thread's copy is gone, because l holds the same cell.
    seen[i] = &mine.force();
  });
  EXPECT_EQ(calls.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, &l.force());
}

TEST(Lazy, ExceptionIsKeptAndTheSameObjectRethrownToEveryForce) {
  std::atomic<int> calls{0};
  std::latch arrived(kThreads);
  auto l = Lazy<int>::delay([&]() -> int {
    calls.fetch_add(1);
    arrived.wait();
    error("boom");
  });
  // These pointers are compared after their handlers have ended, which works only because the cell
  // keeps the exception object alive.
  std::vector<const ErrorCall*> seen(kThreads, nullptr);
  onThreads([&](int i) {
    arrived.count_down();
    try {
      l.force();
    } catch (const ErrorCall& e) {
      seen[i] = &e;
    }
  });
  EXPECT_EQ(calls.load(), 1);
  ASSERT_NE(seen[0], nullptr);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
  // A kept failure doesn't count as evaluated, though the computation won't run again.
  EXPECT_FALSE(l.isEvaluated());
  try {
    l.force();
    FAIL() << "no exception";
  } catch (const ErrorCall& e) {
    EXPECT_EQ(&e, seen[0]);
    EXPECT_EQ(e.message(), U"boom");
  }
  EXPECT_EQ(calls.load(), 1);
}

TEST(Lazy, ForeignExceptionsAreKeptUnchanged) {
  int calls = 0;
  auto l = Lazy<int>::delay([&]() -> int {
    ++calls;
    throw std::out_of_range("index");
  });
  EXPECT_THROW(l.force(), std::out_of_range);
  EXPECT_THROW(l.force(), std::out_of_range);
  EXPECT_EQ(calls, 1);
}

TEST(Lazy, ForcingItselfRaisesNonTerminationAndKeepsIt) {
  int calls = 0;
  // The computation gets a reference to its own cell. Forcing it on the thread that is already
  // running the computation must be noticed, since waiting for the result would never end.
  auto direct = Lazy<int>::fix([&](const LazyRef<int>& self) {
    ++calls;
    return self.force() + 1;
  });
  // Through a second cell: the computation forces another cell that forces the first.
  auto viaOther = Lazy<int>::fix([](const LazyRef<int>& self) {
    auto other = Lazy<int>::delay([self] { return self.force() * 2; });
    return other.force();
  });
  for (auto* l : {&direct, &viaOther}) {
    // The second round shows that the failure is kept: the direct computation has still run only
    // once at the end.
    for (int round = 0; round < 2; ++round) {
      try {
        l->force();
        FAIL() << "no exception";
      } catch (const NonTermination& e) {
        EXPECT_EQ(e.show(), U"<<loop>>");
        EXPECT_STREQ(e.what(), "<<loop>>");
      }
    }
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fromException<NonTermination>(toException(NonTermination())).has_value());
}

TEST(Lazy, CancellationIsNotKeptAndALaterForceRecomputes) {
  int calls = 0;
  auto token = std::make_shared<int>(0);
  auto l = Lazy<int>::delay([&calls, token]() -> int {
    if (++calls == 1) throw Cancelled();
    return 42;
  });
  EXPECT_THROW(l.force(), Cancelled);
  EXPECT_FALSE(l.isEvaluated());
  // One owner is this test and the other is the capture inside the computation. The count drops to
  // 1 once the second run succeeds and the computation is released.
  EXPECT_EQ(token.use_count(), 2);  // the computation is still there
  EXPECT_EQ(l.force(), 42);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Lazy, AWaitingThreadTakesOverAfterTheRunnerIsCancelled) {
  std::atomic<int> calls{0};
  // The first latch makes sure the runner gets call 0. The second holds it there until the waiter
  // is about to force. Whether the waiter then blocks or arrives after the cancellation, it must
  // run the computation itself, which gives two calls.
  std::latch running(1), waiterReady(1);
  auto l = Lazy<int>::delay([&]() -> int {
    if (calls.fetch_add(1) == 0) {
      running.count_down();
      waiterReady.wait();  // the other thread is about to force, or already waiting
      throw Cancelled();
    }
    return 7;
  });
  std::optional<int> waiterGot;
  std::thread runner([&] { EXPECT_THROW(l.force(), Cancelled); });
  std::thread waiter([&] {
    running.wait();
    waiterReady.count_down();
    waiterGot = l.force();
  });
  runner.join();
  waiter.join();
  EXPECT_EQ(waiterGot, 7);
  EXPECT_EQ(calls.load(), 2);
  EXPECT_EQ(l.force(), 7);
}

TEST(Lazy, ComputationIsReleasedOnceItHasRun) {
  auto token = std::make_shared<int>(1);
  auto ok = Lazy<int>::delay([token] { return *token + 1; });
  auto failing = Lazy<int>::delay([token]() -> int { error("no"); });
  // Three owners: the test and the two captures. A successful run drops one and a failing run
  // drops the other, so a computation is released however it ends, unless it is cancelled.
  EXPECT_EQ(token.use_count(), 3);
  EXPECT_EQ(ok.force(), 2);
  EXPECT_EQ(token.use_count(), 2);
  EXPECT_THROW(failing.force(), ErrorCall);
  EXPECT_EQ(token.use_count(), 1);
  {
    auto unforced = Lazy<int>::delay([token] { return 0; });
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Lazy, MoveOnlyComputationsAndValues) {
  auto p = std::make_unique<int>(9);
  // Neither the closure nor its result can be copied, so both have to be moved into the cell.
  auto l = Lazy<std::unique_ptr<int>>::delay([p = std::move(p)]() mutable { return std::move(p); });
  EXPECT_EQ(*l.force(), 9);
}

// The reference to its own cell must not own it, or the value would keep itself alive for ever.
struct SelfAware {
  int value;
  LazyRef<SelfAware> self;
  std::shared_ptr<int> token;  // shows when the value is gone
};

TEST(Lazy, KnotRefersToItsOwnCellWithoutKeepingItAlive) {
  auto token = std::make_shared<int>(0);
  std::optional<LazyRef<SelfAware>> kept;
  {
    // The token is captured by reference, so the copy inside the value is the only extra owner.
    // That is why the count is 2 below.
    auto l = Lazy<SelfAware>::fix([&](const LazyRef<SelfAware>& self) {
      return SelfAware{3, self, token};
    });
    const SelfAware& v = l.force();
    EXPECT_EQ(&v.self.force(), &v);
    EXPECT_EQ(v.self.force().self.force().value, 3);
    auto again = v.self.lock();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->sameCell(l));
    kept = v.self;
    EXPECT_EQ(token.use_count(), 2);
  }
  // The value was destroyed with its last owner although it refers to itself.
  EXPECT_EQ(token.use_count(), 1);
  // A reference that outlives its cell can be asked safely with lock, which gives nothing, while
  // force raises ErrorCall.
  EXPECT_FALSE(kept->lock().has_value());
  EXPECT_THROW(kept->force(), ErrorCall);
}

// A cell whose value holds the next cell.
struct Link {
  int depth;
  std::optional<Lazy<Link>> next;
};

TEST(Lazy, MillionLongChainsAreDestroyedWithoutRecursion) {
  constexpr int n = 1000000;
  {
    // Evaluated cells, each value holding the next.
    std::optional<Lazy<Link>> head;
    // Moving the old head into each new value leaves a chain with a single owner per cell. Plain
    // nested destructors would go a million calls deep when the head is dropped.
    for (int i = 0; i < n; ++i) head = Lazy<Link>::ready(Link{i, std::move(head)});
    int walked = 0;
    for (const Lazy<Link>* p = &*head; p; p = p->force().next ? &*p->force().next : nullptr) ++walked;
    EXPECT_EQ(walked, n);
  }
  {
    // Unevaluated computations, each holding the previous cell.
    auto chain = Lazy<int>::ready(0);
    // Once chain is reassigned, the closure is the sole owner of the previous cell. The chain is
    // dropped without being forced, so only the destruction of pending computations is tested.
    for (int i = 0; i < n; ++i) chain = Lazy<int>::delay([prev = chain] { return prev.force() + 1; });
    EXPECT_FALSE(chain.isEvaluated());
  }
}

}  // namespace

// ---- steps of the lazy state thread ----

#include <platform/Control/Monad/ST/LazyStep.hpp>

namespace {

TEST(LazySTStep, RunsOnFirstDemandOnceAndIsShared) {
  struct Scope {};
  int runs = 0;
  // A second run would give 20, so the two equal results of 10 show that the copy shares the
  // step's outcome.
  auto step = platform::lazySTStep<Scope>([&runs] { return ++runs * 10; });
  EXPECT_EQ(runs, 0);
  auto copy = step;
  EXPECT_EQ(copy.force(), 10);
  EXPECT_EQ(step.force(), 10);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(step.hasRun());
  auto strict = platform::strictToLazySTStep(platform::ST<Scope, int>([&runs] { return ++runs; }));
  EXPECT_EQ(runs, 1);  // deferred
  EXPECT_EQ(strict.force(), 2);
  EXPECT_EQ(strict.force(), 2);
  auto failing = platform::lazySTStep<Scope>([&runs]() -> int {
    ++runs;
    throw std::runtime_error("step failed");
  });
  EXPECT_THROW(failing.force(), std::runtime_error);
  EXPECT_THROW(failing.force(), std::runtime_error);
  EXPECT_EQ(runs, 3);  // a failure is kept, not rerun
}

}  // namespace
