// Maps, rose trees, arrays and the simple containers: their indices and visiting orders.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <platform/Control/Monad/IO.hpp>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;
using ordix::TreePath;

namespace {

// std::map iterates by ascending key, so the order in which the entries are written has no effect.
TEST(MapInstance, IntegerKeysAscendNegativesFirst) {
  std::map<Int, char> m{{5, 'a'}, {-3, 'b'}, {0, 'c'}};
  EXPECT_EQ(ordix::itoList(m), (std::vector<std::pair<Int, char>>{{-3, 'b'}, {0, 'c'}, {5, 'a'}}));
  EXPECT_EQ(ordix::ifoldl([](Int k, Log acc, char) { acc.push_back(k); return acc; }, Log(), m), (Log{-3, 0, 5}));
  // The right fold reaches the greatest key first, 5 then 0 then -3, so each key goes to the front
  // of the log; push_back would leave it descending. The accumulator comes last here, but sits
  // between key and element in the left fold above.
  EXPECT_EQ(ordix::ifoldrPrime([](Int k, char, Log acc) { acc.insert(acc.begin(), k); return acc; }, Log(), m), (Log{-3, 0, 5}));
}

TEST(MapInstance, TraversalRunsInKeyOrderAndKeepsKeys) {
  std::map<std::string, int> m{{"b", 2}, {"a", 1}, {"c", 3}};
  auto r = ordix::itraverse([](const std::string& k, int v) { return record(v, k + std::to_string(v)); }, m);
  EXPECT_EQ(r.first, (Log{1, 2, 3}));
  EXPECT_EQ(r.second, (std::map<std::string, std::string>{{"a", "a1"}, {"b", "b2"}, {"c", "c3"}}));
  auto mapped = ordix::imap([](const std::string& k, int v) { return k.size() + static_cast<std::size_t>(v); }, m);
  EXPECT_EQ(mapped.at("c"), 4u);
}

// Pre-order is r, a, b, c at the paths {}, {0}, {1} and {1, 0}: a path lists the child positions
// taken from the root, and its length is the node's depth.
Tree<char> sampleTree() { return Tree<char>('r', {Tree<char>('a'), Tree<char>('b', {Tree<char>('c')})}); }

TEST(TreeInstance, PathsFromTheRootInPreOrder) {
  const std::vector<TreePath> expected{{}, {0}, {1}, {1, 0}};
  std::vector<TreePath> calls;
  auto mapped = ordix::imap([&](const TreePath& p, char c) { calls.push_back(p); return std::string(1, c) + std::to_string(p.size()); }, sampleTree());
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(mapped.subForest[1].subForest[0].rootLabel, "c2");
  EXPECT_EQ(ordix::ifoldMap([](const TreePath& p, char) { return std::vector<TreePath>{p}; }, sampleTree()), expected);
  auto r = ordix::itraverse([](const TreePath& p, char c) { return record(static_cast<Int>(p.size()), c); }, sampleTree());
  EXPECT_EQ(r.first, (Log{0, 1, 1, 2}));
  EXPECT_TRUE(Eq<Tree<char>>::eq(r.second, sampleTree()));
  EXPECT_EQ(ordix::itoList(sampleTree()).back(), (std::pair<TreePath, char>({1, 0}, 'c')));
}

// The node actions are handed over one by one, so a move-only action type (IO) traverses a
// tree too; nothing runs before the combined action does.
TEST(TreeInstance, TraversalTakesMoveOnlyActions) {
  // The node actions keep a reference to log, so it must outlive the run of the action.
  std::string log;
  IO<Tree<std::string>> action = ordix::itraverse(
      [&log](const TreePath& p, char c) {
        // The path length and label are captured by value because p and c are parameters of a call
        // that has returned by the time the action runs.
        return IO<std::string>([&log, n = p.size(), c] {
          log += c;
          return std::string(1, c) + std::to_string(n);
        });
      },
      sampleTree());
  EXPECT_EQ(log, "");
  Tree<std::string> out = action.run();
  EXPECT_EQ(log, "rabc");
  EXPECT_EQ(out.rootLabel, "r0");
  EXPECT_EQ(out.subForest[1].subForest[0].rootLabel, "c2");
}

TEST(TreeInstance, DeepTreesAreWalkedWithoutRecursion) {
  // The loop builds a chain from the deepest node up: label 0 ends at the bottom and 99999 at the
  // root, 100000 nodes in total. A walk that recursed once per level would need that many nested
  // calls.
  Tree<int> t(0);
  for (int d = 1; d < 100000; ++d) {
    std::vector<Tree<int>> forest;
    forest.push_back(std::move(t));
    t = Tree<int>(d, std::move(forest));
  }
  // Each node but the root, whose path is empty, counts 1, hence 99999.
  auto depth = ordix::ifoldMap([](const TreePath& p, int) { return monoid::Sum<Int>{p.empty() ? 0 : 1}; }, t);
  EXPECT_EQ(depth.getSum, 99999);
  auto mapped = ordix::imap([](const TreePath&, int a) { return a + 1; }, t);
  EXPECT_EQ(mapped.rootLabel, 100000);
}

Array<Int, int> sampleArray(std::pair<Int, Int> b, std::vector<int> xs) {
  std::vector<std::pair<Int, Lazy<int>>> cells;
  // Cells are keyed by offset from zero, not by index: with bounds {1, 3}, the value 10 goes to
  // offset 0, which is index 1. The callers pass as many values as the bounds have indices.
  for (std::size_t k = 0; k < xs.size(); ++k) cells.emplace_back(static_cast<Int>(k), Lazy<int>::ready(xs[k]));
  return Array<Int, int>::unsafeArray(b, static_cast<Int>(xs.size()), cells, Lazy<int>::ready(0));
}

TEST(ArrayInstance, IndicesFollowTheRangeAndBoundsAreKept) {
  auto a = sampleArray({1, 3}, {10, 20, 30});
  std::vector<Int> calls;
  // calls is captured by reference and written when a slot is forced, so it has to live as long as
  // slots of mapped are forced.
  auto mapped = ordix::imap([&](Int i, int e) { calls.push_back(i); return i * 100 + e; }, a);
  EXPECT_TRUE(calls.empty());  // built when the slots are forced
  EXPECT_EQ(mapped.bounds(), (std::pair<Int, Int>(1, 3)));
  // unsafeAt takes an offset, so 2 means index 3 and gives 3 * 100 + 30.
  EXPECT_EQ(mapped.unsafeAt(2).force(), 330);
  EXPECT_EQ(mapped.unsafeAt(0).force(), 110);
  // The forcing order decides the call order; index 2 was not forced and so is absent.
  EXPECT_EQ(calls, (std::vector<Int>{3, 1}));
  EXPECT_EQ(ordix::itoList(a), (std::vector<std::pair<Int, int>>{{1, 10}, {2, 20}, {3, 30}}));
  auto r = ordix::itraverse([](Int i, int e) { return record(i, e + 1); }, a);
  EXPECT_EQ(r.first, (Log{1, 2, 3}));
  EXPECT_EQ(r.second.unsafeAt(1).force(), 21);
  EXPECT_EQ(ordix::ifoldl([](Int i, Int acc, int) { return acc * 10 + i; }, Int{0}, a), 123);
}

TEST(ArrayInstance, EmptyBoundsGiveAnEmptyArrayWithoutCalls) {
  // A lower bound above the upper one is a range with no indices; the bounds are still kept as
  // given.
  auto a = sampleArray({1, 0}, {});
  int calls = 0;
  auto mapped = ordix::imap([&](Int, int e) { ++calls; return e; }, a);
  EXPECT_EQ(mapped.numElements(), 0);
  EXPECT_EQ(mapped.bounds(), (std::pair<Int, Int>(1, 0)));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ordix::itoList(a).empty());
}

TEST(SimpleContainers, OptionalIdentityPairAndEmptyOnes) {
  int calls = 0;
  auto inc = [&](Unit, int a) { ++calls; return a + 1; };
  EXPECT_EQ(ordix::imap(inc, std::optional<int>(7)), std::optional<int>(8));
  EXPECT_EQ(ordix::imap(inc, std::optional<int>()), std::nullopt);
  // One call in total: the empty optional added none.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ordix::itoList(std::pair<char, int>('k', 3)), (std::vector<std::pair<char, int>>{{'k', 3}}));
  EXPECT_EQ(ordix::itoList(Identity<int>{4}).size(), 1u);
  EXPECT_EQ(ordix::imap([](Unit, int a) { return a * 2; }, Identity<int>{4}).runIdentity, 8);
  EXPECT_TRUE(ordix::itoList(Proxy<int>{}).empty());
  EXPECT_TRUE(ordix::itoList(Const<std::string, int>{"c"}).empty());
  EXPECT_TRUE(ordix::itoList(Constant<std::string, int>{"c"}).empty());
  auto p = ordix::itraverse([](char k, int a) { return std::optional<int>(k + a); }, std::pair<char, int>('a', 1));
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (std::pair<char, int>('a', 'a' + 1)));
}

TEST(SimpleContainers, ConstantFunctorsNeverCallTheFunction) {
  // The return type is spelled out because a body that only throws would deduce void.
  auto failing = [](const Void&, int) -> std::optional<int> { throw std::logic_error("called"); };
  auto c = ordix::itraverse(failing, Const<std::string, int>{"held"});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getConst, "held");
  auto k = ordix::itraverse(failing, Constant<std::string, int>{"held"});
  ASSERT_TRUE(k);
  EXPECT_EQ(k->getConstant, "held");
  EXPECT_EQ(ordix::imap([](const Void&, int) -> int { throw std::logic_error("called"); }, Const<std::string, int>{"x"}).getConst, "x");
  EXPECT_EQ(ordix::ifoldr([](const Void&, int, int) -> int { throw std::logic_error("called"); }, 5, Proxy<int>{}), 5);
}

TEST(SimpleContainers, FunctionsAreIndexedByTheirArgument) {
  std::function<int(int)> twice = [](int x) { return 2 * x; };
  // x is the argument and y the result of twice for it: 7 gives 7 + 14.
  auto thrice = ordix::imap([](int x, int y) { return x + y; }, twice);
  EXPECT_EQ(thrice(7), 21);
}
}  // namespace
