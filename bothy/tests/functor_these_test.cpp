// The functor-level inclusive-or: comparison, text, folds, traversal, reflection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Generic.hpp>
#include "support.hpp"
#include <bothy/Data/Functor/These.hpp>

using bothy::That1;
using bothy::These1;
using bothy::This1;
using bothy_test::errorOf;
using bothy_test::shown;
using platform::Int;
using platform::MaybeTag;
using platform::NonEmpty;
using platform::NonEmptyTag;
using platform::String;
using platform::VectorTag;

namespace {
using LM = These1<VectorTag, MaybeTag, Int>;
using V = std::vector<Int>;
using M = std::optional<Int>;

}  // namespace

TEST(These1Basics, ConstructorsAndOrder) {
  // This1(V{5}) mentions one container, so the type of the other has to come from the declared
  // type LM.
  LM a = This1(V{5});
  LM b = That1(M());
  LM c(V{1}, M());
  EXPECT_TRUE(a.isThis() && b.isThat() && c.isThese());
  // The constructor decides before any content is looked at: This1, then That1, then These1. That
  // is why That1 (Just 9) is below These1 [] Nothing on the next line.
  EXPECT_LT(LM::mkThis({5}), LM::mkThat(std::nullopt));
  EXPECT_LT(LM::mkThat(M(9)), LM(V{}, std::nullopt));
  // With equal first containers the second one decides, and Nothing sorts before Just 0.
  EXPECT_LT(LM(V{1}, std::nullopt), LM(V{1}, M(0)));
  EXPECT_EQ(LM(V{1}, M(2)), LM(V{1}, M(2)));
  EXPECT_NE(LM::mkThis({1}), LM::mkThat(M(1)));
  auto eq = [](Int x, Int y) { return x == y; };
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // template argument list.
  EXPECT_TRUE((platform::Eq1<bothy::These1Tag<VectorTag, MaybeTag>>::liftEq(eq, LM(V{1}, M(2)), LM(V{1}, M(2)))));
  // The swapped arguments reverse the element order, so This1 [1] against This1 [2] gives GT. The
  // built-in Int order would give LT, which shows that the passed function is the one used.
  auto rev = [](Int x, Int y) { return platform::Ord<Int>::compare(y, x); };
  EXPECT_EQ((platform::Ord1<bothy::These1Tag<VectorTag, MaybeTag>>::liftCompare(rev, LM::mkThis({1}), LM::mkThis({2}))),
            platform::Ordering::GT);
  LM x = LM::mkThis({1}), y = LM::mkThis({1});
  // x and y are equal, so a comparison of values could not tell which one came back. Addresses
  // can: on a tie max gives its second argument and min its first. Both must return references for
  // this to compile.
  EXPECT_EQ(&platform::Ord<LM>::max(x, y), &y);
  EXPECT_EQ(&platform::Ord<LM>::min(x, y), &x);
}

TEST(These1Text, PrintsAndReadsBack) {
  EXPECT_EQ(shown(LM(V{1}, M(2))), "These1 [1] (Just 2)");
  // Function application has precedence 10, so at 11 a constructor with an argument needs
  // parentheses, and at 0 it does not.
  EXPECT_EQ(shown(LM::mkThis({}), 11), "(This1 [])");
  EXPECT_EQ(shown(LM::mkThis({}), 0), "This1 []");
  // Two levels of parentheses: one because Just (-3) is itself an argument, one because -3 is
  // negative.
  EXPECT_EQ(shown(LM::mkThat(M(-3))), "That1 (Just (-3))");
  String lifted;
  platform::ShowsPrecFn<Int> sp = [](int d, const Int& v, String& o) { platform::Show<Int>::showsPrec(d, v, o); };
  platform::ShowListFn<Int> sl = [](std::span<const Int> xs, String& o) { platform::Show<Int>::showList(xs, o); };
  // The element printers sp and sl stand in for Show<Int>. As they forward to it, the lifted text
  // must be the same as the plain form at precedence 11.
  platform::Show1<bothy::These1Tag<VectorTag, MaybeTag>>::liftShowsPrec(sp, sl, 11, LM(V{1}, M(2)), lifted);
  EXPECT_EQ(platform::toUtf8(lifted), "(These1 [1] (Just 2))");

  for (const LM& v : {LM(V{1}, M(2)), LM::mkThis({}), LM::mkThat(std::nullopt), LM::mkThat(M(-1))}) {
    String s;
    platform::Show<LM>::showsPrec(0, v, s);
    EXPECT_EQ(platform::readMaybe<LM>(s), v);
    // Surrounding spaces and redundant parentheses must not change the value read.
    EXPECT_EQ(platform::readMaybe<LM>(U"  ((" + s + U"))"), v);
  }
  auto rp = platform::Read<LM>::readPrec();
  // At precedence 11 a bare application gives no parse at all, while the parenthesised form on the
  // next line gives exactly one.
  EXPECT_TRUE(platform::readprec::readPrecToS(rp, 11, U"This1 [1]").empty());
  EXPECT_EQ(platform::readprec::readPrecToS(rp, 11, U"(This1 [1])").size(), 1u);
  EXPECT_EQ(platform::readMaybe<LM>(U"These1 [1]"), std::nullopt);
  // The lifted reader takes a reader for one element and one for a list of them; the vector side
  // [1,2] is text of the second kind.
  auto lifted1 = platform::Read1<bothy::These1Tag<VectorTag, MaybeTag>>::liftReadPrec(
      platform::Read<Int>::readPrec(), platform::Read<V>::readPrec());
  auto r = platform::readprec::readPrecToS(lifted1, 0, U"These1 [1,2] Nothing");
  // This has to be an ASSERT, since r[0] on the next line does not exist when there is no parse.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, LM(V{1, 2}, std::nullopt));
}

TEST(These1Folds, FOrderThenG) {
  using F = platform::Foldable<bothy::These1Tag<VectorTag, VectorTag>>;
  using LL = These1<VectorTag, VectorTag, Int>;
  // cons inserts at the front, so the result is in order only when the fold starts at the far end:
  // {3}, then {2, 3}, then {1, 2, 3}.
  auto cons = [](Int x, V acc) { acc.insert(acc.begin(), x); return acc; };
  EXPECT_EQ(F::foldr(cons, V{}, LL(V{1, 2}, V{3})), (V{1, 2, 3}));
  EXPECT_EQ(F::length(LL(V{1, 2}, V{3})), 3u);
  EXPECT_EQ(F::toList(LL(V{1, 2}, V{3})), (V{1, 2, 3}));
  EXPECT_TRUE(F::null(LL(V{}, V{})));
  EXPECT_FALSE(F::null(LL(V{}, V{1})));
  EXPECT_EQ(F::foldMap([](Int x) { return V{x * 10}; }, LL(V{1}, V{2})), (V{10, 20}));
  // A container that is present but empty still leaves nothing to fold, so the folds without a
  // starting value fail with an error.
  EXPECT_EQ(errorOf([] { F::foldr1([](Int a, Int) { return a; }, LL::mkThis({})); }), "foldr1: empty structure");
  EXPECT_EQ(errorOf([] { F::maximum(LL::mkThat({})); }), "maximum: empty structure");
  EXPECT_EQ(F::maximum(LL(V{1, 9}, V{3})), 9);

  using NN = These1<NonEmptyTag, NonEmptyTag, Int>;
  using F1 = platform::Foldable1<bothy::These1Tag<NonEmptyTag, NonEmptyTag>>;
  // The first container is 1 followed by 2 and the second is 3 alone, so head comes from the F
  // side and last from the G side.
  NN both(NonEmpty<Int>(1, {2}), NonEmpty<Int>(3));
  EXPECT_EQ(F1::head(both), 1);
  EXPECT_EQ(F1::last(both), 3);
  EXPECT_EQ(F1::foldMap1([](Int x) { return V{x}; }, both), (V{1, 2, 3}));
  EXPECT_EQ(F1::toNonEmpty(both).toVector(), (V{1, 2, 3}));
  // The last element of the G side goes through the function for the last element.
  auto lastF = [](Int x) { return std::to_string(x) + "!"; };
  auto step = [](Int x, std::string acc) { return std::to_string(x) + acc; };
  // lastF turns 3 into "3!", then step puts 2 and 1 in front: "23!", "123!". Had the F side also
  // ended with lastF, there would be a second "!" after the 2.
  EXPECT_EQ(F1::foldrMap1(lastF, step, both), "123!");
  // With one side absent, both ends come from the container that is there.
  EXPECT_EQ(F1::head(NN::mkThat(NonEmpty<Int>(7, {8}))), 7);
  EXPECT_EQ(F1::last(NN::mkThis(NonEmpty<Int>(7, {8}))), 8);
}

TEST(These1Traversal, FSideEffectsFirst) {
  using LL = These1<VectorTag, VectorTag, Int>;
  using T = platform::Traversable<bothy::These1Tag<VectorTag, VectorTag>>;
  std::vector<Int> visited;
  // The visit is logged before the result is returned, so visited holds the order of the effects
  // and not just the order of the results.
  auto record = [&](Int x) { visited.push_back(x); return std::optional<Int>(x + 1); };
  auto r = T::traverse<MaybeTag>(record, LL(V{1, 2}, V{3}));
  EXPECT_EQ(r, std::optional<LL>(LL(V{2, 3}, V{4})));
  EXPECT_EQ(visited, (V{1, 2, 3}));
  auto failOn2 = [](Int x) { return x == 2 ? std::optional<Int>() : std::optional<Int>(x); };
  // One failing element makes the whole result empty; no partly built value comes out.
  EXPECT_EQ(T::traverse<MaybeTag>(failOn2, LL::mkThat({2})), std::nullopt);
  EXPECT_EQ(platform::fmap([](Int x) { return x * 2; }, LL(V{1}, V{2})), LL(V{2}, V{4}));
  // The constructor and the number of elements stay as they were: two elements in, two zeros out.
  EXPECT_EQ((platform::Functor<bothy::These1Tag<VectorTag, VectorTag>>::replace(Int(0), LL::mkThat({5, 6}))), LL::mkThat({0, 0}));
}

TEST(These1DeepEvaluation, FContainerFirst) {
  using LL = These1<VectorTag, VectorTag, Int>;
  std::vector<Int> seen;
  platform::NFData1<bothy::These1Tag<VectorTag, VectorTag>>::liftRnf([&](const Int& x) { seen.push_back(x); },
                                                                      LL(V{1, 2}, V{3}));
  EXPECT_EQ(seen, (V{1, 2, 3}));
  platform::rnf(LL(V{1}, V{2}));
  // A failing element of the F side stops before the G side is reached.
  seen.clear();
  // 1 is recorded, 2 raises the error before its push_back, and 3 on the G side is not reached,
  // which leaves seen as {1}.
  EXPECT_EQ(errorOf([&] {
              platform::NFData1<bothy::These1Tag<VectorTag, VectorTag>>::liftRnf(
                  [&](const Int& x) {
                    if (x == 2) platform::error("bad element");
                    seen.push_back(x);
                  },
                  LL(V{1, 2}, V{3}));
            }),
            "bad element");
  EXPECT_EQ(seen, V{1});
}

TEST(These1Reflection, DataAndGeneric) {
  using LL = These1<VectorTag, VectorTag, Int>;
  using D = platform::Data<LL>;
  EXPECT_EQ(D::dataTypeOf().name(), "Data.Functor.These.These1");
  // Constructor indexes start at 1, so These1 is 3. Field positions in gmapQi below start at 0.
  EXPECT_EQ(D::toConstr(LL(V{}, V{})).index(), 3);
  EXPECT_EQ(D::toConstr(LL::mkThat({})).name(), "That1");
  auto size = [](const V& c) { return static_cast<Int>(c.size()); };
  EXPECT_EQ(D::gmapQi<Int>(1, LL(V{1, 2}, V{3}), size), 1);
  EXPECT_EQ(D::gmapQi<Int>(0, LL(V{1, 2}, V{3}), size), 2);
  // Position 0 means the first field the value actually has. For That1 that is the G container,
  // here of size 1.
  EXPECT_EQ(D::gmapQi<Int>(0, LL::mkThat({3}), size), 1);
  // A position past the last field is an error and not an empty answer. This1 has one field, so 1
  // is already too far.
  EXPECT_EQ(errorOf([&] { D::gmapQi<Int>(1, LL::mkThis({1}), size); }), "Maybe.fromJust: Nothing");
  EXPECT_EQ(errorOf([&] { D::gmapQi<Int>(2, LL(V{1}, V{2}), size); }), "Maybe.fromJust: Nothing");
  EXPECT_EQ(D::gmapQ<Int>(LL(V{1, 2}, V{3}), size), (V{2, 1}));
  std::vector<V> fields{V{4}, V{5, 6}};
  std::size_t n = 0;
  // The function is called once for each field, in field order, and n carries the position between
  // calls: {4} goes left and {5, 6} right. Fields built in another order would come out swapped.
  EXPECT_EQ(D::gunfold(D::dataTypeOf().indexConstr(3), [&](auto) { return fields[n++]; }), LL(V{4}, V{5, 6}));

  using G = platform::Generic<LM>;
  for (const LM& t : {LM::mkThis({1}), LM::mkThat(M(2)), LM(V{3}, M(4))}) EXPECT_EQ(G::to(G::from(t)), t);
  // This1 alone on the left; These1 is the right alternative inside the right one.
  auto rep = G::from(LM(V{3}, M(4)));
  // An ASSERT, because r1() below may be read only when the value is on the right.
  ASSERT_FALSE(rep.unM1.isL1());
  EXPECT_FALSE(rep.unM1.r1().isL1());
  EXPECT_TRUE(G::from(LM::mkThat(M(1))).unM1.r1().isL1());
  EXPECT_EQ(bothy::these1TyCon().tyConName(), "These1");
  EXPECT_EQ(bothy::these1TyCon().tyConModule(), "Data.Functor.These");
  EXPECT_EQ(bothy::these1TyCon().tyConPackage(), "bothy");
}

// The one-parameter view: both sides are the inner containers' positions, F before G.
TEST(These1Reflection, Generic1OverTheElement) {
  using Tag = bothy::These1Tag<VectorTag, MaybeTag>;
  // Building from from1 and back must keep the constructor and both containers, including an empty
  // one.
  for (const LM& t : {LM::mkThis({1, 2}), LM::mkThat(M()), LM(V{3}, M(4))}) EXPECT_EQ((platform::to1<Tag, Int>(platform::from1(t))), t);
  auto rep = platform::from1(LM(V{3}, M(4)));
  static_assert(std::is_same_v<decltype(rep), platform::Rep1<Tag, Int>>);
  EXPECT_EQ(decltype(rep)::meta::datatypeName(), "These1");
  const auto& both = rep.unM1.r1().r1();
  // both is a const reference, and a reference type has no members to name, so the qualifiers are
  // stripped before meta is used.
  EXPECT_EQ(std::remove_cvref_t<decltype(both)>::meta::conName(), "These1");
  // The first unM1 opens the constructor, the second the field, and unRec1 gives the container
  // itself.
  EXPECT_EQ(both.unM1.left.unM1.unRec1, V{3});
  EXPECT_EQ(both.unM1.right.unM1.unRec1, M(4));
  // That1 sits at right, then left. With a single field there is no left/right pair to choose
  // from, so the two unM1 steps follow each other directly.
  EXPECT_EQ(platform::from1(LM::mkThat(M(5))).unM1.r1().l1().unM1.unM1.unRec1, M(5));
  EXPECT_TRUE(platform::from1(LM::mkThis({1})).unM1.isL1());
}
