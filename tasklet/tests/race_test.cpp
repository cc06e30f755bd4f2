// Racing and concurrent combination, and the concurrent applicative wrappers.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "support.hpp"

using namespace tasklet;
using namespace tasklet_test;

TEST(Race, TheFirstResultWinsAndTheOtherChildIsCancelledFirst) {
  Sleeper right;
  Either<int, int> r = race(
      [&] {
        // The left child wins only once the right one is running. Otherwise the right child could
        // be cancelled before its action began and leave no mark in its box.
        right.started.await();
        return 1;
      },
      right);
  EXPECT_EQ(r.leftValue(), 1);
  // race returned only after the right child's report, so its cancellation has run.
  EXPECT_TRUE(right.cancelled.box.tryTake().has_value());
  Sleeper left;
  EXPECT_EQ(race(left,
                 [&] {
                   left.started.await();
                   return std::string("b");
                 })
                .rightValue(),
            "b");
  EXPECT_TRUE(left.cancelled.box.tryTake().has_value());
  // Only the return is checked: the left child ends at once, and the sleeper would block for good
  // if it were not cancelled.
  race_([] {}, Sleeper{});
}

TEST(Race, AFirstFailureIsRaisedAndTheOtherReportDrained) {
  Sleeper second;
  try {
    race(
        [&]() -> int {
          second.started.await();
          throw Failure(1);
        },
        [&]() -> int {
          // Blocks until the cancellation arrives. Whatever this child ends with afterwards, the
          // caller must see code 1, the failure that was reported first.
          second();
          throw Failure(2);
        });
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, 1);
  }
  // The second child was cancelled while it waited, and its report drained.
  EXPECT_TRUE(second.cancelled.box.tryTake().has_value());
}

TEST(Race, AChildThatIgnoresTheCancellationDelaysTheReturn) {
  // Atomic because the left child's thread writes it and the test thread reads it.
  std::atomic<bool> leftDone{false};
  Latch leftStarted;
  Either<Unit, int> r = race(
      [&] {
        try {
          // Inside the try, so the cancellation that follows the right child's result cannot
          // arrive where nothing catches it.
          leftStarted.signal();
          blockForever();
        } catch (const AsyncCancelled&) {
          leftDone = true;  // swallows the cancellation and ends normally
        }
      },
      [&] {
        leftStarted.await();
        return 2;
      });
  EXPECT_EQ(r.rightValue(), 2);
  // A race that returned on the first result, without waiting for the cancelled child, could find
  // this still false.
  EXPECT_TRUE(leftDone.load());
}

TEST(Concurrently, BothResultsInPositionWhateverOrderTheyFinish) {
  Latch leftGo;
  auto p = concurrently(
      [&] {
        // The left child needs the right one to run beside it. Run one after the other, left
        // first, the pair would never finish.
        leftGo.await();
        return 1;
      },
      [&] {
        leftGo.signal();
        return std::string("two");
      });
  EXPECT_EQ(p, std::pair(1, std::string("two")));
  concurrently_([] {}, [] {});
}

TEST(Concurrently, ARightFailureCancelsTheRunningLeftChild) {
  Sleeper left;
  try {
    concurrently(left, [&]() -> int {
      // The left child is surely running when the right one fails, and it never ends by itself, so
      // concurrently can return only by cancelling it.
      left.started.await();
      throw Failure(3);
    });
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, 3);
  }
  EXPECT_TRUE(left.cancelled.box.tryTake().has_value());
  EXPECT_THROW(concurrently_([]() { throw Failure(1); }, [] {}), Failure);
}

TEST(Concurrently, AThrowToTheCallerCancelsBothChildrenBeforeItPropagates) {
  Sleeper left, right;
  Latch running;
  Async<std::pair<int, int>> caller = async([&] {
    return concurrently(left, [&] {
      // Waiting for the left child first means that running, once signalled, vouches for both
      // threads.
      left.started.await();
      running.signal();
      return right();
    });
  });
  running.await();
  // Needed besides running, which is signalled just before right() is entered; only now are both
  // sleepers inside their actions.
  right.started.await();
  cancel(caller);
  // The caller's outcome is stored after concurrently has dealt with its children, so the two
  // boxes can be read below without waiting.
  EXPECT_TRUE(isCancel(waitCatch(caller).leftValue()));
  EXPECT_TRUE(left.cancelled.box.tryTake().has_value());
  EXPECT_TRUE(right.cancelled.box.tryTake().has_value());
}

TEST(ConcurrentlyE, AFailureValueEndsTheCombination) {
  using E = Either<std::string, int>;
  Sleeper right;
  auto r = concurrentlyE(
      [&]() {
        right.started.await();
        // An ordinary return, not a throw: the left value alone must stop the other side, which
        // would otherwise block for good.
        return E::left("bad");
      },
                         [&]() -> E {
                           right();
                           return E::right(0);
                         });
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.leftValue(), "bad");
  EXPECT_TRUE(right.cancelled.box.tryTake().has_value());
  auto both = concurrentlyE([] { return E::right(1); },
                            [] { return Either<std::string, char>::right('c'); });
  EXPECT_EQ(both.rightValue(), std::pair(1, 'c'));
  // A thrown exception is not turned into a left value; it is raised to the caller as with
  // concurrently.
  EXPECT_THROW(concurrentlyE([]() -> E { throw Failure(1); }, [] { return E::right(1); }), Failure);
}

// ---- The wrappers ----

TEST(ConcurrentlyWrapper, ApplicativeOperationsRunBothSides) {
  using platform::Applicative;
  using Tag = ConcurrentlyTag;
  Latch go;
  Concurrently<int> a([&] {
    // The first operand waits for the second, so liftA2 must run both at once. The result 2 * 10 +
    // 3 = 23 also shows that the arguments keep their positions.
    go.await();
    return 2;
  });
  Concurrently<int> b([&] {
    go.signal();
    return 3;
  });
  EXPECT_EQ(runConcurrently(Applicative<Tag>::liftA2([](int x, int y) { return x * 10 + y; }, a, b)), 23);
  Concurrently<std::function<int(int)>> f([] { return std::function<int(int)>([](int x) { return x + 1; }); });
  EXPECT_EQ(runConcurrently(Applicative<Tag>::ap(f, Applicative<Tag>::pure(4))), 5);
  EXPECT_EQ(runConcurrently(Applicative<Tag>::thenR(Applicative<Tag>::pure(1), Applicative<Tag>::pure('x'))), 'x');
  EXPECT_EQ(runConcurrently(Applicative<Tag>::thenL(Applicative<Tag>::pure(1), Applicative<Tag>::pure('x'))), 1);
  EXPECT_EQ(runConcurrently(platform::fmap([](int x) { return x * 2; }, Applicative<Tag>::pure(21))), 42);
}

TEST(ConcurrentlyWrapper, EmptyLosesEveryRace) {
  using Alt = platform::Alternative<ConcurrentlyTag>;
  auto five = platform::Applicative<ConcurrentlyTag>::pure(5);
  // Tried on both sides, since empty must neither win from the left nor hold up the return from
  // the right.
  EXPECT_EQ(runConcurrently(Alt::alt(Alt::empty<int>(), five)), 5);
  EXPECT_EQ(runConcurrently(Alt::alt(five, Alt::empty<int>())), 5);
}

// Asks whether some can be called on a T at all, which lets the test below check a refusal at
// compile time instead of failing to build.
template <class T>
concept HasSome = requires(const T& v) { platform::Alternative<platform::tagOf<T>>::some(v); };

// `many` races `some` against the empty list, `some` runs the action beside `many`: an
// action that never finishes leaves `many` with the empty list (every level it started is
// cancelled), and a finished action gives `some` at least its own result, every element
// being that action's result however many levels won their races.
TEST(ConcurrentlyWrapper, SomeAndManyAreTheClassDefaults) {
  using V = std::vector<int>;
  Concurrently<int> never([] { return blockForever(); });
  EXPECT_EQ(runConcurrently(platform::many(never)), V{});
  Concurrently<int> five([] { return 5; });
  // How many levels win their races varies from run to run. The rounds repeat the check, which
  // demands no fixed length: some is never empty, many may be, and each element is 5.
  for (int round = 0; round < 20; ++round) {
    V some = runConcurrently(platform::some(five));
    ASSERT_FALSE(some.empty());
    for (int x : some) EXPECT_EQ(x, 5);
    for (int x : runConcurrently(platform::many(five))) EXPECT_EQ(x, 5);
  }
  static_assert(!HasSome<std::optional<int>> && HasSome<Concurrently<int>>,
                "computations built at once have no recursive defaults");
}

TEST(ConcurrentlyWrapper, MonoidCombinesLeftFirstAndMemptyStartsNothing) {
  using V = std::vector<int>;
  using M = platform::Monoid<Concurrently<V>>;
  // n is captured by value because the action runs after this call has returned.
  auto one = [](int n) { return Concurrently<V>([n] { return V{n}; }); };
  // An empty list yields the neutral element, an action whose result is the empty vector.
  EXPECT_EQ(runConcurrently(M::mconcat({})), V{});
  // The pieces run concurrently, but they are joined in list order and not in the order they
  // finish.
  EXPECT_EQ(runConcurrently(M::mconcat({one(1), one(2), one(3)})), (V{1, 2, 3}));
  EXPECT_EQ(runConcurrently(platform::Semigroup<Concurrently<V>>::stimes(3, one(7))), (V{7, 7, 7}));
}

TEST(ConcurrentlyEWrapper, TheFirstFailureValueWins) {
  using E = ConcurrentlyE<std::string, int>;
  using App = platform::Applicative<ConcurrentlyETag<std::string>>;
  Sleeper other;
  E bad([] { return Either<std::string, int>::left("e"); });
  // Has no result while it waits in other(), so only the other operand can decide the combination.
  E slow([&] { return Either<std::string, int>::right(other()); });
  E badLater([&] {
    other.started.await();
    return Either<std::string, int>::left("e");
  });
  // The failing side is the right operand, so its value must end the combination while the left
  // operand is still blocked.
  auto r = runConcurrentlyE(App::liftA2([](int x, int y) { return x + y; }, slow, badLater));
  EXPECT_EQ(r.leftValue(), "e");
  EXPECT_TRUE(other.cancelled.box.tryTake().has_value());
  auto ok = runConcurrentlyE(App::liftA2([](int x, int y) { return x + y; }, App::pure(1), App::pure(2)));
  EXPECT_EQ(ok.rightValue(), 3);
  // bad holds a left value, so only the first function applies, and the text "e" becomes its size,
  // 1.
  auto mapped = runConcurrentlyE(platform::bimap([](const std::string& s) { return s.size(); },
                                                 [](int x) { return x * 2; }, bad));
  EXPECT_EQ(mapped.leftValue(), 1u);
  auto second = runConcurrentlyE(platform::second([](int x) { return x * 2; }, App::pure(4)));
  EXPECT_EQ(second.rightValue(), 8);
  using V = std::vector<int>;
  using ME = platform::Monoid<ConcurrentlyE<std::string, V>>;
  auto v = [](int n) { return ConcurrentlyE<std::string, V>([n] { return Either<std::string, V>::right(V{n}); }); };
  EXPECT_EQ(runConcurrentlyE(ME::mconcat({v(1), v(2)})).rightValue(), (V{1, 2}));
}

TEST(Traversals, MapConcurrentlyKeepsTheContainersOrder) {
  // Element i finishes only after element i + 1, so the last finishes first.
  constexpr int n = 6;
  std::vector<Latch> done(n);
  std::vector<int> xs{0, 1, 2, 3, 4, 5};
  auto out = mapConcurrently(
      [&](int i) {
        return [&, i] {
          // With n = 6, element 5 skips the wait and signals done[5], which frees element 4, and
          // so on down to element 0. Unless all six run at once, element 0 waits forever.
          if (i + 1 < n) done[static_cast<std::size_t>(i + 1)].await();
          done[static_cast<std::size_t>(i)].signal();
          return i * 10;
        };
      },
      xs);
  EXPECT_EQ(out, (std::vector<int>{0, 10, 20, 30, 40, 50}));
  EXPECT_EQ(forConcurrently(std::vector<int>{}, [](int) { return [] { return 1; }; }), std::vector<int>{});
  // An optional counts as a container of at most one element: 1 becomes 2 and the shape is kept.
  auto opt = mapConcurrently([](int x) { return [x] { return x + 1; }; }, std::optional<int>(1));
  EXPECT_EQ(opt, std::optional<int>(2));
}

TEST(Traversals, AFailingElementReachesTheCallerAfterTheOthersAreCancelled) {
  std::atomic<int> cancelled{0};
  // Holds one value at a time, so an element's put may have to wait for the failing element to
  // take the one before it.
  MVar<Unit> started;
  std::vector<int> xs{0, 1, 2, 3};
  auto body = [&](int i) {
    return [&, i] {
      if (i == 2) {
        // Three takes mean that the three other elements are all inside their try blocks, so each
        // of them will count its cancellation.
        for (int k = 0; k < 3; ++k) static_cast<void>(started.take());
        throw Failure(2);
      }
      try {
        started.put(Unit{});
        blockForever();
      } catch (const AsyncCancelled&) {
        ++cancelled;
        throw;
      }
    };
  };
  EXPECT_THROW(mapConcurrently_(body, xs), Failure);
  // Read at once after the exception, so 3 requires that every handler had run before the call
  // raised it.
  EXPECT_EQ(cancelled.load(), 3);
  std::atomic<int> sum{0};
  // Adds 0 + 1 + 2 + 3 = 6. Each action keeps its own copy of i, since the parameter is gone by
  // the time the action runs.
  forConcurrently_(xs, [&](int i) { return [&, i] { sum += i; }; });
  EXPECT_EQ(sum.load(), 6);
}

TEST(Traversals, ReplicateRunsTheActionCountTimes) {
  std::atomic<int> runs{0};
  // Returns the new count, so every run has a different result and a repeated or lost run would
  // show up.
  auto act = [&] { return ++runs; };
  EXPECT_TRUE(replicateConcurrently(0, act).empty());
  EXPECT_TRUE(replicateConcurrently(-2, act).empty());
  // Zero and negative counts alike must run nothing, which the check of runs below confirms.
  replicateConcurrently_(-1, act);
  EXPECT_EQ(runs.load(), 0);
  auto three = replicateConcurrently(3, act);
  ASSERT_EQ(three.size(), 3u);
  // The runs reach the counter in no fixed order, so the results are sorted before the comparison.
  std::sort(three.begin(), three.end());
  EXPECT_EQ(three, (std::vector<int>{1, 2, 3}));
  replicateConcurrently_(4, act);
  // Three runs from the call above and four from this one; the earlier calls added none.
  EXPECT_EQ(runs.load(), 7);
}

// A huge count starts levels one at a time: a failing action ends them all with its own
// exception (the results were once sized by the count first: std::length_error).
TEST(Traversals, AHugeReplicateCountEndsWithTheActionsException) {
  EXPECT_THROW(replicateConcurrently(std::numeric_limits<Int>::max(), []() -> int { throw Failure(2); }), Failure);
}

TEST(Concurrently, ChildrenRunInTheCallersMaskingState) {
  using platform::MaskingState;
  const MaskingState states[] = {MaskingState::Unmasked, MaskingState::MaskedInterruptible,
                                 MaskingState::MaskedUninterruptible};
  for (MaskingState s : states) {
    // The state is set around the whole call, so concurrently starts its children from a caller
    // that is in state s.
    auto [l, r] = platform::detail::withMaskingState(s, [] {
      return concurrently([] { return platform::getMaskingState(); }, [] { return platform::getMaskingState(); });
    });
    EXPECT_EQ(l, s);
    EXPECT_EQ(r, s);
    // Checks the helper by itself, so that the two comparisons above are known to be against the
    // caller's real state.
    EXPECT_EQ(platform::detail::withMaskingState(s, [] { return platform::getMaskingState(); }), s);
  }
}
