#pragma once
// The monoid wrappers: `Dual` (combination with the arguments swapped), `Endo` (function
// composition), `monoid::Sum` and `monoid::Product` (numeric), `All` and `Any` (Boolean),
// `monoid::First` and `monoid::Last` (the first or last present optional value) and `Alt`
// (an alternative's choice as a monoid). The functor `Sum` and `Product` share the names
// `Sum` and `Product`, so both families live in namespaces named after their modules.
#include <functional>
#include <optional>

#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F>
struct Alternative;

template <class A>
struct Dual {
  A getDual;
  friend bool operator==(const Dual&, const Dual&) = default;
};
template <class A>
struct Semigroup<Dual<A>> : SemigroupBase<Dual<A>, Semigroup<Dual<A>>> {
  static Dual<A> sappend(const Dual<A>& a, const Dual<A>& b) { return {Semigroup<A>::sappend(b.getDual, a.getDual)}; }
  // Rvalues pass on as rvalues, so that a monoid combining in place keeps doing so.
  static Dual<A> sappend(Dual<A>&& a, Dual<A>&& b) {
    return {Semigroup<A>::sappend(std::move(b.getDual), std::move(a.getDual))};
  }
};
template <class A>
struct Monoid<Dual<A>> : MonoidBase<Dual<A>, Monoid<Dual<A>>> {
  static Dual<A> mempty() { return {Monoid<A>::mempty()}; }
};

// Endo a b = a after b: applying the combination applies b first.
template <class A>
struct Endo {
  std::function<A(A)> appEndo;
  A operator()(A a) const { return appEndo(std::move(a)); }
};
template <class A>
struct Semigroup<Endo<A>> : SemigroupBase<Endo<A>, Semigroup<Endo<A>>> {
  static Endo<A> sappend(const Endo<A>& f, const Endo<A>& g) {
    return {[f, g](A a) { return f.appEndo(g.appEndo(std::move(a))); }};
  }
};
template <class A>
struct Monoid<Endo<A>> : MonoidBase<Endo<A>, Monoid<Endo<A>>> {
  static Endo<A> mempty() {
    return {[](A a) { return a; }};
  }
};

namespace monoid {
template <class A>
struct Sum {
  A getSum;
  friend bool operator==(const Sum&, const Sum&) = default;
};
template <class A>
struct Product {
  A getProduct;
  friend bool operator==(const Product&, const Product&) = default;
};
// The first (last) present value; Nothing is the identity.
template <class A>
struct First {
  std::optional<A> getFirst;
  friend bool operator==(const First&, const First&) = default;
};
template <class A>
struct Last {
  std::optional<A> getLast;
  friend bool operator==(const Last&, const Last&) = default;
};
}  // namespace monoid

// Numeric combination uses the element's own + and *; the platform's machine integers wrap
// through their own types where that matters.
template <class A>
struct Semigroup<monoid::Sum<A>> : SemigroupBase<monoid::Sum<A>, Semigroup<monoid::Sum<A>>> {
  static monoid::Sum<A> sappend(const monoid::Sum<A>& a, const monoid::Sum<A>& b) { return {a.getSum + b.getSum}; }
};
template <class A>
struct Monoid<monoid::Sum<A>> : MonoidBase<monoid::Sum<A>, Monoid<monoid::Sum<A>>> {
  static monoid::Sum<A> mempty() { return {A(0)}; }
};
template <class A>
struct Semigroup<monoid::Product<A>> : SemigroupBase<monoid::Product<A>, Semigroup<monoid::Product<A>>> {
  static monoid::Product<A> sappend(const monoid::Product<A>& a, const monoid::Product<A>& b) {
    return {a.getProduct * b.getProduct};
  }
};
template <class A>
struct Monoid<monoid::Product<A>> : MonoidBase<monoid::Product<A>, Monoid<monoid::Product<A>>> {
  static monoid::Product<A> mempty() { return {A(1)}; }
};
template <class A>
struct Semigroup<monoid::First<A>> : SemigroupBase<monoid::First<A>, Semigroup<monoid::First<A>>> {
  static monoid::First<A> sappend(const monoid::First<A>& a, const monoid::First<A>& b) { return a.getFirst ? a : b; }
  template <class N>
  static monoid::First<A> stimes(const N& n, const monoid::First<A>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class A>
struct Monoid<monoid::First<A>> : MonoidBase<monoid::First<A>, Monoid<monoid::First<A>>> {
  static monoid::First<A> mempty() { return {std::nullopt}; }
};
template <class A>
struct Semigroup<monoid::Last<A>> : SemigroupBase<monoid::Last<A>, Semigroup<monoid::Last<A>>> {
  static monoid::Last<A> sappend(const monoid::Last<A>& a, const monoid::Last<A>& b) { return b.getLast ? b : a; }
  template <class N>
  static monoid::Last<A> stimes(const N& n, const monoid::Last<A>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class A>
struct Monoid<monoid::Last<A>> : MonoidBase<monoid::Last<A>, Monoid<monoid::Last<A>>> {
  static monoid::Last<A> mempty() { return {std::nullopt}; }
};

struct All {
  bool getAll;
  friend bool operator==(const All&, const All&) = default;
};
struct Any {
  bool getAny;
  friend bool operator==(const Any&, const Any&) = default;
};
template <>
struct Semigroup<All> : SemigroupBase<All, Semigroup<All>> {
  static All sappend(All a, All b) { return {a.getAll && b.getAll}; }
  template <class N>
  static All stimes(const N& n, All x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <>
struct Monoid<All> : MonoidBase<All, Monoid<All>> {
  static All mempty() { return {true}; }
};
template <>
struct Semigroup<Any> : SemigroupBase<Any, Semigroup<Any>> {
  static Any sappend(Any a, Any b) { return {a.getAny || b.getAny}; }
  template <class N>
  static Any stimes(const N& n, Any x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <>
struct Monoid<Any> : MonoidBase<Any, Monoid<Any>> {
  static Any mempty() { return {false}; }
};

// `Alt f a`: the alternative's choice `<|>` as combination and `empty` as identity.
template <class FA>
struct Alt {
  FA getAlt;
};
template <class FA>
struct Semigroup<Alt<FA>> : SemigroupBase<Alt<FA>, Semigroup<Alt<FA>>> {
  static Alt<FA> sappend(const Alt<FA>& a, const Alt<FA>& b) {
    return {Alternative<tagOf<FA>>::alt(a.getAlt, b.getAlt)};
  }
};
template <class FA>
struct Monoid<Alt<FA>> : MonoidBase<Alt<FA>, Monoid<Alt<FA>>> {
  static Alt<FA> mempty() { return {Alternative<tagOf<FA>>::template empty<elemOf<FA>>()}; }
};

// The wrappers print in record form: "Sum {getSum = 1}".
template <Showable A>
struct Show<Dual<A>> : ShowDefaults<Dual<A>> {
  static void showsPrec(int d, const Dual<A>& x, String& out) { showRecord(d, out, "Dual", field("getDual", x.getDual)); }
};
template <Showable A>
struct Show<monoid::Sum<A>> : ShowDefaults<monoid::Sum<A>> {
  static void showsPrec(int d, const monoid::Sum<A>& x, String& out) { showRecord(d, out, "Sum", field("getSum", x.getSum)); }
};
template <Showable A>
struct Show<monoid::Product<A>> : ShowDefaults<monoid::Product<A>> {
  static void showsPrec(int d, const monoid::Product<A>& x, String& out) {
    showRecord(d, out, "Product", field("getProduct", x.getProduct));
  }
};
template <Showable A>
struct Show<monoid::First<A>> : ShowDefaults<monoid::First<A>> {
  static void showsPrec(int d, const monoid::First<A>& x, String& out) { showRecord(d, out, "First", field("getFirst", x.getFirst)); }
};
template <Showable A>
struct Show<monoid::Last<A>> : ShowDefaults<monoid::Last<A>> {
  static void showsPrec(int d, const monoid::Last<A>& x, String& out) { showRecord(d, out, "Last", field("getLast", x.getLast)); }
};
template <>
struct Show<All> : ShowDefaults<All> {
  static void showsPrec(int d, const All& x, String& out) { showRecord(d, out, "All", field("getAll", x.getAll)); }
};
template <>
struct Show<Any> : ShowDefaults<Any> {
  static void showsPrec(int d, const Any& x, String& out) { showRecord(d, out, "Any", field("getAny", x.getAny)); }
};
template <Showable FA>
struct Show<Alt<FA>> : ShowDefaults<Alt<FA>> {
  static void showsPrec(int d, const Alt<FA>& x, String& out) { showRecord(d, out, "Alt", field("getAlt", x.getAlt)); }
};

}  // namespace platform
