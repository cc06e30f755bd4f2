// Regrouping and swapping of pairs, Either, Const and tuples.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Lazy.hpp>
#include <regroup/Data/Bifunctor/Assoc.hpp>
#include <regroup/Data/Bifunctor/Swap.hpp>

using platform::Const;
using platform::Either;
using platform::Lazy;

namespace {
using E3L = Either<Either<int, std::string>, double>;  // Either (Either a b) c
using E3R = Either<int, Either<std::string, double>>;  // Either a (Either b c)
using IS = Either<int, std::string>;
using SD = Either<std::string, double>;
}  // namespace

// Each row holds one value in both nestings, and the rows cover a, b and c, so each return path of
// assoc and unassoc is taken.
TEST(Assoc, EitherRegroupsEachAlternative) {
  struct Case {
    E3L left;
    E3R right;
  };
  const Case cases[] = {
      {E3L::left(IS::left(1)), E3R::left(1)},
      {E3L::left(IS::right("b")), E3R::right(SD::left("b"))},
      {E3L::right(2.5), E3R::right(SD::right(2.5))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(regroup::assoc(c.left), c.right);
    EXPECT_EQ(regroup::unassoc(c.right), c.left);
    EXPECT_EQ(regroup::unassoc(regroup::assoc(c.left)), c.left);
    EXPECT_EQ(regroup::assoc(regroup::unassoc(c.right)), c.right);
  }
}

// With int in all three places the types no longer tell the slots apart, so a value put in the
// wrong one would still compile and only the comparison would show it. Here assoc finds
// e.isRight() and ab.isLeft() both false, and so wraps 2 as right of left.
TEST(Assoc, EitherLeftOfRightGivesRightOfLeft) {
  using L = Either<Either<int, int>, int>;
  using R = Either<int, Either<int, int>>;
  EXPECT_EQ(regroup::assoc(L::left(Either<int, int>::right(2))), R::right(Either<int, int>::left(2)));
  EXPECT_EQ(regroup::unassoc(R::right(Either<int, int>::left(2))), L::left(Either<int, int>::right(2)));
}

TEST(Assoc, PairsRoundTrip) {
  const std::pair<std::pair<int, std::string>, double> l{{1, "b"}, 3.0};
  const std::pair<int, std::pair<std::string, double>> r{1, {"b", 3.0}};
  EXPECT_EQ(regroup::assoc(l), r);
  EXPECT_EQ(regroup::unassoc(r), l);
  EXPECT_EQ(regroup::unassoc(regroup::assoc(l)), l);
  EXPECT_EQ(regroup::assoc(regroup::unassoc(r)), r);
}

// The delayed component throws when forced, so if assoc or unassoc evaluated it, the error would
// escape from that call.
TEST(Assoc, PairComponentsAreNotEvaluated) {
  auto failing = Lazy<int>::delay([]() -> int { platform::error("boom"); });
  std::pair<std::pair<Lazy<int>, Lazy<int>>, Lazy<int>> p{{failing, Lazy<int>::ready(2)}, Lazy<int>::ready(3)};
  auto r = regroup::assoc(p);
  EXPECT_FALSE(r.first.isEvaluated());
  EXPECT_EQ(r.second.first.force(), 2);
  EXPECT_EQ(r.second.second.force(), 3);
  // Forcing the copy runs the delayed error, which shows that the failing component itself arrived
  // in first place.
  EXPECT_THROW(r.first.force(), platform::ErrorCall);
  // Only the first component is forced below; the two failing ones have to come through unassoc
  // untouched.
  auto back = regroup::unassoc(std::pair<Lazy<int>, std::pair<Lazy<int>, Lazy<int>>>{Lazy<int>::ready(1), {failing, failing}});
  EXPECT_EQ(back.first.first.force(), 1);
}

TEST(Assoc, ConstKeepsTheHeldValue) {
  // The outer braces build the outer Const, the inner ones the Const it holds. assoc reads the
  // string through getConst twice and wraps it once, so only the parameter types are regrouped.
  const Const<Const<std::string, int>, double> l{{"held"}};
  const auto r = regroup::assoc(l);
  static_assert(std::is_same_v<decltype(r), const Const<std::string, Const<int, double>>>);
  EXPECT_EQ(r.getConst, "held");
  EXPECT_EQ(regroup::unassoc(r), l);
}

TEST(Assoc, SuperclassSlotIsThePlatformBifunctor) {
  static_assert(std::is_same_v<regroup::Assoc<platform::Pair2Tag>::Bifunctor, platform::Bifunctor<platform::Pair2Tag>>);
  static_assert(std::is_same_v<regroup::Assoc<platform::Either2Tag>::Bifunctor, platform::Bifunctor<platform::Either2Tag>>);
  static_assert(std::is_same_v<regroup::Assoc<platform::Const2Tag>::Bifunctor, platform::Bifunctor<platform::Const2Tag>>);
  using B = regroup::Assoc<platform::Pair2Tag>::Bifunctor;
  // Calls through the inherited alias: 1 + 1 gives 2 and 5 * 2 gives 10.
  auto p = B::bimap([](int x) { return x + 1; }, [](int y) { return y * 2; }, std::pair{1, 5});
  EXPECT_EQ(p, std::pair(2, 10));
}

TEST(Swap, PairsAndEither) {
  EXPECT_EQ(regroup::swap(std::pair<int, std::string>{1, "a"}), (std::pair<std::string, int>{"a", 1}));
  // Both parameters are int, so the result type stays the same and the flip shows only in which
  // alternative holds 5.
  EXPECT_EQ(regroup::swap(Either<int, int>::left(5)), (Either<int, int>::right(5)));
  EXPECT_EQ(regroup::swap(Either<int, int>::right(5)), (Either<int, int>::left(5)));
  const auto e = Either<int, std::string>::right("x");
  static_assert(std::is_same_v<decltype(regroup::swap(e)), Either<std::string, int>>);
  EXPECT_EQ(regroup::swap(regroup::swap(e)), e);
}

TEST(Swap, TuplesExchangeOnlyTheLastTwo) {
  // One leading component: swap builds the result from get<0>, get<2>, get<1>. The calls below go
  // up to five leading components, the most that Swap<TupleTag> accepts.
  EXPECT_EQ(regroup::swap(std::tuple(1, 2, 3)), std::tuple(1, 3, 2));
  EXPECT_EQ(regroup::swap(std::tuple(1, 2, 3, 4)), std::tuple(1, 2, 4, 3));
  EXPECT_EQ(regroup::swap(std::tuple(1, 2, 3, 4, 5)), std::tuple(1, 2, 3, 5, 4));
  EXPECT_EQ(regroup::swap(std::tuple(1, 2, 3, 4, 5, 6)), std::tuple(1, 2, 3, 4, 6, 5));
  EXPECT_EQ(regroup::swap(std::tuple(1, 2, 3, 4, 5, 6, 7)), std::tuple(1, 2, 3, 4, 5, 7, 6));
  const std::tuple<char, std::string, int> t{'x', "s", 9};
  const auto s = regroup::swap(t);
  static_assert(std::is_same_v<decltype(s), const std::tuple<char, int, std::string>>);
  EXPECT_EQ(s, (std::tuple<char, int, std::string>{'x', 9, "s"}));
  EXPECT_EQ(regroup::swap(s), t);
}
