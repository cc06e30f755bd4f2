/*
 * Runs the main array operations once each on small unboxed arrays, from building and printing to
 * folding pairs, mapping, filling in a state thread, parsing and re-indexing, and compares each
 * result with values worked out by hand.
 */
#include <gtest/gtest.h>
#include <gridlo/Data/Array/Base.hpp>
using namespace gridlo;
TEST(Smoke, Basic) {
  auto a = listArray<UArray<Int, double>>({0, 2}, {1.0, 2.0, 3.0});
  EXPECT_EQ(at(a, 1), 2.0);
  auto b = array<UArray<Int, bool>>({0, 2}, {std::pair<Int,bool>{1, true}});
  EXPECT_EQ(platform::show(b), platform::ascii("array (0,2) [(0,False),(1,True),(2,False)]"));
  // Pairs with the same index are added up: 1 + 2 = 3 at index 0, while index 1 keeps the initial
  // 0.
  auto c = accumArray<UArray<Int, Int>>([](Int x, Int y) { return x + y; }, Int{0}, {0, 2}, {std::pair<Int,Int>{0, 1}, {2, 5}, {0, 2}});
  EXPECT_EQ(elems(c), (std::vector<Int>{3, 0, 5}));
  auto d = amap([](double x) { return x * 2; }, a);
  EXPECT_EQ(at(d, 2), 6.0);
  auto u = runSTUArray([](auto s) { auto m = newArray<STUArray, Int>(s, Bounds<Int>{0, 3}, Int{7}); writeArray(m, 2, Int{1}); return m; });
  EXPECT_EQ(elems(u), (std::vector<Int>{7, 7, 1, 7}));
  auto r = platform::read<UArray<Int, Int>>(U"array(0,0)[(0,1)]");
  EXPECT_EQ(at(r, 0), 1);
  auto x = ixmap(Bounds<Int>{0, 2}, [](Int i) { return i + 1; }, listArray<UArray<Int, Int>>({0, 3}, {Int{1}, Int{2}, Int{3}, Int{4}}));
  EXPECT_EQ(elems(x), (std::vector<Int>{2, 3, 4}));
}
