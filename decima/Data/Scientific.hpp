#pragma once
// Exact decimal numbers of unbounded precision: `Scientific`, a big-integer coefficient c
// and a signed 64-bit base-10 exponent e, denoting c * 10^e.
//
// The representation is not kept normalised: 1.5 is (15, -1) and equally (150, -2), zero
// is (0, e) for every e. `scientific` stores its arguments unchanged and no arithmetic
// normalises its result; equality, ordering and hashing look through the representation.
//
// Sizes. A power of ten that a result must contain (addition of values whose exponents
// are far apart, `toRational`, division, rounding towards `Integer`, `floatingOrInteger`
// into `Integer`) is formed only up to 10^maxScaleExponent; beyond that the operation raises
// ArithException(Overflow) instead of exhausting memory. The bounded conversions
// (`toBoundedInteger`, `toBoundedRealFloat`) decide huge exponents without any power, and
// normalisation, comparison, digits and hashing cost no more than the coefficient's size.
//
// Failures: `fromRational`, `/` and `recip` stop with `repeatingDecimalMessage` when the
// result has no finite decimal expansion (decided from the denominator, without running
// the long division); a zero divisor raises the platform's arithmetic exceptions.
#include <compare>
#include <cstdint>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Eq.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <serix/Data/Binary/Class.hpp>

#include <decima/Utils.hpp>

namespace decima {

using platform::Either;
using platform::Maybe;
using platform::Rational;
using platform::String;

class Scientific {
 public:
  // Zero, (0, 0).
  Scientific() noexcept = default;
  Scientific(Integer c, Int e) noexcept : coefficient_(std::move(c)), base10Exponent_(e) {}

  // The stored fields, not normalised.
  const Integer& coefficient() const noexcept { return coefficient_; }
  const Int& base10Exponent() const noexcept { return base10Exponent_; }

 private:
  Integer coefficient_;
  Int base10Exponent_ = 0;
};

// ---- Construction, fields, normalisation (the value as stored) ----

inline Scientific scientific(Integer c, Int e) { return Scientific(std::move(c), e); }
inline const Integer& coefficient(const Scientific& s) noexcept { return s.coefficient(); }
inline Int base10Exponent(const Scientific& s) noexcept { return s.base10Exponent(); }
namespace detail {
inline const Int& exponentRef(const Scientific& s) noexcept { return s.base10Exponent(); }
}  // namespace detail
// The normalised representation: a coefficient not divisible by 10, or (0, 0).
Scientific normalize(const Scientific& s);

// The strict pair of the fraction parser: digits so far and their exponent.
struct SP {
  Integer first;
  Int second = 0;
};

// ---- Equality and ordering by value ----

bool operator==(const Scientific& a, const Scientific& b);
platform::Ordering compare(const Scientific& a, const Scientific& b);
inline std::strong_ordering operator<=>(const Scientific& a, const Scientific& b) {
  const platform::Ordering o = compare(a, b);
  return o == platform::Ordering::LT ? std::strong_ordering::less
         : o == platform::Ordering::EQ ? std::strong_ordering::equal
                                       : std::strong_ordering::greater;
}

// ---- Arithmetic (results not normalised) ----

Scientific operator+(const Scientific& a, const Scientific& b);
Scientific operator-(const Scientific& a, const Scientific& b);
Scientific operator*(const Scientific& a, const Scientific& b);
Scientific operator/(const Scientific& a, const Scientific& b);
Scientific operator-(const Scientific& a);
Scientific negate(const Scientific& a);
Scientific abs(const Scientific& a);
Scientific signum(const Scientific& a);
Scientific recip(const Scientific& a);
inline Scientific fromInteger(Integer i) { return Scientific(std::move(i), 0); }

// ---- Rationals ----

Rational toRational(const Scientific& s);
// Stops with `repeatingDecimalMessage` when the expansion does not terminate.
Scientific fromRational(const Rational& r);
// The long division with repetend detection: the decimal and the number of fractional
// digits before the repeating block (absent when the expansion terminates).
std::pair<Scientific, Maybe<Int>> fromRationalRepetendUnlimited(const Rational& r);
// The same, stopping with Left (decimal so far, remainder) once the exponent reaches -limit.
Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> fromRationalRepetendLimited(
    Int limit, const Rational& r);
Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> fromRationalRepetend(Maybe<Int> limit,
                                                                                              const Rational& r);
Rational toRationalRepetend(const Scientific& s, Int repetendIndex);
// The long division for a rational whose expansion terminates; one that repeats stops with
// `repeatingDecimalMessage` rather than running forever.
Scientific unsafeFromRational(const Rational& r);

inline constexpr std::string_view repeatingDecimalMessage =
    "fromRational has been applied to a repeating decimal which can't be represented as a Scientific! It's better "
    "to avoid performing fractional operations on Scientifics and convert them to other fractional types like "
    "Double as early as possible.";

// The largest power of ten formed for a result that grows with an exponent.
inline constexpr Int maxScaleExponent = Int(1) << 24;

namespace detail {
// 10^k as a big integer for a growing result: ArithException(Overflow) beyond
// maxScaleExponent.
Integer scalePower(Int k);
// The number of decimal digits of a non-zero |c| (1 for zero).
Int digitCount(const Integer& c);
// For the rounding interface: whether (c, e), e < 0, lies strictly between -0.1 and 0.1
// with e < -324 (so that no power 10^-e is needed).
bool isSmall(const Integer& c, Int e);
// The salted hash of the normalised coefficient, then of the normalised exponent.
Int hashNormalized(Int salt, const Scientific& x);
// The one half (5, -1), made once.
const Scientific& oneHalf();
template <class T>
bool isEvenIn(const T& x) {
  if constexpr (std::is_same_v<T, Integer>) {
    return rem(x, Integer(2)).isZero();
  } else {
    return (static_cast<std::make_unsigned_t<T>>(x) & 1u) == 0;
  }
}
template <class T>
T addIn(const T& a, const T& b) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
  } else {
    return a + b;
  }
}
// c * 10^e in T for e >= 0; T = Integer goes through scalePower.
template <class T>
T integralIn(const Integer& c, Int e) {
  if constexpr (std::is_same_v<T, Integer>) {
    return c * scalePower(e);
  } else {
    return ::decima::detail::mulIn(fromIntegerAny<T>(c), magnitude<T>(e));
  }
}
}  // namespace detail

// ---- Rounding towards an integral type T (Integer or a machine integer, which wraps) ----

template <class T>
std::pair<T, Scientific> properFraction(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (e >= 0) return {detail::integralIn<T>(c, e), Scientific()};
  if (detail::isSmall(c, e)) return {detail::fromIntegerAny<T>(Integer(0)), s};
  auto [q, r] = quotRem(c, magnitude<Integer>(-e));
  return {detail::fromIntegerAny<T>(q), Scientific(std::move(r), e)};
}
template <class T>
T truncate(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (e >= 0) return detail::integralIn<T>(c, e);
  if (detail::isSmall(c, e)) return detail::fromIntegerAny<T>(Integer(0));
  return detail::fromIntegerAny<T>(quot(c, magnitude<Integer>(-e)));
}
template <class T>
T ceiling(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (e >= 0) return detail::integralIn<T>(c, e);
  if (detail::isSmall(c, e)) return detail::fromIntegerAny<T>(Integer(c.sign() <= 0 ? 0 : 1));
  auto [q, r] = quotRem(c, magnitude<Integer>(-e));
  return detail::fromIntegerAny<T>(r.sign() <= 0 ? q : q + Integer(1));
}
template <class T>
T floor(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (e >= 0) return detail::integralIn<T>(c, e);
  if (detail::isSmall(c, e)) return detail::fromIntegerAny<T>(Integer(c.sign() < 0 ? -1 : 0));
  return detail::fromIntegerAny<T>(div(c, magnitude<Integer>(-e)));
}
// Halves to the even neighbour.
template <class T>
T round(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (e >= 0) return detail::integralIn<T>(c, e);
  if (detail::isSmall(c, e)) return detail::fromIntegerAny<T>(Integer(0));
  auto [q, r] = quotRem(c, magnitude<Integer>(-e));
  const T n = detail::fromIntegerAny<T>(q);
  const T one = detail::fromIntegerAny<T>(Integer(1));
  const T minusOne = detail::fromIntegerAny<T>(Integer(-1));
  const T m = r.sign() < 0 ? detail::addIn(n, minusOne) : detail::addIn(n, one);
  const int side = (Scientific(abs(r), e) - detail::oneHalf()).coefficient().sign();
  if (side < 0) return n;
  if (side > 0) return m;
  return detail::isEvenIn(n) ? n : m;
}

// ---- Floating point and bounded integers ----

// The decimal with the fewest digits that reads back as x; (0, 0) for both zeros. NaN and
// the infinities stop with an error (they have no decimal value).
Scientific fromFloatDigits(double x);
Scientific fromFloatDigits(float x);

bool isInteger(const Scientific& s);
inline bool isFloating(const Scientific& s) { return !isInteger(s); }

namespace detail {
// The checked conversion onto [lo, hi], with lo <= 0 <= hi or 0 <= lo; digitLimit the
// integer base-10 logarithm of max(|lo|, |hi|).
Maybe<Integer> toBoundedIntegerCore(const Scientific& s, const Integer& lo, const Integer& hi, Int digitLimit);
Maybe<Int> toBoundedInt64(const Scientific& s);    // [-2^63, 2^63 - 1]
Maybe<Word> toBoundedWord64(const Scientific& s);  // [0, 2^64 - 1]
// The limits of a floating type: U and L of the exponent pre-filter.
struct FloatLimits {
  Int upper;
  Int lower;
};
const FloatLimits& doubleLimits();
const FloatLimits& floatLimits();
// 0: no saturation; otherwise the saturated value's sign (+1/-1) and kind.
enum class Saturation { None, Infinity, Zero };
Saturation saturation(const Scientific& s, const FloatLimits& limits);
double rationalToDouble(const Rational& r);
}  // namespace detail

// s as a T when it is an integer within T's range; nothing otherwise. Huge exponents are
// refused before any power of ten is formed.
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
Maybe<T> toBoundedInteger(const Scientific& s) {
  if constexpr (sizeof(T) == 8 && std::is_signed_v<T>) {
    return detail::toBoundedInt64(s);
  } else if constexpr (sizeof(T) == 8) {
    return detail::toBoundedWord64(s);
  } else {
    Maybe<Int> v = detail::toBoundedInt64(s);
    if (!v || *v < static_cast<Int>(std::numeric_limits<T>::min()) || *v > static_cast<Int>(std::numeric_limits<T>::max()))
      return std::nullopt;
    return static_cast<T>(*v);
  }
}

// Left: a signed zero or infinity decided from the exponent alone; Right: the exact value
// rounded to F.
template <class F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
Either<F, F> toBoundedRealFloat(const Scientific& s) {
  const Integer& c = s.coefficient();
  if (c.isZero()) return Either<F, F>::right(F(0));
  const auto& limits = std::is_same_v<F, double> ? detail::doubleLimits() : detail::floatLimits();
  switch (detail::saturation(s, limits)) {
    case detail::Saturation::Infinity:
      return Either<F, F>::left(c.sign() > 0 ? std::numeric_limits<F>::infinity() : -std::numeric_limits<F>::infinity());
    case detail::Saturation::Zero:
      return Either<F, F>::left(c.sign() > 0 ? F(0) : -F(0));
    case detail::Saturation::None:
      break;
  }
  const Rational r = toRational(s);
  if constexpr (std::is_same_v<F, double>) {
    return Either<F, F>::right(detail::rationalToDouble(r));
  } else {
    return Either<F, F>::right(detail::rationalToFloat(r));
  }
}
template <class F>
F toRealFloat(const Scientific& s) {
  Either<F, F> e = toBoundedRealFloat<F>(s);
  return e.isLeft() ? e.leftValue() : e.rightValue();
}

// Left: the floating value of a non-integral s; Right: the integer, reduced into a machine
// I's width (Integer: exact, within maxScaleExponent).
template <class F, class I>
Either<F, I> floatingOrInteger(const Scientific& s) {
  if (s.base10Exponent() >= 0) return Either<F, I>::right(detail::integralIn<I>(s.coefficient(), s.base10Exponent()));
  Scientific n = normalize(s);
  if (n.base10Exponent() >= 0) return Either<F, I>::right(detail::integralIn<I>(n.coefficient(), n.base10Exponent()));
  return Either<F, I>::left(toRealFloat<F>(n));
}

// ---- Digits and text ----

enum class FormatStyle : std::uint8_t { Exponent, Fixed, Generic };

// ([d1..dn], e) with |s| = 0.d1..dn * 10^e (digits of a negative coefficient come negated);
// zero is ([0], 0).
std::pair<std::vector<Int>, Int> toDecimalDigits(const Scientific& s);
// A number of decimals larger than the digits of s and maxScaleExponent together raises
// ArithException(Overflow) (the text would be longer than any power of ten formed here).
String formatScientific(FormatStyle style, Maybe<Int> decimals, const Scientific& s);
String fmtAsExponent(const std::vector<Int>& digits, Int e);
String fmtAsFixed(const std::vector<Int>& digits, Int e);

// ---- Parsing ----

// Sign, digits, optional fraction, optional exponent; no white space. An explicit exponent
// whose value leaves the 64-bit range gives no reading of the exponent part.
platform::ReadP<Scientific> scientificP();

}  // namespace decima

// ---- Class instances ----

template <>
struct platform::Eq<decima::Scientific> : platform::EqBase<decima::Scientific, platform::Eq<decima::Scientific>> {
  static bool eq(const decima::Scientific& a, const decima::Scientific& b) { return a == b; }
  static bool ne(const decima::Scientific& a, const decima::Scientific& b) { return !(a == b); }
};
template <>
struct platform::Ord<decima::Scientific>
    : platform::OrdFromCompare<decima::Scientific, platform::Ord<decima::Scientific>> {
  static platform::Ordering compare(const decima::Scientific& a, const decima::Scientific& b) {
    return decima::compare(a, b);
  }
};
template <>
struct platform::Show<decima::Scientific> : platform::ShowDefaults<decima::Scientific> {
  static void showsPrec(int precedence, const decima::Scientific& x, String& out);
};
template <>
struct platform::Read<decima::Scientific> : platform::ReadDefaults<decima::Scientific> {
  static platform::ReadPrec<decima::Scientific> readPrec();
};
template <>
struct platform::Hashable<decima::Scientific>
    : platform::HashableBase<decima::Scientific, platform::Hashable<decima::Scientific>> {
  static Int hashWithSalt(Int salt, const decima::Scientific& x);
};
template <>
struct platform::Declare<decima::Scientific> {
  static constexpr auto value = decl::dataType<decima::Scientific>(
      "Scientific", "Data.Scientific", "decima",
      decl::product<decima::Scientific>(
          "Scientific", decl::fieldBy<decima::Scientific, Integer>("coefficient", &decima::coefficient, Strictness::Strict),
          decl::fieldBy<decima::Scientific, Int>("base10Exponent", &decima::detail::exponentRef, Strictness::Unpacked)));
};
// One constructor "Scientific" with the coefficient, then the exponent; rebuilding stores
// both unchanged.
template <>
struct platform::Data<decima::Scientific> : platform::DataAlgebraic<decima::Scientific, platform::Data<decima::Scientific>> {
  static const DataType& dataTypeOf();
  static int constrIndex(const decima::Scientific&) { return 1; }
  template <class G>
  static void visit(const decima::Scientific& x, G&& g) {
    g([](const Integer& c, const Int& e) { return decima::Scientific(c, e); }, x.coefficient(), x.base10Exponent());
  }
  template <class K>
  static decima::Scientific gunfold(const Constr&, K&& k) {
    Integer c = k(std::type_identity<Integer>{});
    Int e = k(std::type_identity<Int>{});
    return decima::Scientific(std::move(c), e);
  }
  // Child 0 is the coefficient, child 1 the exponent; any other index is an absent child.
  template <class U, class F>
  static U gmapQi(std::size_t i, const decima::Scientific& x, F&& f) {
    if (i == 0) return f(x.coefficient());
    if (i == 1) return f(x.base10Exponent());
    error(texts::fromJustNothing);
  }
};
template <>
struct platform::Lift<decima::Scientific> : platform::LiftDeclared<decima::Scientific> {};

template <>
struct serix::Binary<decima::Scientific> : serix::BinaryDefaults<decima::Scientific> {
  static Put put(const decima::Scientific& x);
  static Get<decima::Scientific> get();
};

// The number classes of Scientific (Num, Real, Fractional, RealFrac).
#include <decima/Data/Scientific/Classes.hpp>
