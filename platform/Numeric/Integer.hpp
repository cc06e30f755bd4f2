#pragma once
// Arbitrary-precision integers (`Integer`) and non-negative integers (`Natural`).
//
// Every value that fits in a signed 128-bit integer (so every value of magnitude below
// 2^127) is held inline, without allocation; arithmetic on such values is checked 128-bit
// arithmetic and falls back to the multi-precision path only when a result does not fit.
// Larger values live in one shared, immutable, atomically reference-counted heap number, so
// copying any Integer is O(1). Results that fit are always brought back inline, so the
// representation of a value is unique.
//
// Division comes in two families:
//  - truncating: `quot`, `rem`, `quotRem`, and the C++ operators `/` and `%`, which round
//    the quotient towards zero exactly as they do on built-in integers;
//  - flooring: `div`, `mod`, `divMod`, whose quotient rounds towards negative infinity and
//    whose remainder takes the sign of the divisor.
// A zero divisor raises ArithException(DivideByZero) in both.
//
// The bitwise operators & | ^ ~ and testBit use two's-complement semantics on negative
// values (as if the value had infinitely many sign bits); shiftR is arithmetic (it floors).
#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/System/SingleThreaded.hpp>

namespace platform {

namespace detail {
__extension__ typedef __int128 I128;
__extension__ typedef unsigned __int128 U128;
inline constexpr I128 kI128Max = static_cast<I128>(~U128{0} >> 1);
inline constexpr I128 kI128Min = -kI128Max - 1;

// The head of a shared heap number: the reference count; the number itself follows in the
// full type, which only the implementation sees.
struct BigHeader {
  std::atomic<std::size_t> refs{1};
};
void destroyBig(BigHeader* p) noexcept;

template <class T>
concept MachineInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool>;
}  // namespace detail

class Integer;
class Natural;

namespace detail {
// The double nearest to (magnitude + inexact * epsilon) * 2^exponent, with the given sign:
// `inexact` says that bits below the magnitude's last bit were dropped (a sticky bit), so a
// half-way case rounds up. Rounds to nearest, ties to even, subnormals and overflow to
// infinity included. The magnitude must be positive.
double roundScaledToDouble(const Integer& magnitude, Int exponent, bool inexact, bool negative);
// The same rounding to single precision (24 significant bits, exponents -126 to 127).
float roundScaledToFloat(const Integer& magnitude, Int exponent, bool inexact, bool negative);
}  // namespace detail

class Integer {
 public:
  Integer() noexcept : lo_(0), hi_(0), big_(nullptr) {}
  // Implicit from every built-in integer type (bool excluded).
  template <detail::MachineInteger T>
  Integer(T v) noexcept : Integer(Small{}, static_cast<detail::I128>(v)) {}
  static Integer fromInt128(detail::I128 v) noexcept { return Integer(Small{}, v); }
  static Integer fromWord128(detail::U128 v);

  Integer(const Integer& o) noexcept : lo_(o.lo_), hi_(o.hi_), big_(o.big_) {
    if (big_) detail::countUp(big_->refs);
  }
  Integer(Integer&& o) noexcept : lo_(o.lo_), hi_(o.hi_), big_(o.big_) {
    o.big_ = nullptr;
    o.lo_ = o.hi_ = 0;
  }
  Integer& operator=(const Integer& o) noexcept {
    Integer copy(o);
    swap(copy);
    return *this;
  }
  Integer& operator=(Integer&& o) noexcept {
    Integer moved(std::move(o));
    swap(moved);
    return *this;
  }
  // The last owner of a heap number frees it; an owner that sees itself alone frees it
  // without the decrement (no other holder exists that could copy it meanwhile).
  ~Integer() {
    if (big_ && detail::countDownOwned(big_->refs)) detail::destroyBig(big_);
  }
  void swap(Integer& o) noexcept {
    std::swap(lo_, o.lo_);
    std::swap(hi_, o.hi_);
    std::swap(big_, o.big_);
  }

  // Whether the value is held without a heap number (true exactly when it fits in 128 bits).
  bool isInline() const noexcept { return big_ == nullptr; }
  // -1, 0 or 1.
  int sign() const noexcept;
  bool isZero() const noexcept { return !big_ && (lo_ | hi_) == 0; }

  // Machine integers.
  bool fitsInt() const noexcept { return !big_ && fits64(); }
  std::optional<Int> toInt() const noexcept {
    if (fitsInt()) return static_cast<Int>(lo_);
    return std::nullopt;
  }
  // The low 64 bits of the two's-complement form.
  Int toIntWrapping() const noexcept { return static_cast<Int>(toWordWrapping()); }
  Word toWordWrapping() const noexcept { return big_ ? lowWordSlow() : lo_; }

  // Floating point: toDouble rounds to nearest (ties to even; infinity beyond the range);
  // fromDouble truncates towards zero and stops with an error on NaN or infinity.
  double toDouble() const noexcept;
  static Integer fromDouble(double d);

  // Decimal text: an optional leading '-' then at least one digit, nothing else.
  std::string toDecimal() const;
  static std::optional<Integer> parseDecimal(std::string_view text);

  // The magnitude in base 256 (minimal: no zero byte at the most significant end; zero
  // gives no bytes), least significant byte first, and its big-endian twin. The importers
  // accept any number of zero bytes at the most significant end.
  std::vector<std::uint8_t> magnitudeBytesLE() const;
  std::vector<std::uint8_t> magnitudeBytesBE() const;
  static Integer fromMagnitudeBytesLE(std::span<const std::uint8_t> bytes, bool negative);
  static Integer fromMagnitudeBytesBE(std::span<const std::uint8_t> bytes, bool negative);

  std::size_t hash() const noexcept;

  // Arithmetic.
  friend Integer operator+(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] {
      detail::I128 r;
      if (!__builtin_add_overflow(a.small(), b.small(), &r)) [[likely]]
        return Integer(Small{}, r);
    }
    return addSlow(a, b);
  }
  friend Integer operator-(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] {
      detail::I128 r;
      if (!__builtin_sub_overflow(a.small(), b.small(), &r)) [[likely]]
        return Integer(Small{}, r);
    }
    return subSlow(a, b);
  }
  friend Integer operator*(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] {
      if (a.fits64() && b.fits64()) [[likely]]
        return Integer(Small{}, static_cast<detail::I128>(static_cast<Int>(a.lo_)) * static_cast<Int>(b.lo_));
      detail::I128 r;
      if (!__builtin_mul_overflow(a.small(), b.small(), &r)) return Integer(Small{}, r);
    }
    return mulSlow(a, b);
  }
  friend Integer operator-(const Integer& a) { return negate(a); }
  friend Integer negate(const Integer& a) {
    if (!a.big_) [[likely]] {
      detail::I128 r;
      if (!__builtin_sub_overflow(detail::I128{0}, a.small(), &r)) [[likely]]
        return Integer(Small{}, r);
    }
    return negSlow(a);
  }
  friend Integer abs(const Integer& a) { return a.sign() < 0 ? negate(a) : a; }
  friend Integer signum(const Integer& a) { return Integer(a.sign()); }
  Integer& operator+=(const Integer& b) { return *this = *this + b; }
  Integer& operator-=(const Integer& b) { return *this = *this - b; }
  Integer& operator*=(const Integer& b) { return *this = *this * b; }

  // Truncating division (towards zero); the operators / and % are these.
  friend Integer quot(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y != -1) return Integer(x / y);
    }
    return divisionSlow(a, b, DivKind::Quot);
  }
  friend Integer rem(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y != -1) return Integer(x % y);
      return Integer();
    }
    return divisionSlow(a, b, DivKind::Rem);
  }
  friend std::pair<Integer, Integer> quotRem(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y != -1) return {Integer(x / y), Integer(x % y)};
    }
    return divisionPairSlow(a, b, false);
  }
  friend Integer operator/(const Integer& a, const Integer& b) { return quot(a, b); }
  friend Integer operator%(const Integer& a, const Integer& b) { return rem(a, b); }

  // Flooring division (towards negative infinity); the remainder has the divisor's sign.
  friend Integer div(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y != -1) {
        Int q = x / y;
        if (x % y != 0 && ((x < 0) != (y < 0))) --q;
        return Integer(q);
      }
    }
    return divisionSlow(a, b, DivKind::Div);
  }
  friend Integer mod(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y == -1) return Integer();
      Int r = x % y;
      if (r != 0 && ((r < 0) != (y < 0))) r += y;
      return Integer(r);
    }
    return divisionSlow(a, b, DivKind::Mod);
  }
  friend std::pair<Integer, Integer> divMod(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_) && a.fits64() && b.fits64()) [[likely]] {
      Int x = static_cast<Int>(a.lo_), y = static_cast<Int>(b.lo_);
      if (y == 0) throwArith(ArithException::DivideByZero);
      if (y != -1) {
        Int q = x / y, r = x % y;
        if (r != 0 && ((r < 0) != (y < 0))) {
          --q;
          r += y;
        }
        return {Integer(q), Integer(r)};
      }
    }
    return divisionPairSlow(a, b, true);
  }

  // Greatest common divisor (never negative; gcd(0, 0) = 0) and least common multiple
  // (never negative; 0 when either argument is 0).
  friend Integer gcd(const Integer& a, const Integer& b);
  friend Integer lcm(const Integer& a, const Integer& b);
  // a to the power e; a negative exponent stops with the error "Negative exponent".
  friend Integer pow(const Integer& a, Int e);

  // Bitwise operations (two's complement).
  friend Integer operator&(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] return Integer(Small{}, a.small() & b.small());
    return bitSlow(a, b, '&');
  }
  friend Integer operator|(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] return Integer(Small{}, a.small() | b.small());
    return bitSlow(a, b, '|');
  }
  friend Integer operator^(const Integer& a, const Integer& b) {
    if (!(a.big_ || b.big_)) [[likely]] return Integer(Small{}, a.small() ^ b.small());
    return bitSlow(a, b, '^');
  }
  friend Integer operator~(const Integer& a) { return complement(a); }
  friend Integer complement(const Integer& a) {
    if (!a.big_) [[likely]] return Integer(Small{}, ~a.small());
    return bitSlow(a, a, '~');
  }
  // a * 2^n and floor(a / 2^n); a negative count raises ArithException(Overflow), as does
  // a left shift whose result could not be represented.
  friend Integer shiftL(const Integer& a, Int n);
  friend Integer shiftR(const Integer& a, Int n);
  // Bit n of the two's-complement form (false for a negative n).
  friend bool testBit(const Integer& a, Int n) noexcept;
  // The number of one bits; for a negative value, minus the number of one bits of its
  // magnitude.
  friend Int popCount(const Integer& a) noexcept;
  // The number of bits of the magnitude (0 for zero).
  friend Int bitLength(const Integer& a) noexcept;
  // floor(log10 a) of a positive a; other values stop with an error.
  friend Int integerLog10(const Integer& a);

  // Comparison (machine integers convert implicitly).
  friend bool operator==(const Integer& a, const Integer& b) noexcept {
    if (!(a.big_ || b.big_)) [[likely]] return a.lo_ == b.lo_ && a.hi_ == b.hi_;
    if (!a.big_ || !b.big_) return false;  // the representation is unique
    return compareSlow(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
    if (!(a.big_ || b.big_)) [[likely]] return a.small() <=> b.small();
    return compareSlow(a, b) <=> 0;
  }

 private:
  struct Small {};
  enum class DivKind { Quot, Rem, Div, Mod };
  Integer(Small, detail::I128 v) noexcept
      : lo_(static_cast<Word>(static_cast<detail::U128>(v))),
        hi_(static_cast<Word>(static_cast<detail::U128>(v) >> 64)),
        big_(nullptr) {}
  detail::I128 small() const noexcept {
    return static_cast<detail::I128>((static_cast<detail::U128>(hi_) << 64) | lo_);
  }
  bool fits64() const noexcept { return hi_ == static_cast<Word>(static_cast<Int>(lo_) >> 63); }

  static Integer addSlow(const Integer& a, const Integer& b);
  static Integer subSlow(const Integer& a, const Integer& b);
  static Integer mulSlow(const Integer& a, const Integer& b);
  static Integer negSlow(const Integer& a);
  static Integer divisionSlow(const Integer& a, const Integer& b, DivKind k);
  static std::pair<Integer, Integer> divisionPairSlow(const Integer& a, const Integer& b, bool floor);
  static Integer bitSlow(const Integer& a, const Integer& b, char op);
  static int compareSlow(const Integer& a, const Integer& b) noexcept;
  Word lowWordSlow() const noexcept;

  friend struct IntegerAccess;
  friend class Natural;

  // The inline value, when big_ is null: the low and high words of a signed 128-bit
  // number (two words rather than one __int128 keep the object 24 bytes).
  Word lo_;
  Word hi_;
  detail::BigHeader* big_;
};

inline int Integer::sign() const noexcept {
  if (!big_) {
    detail::I128 v = small();
    return (v > 0) - (v < 0);
  }
  return compareSlow(*this, Integer()) < 0 ? -1 : 1;
}

// A non-negative arbitrary-precision integer. An operation whose result would be negative
// raises ArithException(Underflow); so does building one from a negative value.
class Natural {
 public:
  Natural() noexcept = default;
  template <detail::MachineInteger T>
  Natural(T v) : v_(v) {
    if constexpr (std::is_signed_v<T>) {
      if (v < 0) throwArith(ArithException::Underflow);
    }
  }
  explicit Natural(Integer v) : v_(std::move(v)) {
    if (v_.sign() < 0) throwArith(ArithException::Underflow);
  }

  const Integer& toInteger() const noexcept { return v_; }
  bool isInline() const noexcept { return v_.isInline(); }
  bool isZero() const noexcept { return v_.isZero(); }
  std::optional<Word> toWord() const noexcept {
    if (v_.isInline() && v_.hi_ == 0) return v_.lo_;
    return std::nullopt;
  }
  Word toWordWrapping() const noexcept { return v_.toWordWrapping(); }
  double toDouble() const noexcept { return v_.toDouble(); }

  // Decimal text: digits only.
  std::string toDecimal() const { return v_.toDecimal(); }
  static std::optional<Natural> parseDecimal(std::string_view text);

  std::vector<std::uint8_t> magnitudeBytesLE() const { return v_.magnitudeBytesLE(); }
  std::vector<std::uint8_t> magnitudeBytesBE() const { return v_.magnitudeBytesBE(); }
  static Natural fromMagnitudeBytesLE(std::span<const std::uint8_t> bytes) {
    return Natural(Unchecked{}, Integer::fromMagnitudeBytesLE(bytes, false));
  }
  static Natural fromMagnitudeBytesBE(std::span<const std::uint8_t> bytes) {
    return Natural(Unchecked{}, Integer::fromMagnitudeBytesBE(bytes, false));
  }
  std::size_t hash() const noexcept { return v_.hash(); }

  friend Natural operator+(const Natural& a, const Natural& b) { return Natural(Unchecked{}, a.v_ + b.v_); }
  friend Natural operator-(const Natural& a, const Natural& b) { return Natural(a.v_ - b.v_); }
  friend Natural operator*(const Natural& a, const Natural& b) { return Natural(Unchecked{}, a.v_ * b.v_); }
  friend Natural negate(const Natural& a) { return Natural(negate(a.v_)); }
  friend Natural signum(const Natural& a) { return Natural(Unchecked{}, signum(a.v_)); }
  Natural& operator+=(const Natural& b) { return *this = *this + b; }
  Natural& operator-=(const Natural& b) { return *this = *this - b; }
  Natural& operator*=(const Natural& b) { return *this = *this * b; }
  // On naturals the truncating and flooring families agree.
  friend Natural quot(const Natural& a, const Natural& b) { return Natural(Unchecked{}, quot(a.v_, b.v_)); }
  friend Natural rem(const Natural& a, const Natural& b) { return Natural(Unchecked{}, rem(a.v_, b.v_)); }
  friend Natural div(const Natural& a, const Natural& b) { return quot(a, b); }
  friend Natural mod(const Natural& a, const Natural& b) { return rem(a, b); }
  friend std::pair<Natural, Natural> quotRem(const Natural& a, const Natural& b) {
    auto [q, r] = quotRem(a.v_, b.v_);
    return {Natural(Unchecked{}, std::move(q)), Natural(Unchecked{}, std::move(r))};
  }
  friend std::pair<Natural, Natural> divMod(const Natural& a, const Natural& b) { return quotRem(a, b); }
  friend Natural operator/(const Natural& a, const Natural& b) { return quot(a, b); }
  friend Natural operator%(const Natural& a, const Natural& b) { return rem(a, b); }
  friend Natural gcd(const Natural& a, const Natural& b) { return Natural(Unchecked{}, gcd(a.v_, b.v_)); }
  friend Natural lcm(const Natural& a, const Natural& b) { return Natural(Unchecked{}, lcm(a.v_, b.v_)); }
  friend Natural pow(const Natural& a, Int e) { return Natural(Unchecked{}, pow(a.v_, e)); }

  friend Natural operator&(const Natural& a, const Natural& b) { return Natural(Unchecked{}, a.v_ & b.v_); }
  friend Natural operator|(const Natural& a, const Natural& b) { return Natural(Unchecked{}, a.v_ | b.v_); }
  friend Natural operator^(const Natural& a, const Natural& b) { return Natural(Unchecked{}, a.v_ ^ b.v_); }
  friend Natural shiftL(const Natural& a, Int n) { return Natural(Unchecked{}, shiftL(a.v_, n)); }
  friend Natural shiftR(const Natural& a, Int n) { return Natural(Unchecked{}, shiftR(a.v_, n)); }
  friend bool testBit(const Natural& a, Int n) noexcept { return testBit(a.v_, n); }
  friend Int popCount(const Natural& a) noexcept { return popCount(a.v_); }
  friend Int bitLength(const Natural& a) noexcept { return bitLength(a.v_); }
  friend Int integerLog10(const Natural& a) { return integerLog10(a.v_); }

  friend bool operator==(const Natural& a, const Natural& b) noexcept { return a.v_ == b.v_; }
  friend std::strong_ordering operator<=>(const Natural& a, const Natural& b) noexcept { return a.v_ <=> b.v_; }

 private:
  struct Unchecked {};
  Natural(Unchecked, Integer v) noexcept : v_(std::move(v)) {}
  Integer v_;
};

}  // namespace platform

template <>
struct std::hash<platform::Integer> {
  std::size_t operator()(const platform::Integer& x) const noexcept { return x.hash(); }
};
template <>
struct std::hash<platform::Natural> {
  std::size_t operator()(const platform::Natural& x) const noexcept { return x.hash(); }
};
