// The single-value wrappers and Arg as functors.
#include <gtest/gtest.h>

#include <string>

#include <platform/Data/Functor/Wrappers.hpp>

TEST(WrapperFunctors, MapTheHeldValue) {
  auto inc = [](int x) { return x + 1; };
  EXPECT_EQ(platform::fmap(inc, platform::Dual<int>{1}).getDual, 2);
  EXPECT_EQ(platform::fmap(inc, platform::monoid::Sum<int>{2}).getSum, 3);
  EXPECT_EQ(platform::fmap(inc, platform::monoid::Product<int>{3}).getProduct, 4);
  EXPECT_EQ(platform::fmap(inc, platform::Min<int>{4}).getMin, 5);
  EXPECT_EQ(platform::fmap(inc, platform::Max<int>{5}).getMax, 6);
  EXPECT_EQ(platform::fmap(inc, platform::semigroup::First<int>{6}).getFirst, 7);
  EXPECT_EQ(platform::fmap(inc, platform::semigroup::Last<int>{7}).getLast, 8);
  auto a = platform::fmap([](int x) { return std::to_string(x); }, platform::Arg<char, int>{'k', 9});
  EXPECT_EQ(a.key, 'k');
  EXPECT_EQ(a.payload, "9");
}
