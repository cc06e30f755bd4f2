// The operations written once over the classes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <platform/Control/Monad/IO.hpp>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

namespace {

TEST(DerivedFolds, PredicatesOnEmptyAndNonEmptyContainers) {
  const std::vector<int> none{};
  // The predicate accepts everything, so the results on none come from emptiness alone: iany is
  // false, while iall and inone are both true.
  auto any = [](Int, int) { return true; };
  EXPECT_FALSE(ordix::iany(any, none));
  EXPECT_TRUE(ordix::iall(any, none));
  EXPECT_TRUE(ordix::inone(any, none));
  const std::vector<int> xs{5, 7, 9};
  EXPECT_TRUE(ordix::iany([](Int i, int a) { return i == 2 && a == 9; }, xs));
  EXPECT_FALSE(ordix::iall([](Int i, int) { return i < 2; }, xs));
  EXPECT_TRUE(ordix::inone([](Int i, int a) { return i == a; }, xs));
  EXPECT_TRUE(ordix::none([](int a) { return a % 2 == 0; }, xs));
  EXPECT_FALSE(ordix::none([](int a) { return a == 7; }, xs));
}

TEST(DerivedFolds, FindListAndConcatenate) {
  const std::vector<int> xs{5, 7, 9};
  EXPECT_EQ(ordix::ifind([](Int i, int) { return i == 1; }, xs), (std::optional<std::pair<Int, int>>({1, 7})));
  EXPECT_EQ(ordix::ifind([](Int, int) { return false; }, xs), std::nullopt);
  EXPECT_EQ(ordix::itoList(std::vector<int>{10, 20}), (std::vector<std::pair<Int, int>>{{0, 10}, {1, 20}}));
  EXPECT_TRUE(ordix::itoList(std::vector<int>{}).empty());
  EXPECT_EQ(ordix::iconcatMap([](Int i, int a) { return std::vector<Int>{i, a}; }, xs), (std::vector<Int>{0, 5, 1, 7, 2, 9}));
}

TEST(DerivedFolds, LoopsThatDropResultsRunInOrder) {
  const std::vector<int> xs{3, 4};
  // The log gets 0 * 10 + 3 and 1 * 10 + 4, while the second argument of record, the action's own
  // result, is dropped in favour of Unit.
  auto r = ordix::itraverse_([](Int i, int a) { return record(i * 10 + a, a); }, xs);
  EXPECT_EQ(r.first, (Log{3, 14}));
  EXPECT_EQ(r.second, Unit{});
  EXPECT_EQ(ordix::ifor_(xs, [](Int i, int) { return record(i, 'x'); }).first, (Log{0, 1}));
  auto m = ordix::imapM_([](Int i, int a) { return record(i + a, a); }, xs);
  EXPECT_EQ(m.first, (Log{3, 5}));
  EXPECT_EQ(ordix::iforM_(xs, [](Int i, int) { return std::optional<int>(static_cast<int>(i)); }), std::optional<Unit>(Unit{}));
  // One empty optional, at index 1, empties the whole result even though index 0 gave a value.
  EXPECT_EQ(ordix::iforM_(xs, [](Int i, int) { return i == 1 ? std::optional<int>() : std::optional<int>(0); }), std::nullopt);
  int calls = 0;
  // The tag names the effect explicitly, and with no element to visit the result is a successful
  // Unit rather than nullopt.
  auto e = ordix::itraverse_<MaybeTag>([&](Int, int a) { ++calls; return std::optional<int>(a); }, std::vector<int>{});
  auto e2 = ordix::imapM_<MaybeTag>([&](Int, int a) { ++calls; return std::optional<int>(a); }, std::vector<int>{});
  EXPECT_EQ(e, std::optional<Unit>(Unit{}));
  EXPECT_EQ(e2, std::optional<Unit>(Unit{}));
  EXPECT_EQ(calls, 0);
}

// The loops combine the element actions by handing each one over; an action type that can
// only be moved (IO) must combine too, in visiting order, run only when the result is run.
TEST(DerivedFolds, LoopsThatDropResultsTakeMoveOnlyActions) {
  struct Case {
    const char* name;
    // The returned action still refers to the string passed in, so that string must stay alive
    // until the action has run.
    std::function<IO<Unit>(std::string&)> loop;
    std::string expected;
  };
  const std::vector<char> xs{'a', 'b', 'c'};
  // Written with key 2 first, but visited by key: y at 1, then x at 2.
  const std::map<Int, char> keyed{{2, 'x'}, {1, 'y'}};
  auto step = [](std::string& log) {
    return [&log](Int i, char c) {
      return IO<Int>([&log, i, c] {
        log += c;
        log += static_cast<char>('0' + i);
        return i;
      });
    };
  };
  const Case cases[] = {
      {"itraverse_", [&](std::string& log) { return ordix::itraverse_(step(log), xs); }, "a0b1c2"},
      {"ifor_ over a map", [&](std::string& log) { return ordix::ifor_(keyed, step(log)); }, "y1x2"},
      {"imapM_", [&](std::string& log) { return ordix::imapM_(step(log), xs); }, "a0b1c2"},
      {"iforM_", [&](std::string& log) { return ordix::iforM_(xs, step(log)); }, "a0b1c2"},
      {"empty", [&](std::string& log) { return ordix::itraverse_(step(log), std::vector<char>{}); }, ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh log, declared before the action that refers to it.
    std::string log;
    IO<Unit> action = c.loop(log);
    EXPECT_EQ(log, "") << c.name;
    action.run();
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(DerivedFolds, MonadicFoldsRunFromTheirEnd) {
  const std::vector<int> xs{1, 2, 3};
  // The fold starts at the last element: 0 * 10 + 3 = 3, then 32, then 321, with the effects
  // logged in that same order. The accumulator comes last here, but before the element in ifoldlM.
  auto right = ordix::ifoldrM([](Int i, int a, Int acc) { return record(i, acc * 10 + a); }, Int{0}, xs);
  EXPECT_EQ(right.first, (Log{2, 1, 0}));
  EXPECT_EQ(right.second, 321);
  auto left = ordix::ifoldlM([](Int i, Int acc, int a) { return record(i, acc * 10 + a); }, Int{0}, xs);
  EXPECT_EQ(left.first, (Log{0, 1, 2}));
  EXPECT_EQ(left.second, 123);
  // An empty optional at index 1 makes the whole fold empty, discarding the 1 accumulated at index
  // 0.
  auto stop = ordix::ifoldlM([](Int i, Int acc, int) { return i == 1 ? std::optional<Int>() : std::optional<Int>(acc + 1); },
                             Int{0}, xs);
  EXPECT_EQ(stop, std::nullopt);
}

TEST(DerivedTraversals, ForAndMonadicMapRebuild) {
  const std::vector<int> xs{1, 2};
  auto r = ordix::ifor(xs, [](Int i, int a) { return record(i, a + 1); });
  EXPECT_EQ(r.second, (std::vector<int>{2, 3}));
  EXPECT_EQ(ordix::imapM([](Int i, int a) { return std::optional<Int>(i + a); }, xs), (std::optional<std::vector<Int>>({{1, 3}})));
  EXPECT_EQ(ordix::iforM(xs, [](Int i, int) { return std::optional<Int>(i); }), (std::optional<std::vector<Int>>({{0, 1}})));
}

TEST(DerivedTraversals, AccumulatorsFlowFromEitherEnd) {
  const std::vector<int> xs{1, 2, 3};
  // Returns the new state first and the output second; the output is the state before the element
  // was added, so the results are running sums that leave out the current element.
  auto step = [](Int, int s, int a) { return std::pair<int, int>(s + a, s); };
  EXPECT_EQ(ordix::imapAccumL(step, 0, xs), (std::pair<int, std::vector<int>>(6, {0, 1, 3})));
  // From the right the states met are 0, 3 and 5, and each output stays at its element's position,
  // giving {5, 3, 0}.
  EXPECT_EQ(ordix::imapAccumR(step, 0, xs), (std::pair<int, std::vector<int>>(6, {5, 3, 0})));
  auto indexed = ordix::imapAccumL([](Int i, Int s, int) { return std::pair<Int, Int>(s + i, s); }, Int{100}, xs);
  EXPECT_EQ(indexed.first, 103);
  auto tree = Tree<int>(1, {Tree<int>(2), Tree<int>(3)});
  // Pre-order adds 1 and 2 before reaching the second child, whose output is therefore 3.
  auto t = ordix::imapAccumL([](const ordix::TreePath&, int s, int a) { return std::pair<int, int>(s + a, s); }, 0, tree);
  EXPECT_EQ(t.first, 6);
  EXPECT_EQ(t.second.subForest[1].rootLabel, 3);
}

TEST(DerivedTraversals, AccumulatorsFollowTheTraversalOrderOfWrappersAndLongLists) {
  Reverse<VectorTag, int> r{{1, 2, 3}};
  auto step = [](Int, int s, int a) { return std::pair<int, int>(s + a, s); };
  // Reverse is traversed from the back of the wrapped vector, so imapAccumL gives here what
  // imapAccumR gives on the plain vector, and the other way round.
  auto rl = ordix::imapAccumL(step, 0, r);
  EXPECT_EQ(rl.first, 6);
  EXPECT_EQ(rl.second.getReverse, (std::vector<int>{5, 3, 0}));
  EXPECT_EQ(ordix::imapAccumR(step, 0, r).second.getReverse, (std::vector<int>{0, 1, 3}));
  auto lazy = ordix::imapAccumL(step, 0, List<int>::fromVector({1, 2, 3}));
  EXPECT_EQ(lazy.second.toVector(), (std::vector<int>{0, 1, 3}));
  std::vector<Int> many(1 << 18, 1);
  // The elements are 2^18 ones, so the state ends at 262144, while the output is the index, whose
  // last value is 262143.
  auto big = ordix::imapAccumL([](Int i, Int s, Int a) { return std::pair<Int, Int>(s + a, i); }, Int{0}, many);
  EXPECT_EQ(big.first, Int{1} << 18);
  EXPECT_EQ(big.second.back(), (Int{1} << 18) - 1);
}
}  // namespace
