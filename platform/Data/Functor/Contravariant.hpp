#pragma once
// Contravariant functors: `contramap f x` adapts a consumer of b into a consumer of a by
// applying f : a -> b first; `replaceContra` (>$) feeds a constant. Instances: `Predicate`,
// `Comparison`, `Equivalence`, `Op` and `Const` (which ignores its phantom).
#include <functional>

#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Ord.hpp>

namespace platform {

template <class A>
struct Predicate {
  std::function<bool(const A&)> getPredicate;
};
template <class A>
struct Comparison {
  std::function<Ordering(const A&, const A&)> getComparison;
};
template <class A>
struct Equivalence {
  std::function<bool(const A&, const A&)> getEquivalence;
};
template <class R, class A>
struct Op {
  std::function<R(const A&)> getOp;
};

template <class T>
struct Contravariant {};

template <class B>
struct Contravariant<Predicate<B>> {
  template <class A, class Fn>
  static Predicate<A> contramap(Fn f, const Predicate<B>& p) {
    return {[f, p](const A& a) { return p.getPredicate(f(a)); }};
  }
};
template <class B>
struct Contravariant<Comparison<B>> {
  template <class A, class Fn>
  static Comparison<A> contramap(Fn f, const Comparison<B>& c) {
    return {[f, c](const A& x, const A& y) { return c.getComparison(f(x), f(y)); }};
  }
};
template <class B>
struct Contravariant<Equivalence<B>> {
  template <class A, class Fn>
  static Equivalence<A> contramap(Fn f, const Equivalence<B>& e) {
    return {[f, e](const A& x, const A& y) { return e.getEquivalence(f(x), f(y)); }};
  }
};
template <class R, class B>
struct Contravariant<Op<R, B>> {
  template <class A, class Fn>
  static Op<R, A> contramap(Fn f, const Op<R, B>& o) {
    return {[f, o](const A& a) { return o.getOp(f(a)); }};
  }
};
template <class M, class B>
struct Contravariant<Const<M, B>> {
  template <class A, class Fn>
  static Const<M, A> contramap(Fn, const Const<M, B>& c) {
    return {c.getConst};
  }
};

// contramap<A>(f, consumer): the consumer's own type selects the instance; A, the new
// input type, is given.
template <class A, class Fn, class T>
auto contramap(Fn&& f, const T& t) {
  return Contravariant<T>::template contramap<A>(std::forward<Fn>(f), t);
}
template <class A, class B, class T>
auto replaceContra(const B& b, const T& t) {
  return Contravariant<T>::template contramap<A>([b](const A&) { return b; }, t);
}

}  // namespace platform
