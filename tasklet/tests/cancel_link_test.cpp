// Cancellation, the cancelling waits, linking and scoped tasks.
#include <gtest/gtest.h>

#include <atomic>

#include "support.hpp"

using namespace tasklet;
using namespace tasklet_test;
using platform::MaskingState;

namespace {
// A task that has started and blocks until cancelled.
struct Blocked : Sleeper {
  // The cast hands over the Sleeper part alone. Passing *this would give async a Blocked whose own
  // task member is still being initialised.
  Async<int> task = async(static_cast<const Sleeper&>(*this));
  // The base is built before task, so the latch exists when the new task reaches it. Waiting here
  // means that a test which then cancels the task meets a running action.
  Blocked() { started.await(); }
};
}  // namespace

TEST(Cancel, AnEndedTaskKeepsItsOutcome) {
  Async<int> a = async([] { return 8; });
  // Fixes the order: the outcome 8 is stored before either cancellation, so both calls must return
  // without replacing it.
  static_cast<void>(wait(a));
  cancel(a);
  uninterruptibleCancel(a);
  EXPECT_EQ(wait(a), 8);
}

TEST(Cancel, AnActionThatCatchesTheCancellationEndsWithItsOwnResult) {
  Latch started;
  Async<int> a = async([&] {
    try {
      // Signalled inside the try, so a cancellation that arrives right after the signal is already
      // caught here. With the signal ahead of the try, it could end the task instead of giving 42.
      started.signal();
      return blockForever();
    } catch (...) {
      return 42;
    }
  });
  started.await();
  cancel(a);
  EXPECT_EQ(wait(a), 42);
}

TEST(Cancel, CancelWithDeliversTheGivenExceptionUnwrapped) {
  Latch started;
  Async<int> a = async([&] {
    started.signal();
    return blockForever();
  });
  started.await();
  cancelWith(a, Failure(5));
  Outcome<int> o = waitCatch(a);
  ASSERT_TRUE(o.isLeft());
  EXPECT_EQ(failureCode(o.leftValue()), 5);
  // AsyncCancelled travels in an asynchronous wrapping, but cancelWith adds none: the task ends
  // with the plain Failure.
  EXPECT_FALSE(platform::isAsyncException(o.leftValue()));
}

TEST(Cancel, CancelManyStopsEveryTask) {
  // An empty list has nothing to cancel or to wait for, so the call must simply return.
  cancelMany(std::vector<Async<int>>{});
  Blocked a, b;
  cancelMany(std::vector{a.task, b.task});
  // waitCatch would itself wait for the end, so these two lines check the kind of outcome and not
  // that cancelMany had waited.
  EXPECT_TRUE(isCancel(waitCatch(a.task).leftValue()));
  EXPECT_TRUE(isCancel(waitCatch(b.task).leftValue()));
}

TEST(Cancel, UninterruptibleCancelIsNotCutShortByAThrowToTheCanceller) {
  Latch started, inHandler, release;
  // The task holds up its cancellation until released.
  Async<int> task = async([&]() -> int {
    try {
      started.signal();
      blockForever();
    } catch (const AsyncCancelled&) {
      // The mask keeps a further exception from breaking release.await(), so the task has no
      // outcome until the test signals release.
      platform::uninterruptibleMask_([&] {
        inHandler.signal();
        release.await();
      });
      // Rethrowing makes the cancellation the task's outcome; without it the task would go on to
      // return 0 and the last check would fail.
      throw;
    }
    return 0;
  });
  started.await();
  Latch cancelling;
  Async<Unit> canceller = async([&] {
    cancelling.signal();
    uninterruptibleCancel(task);
  });
  cancelling.await();
  // Once the handler runs, the cancellation has reached the task, and the canceller can only be
  // waiting for the task to end.
  inHandler.await();
  // The throw to the canceller waits until its cancellation is done.
  Async<Unit> killer = async([&] { platform::killThread(canceller.asyncThreadId); });
  platform::threadDelay(20000);  // gives a faulty cancellation the chance to be cut short
  EXPECT_FALSE(poll(canceller).has_value());
  release.signal();
  // The killer ends only after its exception was accepted. The next line therefore uses poll,
  // which does not wait: a missing outcome would show that the canceller was cut short while its
  // task still ran.
  static_cast<void>(wait(killer));
  EXPECT_TRUE(poll(task).has_value());
  EXPECT_TRUE(isCancel(waitCatch(task).leftValue()));
}

TEST(CancellingWaits, EveryTaskHasEndedWhenTheyReturnOrRaise) {
  {
    Blocked other;
    Async<int> done = async([] { return 1; });
    // The blocked task cannot end by itself, so the winner is certain although it stands second in
    // the list.
    auto [h, r] = waitAnyCancel(std::vector{other.task, done});
    EXPECT_EQ(h, done);
    EXPECT_EQ(r, 1);
    // poll does not wait, so a value here proves that the loser had ended before waitAnyCancel
    // returned.
    EXPECT_TRUE(poll(other.task).has_value());
  }
  {
    Blocked other;
    Async<int> bad = async([]() -> int { throw Failure(6); });
    // The failure reaches the caller as Failure itself, and the loser is cancelled on this path
    // too.
    EXPECT_THROW(static_cast<void>(waitEitherCancel(other.task, bad)), Failure);
    EXPECT_TRUE(isCancel(waitCatch(other.task).leftValue()));
  }
  {
    Blocked other;
    Async<int> bad = async([]() -> int { throw Failure(6); });
    auto r = waitEitherCatchCancel(other.task, bad);
    ASSERT_TRUE(r.isRight());
    // Two levels: the outer right says which task ended first, the inner left holds the exception
    // it ended with.
    EXPECT_EQ(failureCode(r.rightValue().leftValue()), 6);
    EXPECT_TRUE(poll(other.task).has_value());
    auto [h, o] = waitAnyCatchCancel(std::vector{bad});
    EXPECT_EQ(h, bad);
    EXPECT_TRUE(o.isLeft());
  }
  // With no handle there is no task that could ever end, so the call raises an error instead of
  // blocking.
  EXPECT_THROW(static_cast<void>(waitAnyCancel(std::vector<Async<int>>{})), platform::ErrorCall);
  EXPECT_THROW(static_cast<void>(waitAnyCatchCancel(std::vector<Async<int>>{})), platform::ErrorCall);
}

TEST(Link, AFailurePassesToTheLinkingThread) {
  Latch linked, fail;
  Async<int> task = async([&]() -> int {
    fail.await();
    throw Failure(3);
  });
  Async<int> receiver = async([&]() -> int {
    // Called inside the receiver, since the exception goes to the thread that calls link; called
    // outside, it would strike the test thread.
    link(task);
    // Signalled after link, so the task fails only when the link is in place.
    linked.signal();
    return blockForever();
  });
  linked.await();
  fail.signal();
  Outcome<int> o = waitCatch(receiver);
  ASSERT_TRUE(o.isLeft());
  auto e = platform::fromException<ExceptionInLinkedThread>(o.leftValue());
  ASSERT_TRUE(e.has_value());
  // voidAsync drops the result type, which lets the handle carried by the exception be compared
  // with the task's own.
  EXPECT_EQ(e->task(), voidAsync(task));
  EXPECT_EQ(failureCode(e->exception()), 3);
  EXPECT_FALSE(isCancel(e->exception()));
}

TEST(Link, ARefusedExceptionIsNotPassedOn) {
  // The predicates record each decision, so the test knows the watcher has made it (the box
  // is captured by value: a watcher may still be leaving its put when the test ends).
  MVar<bool> decided;
  Blocked cancelled;
  Async<int> failed = async([]() -> int { throw Failure(1); });
  Async<int> receiver = async([&] {
    // Both predicates refuse, so nothing may interrupt the receiver before it returns 7.
    linkOnly(
        [decided](const SomeException& e) {
          const bool pass = !isCancel(e);
          decided.put(pass);
          return pass;
        },
        cancelled.task);
    linkOnly(
        [decided](const SomeException&) {
          decided.put(false);
          return false;
        },
        failed);
    return 7;
  });
  EXPECT_EQ(wait(receiver), 7);
  // This take can only get the failed task's decision, because the other task stays blocked until
  // the cancel below. It also empties the box for the second decision.
  EXPECT_FALSE(decided.take());  // the failed task, refused by its predicate
  cancel(cancelled.task);
  EXPECT_FALSE(decided.take());  // the cancelled task, refused by the default rule
}

TEST(Link, Link2PassesTheFirstFailureToTheOtherTask) {
  Latch fail;
  Blocked left;
  Async<int> right = async([&]() -> int {
    fail.await();
    throw Failure(4);
  });
  // Neither task can end before fail is signalled, and the left one never ends by itself. The
  // waitCatch below thus returns only if the right task's failure is passed across.
  link2(left.task, right);
  fail.signal();
  Outcome<int> o = waitCatch(left.task);
  auto e = platform::fromException<ExceptionInLinkedThread>(o.leftValue());
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->task(), voidAsync(right));
  EXPECT_EQ(failureCode(e->exception()), 4);
}

TEST(Link, Link2LooksOnlyAtTheFirstTaskToEnd) {
  MVar<int> decisions;
  Async<int> left = async([] { return 1; });
  Blocked rightTask;
  // The left task must have ended before the link is made, while the right one is still blocked;
  // this settles which of them ends first.
  static_cast<void>(wait(left));
  link2Only(
      [decisions](const SomeException&) {
        // The put leaves a trace of any call to the predicate, which the tryTake at the end would
        // find.
        decisions.put(1);
        return true;
      },
      left, rightTask.task);
  // The left task ended with a result: the watcher ends without calling the predicate, and a
  // later failure of the right task is not passed on.
  cancelWith(rightTask.task, Failure(2));
  EXPECT_EQ(failureCode(waitCatch(rightTask.task).leftValue()), 2);
  EXPECT_FALSE(decisions.tryTake().has_value());
}

TEST(Scoped, TheTaskIsCancelledWhenTheInnerActionReturns) {
  Latch started;
  auto [r, task] = withAsync(
      [&]() -> int {
        started.signal();
        return blockForever();
      },
      [&](const Async<int>& a) {
        // Without this wait the inner action could return before the task had begun, and the test
        // would not show a running task being cancelled.
        started.await();
        // The pair takes its own copy of the handle, so the outcome can still be polled after the
        // scope has closed.
        return std::pair(5, a);
      });
  EXPECT_EQ(r, 5);
  // Returned only after the outcome was stored.
  auto o = poll(task);
  ASSERT_TRUE(o.has_value());
  EXPECT_TRUE(isCancel(o->leftValue()));
}

TEST(Scoped, AnInnerExceptionPassesUnchangedAfterTheTaskHasEnded) {
  // Declared outside the scope because the throw discards whatever the inner action would have
  // returned, the handle included.
  std::optional<Async<int>> task;
  try {
    // Nothing waits for this task to start, so the cancellation may come at any moment. The final
    // check asks only that the task has ended.
    withAsync([] { return blockForever(); },
              [&](const Async<int>& a) -> int {
                task.emplace(a);
                throw Failure(8);
              });
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, 8);
  }
  ASSERT_TRUE(task.has_value());
  EXPECT_TRUE(poll(*task).has_value());
}

TEST(Scoped, AnEndedTaskAndAVoidInnerAction) {
  int ran = 0;
  withAsync([] { return 3; },
            [&](const Async<int>& a) {
              // The wait lets the task finish inside the scope, so the cancellation at the scope's
              // end finds nothing left to stop.
              ran = wait(a);
            });
  EXPECT_EQ(ran, 3);
  auto v = withAsyncOn(2, [] { return 1; }, [](const Async<int>& a) { return wait(a) + 1; });
  EXPECT_EQ(v, 2);
  auto b = withAsyncBound([] { return 1; }, [](const Async<int>& a) { return wait(a) + 2; });
  EXPECT_EQ(b, 3);
}

TEST(Scoped, MaskedUninterruptiblyBothSidesRunSoMasked) {
  auto [inner, task] = platform::uninterruptibleMask_([] {
    // The pair holds the inner action's own state first and the state seen by the task second.
    return withAsync([] { return platform::getMaskingState(); },
                     [](const Async<MaskingState>& a) { return std::pair(platform::getMaskingState(), wait(a)); });
  });
  EXPECT_EQ(inner, MaskingState::MaskedUninterruptible);
  EXPECT_EQ(task, MaskingState::MaskedUninterruptible);
  auto unmasked = platform::mask_([] {
    // The task starts masked because its caller is, yet unmask runs its argument fully unmasked
    // and does not merely restore the caller's state.
    return withAsyncWithUnmask([](platform::Restore unmask) { return unmask([] { return platform::getMaskingState(); }); },
                               [](const Async<MaskingState>& a) { return wait(a); });
  });
  EXPECT_EQ(unmasked, MaskingState::Unmasked);
  auto on = withAsyncOnWithUnmask(0, [](platform::Restore) { return 9; }, [](const Async<int>& a) { return wait(a); });
  EXPECT_EQ(on, 9);
}
