#pragma once
// The bit classes as traits.
//
// `Bits<T>`, slots in order: `and_` (.&.), `or_` (.|.), `xor_` (xor), `complement`, `shift`,
// `rotate`, `zeroBits`, `bit`, `setBit`, `clearBit`, `complementBit`, `testBit`,
// `bitSizeMaybe`, `bitSize`, `isSigned`, `shiftL`, `unsafeShiftL`, `shiftR`, `unsafeShiftR`,
// `rotateL`, `rotateR`, `popCount`. `shift` (a positive count shifts left, a negative one
// right) and the pair `shiftL`/`shiftR` are defined by each other, as are `rotate` and the
// pair `rotateL`/`rotateR`: an instance gives one side of each. The other defaults: `bit i`
// is 1 shifted left by i, `setBit`/`clearBit`/`complementBit` combine with `bit i`,
// `zeroBits` is `clearBit (bit 0) 0`, the unsafe shifts are the checked ones, and `bitSize`
// stops with "Data.Bits.bitSize: no size" when `bitSizeMaybe` gives none.
//
// `FiniteBits<T>`: `finiteBitSize`, `countLeadingZeros`, `countTrailingZeros` (both default
// to a walk over `testBit`).
//
// Instances: the machine integers and words of every width (a shift by the width or more
// gives 0, or -1 for a negative value shifted right; rotations count modulo the width; a
// negative count to `shiftL`, `shiftR`, `rotateL` or `rotateR` raises Overflow), `Integer`
// (no size, rotation is shifting) and `Natural` (its complement stops with
// "Bits.complement: Natural complement undefined").
#include <bit>
#include <optional>
#include <type_traits>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Numeric/Classes.hpp>
#include <platform/Numeric/Integer.hpp>

namespace platform {

template <class T>
struct Bits {};
template <class T>
struct FiniteBits {};

template <class T, class Self>
struct BitsBase {
  static constexpr bool isInstance = true;
  static T shift(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::shiftL(x, i, detail::DefaultSlot{}); }, "a Bits instance must define shift or shiftL and shiftR");
    return i >= 0 ? Self::shiftL(x, i) : Self::shiftR(x, -i);
  }
  static T shiftL(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::shift(x, i, detail::DefaultSlot{}); }, "a Bits instance must define shift or shiftL and shiftR");
    return Self::shift(x, i);
  }
  static T shiftR(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::shift(x, i, detail::DefaultSlot{}); }, "a Bits instance must define shift or shiftL and shiftR");
    return Self::shift(x, -i);
  }
  static T rotate(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::rotateL(x, i, detail::DefaultSlot{}); },
                  "a Bits instance must define rotate or rotateL and rotateR");
    return i >= 0 ? Self::rotateL(x, i) : Self::rotateR(x, -i);
  }
  static T rotateL(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::rotate(x, i, detail::DefaultSlot{}); },
                  "a Bits instance must define rotate or rotateL and rotateR");
    return Self::rotate(x, i);
  }
  static T rotateR(const T& x, Int i, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::rotate(x, i, detail::DefaultSlot{}); },
                  "a Bits instance must define rotate or rotateL and rotateR");
    return Self::rotate(x, -i);
  }
  static T bit(Int i) { return Self::shiftL(Num<T>::fromInteger(Integer(1)), i); }
  static T zeroBits() { return Self::clearBit(Self::bit(0), 0); }
  static T setBit(const T& x, Int i) { return Self::or_(x, Self::bit(i)); }
  static T clearBit(const T& x, Int i) { return Self::and_(x, Self::complement(Self::bit(i))); }
  static T complementBit(const T& x, Int i) { return Self::xor_(x, Self::bit(i)); }
  static Int bitSize(const T& x) {
    std::optional<Int> n = Self::bitSizeMaybe(x);
    if (!n) error("Data.Bits.bitSize: no size");
    return *n;
  }
  static T unsafeShiftL(const T& x, Int i) { return Self::shiftL(x, i); }
  static T unsafeShiftR(const T& x, Int i) { return Self::shiftR(x, i); }
};

template <class T>
concept BitsInstance = Bits<T>::isInstance;

template <class T, class Self>
struct FiniteBitsBase {
  static constexpr bool isInstance = true;
  static Int countLeadingZeros(const T& x) {
    Int n = Self::finiteBitSize(x), i = n - 1;
    while (i >= 0 && !Bits<T>::testBit(x, i)) --i;
    return n - 1 - i;
  }
  static Int countTrailingZeros(const T& x) {
    Int n = Self::finiteBitSize(x), i = 0;
    while (i < n && !Bits<T>::testBit(x, i)) ++i;
    return i;
  }
};
template <class T>
concept FiniteBitsInstance = BitsInstance<T> && FiniteBits<T>::isInstance;

// ---- Machine integers and words ----

template <detail::NumericMachineInteger T>
struct Bits<T> : BitsBase<T, Bits<T>> {
  using U = std::make_unsigned_t<T>;
  static constexpr Int width = static_cast<Int>(sizeof(T) * 8);
  static T and_(T a, T b) noexcept { return static_cast<T>(a & b); }
  static T or_(T a, T b) noexcept { return static_cast<T>(a | b); }
  static T xor_(T a, T b) noexcept { return static_cast<T>(a ^ b); }
  static T complement(T a) noexcept { return static_cast<T>(~U(a)); }
  static T shift(T x, Int i) { return i >= 0 ? shiftL(x, i) : shiftR(x, -i); }
  static T shiftL(T x, Int i) {
    if (i < 0) throwArith(ArithException::Overflow);
    if (i >= width) return 0;
    return static_cast<T>(static_cast<U>(static_cast<Word>(U(x)) << i));
  }
  // Arithmetic for signed types (the sign bit fills in), logical for words.
  static T shiftR(T x, Int i) {
    if (i < 0) throwArith(ArithException::Overflow);
    if constexpr (std::is_signed_v<T>) {
      if (i >= width) return x < 0 ? T(-1) : T(0);
      return static_cast<T>(x >> i);
    } else {
      if (i >= width) return 0;
      return static_cast<T>(x >> i);
    }
  }
  static T rotate(T x, Int i) noexcept {
    Int k = i % width;
    if (k < 0) k += width;
    return static_cast<T>(std::rotl(U(x), static_cast<int>(k)));
  }
  static T rotateL(T x, Int i) {
    if (i < 0) throwArith(ArithException::Overflow);
    return rotate(x, i);
  }
  static T rotateR(T x, Int i) {
    if (i < 0) throwArith(ArithException::Overflow);
    return rotate(x, -(i % width));
  }
  static T zeroBits() noexcept { return 0; }
  static T bit(Int i) { return shiftL(T(1), i); }
  static bool testBit(T x, Int i) noexcept { return i >= 0 && i < width && ((U(x) >> i) & 1U) != 0; }
  static std::optional<Int> bitSizeMaybe(T) noexcept { return width; }
  static Int bitSize(T) noexcept { return width; }
  static bool isSigned(T) noexcept { return std::is_signed_v<T>; }
  static Int popCount(T x) noexcept { return std::popcount(U(x)); }
};
template <detail::NumericMachineInteger T>
struct FiniteBits<T> : FiniteBitsBase<T, FiniteBits<T>> {
  using U = std::make_unsigned_t<T>;
  static Int finiteBitSize(T) noexcept { return static_cast<Int>(sizeof(T) * 8); }
  static Int countLeadingZeros(T x) noexcept { return std::countl_zero(U(x)); }
  static Int countTrailingZeros(T x) noexcept { return std::countr_zero(U(x)); }
};

// ---- Integer and Natural ----

namespace detail {
inline Integer callShiftL(const Integer& x, Int i) { return shiftL(x, i); }
inline Integer callShiftR(const Integer& x, Int i) { return shiftR(x, i); }
inline bool callTestBit(const Integer& x, Int i) { return testBit(x, i); }
inline Int callPopCount(const Integer& x) { return popCount(x); }
inline Integer callComplement(const Integer& x) { return complement(x); }
}  // namespace detail

template <>
struct Bits<Integer> : BitsBase<Integer, Bits<Integer>> {
  static Integer and_(const Integer& a, const Integer& b) { return a & b; }
  static Integer or_(const Integer& a, const Integer& b) { return a | b; }
  static Integer xor_(const Integer& a, const Integer& b) { return a ^ b; }
  static Integer complement(const Integer& a) { return detail::callComplement(a); }
  static Integer shift(const Integer& x, Int i) { return i >= 0 ? shiftL(x, i) : shiftR(x, -i); }
  static Integer shiftL(const Integer& x, Int i) { return detail::callShiftL(x, i); }
  static Integer shiftR(const Integer& x, Int i) { return detail::callShiftR(x, i); }
  static Integer rotate(const Integer& x, Int i) { return shift(x, i); }
  static Integer zeroBits() { return Integer(0); }
  static bool testBit(const Integer& x, Int i) { return detail::callTestBit(x, i); }
  static std::optional<Int> bitSizeMaybe(const Integer&) noexcept { return std::nullopt; }
  static bool isSigned(const Integer&) noexcept { return true; }
  static Int popCount(const Integer& x) { return detail::callPopCount(x); }
};

template <>
struct Bits<Natural> : BitsBase<Natural, Bits<Natural>> {
  static Natural and_(const Natural& a, const Natural& b) { return a & b; }
  static Natural or_(const Natural& a, const Natural& b) { return a | b; }
  static Natural xor_(const Natural& a, const Natural& b) { return a ^ b; }
  [[noreturn]] static Natural complement(const Natural&) { error("Bits.complement: Natural complement undefined"); }
  static Natural shift(const Natural& x, Int i) { return i >= 0 ? shiftL(x, i) : shiftR(x, -i); }
  static Natural shiftL(const Natural& x, Int i) { return Natural(detail::callShiftL(x.toInteger(), i)); }
  static Natural shiftR(const Natural& x, Int i) { return Natural(detail::callShiftR(x.toInteger(), i)); }
  static Natural rotate(const Natural& x, Int i) { return shift(x, i); }
  static Natural zeroBits() { return Natural(0); }
  // Cleared bits are taken out with xor: a natural has no complement.
  static Natural clearBit(const Natural& x, Int i) { return testBit(x, i) ? xor_(x, bit(i)) : x; }
  static bool testBit(const Natural& x, Int i) { return detail::callTestBit(x.toInteger(), i); }
  static std::optional<Int> bitSizeMaybe(const Natural&) noexcept { return std::nullopt; }
  static bool isSigned(const Natural&) noexcept { return false; }
  static Int popCount(const Natural& x) { return detail::callPopCount(x.toInteger()); }
};

}  // namespace platform
