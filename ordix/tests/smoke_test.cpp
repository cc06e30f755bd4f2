/*
 * Checks with one vector map that both headers compile together and that indices start at 0.
 */
#include <gtest/gtest.h>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/Data/Traversable/WithIndex.hpp>

using namespace platform;
using ordix::Int;

TEST(Smoke, Vector) {
  std::vector<int> xs{1, 2, 3};
  auto ys = ordix::imap([](Int i, int a) { return i * 10 + a; }, xs);
  EXPECT_EQ(ys, (std::vector<Int>{1, 12, 23}));
}
