/*
 * Checks a function that refers to itself through `mfix` on a pair, the operators, enumeration and
 * bounds of a composition, the equality and ordering of singleton types, and the two selectors of
 * complex parts. Composition values go in through `wrap` or `D` and come out through `getCompose`,
 * so the expected results are plain numbers. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/List.hpp>
#include <strayinst/Data/Strays.hpp>
#include <strayinst/Data/Strays/Prelude.hpp>

namespace {

using namespace platform;
// A constructor that is the type itself, so the composition wraps a plain number.
struct Same {
  template <class A>
  using apply = A;
};
using C = Compose<Same, Same, Int>;
using D = Compose<Same, Same, double>;

C wrap(Int x) { return C{x}; }

TEST(PairMonadFix, TheSecondComponentRefersToItself) {
  using Fn = std::function<Int(Int)>;
  // The handle is kept outside the callback so that the test can still reach the cell after `mfix`
  // has returned.
  std::optional<FixHandle<Fn>> saved;
  auto r = MonadFix<PairTag<std::string>>::mfix<Fn>([&saved](const FixHandle<Fn>& self) {
    saved = self;
    // `self.get()` sits inside the returned function, so it runs only when that function is
    // called, after the pair exists. Calling it with 5 multiplies 5 * 4 * 3 * 2 * 1 = 120.
    return std::pair<std::string, Fn>("m", [self](Int n) { return n == 0 ? 1 : n * self.get()(n - 1); });
  });
  EXPECT_EQ(r.first, "m");
  EXPECT_EQ(r.second(5), 120);
  // The handle's cell and the function hold each other; emptying the cell frees both.
  saved->set(Fn());
}

TEST(ComposeClasses, EveryOperationIsTheUnderlyingOne) {
  EXPECT_EQ((wrap(2) + wrap(5)).getCompose, 7);
  EXPECT_EQ((wrap(2) - wrap(5)).getCompose, -3);
  EXPECT_EQ((wrap(2) * wrap(5)).getCompose, 10);
  EXPECT_EQ((-wrap(2)).getCompose, -2);
  EXPECT_EQ((D{1.0} / D{4.0}).getCompose, 0.25);
  EXPECT_EQ(Enum<C>::succ(wrap(7)).getCompose, 8);
  EXPECT_EQ(Enum<C>::toEnum(7).getCompose, 7);
  EXPECT_EQ(Enum<C>::fromEnum(wrap(-4)), -4);
  std::vector<Int> xs;
  for (const C& c : Enum<C>::enumFromThenTo(wrap(1), wrap(3), wrap(9))) xs.push_back(c.getCompose);
  EXPECT_EQ(xs, (std::vector<Int>{1, 3, 5, 7, 9}));
  // `take(3)` bounds the otherwise very long enumeration to 0, 1, 2, so the last element is 2.
  EXPECT_EQ(Enum<C>::enumFrom(wrap(0)).take(3).toVector().back().getCompose, 2);
  EXPECT_EQ(Bounded<C>::maxBound().getCompose, std::numeric_limits<Int>::max());
  EXPECT_EQ(Bounded<C>::minBound().getCompose, std::numeric_limits<Int>::min());
}

TEST(Singletons, AllValuesOfOneTypeAreEqual) {
  SNat<3> a, b;
  EXPECT_TRUE(Eq<SNat<3>>::eq(a, b));
  EXPECT_FALSE(Eq<SNat<3>>::ne(a, b));
  EXPECT_EQ(Ord<SNat<3>>::compare(a, b), Ordering::EQ);
  EXPECT_FALSE(Ord<SNat<3>>::lt(a, b));
  EXPECT_TRUE(Ord<SNat<3>>::ge(a, b));
  // Equal values make the choice visible only by address: `max` returns its second argument on a
  // tie and `min` its first.
  EXPECT_EQ(&Ord<SNat<3>>::max(a, b), &b);
  EXPECT_EQ(&Ord<SNat<3>>::min(a, b), &a);
  EXPECT_EQ(Ord<SChar<U'x'>>::compare({}, {}), Ordering::EQ);
  EXPECT_TRUE(Eq<SSymbol<"sym">>::eq({}, {}));
  EXPECT_TRUE(Ord<SSymbol<"sym">>::le({}, {}));
}

TEST(ComplexParts, SelectEachPart) {
  // The parts differ in value and sign, so swapped selectors would fail.
  Complex<double> z{1.5, -2};
  EXPECT_EQ(strayinst::realPart(z), 1.5);
  EXPECT_EQ(strayinst::imagPart(z), -2);
}

}  // namespace
