// The counted loop and the folds over computation types whose binds wait for the run: a
// million steps in constant stack, in ascending order, only when the computation runs,
// and bounds at the ends of Int.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <levena/Text/Levena/MonadUtilities.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/tests/depth_support.hpp>

namespace {

using platform::Int;
using platform::IO;
using platform::IOTag;
using platform::Unit;

constexpr Int kSteps = depth_test::kDeep;

TEST(DeepLoops, LoopMUnderscoreRunsEveryStepInOrderInIOAndST) {
  struct Case {
    Int from, to;
  };
  constexpr Int top = std::numeric_limits<Int>::max();
  constexpr Int bottom = std::numeric_limits<Int>::min();
  // The ranges cover an ordinary start, a crossing of zero, both ends of Int, an empty range and a
  // single step at the largest Int, where counting one past the bound would overflow.
  for (const Case c : {Case{1, kSteps}, Case{-kSteps / 2, kSteps / 2 - 1}, Case{top - kSteps + 1, top},
                       Case{bottom, bottom + kSteps - 1}, Case{5, 4}, Case{top, top}}) {
    Int count = 0;
    bool inOrder = true;
    auto loop = levena::loopM_<IOTag>(c.from, c.to, [&](Int i) {
      // The action runs after the body has returned, so i is captured by value, while the counters
      // outlive the run and are captured by reference.
      return IO<Int>([&, i] {
        if (i != c.from + count) inOrder = false;
        ++count;
        return i;
      });
    });
    // Building the loop must not run any step; this has to be checked before run is called.
    EXPECT_EQ(count, 0);
    loop.run();
    const Int expected = c.to < c.from ? 0 : c.to - c.from + 1;
    EXPECT_EQ(count, expected) << c.from << " " << c.to;
    EXPECT_TRUE(inOrder) << c.from << " " << c.to;
  }
  Int seen = 0;
  platform::runST([&](auto s) {
    using S = typename decltype(s)::state;
    return levena::loopM_<platform::STTag<S>>(1, kSteps, [&](Int i) {
      return platform::makeST<S>([&seen, i] {
        // The count grows only when i is the next number expected. After a skipped step no later i
        // would match, so the final total proves both the number and the order.
        seen += i == seen + 1 ? 1 : 0;
        return Unit{};
      });
    });
  });
  EXPECT_EQ(seen, kSteps);
  // In the state transformer over IO: each step adds its index to the state.
  using StateIO = platform::StateTTag<Int, IOTag>;
  auto inState = levena::loopM_<StateIO>(1, kSteps, [](Int i) {
    // The pair holds the step's result, which the loop discards, and the new state. Steps 1 to 4
    // would leave 0 + 1 + 2 + 3 + 4 = 10, the same as 4 * 5 / 2.
    return platform::MonadState<StateIO>::state([i](Int s) { return std::pair<Int, Int>(i, s + i); });
  });
  EXPECT_EQ(platform::runStateT(inState, Int{0}).run().second, kSteps * (kSteps + 1) / 2);
}

TEST(DeepLoops, FoldsThreadTheAccumulatorThroughAMillionSteps) {
  // With every element 1, the accumulator equals the number of elements folded so far.
  std::vector<Int> xs(static_cast<std::size_t>(kSteps), 1);
  auto add = [](Int acc, Int x) { return IO<Int>([acc, x] { return acc + x; }); };
  EXPECT_EQ(levena::foldM<IOTag>(add, Int{0}, xs).run(), kSteps);
  auto k = [](Int acc) { return IO<Int>([acc] { return acc * 2; }); };
  // The continuation doubles the final accumulator once; applied at each step it would give a far
  // larger number.
  EXPECT_EQ(levena::foldMK<IOTag>(add, Int{0}, xs, k).run(), 2 * kSteps);
  using ExceptIO = platform::ExceptTTag<Int, IOTag>;
  auto stopAtLast = [](Int acc, Int x) {
    return platform::ExceptT<Int, IOTag, Int>{[acc, x] {
      return IO<platform::Either<Int, Int>>([acc, x] {
        // The accumulator reaches kSteps - 1 just as the last element arrives, so the fold goes
        // through all earlier steps before it stops. With three elements it would pass 0 and 1,
        // then stop with left(2).
        return acc == kSteps - 1 ? platform::Either<Int, Int>::left(acc) : platform::Either<Int, Int>::right(acc + x);
      });
    }};
  };
  const auto stopped = platform::runExceptT(levena::foldM<ExceptIO>(stopAtLast, Int{0}, xs)).run();
  ASSERT_TRUE(stopped.isLeft());
  // The left value is the accumulator before the last element, so nothing was added after the
  // stop.
  EXPECT_EQ(stopped.leftValue(), kSteps - 1);
}

}  // namespace
