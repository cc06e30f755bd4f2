// The run loop under IO, ST and Program: chains of binds of any association run in constant
// stack, can run again, carry exceptions through their frames, and are freed by a loop.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/ST.hpp>
#include "depth_support.hpp"

namespace {
using namespace platform;

// Chain length for the deep tests, shared so that every computation type is tried at the same
// depth.
constexpr long kSteps = depth_test::kDeep;

// A computation type built on the run loop, with its pure and bind, and how to run it.
struct IOCase {
  template <class A>
  using M = IO<A>;
  using Tag = IOTag;
  // Gives the typed tests one way to run any of the types; the ST versions below forward to
  // unsafeRun instead of run.
  template <class A>
  static A run(const IO<A>& m) {
    return m.run();
  }
};
struct ProgramCase {
  template <class A>
  using M = Program<A>;
  using Tag = ProgramTag;
  template <class A>
  static A run(const Program<A>& m) {
    return m.run();
  }
};
struct STCase {
  // An empty type that only fills the state parameter of ST; no object of it is made.
  struct S {};
  template <class A>
  using M = ST<S, A>;
  using Tag = STTag<S>;
  template <class A>
  static A run(const ST<S, A>& m) {
    return m.unsafeRun();
  }
};
struct LazySTCase {
  struct S {};
  template <class A>
  using M = LazyST<S, A>;
  using Tag = LazySTTag<S>;
  template <class A>
  static A run(const LazyST<S, A>& m) {
    return m.unsafeRun();
  }
};

// Empty fixture: the typed tests below are compiled once for each type in Cases.
template <class C>
class RunLoopChains : public ::testing::Test {};
using Cases = ::testing::Types<IOCase, ProgramCase, STCase, LazySTCase>;
TYPED_TEST_SUITE(RunLoopChains, Cases);

// Returns acc + k for k of zero or more; a negative k would not reach the end. countDown(2, 0)
// binds to countDown(1, 1), then to countDown(0, 2), which is pure 2. The recursive call sits in
// the continuation, so each call builds just one bind and returns to the run loop.
template <class C>
typename C::template M<long> countDown(long k, long acc) {
  using T = typename C::Tag;
  if (k == 0) return Applicative<T>::pure(acc);
  return Monad<T>::bind(Applicative<T>::pure(k), [acc](long x) { return countDown<C>(x - 1, acc + 1); });
}

TYPED_TEST(RunLoopChains, AUsersRecursionThroughBindRunsInConstantStack) {
  using C = TypeParam;
  auto m = countDown<C>(kSteps, 0);
  EXPECT_EQ(C::run(m), kSteps);
}

TYPED_TEST(RunLoopChains, ALeftNestedChainRunsAndRunsAgain) {
  using C = TypeParam;
  using T = typename C::Tag;
  auto m = Applicative<T>::pure(0L);
  // The growing chain is always the first argument, so the run has to go down through kSteps binds
  // before it finds the first value.
  for (long i = 0; i < kSteps; ++i) m = Monad<T>::bind(std::move(m), [](long x) { return Applicative<T>::pure(x + 1); });
  EXPECT_EQ(C::run(m), kSteps);
  // The second run starts from 0 again; a run that used up the chain or kept its old result would
  // show here.
  EXPECT_EQ(C::run(m), kSteps);
}

TYPED_TEST(RunLoopChains, MapsThensAndPairsNestDeeply) {
  using C = TypeParam;
  using T = typename C::Tag;
  auto f = Applicative<T>::pure(0L);
  for (long i = 0; i < kSteps; ++i) f = Functor<T>::fmap([](long x) { return x + 1; }, std::move(f));
  EXPECT_EQ(C::run(f), kSteps);

  auto t = Applicative<T>::pure(std::string("end"));
  // This nests to the right: the action added last runs first, and "end" is reached after all the
  // others.
  for (long i = 0; i < kSteps; ++i) t = Monad<T>::then(Applicative<T>::pure(i), std::move(t));
  EXPECT_EQ(C::run(t), "end");

  auto l = Applicative<T>::pure(0L);
  for (long i = 0; i < kSteps; ++i)
    l = Applicative<T>::liftA2([](long a, long b) { return a + b; }, std::move(l), Applicative<T>::pure(1L));
  EXPECT_EQ(C::run(l), kSteps);
}

TYPED_TEST(RunLoopChains, AChainDroppedUnrunIsFreedByALoop) {
  using C = TypeParam;
  using T = typename C::Tag;
  auto m = Applicative<T>::pure(0L);
  for (long i = 0; i < kSteps; ++i) m = Monad<T>::bind(std::move(m), [](long x) { return Applicative<T>::pure(x + 1); });
  { auto gone = std::move(m); }
  // Getting here is the check. The chain is destroyed as gone leaves its block, and a destructor
  // calling itself once per bind would run out of stack.
  SUCCEED();
}

TEST(RunLoop, EffectsRunInOrderAtEveryRun) {
  std::vector<long> seen;
  IO<Unit> m = Applicative<IOTag>::pure(Unit{});
  // The index is copied into each action while seen is shared by reference, so every run appends
  // to the same vector.
  for (long i = 0; i < 5; ++i)
    m = Monad<IOTag>::then(std::move(m), IO<Unit>([&seen, i] {
                             seen.push_back(i);
                             return Unit{};
                           }));
  m.run();
  m.run();
  EXPECT_EQ(seen, (std::vector<long>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
}

TEST(RunLoop, AnExceptionLeavesThroughEveryFrameAsTheSameObject) {
  // The throw sits innermost, beneath all the binds added below.
  IO<long> m = IO<long>([]() -> long { throw std::runtime_error("deep"); });
  long after = 0;
  for (long i = 0; i < kSteps; ++i)
    m = Monad<IOTag>::bind(std::move(m), [&after](long x) {
      // Counts continuations that ran in spite of the exception; none may, so it has to stay 0.
      ++after;
      return Applicative<IOTag>::pure(x + 1);
    });
  try {
    m.run();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "deep");
  }
  EXPECT_EQ(after, 0);
  // The machine is clean afterwards: the same chain built to succeed runs.
  EXPECT_EQ(countDown<IOCase>(1000, 0).run(), 1000);
}

TEST(RunLoop, ARunInsideAStepKeepsTheOuterRunsFrames) {
  IO<long> inner = countDown<IOCase>(1000, 0);
  // The inner run starts while the outer one is still in progress. If it discarded the outer
  // frames, the sum 1 + 1000 would not come back.
  IO<long> outer = Monad<IOTag>::bind(Applicative<IOTag>::pure(1L), [&inner](long x) {
    return Applicative<IOTag>::pure(x + inner.run());  // a run nested in a continuation
  });
  EXPECT_EQ(outer.run(), 1001);
}

TEST(RunLoop, FixIOGivesTheBodyItsOwnResultAfterwards) {
  std::function<long()> later;
  // The body gets a handle to a result that does not exist yet. It may store the handle, but
  // reading it works only once the body has delivered 21.
  auto m = MonadFix<IOTag>::mfix<long>([&later](const FixHandle<long>& h) {
    // Copies the handle, because the reference h need not outlive the body.
    later = [h] { return h.get() * 2; };
    return Applicative<IOTag>::pure(21L);
  });
  EXPECT_EQ(m.run(), 21);
  EXPECT_EQ(later(), 42);
  // Here the handle is read by the very action that should produce its value, so the run raises
  // ErrorCall.
  auto early = MonadFix<IOTag>::mfix<long>([](const FixHandle<long>& h) { return IO<long>([h] { return h.get(); }); });
  EXPECT_THROW(early.run(), ErrorCall);
}

TEST(RunLoop, AnEmptyActionThrowsWhenRun) {
  // Creating an action without a function is allowed; the error comes at run time.
  IO<long> empty;
  EXPECT_THROW(empty.run(), std::bad_function_call);
}

TEST(RunLoop, LargeValuesPassThroughTheSlot) {
  using Big = std::array<long, 64>;
  IO<Big> m = Applicative<IOTag>::pure(Big{});
  for (int i = 0; i < 1000; ++i)
    m = Monad<IOTag>::bind(std::move(m), [](Big b) {
      // Changes the last element, so a value cut short on its way between steps would give a wrong
      // count.
      ++b[63];
      return Applicative<IOTag>::pure(b);
    });
  EXPECT_EQ(m.run()[63], 1000);
}

}  // namespace
