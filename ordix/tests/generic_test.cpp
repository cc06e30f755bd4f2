// The generic representation types: index shapes, visiting order, and the leaves that
// never call the caller's function.
#include <gtest/gtest.h>

#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

namespace {
using V = VectorTag;
using LR = Either<Int, Int>;
// Gives the side and then the number, so Left 0 becomes "L0"; each accessor is called just for the
// side that is present.
std::string showLR(const LR& e) { return (e.isLeft() ? "L" : "R") + std::to_string(e.isLeft() ? e.leftValue() : e.rightValue()); }
// Generic in the element so that it fits leaves with different element types; the throw turns an
// unwanted call into a failure. Void has no values, so a leaf has no index to call it with.
auto never = [](const Void&, const auto&) -> Log { throw std::logic_error("called"); };

TEST(GenericLeaves, ElementFreeLeavesNeverCallTheFunction) {
  using FoldU = ordix::FoldableWithIndex<U1Tag>;
  using FoldK = ordix::FoldableWithIndex<K1Tag<std::string>>;
  EXPECT_EQ(FoldU::ifoldMap(never, U1{}), Log{});
  EXPECT_EQ(FoldU::ifoldr([](const Void&, int, int) -> int { throw std::logic_error("called"); }, 7, U1{}), 7);
  EXPECT_EQ(FoldK::ifoldMapPrime(never, K1<std::string>{"c"}), Log{});
  EXPECT_EQ(FoldK::ifoldl([](const Void&, int, int) -> int { throw std::logic_error("called"); }, 3, K1<std::string>{"c"}), 3);
  // The effect is named by its tag, and the held string comes back inside a successful optional.
  auto k = ordix::TraversableWithIndex<K1Tag<std::string>>::itraverse<MaybeTag>(
      [](const Void&, int) -> std::optional<int> { throw std::logic_error("called"); }, K1<std::string>{"kept"});
  ASSERT_TRUE(k);
  EXPECT_EQ(k->unK1, "kept");
  EXPECT_EQ(ordix::FunctorWithIndex<K1Tag<std::string>>::imap(never, K1<std::string>{"same"}).unK1, "same");
  EXPECT_EQ(ordix::TraversableWithIndex<U1Tag>::itraverse<Rec>(never, U1{}).first, Log{});
  EXPECT_EQ(ordix::FoldableWithIndex<V1Tag>::ifoldMap(never, V1{}), Log{});
}

TEST(GenericPar1, OneElementAtTheUnitIndex) {
  Par1<char> p{'a'};
  EXPECT_EQ(ordix::itoList(p), (std::vector<std::pair<Unit, char>>{{Unit{}, 'a'}}));
  auto r = ordix::itraverse([](Unit, char c) { return record(c, c); }, p);
  EXPECT_EQ(r.first, (Log{'a'}));
  EXPECT_EQ(r.second.unPar1, 'a');
  // c + 1 is an int, so the mapped Par1 holds an int that compares equal to 'b'.
  EXPECT_EQ(ordix::imap([](Unit, char c) { return c + 1; }, p).unPar1, 'b');
}

TEST(GenericComp1AndRec1, OuterThenInnerIndices) {
  // The outer position comes first in the pair: 'c' is element 0 of inner vector 1, so its index
  // is (1, 0), which the formula below turns into 10.
  Comp1<std::vector<std::vector<char>>> c{{{'a', 'b'}, {'c'}}};
  using IJ = std::pair<Int, Int>;
  EXPECT_EQ(ordix::itoList(c), (std::vector<std::pair<IJ, char>>{{{0, 0}, 'a'}, {{0, 1}, 'b'}, {{1, 0}, 'c'}}));
  auto m = ordix::imap([](const IJ& ij, char) { return ij.first * 10 + ij.second; }, c);
  EXPECT_EQ(m.unComp1, (std::vector<std::vector<Int>>{{0, 1}, {10}}));
  auto t = ordix::itraverse([](const IJ& ij, char ch) { return record(ij.first * 10 + ij.second, ch); }, c);
  EXPECT_EQ(t.first, (Log{0, 1, 10}));
  Rec1<std::vector<char>> r{{'x', 'y'}};
  EXPECT_EQ(ordix::itoList(r), (std::vector<std::pair<Int, char>>{{0, 'x'}, {1, 'y'}}));
  EXPECT_EQ(ordix::itraverse([](Int i, char ch) { return record(i, ch); }, r).second.unRec1, (std::vector<char>{'x', 'y'}));
}

TEST(GenericTimesAndPlus, EitherIndicesFirstPartFirst) {
  // Both parts count from 0, so 'a' and 'b' share position 0 and are told apart by the side: Left
  // for the first part, Right for the second.
  Times<std::vector<char>, std::vector<char>> p{{'a'}, {'b', 'c'}};
  std::vector<std::string> seen;
  for (const auto& [i, a] : ordix::itoList(p)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0a", "R0b", "R1c"}));
  auto t = ordix::itraverse([](const LR&, char c) { return record(c, c); }, p);
  EXPECT_EQ(t.first, (Log{'a', 'b', 'c'}));
  auto m = ordix::imap([](const LR& i, char) { return showLR(i); }, p);
  EXPECT_EQ(m.right, (std::vector<std::string>{"R0", "R1"}));
  // A sum holds one alternative, yet its indices still carry the side, so 'z' is at R0 and not at
  // a bare 0.
  auto l1 = L1<std::vector<char>, std::vector<char>>({'x', 'y'});
  auto r1 = R1<std::vector<char>, std::vector<char>>({'z'});
  // The vector is reused, so the entries from the product must be removed first.
  seen.clear();
  for (const auto& [i, a] : ordix::itoList(l1)) seen.push_back(showLR(i) + a);
  for (const auto& [i, a] : ordix::itoList(r1)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0x", "L1y", "R0z"}));
  EXPECT_TRUE(ordix::imap([](const LR& i, char) { return showLR(i); }, r1).r1() == (std::vector<std::string>{"R0"}));
  // Rebuilding keeps the alternative: an R1 value stays an R1.
  EXPECT_FALSE(ordix::itraverse([](const LR&, char c) { return record(c, c); }, r1).second.isL1());
}

TEST(GenericTimesAndPlus, ElementFreePartsInsideCombinations) {
  // U1 has no elements, so its index type is Void and the combined Either<Unit, Void> can hold
  // nothing but a Left.
  Times<Par1<int>, U1> withUnit{{4}, U1{}};
  auto pairs = ordix::itoList(withUnit);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_TRUE(pairs[0].first.isLeft());
  EXPECT_EQ(ordix::imap([](const Either<Unit, Void>&, int a) { return a * 2; }, withUnit).left.unPar1, 8);
  auto t = ordix::itraverse([](const Either<Unit, Void>&, int a) { return record(a, a); }, withUnit);
  EXPECT_EQ(t.first, (Log{4}));
  // K1 holds a string but does not count it as an element, so the list of pairs is empty.
  auto constant = R1<Par1<int>, K1<std::string>>(K1<std::string>{"k"});
  EXPECT_TRUE(ordix::itoList(constant).empty());
}
}  // namespace
