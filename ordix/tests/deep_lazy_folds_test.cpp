// The indexed lazy right fold nests through the platform's stack guard, at a million
// elements (a hundred thousand under the address sanitizer), over the on-demand list, the
// pairs a container gathers and a rose tree; over an endless list it stops with
// StackOverflow at the bound. A deep tree's (path, label) pairs come in one pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <ordix/WithIndex/Containers.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/System/StackGuard.hpp>

#include "support.hpp"
#include <platform/tests/depth_support.hpp>

using namespace platform;
using ordix::Int;
using ordix::TreePath;

namespace {

constexpr Int kDeep = depth_test::kDeep;

// The sum of index + element through a step that uses the rest: one level per element.
template <class TA>
Int indexedSumByRest(const TA& t) {
  return ordix::ifoldrLazy([](const auto& i, Int a, auto rest) { return Int(i) + a + rest(); }, Int(0), t);
}

TEST(DeepIndexedLazyFold, NestsThroughTheStackGuard) {
  depth_test::BoundScope bound(std::size_t(1) << 30);
  std::vector<Int> ones(static_cast<std::size_t>(kDeep), 1);
  // A root with kDeep leaves: each leaf's path is its position.
  Tree<Int> wide(0);
  for (Int k = 0; k < kDeep; ++k) wide.subForest.emplace_back(1);
  const Int indices = kDeep * (kDeep - 1) / 2;
  struct Case {
    const char* name;
    std::function<Int()> run;
    Int expected;
  };
  const Case cases[] = {
      {"on-demand list", [&] { return indexedSumByRest(List<Int>::fromVector(ones)); }, indices + kDeep},
      {"vector (gathered pairs)", [&] { return indexedSumByRest(ones); }, indices + kDeep},
      {"wide tree (paths)",
       [&] {
         return ordix::ifoldrLazy(
             [](const TreePath& p, Int a, auto rest) { return (p.empty() ? 0 : p[0]) + a + rest(); }, Int(0), wide);
       },
       indices + kDeep},
  };
  for (const Case& c : cases) {
    // On a thread of its own, which gives back the stack segments it used when it ends.
    Int got = 0;
    std::thread([&] { got = c.run(); }).join();
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(DeepIndexedLazyFold, EndlessListStopsWithStackOverflow) {
  depth_test::BoundScope bound(std::size_t(16) << 20);
  EXPECT_THROW(indexedSumByRest(List<Int>::repeat(1)), StackOverflow);
  // and the thread folds again afterwards
  EXPECT_EQ(indexedSumByRest(List<Int>::fromVector({5, 6})), 0 + 5 + 1 + 6);
}

TEST(DeepTreePairs, ItoListGivesEveryPathOnce) {
  constexpr Int depth = 3000;
  Tree<Int> chain(depth);
  for (Int i = depth - 1; i >= 0; --i) {
    Tree<Int> n(i);
    n.subForest.push_back(std::move(chain));
    chain = std::move(n);
  }
  const auto pairs = ordix::itoList(chain);
  ASSERT_EQ(pairs.size(), static_cast<std::size_t>(depth + 1));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    ASSERT_EQ(pairs[k].first, TreePath(k, 0)) << k;
    ASSERT_EQ(pairs[k].second, Int(k));
  }
  // The right fold on demand over the same tree sees the same pairs, and stops early.
  std::vector<std::pair<TreePath, Int>> seen;
  Int r = ordix::ifoldrLazy(
      [&seen](const TreePath& p, Int a, auto rest) -> Int {
        seen.emplace_back(p, a);
        return a == 2 ? -1 : rest();
      },
      Int(0), chain);
  EXPECT_EQ(r, -1);
  using Seen = std::vector<std::pair<TreePath, Int>>;
  EXPECT_EQ(seen, Seen(pairs.begin(), pairs.begin() + 3));
}

}  // namespace
