/*
 * Pins down the Int helpers and the Ordering conversions with fixed operands, mostly at the limits
 * of the type. Division is checked through a table of worked results, then through operands whose
 * result does not exist or does not fit. The remaining tests compare wrapped values, exceptions
 * and one exact error text.
 */
#include <gtest/gtest.h>

#include <limits>

#include <platform/Data/Int.hpp>
#include <platform/Data/Ord.hpp>

using namespace platform;

namespace {

// The floored pair comes before the truncated one: for -7 and 2 they are -4 and 1, then -3 and -1.
// They differ only when the signs differ and the division is inexact.
struct DivCase {
  Int a, b, div, mod, quot, rem;
};

TEST(MachineInt, FlooringAndTruncatingDivisionAgreeWithTheirDefinitions) {
  const DivCase cases[] = {
      {7, 2, 3, 1, 3, 1},     {-7, 2, -4, 1, -3, -1}, {7, -2, -4, -1, -3, 1},
      {-7, -2, 3, -1, 3, -1}, {6, 3, 2, 0, 2, 0},     {-6, 3, -2, 0, -2, 0},
      {0, -5, 0, 0, 0, 0},    {std::numeric_limits<Int>::min(), 2, std::numeric_limits<Int>::min() / 2, 0,
                               std::numeric_limits<Int>::min() / 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(divInt(c.a, c.b), c.div);
    EXPECT_EQ(modInt(c.a, c.b), c.mod);
    EXPECT_EQ(quotInt(c.a, c.b), c.quot);
    EXPECT_EQ(remInt(c.a, c.b), c.rem);
    EXPECT_EQ(divInt(c.a, c.b) * c.b + modInt(c.a, c.b), c.a);
  }
}

TEST(MachineInt, DivisionFailuresRaiseArithmeticExceptions) {
  const Int lo = std::numeric_limits<Int>::min();
  // Returns the kind of the ArithException raised by f. If f returns normally, a failure is
  // recorded and Denormal comes back, which no case here expects.
  auto kindOf = [](auto f) {
    try {
      f();
    } catch (const ArithException& e) {
      return e.kind();
    }
    ADD_FAILURE() << "no exception";
    return ArithException::Denormal;
  };
  EXPECT_EQ(kindOf([] { divInt(1, 0); }), ArithException::DivideByZero);
  EXPECT_EQ(kindOf([] { modInt(1, 0); }), ArithException::DivideByZero);
  // Negating lo gives one more than the largest Int, so the quotient overflows, while the
  // remainder is 0 and is returned normally.
  EXPECT_EQ(kindOf([&] { divInt(lo, -1); }), ArithException::Overflow);
  EXPECT_EQ(kindOf([&] { quotInt(lo, -1); }), ArithException::Overflow);
  EXPECT_EQ(modInt(lo, -1), 0);
  EXPECT_EQ(remInt(lo, -1), 0);
  EXPECT_EQ(kindOf([&] { checkedAdd(std::numeric_limits<Int>::max(), 1); }), ArithException::Overflow);
  EXPECT_EQ(kindOf([&] { checkedMul(lo, -1); }), ArithException::Overflow);
}

TEST(MachineInt, WrappingArithmeticWrapsAtTheWordSize) {
  const Int hi = std::numeric_limits<Int>::max(), lo = std::numeric_limits<Int>::min();
  EXPECT_EQ(wrappingAdd(hi, 1), lo);
  EXPECT_EQ(wrappingSub(lo, 1), hi);
  // Twice hi is two short of a full wrap, which leaves -2.
  EXPECT_EQ(wrappingMul(hi, 2), -2);
  EXPECT_EQ(wrappingNeg(lo), lo);
}

TEST(MachineInt, SuccessorAndPredecessorStopAtTheBoundsWithFixedTexts) {
  EXPECT_EQ(succInt(41), 42);
  try {
    succInt(std::numeric_limits<Int>::max());
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_EQ(toUtf8(e.message()), "Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
  }
  EXPECT_THROW(predInt(std::numeric_limits<Int>::min()), ErrorCall);
  EXPECT_THROW(predWord(0), ErrorCall);
}

TEST(Ordering, ConvertsToAndFromStandardOrderings) {
  EXPECT_EQ(toOrdering(1 <=> 2), Ordering::LT);
  EXPECT_EQ(toOrdering(2 <=> 2), Ordering::EQ);
  EXPECT_EQ(toOrdering(3 <=> 2), Ordering::GT);
  for (Ordering o : {Ordering::LT, Ordering::EQ, Ordering::GT}) EXPECT_EQ(toOrdering(toWeakOrdering(o)), o);
  EXPECT_EQ(thenCompare(Ordering::EQ, Ordering::GT), Ordering::GT);
  EXPECT_EQ(thenCompare(Ordering::LT, Ordering::GT), Ordering::LT);
}

}  // namespace
