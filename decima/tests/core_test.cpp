// The number type: normalisation, equality, ordering and the powers of ten.
#include <random>
#include <thread>
#include <vector>

#include "Support.hpp"

using namespace decima;
using namespace decima::testing;

// Each zero stripped from the coefficient adds one to the exponent: (1200, -1) loses two and
// becomes (12, 1). Zero could be divided by ten forever, so it gets the fixed form (0, 0).
TEST(Normalize, StripsTrailingZerosAndMakesZeroCanonical) {
  struct Case {
    Scientific in;
    const char* out;
  } cases[] = {
      {S(1200, -1), "(12, 1)"},   {S(-1500, 2), "(-15, 4)"}, {S(7, 3), "(7, 3)"},
      {S(0, -7), "(0, 0)"},       {S(0, 9), "(0, 0)"},       {S(-10, 0), "(-1, 1)"},
      {S(tenTo(40) * Integer(3), -2), "(3, 38)"},
  };
  for (const Case& c : cases) EXPECT_EQ(fields(normalize(c.in)), c.out) << fields(c.in);
}

TEST(Normalize, HugeCoefficientsAreStrippedQuickly) {
  // A million-digit power of ten: one division per trailing zero would not finish.
  Scientific s = normalize(S(tenTo(1000000) * Integer(7), -5));
  // All 1000000 zeros move into the exponent: 1000000 - 5 = 999995.
  EXPECT_EQ(fields(s), "(7, 999995)");
  Scientific t = normalize(S(tenTo(200000) * Integer(3) + Integer(1), 0));
  // The coefficient ends in 1 after a long run of zeros, so nothing may be stripped.
  EXPECT_EQ(t.base10Exponent(), 0);
}

TEST(Normalize, ExponentsAtTheLimitAreComparedExactly) {
  // Stripping the zero of (10, top) would give the exponent top + 1, which wraps to bottom in 64
  // bits. That is why (1, bottom) is the value it must not equal.
  const Int top = std::numeric_limits<Int>::max();
  const Int bottom = std::numeric_limits<Int>::min();
  // (10, top) is 10^(2^63): beyond every representable exponent, yet ordered and unequal.
  EXPECT_NE(S(10, top), S(1, bottom));
  EXPECT_EQ(compare(S(10, top), S(1, top)), platform::Ordering::GT);
  EXPECT_EQ(compare(S(-10, top), S(-1, top)), platform::Ordering::LT);
  EXPECT_EQ(S(100, top - 1), S(10, top));
  // Equal values must hash alike even here, where the stripped exponent does not fit in Int.
  EXPECT_EQ(platform::Hashable<Scientific>::hash(S(100, top - 1)), platform::Hashable<Scientific>::hash(S(10, top)));
  // normalize has to return that exponent in a field, so it can only raise; comparison and hashing
  // above must manage without it.
  EXPECT_TRUE(raisesArith([&] { (void)normalize(S(10, top)); }, platform::ArithException::Overflow));
}

TEST(Fields, AreStoredUnchanged) {
  // Construction does not normalise: 150 * 10^-2 keeps its zero, and equality and hashing have to
  // allow for that.
  Scientific s = scientific(150, -2);
  EXPECT_EQ(coefficient(s), Integer(150));
  EXPECT_EQ(base10Exponent(s), -2);
}

TEST(Equality, LooksThroughTheRepresentation) {
  EXPECT_EQ(S(15, -1), S(150, -2));
  EXPECT_EQ(S(0, 5), S(0, -3));
  EXPECT_NE(S(1, 0), S(-1, 0));
  EXPECT_NE(S(1, 0), S(1, 1));
}

// Neither field decides alone: (1231, -2) is 12.31 and lies below (125, -1), which is 12.5. In the
// last case the exponents differ by 2^64 - 1, so subtracting them in Int would overflow.
TEST(Compare, OrdersByValue) {
  using platform::Ordering;
  struct Case {
    Scientific a, b;
    Ordering want;
  } cases[] = {
      {S(12, 0), S(123, -1), Ordering::LT},   {S(13, 0), S(123, -1), Ordering::GT},
      {S(1231, -2), S(125, -1), Ordering::LT}, {S(-3, 0), S(-20, 0), Ordering::GT},
      {S(0, 0), S(-5, 3), Ordering::GT},       {S(0, 0), S(5, -3), Ordering::LT},
      {S(0, 4), S(0, -4), Ordering::EQ},       {S(15, -1), S(150, -2), Ordering::EQ},
      {S(-1, 0), S(1, 0), Ordering::LT},       {S(1, 1000), S(999, 997), Ordering::GT},
      {S(1, std::numeric_limits<Int>::max()), S(1, std::numeric_limits<Int>::min()), Ordering::GT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare(c.a, c.b), c.want) << fields(c.a) << " " << fields(c.b);
  }
}

TEST(Compare, AgreesWithRationalOrderOnRandomValues) {
  std::mt19937_64 rng(12345);
  SCOPED_TRACE("seed 12345");
  for (int i = 0; i < 2000; ++i) {
    auto pick = [&] {
      Int c = static_cast<Int>(rng() % 20001) - 10000;
      // The extra factor of 100 makes equal values with different fields more likely, so ties are
      // tried as well.
      if (rng() % 3 == 0) c *= 100;
      // Exponents from -4 to 4 keep the exact rationals small and the coefficients' ranges
      // overlapping.
      Int e = static_cast<Int>(rng() % 9) - 4;
      return S(c, e);
    };
    Scientific a = pick(), b = pick();
    auto want = toRational(a) <=> toRational(b);
    EXPECT_EQ(a <=> b, want) << fields(a) << " " << fields(b);
  }
}

TEST(Ord, MinReturnsFirstAndMaxSecondOnTies) {
  using O = platform::Ord<Scientific>;
  // Both are the number 1. Only the fields tell which operand came back, so the checks compare
  // text and not values.
  Scientific a = S(1, 0), b = S(10, -1);
  EXPECT_EQ(fields(O::min(a, b)), "(1, 0)");
  EXPECT_EQ(fields(O::max(a, b)), "(10, -1)");
  EXPECT_TRUE(O::lt(S(1, 0), S(2, 0)));
  EXPECT_TRUE(O::ge(S(2, 0), S(20, -1)));
}

TEST(Magnitude, TableAndBeyond) {
  EXPECT_EQ(magnitude<Integer>(0), Integer(1));
  // The checks lie on both sides of index 323, which is also read from expts10() below, so a slip
  // where the table gives way to computation would show.
  EXPECT_EQ(magnitude<Integer>(323), tenTo(323));
  EXPECT_EQ(magnitude<Integer>(324), tenTo(324));
  EXPECT_EQ(magnitude<Integer>(1000), tenTo(1000));
  EXPECT_EQ(magnitude<double>(2), 100.0);
  // 10^400 exceeds the largest double, about 1.8e308.
  EXPECT_EQ(magnitude<double>(400), std::numeric_limits<double>::infinity());
  // A machine integer wraps like its own arithmetic.
  EXPECT_EQ(magnitude<std::int64_t>(20), static_cast<std::int64_t>(static_cast<std::uint64_t>(10000000000ull) * 10000000000ull));
  // 1000 is 3 * 256 + 232, so the 8-bit result is 232.
  EXPECT_EQ(magnitude<std::uint8_t>(3), static_cast<std::uint8_t>(1000 % 256));
  // A negative exponent names no table entry; it stops as the big integer's power does.
  for (Int e : {Int(-1), Int(-324), std::numeric_limits<Int>::min()}) {
    EXPECT_EQ(errorMessage([e] { (void)magnitude<Integer>(e); }), "Negative exponent") << e;
    EXPECT_EQ(errorMessage([e] { (void)magnitude<double>(e); }), "Negative exponent") << e;
    EXPECT_EQ(errorMessage([e] { (void)magnitude<std::int64_t>(e); }), "Negative exponent") << e;
  }
}

TEST(Magnitude, TableIsSharedAcrossThreads) {
  std::vector<std::thread> ts;
  // Sized before the threads start, so each writes its own element and needs no lock.
  std::vector<const Integer*> seen(8);
  for (int i = 0; i < 8; ++i) ts.emplace_back([&, i] { seen[static_cast<std::size_t>(i)] = &expts10()[323]; });
  // All threads must have finished before seen is read.
  for (auto& t : ts) t.join();
  // Equal addresses show that one table was built and shared, even when the first uses race; equal
  // values would not.
  for (const Integer* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(*seen[0], tenTo(323));
}
