#pragma once
// The numeric classes as traits, in their slot orders, with the defaults supplied once by a
// base that each instance inherits (`NumBase`, `RealBase`, `IntegralBase`, `FractionalBase`,
// `FloatingBase`, `RealFracBase`, `RealFloatBase`). Superclasses are reached through their
// own traits; a concept names membership (`NumInstance`, `RealInstance`, …).
//
//  - `Num<T>`: `plus` (+), `minus` (-), `times` (*), `negate`, `abs`, `signum`,
//    `fromInteger`. `minus` and `negate` are defined by each other: an instance gives one.
//  - `Real<T>`: `toRational`.
//  - `Integral<T>`: `quot`, `rem`, `div`, `mod`, `quotRem`, `divMod`, `toInteger`; an
//    instance gives `quotRem` and `toInteger`, the others default from them (`div` and `mod`
//    through `divMod`, which corrects the truncated pair when the remainder's sign is the
//    opposite of the divisor's).
//  - `Fractional<T>`: `divide` (/), `recip`, `fromRational`; `divide` and `recip` are
//    defined by each other.
//  - `Floating<T>`: `pi`, `exp`, `log`, `sqrt`, `pow` (**), `logBase`, `sin`, `cos`, `tan`,
//    `asin`, `acos`, `atan`, `sinh`, `cosh`, `tanh`, `asinh`, `acosh`, `atanh`, `log1p`,
//    `expm1`, `log1pexp`, `log1mexp`. Defaults: x ** y = exp (log x * y), logBase b x =
//    log x / log b, sqrt x = x ** 0.5, tan = sin / cos, tanh = sinh / cosh, log1p x =
//    log (1 + x), expm1 x = exp x - 1, log1pexp x = log1p (exp x), log1mexp x =
//    log1p (negate (exp x)).
//  - `RealFrac<T>`: `properFraction<I>`, `truncate<I>`, `round<I>` (an exact half goes to the
//    even neighbour), `ceiling<I>`, `floor<I>`, towards any integral instance I (Integer when
//    not named); an instance gives `properFraction`.
//  - `RealFloat<T>`: `floatRadix`, `floatDigits`, `floatRange`, `decodeFloat`, `encodeFloat`,
//    `exponent`, `significand`, `scaleFloat`, `isNaN`, `isInfinite`, `isDenormalized`,
//    `isNegativeZero`, `isIEEE`, `atan2`.
//
// Conversions: `fromIntegral<B>(a)` (through Integer), `realToFrac<B>(a)` (through Rational,
// except between two built-in floating types, which convert directly and so keep NaN,
// infinities and the sign of zero), `fromInteger<T>(i)`, `fromRational<T>(r)`,
// `toRational(x)`, `toInteger(x)`. A rational becomes a double or a float correctly rounded
// (nearest, ties to even, subnormals and overflow to infinity included).
//
// Instances: the machine integers and words of every width (wrapping arithmetic, as their
// two's-complement bits; a zero divisor raises DivideByZero and the quotient of the least
// value by -1 raises Overflow), `Integer`, `Natural` (a negative result raises Underflow),
// `Rational`, `Ratio<T>`, `Fixed<E>`, `double`, `float` and `Complex<A>` (`Num` and
// `Fractional`, over a floating element type). The C++ operators of these types stay; the
// traits add the class view over them.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Complex.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Integer.hpp>

namespace platform {

template <class T>
struct Num {};
template <class T>
struct Real {};
template <class T>
struct Integral {};
template <class T>
struct Fractional {};
template <class T>
struct Floating {};
template <class T>
struct RealFrac {};
template <class T>
struct RealFloat {};

// ---- Num ----

template <class T, class Self>
struct NumBase {
  static constexpr bool isInstance = true;
  static T minus(const T& a, const T& b, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::negate(b, detail::DefaultSlot{}); }, "a Num instance must define minus or negate");
    return Self::plus(a, Self::negate(b));
  }
  static T negate(const T& a, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::minus(a, a, detail::DefaultSlot{}); }, "a Num instance must define minus or negate");
    return Self::minus(Self::fromInteger(Integer(0)), a);
  }
};

template <class T>
concept NumInstance = Num<T>::isInstance && (!requires(const T& a) { Num<T>::minus(a, a, detail::DefaultSlot{}); } ||
                                             !requires(const T& a) { Num<T>::negate(a, detail::DefaultSlot{}); });

// ---- Real ----

template <class T, class Self>
struct RealBase {
  static constexpr bool isInstance = true;
};
template <class T>
concept RealInstance = NumInstance<T> && OrdInstance<T> && Real<T>::isInstance;

// ---- Integral ----

template <class T, class Self>
struct IntegralBase {
  static constexpr bool isInstance = true;
  static T quot(const T& a, const T& b) { return Self::quotRem(a, b).first; }
  static T rem(const T& a, const T& b) { return Self::quotRem(a, b).second; }
  static T div(const T& a, const T& b) { return Self::divMod(a, b).first; }
  static T mod(const T& a, const T& b) { return Self::divMod(a, b).second; }
  static std::pair<T, T> divMod(const T& a, const T& b) {
    auto qr = Self::quotRem(a, b);
    if (Eq<T>::eq(Num<T>::signum(qr.second), Num<T>::negate(Num<T>::signum(b)))) {
      T one = Num<T>::fromInteger(Integer(1));
      return {Num<T>::minus(qr.first, one), Num<T>::plus(qr.second, b)};
    }
    return qr;
  }
};
template <class T>
concept IntegralInstance = RealInstance<T> && Integral<T>::isInstance;

// ---- Fractional ----

template <class T, class Self>
struct FractionalBase {
  static constexpr bool isInstance = true;
  static T divide(const T& a, const T& b, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::recip(b, detail::DefaultSlot{}); }, "a Fractional instance must define divide or recip");
    return Num<T>::times(a, Self::recip(b));
  }
  static T recip(const T& a, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::divide(a, a, detail::DefaultSlot{}); },
                  "a Fractional instance must define divide or recip");
    return Self::divide(Num<T>::fromInteger(Integer(1)), a);
  }
};
template <class T>
concept FractionalInstance =
    NumInstance<T> && Fractional<T>::isInstance &&
    (!requires(const T& a) { Fractional<T>::divide(a, a, detail::DefaultSlot{}); } ||
     !requires(const T& a) { Fractional<T>::recip(a, detail::DefaultSlot{}); });

// ---- Floating ----

template <class T, class Self>
struct FloatingBase {
  static constexpr bool isInstance = true;
  static T pow(const T& x, const T& y) { return Self::exp(Num<T>::times(Self::log(x), y)); }
  static T logBase(const T& b, const T& x) { return Fractional<T>::divide(Self::log(x), Self::log(b)); }
  static T sqrt(const T& x) { return Self::pow(x, Fractional<T>::fromRational(Rational(Integer(1), Integer(2)))); }
  static T tan(const T& x) { return Fractional<T>::divide(Self::sin(x), Self::cos(x)); }
  static T tanh(const T& x) { return Fractional<T>::divide(Self::sinh(x), Self::cosh(x)); }
  static T log1p(const T& x) { return Self::log(Num<T>::plus(Num<T>::fromInteger(Integer(1)), x)); }
  static T expm1(const T& x) { return Num<T>::minus(Self::exp(x), Num<T>::fromInteger(Integer(1))); }
  static T log1pexp(const T& x) { return Self::log1p(Self::exp(x)); }
  static T log1mexp(const T& x) { return Self::log1p(Num<T>::negate(Self::exp(x))); }
};
template <class T>
concept FloatingInstance = FractionalInstance<T> && Floating<T>::isInstance;

// ---- RealFrac ----

template <class T, class Self>
struct RealFracBase {
  static constexpr bool isInstance = true;
  template <class I = Integer>
  static I truncate(const T& x) {
    return Self::template properFraction<I>(x).first;
  }
  // n or its neighbour away from zero, whichever is nearer; an exact half goes to the even one.
  template <class I = Integer>
  static I round(const T& x) {
    auto [n, r] = Self::template properFraction<I>(x);
    I one = Num<I>::fromInteger(Integer(1));
    I m = Ord<T>::lt(r, Num<T>::fromInteger(Integer(0))) ? Num<I>::minus(n, one) : Num<I>::plus(n, one);
    T half = Fractional<T>::fromRational(Rational(Integer(1), Integer(2)));
    switch (Ord<T>::compare(Num<T>::abs(r), half)) {
      case Ordering::LT:
        return n;
      case Ordering::EQ:
        return Eq<I>::eq(Integral<I>::rem(n, Num<I>::fromInteger(Integer(2))), Num<I>::fromInteger(Integer(0))) ? n : m;
      case Ordering::GT:
        break;
    }
    return m;
  }
  template <class I = Integer>
  static I ceiling(const T& x) {
    auto [n, r] = Self::template properFraction<I>(x);
    return Ord<T>::gt(r, Num<T>::fromInteger(Integer(0))) ? Num<I>::plus(n, Num<I>::fromInteger(Integer(1))) : n;
  }
  template <class I = Integer>
  static I floor(const T& x) {
    auto [n, r] = Self::template properFraction<I>(x);
    return Ord<T>::lt(r, Num<T>::fromInteger(Integer(0))) ? Num<I>::minus(n, Num<I>::fromInteger(Integer(1))) : n;
  }
};
template <class T>
concept RealFracInstance = RealInstance<T> && FractionalInstance<T> && RealFrac<T>::isInstance;

// ---- RealFloat ----

template <class T, class Self>
struct RealFloatBase {
  static constexpr bool isInstance = true;
  // 0 for zero, else the exponent e with x = s * radix^e and s in [1/radix, 1).
  static Int exponent(const T& x) {
    auto [m, n] = Self::decodeFloat(x);
    return m.isZero() ? 0 : n + Self::floatDigits(x);
  }
  static T significand(const T& x) {
    auto [m, n] = Self::decodeFloat(x);
    (void)n;
    return Self::encodeFloat(m, -Self::floatDigits(x));
  }
  static T scaleFloat(Int k, const T& x) {
    if (k == 0 || Self::isNaN(x) || Self::isInfinite(x) || Eq<T>::eq(x, Num<T>::fromInteger(Integer(0)))) return x;
    auto [m, n] = Self::decodeFloat(x);
    auto [lo, hi] = Self::floatRange(x);
    // Beyond this the result is zero or infinity whatever k's exact value.
    Int limit = hi - lo + 4 * Self::floatDigits(x);
    Int kk = k > limit ? limit : k < -limit ? -limit : k;
    return Self::encodeFloat(m, n + kk);
  }
};
template <class T>
concept RealFloatInstance = RealFracInstance<T> && FloatingInstance<T> && RealFloat<T>::isInstance;

// ---- Conversions ----

template <NumInstance T>
T fromInteger(const Integer& i) {
  return Num<T>::fromInteger(i);
}
template <FractionalInstance T>
T fromRational(const Rational& r) {
  return Fractional<T>::fromRational(r);
}
template <RealInstance T>
Rational toRational(const T& x) {
  return Real<T>::toRational(x);
}
template <IntegralInstance T>
Integer toInteger(const T& x) {
  return Integral<T>::toInteger(x);
}
template <NumInstance B, IntegralInstance A>
B fromIntegral(const A& a) {
  return Num<B>::fromInteger(Integral<A>::toInteger(a));
}
template <FractionalInstance B, RealInstance A>
B realToFrac(const A& a) {
  if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<B>) {
    return static_cast<B>(a);
  } else {
    return Fractional<B>::fromRational(Real<A>::toRational(a));
  }
}

namespace detail {
// The operations of the platform's number types are hidden friends, found only by
// argument-dependent lookup; these forward to them from the trait members, whose own names
// would hide them.
#define PLATFORM_NUMERIC_FORWARD1(helper, op) \
  template <class T>                           \
  auto helper(const T& a) {                    \
    return op(a);                              \
  }
#define PLATFORM_NUMERIC_FORWARD2(helper, op) \
  template <class T>                           \
  auto helper(const T& a, const T& b) {        \
    return op(a, b);                           \
  }
PLATFORM_NUMERIC_FORWARD1(callAbs, abs)
PLATFORM_NUMERIC_FORWARD1(callSignum, signum)
PLATFORM_NUMERIC_FORWARD1(callNegate, negate)
PLATFORM_NUMERIC_FORWARD1(callRecip, recip)
PLATFORM_NUMERIC_FORWARD1(callProperFraction, properFraction)
PLATFORM_NUMERIC_FORWARD1(callTruncate, truncate)
PLATFORM_NUMERIC_FORWARD1(callRound, round)
PLATFORM_NUMERIC_FORWARD1(callCeiling, ceiling)
PLATFORM_NUMERIC_FORWARD1(callFloor, floor)
PLATFORM_NUMERIC_FORWARD2(callQuot, quot)
PLATFORM_NUMERIC_FORWARD2(callRem, rem)
PLATFORM_NUMERIC_FORWARD2(callDiv, div)
PLATFORM_NUMERIC_FORWARD2(callMod, mod)
PLATFORM_NUMERIC_FORWARD2(callQuotRem, quotRem)
PLATFORM_NUMERIC_FORWARD2(callDivMod, divMod)
#undef PLATFORM_NUMERIC_FORWARD1
#undef PLATFORM_NUMERIC_FORWARD2
}  // namespace detail

// ---- Machine integers and words: two's-complement wrapping ----

namespace detail {
template <class T>
concept NumericMachineInteger = MachineInteger<T> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
                                !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                                !std::is_same_v<T, wchar_t>;
template <class T>
using UnsignedOf = std::make_unsigned_t<T>;
// The least value divided by -1 does not fit; a zero divisor is refused first.
template <class T>
void checkDivision(T a, T b) {
  if (b == 0) throwArith(ArithException::DivideByZero);
  if constexpr (std::is_signed_v<T>) {
    if (b == T(-1) && a == std::numeric_limits<T>::min()) throwArith(ArithException::Overflow);
  }
}
}  // namespace detail

template <detail::NumericMachineInteger T>
struct Num<T> : NumBase<T, Num<T>> {
  using U = detail::UnsignedOf<T>;
  // Narrow operands would be promoted to int, whose overflow is undefined: compute in 64
  // unsigned bits and keep the low ones.
  using W = std::conditional_t<(sizeof(T) < sizeof(Word)), Word, U>;
  static T plus(T a, T b) noexcept { return wrap(W(U(a)) + W(U(b))); }
  static T minus(T a, T b) noexcept { return wrap(W(U(a)) - W(U(b))); }
  static T times(T a, T b) noexcept { return wrap(W(U(a)) * W(U(b))); }
  static T negate(T a) noexcept { return wrap(W(0) - W(U(a))); }
  static T wrap(W w) noexcept { return static_cast<T>(static_cast<U>(w)); }
  static T abs(T a) noexcept {
    if constexpr (std::is_signed_v<T>) return a < 0 ? negate(a) : a;
    return a;
  }
  static T signum(T a) noexcept {
    if constexpr (std::is_signed_v<T>) return static_cast<T>((a > 0) - (a < 0));
    return static_cast<T>(a != 0);
  }
  // The low bits of the two's-complement form.
  static T fromInteger(const Integer& i) noexcept { return static_cast<T>(static_cast<U>(i.toWordWrapping())); }
};
template <detail::NumericMachineInteger T>
struct Real<T> : RealBase<T, Real<T>> {
  static Rational toRational(T a) { return Rational(Integer(a)); }
};
template <detail::NumericMachineInteger T>
struct Integral<T> : IntegralBase<T, Integral<T>> {
  static T quot(T a, T b) {
    detail::checkDivision(a, b);
    return static_cast<T>(a / b);
  }
  static T rem(T a, T b) {
    if (b == 0) throwArith(ArithException::DivideByZero);
    if constexpr (std::is_signed_v<T>) {
      if (b == T(-1)) return 0;
    }
    return static_cast<T>(a % b);
  }
  static T div(T a, T b) { return divMod(a, b).first; }
  static T mod(T a, T b) {
    T r = rem(a, b);
    if (oppositeSigns(r, b)) r = static_cast<T>(r + b);
    return r;
  }
  static std::pair<T, T> quotRem(T a, T b) {
    detail::checkDivision(a, b);
    return {static_cast<T>(a / b), static_cast<T>(a % b)};
  }
  static std::pair<T, T> divMod(T a, T b) {
    detail::checkDivision(a, b);
    T q = static_cast<T>(a / b), r = static_cast<T>(a % b);
    if (oppositeSigns(r, b)) {
      q = static_cast<T>(q - 1);
      r = static_cast<T>(r + b);
    }
    return {q, r};
  }
  static Integer toInteger(T a) noexcept { return Integer(a); }
  // A non-zero remainder whose sign differs from the divisor's (never, for words).
  static bool oppositeSigns(T r, T b) noexcept {
    if constexpr (std::is_signed_v<T>) return r != 0 && ((r < 0) != (b < 0));
    return false;
  }
};

// ---- Integer and Natural ----

template <>
struct Num<Integer> : NumBase<Integer, Num<Integer>> {
  static Integer plus(const Integer& a, const Integer& b) { return a + b; }
  static Integer minus(const Integer& a, const Integer& b) { return a - b; }
  static Integer times(const Integer& a, const Integer& b) { return a * b; }
  static Integer negate(const Integer& a) { return -a; }
  static Integer abs(const Integer& a) { return detail::callAbs(a); }
  static Integer signum(const Integer& a) { return detail::callSignum(a); }
  static Integer fromInteger(const Integer& i) { return i; }
};
template <>
struct Real<Integer> : RealBase<Integer, Real<Integer>> {
  static Rational toRational(const Integer& a) { return Rational(a); }
};
template <>
struct Integral<Integer> : IntegralBase<Integer, Integral<Integer>> {
  static Integer quot(const Integer& a, const Integer& b) { return detail::callQuot(a, b); }
  static Integer rem(const Integer& a, const Integer& b) { return detail::callRem(a, b); }
  static Integer div(const Integer& a, const Integer& b) { return detail::callDiv(a, b); }
  static Integer mod(const Integer& a, const Integer& b) { return detail::callMod(a, b); }
  static std::pair<Integer, Integer> quotRem(const Integer& a, const Integer& b) { return detail::callQuotRem(a, b); }
  static std::pair<Integer, Integer> divMod(const Integer& a, const Integer& b) { return detail::callDivMod(a, b); }
  static Integer toInteger(const Integer& a) { return a; }
};

template <>
struct Num<Natural> : NumBase<Natural, Num<Natural>> {
  static Natural plus(const Natural& a, const Natural& b) { return a + b; }
  static Natural minus(const Natural& a, const Natural& b) { return a - b; }
  static Natural times(const Natural& a, const Natural& b) { return a * b; }
  static Natural negate(const Natural& a) { return detail::callNegate(a); }
  static Natural abs(const Natural& a) { return a; }
  static Natural signum(const Natural& a) { return detail::callSignum(a); }
  static Natural fromInteger(const Integer& i) { return Natural(i); }
};
template <>
struct Real<Natural> : RealBase<Natural, Real<Natural>> {
  static Rational toRational(const Natural& a) { return Rational(a.toInteger()); }
};
template <>
struct Integral<Natural> : IntegralBase<Natural, Integral<Natural>> {
  static Natural quot(const Natural& a, const Natural& b) { return detail::callQuot(a, b); }
  static Natural rem(const Natural& a, const Natural& b) { return detail::callRem(a, b); }
  static Natural div(const Natural& a, const Natural& b) { return detail::callDiv(a, b); }
  static Natural mod(const Natural& a, const Natural& b) { return detail::callMod(a, b); }
  static std::pair<Natural, Natural> quotRem(const Natural& a, const Natural& b) { return detail::callQuotRem(a, b); }
  static std::pair<Natural, Natural> divMod(const Natural& a, const Natural& b) { return detail::callDivMod(a, b); }
  static Integer toInteger(const Natural& a) { return a.toInteger(); }
};

// ---- Rational, Ratio<T> and Fixed<E>: exact fractions ----

namespace detail {
// The operations that the exact fraction types share, over the type's own operators and its
// hidden rounding friends.
template <class T>
struct ExactNum : NumBase<T, Num<T>> {
  static T plus(const T& a, const T& b) { return a + b; }
  static T minus(const T& a, const T& b) { return a - b; }
  static T times(const T& a, const T& b) { return a * b; }
  static T negate(const T& a) { return -a; }
};
template <class T>
struct ExactRealFrac : RealFracBase<T, RealFrac<T>> {
  template <class I = Integer>
  static std::pair<I, T> properFraction(const T& x) {
    auto [n, f] = detail::callProperFraction(x);
    return {Num<I>::fromInteger(n), std::move(f)};
  }
  template <class I = Integer>
  static I truncate(const T& x) {
    return Num<I>::fromInteger(detail::callTruncate(x));
  }
  template <class I = Integer>
  static I round(const T& x) {
    return Num<I>::fromInteger(detail::callRound(x));
  }
  template <class I = Integer>
  static I ceiling(const T& x) {
    return Num<I>::fromInteger(detail::callCeiling(x));
  }
  template <class I = Integer>
  static I floor(const T& x) {
    return Num<I>::fromInteger(detail::callFloor(x));
  }
};
}  // namespace detail

template <>
struct Num<Rational> : detail::ExactNum<Rational> {
  static Rational abs(const Rational& a) { return detail::callAbs(a); }
  static Rational signum(const Rational& a) { return detail::callSignum(a); }
  static Rational fromInteger(const Integer& i) { return Rational(i); }
};
template <>
struct Real<Rational> : RealBase<Rational, Real<Rational>> {
  static Rational toRational(const Rational& a) { return a; }
};
template <>
struct Fractional<Rational> : FractionalBase<Rational, Fractional<Rational>> {
  static Rational divide(const Rational& a, const Rational& b) { return a / b; }
  static Rational recip(const Rational& a) { return detail::callRecip(a); }
  static Rational fromRational(const Rational& r) { return r; }
};
template <>
struct RealFrac<Rational> : detail::ExactRealFrac<Rational> {};

template <RatioElement E>
struct Num<Ratio<E>> : detail::ExactNum<Ratio<E>> {
  static Ratio<E> abs(const Ratio<E>& a) { return Ratio<E>::fromRational(detail::callAbs(a.toRational())); }
  static Ratio<E> signum(const Ratio<E>& a) { return Ratio<E>::fromRational(detail::callSignum(a.toRational())); }
  static Ratio<E> fromInteger(const Integer& i) { return Ratio<E>::fromRational(Rational(i)); }
};
template <RatioElement E>
struct Real<Ratio<E>> : RealBase<Ratio<E>, Real<Ratio<E>>> {
  static Rational toRational(const Ratio<E>& a) { return a.toRational(); }
};
template <RatioElement E>
struct Fractional<Ratio<E>> : FractionalBase<Ratio<E>, Fractional<Ratio<E>>> {
  static Ratio<E> divide(const Ratio<E>& a, const Ratio<E>& b) { return a / b; }
  static Ratio<E> recip(const Ratio<E>& a) { return detail::callRecip(a); }
  static Ratio<E> fromRational(const Rational& r) { return Ratio<E>::fromRational(r); }
};
template <RatioElement E>
struct RealFrac<Ratio<E>> : RealFracBase<Ratio<E>, RealFrac<Ratio<E>>> {
  template <class I = Integer>
  static std::pair<I, Ratio<E>> properFraction(const Ratio<E>& x) {
    auto [n, f] = detail::callProperFraction(x.toRational());
    return {Num<I>::fromInteger(n), Ratio<E>::fromRational(f)};
  }
};

template <int E>
struct Num<Fixed<E>> : detail::ExactNum<Fixed<E>> {
  static Fixed<E> abs(const Fixed<E>& a) { return detail::callAbs(a); }
  static Fixed<E> signum(const Fixed<E>& a) { return detail::callSignum(a); }
  static Fixed<E> fromInteger(const Integer& i) { return Fixed<E>::fromInteger(i); }
};
template <int E>
struct Real<Fixed<E>> : RealBase<Fixed<E>, Real<Fixed<E>>> {
  static Rational toRational(const Fixed<E>& a) { return a.toRational(); }
};
template <int E>
struct Fractional<Fixed<E>> : FractionalBase<Fixed<E>, Fractional<Fixed<E>>> {
  static Fixed<E> divide(const Fixed<E>& a, const Fixed<E>& b) { return a / b; }
  static Fixed<E> recip(const Fixed<E>& a) { return detail::callRecip(a); }
  static Fixed<E> fromRational(const Rational& r) { return Fixed<E>::fromRational(r); }
};
template <int E>
struct RealFrac<Fixed<E>> : detail::ExactRealFrac<Fixed<E>> {};

// ---- double and float ----

namespace detail {
// x = m * 2^e exactly, m with floatDigits significant bits (zero gives (0, 0)); infinities
// and NaNs decode their bit patterns the same way.
std::pair<Integer, Int> decodeDouble(double x);
std::pair<Integer, Int> decodeFloat(float x);
// The nearest value to m * 2^e (ties to even).
double encodeDouble(const Integer& m, Int e);
float encodeFloat(const Integer& m, Int e);
// The truncated whole part of a finite value; NaN and infinities stop with Integer's error
// for them.
Integer truncateFloating(double x);
}  // namespace detail

template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct Num<F> : NumBase<F, Num<F>> {
  static F plus(F a, F b) noexcept { return a + b; }
  static F minus(F a, F b) noexcept { return a - b; }
  static F times(F a, F b) noexcept { return a * b; }
  static F negate(F a) noexcept { return -a; }
  static F abs(F a) noexcept { return std::fabs(a); }
  // -1, 1, or the argument itself for zeros and NaN.
  static F signum(F a) noexcept { return a > 0 ? F(1) : a < 0 ? F(-1) : a; }
  static F fromInteger(const Integer& i) noexcept {
    if constexpr (std::is_same_v<F, double>) {
      return i.toDouble();
    } else {
      return detail::encodeFloat(i, 0);
    }
  }
};
// The exact value; NaN and infinities stop with an error.
template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct Real<F> : RealBase<F, Real<F>> {
  static Rational toRational(F a) { return Rational::fromDouble(static_cast<double>(a)); }
};
template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct Fractional<F> : FractionalBase<F, Fractional<F>> {
  static F divide(F a, F b) noexcept { return a / b; }
  static F recip(F a) noexcept { return F(1) / a; }
  // Correctly rounded.
  static F fromRational(const Rational& r) {
    if constexpr (std::is_same_v<F, double>) {
      return r.toDouble();
    } else {
      return r.toFloat();
    }
  }
};
template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct Floating<F> : FloatingBase<F, Floating<F>> {
  static F pi() noexcept { return static_cast<F>(3.141592653589793238462643383279502884L); }
  static F exp(F x) noexcept { return std::exp(x); }
  static F log(F x) noexcept { return std::log(x); }
  static F sqrt(F x) noexcept { return std::sqrt(x); }
  static F pow(F x, F y) noexcept { return std::pow(x, y); }
  static F logBase(F b, F x) noexcept { return std::log(x) / std::log(b); }
  static F sin(F x) noexcept { return std::sin(x); }
  static F cos(F x) noexcept { return std::cos(x); }
  static F tan(F x) noexcept { return std::tan(x); }
  static F asin(F x) noexcept { return std::asin(x); }
  static F acos(F x) noexcept { return std::acos(x); }
  static F atan(F x) noexcept { return std::atan(x); }
  static F sinh(F x) noexcept { return std::sinh(x); }
  static F cosh(F x) noexcept { return std::cosh(x); }
  static F tanh(F x) noexcept { return std::tanh(x); }
  static F asinh(F x) noexcept { return std::asinh(x); }
  static F acosh(F x) noexcept { return std::acosh(x); }
  static F atanh(F x) noexcept { return std::atanh(x); }
  static F log1p(F x) noexcept { return std::log1p(x); }
  static F expm1(F x) noexcept { return std::expm1(x); }
  // log (1 + e^x) without overflow: above 18, 1 + e^x rounds to e^x within its last digits,
  // so the result is x + e^-x; above 100, e^-x is below the last digit of x.
  static F log1pexp(F x) noexcept {
    if (x <= F(18)) return std::log1p(std::exp(x));
    if (x <= F(100)) return x + std::exp(-x);
    return x;
  }
  // log (1 - e^x) for x <= 0, through expm1 near zero (where 1 - e^x loses digits).
  static F log1mexp(F x) noexcept {
    if (x <= -std::log(F(2))) return std::log1p(-std::exp(x));
    return std::log(-std::expm1(x));
  }
};
template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct RealFrac<F> : RealFracBase<F, RealFrac<F>> {
  // The whole part towards zero and the rest, with the sign of x.
  template <class I = Integer>
  static std::pair<I, F> properFraction(F x) {
    F whole = std::trunc(x);
    return {Num<I>::fromInteger(detail::truncateFloating(static_cast<double>(whole))), x - whole};
  }
  template <class I = Integer>
  static I truncate(F x) {
    return Num<I>::fromInteger(detail::truncateFloating(static_cast<double>(x)));
  }
  // Halves to even, as the current rounding mode (nearest) does.
  template <class I = Integer>
  static I round(F x) {
    return Num<I>::fromInteger(detail::truncateFloating(static_cast<double>(std::nearbyint(x))));
  }
  template <class I = Integer>
  static I ceiling(F x) {
    return Num<I>::fromInteger(detail::truncateFloating(static_cast<double>(std::ceil(x))));
  }
  template <class I = Integer>
  static I floor(F x) {
    return Num<I>::fromInteger(detail::truncateFloating(static_cast<double>(std::floor(x))));
  }
};
template <std::floating_point F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct RealFloat<F> : RealFloatBase<F, RealFloat<F>> {
  static constexpr bool isDouble = std::is_same_v<F, double>;
  static Integer floatRadix(F) { return Integer(2); }
  static Int floatDigits(F) noexcept { return std::numeric_limits<F>::digits; }
  static std::pair<Int, Int> floatRange(F) noexcept {
    return {std::numeric_limits<F>::min_exponent, std::numeric_limits<F>::max_exponent};
  }
  static std::pair<Integer, Int> decodeFloat(F x) {
    if constexpr (isDouble) {
      return detail::decodeDouble(x);
    } else {
      return detail::decodeFloat(x);
    }
  }
  static F encodeFloat(const Integer& m, Int e) {
    if constexpr (isDouble) {
      return detail::encodeDouble(m, e);
    } else {
      return detail::encodeFloat(m, e);
    }
  }
  static Int exponent(F x) noexcept {
    if (x == 0 || !std::isfinite(x)) return 0;
    int e = 0;
    (void)std::frexp(x, &e);
    return e;
  }
  static F significand(F x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    int e = 0;
    return std::frexp(x, &e);
  }
  static F scaleFloat(Int k, F x) noexcept {
    Int limit = 4 * (std::numeric_limits<F>::max_exponent + std::numeric_limits<F>::digits);
    Int kk = k > limit ? limit : k < -limit ? -limit : k;
    return std::ldexp(x, static_cast<int>(kk));
  }
  static bool isNaN(F x) noexcept { return std::isnan(x); }
  static bool isInfinite(F x) noexcept { return std::isinf(x); }
  static bool isDenormalized(F x) noexcept { return std::fpclassify(x) == FP_SUBNORMAL; }
  static bool isNegativeZero(F x) noexcept { return x == 0 && std::signbit(x); }
  static bool isIEEE(F) noexcept { return true; }
  static F atan2(F y, F x) noexcept { return std::atan2(y, x); }
};

// ---- Complex numbers over a floating element type ----

template <class A>
  requires std::is_floating_point_v<A>
struct Num<Complex<A>> : NumBase<Complex<A>, Num<Complex<A>>> {
  using C = Complex<A>;
  static C plus(const C& a, const C& b) { return {a.realPart + b.realPart, a.imagPart + b.imagPart}; }
  static C minus(const C& a, const C& b) { return {a.realPart - b.realPart, a.imagPart - b.imagPart}; }
  static C times(const C& a, const C& b) {
    return {a.realPart * b.realPart - a.imagPart * b.imagPart, a.realPart * b.imagPart + a.imagPart * b.realPart};
  }
  static C negate(const C& a) { return {-a.realPart, -a.imagPart}; }
  // The magnitude, computed without overflow in the squares.
  static C abs(const C& a) { return {std::hypot(a.realPart, a.imagPart), A(0)}; }
  // The point of magnitude 1 in the direction of a; zero for zero.
  static C signum(const C& a) {
    if (a.realPart == 0 && a.imagPart == 0) return {A(0), A(0)};
    A r = std::hypot(a.realPart, a.imagPart);
    return {a.realPart / r, a.imagPart / r};
  }
  static C fromInteger(const Integer& i) { return {Num<A>::fromInteger(i), A(0)}; }
};
template <class A>
  requires std::is_floating_point_v<A>
struct Fractional<Complex<A>> : FractionalBase<Complex<A>, Fractional<Complex<A>>> {
  using C = Complex<A>;
  // Both operands scaled by the divisor's larger part first, so the squares cannot overflow.
  static C divide(const C& a, const C& b) {
    int k = -std::max(std::ilogb(b.realPart), std::ilogb(b.imagPart));
    if (b.realPart == 0 && b.imagPart == 0) k = 0;
    A c2 = std::scalbn(b.realPart, k), d2 = std::scalbn(b.imagPart, k);
    A den = b.realPart * c2 + b.imagPart * d2;
    return {(a.realPart * c2 + a.imagPart * d2) / den, (a.imagPart * c2 - a.realPart * d2) / den};
  }
  static C fromRational(const Rational& r) { return {Fractional<A>::fromRational(r), A(0)}; }
};

}  // namespace platform
