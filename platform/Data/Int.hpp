#pragma once
// Machine integers and the arithmetic helpers that keep them free of undefined behaviour:
// flooring division, wrapping arithmetic and checked successor and predecessor.
#include <cstdint>
#include <limits>

#include <platform/Control/Exception.hpp>

namespace platform {

using Int = std::int64_t;
using Word = std::uint64_t;

// Flooring division and modulus (the quotient rounds towards negative infinity; the
// modulus takes the divisor's sign). A zero divisor raises divide by zero; the one
// quotient that does not fit (minimum divided by -1) raises overflow.
constexpr Int divInt(Int a, Int b) {
  if (b == 0) throwArith(ArithException::DivideByZero);
  if (b == -1 && a == std::numeric_limits<Int>::min()) throwArith(ArithException::Overflow);
  Int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
constexpr Int modInt(Int a, Int b) {
  if (b == 0) throwArith(ArithException::DivideByZero);
  if (b == -1) return 0;
  Int r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}
// Truncating division and remainder, with the same failures.
constexpr Int quotInt(Int a, Int b) {
  if (b == 0) throwArith(ArithException::DivideByZero);
  if (b == -1 && a == std::numeric_limits<Int>::min()) throwArith(ArithException::Overflow);
  return a / b;
}
constexpr Int remInt(Int a, Int b) {
  if (b == 0) throwArith(ArithException::DivideByZero);
  if (b == -1) return 0;
  return a % b;
}

// Two's-complement wrapping arithmetic on 64 bits.
constexpr Int wrappingAdd(Int a, Int b) noexcept {
  return static_cast<Int>(static_cast<Word>(a) + static_cast<Word>(b));
}
constexpr Int wrappingSub(Int a, Int b) noexcept {
  return static_cast<Int>(static_cast<Word>(a) - static_cast<Word>(b));
}
constexpr Int wrappingMul(Int a, Int b) noexcept {
  return static_cast<Int>(static_cast<Word>(a) * static_cast<Word>(b));
}
constexpr Int wrappingNeg(Int a) noexcept { return static_cast<Int>(Word{0} - static_cast<Word>(a)); }

// Overflow-checked arithmetic: raises arithmetic overflow instead of wrapping.
constexpr Int checkedAdd(Int a, Int b) {
  Int r = 0;
  if (__builtin_add_overflow(a, b, &r)) throwArith(ArithException::Overflow);
  return r;
}
constexpr Int checkedSub(Int a, Int b) {
  Int r = 0;
  if (__builtin_sub_overflow(a, b, &r)) throwArith(ArithException::Overflow);
  return r;
}
constexpr Int checkedMul(Int a, Int b) {
  Int r = 0;
  if (__builtin_mul_overflow(a, b, &r)) throwArith(ArithException::Overflow);
  return r;
}

// Successor and predecessor of a machine integer; at the bound they stop with the
// platform's fixed message.
Int succInt(Int a);
Int predInt(Int a);
Word succWord(Word a);
Word predWord(Word a);

}  // namespace platform
