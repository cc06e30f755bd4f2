// Printed forms of the functor and monoid types and the containers.
#include <gtest/gtest.h>

#include <string>

#include <platform/Data/Complex.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Functor/Sum.hpp>
#include <platform/Data/Map.hpp>
#include <platform/Data/Proxy.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Tree.hpp>

using namespace platform;

namespace {

// The precedence d stands for the place the value is printed in: 0 is the top level and 11 the
// argument of a constructor. A form that binds more loosely than d puts itself in parentheses.
template <class T>
std::string at(int d, const T& x) {
  String out;
  Show<T>::showsPrec(d, x, out);
  return toUtf8(out);
}

TEST(FuncoreShow, ConstructorsRecordsAndInfixForms) {
  EXPECT_EQ(at(0, Identity<int>{3}), "Identity 3");
  // The constructor prints its field as an argument, so the negative number gets parentheses of
  // its own inside the outer pair.
  EXPECT_EQ(at(11, Identity<int>{-3}), "(Identity (-3))");
  EXPECT_EQ(at(0, Const<String, int>{U"a"}), "Const \"a\"");
  // A constructor without fields needs no parentheses even as an argument.
  EXPECT_EQ(at(11, Proxy<int>{}), "Proxy");
  EXPECT_EQ(at(0, Compose<MaybeTag, VectorTag, int>{std::vector<int>{1}}), "Compose (Just [1])");
  EXPECT_EQ(at(0, functor::Product<MaybeTag, VectorTag, int>{std::nullopt, {2}}), "Pair Nothing [2]");
  EXPECT_EQ(at(0, functor::InR<MaybeTag, VectorTag, int>({})), "InR []");
  EXPECT_EQ(at(0, monoid::Sum<int>{1}), "Sum {getSum = 1}");
  EXPECT_EQ(at(11, monoid::First<int>{2}), "(First {getFirst = Just 2})");
  // A record field is printed at the top level between its braces, so -1 stays bare here, unlike
  // under Identity.
  EXPECT_EQ(at(0, Max<int>{-1}), "Max {getMax = -1}");
  EXPECT_EQ(at(0, Arg<int, char32_t>{1, U'x'}), "Arg 1 'x'");
  EXPECT_EQ(at(0, NonEmpty<int>(1, {2, 3})), "1 :| [2,3]");
  // The operator :| binds at 5, so 6 is the lowest precedence that adds parentheses.
  EXPECT_EQ(at(6, NonEmpty<int>(1)), "(1 :| [])");
  // The operator :+ binds at 6 and prints its operands at 7, which puts -2 in parentheses.
  EXPECT_EQ(at(0, Complex<int>{1, -2}), "1 :+ (-2)");
  EXPECT_EQ(at(7, Complex<int>{1, 2}), "(1 :+ 2)");
  EXPECT_EQ(at(0, Seq<int>::fromList({1, 2})), "fromList [1,2]");
  EXPECT_EQ(at(11, std::map<int, bool>{{1, true}}), "(fromList [(1,True)])");
  EXPECT_EQ(at(0, std::set<int>{}), "fromList []");
  EXPECT_EQ(at(0, Tree<int>(1, {Tree<int>(2)})), "Node {rootLabel = 1, subForest = [Node {rootLabel = 2, subForest = []}]}");
  EXPECT_EQ(at(0, ZipList<int>{{1, 2}, std::nullopt}), "ZipList {getZipList = [1,2]}");
}

}  // namespace
