// The immutable array's functor, foldable and traversable; the transformer family's
// constant functor; folding and traversing through the identity transformer; the generic
// representation types as type constructors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Data/Functor/Constant.hpp>
#include <platform/Data/GenericFunctor.hpp>
#include <platform/Data/Primitive/Array.hpp>

using namespace platform;

namespace {
// The cells are numbered by offset from zero, whatever the bounds: index 5 is offset 0 and index 7
// is offset 2. The count 3 has to agree with the bounds 5 to 7.
Array<Int, int> threeCells() {
  std::vector<std::pair<Int, Lazy<int>>> cells{{0, Lazy<int>::ready(1)}, {1, Lazy<int>::ready(2)}, {2, Lazy<int>::ready(3)}};
  return Array<Int, int>::unsafeArray({5, 7}, 3, cells, Lazy<int>::ready(0));
}

// The mapped function counts its calls. None happen while mapping, and forcing one element makes
// exactly one, so the other two are still unevaluated.
TEST(ArrayClasses, MapKeepsBoundsAndDefersElements) {
  int calls = 0;
  auto mapped = Functor<ArrayTag<Int>>::fmap([&](int x) { ++calls; return x * 10; }, threeCells());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mapped.bounds(), (std::pair<Int, Int>(5, 7)));
  EXPECT_EQ(mapped.unsafeAt(2).force(), 30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(toList(threeCells()), (std::vector<int>{1, 2, 3}));
  // The fold starts at the right end: 0, then 3, 32 and 321. A fold from the left would give 123.
  EXPECT_EQ(foldr([](int x, int acc) { return acc * 10 + x; }, 0, threeCells()), 321);
  auto t = traverse([](int x) { return std::optional<int>(x + 1); }, threeCells());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->numElements(), 3);
  EXPECT_EQ(t->unsafeAt(0).force(), 2);
}

TEST(ConstantFunctor, HoldsItsValueAndNoElement) {
  Constant<std::string, int> c{"held"};
  // There is no int inside to map, so the held string comes through unchanged.
  EXPECT_EQ(fmap([](int x) { return x + 1; }, c).getConstant, "held");
  EXPECT_TRUE(toList(c).empty());
  // Combining two constants joins the held values from left to right and does not use the
  // function's 0.
  auto both = Applicative<ConstantTag<std::string>>::liftA2([](int, int) { return 0; }, c, Constant<std::string, int>{"!"});
  EXPECT_EQ(both.getConstant, "held!");
  // The function throws, so a single call would fail the test. With no elements to visit, the
  // traversal still succeeds and carries the string along.
  auto t = traverse<MaybeTag>([](int) -> std::optional<int> { throw std::logic_error("called"); }, c);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->getConstant, "held");
}

TEST(IdentityTransformerClasses, FoldAndTraverseTheInnerValue) {
  // The inner value is given by a function, which is why the traversed result is read with a call
  // below.
  IdentityT<VectorTag, int> m{[] { return std::vector<int>{4, 5}; }};
  EXPECT_EQ(toList(m), (std::vector<int>{4, 5}));
  auto t = traverse([](int x) { return std::optional<int>(x * 2); }, m);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->runIdentityT(), (std::vector<int>{8, 10}));
}

TEST(GenericRepresentationFunctors, PartsMapFoldAndTraverseInOrder) {
  // The left part holds 1 and the right part 2 and 3. Folding visits the left part first.
  Times<Par1<int>, Rec1<std::vector<int>>> p{{1}, {{2, 3}}};
  auto mapped = fmap([](int x) { return x * 2; }, p);
  EXPECT_EQ(mapped.left.unPar1, 2);
  EXPECT_EQ(mapped.right.unRec1, (std::vector<int>{4, 6}));
  EXPECT_EQ(toList(p), (std::vector<int>{1, 2, 3}));
  // The alternative that is present decides the elements: L1 gives the 7 of its Par1, and R1 holds
  // a U1, which has none.
  auto l = L1<Par1<int>, U1>(Par1<int>{7});
  EXPECT_EQ(toList(l), (std::vector<int>{7}));
  EXPECT_TRUE(toList(R1<Par1<int>, U1>(U1{})).empty());
  // Folding goes through both layers, and the empty optional adds nothing to the list.
  Comp1<std::vector<std::optional<int>>> c{{std::optional<int>(1), std::nullopt}};
  EXPECT_EQ(toList(c), (std::vector<int>{1}));
  // The traversal rebuilds the same shape inside the optional, adding 1 in both parts.
  auto t = traverse([](int x) { return std::optional<int>(x + 1); }, p);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->right.unRec1, (std::vector<int>{3, 4}));
  EXPECT_EQ(Functor<U1Tag>::fmap([](int x) { return x; }, U1{}), U1{});
}
}  // namespace
