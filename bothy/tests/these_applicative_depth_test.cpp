// Traversals and sequencing in the inclusive-or applicative over long inputs: the gathered
// results move from step to step (linear time), the left values accumulate in order, and
// a This ends the gathering with the left values met so far.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <bothy/Data/These.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/tests/depth_support.hpp>

using bothy::These;
using platform::Int;

namespace {

constexpr Int kElements = depth_test::kDeep;

using Count = platform::monoid::Sum<Int>;

TEST(TheseTraversals, GatherAMillionResultsInLinearTime) {
  std::vector<Int> xs(static_cast<std::size_t>(kElements));
  for (Int i = 0; i < kElements; ++i) xs[static_cast<std::size_t>(i)] = i;
  struct Case {
    const char* name;
    Int leftEvery;  // every k-th element brings a left value (0: none)
  };
  for (const Case c : {Case{"That only", 0}, Case{"These throughout", 1}, Case{"a left value every 7th", 7}}) {
    const auto r = platform::traverse<bothy::TheseTag<Count>>(
        [&c](Int x) {
          if (c.leftEvery != 0 && x % c.leftEvery == 0) return These<Count, Int>(Count{1}, 2 * x);
          return These<Count, Int>::mkThat(2 * x);
        },
        xs);
    ASSERT_TRUE(r.there().has_value()) << c.name;
    const std::vector<Int>& ys = *r.there();
    ASSERT_EQ(static_cast<Int>(ys.size()), kElements) << c.name;
    EXPECT_EQ(ys.back(), 2 * (kElements - 1)) << c.name;
    const Int lefts = c.leftEvery == 0 ? 0 : (kElements + c.leftEvery - 1) / c.leftEvery;
    EXPECT_EQ(r.here().has_value(), lefts != 0) << c.name;
    if (lefts != 0) EXPECT_EQ(r.here()->getSum, lefts) << c.name;
  }
  // A This stops the gathering: the later elements are combined no further.
  const auto stopped = platform::traverse<bothy::TheseTag<Count>>(
      [](Int x) {
        if (x == kElements / 2) return These<Count, Int>::mkThis(Count{100});
        return These<Count, Int>(Count{1}, x);
      },
      xs);
  EXPECT_TRUE(stopped.isThis());
  EXPECT_EQ(stopped.here()->getSum, kElements / 2 + 100);
}

// A left value that records the order of its parts; combining rvalues appends in place,
// so a fold that hands its accumulated left value on stays linear, while one that copies
// it at every step is quadratic.
struct Log {
  std::vector<Int> parts;
};

}  // namespace

template <>
struct platform::Semigroup<Log> : platform::SemigroupBase<Log, platform::Semigroup<Log>> {
  static Log sappend(const Log& a, const Log& b) {
    Log r = a;
    r.parts.insert(r.parts.end(), b.parts.begin(), b.parts.end());
    return r;
  }
  static Log sappend(Log&& a, Log&& b) {
    a.parts.insert(a.parts.end(), b.parts.begin(), b.parts.end());
    return std::move(a);
  }
};

namespace {

using Logged = These<Log, Int>;
using LogTag = bothy::TheseTag<Log>;

// Each element logs itself as it is met: the left value of every run lists the elements in
// order, and the right value is their sum.
TEST(TheseChains, AMillionStepsHandTheirLeftValueOn) {
  std::vector<Int> xs(static_cast<std::size_t>(kElements));
  for (Int i = 0; i < kElements; ++i) xs[static_cast<std::size_t>(i)] = i;
  const auto logged = [](Int x) { return Logged(Log{{x}}, x); };
  struct Case {
    const char* name;
    std::function<Logged()> run;
    Int expectedSum;
  };
  const Case cases[] = {
      {"traverse_", [&] { return platform::fmap([](platform::Unit) { return Int(0); }, platform::traverse_<LogTag>(logged, xs)); }, 0},
      {"foldM",
       [&] { return platform::foldM<LogTag>([](Int acc, Int x) { return Logged(Log{{x}}, acc + x); }, Int(0), xs); },
       kElements * (kElements - 1) / 2},
      {"left-nested binds",
       [&] {
         Logged m = Logged::mkThat(0);
         for (Int i = 0; i < kElements; ++i)
           m = platform::Monad<LogTag>::bind(std::move(m), [i](Int acc) { return Logged(Log{{i}}, acc + i); });
         return m;
       },
       kElements * (kElements - 1) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Logged r = c.run();
    ASSERT_TRUE(r.isThese());
    EXPECT_EQ(*r.there(), c.expectedSum);
    const std::vector<Int>& parts = r.here()->parts;
    ASSERT_EQ(static_cast<Int>(parts.size()), kElements);
    EXPECT_EQ(parts.front(), 0);
    EXPECT_EQ(parts.back(), kElements - 1);
  }
}

// A recursion through bind nests one call per level: it runs through the stack guard, and
// the left values combine in order, the outer level's first.
TEST(TheseChains, ARecursionThroughBindRunsAMillionLevelsDeep) {
  const depth_test::BoundScope roomy(std::size_t(2) << 30);
  const std::function<These<Count, Int>(Int)> down = [&down](Int k) -> These<Count, Int> {
    if (k == 0) return These<Count, Int>::mkThat(0);
    return platform::Monad<bothy::TheseTag<Count>>::bind(These<Count, Int>(Count{1}, k), [&down](Int j) {
      return platform::fmap([](Int x) { return x + 1; }, down(j - 1));
    });
  };
  const These<Count, Int> r = down(kElements);
  ASSERT_TRUE(r.isThese());
  EXPECT_EQ(r.here()->getSum, kElements);
  EXPECT_EQ(*r.there(), kElements);
}

}  // namespace
