#pragma once
// The numeric classes of `Scientific` (`Num`, `Real`, `Fractional`, `RealFrac`) over the
// operations of Data/Scientific.hpp, so that code written against the classes runs on
// decimals. Rounding towards Integer or a machine integer uses the decimal's own rounding
// (each step in the target type); any other integral target goes through Integer.
#include <type_traits>
#include <utility>

#include <decima/Data/Scientific.hpp>
#include <platform/Numeric/Classes.hpp>

namespace decima::detail {
template <class I>
inline constexpr bool ownRoundingTarget = std::is_same_v<I, Integer> || std::is_integral_v<I>;
}  // namespace decima::detail

namespace platform {

template <>
struct Num<decima::Scientific> : NumBase<decima::Scientific, Num<decima::Scientific>> {
  using S = decima::Scientific;
  static S plus(const S& a, const S& b) { return a + b; }
  static S minus(const S& a, const S& b) { return a - b; }
  static S times(const S& a, const S& b) { return a * b; }
  static S negate(const S& a) { return decima::negate(a); }
  static S abs(const S& a) { return decima::abs(a); }
  static S signum(const S& a) { return decima::signum(a); }
  static S fromInteger(const Integer& i) { return decima::fromInteger(i); }
};
template <>
struct Real<decima::Scientific> : RealBase<decima::Scientific, Real<decima::Scientific>> {
  static Rational toRational(const decima::Scientific& a) { return decima::toRational(a); }
};
template <>
struct Fractional<decima::Scientific> : FractionalBase<decima::Scientific, Fractional<decima::Scientific>> {
  using S = decima::Scientific;
  static S divide(const S& a, const S& b) { return a / b; }
  static S recip(const S& a) { return decima::recip(a); }
  static S fromRational(const Rational& r) { return decima::fromRational(r); }
};
template <>
struct RealFrac<decima::Scientific> : RealFracBase<decima::Scientific, RealFrac<decima::Scientific>> {
  using S = decima::Scientific;
  template <class I = Integer>
  static std::pair<I, S> properFraction(const S& s) {
    if constexpr (decima::detail::ownRoundingTarget<I>) {
      return decima::properFraction<I>(s);
    } else {
      auto [n, f] = decima::properFraction<Integer>(s);
      return {Num<I>::fromInteger(n), std::move(f)};
    }
  }
#define DECIMA_ROUNDING(name)                                  \
  template <class I = Integer>                                 \
  static I name(const S& s) {                                  \
    if constexpr (decima::detail::ownRoundingTarget<I>) {      \
      return decima::name<I>(s);                               \
    } else {                                                   \
      return Num<I>::fromInteger(decima::name<Integer>(s));    \
    }                                                          \
  }
  DECIMA_ROUNDING(truncate)
  DECIMA_ROUNDING(round)
  DECIMA_ROUNDING(ceiling)
  DECIMA_ROUNDING(floor)
#undef DECIMA_ROUNDING
};

}  // namespace platform
