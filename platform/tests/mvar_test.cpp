/*
 * Tests a shared box with one slot, where a put waits until it is empty and a take until it is
 * full, first on one thread and then between threads forked through a Joiner. Copies refer to the
 * same box, so a lambda that captures one by value still works on the test's own. The threaded
 * tests call joinAll() before they check the final state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <vector>

#include <platform/Control/Concurrent/MVar.hpp>
#include <platform/Control/Concurrent/Thread.hpp>

#include "thread_support.hpp"

using namespace platform;
using threadtest::Joiner;

namespace {

TEST(MVar, TryFormsAndStateChangesOnOneThread) {
  MVar<int> m = newEmptyMVar<int>();
  EXPECT_TRUE(isEmptyMVar(m));
  EXPECT_EQ(tryTakeMVar(m), std::nullopt);
  EXPECT_EQ(tryReadMVar(m), std::nullopt);
  EXPECT_TRUE(tryPutMVar(m, 1));
  // A refused put leaves the box as it was: the reads that follow give 1, not 2.
  EXPECT_FALSE(tryPutMVar(m, 2));
  EXPECT_EQ(tryReadMVar(m), 1);
  EXPECT_EQ(readMVar(m), 1);
  EXPECT_FALSE(isEmptyMVar(m));
  EXPECT_EQ(swapMVar(m, 5), 1);
  EXPECT_EQ(takeMVar(m), 5);
  EXPECT_TRUE(m.isEmpty());
  putMVar(m, 9);
  EXPECT_EQ(tryTakeMVar(m), 9);

  MVar<int> copy = m;
  EXPECT_TRUE(copy == m);
  EXPECT_FALSE(newMVar(0) == m);
}

TEST(MVar, ProducerAndConsumerPassEveryValueInOrder) {
  MVar<int> box;
  constexpr int n = 2000;
  std::vector<int> got;
  Joiner j;
  j.fork([box] {
    for (int i = 0; i < n; ++i) box.put(i);
  });
  for (int i = 0; i < n; ++i) got.push_back(box.take());
  j.joinAll();
  for (int i = 0; i < n; ++i) ASSERT_EQ(got[i], i);
  EXPECT_TRUE(box.isEmpty());
}

TEST(MVar, APutServesEveryWaitingReaderAndOneTaker) {
  MVar<int> box;
  MVar<int> results;
  Joiner j;
  j.fork([&] { results.put(box.read()); });
  j.fork([&] { results.put(box.read()); });
  j.fork([&] { results.put(100 + box.take()); });
  // The put must come after all three are waiting. Otherwise the taker could empty the box before
  // a reader arrived, and that reader would wait for ever.
  threadtest::spinUntil([&] { return detail::mvarWaiterCount(box) == 3; });
  box.put(4);
  int sum = results.take() + results.take() + results.take();
  j.joinAll();
  EXPECT_EQ(sum, 4 + 4 + 104);
  EXPECT_TRUE(box.isEmpty());
}

TEST(MVar, ModifyFormsPutTheOldValueBackWhenTheFunctionRaises) {
  MVar<int> m(10);
  EXPECT_THROW(modifyMVar_(m, [](int) -> int { throw ErrorCall(U"no"); }), ErrorCall);
  EXPECT_EQ(m.tryRead(), 10);
  EXPECT_THROW(modifyMVar(m, [](int) -> std::pair<int, int> { throw ErrorCall(U"no"); }), ErrorCall);
  EXPECT_EQ(m.tryRead(), 10);
  EXPECT_THROW(withMVar(m, [](int&) { throw ErrorCall(U"no"); }), ErrorCall);
  EXPECT_EQ(m.tryRead(), 10);

  modifyMVar_(m, [](int x) { return x + 1; });
  // The pair is the new content and the result: 11 becomes 22 and the call returns 11. The
  // withMVar call then returns 23 but leaves 22 in place.
  EXPECT_EQ(modifyMVar(m, [](int x) { return std::pair{x * 2, x}; }), 11);
  EXPECT_EQ(withMVar(m, [](int& x) { return x + 1; }), 23);
  EXPECT_EQ(m.tryRead(), 22);
  // The function runs under the caller's masking state, the take and put masked.
  EXPECT_EQ(withMVar(m, [](int&) { return getMaskingState(); }), MaskingState::Unmasked);
}

TEST(MVar, AThreadKilledInsideModifyLeavesTheOldValue) {
  MVar<int> m(1);
  MVar<int> never;
  std::latch inside(1);
  std::promise<bool> killed;
  Joiner j;
  ThreadId t = j.fork([&] {
    try {
      modifyMVar_(m, [&](int x) {
        // Signals that the value has been taken out. The thread then blocks on a box nobody fills,
        // so the kill arrives inside the function and 1 must be put back, not 101.
        inside.count_down();
        never.take();
        return x + 100;
      });
      killed.set_value(false);
    } catch (const ThreadKilled&) {
      killed.set_value(true);
    }
  });
  inside.wait();
  killThread(t);
  EXPECT_TRUE(killed.get_future().get());
  j.joinAll();
  EXPECT_EQ(m.tryRead(), 1);
}

TEST(MVar, SixteenThreadsModifyingLoseNoUpdate) {
  MVar<long> counter(0L);
  constexpr int threads = 16, each = 500;
  Joiner j;
  for (int t = 0; t < threads; ++t)
    j.fork([counter] {
      for (int i = 0; i < each; ++i) modifyMVar_(counter, [](long x) { return x + 1; });
    });
  j.joinAll();
  EXPECT_EQ(counter.tryRead(), long{threads} * each);
}

}  // namespace
