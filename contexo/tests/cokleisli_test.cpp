// Co-Kleisli arrows over Identity and non-empty lists.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <contexo/Control/Comonad.hpp>

using platform::Either;
using platform::Identity;
using platform::IdentityTag;
using platform::NonEmpty;
using platform::NonEmptyTag;

namespace {
template <class A, class B>
using IdK = contexo::Cokleisli<IdentityTag, A, B>;
template <class A>
Identity<A> I(A a) {
  return Identity<A>{std::move(a)};
}
}  // namespace

TEST(Cokleisli, OverIdentityArrowsArePlainFunctions) {
  // An arrow made by arr looks only at the value in focus, which is why these behave like ordinary
  // functions under Identity.
  auto f = contexo::arr<IdentityTag, int>([](int x) { return x + 1; });
  auto g = contexo::arr<IdentityTag, int>([](int x) { return x * 10; });
  // thenArrow runs its left argument first, (2 + 1) * 10 = 30, while composeArrow runs its right
  // argument first, 2 * 10 + 1 = 21.
  EXPECT_EQ(contexo::thenArrow(f, g)(I(2)), 30);
  EXPECT_EQ(contexo::composeArrow(f, g)(I(2)), 21);
  auto ident = contexo::idArrow<IdentityTag, int>();
  EXPECT_EQ(ident(I(9)), 9);
  // The explicit type argument is that of the component passed through unchanged, here the string.
  auto fst = contexo::first<std::string>(f)(I(std::pair<int, std::string>{1, "c"}));
  EXPECT_EQ(fst, (std::pair<int, std::string>{2, "c"}));
  auto snd = contexo::second<std::string>(f)(I(std::pair<std::string, int>{"c", 1}));
  EXPECT_EQ(snd, (std::pair<std::string, int>{"c", 2}));
  EXPECT_EQ(contexo::fanout(f, g)(I(3)), (std::pair<int, int>{4, 30}));
  auto a = contexo::app<IdentityTag, int, int>();
  // The input pair carries both the arrow and its argument, so app runs f on 5.
  EXPECT_EQ(a(I(std::pair<IdK<int, int>, int>{f, 5})), 6);
}

TEST(Cokleisli, CompositionRunsTheInnerArrowAtEverySuffix) {
  using NK = contexo::Cokleisli<NonEmptyTag, int, int>;
  const NK len{[](const NonEmpty<int>& x) { return static_cast<int>(x.size()); }};
  const contexo::Cokleisli<NonEmptyTag, int, std::vector<int>> toList{[](const NonEmpty<int>& x) {
    std::vector<int> v{x.head};
    v.insert(v.end(), x.tail.begin(), x.tail.end());
    return v;
  }};
  const NonEmpty<int> pqr(7, {8, 9});
  // len runs at the suffixes [7,8,9], [8,9] and [9], giving [3,2,1], and toList then flattens that
  // whole structure.
  EXPECT_EQ(contexo::composeArrow(toList, len)(pqr), (std::vector<int>{3, 2, 1}));
  auto ident = contexo::idArrow<NonEmptyTag, int>();
  EXPECT_EQ(ident(pqr), 7);
  auto neg = contexo::arr<NonEmptyTag, int>([](int x) { return -x; });
  EXPECT_EQ(neg(pqr), -7);
}

TEST(Cokleisli, FunctorApplicativeMonad) {
  using Tag = contexo::CokleisliTag<IdentityTag, int>;
  // An arrow from pure ignores its input, so any argument gives 5.
  auto five = platform::Applicative<Tag>::pure(5);
  EXPECT_EQ(five(I(0)), 5);
  const IdK<int, int> twice{[](const Identity<int>& w) { return w.runIdentity * 2; }};
  EXPECT_EQ(platform::fmap([](int x) { return x + 1; }, twice)(I(4)), 9);
  // Both arrows read the same input: twice gives 8 from 4, and the arrow chosen with r = 8 adds
  // that 4 again.
  auto chosen = platform::Monad<Tag>::bind(twice, [](int r) {
    return IdK<int, int>{[r](const Identity<int>& w) { return r + w.runIdentity; }};
  });
  EXPECT_EQ(chosen(I(4)), 12);
  auto both = platform::Applicative<Tag>::liftA2([](int a, int b) { return a * b; }, twice, five);
  EXPECT_EQ(both(I(3)), 30);
}

TEST(Cokleisli, Choice) {
  using E = Either<int, std::string>;
  auto inc = contexo::arr<IdentityTag, int>([](int x) { return x + 1; });
  auto len = contexo::arr<IdentityTag, std::string>([](const std::string& s) { return static_cast<int>(s.size()); });
  // left applies the arrow to a Left and passes a Right through untouched; right does the reverse.
  EXPECT_EQ(contexo::left<std::string>(inc)(I(E::left(1))), (Either<int, std::string>::left(2)));
  EXPECT_EQ(contexo::left<std::string>(inc)(I(E::right("x"))), (Either<int, std::string>::right("x")));
  using R = Either<std::string, int>;
  EXPECT_EQ(contexo::right<std::string>(inc)(I(R::left("keep"))), (R::left("keep")));
  EXPECT_EQ(contexo::right<std::string>(inc)(I(R::right(4))), (R::right(5)));
  // choose keeps the side the input came in on, whereas fanin below merges both sides into one
  // plain int.
  EXPECT_EQ(contexo::choose(inc, len)(I(E::right("abc"))), (Either<int, int>::right(3)));
  EXPECT_EQ(contexo::fanin(inc, len)(I(E::left(9))), 10);
  EXPECT_EQ(contexo::fanin(inc, len)(I(E::right("ab"))), 2);
}
