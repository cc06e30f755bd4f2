#include <gtest/gtest.h>

#include <bothy/Data/These.hpp>

using bothy::That;
using bothy::These;
using bothy::This;
using platform::Int;

TEST(TheseBasics, Constructs) {
  These<Int, char> a = This(Int(1));
  These<Int, char> b = That('x');
  These c(Int(2), 'y');
  EXPECT_TRUE(a.isThis());
  EXPECT_TRUE(b.isThat());
  EXPECT_TRUE(c.isThese());
}
