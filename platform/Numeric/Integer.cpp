/*
 * Implements the arithmetic that does not finish in the inline fast paths: division, shifts,
 * powers, bit operations, rounding and text and byte conversion of 128-bit and larger integers.
 * Operands are viewed as GMP numbers through Operand, computed into a Result, and brought back by
 * finish(), which returns an inline value whenever the number fits in a signed 128-bit integer.
 * Equality depends on that step, because an inline value and a heap value are taken to be
 * different without comparing them. Heap numbers come from takeBig and go back through destroyBig,
 * which share a small per-thread cache. Where GMP would have to build a huge result, the size is
 * bounded before the computation starts.
 */
#include <platform/Numeric/Integer.hpp>

#include <gmp.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace detail {
namespace {

// Integer holds only a BigHeader pointer, so the number must be cast back to this type before it
// is deleted; BigHeader has no virtual destructor.
struct BigRep : BigHeader {
  mpz_t z;
};

// The largest number of limbs a result may have. GMP itself aborts the process on larger
// numbers; we raise an arithmetic overflow before reaching that point instead.
constexpr std::size_t kMaxLimbs = std::size_t{INT_MAX} / 2;
// The same limit counted in bits, used by shiftL and pow, which can predict a result's bit length
// before computing it.
constexpr Word kMaxBits = Word{kMaxLimbs} * GMP_NUMB_BITS;

// Subtracting in unsigned arithmetic keeps kI128Min defined: its magnitude 2^127 has no signed
// 128-bit form, but 0 - 2^127 modulo 2^128 is again 2^127.
U128 magnitudeOf(I128 v) noexcept { return v < 0 ? U128{0} - static_cast<U128>(v) : static_cast<U128>(v); }

// Number of significant bits, 0 for m = 0 because countl_zero of a zero word is 64. For m = 2^64
// the high word is 1 with 63 leading zeros, giving 128 - 63 = 65.
int bitWidth128(U128 m) noexcept {
  Word hi = static_cast<Word>(m >> 64);
  if (hi) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<Word>(m));
}

// Powers of ten that fit in an unsigned 128-bit number: 10^0 .. 10^38.
struct Pow10Table {
  U128 p[39];
};
constexpr Pow10Table makePow10() {
  Pow10Table t{};
  U128 v = 1;
  for (int i = 0; i < 39; ++i) {
    t.p[i] = v;
    // The multiplication after the last entry wraps, since 10^39 exceeds 2^128. That is harmless:
    // the arithmetic is unsigned and the value is never stored.
    v *= 10;
  }
  return t;
}
constexpr Pow10Table kPow10 = makePow10();

}  // namespace

namespace {
// Each thread keeps a few released heap numbers of modest size, initialised and with their
// limbs still allocated, so that a result just past the inline range (a sum or product of
// values near 2^127, say) is computed without touching the allocator. The slots are plain
// thread-local data (constant-initialised, reached without a call); the first number a
// thread keeps also creates the thread's cleaner, which frees what is kept at thread exit
// and marks the slots closed, so that numbers released later in the exit are freed directly.
constexpr int kCachedBigs = 16;
// Numbers with more allocated limbs than this are freed rather than kept, which bounds the memory
// an idle thread holds on to.
constexpr int kCachedLimbs = 16;
struct BigSlots {
  BigRep* items[kCachedBigs];
  int count;
  bool cleanerMade;
  bool closed;
};
thread_local BigSlots bigSlots __attribute__((tls_model("initial-exec"))) = {};

struct BigCleaner {
  ~BigCleaner() {
    BigSlots& s = bigSlots;
    // Closing comes with the draining: a number released by a later thread-exit destructor must
    // not enter a cache that nobody will empty again.
    s.closed = true;
    while (s.count > 0) {
      BigRep* r = s.items[--s.count];
      mpz_clear(r->z);
      delete r;
    }
  }
};
// Reaching the declaration constructs the thread's cleaner and registers its destructor for thread
// exit. The flag spares later releases this call.
void makeCleaner() {
  thread_local BigCleaner cleaner;
  (void)cleaner;
  bigSlots.cleanerMade = true;
}
}  // namespace

// Returns a number with one reference, owned by the caller. A reused one still holds its previous
// value and limbs, so the caller must overwrite it before reading it.
BigRep* takeBig() {
  BigSlots& s = bigSlots;
  if (s.count > 0) {
    BigRep* r = s.items[--s.count];
    // The count left over from the previous life is not relied on. Relaxed order is enough because
    // no other thread can see the number yet.
    r->refs.store(1, std::memory_order_relaxed);
    return r;
  }
  auto* r = new BigRep;
  mpz_init(r->z);
  return r;
}

// Called when the last reference is gone. The number goes to the cache of the releasing thread,
// which need not be the one that created it.
void destroyBig(BigHeader* p) noexcept {
  auto* r = static_cast<BigRep*>(p);
  BigSlots& s = bigSlots;
  if (!s.closed && s.count < kCachedBigs && r->z->_mp_alloc <= kCachedLimbs) {
    // The cleaner must exist before the first number is stored, or a thread ending now would leak
    // it.
    if (!s.cleanerMade) makeCleaner();
    s.items[s.count++] = r;
    return;
  }
  mpz_clear(r->z);
  delete r;
}
}  // namespace detail

using detail::BigRep;
using detail::I128;
using detail::kI128Max;
using detail::kI128Min;
using detail::U128;

// The implementation's view of an Integer.
struct IntegerAccess {
  static bool isBig(const Integer& x) noexcept { return x.big_ != nullptr; }
  static I128 small(const Integer& x) noexcept { return x.small(); }
  static mpz_srcptr mpz(const Integer& x) noexcept { return static_cast<const BigRep*>(x.big_)->z; }
  // Takes over the single reference that takeBig handed out, without counting up. The value must
  // lie outside the inline range, or comparison with an equal inline Integer would report a
  // difference.
  static Integer adopt(BigRep* r) noexcept {
    Integer x;
    x.big_ = r;
    return x;
  }
};
using A = IntegerAccess;

namespace {

// A read-only GMP view of any Integer; inline values are viewed in place on the stack.
class Operand {
 public:
  // For a heap value this only borrows the pointer, so x must outlive the Operand.
  explicit Operand(const Integer& x) noexcept {
    if (A::isBig(x)) {
      p_ = A::mpz(x);
      return;
    }
    I128 v = A::small(x);
    U128 m = detail::magnitudeOf(v);
    limbs_[0] = static_cast<mp_limb_t>(m);
    limbs_[1] = static_cast<mp_limb_t>(m >> 64);
    // Zero high limbs are left out of the size, and zero itself has size 0. GMP carries the sign
    // in the sign of the size, hence -n for negative values.
    mp_size_t n = limbs_[1] ? 2 : (limbs_[0] ? 1 : 0);
    p_ = mpz_roinit_n(view_, limbs_, v < 0 ? -n : n);
  }
  // Not copyable, because p_ may point at this object's own view_, which in turn points at its own
  // limbs_.
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  operator mpz_srcptr() const noexcept { return p_; }

 private:
  mp_limb_t limbs_[2];
  mpz_t view_;
  mpz_srcptr p_;
};

// A GMP number being computed; finish() turns it into an Integer, inline when it fits.
class Result {
 public:
  Result() : rep_(detail::takeBig()) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  // Still owns the number if finish() returned an inline value or an exception passed through; the
  // number then goes back to the cache.
  ~Result() {
    if (rep_) detail::destroyBig(rep_);
  }
  mpz_ptr z() noexcept { return rep_->z; }
  operator mpz_ptr() noexcept { return rep_->z; }

  // Call it once, as the last use: when the value stays on the heap, ownership moves to the
  // returned Integer and rep_ becomes null.
  Integer finish() noexcept {
    mpz_srcptr z = rep_->z;
    std::size_t n = mpz_size(z);
    if (n <= 2) {
      U128 m = 0;
      if (n >= 1) m = mpz_getlimbn(z, 0);
      if (n == 2) m |= static_cast<U128>(mpz_getlimbn(z, 1)) << 64;
      bool negative = mpz_sgn(z) < 0;
      if (!negative && m <= static_cast<U128>(kI128Max)) return Integer::fromInt128(static_cast<I128>(m));
      // The negative range reaches one further than the positive one: magnitude 2^127 is inline as
      // kI128Min when negative, but stays on the heap when positive.
      if (negative && m <= static_cast<U128>(kI128Max) + 1)
        return Integer::fromInt128(static_cast<I128>(U128{0} - m));
    }
    BigRep* r = rep_;
    rep_ = nullptr;
    return A::adopt(r);
  }

 private:
  BigRep* rep_;
};

// Callers pass an upper bound of the size and do so before GMP starts, so an oversized request
// fails without the work or the allocation.
void checkLimbs(std::size_t limbs) {
  if (limbs > detail::kMaxLimbs) throwArith(ArithException::Overflow);
}

void setMagnitude(mpz_ptr z, U128 m, bool negative) {
  mp_limb_t limbs[2] = {static_cast<mp_limb_t>(m), static_cast<mp_limb_t>(m >> 64)};
  // The order argument -1 says that the least significant limb comes first, matching the array
  // above.
  mpz_import(z, 2, -1, sizeof(mp_limb_t), 0, 0, limbs);
  if (negative) mpz_neg(z, z);
}

// Builds the signed value from any unsigned 128-bit magnitude; only magnitudes that do not fit
// inline with the given sign need a heap number.
Integer fromMagnitude(U128 m, bool negative) {
  if (!negative) return Integer::fromWord128(m);
  if (m <= static_cast<U128>(kI128Max) + 1) return Integer::fromInt128(static_cast<I128>(U128{0} - m));
  Result r;
  setMagnitude(r, m, true);
  return r.finish();
}

int sgn(int c) noexcept { return (c > 0) - (c < 0); }

}  // namespace

Integer Integer::fromWord128(U128 v) {
  if (v <= static_cast<U128>(kI128Max)) return Integer(Small{}, static_cast<I128>(v));
  Result r;
  setMagnitude(r, v, false);
  return r.finish();
}

// Works for any mix of inline and heap values. mpz_cmp promises only the sign of its result, so it
// is reduced to -1, 0 or 1.
int Integer::compareSlow(const Integer& a, const Integer& b) noexcept {
  Operand x(a), y(b);
  return sgn(mpz_cmp(x, y));
}

Word Integer::lowWordSlow() const noexcept {
  mpz_srcptr z = A::mpz(*this);
  Word low = mpz_getlimbn(z, 0);
  // GMP stores sign and magnitude, so the two's-complement word of a negative value is the low
  // limb negated modulo 2^64: a low limb of 1 gives 2^64 - 1.
  return mpz_sgn(z) < 0 ? Word{0} - low : low;
}

namespace {
// The sum or difference of two inline values that left the inline range: its magnitude is
// below 2^128 except for (-2^127) + (-2^127) and the like, which is exactly 2^128. The limbs
// are written straight into a heap number (reused from the thread's cache).
Integer outsideInline(I128 x, I128 y, bool subtract) {
  I128 inRange;
  if (!(subtract ? __builtin_sub_overflow(x, y, &inRange) : __builtin_add_overflow(x, y, &inRange)))
    return Integer::fromInt128(inRange);
  // Overflow: the result has the sign of x and the magnitude |x| + |y|.
  const bool negative = x < 0;
  // An addition overflows only with operands of equal sign and a subtraction only when the signs
  // differ or x is 0, so the magnitudes add up in both. For (2^127 - 1) + 1 this gives m = 2^127
  // without a carry; for (-2^127) + (-2^127) it gives m = 0 with a carry, that is limbs 0, 0, 1.
  const U128 mx = detail::magnitudeOf(x);
  const U128 my = detail::magnitudeOf(y);
  U128 m;
  const bool carry = __builtin_add_overflow(mx, my, &m);
  // Past the inline range the magnitude is at least 2^127: two limbs, or three with the
  // carry. Only -2^127 itself is inline, and a sum that overflowed is never that.
  BigRep* r = detail::takeBig();
  // The old contents of a reused number are lost here, so each limb counted by n must be written
  // before mpz_limbs_finish sets the size and sign.
  mp_limb_t* limbs = mpz_limbs_write(r->z, 3);
  limbs[0] = static_cast<mp_limb_t>(m);
  limbs[1] = static_cast<mp_limb_t>(m >> 64);
  limbs[2] = carry ? 1 : 0;
  const mp_size_t n = carry ? 3 : 2;
  mpz_limbs_finish(r->z, negative ? -n : n);
  return A::adopt(r);
}
}  // namespace

Integer Integer::addSlow(const Integer& a, const Integer& b) {
  if (!a.big_ && !b.big_) return outsideInline(a.small(), b.small(), false);
  Operand x(a), y(b);
  Result r;
  mpz_add(r, x, y);
  return r.finish();
}

Integer Integer::subSlow(const Integer& a, const Integer& b) {
  if (!a.big_ && !b.big_) return outsideInline(a.small(), b.small(), true);
  Operand x(a), y(b);
  Result r;
  mpz_sub(r, x, y);
  return r.finish();
}

Integer Integer::mulSlow(const Integer& a, const Integer& b) {
  Operand x(a), y(b);
  // A product never has more limbs than its factors together.
  checkLimbs(mpz_size(x) + mpz_size(y));
  Result r;
  mpz_mul(r, x, y);
  return r.finish();
}

// Inline input arrives here only for -2^127, whose negation needs the heap. In the other
// direction, negating a heap 2^127 comes back inline through finish().
Integer Integer::negSlow(const Integer& a) {
  Operand x(a);
  Result r;
  mpz_neg(r, x);
  return r.finish();
}

Integer Integer::divisionSlow(const Integer& a, const Integer& b, DivKind k) {
  if (b.isZero()) throwArith(ArithException::DivideByZero);
  if (!(a.big_ || b.big_)) {
    I128 x = a.small(), y = b.small();
    // -2^127 / -1 is 2^127, which overflows the built-in division, so this one pair goes on to
    // GMP.
    if (!(x == kI128Min && y == -1)) {
      I128 q = x / y, r = x % y;
      // Built-in division truncates. When the remainder is nonzero and its sign differs from the
      // divisor's, flooring needs one less in the quotient and one divisor more in the remainder.
      // For -7 and 2, q = -3 and r = -1 become -4 and 1, and -4 * 2 + 1 is still -7.
      bool adjust = r != 0 && ((r < 0) != (y < 0));
      switch (k) {
        case DivKind::Quot: return Integer(Small{}, q);
        case DivKind::Rem: return Integer(Small{}, r);
        case DivKind::Div: return Integer(Small{}, adjust ? q - 1 : q);
        case DivKind::Mod: return Integer(Small{}, adjust ? r + y : r);
      }
    }
  }
  Operand x(a), y(b);
  Result r;
  switch (k) {
    case DivKind::Quot: mpz_tdiv_q(r, x, y); break;
    case DivKind::Rem: mpz_tdiv_r(r, x, y); break;
    case DivKind::Div: mpz_fdiv_q(r, x, y); break;
    case DivKind::Mod: mpz_fdiv_r(r, x, y); break;
  }
  return r.finish();
}

std::pair<Integer, Integer> Integer::divisionPairSlow(const Integer& a, const Integer& b, bool floor) {
  if (b.isZero()) throwArith(ArithException::DivideByZero);
  if (!(a.big_ || b.big_)) {
    I128 x = a.small(), y = b.small();
    if (!(x == kI128Min && y == -1)) {
      I128 q = x / y, r = x % y;
      if (floor && r != 0 && ((r < 0) != (y < 0))) {
        q -= 1;
        r += y;
      }
      return {Integer(Small{}, q), Integer(Small{}, r)};
    }
  }
  Operand x(a), y(b);
  // GMP requires quotient and remainder to be two distinct numbers, so each gets its own Result.
  Result q, r;
  if (floor)
    mpz_fdiv_qr(q, r, x, y);
  else
    mpz_tdiv_qr(q, r, x, y);
  return {q.finish(), r.finish()};
}

Integer Integer::bitSlow(const Integer& a, const Integer& b, char op) {
  Operand x(a), y(b);
  Result r;
  switch (op) {
    case '&': mpz_and(r, x, y); break;
    case '|': mpz_ior(r, x, y); break;
    case '^': mpz_xor(r, x, y); break;
    // Reached for '~', where complement passes the same value twice and only x is used.
    default: mpz_com(r, x); break;
  }
  return r.finish();
}

Integer gcd(const Integer& a, const Integer& b) {
  if (!(a.big_ || b.big_)) {
    U128 x = detail::magnitudeOf(a.small()), y = detail::magnitudeOf(b.small());
    // Binary gcd for magnitudes of one word: shifts and subtractions replace division.
    if ((x >> 64) == 0 && (y >> 64) == 0) {
      Word u = static_cast<Word>(x), v = static_cast<Word>(y);
      if (u == 0) return Integer(v);
      if (v == 0) return Integer(u);
      // The shared factors of two are set aside and restored at the end. For 12 and 18, shift is 1
      // and u becomes 3; v goes 18, 9, 6, 3, 0, and 3 << 1 is 6.
      int shift = std::countr_zero(u | v);
      u >>= std::countr_zero(u);
      do {
        // u is odd here and v becomes odd, so their difference is even and the next round can
        // shift again. v must be nonzero, which the loop condition ensures.
        v >>= std::countr_zero(v);
        if (u > v) std::swap(u, v);
        v -= u;
      } while (v != 0);
      return Integer(u << shift);
    }
  }
  Operand x(a), y(b);
  Result r;
  mpz_gcd(r, x, y);
  return r.finish();
}

Integer lcm(const Integer& a, const Integer& b) {
  // Also keeps the division below from meeting gcd(0, 0) = 0.
  if (a.isZero() || b.isZero()) return Integer();
  // Dividing before multiplying is exact and keeps the intermediate value no larger than the
  // result.
  return abs(quot(a, gcd(a, b)) * b);
}

Integer pow(const Integer& a, Int e) {
  if (e < 0) error("Negative exponent");
  if (e == 0) return Integer(1);
  if (!a.big_) {
    I128 base = a.small();
    // These bases never grow, so any exponent is fine for them. Past this point the base has
    // magnitude 2 or more, and the size check below can rely on bits being at least 2.
    if (base == 0 || base == 1) return a;
    if (base == -1) return (e & 1) ? a : Integer(1);
    // Square and multiply while everything fits in 128 bits.
    I128 result = 1, b = base;
    Int n = e;
    bool overflow = false;
    while (true) {
      if ((n & 1) && __builtin_mul_overflow(result, b, &result)) {
        overflow = true;
        break;
      }
      n >>= 1;
      // Stopping before the next squaring avoids reporting an overflow in a power that is not
      // needed. For 3^5, result takes 3, b goes 9 then 81, and 3 * 81 = 243 ends the loop without
      // squaring 81.
      if (n == 0) break;
      if (__builtin_mul_overflow(b, b, &b)) {
        overflow = true;
        break;
      }
    }
    if (!overflow) return Integer::fromInt128(result);
  }
  Operand view(a);
  mpz_srcptr x = view;
  Word bits = mpz_sizeinbase(x, 2);
  // |a| is at least 2^(bits - 1), so the result is at least 2^((bits - 1) * e). Dividing the limit
  // by e instead of multiplying keeps the test itself from overflowing.
  if ((bits - 1) > detail::kMaxBits / static_cast<Word>(e)) throwArith(ArithException::Overflow);
  Result r;
  mpz_pow_ui(r, x, static_cast<unsigned long>(e));
  return r.finish();
}

Integer shiftL(const Integer& a, Int n) {
  if (n < 0) throwArith(ArithException::Overflow);
  if (n == 0 || a.isZero()) return a;
  if (!a.big_ && n < 127) {
    I128 v = a.small();
    // The shift fits exactly when the bits that would reach the sign position or beyond all equal
    // the sign. With n = 124, 5 >> 3 is 0 and fits, 8 >> 3 is 1 and does not (2^127), while -8 >>
    // 3 is -1 and gives exactly -2^127.
    I128 top = v >> (127 - n);
    if (top == 0 || top == -1) return Integer::fromInt128(static_cast<I128>(static_cast<U128>(v) << n));
  }
  Operand x(a);
  Word bits = mpz_sizeinbase(x, 2);
  if (static_cast<Word>(n) > detail::kMaxBits || bits + static_cast<Word>(n) > detail::kMaxBits)
    throwArith(ArithException::Overflow);
  Result r;
  mpz_mul_2exp(r, x, static_cast<mp_bitcnt_t>(n));
  return r.finish();
}

Integer shiftR(const Integer& a, Int n) {
  if (n < 0) throwArith(ArithException::Overflow);
  if (n == 0) return a;
  if (!a.big_) {
    I128 v = a.small();
    // Counts from 127 up are answered from the sign, since shifting a 128-bit value by 128 or more
    // is undefined.
    return Integer::fromInt128(n >= 127 ? (v < 0 ? -1 : 0) : (v >> n));
  }
  // Here |a| < 2^n, so the floor is 0 or -1 and no heap number is needed.
  if (n >= bitLength(a)) return Integer(a.sign() < 0 ? -1 : 0);
  Operand x(a);
  Result r;
  mpz_fdiv_q_2exp(r, x, static_cast<mp_bitcnt_t>(n));
  return r.finish();
}

bool testBit(const Integer& a, Int n) noexcept {
  if (n < 0) return false;
  if (!a.big_) {
    I128 v = a.small();
    // Bit 127 is the sign bit, and all higher bits of the infinite two's-complement form repeat
    // it.
    if (n >= 127) return v < 0;
    return ((v >> n) & 1) != 0;
  }
  return mpz_tstbit(A::mpz(a), static_cast<mp_bitcnt_t>(n)) != 0;
}

Int popCount(const Integer& a) noexcept {
  if (!a.big_) {
    I128 v = a.small();
    U128 m = detail::magnitudeOf(v);
    Int c = std::popcount(static_cast<Word>(m)) + std::popcount(static_cast<Word>(m >> 64));
    return v < 0 ? -c : c;
  }
  mpz_srcptr z = A::mpz(a);
  Int c = 0;
  std::size_t n = mpz_size(z);
  for (std::size_t i = 0; i < n; ++i) c += std::popcount(static_cast<Word>(mpz_getlimbn(z, static_cast<mp_size_t>(i))));
  return mpz_sgn(z) < 0 ? -c : c;
}

// Measures the magnitude, not the two's-complement form: -8 gives 4, and the inline minimum -2^127
// gives 128.
Int bitLength(const Integer& a) noexcept {
  if (!a.big_) return detail::bitWidth128(detail::magnitudeOf(a.small()));
  return static_cast<Int>(mpz_sizeinbase(A::mpz(a), 2));
}

Int integerLog10(const Integer& a) {
  if (a.sign() <= 0) error("integerLog10: the argument is not positive");
  if (!a.big_) {
    // The bound on k stops at the last table entry, 10^38. The largest inline value is about 1.7 *
    // 10^38, so the answer never exceeds 38 here.
    U128 m = static_cast<U128>(a.small());
    Int k = 0;
    while (k + 1 < 39 && detail::kPow10.p[k + 1] <= m) ++k;
    return k;
  }
  mpz_srcptr z = A::mpz(a);
  // sizeinbase is the number of digits or one more.
  std::size_t digits = mpz_sizeinbase(z, 10);
  mpz_t p;
  mpz_init(p);
  mpz_ui_pow_ui(p, 10, digits - 1);
  // Comparing with 10^(digits - 1) settles the doubt. If a 40-digit number is reported as 41
  // digits, it is below 10^40 and k is 41 - 2 = 39; reported as 40, it is 40 - 1 = 39.
  Int k = static_cast<Int>(digits) - (mpz_cmp(z, p) < 0 ? 2 : 1);
  mpz_clear(p);
  return k;
}

namespace {
// magnitude * 2^exponent (plus a nonzero remainder below it when inexact) rounded to nearest,
// ties to even, with `digits` significant bits and normal exponents from emin to emax; the
// result is exactly representable as a double for both binary formats used here.
double roundScaledToBinary(const Integer& magnitude, Int exponent, bool inexact, bool negative, Int digits, Int emin,
                           Int emax) {
  Operand view(magnitude);
  mpz_srcptr m = view;
  double s = negative ? -1.0 : 1.0;
  if (mpz_sgn(m) == 0) return s * 0.0;
  Int n = static_cast<Int>(mpz_sizeinbase(m, 2));
  Int top = n - 1 + exponent;  // the binary exponent of the leading bit
  if (top > emax) return s * std::numeric_limits<double>::infinity();
  Int precision = digits;
  if (top < emin) precision = digits - (emin - top);  // subnormal: fewer bits are kept
  // Below half of the smallest subnormal, so it rounds to zero. A precision of exactly 0 goes on,
  // because such a value is at least half of that subnormal and may round up to it.
  if (precision < 0) return s * 0.0;
  Int drop = n - precision;
  if (drop <= 0) return s * std::ldexp(static_cast<double>(mpz_get_ui(m)), static_cast<int>(exponent));
  mpz_t q;
  mpz_init(q);
  mpz_tdiv_q_2exp(q, m, static_cast<mp_bitcnt_t>(drop));
  Word kept = mpz_get_ui(q);
  mpz_clear(q);
  // The highest dropped bit decides whether at least half a unit was cut off; below tells whether
  // anything nonzero lies under it.
  bool half = mpz_tstbit(m, static_cast<mp_bitcnt_t>(drop - 1)) != 0;
  bool below = inexact || (drop >= 2 && mpz_scan1(m, 0) < static_cast<mp_bitcnt_t>(drop - 1));
  // An exact tie goes to the even neighbour. With 53 digits, 2^53 + 1 keeps 2^52, which is even,
  // and stays at 2^53; 2^53 + 3 keeps 2^52 + 1, which is odd, and becomes 2^53 + 4. A carry to
  // 2^digits is still exact in a double, and ldexp turns a double overflow into infinity.
  if (half && (below || (kept & 1))) ++kept;
  return s * std::ldexp(static_cast<double>(kept), static_cast<int>(exponent + drop));
}
}  // namespace

double detail::roundScaledToDouble(const Integer& magnitude, Int exponent, bool inexact, bool negative) {
  return roundScaledToBinary(magnitude, exponent, inexact, negative, 53, -1022, 1023);
}

float detail::roundScaledToFloat(const Integer& magnitude, Int exponent, bool inexact, bool negative) {
  double d = roundScaledToBinary(magnitude, exponent, inexact, negative, 24, -126, 127);
  // A carry out of the top can reach 2^128, which as a float is infinity.
  if (std::fabs(d) >= 0x1p128) return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

double Integer::toDouble() const noexcept {
  if (!big_) return static_cast<double>(small());
  return detail::roundScaledToDouble(abs(*this), 0, false, sign() < 0);
}

Integer Integer::fromDouble(double d) {
  if (!std::isfinite(d)) error("Integer.fromDouble: the argument is not a finite number");
  // The cast truncates towards zero and is defined only while the value fits in 128 bits, hence
  // the strict bound.
  if (std::fabs(d) < 0x1p127) return fromInt128(static_cast<I128>(d));
  int e = 0;
  double f = std::frexp(d, &e);  // d = f * 2^e with 0.5 <= |f| < 1
  // A double has 53 significant bits, so this is an exact integer, and at this size e - 53 is at
  // least 75. For 2^127, f is 0.5 and e is 128: the mantissa 2^52 shifted by 75 gives 2^127.
  Int mantissa = static_cast<Int>(std::ldexp(f, 53));
  return shiftL(Integer(mantissa), e - 53);
}

std::string Integer::toDecimal() const {
  if (!big_) {
    I128 v = small();
    U128 m = detail::magnitudeOf(v);
    char buf[41];
    char* end = buf + sizeof buf;
    char* p = end;
    constexpr Word kChunk = 10000000000000000000ull;  // 10^19
    // Digits are written backwards from the end of buf. Each chunk must yield all 19 digits,
    // leading zeros included, because more digits follow to its left: 2 * 10^19 leaves part = 0
    // and m = 2, hence nineteen zeros before the 2.
    while (m > std::numeric_limits<Word>::max()) {
      Word part = static_cast<Word>(m % kChunk);
      m /= kChunk;
      for (int i = 0; i < 19; ++i) {
        *--p = static_cast<char>('0' + part % 10);
        part /= 10;
      }
    }
    Word w = static_cast<Word>(m);
    // The body runs at least once, so zero prints as "0".
    do {
      *--p = static_cast<char>('0' + w % 10);
      w /= 10;
    } while (w != 0);
    if (v < 0) *--p = '-';
    return std::string(p, end);
  }
  mpz_srcptr z = A::mpz(*this);
  // The two extra characters hold a minus sign and the terminating null. The size may still be one
  // digit too large, so the string is cut to its real length afterwards.
  std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(out.data(), 10, z);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::optional<Integer> Integer::parseDecimal(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::size_t first = digits.find_first_not_of('0');
  // Only zeros were given, so "-0" is accepted and yields plain zero.
  if (first == std::string_view::npos) return Integer();
  digits.remove_prefix(first);
  // Any 38-digit number is below 10^38 and so below 2^127; leading zeros were removed first so
  // that they do not count.
  if (digits.size() <= 38) {
    U128 m = 0;
    for (char c : digits) m = m * 10 + static_cast<unsigned>(c - '0');
    return fromMagnitude(m, negative);
  }
  std::string copy(digits);
  Result r;
  mpz_set_str(r, copy.c_str(), 10);
  if (negative) mpz_neg(r, r);
  return r.finish();
}

namespace {
std::vector<std::uint8_t> exportMagnitude(const Integer& x, bool littleEndian) {
  std::vector<std::uint8_t> out;
  if (A::isBig(x)) {
    mpz_srcptr z = A::mpz(x);
    // The bit length rounded up to whole bytes is the size mpz_export will fill.
    out.resize((mpz_sizeinbase(z, 2) + 7) / 8);
    std::size_t written = 0;
    mpz_export(out.data(), &written, littleEndian ? -1 : 1, 1, 0, 0, z);
    out.resize(written);
    return out;
  }
  U128 m = detail::magnitudeOf(A::small(x));
  // Zero produces no bytes, and the loop ends at the highest nonzero byte, so the result is
  // minimal.
  while (m != 0) {
    out.push_back(static_cast<std::uint8_t>(m));
    m >>= 8;
  }
  if (!littleEndian) std::reverse(out.begin(), out.end());
  return out;
}

Integer importMagnitude(std::span<const std::uint8_t> bytes, bool negative, bool littleEndian) {
  // Drop the zero bytes at the most significant end.
  if (littleEndian) {
    while (!bytes.empty() && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
  } else {
    while (!bytes.empty() && bytes.front() == 0) bytes = bytes.subspan(1);
  }
  if (bytes.size() <= 16) {
    U128 m = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Reads from the most significant byte down in either order, so each step can shift m up by
      // 8.
      std::uint8_t b = littleEndian ? bytes[bytes.size() - 1 - i] : bytes[i];
      m = (m << 8) | b;
    }
    return fromMagnitude(m, negative);
  }
  // Counted after the padding is dropped, so zero bytes alone never cause an overflow error.
  checkLimbs(bytes.size() / sizeof(mp_limb_t) + 1);
  Result r;
  mpz_import(r, bytes.size(), littleEndian ? -1 : 1, 1, 0, 0, bytes.data());
  if (negative) mpz_neg(r, r);
  return r.finish();
}
}  // namespace

std::vector<std::uint8_t> Integer::magnitudeBytesLE() const { return exportMagnitude(*this, true); }
std::vector<std::uint8_t> Integer::magnitudeBytesBE() const { return exportMagnitude(*this, false); }
Integer Integer::fromMagnitudeBytesLE(std::span<const std::uint8_t> bytes, bool negative) {
  return importMagnitude(bytes, negative, true);
}
Integer Integer::fromMagnitudeBytesBE(std::span<const std::uint8_t> bytes, bool negative) {
  return importMagnitude(bytes, negative, false);
}

std::size_t Integer::hash() const noexcept {
  auto mix = [](Word h, Word v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  };
  if (!big_) return static_cast<std::size_t>(mix(mix(0, lo_), hi_));
  mpz_srcptr z = A::mpz(*this);
  // The limbs hold only the magnitude, so the starting value keeps x and -x apart. Equal values
  // hash alike because each value has just one representation.
  Word h = mpz_sgn(z) < 0 ? 1 : 2;
  std::size_t n = mpz_size(z);
  for (std::size_t i = 0; i < n; ++i) h = mix(h, mpz_getlimbn(z, static_cast<mp_size_t>(i)));
  return static_cast<std::size_t>(h);
}

std::optional<Natural> Natural::parseDecimal(std::string_view text) {
  // Refuses the sign outright, even in "-0", which Integer::parseDecimal would accept. What
  // remains cannot be negative, so the unchecked constructor is enough.
  if (!text.empty() && text.front() == '-') return std::nullopt;
  auto v = Integer::parseDecimal(text);
  if (!v) return std::nullopt;
  return Natural(Unchecked{}, std::move(*v));
}

}  // namespace platform
