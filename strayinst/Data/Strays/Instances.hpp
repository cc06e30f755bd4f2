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
//  - arithmetic of `Compose<F, G, A>`: + - * / and unary -, where the underlying type has
//    them; the result is the wrapped underlying result.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/TypeLits.hpp>

namespace strayinst::detail {
// The instances shared by the singleton types.
template <class T>
struct SingletonEq : platform::EqBase<T, SingletonEq<T>> {
  static bool eq(const T&, const T&) { return true; }
  static bool ne(const T&, const T&) { return false; }
};
template <class T>
struct SingletonOrd : platform::OrdBase<T, SingletonOrd<T>> {
  static platform::Ordering compare(const T&, const T&) { return platform::Ordering::EQ; }
  static bool lt(const T&, const T&) { return false; }
  static bool le(const T&, const T&) { return true; }
  static bool gt(const T&, const T&) { return false; }
  static bool ge(const T&, const T&) { return true; }
  static const T& max(const T&, const T& y) { return y; }
  static const T& min(const T& x, const T&) { return x; }
};
}  // namespace strayinst::detail

namespace platform {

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

template <class X>
  requires MonoidInstance<X>
struct MonadFix<PairTag<X>> {
  template <class A, class Fn>
  static std::pair<X, A> mfix(Fn&& f) {
    FixHandle<A> h;
    std::pair<X, A> r = f(h);
    h.set(r.second);
    return r;
  }
};

template <class F, class G, class A>
  requires Enumerable<Apply<F, Apply<G, A>>>
struct Enum<Compose<F, G, A>> {
  using U = Apply<F, Apply<G, A>>;
  using C = Compose<F, G, A>;
  static C wrap(U u) { return C{std::move(u)}; }
  static List<C> wrapAll(const List<U>& us) { return us.map([](const U& u) { return wrap(u); }); }
  static C succ(const C& x) { return wrap(Enum<U>::succ(x.getCompose)); }
  static C pred(const C& x) { return wrap(Enum<U>::pred(x.getCompose)); }
  static C toEnum(Int k) { return wrap(Enum<U>::toEnum(k)); }
  static Int fromEnum(const C& x) { return Enum<U>::fromEnum(x.getCompose); }
  static List<C> enumFrom(const C& x) { return wrapAll(Enum<U>::enumFrom(x.getCompose)); }
  static List<C> enumFromThen(const C& x, const C& y) {
    return wrapAll(Enum<U>::enumFromThen(x.getCompose, y.getCompose));
  }
  static List<C> enumFromTo(const C& x, const C& z) { return wrapAll(Enum<U>::enumFromTo(x.getCompose, z.getCompose)); }
  static List<C> enumFromThenTo(const C& x, const C& y, const C& z) {
    return wrapAll(Enum<U>::enumFromThenTo(x.getCompose, y.getCompose, z.getCompose));
  }
};
template <class F, class G, class A>
  requires HasBounds<Apply<F, Apply<G, A>>>
struct Bounded<Compose<F, G, A>> {
  using U = Apply<F, Apply<G, A>>;
  static Compose<F, G, A> minBound() { return {Bounded<U>::minBound()}; }
  static Compose<F, G, A> maxBound() { return {Bounded<U>::maxBound()}; }
};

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
Compose<F, G, A> operator-(const Compose<F, G, A>& x) {
  return {-x.getCompose};
}

}  // namespace platform
