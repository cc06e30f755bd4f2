#pragma once
// The four one-operation fold classes over the shapes of a binomial forest (the children
// of a tree, a tree, a forest). Each class is its operation: the specialisation for a shape
// X gives one static function, and the free function of the same name deduces X.
//   Foldr<X>::foldr_(f, z, x)          f(element, accumulator), from the right
//   Foldl<X>::foldl_(f, z, x)          f(accumulator, element), from the left
//   FoldlPrime<X>::foldlPrime_(f, z, x) as foldl_, the accumulator evaluated at every step
//   FoldMap<X>::foldMap_<M>(f, x)      the monoid M (platform::Monoid<M>) over f(element)
// The specialisations for the forest shapes are in <heapra/BinomialQueue/Internals.hpp>;
// they visit the elements in storage order (positions upward, each root before its
// children, the children from the highest rank down).
#include <utility>

namespace heapra {

template <class X>
struct Foldr;
template <class X>
struct Foldl;
template <class X>
struct FoldlPrime;
template <class X>
struct FoldMap;

template <class F, class Z, class X>
Z foldr_(F&& f, Z z, const X& x) {
  return Foldr<X>::foldr_(f, std::move(z), x);
}
template <class F, class Z, class X>
Z foldl_(F&& f, Z z, const X& x) {
  return Foldl<X>::foldl_(f, std::move(z), x);
}
template <class F, class Z, class X>
Z foldlPrime_(F&& f, Z z, const X& x) {
  return FoldlPrime<X>::foldlPrime_(f, std::move(z), x);
}
template <class M, class F, class X>
M foldMap_(F&& f, const X& x) {
  return FoldMap<X>::template foldMap_<M>(f, x);
}

}  // namespace heapra
