// Starting tasks in the caller's masking state, the catch-all forms, the watcher loop, and
// every way of waiting and polling.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "support.hpp"

using namespace tasklet;
using namespace tasklet_test;
using platform::MaskingState;

TEST(Start, AFailingActionGivesAHandleWhoseWaitsRaiseTheSameException) {
  Async<int> a = async([]() -> int { throw Failure(7); });
  // Done twice because waiting must not use up the outcome: the second round has to find the same
  // failure.
  for (int i = 0; i < 2; ++i) {
    try {
      static_cast<void>(wait(a));
      FAIL() << "no exception";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, 7);
    }
    Outcome<int> o = waitCatch(a);
    ASSERT_TRUE(o.isLeft());
    EXPECT_EQ(failureCode(o.leftValue()), 7);
  }
  // Both waits see the one stored value.
  EXPECT_EQ(waitCatch(a).leftValue().pointer(), waitCatch(a).leftValue().pointer());
}

TEST(Start, VoidActionsYieldUnitAndForeignExceptionsAreKept) {
  Async<Unit> u = async([] {});
  EXPECT_EQ(wait(u), Unit{});
  // A lambda that owns a unique_ptr cannot be copied, so async must move the action all the way to
  // the new thread.
  Async<int> moveOnly = async([p = std::make_unique<int>(4)] { return *p; });
  EXPECT_EQ(wait(moveOnly), 4);
  EXPECT_EQ(race([p = std::make_unique<int>(1)] { return *p; }, [] { return blockForever(); }).leftValue(), 1);
  // A standard exception keeps its C++ type through the stored outcome and can be caught by that
  // type after the wait.
  Async<int> f = async([]() -> int { throw std::out_of_range("range"); });
  EXPECT_THROW(static_cast<void>(wait(f)), std::out_of_range);
}

TEST(Start, TheActionRunsInTheCallersMaskingState) {
  const MaskingState states[] = {MaskingState::Unmasked, MaskingState::MaskedInterruptible,
                                 MaskingState::MaskedUninterruptible};
  for (MaskingState s : states) {
    // All three tasks are started inside the helper, so each must take over state s, whichever of
    // the three functions started it.
    auto seen = platform::detail::withMaskingState(s, [] {
      Async<MaskingState> a = async([] { return platform::getMaskingState(); });
      Async<MaskingState> b = asyncOn(3, [] { return platform::getMaskingState(); });
      Async<MaskingState> c = asyncBound([] { return platform::getMaskingState(); });
      return std::vector<MaskingState>{wait(a), wait(b), wait(c)};
    });
    EXPECT_EQ(seen, std::vector<MaskingState>(3, s));
  }
}

TEST(Start, WithUnmaskRunsMaskedAndTheUnmaskOperationUnmasks) {
  auto r = platform::mask_([] {
    Async<std::pair<MaskingState, MaskingState>> a = asyncWithUnmask([](platform::Restore unmask) {
      // Reads the state twice in the same task: as started, then under unmask. The caller is
      // masked too, so Unmasked in the second place cannot be the caller's state.
      return std::pair(platform::getMaskingState(), unmask([] { return platform::getMaskingState(); }));
    });
    return wait(a);
  });
  EXPECT_EQ(r.first, MaskingState::MaskedInterruptible);
  EXPECT_EQ(r.second, MaskingState::Unmasked);
  auto on = wait(asyncOnWithUnmask(1, [](platform::Restore unmask) { return unmask([] { return 4; }); }));
  EXPECT_EQ(on, 4);
}

TEST(Start, ACancellationAfterTheActionReturnedLeavesItsResult) {
  Latch started;
  // The task inherits the uninterruptible state, so a cancellation sent right after the signal
  // cannot strike before the return. In an unmasked task it could arrive between the two and
  // replace the 11.
  Async<int> a = platform::uninterruptibleMask_([&] {
    return async([&] {
      started.signal();
      return 11;
    });
  });
  started.await();
  cancel(a);
  EXPECT_EQ(wait(a), 11);
}

TEST(CatchAll, TryAllAndCatchAllCatchEveryException) {
  Outcome<int> bad = tryAll([]() -> int { throw Failure(2); });
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(failureCode(bad.leftValue()), 2);
  Outcome<int> good = tryAll([] { return 5; });
  EXPECT_EQ(good.rightValue(), 5);
  // tryAll must also catch what arrives in the asynchronous wrapping. The variable's name hides
  // the function async for the rest of this test.
  Outcome<int> async = tryAll([]() -> int { platform::throwException(platform::toException(AsyncCancelled())); });
  ASSERT_TRUE(async.isLeft());
  EXPECT_TRUE(isCancel(async.leftValue()));
  // The handler's value stands in for the missing result: 4 * 10 = 40.
  EXPECT_EQ(catchAll([]() -> int { throw Failure(4); }, [](const SomeException& e) { return failureCode(e) * 10; }), 40);
}

TEST(ForkRepeat, RunsAgainAfterEachExceptionUntilOneRunEnds) {
  std::atomic<int> runs{0};
  Latch done;
  // The box is captured by value: the watcher may still be leaving `signal` when the test ends.
  forkRepeat([&runs, done] {
    // Runs 1 and 2 throw and are repeated; run 3 fails the test 3 < 3 and goes on to signal. runs
    // may be captured by reference because it is not touched after that signal.
    if (++runs < 3) throw Failure(runs);
    done.signal();
  });
  done.await();
  EXPECT_EQ(runs.load(), 3);
}

TEST(Wait, TheListWaitsNeedAHandle) {
  try {
    static_cast<void>(waitAny(std::vector<Async<int>>{}));
    FAIL();
  } catch (const platform::ErrorCall& e) {
    // The text names the STM form, although the test called waitAny. An empty list raises this
    // error at once, as no task could ever end the wait.
    EXPECT_EQ(utf8(e.message()), "waitAnySTM: invalid argument: input list must be non-empty");
  }
  try {
    static_cast<void>(waitAnyCatch(std::vector<Async<int>>{}));
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(utf8(e.message()), "waitAnyCatchSTM: invalid argument: input list must be non-empty");
  }
}

// Two ended tasks, the first with an exception, the second with a result.
struct EndedPair : ::testing::Test {
  // The test framework builds a new fixture for each test, so every test starts its own two tasks.
  Async<int> bad = async([]() -> int { throw Failure(1); });
  Async<int> good = async([] { return 2; });
  void SetUp() override {
    // waitCatch instead of wait, which would raise the first task's failure here. After both lines
    // the two outcomes are stored, so the tests depend on argument order and not on timing.
    static_cast<void>(waitCatch(bad));
    static_cast<void>(waitCatch(good));
  }
};

TEST_F(EndedPair, ListWaitsChooseTheFirstEndedInListOrder) {
  // Both have ended, and the failed task stands first, so its exception wins over the available
  // result. The reversed list below returns 2.
  EXPECT_THROW(static_cast<void>(waitAny(std::vector{bad, good})), Failure);
  auto [h, o] = waitAnyCatch(std::vector{bad, good});
  EXPECT_EQ(h, bad);
  EXPECT_EQ(failureCode(o.leftValue()), 1);
  auto [h2, r] = waitAny(std::vector{good, bad});
  EXPECT_EQ(h2, good);
  EXPECT_EQ(r, 2);
}

TEST_F(EndedPair, EitherWaitsPreferTheLeftTask) {
  EXPECT_THROW(static_cast<void>(waitEither(bad, good)), Failure);
  EXPECT_EQ(waitEither(good, bad).leftValue(), 2);
  auto c = waitEitherCatch(bad, good);
  ASSERT_TRUE(c.isLeft());
  // The outer left names the task, the inner left holds its exception.
  EXPECT_EQ(failureCode(c.leftValue().leftValue()), 1);
  EXPECT_THROW(waitEither_(bad, good), Failure);
  EXPECT_NO_THROW(waitEither_(good, bad));
  // The same handle may be given twice, since reading an outcome leaves it in place.
  EXPECT_EQ(waitBoth(good, good), std::pair(2, 2));
}

TEST(Wait, EitherAndBothSeeARightTaskThatEndsWhileTheLeftRuns) {
  Latch release;
  Async<int> slow = async([&] {
    release.await();
    return 1;
  });
  Async<std::string> fast = async([]() -> std::string { throw Failure(9); });
  // slow cannot end before release is signalled further down, so a waitBoth that waited for the
  // left task first would hang here.
  EXPECT_THROW(static_cast<void>(waitBoth(slow, fast)), Failure);
  Async<std::string> text = async([] { return std::string("r"); });
  EXPECT_EQ(waitEither(slow, text).rightValue(), "r");
  release.signal();
  EXPECT_EQ(waitBoth(slow, text), std::pair(1, std::string("r")));
}

TEST(Wait, PollNeverBlocks) {
  Latch release;
  Async<int> a = async([&] {
    release.await();
    return 3;
  });
  // The task cannot pass release yet, so there is surely no outcome and poll must say so instead
  // of waiting.
  EXPECT_FALSE(poll(a).has_value());
  release.signal();
  // The signal alone does not mean that the outcome is stored; this wait makes the second poll
  // certain to find it.
  static_cast<void>(wait(a));
  auto o = poll(a);
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->rightValue(), 3);
}

TEST(Wait, ACancelledTaskEndsWithTheCancellationException) {
  Latch started;
  Async<int> a = async([&] {
    started.signal();
    return blockForever();
  });
  started.await();
  cancel(a);
  Outcome<int> o = waitCatch(a);
  ASSERT_TRUE(o.isLeft());
  EXPECT_TRUE(isCancel(o.leftValue()));
  // Unlike an exception given to cancelWith, the one sent by cancel carries the asynchronous
  // wrapping.
  EXPECT_TRUE(platform::isAsyncException(o.leftValue()));
}

TEST(Wait, WaitSTMBlocksTheWholeTransaction) {
  Latch release;
  platform::TVar<int> v(10);
  Async<int> a = async([&] {
    release.await();
    return 5;
  });
  Async<int> reader = async([&] {
    // While a has no outcome the transaction cannot commit, and it runs again from the start,
    // reading v anew.
    return platform::atomically([&](platform::Transaction& tx) { return tx.read(v) + waitSTM(a).run(tx); });
  });
  EXPECT_FALSE(poll(reader).has_value());
  // Committed before a is released, so the run that completes must read 20 and give 20 + 5 = 25. A
  // value of v kept from an earlier attempt would give 15.
  platform::atomically([&](platform::Transaction& tx) { tx.write(v, 20); });
  release.signal();
  EXPECT_EQ(wait(reader), 25);
}
