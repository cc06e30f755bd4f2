// Transactions as values built of a million steps: chains of any association (a user's own
// recursion through bind, a chain built left-nested in a loop), the combinators' loops,
// orElse and catchSTM inside and around long chains, an exception or a retry that leaves
// through a million frames, a long transaction that retries, is woken and runs again, and
// the freeing of a long chain that never ran. Each runs on the thread's own stack.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>

#include "depth_support.hpp"
#include "thread_support.hpp"

namespace {
using namespace platform;

constexpr long kSteps = depth_test::kDeep;

STM<void> addTo(const TVar<long>& v, long d) {
  return modifyTVar(v, [d](long x) { return x + d; });
}

// `step` run n times, each one after the last one's value, as a user writes it: a
// recursion through bind that returns at once and leaves the rest to the run.
STM<void> repeatRight(long n, const STM<void>& step) {
  if (n == 0) return STM<void>::pure();
  return step.bind([n, step] { return repeatRight(n - 1, step); });
}
// The same chain built left-nested in a loop: ((start >> step) >> step) >> …
STM<void> repeatLeft(long n, const STM<void>& step, STM<void> start = STM<void>::pure()) {
  STM<void> m = std::move(start);
  for (long i = 0; i < n; ++i) m = m.then(step);
  return m;
}

// A row: a transaction over two variables, run once; its value and the variables after the
// commit must be as given.
struct Row {
  const char* name;
  std::function<STM<long>(const TVar<long>& v, const TVar<long>& w)> make;
  long value, v, w;
};

std::vector<long> ones(long n) { return std::vector<long>(static_cast<std::size_t>(n), 1L); }

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"RightNestedUserRecursion",
       [](auto& v, auto&) { return repeatRight(kSteps, addTo(v, 1)).then(readTVar(v)); }, kSteps, kSteps, 0},
      {"LeftNestedThenChain", [](auto& v, auto&) { return repeatLeft(kSteps, addTo(v, 1)).then(readTVar(v)); },
       kSteps, kSteps, 0},
      {"LeftNestedBindChainThreadsAValue",
       [](auto& v, auto&) {
         STM<long> m = readTVar(v);
         for (long i = 0; i < kSteps; ++i) m = m.bind([](long x) { return STM<long>::pure(x + 1); });
         return m;
       },
       kSteps, 0, 0},
      {"LeftNestedFmapChain",
       [](auto& v, auto&) {
         STM<long> m = readTVar(v);
         for (long i = 0; i < kSteps; ++i) m = m.fmap([](long x) { return x + 2; });
         return m;
       },
       2 * kSteps, 0, 0},
      {"LeftNestedThenLAndLiftA2",
       [](auto& v, auto&) {
         STM<long> m = STM<long>::pure(0);
         for (long i = 0; i < kSteps; ++i)
           m = i % 2 ? thenL(m, addTo(v, 1)) : liftA2([](long a, long b) { return a + b; }, m, readTVar(v));
         return m;
       },
       // liftA2 at even i adds v, which is i/2 then.
       (kSteps / 2) * (kSteps / 2 - 1) / 2, kSteps / 2, 0},
      {"MapMUnderscore",
       [](auto& v, auto&) {
         return mapM_<STMTag>([v](long x) { return addTo(v, x); }, ones(kSteps)).then(readTVar(v));
       },
       kSteps, kSteps, 0},
      {"ReplicateMUnderscoreAsSequenceOfOneValue",
       [](auto& v, auto&) {
         return sequence_<STMTag>(std::vector<STM<void>>(kSteps, addTo(v, 1))).then(readTVar(v));
       },
       kSteps, kSteps, 0},
      {"ZipWithMUnderscoreOverIndices",
       [](auto& v, auto& w) {
         std::vector<long> is(static_cast<std::size_t>(kSteps));
         std::iota(is.begin(), is.end(), 0L);
         return forM_<STMTag>(is, [v, w](long i) { return addTo(i % 2 ? v : w, 1); }).then(readTVar(v));
       },
       kSteps / 2, kSteps / 2, kSteps / 2},
      {"MapMGathersInOrder",
       [](auto& v, auto&) {
         return mapM<STMTag>(
                    [v](long x) { return addTo(v, x).then(readTVar(v)); }, ones(kSteps))
             .fmap([](const std::vector<long>& seen) {
               for (std::size_t i = 0; i < seen.size(); ++i)
                 if (seen[i] != static_cast<long>(i) + 1) return -1L;
               return static_cast<long>(seen.size());
             });
       },
       kSteps, kSteps, 0},
      {"FoldMThreadsTheAccumulator",
       [](auto& v, auto&) {
         return foldM<STMTag>([v](long acc, long x) { return addTo(v, x).then(STM<long>::pure(acc + 2 * x)); }, 0L,
                              ones(kSteps));
       },
       2 * kSteps, kSteps, 0},
      // Each step's left side writes w and retries: rolled back, the right side counts.
      {"OrElseAtEveryStepOfALongChain",
       [](auto& v, auto& w) {
         STM<void> step = orElse(writeTVar(w, 99L).then(retry<void>()), addTo(v, 1));
         return repeatRight(kSteps, step).then(readTVar(w));
       },
       0, kSteps, 0},
      // Each step's body writes w and throws: rolled back, the handler counts.
      {"CatchSTMAtEveryStepOfALongChain",
       [](auto& v, auto& w) {
         STM<void> step = catchSTM<ErrorCall>(writeTVar(w, 99L).then(throwSTM<void>(ErrorCall(U"step"))),
                                              [v](const ErrorCall&) { return addTo(v, 1); });
         return repeatLeft(kSteps, step).then(readTVar(w));
       },
       0, kSteps, 0},
      // A million writes, then a retry: all of them rolled back, the right side runs.
      {"LongChainInsideOrElseThatRetries",
       [](auto& v, auto& w) {
         return orElse(repeatRight(kSteps, addTo(v, 1)).then(retry<long>()), addTo(w, 1).then(readTVar(v)));
       },
       0, 0, 1},
      // A million writes, then an exception: rolled back, the handler sees it.
      {"LongChainInsideCatchSTMThatThrows",
       [](auto& v, auto& w) {
         return catchSTM<ErrorCall>(repeatLeft(kSteps, addTo(v, 1)).then(throwSTM<long>(ErrorCall(U"deep"))),
                                    [w](const ErrorCall& e) {
                                      return addTo(w, static_cast<long>(e.message().size())).then(readTVar(w));
                                    });
       },
       4, 0, 4},
      // orElse(orElse(…orElse(retry, retry)…, retry), pure): a million scopes deep.
      {"OrElseNestedAMillionDeep",
       [](auto& v, auto&) {
         STM<long> m = addTo(v, 1).then(retry<long>());
         for (long i = 0; i < kSteps; ++i) m = orElse(m, addTo(v, 1).then(retry<long>()));
         return orElse(m, readTVar(v));
       },
       0, 0, 0},
      // catchSTM(catchSTM(…throw…, rethrow), rethrow), caught at the top with the first
      // exception's message.
      {"CatchSTMNestedAMillionDeepRethrowing",
       [](auto& v, auto&) {
         STM<long> m = addTo(v, 1).then(throwSTM<long>(ErrorCall(U"innermost")));
         for (long i = 0; i < kSteps; ++i)
           m = catchSTM<ErrorCall>(addTo(v, 1).then(m), [](const ErrorCall& e) { return throwSTM<long>(e); });
         return catchSTM<ErrorCall>(
             m, [](const ErrorCall& e) { return STM<long>::pure(static_cast<long>(e.message().size())); });
       },
       9, 0, 0},
  };
  return table;
}

class LongTransaction : public ::testing::TestWithParam<Row> {};

TEST_P(LongTransaction, RunsOnTheThreadsStackWithItsEffectsAndValue) {
  const Row& row = GetParam();
  TVar<long> v = newTVarIO(0L), w = newTVarIO(0L);
  STM<long> m = row.make(v, w);
  EXPECT_EQ(atomically(m), row.value);
  EXPECT_EQ(readTVarIO(v), row.v);
  EXPECT_EQ(readTVarIO(w), row.w);
}

INSTANTIATE_TEST_SUITE_P(StackSafeSTM, LongTransaction, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// A value runs afresh every time: the loops make their state at each run, so a second run
// repeats the effects exactly once more.
TEST(StackSafeSTM, ALongValueRunsAgainFromTheStart) {
  TVar<long> v = newTVarIO(0L);
  STM<Unit> loop = mapM_<STMTag>([v](long x) { return addTo(v, x); }, ones(kSteps));
  STM<void> chain = repeatLeft(kSteps, addTo(v, 1));
  atomically(loop.then(chain));
  atomically(loop.then(chain));
  EXPECT_EQ(readTVarIO(v), 4 * kSteps);
}

// An exception raised after a million steps leaves through all of their frames; the
// transaction's writes are discarded. The steps loop forever until the exception.
TEST(StackSafeSTM, ForeverLeftByAnExceptionDiscardsItsWrites) {
  TVar<long> v = newTVarIO(0L);
  std::function<STM<void>()> forever = [&] {
    return addTo(v, 1).then(readTVar(v)).bind([&](long n) {
      if (n == kSteps) return throwSTM<void>(ErrorCall(U"enough"));
      return forever();
    });
  };
  EXPECT_THROW(atomically(forever()), ErrorCall);
  EXPECT_EQ(readTVarIO(v), 0);
  // And left-nested: the first step throws with a million continuations pending.
  EXPECT_THROW(atomically(repeatLeft(kSteps, addTo(v, 1), throwSTM<void>(ErrorCall(U"first")))), ErrorCall);
  EXPECT_EQ(readTVarIO(v), 0);
}

// A transaction of a million steps that ends in a retry blocks; a commit to the variable it
// read wakes it, and it runs again from the start: its count is one run's, not two.
TEST(StackSafeSTM, ALongChainThatRetriesIsWokenAndRunsAgain) {
  TVar<long> v = newTVarIO(0L), gate = newTVarIO(0L);
  STM<long> m = repeatRight(kSteps, addTo(v, 1)).then(readTVar(gate)).bind([v](long g) {
    if (g == 0) return retry<long>();
    return readTVar(v);
  });
  std::promise<long> result;
  threadtest::Joiner j;
  j.fork([&] { result.set_value(atomically(m)); });
  threadtest::spinUntil([&] { return detail::retryWaiterCount(gate) == 1; });
  EXPECT_EQ(readTVarIO(v), 0);
  atomically(writeTVar(gate, 1L));
  EXPECT_EQ(result.get_future().get(), kSteps);
  j.joinAll();
  EXPECT_EQ(readTVarIO(v), kSteps);
}

// One long value run by several threads at once: each run keeps its own state (the loop's
// accumulator, the frames), so every thread gets the whole sum.
TEST(StackSafeSTM, ALongValueRunsOnSeveralThreadsAtOnce) {
  TVar<long> r = newTVarIO(3L);
  const STM<long> m = foldM<STMTag>([r](long acc, long) { return readTVar(r).fmap([acc](long x) { return acc + x; }); },
                                    0L, ones(kSteps))
                          .bind([r](long sum) { return readTVar(r).fmap([sum](long x) { return sum + x; }); });
  constexpr int kThreads = 4;
  std::vector<std::promise<long>> results(kThreads);
  threadtest::Joiner j;
  for (auto& p : results) j.fork([&m, &p] { p.set_value(atomically(m)); });
  for (auto& p : results) EXPECT_EQ(p.get_future().get(), 3 * kSteps + 3);
  j.joinAll();
}

// Chains that never run are freed with a loop, whatever their association.
TEST(StackSafeSTM, DroppingALongUnrunChainIsIterative) {
  TVar<long> v = newTVarIO(0L);
  {
    STM<void> left = repeatLeft(kSteps, addTo(v, 1));
    STM<void> nested = addTo(v, 1);
    for (long i = 0; i < kSteps; ++i) nested = addTo(v, 1).then(nested);
    STM<long> scopes = readTVar(v);
    for (long i = 0; i < kSteps; ++i) scopes = orElse(scopes, readTVar(v));
  }
  EXPECT_EQ(readTVarIO(v), 0);
}

}  // namespace
