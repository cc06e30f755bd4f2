/*
 * Checks the two-sided value Either, the optional value Maybe and the small types Unit and Void
 * through their free helper functions. Each test builds its own values and shares no state with
 * the others, so their order does not matter. Results are compared at run time, while the rules
 * about types are static assertions that stop the build when broken.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Unit.hpp>

using namespace platform;

namespace {

using Same = Either<int, int>;

// With int on both sides the payload type cannot tell them apart, so only the stored side keeps
// left(1) unequal to right(1).
TEST(EitherSameTypes, SidesStayDistinctWhenBothHoldTheSameType) {
  Same l = Same::left(1);
  Same r = Same::right(1);
  EXPECT_TRUE(l.isLeft());
  EXPECT_TRUE(isRight(r));
  EXPECT_NE(l, r);
  EXPECT_EQ(l, Same(Left(1)));
  EXPECT_EQ(r, Same(Right(1)));
  EXPECT_EQ(l.leftValue(), 1);
  EXPECT_EQ(r.rightValue(), 1);
  // Reading the side that is not held throws instead of handing out the other int.
  EXPECT_THROW((void)l.rightValue(), ErrorCall);
  EXPECT_THROW((void)r.leftValue(), ErrorCall);
  // The two functions differ only in their constant: 1 + 10 = 11 shows that the first ran for the
  // left value, and 1 + 20 = 21 below that the second ran for the right one.
  EXPECT_EQ(either([](int x) { return x + 10; }, [](int x) { return x + 20; }, l), 11);
  EXPECT_EQ(either([](int x) { return x + 10; }, [](int x) { return x + 20; }, r), 21);
  EXPECT_EQ(fromLeft(0, l), 1);
  EXPECT_EQ(fromLeft(0, r), 0);
  EXPECT_EQ(fromRight(7, l), 7);
  EXPECT_EQ(fromRight(7, r), 1);
}

TEST(EitherSameTypes, EveryLeftOrdersBeforeEveryRight) {
  // The side is compared before the payload, so 100 on the left is still less than -100 on the
  // right.
  EXPECT_LT(Same::left(100), Same::right(-100));
  EXPECT_LT(Same::left(1), Same::left(2));
  EXPECT_LT(Same::right(1), Same::right(2));
  EXPECT_EQ(Same::left(3) <=> Same::left(3), std::strong_ordering::equal);
  EXPECT_GT(Same::right(0), Same::left(0));
}

TEST(EitherLists, SplitKeepsOrderOnEachSide) {
  const std::vector<Same> xs = {Same::left(1), Same::right(2), Same::right(3), Same::left(4), Same::left(5)};
  EXPECT_EQ(lefts(xs), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(rights(xs), (std::vector<int>{2, 3}));
  auto [ls, rs] = partitionEithers(xs);
  EXPECT_EQ(ls, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(rs, (std::vector<int>{2, 3}));
  EXPECT_TRUE(partitionEithers(std::vector<Same>{}).first.empty());
}

TEST(EitherMixedTypes, FreeConstructorsConvert) {
  // Left knows only its own side; the target Either supplies the other type, and the literal
  // becomes a std::string during the conversion.
  Either<std::string, int> e = Left("no parse");
  EXPECT_EQ(e.leftValue(), "no parse");
  e = Right(3);
  EXPECT_EQ(e.rightValue(), 3);
  static_assert(!std::is_convertible_v<LeftValue<int>, Either<std::string, int>>,
                "a Left of the wrong type does not convert");
  std::vector<Either<std::string, int>> xs;
  xs.push_back(Left(std::string("a")));
  xs.push_back(Right(1));
  EXPECT_EQ(lefts(xs), (std::vector<std::string>{"a"}));
}

TEST(MaybeHelpers, WorkOnPresentAndAbsentValues) {
  Maybe<int> none;
  Maybe<int> five = 5;
  EXPECT_EQ(maybe(0, [](int x) { return x * 2; }, five), 10);
  EXPECT_EQ(maybe(0, [](int x) { return x * 2; }, none), 0);
  EXPECT_EQ(fromMaybe(1, none), 1);
  EXPECT_EQ(fromMaybe(1, five), 5);
  EXPECT_TRUE(isJust(five));
  EXPECT_TRUE(isNothing(none));
  EXPECT_EQ(fromJust(five), 5);
  try {
    (void)fromJust(none);
    ADD_FAILURE();
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Maybe.fromJust: Nothing");
  }
  EXPECT_EQ(catMaybes(std::vector<Maybe<int>>{1, std::nullopt, 3}), (std::vector<int>{1, 3}));
  // Odd inputs map to nothing and are dropped, even ones are halved: 1, 2, 3, 4 gives 1, 2.
  auto halves = mapMaybe([](int x) -> Maybe<int> { return x % 2 ? Maybe<int>() : Maybe<int>(x / 2); },
                         std::vector<int>{1, 2, 3, 4});
  EXPECT_EQ(halves, (std::vector<int>{1, 2}));
  EXPECT_EQ(listToMaybe(std::vector<int>{7, 8}), Maybe<int>(7));
  EXPECT_EQ(listToMaybe(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(maybeToList(five), (std::vector<int>{5}));
  EXPECT_TRUE(maybeToList(none).empty());
}

TEST(UnitAndVoid, UnitValuesAreAllEqualAndVoidHasNone) {
  EXPECT_EQ(Unit{}, Unit{});
  EXPECT_EQ(Unit{} <=> Unit{}, std::strong_ordering::equal);
  static_assert(!std::is_default_constructible_v<Void>);
  // decltype does not evaluate the call, so the result type is checked without any Void value.
  static_assert(std::is_same_v<decltype(absurd<int>(std::declval<const Void&>())), int>);
}

}  // namespace
