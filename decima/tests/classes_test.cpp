// The numeric classes of Scientific: generic code over Num and Fractional, and the rounding
// through the class towards any integral type.
#include <platform/Numeric/Classes.hpp>

#include <decima/Data/Scientific/Classes.hpp>

#include "Support.hpp"

namespace decima::testing {
namespace {

// The 2 is made through fromInteger, so this needs nothing from T but its Num and Fractional
// instances.
template <platform::FractionalInstance T>
T average(const T& a, const T& b) {
  using N = platform::Num<T>;
  return platform::Fractional<T>::divide(N::plus(a, b), N::fromInteger(Integer(2)));
}

TEST(ScientificClasses, GenericCodeKeepsTheExponentsOfTheOperations) {
  EXPECT_EQ(fields(platform::Num<Scientific>::plus(S(15, -1), S(2, 0))), "(35, -1)");
  // 1.5 + 2.5 is 4, halved to 2; == compares values, so the exponent of the quotient does not
  // matter.
  EXPECT_EQ(average(S(15, -1), S(25, -1)), S(2, 0));
  EXPECT_EQ(platform::toRational(average(S(1, 0), S(2, 0))), platform::Rational(Integer(3), Integer(2)));
  EXPECT_EQ(platform::Fractional<Scientific>::fromRational(platform::Rational(Integer(1), Integer(8))), S(125, -3));
  // 1/3 has no finite decimal expansion, so recip must raise an error.
  EXPECT_NE(errorMessage([] { (void)platform::Fractional<Scientific>::recip(S(3, 0)); }), "");
}

TEST(ScientificClasses, RoundingThroughTheClass) {
  using R = platform::RealFrac<Scientific>;
  const std::pair<Scientific, Int> halves[] = {{S(-25, -1), -2}, {S(-35, -1), -4}, {S(25, -1), 2}, {S(251, -2), 3}};
  for (const auto& [s, r] : halves) {
    EXPECT_EQ(R::round(s), Integer(r)) << fields(s);
    EXPECT_EQ(R::round<Int>(s), r);
  }
  auto [n, f] = R::properFraction<platform::Natural>(S(75, -1));
  EXPECT_EQ(n, platform::Natural(7));
  EXPECT_EQ(fields(f), "(5, -1)");
  // The floor of -0.5 is -1, which a Natural cannot hold, so the conversion throws.
  EXPECT_THROW((void)R::floor<platform::Natural>(S(-5, -1)), platform::ArithException);
  // Rounding up from -1.5 moves towards zero, giving -1 rather than -2.
  EXPECT_EQ(R::ceiling<std::int8_t>(S(-15, -1)), -1);
}

}  // namespace
}  // namespace decima::testing
