/*
 * Checks Integer and Natural against GMP on pseudo-random operands, and against fixed results at
 * the edges of the machine word, the 128-bit inline form and the double format. Operands are drawn
 * as GMP numbers and cross between the two libraries as decimal text, so the random comparisons
 * rest on parseDecimal and toDecimal being right. Each random test seeds its own generator with a
 * different offset from one constant and puts the seed and the operands in the failure trace, so a
 * failing iteration can be repeated.
 */
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <latch>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <platform/Numeric/Integer.hpp>

#include "number_test_support.hpp"

using namespace platform;
using numbers_test::arithKind;

namespace {

// Fixed so that every run draws the same operands. Adding or removing a draw inside a loop changes
// all the operands that follow it in that test.
constexpr std::uint64_t kSeed = 0x5eed1234abcdULL;

// The result is dereferenced unchecked, which relies on parseDecimal accepting what get_str
// produces: an optional minus sign and digits.
Integer fromMpz(const mpz_class& z) { return *Integer::parseDecimal(z.get_str()); }
mpz_class toMpz(const Integer& x) { return mpz_class(x.toDecimal()); }
// Computed by GMP alone, so expected values built from it do not depend on the code under test. By
// contrast, pow2 goes through the tested shiftL.
mpz_class twoTo(unsigned k) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 2, k);
  return r;
}
Integer pow2(Int k) { return shiftL(Integer(1), k); }

// Returns the text of the ErrorCall raised by f. Without an exception it records a failure and
// returns an empty string, so callers that only check for a non-empty text fail as well. Other
// exception types pass through to the test framework.
template <class F>
std::string errorMessage(F f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return toUtf8(e.message());
  }
  ADD_FAILURE() << "no error";
  return {};
}

// Values spread over both sides of the inline/heap boundary: small values, values next to
// ±2^63, ±2^64, ±2^127 and ±2^128, and values of up to 300 bits.
class Values {
 public:
  explicit Values(std::uint64_t seed) : rng_(seed) {}

  mpz_class next() {
    static constexpr unsigned kEdges[] = {63, 64, 126, 127, 128};
    mpz_class v;
    // Cases 2 and 3 share a body, so about a third of the draws land within 3 of a power of two in
    // kEdges. With k = 127 and delta = -1 the value is 2^127 - 1, the largest inline one. Case 0
    // gives 0 to 127, which makes zero and equal operands likely to turn up.
    switch (rng_() % 6) {
      case 0: v = randomBits(rng_() % 8); break;
      case 1: v = randomBits(1 + rng_() % 62); break;
      case 2:
      case 3: {
        unsigned k = kEdges[rng_() % 5];
        // The cast must come before the subtraction: the remainder is unsigned, and 0 - 3 would
        // wrap instead of giving -3.
        long delta = static_cast<long>(rng_() % 7) - 3;
        v = twoTo(k) + delta;
        break;
      }
      case 4: v = randomBits(65 + rng_() % 63); break;
      default: v = randomBits(1 + rng_() % 300); break;
    }
    if (rng_() & 1) v = -v;
    return v;
  }
  // Gives 0 to n - 1; n must not be zero.
  unsigned below(unsigned n) { return static_cast<unsigned>(rng_() % n); }

 private:
  // Gives a value below 2^bits, not one of exactly that length, since the top bits may be zero.
  // Whole 64-bit words are appended and the surplus is cut off: for 100 bits, two words are drawn
  // and the low 100 of their 128 bits kept. For 0 bits nothing is drawn and the result is 0.
  mpz_class randomBits(unsigned bits) {
    mpz_class v = 0;
    for (unsigned done = 0; done < bits; done += 64) {
      v <<= 64;
      // Going through text keeps all 64 bits whatever the width of unsigned long.
      v += mpz_class(std::to_string(rng_()));
    }
    mpz_fdiv_r_2exp(v.get_mpz_t(), v.get_mpz_t(), bits);
    return v;
  }
  std::mt19937_64 rng_;
};

// The range is lopsided, as in two's complement: -2^127 fits but 2^127 does not.
bool fitsI128(const mpz_class& z) { return z >= -twoTo(127) && z < twoTo(127); }

TEST(Integer, InlineExactlyWhenTheValueFitsIn128Bits) {
  const mpz_class two127 = twoTo(127);
  const mpz_class cases[] = {0, 1, -1, twoTo(63), -twoTo(63), twoTo(64), -twoTo(64) - 1, two127 - 1,
                             -two127, two127, -two127 - 1, twoTo(70) * 3, twoTo(200)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.get_str());
    EXPECT_EQ(fromMpz(c).isInline(), fitsI128(c));
  }
  // Results that come back into range are normalised to the inline form.
  Integer big = pow2(127);
  EXPECT_FALSE(big.isInline());
  EXPECT_TRUE((big - 1).isInline());
  // The intermediate sum is above the inline range, and only the final subtraction brings the
  // value back to 5.
  EXPECT_TRUE((big + 5 - big).isInline());
  EXPECT_EQ(big + 5 - big, 5);
  EXPECT_TRUE((-big).isInline());
  EXPECT_TRUE(quot(pow2(300), pow2(290)).isInline());
  EXPECT_EQ(quot(pow2(300), pow2(290)), 1024);
  // A picosecond count of a present-day time stays inline.
  EXPECT_TRUE((Integer(3'900'000'000LL) * Integer(1'000'000'000'000LL)).isInline());
}

TEST(Integer, ArithmeticAgreesWithGmpOnRandomValues) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed);
  Values gen(kSeed);
  for (int i = 0; i < 4000; ++i) {
    mpz_class za = gen.next(), zb = gen.next();
    Integer a = fromMpz(za), b = fromMpz(zb);
    SCOPED_TRACE(testing::Message() << "iteration " << i << ": a = " << za.get_str() << ", b = " << zb.get_str());
    // This stops the whole test on failure, because every later comparison relies on the
    // conversion being right.
    ASSERT_EQ(a.toDecimal(), za.get_str());
    EXPECT_EQ(a.isInline(), fitsI128(za));
    EXPECT_EQ(toMpz(a + b), za + zb);
    EXPECT_EQ(toMpz(a - b), za - zb);
    EXPECT_EQ(toMpz(a * b), za * zb);
    EXPECT_EQ(toMpz(-a), -za);
    EXPECT_EQ(toMpz(abs(a)), abs(za));
    EXPECT_EQ(signum(a), sgn(za));
    EXPECT_EQ(a.sign(), sgn(za));
    EXPECT_EQ(a == b, za == zb);
    EXPECT_EQ(a < b, za < zb);
    EXPECT_EQ(a <=> a, std::strong_ordering::equal);
    // Whatever form the operands had, the form of a result must depend on its value alone.
    EXPECT_EQ((a + b).isInline(), fitsI128(za + zb));
    EXPECT_EQ((a * b).isInline(), fitsI128(za * zb));

    mpz_class g;
    // GMP's gcd and lcm are never negative, and the lcm is 0 if either operand is, so the tested
    // functions must drop the signs too.
    mpz_gcd(g.get_mpz_t(), za.get_mpz_t(), zb.get_mpz_t());
    EXPECT_EQ(toMpz(gcd(a, b)), g);
    mpz_class l;
    mpz_lcm(l.get_mpz_t(), za.get_mpz_t(), zb.get_mpz_t());
    EXPECT_EQ(toMpz(lcm(a, b)), l);

    // GMP treats negative numbers as two's complement with endless leading ones, so ~a equals -a -
    // 1.
    EXPECT_EQ(toMpz(a & b), za & zb);
    EXPECT_EQ(toMpz(a | b), za | zb);
    EXPECT_EQ(toMpz(a ^ b), za ^ zb);
    EXPECT_EQ(toMpz(~a), ~za);

    Int n = gen.below(200);
    mpz_class shifted;
    mpz_mul_2exp(shifted.get_mpz_t(), za.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
    EXPECT_EQ(toMpz(shiftL(a, n)), shifted);
    // The shift rounds toward negative infinity, unlike a truncating division by a power of two.
    mpz_fdiv_q_2exp(shifted.get_mpz_t(), za.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
    EXPECT_EQ(toMpz(shiftR(a, n)), shifted);
    // Positions run up to 319, past the longest value drawn, so the endless sign bits are read
    // too: 1 for negative values, 0 for others.
    Int bit = gen.below(320);
    EXPECT_EQ(testBit(a, bit), mpz_tstbit(za.get_mpz_t(), static_cast<mp_bitcnt_t>(bit)) == 1);

    // A negative number has endlessly many one bits, so the expected count is taken from the
    // magnitude and negated: -5 has magnitude 101 in binary and gives -2.
    mpz_class mag = abs(za);
    Int pop = static_cast<Int>(mpz_popcount(mag.get_mpz_t()));
    EXPECT_EQ(popCount(a), za < 0 ? -pop : pop);
    // mpz_sizeinbase reports 1 for zero, whereas bitLength must give 0, hence the separate case.
    EXPECT_EQ(bitLength(a), za == 0 ? 0 : static_cast<Int>(mpz_sizeinbase(mag.get_mpz_t(), 2)));
    if (za > 0) {
      EXPECT_EQ(integerLog10(a), static_cast<Int>(za.get_str().size()) - 1);
    }

    // GMP's long checks stand in for Int's range here, which holds only where both types have the
    // same width.
    EXPECT_EQ(a.fitsInt(), za.fits_slong_p());
    if (za.fits_slong_p()) {
      EXPECT_EQ(a.toInt(), za.get_si());
    } else {
      EXPECT_EQ(a.toInt(), std::nullopt);
    }
    mpz_class low;
    // The floored remainder by 2^64 is the low word in two's complement. For -1 it is 2^64 - 1,
    // which reads as -1 again once cast to Int.
    mpz_fdiv_r_2exp(low.get_mpz_t(), za.get_mpz_t(), 64);
    EXPECT_EQ(a.toWordWrapping(), std::stoull(low.get_str()));
    EXPECT_EQ(a.toIntWrapping(), static_cast<Int>(std::stoull(low.get_str())));

    // Exponents stop at 4 to keep the powers small; exponent 0 must give 1, even for a zero base.
    unsigned e = gen.below(5);
    mpz_class p;
    mpz_pow_ui(p.get_mpz_t(), za.get_mpz_t(), e);
    EXPECT_EQ(toMpz(pow(a, e)), p);
  }
}

TEST(Integer, BothDivisionFamiliesAgreeWithGmpForEverySignCombination) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed + 1);
  Values gen(kSeed + 1);
  for (int i = 0; i < 4000; ++i) {
    mpz_class za = abs(gen.next()), zb = abs(gen.next());
    // GMP cannot divide by zero either, so a zero divisor is replaced by 1 to 1000 here;
    // DivisionEdgesAtTheMachineLimits covers division by zero.
    if (zb == 0) zb = 1 + gen.below(1000);
    for (int signs = 0; signs < 4; ++signs) {
      // Bit 0 of signs negates the dividend and bit 1 the divisor, so 3 negates both. The explicit
      // mpz_class around the negation turns gmpxx's lazy expression into a value, giving both arms
      // the same type.
      mpz_class x = (signs & 1) ? mpz_class(-za) : za, y = (signs & 2) ? mpz_class(-zb) : zb;
      SCOPED_TRACE(testing::Message() << "iteration " << i << ": " << x.get_str() << " / " << y.get_str());
      Integer a = fromMpz(x), b = fromMpz(y);
      mpz_class tq, tr, fq, fr;
      // The tdiv call truncates and the fdiv call floors: -7 by 2 gives -3 and -1, then -4 and 1.
      // The operators / and % must follow the truncating family.
      mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
      mpz_fdiv_qr(fq.get_mpz_t(), fr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
      EXPECT_EQ(toMpz(quot(a, b)), tq);
      EXPECT_EQ(toMpz(rem(a, b)), tr);
      EXPECT_EQ(toMpz(a / b), tq);
      EXPECT_EQ(toMpz(a % b), tr);
      EXPECT_EQ(toMpz(div(a, b)), fq);
      EXPECT_EQ(toMpz(mod(a, b)), fr);
      auto [q1, r1] = quotRem(a, b);
      EXPECT_EQ(toMpz(q1), tq);
      EXPECT_EQ(toMpz(r1), tr);
      auto [q2, r2] = divMod(a, b);
      EXPECT_EQ(toMpz(q2), fq);
      EXPECT_EQ(toMpz(r2), fr);
    }
  }
}

TEST(Integer, DivisionEdgesAtTheMachineLimits) {
  const Integer min64 = std::numeric_limits<Int>::min();
  const Integer min128 = Integer::fromInt128(detail::kI128Min);
  // The quotient 2^63 no longer fits an Int but does fit the inline form. For min128 the same
  // division gives 2^127, which has to leave the inline form.
  EXPECT_EQ(quot(min64, -1), Integer(std::numeric_limits<Int>::max()) + 1);
  EXPECT_EQ(div(min64, -1), Integer(std::numeric_limits<Int>::max()) + 1);
  EXPECT_EQ(rem(min64, -1), 0);
  EXPECT_EQ(mod(min64, -1), 0);
  EXPECT_EQ(quot(min128, -1), pow2(127));
  EXPECT_FALSE(quot(min128, -1).isInline());
  EXPECT_EQ(divMod(min128, -1), std::make_pair(pow2(127), Integer(0)));
  EXPECT_EQ(quotRem(min128, Integer(-1)), std::make_pair(pow2(127), Integer(0)));
  EXPECT_EQ(abs(min128), pow2(127));
  EXPECT_EQ(gcd(min128, 0), pow2(127));
  EXPECT_EQ(gcd(Integer(0), Integer(0)), 0);

  const Integer zero;
  const Integer big = pow2(200);
  // One inline and one heap dividend, so that both forms are seen to reject a zero divisor.
  for (const Integer& a : {Integer(7), big}) {
    SCOPED_TRACE(a.toDecimal());
    EXPECT_EQ(arithKind([&] { quot(a, zero); }), ArithException::DivideByZero);
    EXPECT_EQ(arithKind([&] { rem(a, zero); }), ArithException::DivideByZero);
    EXPECT_EQ(arithKind([&] { quotRem(a, zero); }), ArithException::DivideByZero);
    EXPECT_EQ(arithKind([&] { div(a, zero); }), ArithException::DivideByZero);
    EXPECT_EQ(arithKind([&] { mod(a, zero); }), ArithException::DivideByZero);
    EXPECT_EQ(arithKind([&] { divMod(a, zero); }), ArithException::DivideByZero);
  }
}

TEST(Integer, PowersShiftsAndBitsAtTheEdges) {
  EXPECT_EQ(errorMessage([] { pow(Integer(2), -1); }), "Negative exponent");
  EXPECT_EQ(pow(Integer(0), 0), 1);
  // The largest Int is odd, so the result stays -1. Bases 0, 1 and -1 never grow, whereas 2 with
  // this exponent must be refused with Overflow.
  EXPECT_EQ(pow(Integer(-1), std::numeric_limits<Int>::max()), -1);
  EXPECT_EQ(pow(Integer(1), std::numeric_limits<Int>::max()), 1);
  EXPECT_EQ(pow(Integer(2), 127), pow2(127));
  EXPECT_EQ(pow(Integer(-2), 127), Integer::fromInt128(detail::kI128Min));
  EXPECT_EQ(arithKind([] { pow(Integer(2), std::numeric_limits<Int>::max()); }), ArithException::Overflow);
  EXPECT_EQ(arithKind([] { shiftL(Integer(1), Int{1} << 40); }), ArithException::Overflow);
  // Negative shift counts raise Overflow as well; they do not shift the other way.
  EXPECT_EQ(arithKind([] { shiftL(Integer(1), -1); }), ArithException::Overflow);
  EXPECT_EQ(arithKind([] { shiftR(Integer(1), -1); }), ArithException::Overflow);
  // Shifting out every bit leaves only the sign: -1 for negative values, 0 for others. Flooring
  // also explains the -5 case, where -2.5 becomes -3.
  EXPECT_EQ(shiftR(Integer(-1), 1000), -1);
  EXPECT_EQ(shiftR(-pow2(300), 1000), -1);
  EXPECT_EQ(shiftR(pow2(300), 1000), 0);
  EXPECT_EQ(shiftR(Integer(-5), 1), -3);
  EXPECT_TRUE(testBit(Integer(-1), 100000));
  // A negative position reads as false even where every real bit is set.
  EXPECT_FALSE(testBit(Integer(-1), -1));
  EXPECT_EQ(bitLength(Integer(0)), 0);
  // The length is that of the magnitude, and 2^127 takes 128 bits.
  EXPECT_EQ(bitLength(Integer::fromInt128(detail::kI128Min)), 128);
  EXPECT_EQ(popCount(Integer(-1)), -1);
  EXPECT_EQ(integerLog10(Integer(1)), 0);
  EXPECT_EQ(integerLog10(Integer(999)), 2);
  EXPECT_EQ(integerLog10(Integer(1000)), 3);
  // 10^38 is still below 2^127 and so inline, while 10^100 is not. Each power is paired with the
  // number just below it, where the result must drop by one.
  EXPECT_EQ(integerLog10(pow(Integer(10), 38)), 38);
  EXPECT_EQ(integerLog10(pow(Integer(10), 38) - 1), 37);
  EXPECT_EQ(integerLog10(pow(Integer(10), 100)), 100);
  EXPECT_EQ(integerLog10(pow(Integer(10), 100) - 1), 99);
  EXPECT_FALSE(errorMessage([] { integerLog10(Integer(0)); }).empty());
}

TEST(Integer, ComparesWithMachineIntegers) {
  const std::uint64_t maxWord = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(Integer(5), 5);
  EXPECT_NE(Integer(5), 6u);
  // The comparison must go by value: converting -1 to unsigned first would make it the larger
  // side.
  EXPECT_LT(Integer(-1), 0u);
  EXPECT_EQ(Integer(maxWord), maxWord);
  EXPECT_EQ(Integer(maxWord) + 1, pow2(64));
  EXPECT_GT(pow2(64), maxWord);
  EXPECT_LT(-pow2(200), std::numeric_limits<Int>::min());
  EXPECT_GT(pow2(200), pow2(199));
  EXPECT_LT(-pow2(200), -pow2(199));
  EXPECT_EQ(Integer(maxWord).toInt(), std::nullopt);
  EXPECT_EQ(Integer(maxWord).toIntWrapping(), -1);
  EXPECT_EQ(pow2(64).toIntWrapping(), 0);
  // The low 64 bits of -2^64 - 1 are all ones, which reads as -1.
  EXPECT_EQ((-pow2(64) - 1).toIntWrapping(), -1);
}

TEST(Integer, DecimalTextRoundTripsAndRefusesEverythingElse) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed + 2);
  Values gen(kSeed + 2);
  for (int i = 0; i < 2000; ++i) {
    mpz_class z = gen.next();
    SCOPED_TRACE(z.get_str());
    Integer x = fromMpz(z);
    EXPECT_EQ(x.toDecimal(), z.get_str());
    EXPECT_EQ(Integer::parseDecimal(x.toDecimal()), x);
  }
  EXPECT_EQ(Integer::parseDecimal("-0"), 0);
  EXPECT_EQ(Integer::parseDecimal("007"), 7);
  EXPECT_EQ(Integer::parseDecimal("-170141183460469231731687303715884105728"),
            Integer::fromInt128(detail::kI128Min));
  EXPECT_EQ(Integer::parseDecimal("000000000000000000000000000000000000000000000000001"), 1);
  for (const char* bad : {"", "-", "+1", "1a", " 1", "1 ", "--1", "0x10", "1.0", "-+1", "\xd9\xa1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Integer::parseDecimal(bad), std::nullopt);
  }
  // Natural refuses any minus sign, even before a zero, although Integer reads the same text as 0.
  EXPECT_EQ(Natural::parseDecimal("-1"), std::nullopt);
  EXPECT_EQ(Natural::parseDecimal("-0"), std::nullopt);
  EXPECT_EQ(Natural::parseDecimal("18446744073709551616"), Natural(pow2(64)));
}

TEST(Integer, MagnitudeBytesMatchGmpAndRoundTrip) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed + 3);
  Values gen(kSeed + 3);
  for (int i = 0; i < 2000; ++i) {
    mpz_class z = gen.next();
    SCOPED_TRACE(z.get_str());
    Integer x = fromMpz(z);
    // The bit length is rounded up to whole bytes. Zero still counts as one bit and reserves a
    // byte, but mpz_export then reports a count of 0 and the resize leaves the vector empty, as
    // magnitudeBytesLE must.
    std::vector<std::uint8_t> expected((mpz_sizeinbase(z.get_mpz_t(), 2) + 7) / 8);
    std::size_t count = 0;
    // The arguments ask for single bytes, least significant first. The sign is not exported, which
    // is why the calls below pass it separately.
    mpz_export(expected.data(), &count, -1, 1, 0, 0, z.get_mpz_t());
    expected.resize(count);
    auto le = x.magnitudeBytesLE();
    EXPECT_EQ(le, expected);
    auto be = x.magnitudeBytesBE();
    EXPECT_EQ(std::vector<std::uint8_t>(be.rbegin(), be.rend()), expected);
    EXPECT_EQ(Integer::fromMagnitudeBytesLE(le, z < 0), x);
    EXPECT_EQ(Integer::fromMagnitudeBytesBE(be, z < 0), x);
    le.push_back(0);  // zero bytes at the most significant end add nothing
    be.insert(be.begin(), 0);
    EXPECT_EQ(Integer::fromMagnitudeBytesLE(le, z < 0), x);
    EXPECT_EQ(Integer::fromMagnitudeBytesBE(be, z < 0), x);
  }
  EXPECT_TRUE(Integer(0).magnitudeBytesLE().empty());
  EXPECT_EQ(Integer(256).magnitudeBytesLE(), (std::vector<std::uint8_t>{0x00, 0x01}));
  EXPECT_EQ(Integer(-256).magnitudeBytesBE(), (std::vector<std::uint8_t>{0x01, 0x00}));
  // The negative flag has no effect on an empty magnitude, as there is no negative zero.
  EXPECT_EQ(Integer::fromMagnitudeBytesLE({}, true), 0);
  const std::uint8_t five[] = {0x05, 0x00};
  EXPECT_EQ(Integer::fromMagnitudeBytesLE(five, true), -5);
  // 2^127 as a negative magnitude is the smallest inline value.
  std::vector<std::uint8_t> m127(16, 0);
  // The top bit of byte 15 is bit 127, as 15 * 8 + 7 = 127.
  m127[15] = 0x80;
  EXPECT_TRUE(Integer::fromMagnitudeBytesLE(m127, true).isInline());
  EXPECT_FALSE(Integer::fromMagnitudeBytesLE(m127, false).isInline());
}

TEST(Integer, DoubleConversionsRoundToNearestAndTruncate) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed + 4);
  Values gen(kSeed + 4);
  for (int i = 0; i < 2000; ++i) {
    mpz_class z = gen.next();
    SCOPED_TRACE(z.get_str());
    double d = fromMpz(z).toDouble();
    // d is a nearest double: no neighbour is closer, and on a tie d is the even one.
    mpq_class exact(z), err = abs(mpq_class(d) - exact);
    // The errors are exact rationals, so comparing them adds no rounding of its own. A tie gives
    // equal errors and passes here; the fixed cases after the loop settle which side a tie takes.
    for (double n : {std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)}) {
      mpq_class other = abs(mpq_class(n) - exact);
      EXPECT_LE(err, other);
    }
    // The nearest double of an integer is integral, so converting back is exact.
    EXPECT_EQ(toMpz(Integer::fromDouble(d)), mpz_class(d));
  }
  EXPECT_EQ((pow2(53) + 1).toDouble(), 0x1p53);  // a tie goes to even
  // Doubles just above 2^200 are 2^148 apart, so adding 2^147 is a tie and goes down to the even
  // 2^200. One more unit breaks the tie upward, so even the lowest bit must count. With 2^148
  // added as well, the lower neighbour is odd and the tie goes up.
  EXPECT_EQ((pow2(200) + pow2(147)).toDouble(), 0x1p200);
  EXPECT_EQ((pow2(200) + pow2(147) + 1).toDouble(), 0x1p200 + 0x1p148);
  EXPECT_EQ((pow2(200) + pow2(148) + pow2(147)).toDouble(), 0x1p200 + 0x1p149);
  EXPECT_EQ(pow2(1024).toDouble(), INFINITY);
  EXPECT_EQ((-pow2(1024)).toDouble(), -INFINITY);
  // The largest double is 2^1024 - 2^971. This value lies halfway between it and 2^1024, and the
  // tie goes up to infinity.
  EXPECT_EQ((pow2(1024) - pow2(970)).toDouble(), INFINITY);
  EXPECT_EQ((pow2(1024) - pow2(971)).toDouble(), 0x1.fffffffffffffp1023);

  EXPECT_EQ(Integer::fromDouble(2.7), 2);
  EXPECT_EQ(Integer::fromDouble(-2.7), -2);
  EXPECT_EQ(Integer::fromDouble(-0.5), 0);
  // The expected digits are the exact value of the double nearest to 1e30, not 10^30 itself.
  EXPECT_EQ(Integer::fromDouble(1e30), *Integer::parseDecimal("1000000000000000019884624838656"));
  EXPECT_EQ(Integer::fromDouble(0x1p127), pow2(127));
  EXPECT_EQ(Integer::fromDouble(-0x1p127), Integer::fromInt128(detail::kI128Min));
  EXPECT_EQ(Integer::fromDouble(-0x1.8p300), -(pow2(300) + pow2(299)));
  EXPECT_FALSE(errorMessage([] { Integer::fromDouble(NAN); }).empty());
  EXPECT_FALSE(errorMessage([] { Integer::fromDouble(INFINITY); }).empty());
}

TEST(Integer, EqualValuesHashAlike) {
  // Each pair reaches one value by different routes: a comes back from above 2^130 to 5, and both
  // c and d equal 3 * 2^150. Hashes must depend on the value, not on how it was computed.
  const Integer a = pow2(130) + 5 - pow2(130), b = 5;
  EXPECT_EQ(std::hash<Integer>{}(a), std::hash<Integer>{}(b));
  const Integer c = pow2(150) * 3, d = pow2(151) + pow2(150);
  EXPECT_EQ(std::hash<Integer>{}(c), std::hash<Integer>{}(d));
  std::unordered_set<Integer> set{a, c, -c, Integer(0)};
  EXPECT_EQ(set.size(), 4u);
  EXPECT_TRUE(set.contains(d));
}

TEST(Integer, SharedHeapValuesSurviveConcurrentCopies) {
  const Integer big = pow(Integer(3), 200);
  const std::string text = big.toDecimal();
  constexpr int kThreads = 8;
  // Holds every thread until all have started, so that the copying overlaps as much as possible.
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  std::vector<Integer> kept(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it. Each thread writes only
    // its own element of kept and merely reads big, so no lock is needed in the test.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < 2000; ++i) {
        Integer copy = big;
        Integer other = copy;
        kept[t] = other;
      }
    });
  }
  // The threads must be finished before kept is read.
  for (auto& th : threads) th.join();
  for (const auto& k : kept) EXPECT_EQ(k.toDecimal(), text);
  EXPECT_EQ(big.toDecimal(), text);
}

TEST(Natural, GoingNegativeRaisesUnderflow) {
  EXPECT_EQ(arithKind([] { Natural(3) - Natural(5); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { Natural(pow2(100)) - Natural(pow2(101)); }), ArithException::Underflow);
  // Construction checks the sign as subtraction does, from a machine integer and from an Integer
  // alike.
  EXPECT_EQ(arithKind([] { Natural(-1); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { Natural(Integer(-1)); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { negate(Natural(1)); }), ArithException::Underflow);
  EXPECT_EQ(arithKind([] { Natural(1) / Natural(0); }), ArithException::DivideByZero);
  EXPECT_EQ(Natural(5) - Natural(5), Natural(0));
  EXPECT_EQ(negate(Natural(0)), Natural(0));
  EXPECT_EQ(Natural(pow2(200)) - Natural(pow2(199)), Natural(pow2(199)));
  EXPECT_EQ(Natural(17) / Natural(5), Natural(3));
  EXPECT_EQ(mod(Natural(17), Natural(5)), Natural(2));
  EXPECT_EQ(Natural(std::numeric_limits<std::uint64_t>::max()).toWord(), std::numeric_limits<std::uint64_t>::max());
  // The sum is 2^64, one more than a word holds, so toWord gives no value.
  EXPECT_EQ((Natural(std::numeric_limits<std::uint64_t>::max()) + Natural(1)).toWord(), std::nullopt);
  EXPECT_EQ(Natural::fromMagnitudeBytesLE(Natural(pow2(64)).magnitudeBytesLE()), Natural(pow2(64)));
}

}  // namespace
