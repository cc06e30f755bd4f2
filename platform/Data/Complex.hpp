/*
 * Treats a complex number as a container with exactly two positions, the real part first and the
 * imaginary part second. The instances hang on ComplexTag, which TagOf links to Complex<A>,
 * because the traits are keyed by a plain type and Complex is a template. Mapping, lifting,
 * binding and traversing compute one result per position and put both into a new Complex.
 */
#pragma once
// `Complex<A>`: a real and an imaginary part over any element type, with the functor,
// applicative (component-wise), monad (the diagonal), foldable (real part first) and
// traversable instances, and equality.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
struct Complex {
  A realPart;
  A imagPart;
  friend bool operator==(const Complex&, const Complex&) = default;
};
struct ComplexTag {
  template <class A>
  using apply = Complex<A>;
};
template <class A>
struct TagOf<Complex<A>> {
  using type = ComplexTag;
  using elem = A;
};
template <class A>
struct Eq<Complex<A>> : EqBase<Complex<A>, Eq<Complex<A>>> {
  static bool eq(const Complex<A>& x, const Complex<A>& y) {
    // Elements are compared through Eq<A>, while the defaulted operator== uses A's own ==. The
    // imaginary parts are compared only when the real parts are equal.
    return Eq<A>::eq(x.realPart, y.realPart) && Eq<A>::eq(x.imagPart, y.imagPart);
  }
};
template <>
struct Functor<ComplexTag> : FunctorBase<ComplexTag, Functor<ComplexTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Complex<A>& c) {
    using B = ResultOf<Fn&, const A&>;
    // f is called as an lvalue since it is needed twice; forwarding it here could leave it
    // moved-from for the second call.
    B re = f(c.realPart);
    B im = f(c.imagPart);
    return Complex<B>{std::move(re), std::move(im)};
  }
};
template <>
struct Applicative<ComplexTag> : ApplicativeBase<ComplexTag, Applicative<ComplexTag>> {
  template <class A>
  static auto pure(const A& a) {
    return Complex<A>{a, a};
  }
  template <class Fn, class CA, class CB>
  static auto liftA2(Fn&& f, CA&& x, CB&& y) {
    using A = elemOf<std::remove_cvref_t<CA>>;
    using B = elemOf<std::remove_cvref_t<CB>>;
    using C = ResultOf<Fn&, const A&, const B&>;
    C re = f(detail::fwdElem<CA>(x.realPart), detail::fwdElem<CB>(y.realPart));
    C im = f(detail::fwdElem<CA>(x.imagPart), detail::fwdElem<CB>(y.imagPart));
    return Complex<C>{std::move(re), std::move(im)};
  }
};
template <>
struct Monad<ComplexTag> : MonadBase<ComplexTag, Monad<ComplexTag>> {
  template <class A, class K>
  static auto bind(const Complex<A>& c, K&& k) {
    // k runs once per part and half of each result is dropped. With {1, 2} and k(x) = {x, 10x},
    // k(1) gives 1 and k(2) gives 20, so the result is {1, 20}.
    auto re = k(c.realPart).realPart;
    auto im = k(c.imagPart).imagPart;
    return Complex<decltype(re)>{std::move(re), std::move(im)};
  }
};
template <>
struct Foldable<ComplexTag> : FoldableBase<ComplexTag, Foldable<ComplexTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Complex<A>& c) {
    // The right fold starts at the imaginary part: subtraction over {5, 3} with z = 1 gives 5 - (3
    // - 1) = 3.
    B r = f(c.imagPart, std::move(z));
    return f(c.realPart, std::move(r));
  }
};
template <>
struct Traversable<ComplexTag> : TraversableBase<ComplexTag, Traversable<ComplexTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Complex<A>& c) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    auto re = f(c.realPart);
    auto im = f(c.imagPart);
    return Applicative<G>::liftA2([](auto&& x, auto&& y) { return Complex<B>{std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)}; },
                                  std::move(re), std::move(im));
  }
};

// "x :+ y", infix 6.
template <Showable A>
struct Show<Complex<A>> : ShowDefaults<Complex<A>> {
  static void showsPrec(int d, const Complex<A>& x, String& out) {
    showInfix(d, out, x.realPart, ":+", Fixity{Associativity::NotAssociative, 6}, x.imagPart);
  }
};

}  // namespace platform
