// The thread layer in the functional core: STM as a computation type, hashable thread
// identities, and the wait for another thread's computation of a lazy cell as an
// interruptible point.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <optional>

#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Lazy.hpp>

#include "thread_support.hpp"

using namespace platform;
using threadtest::Joiner;

namespace {

TEST(STMClasses, FreeFunctionsDeduceTheTagAndRunInOrder) {
  TVar<int> v = newTVarIO(1);
  TVar<std::vector<int>> log = newTVarIO(std::vector<int>{});
  auto note = [&](int k) { return modifyTVar(log, [k](std::vector<int> xs) { xs.push_back(k); return xs; }); };

  STM<int> doubled = fmap([](int x) { return 2 * x; }, readTVar(v));
  STM<int> both = liftA2([](int a, int b) { return 10 * a + b; }, note(1).then(readTVar(v)), note(2).then(doubled));
  STM<int> chained = bind(both, [&](int x) { return writeTVar(v, x).then(Applicative<STMTag>::pure(x + 1)); });
  EXPECT_EQ(atomically(chained), 13);
  EXPECT_EQ(readTVarIO(v), 12);
  EXPECT_EQ(readTVarIO(log), (std::vector<int>{1, 2}));

  // thenL keeps the first result but runs both, left first.
  EXPECT_EQ(atomically(thenL(note(3).then(readTVar(v)), note(4))), 12);
  EXPECT_EQ(atomically(thenR(note(5), readTVar(log))), (std::vector<int>{1, 2, 3, 4, 5}));
  static_assert(MonadPlus<STMTag>::isInstance);
}

TEST(STMClasses, ChoiceIsRetryAndOrElseWithTheLeftSideRolledBack) {
  TVar<int> v = newTVarIO(0);
  STM<int> left = writeTVar(v, 99).then(Alternative<STMTag>::empty<int>());
  STM<int> right = readTVar(v);
  EXPECT_EQ(atomically(alt(left, right)), 0);  // the left side's write is undone
  EXPECT_EQ(atomically(MonadPlus<STMTag>::mplus(Applicative<STMTag>::pure(5), right)), 5);
  EXPECT_EQ(readTVarIO(v), 0);
}

TEST(ThreadClasses, ThreadIdHashesAsItsSaltedNumber) {
  ThreadId me = myThreadId();
  EXPECT_EQ(hashWithSalt(17, me), hashMix(17, threadNumber(me)));
  EXPECT_EQ(hash(me), hashMix(defaultSalt, threadNumber(me)));
  std::promise<ThreadId> other;
  Joiner j;
  j.fork([&] { other.set_value(myThreadId()); });
  EXPECT_NE(hash(other.get_future().get()), hash(me));
  EXPECT_EQ(show(me), me.show());
}

// A cell whose computation runs in a forked thread until `release` opens.
struct BlockedCell {
  std::latch started{1};
  std::latch release{1};
  std::atomic<int> runs{0};
  Lazy<int> cell = Lazy<int>::delay([this] {
    runs.fetch_add(1);
    started.count_down();
    release.wait();
    return 42;
  });
};

TEST(LazyInterrupt, AThreadWaitingForAnotherThreadsComputationReceivesAThrow) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "masked interruptibly" : "unmasked");
    BlockedCell b;
    Joiner j;
    std::promise<int> runnerGot;
    j.fork([&] { runnerGot.set_value(b.cell.force()); });
    b.started.wait();

    std::atomic<bool> forcing{false};
    std::promise<bool> waiterKilled;
    ThreadId waiter = j.fork([&] {
      auto body = [&] {
        try {
          forcing.store(true);
          b.cell.force();
          waiterKilled.set_value(false);
        } catch (const ThreadKilled&) {
          waiterKilled.set_value(true);
        }
      };
      if (masked) mask_(body);
      else body();
    });
    threadtest::spinUntil([&] { return forcing.load(); });
    // Returns only once the waiter has raised it: under an interruptible mask that can only
    // happen while it is blocked on the cell, since the computation is still held back.
    killThread(waiter);
    EXPECT_TRUE(waiterKilled.get_future().get());
    b.release.count_down();
    EXPECT_EQ(runnerGot.get_future().get(), 42);
    EXPECT_EQ(b.cell.force(), 42);
    EXPECT_EQ(b.runs.load(), 1);  // the interrupted waiter did not disturb the computation
  }
}

TEST(LazyInterrupt, UninterruptibleWaitGetsTheValueAndTheThrowAfterwards) {
  BlockedCell b;
  Joiner j;
  j.fork([&] { b.cell.force(); });
  b.started.wait();

  std::atomic<bool> forcing{false};
  std::promise<std::pair<std::optional<int>, bool>> outcome;
  ThreadId waiter = j.fork([&] {
    std::optional<int> got;
    try {
      uninterruptibleMask_([&] {
        forcing.store(true);
        got = b.cell.force();
      });
      outcome.set_value({got, false});
    } catch (const ThreadKilled&) {
      outcome.set_value({got, true});
    }
  });
  threadtest::spinUntil([&] { return forcing.load(); });
  std::promise<void> thrown;
  j.fork([&] {
    killThread(waiter);
    thrown.set_value();
  });
  threadtest::awaitPendingThrow(waiter);
  b.release.count_down();
  auto [got, killed] = outcome.get_future().get();
  EXPECT_EQ(got, std::optional<int>(42));
  EXPECT_TRUE(killed);
  thrown.get_future().get();
}

TEST(LazyInterrupt, ManyWaitersAllSeeTheValueOnceTheComputationEnds) {
  BlockedCell b;
  Joiner j;
  j.fork([&] { b.cell.force(); });
  b.started.wait();
  constexpr int waiters = 8;
  std::latch ready(waiters);
  std::atomic<int> sum{0};
  for (int k = 0; k < waiters; ++k)
    j.fork([&] {
      ready.count_down();
      sum.fetch_add(b.cell.force());
    });
  ready.wait();
  b.release.count_down();
  j.joinAll();
  EXPECT_EQ(sum.load(), 42 * waiters);
  EXPECT_EQ(b.runs.load(), 1);
}

}  // namespace
