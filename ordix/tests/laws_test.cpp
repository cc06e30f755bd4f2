// The contract of every instance, as a table: with a function that ignores the index,
// each index-aware operation agrees with its plain counterpart, and every operation of one
// container sees the same pairs in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

namespace {
// Elements are rendered as strings, so one set of step functions serves each row of the table
// whatever the container; the element type only has to convert to long long. The plain class
// operations give the expected values.
template <class TA>
void checkLaws(const TA& t, const char* name) {
  // The rows run the same assertions, so the name is what tells a failing container from the
  // others.
  SCOPED_TRACE(name);
  using F = tagOf<TA>;
  using I = ordix::IndexOf<F>;
  using A = elemOf<TA>;
  auto show = [](const A& a) { return std::to_string(static_cast<long long>(a)); };
  // imap ignoring the index is fmap.
  auto mapped = ordix::imap([&](const I&, const A& a) { return show(a); }, t);
  // Comparing through toList means the mapped container needs no equality of its own.
  EXPECT_EQ(toList(mapped), toList(Functor<F>::fmap(show, t)));
  // ifoldMap, ifoldr, ifoldl and their strict twins ignoring the index are the plain folds.
  auto asList = [&](const I&, const A& a) { return std::vector<std::string>{show(a)}; };
  // One-element vectors are joined by concatenation, so the result records the visiting order as
  // well as the elements.
  const auto plain = Foldable<F>::foldMap([&](const A& a) { return std::vector<std::string>{show(a)}; }, t);
  EXPECT_EQ(ordix::ifoldMap(asList, t), plain);
  EXPECT_EQ(ordix::ifoldMapPrime(asList, t), plain);
  // The position of the seed "z" shows the direction: for 3,1,4,1,5 cons builds "3,1,4,1,5,z" and
  // snoc builds "z,3,1,4,1,5". With no elements both leave "z".
  auto cons = [&](const I&, const A& a, std::string acc) { return show(a) + "," + acc; };
  auto snoc = [&](const I&, std::string acc, const A& a) { return acc + "," + show(a); };
  const std::string right = Foldable<F>::foldr([&](const A& a, std::string acc) { return show(a) + "," + acc; }, std::string("z"), t);
  const std::string left = Foldable<F>::foldl([&](std::string acc, const A& a) { return acc + "," + show(a); }, std::string("z"), t);
  EXPECT_EQ(ordix::ifoldr(cons, std::string("z"), t), right);
  EXPECT_EQ(ordix::ifoldrPrime(cons, std::string("z"), t), right);
  EXPECT_EQ(ordix::ifoldl(snoc, std::string("z"), t), left);
  EXPECT_EQ(ordix::ifoldlPrime(snoc, std::string("z"), t), left);
  // itraverse ignoring the index is traverse, effects included.
  auto act = [&](const A& a) { return std::pair<std::vector<std::string>, std::string>({show(a)}, show(a)); };
  auto iact = [&](const I&, const A& a) { return act(a); };
  auto viaIndex = ordix::itraverse(iact, t);
  // The plain traversal is told its applicative by tag, while itraverse above takes it from the
  // action's result type.
  auto viaPlain = Traversable<F>::template traverse<PairTag<std::vector<std::string>>>(act, t);
  // The first component is the log of effects, the second the rebuilt container. Both are
  // compared, so a right result reached through effects in another order still fails.
  EXPECT_EQ(viaIndex.first, viaPlain.first);
  EXPECT_EQ(toList(viaIndex.second), toList(viaPlain.second));
  // One order of pairs for every operation.
  auto pairs = ordix::itoList(t);
  auto fromMap = ordix::ifoldMap([](const I& i, const A& a) { return std::vector<std::pair<I, A>>{{i, a}}; }, t);
  auto fromLeft = ordix::ifoldl([](const I& i, std::vector<std::pair<I, A>> acc, const A& a) { acc.emplace_back(i, a); return acc; },
                                std::vector<std::pair<I, A>>(), t);
  // The callback returns true at each pair so that the walk goes on to the end.
  std::vector<std::pair<I, A>> walked;
  ordix::iwalk(t, [&](const I& i, const A& a) { walked.emplace_back(i, a); return true; });
  // The mapped container holds each element's index, seen in the container's fold order;
  // the traversal's effects come in visiting order.
  auto mappedIndices = toList(ordix::imap([](const I& i, const A&) { return i; }, t));
  auto traversedIndices =
      ordix::itraverse([](const I& i, const A& a) { return std::pair<std::vector<I>, A>({i}, a); }, t).first;
  EXPECT_EQ(fromMap, pairs);
  EXPECT_EQ(fromLeft, pairs);
  EXPECT_EQ(walked, pairs);
  // The indices of itoList are the reference for the map and for the traversal alike.
  std::vector<I> indices;
  for (const auto& p : pairs) indices.push_back(p.first);
  EXPECT_EQ(mappedIndices, indices);
  EXPECT_EQ(traversedIndices, indices);
}

TEST(InstanceContract, EveryContainerAgreesWithItsPlainClasses) {
  // The value 1 stands at positions 1 and 3, so equal elements have to keep different indices.
  checkLaws(std::vector<int>{3, 1, 4, 1, 5}, "vector");
  // With no elements the folds give back their seed and the step functions are not called.
  checkLaws(std::vector<int>{}, "empty vector");
  checkLaws(List<int>::fromVector({2, 7, 1}), "list");
  checkLaws(NonEmpty<int>(9, {8, 7}), "non-empty list");
  // The absent repeated value keeps this list finite, which checkLaws needs because it collects
  // every pair.
  checkLaws(ZipList<int>{{4, 5}, std::nullopt}, "zip list");
  checkLaws(Seq<int>::fromList({6, 6, 2}), "sequence");
  // The keys are given out of order; std::map sorts them, so the pairs come as (-3,2), (0,3),
  // (5,1).
  checkLaws(std::map<Int, int>{{5, 1}, {-3, 2}, {0, 3}}, "integer map");
  checkLaws(std::map<std::string, int>{{"b", 1}, {"a", 2}}, "ordered map");
  checkLaws(Tree<int>(1, {Tree<int>(2, {Tree<int>(3)}), Tree<int>(4)}), "rose tree");
  checkLaws(std::optional<int>(3), "optional value");
  checkLaws(std::optional<int>(), "no value");
  checkLaws(Identity<int>{8}, "identity");
  checkLaws(Proxy<int>{}, "proxy");
  checkLaws(std::pair<char, int>('k', 2), "pair");
  // The int is only a type parameter here: the stored string is not an element, so the folds see
  // nothing.
  checkLaws(Const<std::string, int>{"c"}, "constant functor");
  checkLaws(Constant<std::string, int>{"c"}, "transformer constant functor");
  // The empty middle slot contributes no pair, so only the elements 1 and 3 are visited.
  checkLaws(Compose<VectorTag, MaybeTag, int>{{std::optional<int>(1), std::nullopt, std::optional<int>(3)}}, "composition");
  checkLaws(functor::InR<VectorTag, MaybeTag, int>(std::optional<int>(5)), "sum");
  checkLaws(functor::Product<VectorTag, NonEmptyTag, int>{{1, 2}, NonEmpty<int>(3, {4})}, "product");
  checkLaws(Backwards<VectorTag, int>{{1, 2, 3}}, "backwards");
  checkLaws(Reverse<VectorTag, int>{{1, 2, 3}}, "reverse");
  // This wrapper holds a function that makes the vector, not the vector itself.
  checkLaws(IdentityT<VectorTag, int>{[] { return std::vector<int>{5, 6}; }}, "identity transformer");
}

TEST(InstanceContract, ArraysAgreeWithTheirPlainClasses) {
  // The cells are numbered by offset from 0 to 2, not by index, since the bounds below run from -1
  // to 1. Index -1 therefore holds 4, index 0 holds 2 and index 1 holds 9.
  std::vector<std::pair<Int, Lazy<int>>> cells{{0, Lazy<int>::ready(4)}, {1, Lazy<int>::ready(2)}, {2, Lazy<int>::ready(9)}};
  checkLaws(Array<Int, int>::unsafeArray({-1, 1}, 3, cells, Lazy<int>::ready(0)), "array");
}
}  // namespace
