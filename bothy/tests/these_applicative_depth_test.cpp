// Traversals and sequencing in the inclusive-or applicative over long inputs: the gathered
// results move from step to step (linear time), the left values accumulate in order, and
// a This ends the gathering with the left values met so far.
#include <gtest/gtest.h>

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

}  // namespace
