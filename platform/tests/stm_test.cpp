#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Concurrent/Thread.hpp>

#include "thread_support.hpp"

using namespace platform;
using threadtest::Joiner;

namespace {

TEST(STM, ReadsSeeTheTransactionsOwnWritesAndCommitTogether) {
  TVar<int> a = newTVarIO(1), b = newTVarIO(2);
  int seen = atomically([&](Transaction& tx) {
    tx.write(a, tx.read(a) + 10);
    tx.modify(b, [](int x) { return x * 3; });
    return tx.read(a) + tx.read(b);
  });
  EXPECT_EQ(seen, 17);
  EXPECT_EQ(readTVarIO(a), 11);
  EXPECT_EQ(readTVarIO(b), 6);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
}

TEST(STM, ComputationValuesComposeWithPureBindAndFmap) {
  TVar<int> v = newTVarIO(4);
  STM<int> m = readTVar(v)
                   .bind([v](int x) { return writeTVar(v, x + 1); })
                   .then(readTVar(v))
                   .fmap([](int x) { return x * 10; });
  EXPECT_EQ(atomically(m), 50);
  EXPECT_EQ(atomically(m), 60);  // a value runs afresh every time
  EXPECT_EQ(atomically(STM<int>::pure(7)), 7);
  atomically(STM<void>::pure().then(modifyTVar(v, [](int x) { return -x; })));
  EXPECT_EQ(readTVarIO(v), -6);
  TVar<std::string> made = atomically(newTVar(std::string("fresh")));
  EXPECT_EQ(readTVarIO(made), "fresh");
}

TEST(STM, OrElseRollsBackTheLeftSideWhenItRetries) {
  TVar<int> v = newTVarIO(0), w = newTVarIO(0);
  int r = atomically([&](Transaction& tx) {
    return tx.orElse(
        [&](Transaction& t) {
          t.write(v, 99);
          t.write(w, 99);
          t.retry();
          return 1;
        },
        [&](Transaction& t) { return t.read(v) + t.read(w) + 2; });
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(readTVarIO(v), 0);
  EXPECT_EQ(readTVarIO(w), 0);

  // A write made before the alternative survives; one made inside the left side does not.
  atomically([&](Transaction& tx) {
    tx.write(v, 1);
    tx.orElse([&](Transaction& t) { t.write(v, 2); t.retry(); }, [](Transaction&) {});
  });
  EXPECT_EQ(readTVarIO(v), 1);

  // The value form, and a left side that succeeds.
  EXPECT_EQ(atomically(orElse(retry<int>(), STM<int>::pure(5))), 5);
  EXPECT_EQ(atomically(orElse(STM<int>::pure(4), STM<int>::pure(5))), 4);
}

TEST(STM, ThrowDiscardsWritesAndCatchRollsBackOnlyTheBody) {
  TVar<int> v = newTVarIO(0);
  EXPECT_THROW(atomically([&](Transaction& tx) {
                 tx.write(v, 1);
                 tx.throwSTM(ErrorCall(U"stop"));
               }),
               ErrorCall);
  EXPECT_EQ(readTVarIO(v), 0);

  String message = atomically([&](Transaction& tx) {
    tx.write(v, 1);
    return tx.catchSTM<ErrorCall>(
        [&](Transaction& t) -> String {
          t.write(v, 2);
          t.throwSTM(ErrorCall(U"inner"));
        },
        [&](const ErrorCall& e, Transaction& t) { return e.message() + ascii(std::to_string(t.read(v))); });
  });
  EXPECT_EQ(message, U"inner1");
  EXPECT_EQ(readTVarIO(v), 1);

  // Another type passes through the handler.
  EXPECT_THROW(atomically(catchSTM<ArithException>(throwSTM<int>(ErrorCall(U"x")),
                                                   [](const ArithException&) { return STM<int>::pure(0); })),
               ErrorCall);
  // SomeException catches everything; retry is no exception and passes through.
  EXPECT_EQ(atomically(catchSTM<SomeException>(throwSTM<int>(ErrorCall(U"x")),
                                               [](const SomeException&) { return STM<int>::pure(3); })),
            3);
  EXPECT_EQ(atomically(orElse(catchSTM<SomeException>(retry<int>(), [](const SomeException&) { return STM<int>::pure(1); }),
                              STM<int>::pure(2))),
            2);
}

// Transactions over many variables, inline and boxed side by side: past the log's own room
// (it grows) and past the point where lookups go through an index, and small again after.
TEST(STM, WideTransactionsSeeTheirOwnWritesAndRollBackWhole) {
  for (int n : {3, 15, 16, 17, 40, 200, 5}) {
    SCOPED_TRACE(n);
    std::vector<TVar<int>> ints;
    std::vector<TVar<std::string>> strings;
    for (int i = 0; i < n; ++i) {
      ints.push_back(newTVarIO(i));
      strings.push_back(newTVarIO(std::to_string(i)));
    }
    // The left side writes everything and retries: none of it may survive, while the
    // writes made before it (to the first variables) do.
    int total = atomically([&](Transaction& tx) {
      tx.write(ints[0], 1000);
      tx.write(strings[0], std::string("first"));
      tx.orElse(
          [&](Transaction& t) {
            for (int i = 0; i < n; ++i) {
              t.write(ints[i], -1);
              t.write(strings[i], std::string("lost"));
            }
            t.retry();
          },
          [](Transaction&) {});
      int sum = 0;
      for (int i = 0; i < n; ++i) {
        tx.modify(ints[i], [](int x) { return x + 1; });
        tx.write(strings[i], tx.read(strings[i]) + "+");
        sum += tx.read(ints[i]);
      }
      return sum;
    });
    EXPECT_EQ(total, 1001 + n * (n - 1) / 2 + (n - 1));
    EXPECT_EQ(readTVarIO(ints[0]), 1001);
    EXPECT_EQ(readTVarIO(strings[0]), "first+");
    EXPECT_EQ(readTVarIO(ints[n - 1]), n);
    EXPECT_EQ(readTVarIO(strings[n - 1]), std::to_string(n - 1) + "+");
  }
}

TEST(STM, NestedAtomicallyIsAnError) {
  TVar<int> v = newTVarIO(0);
  EXPECT_THROW(atomically([&](Transaction&) { atomically([&](Transaction& t) { t.write(v, 1); }); }),
               NestedAtomically);
  EXPECT_EQ(readTVarIO(v), 0);
}

// The waiting transaction counts its runs; it must run once to block, never again for a
// commit to a variable it did not read, and once more for the commit that releases it.
TEST(STM, RetryWakesOnACommitToAVariableItReadAndNotToOthers) {
  TVar<int> watched = newTVarIO(0), other = newTVarIO(0);
  std::atomic<int> runs{0};
  std::promise<int> result;
  Joiner j;
  j.fork([&] {
    result.set_value(atomically([&](Transaction& tx) {
      ++runs;
      int x = tx.read(watched);
      if (x == 0) tx.retry();
      return x;
    }));
  });
  threadtest::spinUntil([&] { return detail::retryWaiterCount(watched) == 1; });
  atomically([&](Transaction& tx) { tx.write(other, 1); });
  EXPECT_EQ(detail::retryWaiterCount(watched), 1u);
  EXPECT_EQ(runs.load(), 1);
  atomically([&](Transaction& tx) { tx.write(watched, 5); });
  EXPECT_EQ(result.get_future().get(), 5);
  j.joinAll();
  EXPECT_EQ(runs.load(), 2);
}

TEST(STM, RetryInsideOrElseWaitsOnTheVariablesOfBothSides) {
  TVar<int> left = newTVarIO(0), right = newTVarIO(0);
  std::promise<int> result;
  Joiner j;
  j.fork([&] {
    result.set_value(atomically([&](Transaction& tx) {
      return tx.orElse(
          [&](Transaction& t) {
            if (t.read(left) == 0) t.retry();
            return 1;
          },
          [&](Transaction& t) {
            if (t.read(right) == 0) t.retry();
            return 2;
          });
    }));
  });
  threadtest::spinUntil([&] { return detail::retryWaiterCount(right) == 1; });
  EXPECT_EQ(detail::retryWaiterCount(left), 1u);
  atomically([&](Transaction& tx) { tx.write(right, 1); });
  EXPECT_EQ(result.get_future().get(), 2);
  j.joinAll();
  EXPECT_EQ(detail::retryWaiterCount(left), 0u);
}

// Writers keep a + b == 0 at every commit; readers would see a broken sum if a run of a
// transaction could observe half of another commit.
TEST(STM, SixteenThreadsLoseNoUpdateAndNeverSeeAHalfCommit) {
  TVar<long> a = newTVarIO(0L), b = newTVarIO(0L), count = newTVarIO(0L);
  constexpr int threads = 16, each = 300;
  std::atomic<int> broken{0};
  Joiner j;
  for (int t = 0; t < threads; ++t) {
    j.fork([&, t] {
      for (int i = 0; i < each; ++i) {
        if (t % 4 == 0) {
          atomically([&](Transaction& tx) {
            if (tx.read(a) + tx.read(b) != 0) ++broken;
          });
        }
        atomically([&](Transaction& tx) {
          tx.write(a, tx.read(a) + 1);
          tx.write(b, tx.read(b) - 1);
          tx.modify(count, [](long c) { return c + 1; });
        });
      }
    });
  }
  j.joinAll();
  EXPECT_EQ(broken.load(), 0);
  EXPECT_EQ(readTVarIO(count), long{threads} * each);
  EXPECT_EQ(readTVarIO(a), long{threads} * each);
  EXPECT_EQ(readTVarIO(b), -long{threads} * each);
}

TEST(STM, RegisterDelayBecomesTrue) {
  TVar<bool> done = registerDelay(1000);
  atomically([&](Transaction& tx) {
    if (!tx.read(done)) tx.retry();
  });
  EXPECT_TRUE(readTVarIO(done));
}

}  // namespace
