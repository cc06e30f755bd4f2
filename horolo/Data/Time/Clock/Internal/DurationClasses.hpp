#pragma once
// The numeric classes of the two duration types (`Num`, `Real`, `Fractional`, `RealFrac`),
// over their picosecond arithmetic (PicoDuration.hpp): sums and differences exact, products,
// quotients and conversions from rationals rounded down to a picosecond, the rounding family
// on the exact value (halves to even).
#include <utility>

#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <platform/Numeric/Classes.hpp>

namespace horolo::detail {

// The hidden friends of PicoDuration, reached from trait members whose names hide them.
template <class D>
D durationAbs(const D& a) {
  return abs(a);
}
template <class D>
D durationSignum(const D& a) {
  return signum(a);
}
template <class D>
D durationRecip(const D& a) {
  return recip(a);
}
template <class D>
std::pair<Integer, D> durationProperFraction(const D& a) {
  return properFraction(a);
}

template <class D>
struct DurationNum : platform::NumBase<D, platform::Num<D>> {
  static D plus(const D& a, const D& b) { return a + b; }
  static D minus(const D& a, const D& b) { return a - b; }
  static D times(const D& a, const D& b) { return a * b; }
  static D negate(const D& a) { return -a; }
  static D abs(const D& a) { return durationAbs(a); }
  static D signum(const D& a) { return durationSignum(a); }
  static D fromInteger(const Integer& i) { return D::fromInteger(i); }
};
template <class D>
struct DurationReal : platform::RealBase<D, platform::Real<D>> {
  static Rational toRational(const D& a) { return a.toRational(); }
};
template <class D>
struct DurationFractional : platform::FractionalBase<D, platform::Fractional<D>> {
  static D divide(const D& a, const D& b) { return a / b; }
  static D recip(const D& a) { return durationRecip(a); }
  static D fromRational(const Rational& r) { return D::fromRational(r); }
};
template <class D>
struct DurationRealFrac : platform::RealFracBase<D, platform::RealFrac<D>> {
  template <class I = Integer>
  static std::pair<I, D> properFraction(const D& a) {
    auto [n, f] = durationProperFraction(a);
    return {platform::Num<I>::fromInteger(n), std::move(f)};
  }
};

}  // namespace horolo::detail

template <>
struct platform::Num<horolo::DiffTime> : horolo::detail::DurationNum<horolo::DiffTime> {};
template <>
struct platform::Real<horolo::DiffTime> : horolo::detail::DurationReal<horolo::DiffTime> {};
template <>
struct platform::Fractional<horolo::DiffTime> : horolo::detail::DurationFractional<horolo::DiffTime> {};
template <>
struct platform::RealFrac<horolo::DiffTime> : horolo::detail::DurationRealFrac<horolo::DiffTime> {};
template <>
struct platform::Num<horolo::NominalDiffTime> : horolo::detail::DurationNum<horolo::NominalDiffTime> {};
template <>
struct platform::Real<horolo::NominalDiffTime> : horolo::detail::DurationReal<horolo::NominalDiffTime> {};
template <>
struct platform::Fractional<horolo::NominalDiffTime> : horolo::detail::DurationFractional<horolo::NominalDiffTime> {};
template <>
struct platform::RealFrac<horolo::NominalDiffTime> : horolo::detail::DurationRealFrac<horolo::NominalDiffTime> {};
