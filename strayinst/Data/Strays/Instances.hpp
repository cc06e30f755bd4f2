/*
 * Adds instances that need no lifting: constant comparisons for singleton types, mfix for pairs,
 * and enumeration, bounds and arithmetic for Compose. The Compose instances follow one path:
 * unwrap getCompose, call the same operation on the underlying type, and wrap the result if it is
 * again of that type. Each is constrained on the underlying type having the class, so a
 * composition gains just the classes its content supports. Errors, rounding and overflow are
 * consequently those of the underlying instance. The operators at the end take a separate route
 * through the underlying type's own operators.
 */
#pragma once
// Equality and ordering of the singleton types, value recursion for pairs, and the number and
// enumeration classes of functor composition.
//  - `SChar`, `SNat`, `SSymbol`: all values of one type are equal (== true, compare EQ, < and
//    > false, <= and >= true), without looking at them; `max` gives its second argument and
//    `min` its first.
//  - `MonadFix` for pairs whose first component is a monoid: `mfix(f)` calls f once with a
//    handle to the result's second component (readable on demand once f has returned, for
//    example from the tail of an on-demand list) and gives f's pair.
//  - `Enum` and `Bounded` of `Compose<F, G, A>`: the underlying type's (`Apply<F, Apply<G, A>>`)
//    operations, arguments unwrapped and results (also inside lists) wrapped.
//  - the numeric classes of `Compose<F, G, A>` (`Num`, `Real`, `Integral`, `Fractional`,
//    `Floating`, `RealFrac`, `RealFloat`): the underlying type's instance, arguments
//    unwrapped and results of the composed type wrapped (also inside pairs); other results
//    (`toRational`, `toInteger`, `decodeFloat`, `isNaN`, …) pass through unchanged. The
//    ordering link of `Real` is the platform's ordering of `Compose`.
//  - arithmetic of `Compose<F, G, A>`: + - * / and unary -, where the underlying type has
//    them; the result is the wrapped underlying result.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/TypeLits.hpp>
#include <platform/Numeric/Classes.hpp>

namespace strayinst::detail {
// The type that a composition holds.
template <class F, class G, class A>
using Composed = platform::Apply<F, platform::Apply<G, A>>;

// The instances shared by the singleton types.
template <class T>
struct SingletonEq : platform::EqBase<T, SingletonEq<T>> {
  // Both parameters have the same T, and T already fixes the value, so the arguments need not be
  // read. ne is given directly and must stay the opposite of eq.
  static bool eq(const T&, const T&) { return true; }
  static bool ne(const T&, const T&) { return false; }
};
template <class T>
struct SingletonOrd : platform::OrdBase<T, SingletonOrd<T>> {
  // The four relations below are written out as constants that agree with EQ; changing one alone
  // would make the ordering contradict itself.
  static platform::Ordering compare(const T&, const T&) { return platform::Ordering::EQ; }
  static bool lt(const T&, const T&) { return false; }
  static bool le(const T&, const T&) { return true; }
  static bool gt(const T&, const T&) { return false; }
  static bool ge(const T&, const T&) { return true; }
  // Returns a reference to an argument, not a copy, so the result is valid only as long as y is.
  // Together with min, which gives x, an equal pair keeps its order.
  static const T& max(const T&, const T& y) { return y; }
  static const T& min(const T& x, const T&) { return x; }
};
}  // namespace strayinst::detail

namespace platform {

// The character is part of the type, so SChar values for two different characters have different
// types and are not covered by this comparison. The same holds for the numbers and names below.
template <Char C>
struct Eq<SChar<C>> : strayinst::detail::SingletonEq<SChar<C>> {};
template <Char C>
struct Ord<SChar<C>> : strayinst::detail::SingletonOrd<SChar<C>> {};
template <std::uint64_t N>
struct Eq<SNat<N>> : strayinst::detail::SingletonEq<SNat<N>> {};
template <std::uint64_t N>
struct Ord<SNat<N>> : strayinst::detail::SingletonOrd<SNat<N>> {};
template <FixedName S>
struct Eq<SSymbol<S>> : strayinst::detail::SingletonEq<SSymbol<S>> {};
template <FixedName S>
struct Ord<SSymbol<S>> : strayinst::detail::SingletonOrd<SSymbol<S>> {};

// The monoid constraint only selects which pairs have the instance; mfix combines no first
// components, and f's one is returned as it is.
template <class X>
  requires MonoidInstance<X>
struct MonadFix<PairTag<X>> {
  template <class A, class Fn>
  static std::pair<X, A> mfix(Fn&& f) {
    // The handle is still empty while f runs, so f may store it for later but must not read it
    // before returning.
    FixHandle<A> h;
    std::pair<X, A> r = f(h);
    // Fills the handle from the finished pair. This has to come before the return, since anything
    // in r that reads the handle on demand depends on it.
    h.set(r.second);
    return r;
  }
};

// The wrapper adds no order of its own: fromEnum of a wrapped value equals fromEnum of its
// content, and toEnum turns the number back into a wrapped one.
template <class F, class G, class A>
  requires Enumerable<Apply<F, Apply<G, A>>>
struct Enum<Compose<F, G, A>> {
  using U = Apply<F, Apply<G, A>>;
  using C = Compose<F, G, A>;
  static C wrap(U u) { return C{std::move(u)}; }
  // Wraps each item and keeps the order and length of the underlying list.
  static List<C> wrapAll(const List<U>& us) { return us.map([](const U& u) { return wrap(u); }); }
  static C succ(const C& x) { return wrap(Enum<U>::succ(x.getCompose)); }
  static C pred(const C& x) { return wrap(Enum<U>::pred(x.getCompose)); }
  static C toEnum(Int k) { return wrap(Enum<U>::toEnum(k)); }
  static Int fromEnum(const C& x) { return Enum<U>::fromEnum(x.getCompose); }
  static List<C> enumFrom(const C& x) { return wrapAll(Enum<U>::enumFrom(x.getCompose)); }
  // y is the second item, not the step: with integers inside, starting at 1 and then 3 continues
  // with 5.
  static List<C> enumFromThen(const C& x, const C& y) {
    return wrapAll(Enum<U>::enumFromThen(x.getCompose, y.getCompose));
  }
  static List<C> enumFromTo(const C& x, const C& z) { return wrapAll(Enum<U>::enumFromTo(x.getCompose, z.getCompose)); }
  // The limit z need not be hit exactly: for integers 1, 3 and 8 the list is 1, 3, 5, 7, each
  // wrapped.
  static List<C> enumFromThenTo(const C& x, const C& y, const C& z) {
    return wrapAll(Enum<U>::enumFromThenTo(x.getCompose, y.getCompose, z.getCompose));
  }
};
// The bounds are the underlying type's extremes put in the wrapper, so this exists only where that
// type has both.
template <class F, class G, class A>
  requires HasBounds<Apply<F, Apply<G, A>>>
struct Bounded<Compose<F, G, A>> {
  using U = Apply<F, Apply<G, A>>;
  static Compose<F, G, A> minBound() { return {Bounded<U>::minBound()}; }
  static Compose<F, G, A> maxBound() { return {Bounded<U>::maxBound()}; }
};

// The members build their result by brace-initialising C from a U. NumBase receives this instance
// as its second argument, so whatever it supplies can refer back to these operations.
template <class F, class G, class A>
  requires NumInstance<strayinst::detail::Composed<F, G, A>>
struct Num<Compose<F, G, A>> : NumBase<Compose<F, G, A>, Num<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  static C plus(const C& x, const C& y) { return {Num<U>::plus(x.getCompose, y.getCompose)}; }
  static C minus(const C& x, const C& y) { return {Num<U>::minus(x.getCompose, y.getCompose)}; }
  static C times(const C& x, const C& y) { return {Num<U>::times(x.getCompose, y.getCompose)}; }
  static C negate(const C& x) { return {Num<U>::negate(x.getCompose)}; }
  static C abs(const C& x) { return {Num<U>::abs(x.getCompose)}; }
  static C signum(const C& x) { return {Num<U>::signum(x.getCompose)}; }
  // The number is converted by the underlying type, so a value out of its range is treated as that
  // type treats it.
  static C fromInteger(const Integer& i) { return {Num<U>::fromInteger(i)}; }
};
template <class F, class G, class A>
  requires RealInstance<strayinst::detail::Composed<F, G, A>>
struct Real<Compose<F, G, A>> : RealBase<Compose<F, G, A>, Real<Compose<F, G, A>>> {
  // Leaves the wrapper behind: the result is a plain Rational, not a composition.
  static Rational toRational(const Compose<F, G, A>& x) { return Real<strayinst::detail::Composed<F, G, A>>::toRational(x.getCompose); }
};
template <class F, class G, class A>
  requires IntegralInstance<strayinst::detail::Composed<F, G, A>>
struct Integral<Compose<F, G, A>> : IntegralBase<Compose<F, G, A>, Integral<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  // quot rounds toward zero and div rounds down, which differs for mixed signs: -7 and 2 give quot
  // -3 with rem -1, but div -4 with mod 1. A zero divisor is left to the underlying instance.
  static C quot(const C& x, const C& y) { return {Integral<U>::quot(x.getCompose, y.getCompose)}; }
  static C rem(const C& x, const C& y) { return {Integral<U>::rem(x.getCompose, y.getCompose)}; }
  static C div(const C& x, const C& y) { return {Integral<U>::div(x.getCompose, y.getCompose)}; }
  static C mod(const C& x, const C& y) { return {Integral<U>::mod(x.getCompose, y.getCompose)}; }
  // Makes one underlying call for both halves and then wraps the pair, so quotient and remainder
  // come from the same division.
  static std::pair<C, C> quotRem(const C& x, const C& y) { return wrapPair(Integral<U>::quotRem(x.getCompose, y.getCompose)); }
  static std::pair<C, C> divMod(const C& x, const C& y) { return wrapPair(Integral<U>::divMod(x.getCompose, y.getCompose)); }
  static Integer toInteger(const C& x) { return Integral<U>::toInteger(x.getCompose); }

 private:
  // Takes the pair by value so that both halves can be moved into their wrappers.
  static std::pair<C, C> wrapPair(std::pair<U, U> p) { return {C{std::move(p.first)}, C{std::move(p.second)}}; }
};
template <class F, class G, class A>
  requires FractionalInstance<strayinst::detail::Composed<F, G, A>>
struct Fractional<Compose<F, G, A>> : FractionalBase<Compose<F, G, A>, Fractional<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  static C divide(const C& x, const C& y) { return {Fractional<U>::divide(x.getCompose, y.getCompose)}; }
  static C recip(const C& x) { return {Fractional<U>::recip(x.getCompose)}; }
  static C fromRational(const Rational& r) { return {Fractional<U>::fromRational(r)}; }
};
// W abbreviates the underlying instance, since the macro below names it once for each function.
template <class F, class G, class A>
  requires FloatingInstance<strayinst::detail::Composed<F, G, A>>
struct Floating<Compose<F, G, A>> : FloatingBase<Compose<F, G, A>, Floating<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  using W = Floating<U>;
  static C pi() { return {W::pi()}; }
// Uses the name twice, for the member and for the call on W, so a line in the list is a complete
// unary function. The macro is removed again inside the class.
#define STRAYINST_COMPOSE_FLOATING(name) \
  static C name(const C& x) { return {W::name(x.getCompose)}; }
  STRAYINST_COMPOSE_FLOATING(exp)
  STRAYINST_COMPOSE_FLOATING(log)
  STRAYINST_COMPOSE_FLOATING(sqrt)
  STRAYINST_COMPOSE_FLOATING(sin)
  STRAYINST_COMPOSE_FLOATING(cos)
  STRAYINST_COMPOSE_FLOATING(tan)
  STRAYINST_COMPOSE_FLOATING(asin)
  STRAYINST_COMPOSE_FLOATING(acos)
  STRAYINST_COMPOSE_FLOATING(atan)
  STRAYINST_COMPOSE_FLOATING(sinh)
  STRAYINST_COMPOSE_FLOATING(cosh)
  STRAYINST_COMPOSE_FLOATING(tanh)
  STRAYINST_COMPOSE_FLOATING(asinh)
  STRAYINST_COMPOSE_FLOATING(acosh)
  STRAYINST_COMPOSE_FLOATING(atanh)
  STRAYINST_COMPOSE_FLOATING(log1p)
  STRAYINST_COMPOSE_FLOATING(expm1)
  STRAYINST_COMPOSE_FLOATING(log1pexp)
  STRAYINST_COMPOSE_FLOATING(log1mexp)
#undef STRAYINST_COMPOSE_FLOATING
  static C pow(const C& x, const C& y) { return {W::pow(x.getCompose, y.getCompose)}; }
  // The base comes first, as in the underlying function: 2 and 8 give 3.
  static C logBase(const C& b, const C& x) { return {W::logBase(b.getCompose, x.getCompose)}; }
};
template <class F, class G, class A>
  requires RealFracInstance<strayinst::detail::Composed<F, G, A>>
struct RealFrac<Compose<F, G, A>> : RealFracBase<Compose<F, G, A>, RealFrac<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  template <class I = Integer>
  static std::pair<I, C> properFraction(const C& x) {
    // Only the fraction is wrapped; the whole part stays a plain I. With 3.75 inside, the result
    // is 3 and a wrapped 0.75, and for -3.75 both parts are negative. The template keyword is
    // needed because RealFrac<U> depends on the class parameters.
    auto [n, f] = RealFrac<U>::template properFraction<I>(x.getCompose);
    return {std::move(n), C{std::move(f)}};
  }
  template <class I = Integer>
  static I truncate(const C& x) {
    return RealFrac<U>::template truncate<I>(x.getCompose);
  }
  template <class I = Integer>
  static I round(const C& x) {
    // How ties are rounded is decided by the underlying instance; nothing is adjusted here.
    return RealFrac<U>::template round<I>(x.getCompose);
  }
  template <class I = Integer>
  static I ceiling(const C& x) {
    return RealFrac<U>::template ceiling<I>(x.getCompose);
  }
  template <class I = Integer>
  static I floor(const C& x) {
    return RealFrac<U>::template floor<I>(x.getCompose);
  }
};
template <class F, class G, class A>
  requires RealFloatInstance<strayinst::detail::Composed<F, G, A>>
struct RealFloat<Compose<F, G, A>> : RealFloatBase<Compose<F, G, A>, RealFloat<Compose<F, G, A>>> {
  using U = strayinst::detail::Composed<F, G, A>;
  using C = Compose<F, G, A>;
  using W = RealFloat<U>;
  static Integer floatRadix(const C& x) { return W::floatRadix(x.getCompose); }
  static Int floatDigits(const C& x) { return W::floatDigits(x.getCompose); }
  static std::pair<Int, Int> floatRange(const C& x) { return W::floatRange(x.getCompose); }
  static std::pair<Integer, Int> decodeFloat(const C& x) { return W::decodeFloat(x.getCompose); }
  // There is no composed argument to unwrap, so the type is known only from the instance. In radix
  // 2, mantissa 3 and exponent 2 stand for 3 times 4, a wrapped 12.
  static C encodeFloat(const Integer& m, Int e) { return {W::encodeFloat(m, e)}; }
  static Int exponent(const C& x) { return W::exponent(x.getCompose); }
  static C significand(const C& x) { return {W::significand(x.getCompose)}; }
  // Only x is unwrapped; k is a plain exponent and goes through as it is.
  static C scaleFloat(Int k, const C& x) { return {W::scaleFloat(k, x.getCompose)}; }
  static bool isNaN(const C& x) { return W::isNaN(x.getCompose); }
  static bool isInfinite(const C& x) { return W::isInfinite(x.getCompose); }
  static bool isDenormalized(const C& x) { return W::isDenormalized(x.getCompose); }
  static bool isNegativeZero(const C& x) { return W::isNegativeZero(x.getCompose); }
  static bool isIEEE(const C& x) { return W::isIEEE(x.getCompose); }
  // The order is y before x, and swapping them would give the angle of a different point.
  static C atan2(const C& y, const C& x) { return {W::atan2(y.getCompose, x.getCompose)}; }
};

// The constraint tests the operator on the underlying type, so an unsupported one simply does not
// exist for the composition: content with + but no - gets only the first. These call the operator
// itself and do not need a Num instance.
#define STRAYINST_COMPOSE_ARITH(op)                                                                   \
  template <class F, class G, class A>                                                                \
    requires requires(const Apply<F, Apply<G, A>>& u) {                                               \
      { u op u } -> std::convertible_to<Apply<F, Apply<G, A>>>;                                        \
    }                                                                                                 \
  Compose<F, G, A> operator op(const Compose<F, G, A>& x, const Compose<F, G, A>& y) {                \
    return {x.getCompose op y.getCompose};                                                            \
  }
STRAYINST_COMPOSE_ARITH(+)
STRAYINST_COMPOSE_ARITH(-)
STRAYINST_COMPOSE_ARITH(*)
STRAYINST_COMPOSE_ARITH(/)
#undef STRAYINST_COMPOSE_ARITH
template <class F, class G, class A>
  requires requires(const Apply<F, Apply<G, A>>& u) {
    { -u } -> std::convertible_to<Apply<F, Apply<G, A>>>;
  }
// Has its own constraint, because a type may offer binary minus without the unary form or the
// other way round.
Compose<F, G, A> operator-(const Compose<F, G, A>& x) {
  return {-x.getCompose};
}

}  // namespace platform
