/*
 * Runs two functors side by side over one element type: the work is done on first through F's
 * instance and on second through G's, then paired again. The halves stay independent in fmap,
 * pure, liftA2 and bind, whereas foldr and traverse join them, first standing to the left of
 * second. The function serves both halves, so it is passed as an lvalue and never forwarded.
 */
#pragma once
// The product of two functors, `functor::Product f g a` holding an f a and a g a. Lives in
// the namespace `functor` because the numeric monoid shares the name.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

namespace functor {
template <class F, class G, class A>
struct Product {
  Apply<F, A> first;
  Apply<G, A> second;
};
}  // namespace functor
template <class F, class G>
struct ProductTag {
  template <class A>
  using apply = functor::Product<F, G, A>;
};
template <class F, class G, class A>
struct TagOf<functor::Product<F, G, A>> {
  using type = ProductTag<F, G>;
  using elem = A;
};

template <class F, class G>
struct Functor<ProductTag<F, G>> : FunctorBase<ProductTag<F, G>, Functor<ProductTag<F, G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const functor::Product<F, G, A>& p) {
    using B = ResultOf<Fn&, const A&>;
    return functor::Product<F, G, B>{Functor<F>::fmap(f, p.first), Functor<G>::fmap(f, p.second)};
  }
};
template <class F, class G>
struct Applicative<ProductTag<F, G>> : ApplicativeBase<ProductTag<F, G>, Applicative<ProductTag<F, G>>> {
  template <class A>
  static auto pure(const A& a) {
    // The value is needed twice, so it is taken by const reference and not moved.
    return functor::Product<F, G, A>{Applicative<F>::pure(a), Applicative<G>::pure(a)};
  }
  template <class Fn, class PA, class PB>
  static auto liftA2(Fn&& f, PA&& a, PB&& b) {
    using C = ResultOf<Fn&, const elemOf<std::remove_cvref_t<PA>>&, const elemOf<std::remove_cvref_t<PB>>&>;
    // Both a and b are forwarded twice, but each time for a different field, so nothing already
    // moved from is read.
    return functor::Product<F, G, C>{
        Applicative<F>::liftA2(f, detail::fwdElem<PA>(a.first), detail::fwdElem<PB>(b.first)),
        Applicative<G>::liftA2(f, detail::fwdElem<PA>(a.second), detail::fwdElem<PB>(b.second))};
  }
};
template <class F, class G>
struct Monad<ProductTag<F, G>> : MonadBase<ProductTag<F, G>, Monad<ProductTag<F, G>>> {
  template <class A, class K>
  static auto bind(const functor::Product<F, G, A>& p, K&& k) {
    using PB = ResultOf<K&, const A&>;
    // k runs for the elements of both halves and half of each result is dropped. With first = [1,
    // 2] and second = [3], k(1) and k(2) contribute their first, k(3) its second.
    return PB{Monad<F>::bind(p.first, [&k](const A& a) { return k(a).first; }),
              Monad<G>::bind(p.second, [&k](const A& a) { return k(a).second; })};
  }
};
template <class F, class G>
struct Foldable<ProductTag<F, G>> : FoldableBase<ProductTag<F, G>, Foldable<ProductTag<F, G>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const functor::Product<F, G, A>& p) {
    // A right fold starts at the right end, so second goes before first and its result becomes the
    // start value there.
    B right = Foldable<G>::foldr(f, std::move(z), p.second);
    return Foldable<F>::foldr(f, std::move(right), p.first);
  }
};
template <class F, class G>
struct Traversable<ProductTag<F, G>> : TraversableBase<ProductTag<F, G>, Traversable<ProductTag<F, G>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const functor::Product<F, G, A>& p) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // Separate statements fix the order of the calls to f; as arguments of liftA2, the two
    // traversals could be evaluated in either order.
    auto l = Traversable<F>::template traverse<H>(f, p.first);
    auto r = Traversable<G>::template traverse<H>(f, p.second);
    return Applicative<H>::liftA2(
        [](auto&& x, auto&& y) {
          return functor::Product<F, G, B>{std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)};
        },
        std::move(l), std::move(r));
  }
};

// Printed as "Pair x y".
template <class F, class G, class A>
  requires Showable<Apply<F, A>> && Showable<Apply<G, A>>
struct Show<functor::Product<F, G, A>> : ShowDefaults<functor::Product<F, G, A>> {
  static void showsPrec(int d, const functor::Product<F, G, A>& x, String& out) {
    showConstructor(d, out, "Pair", x.first, x.second);
  }
};

}  // namespace platform
