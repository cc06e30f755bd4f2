/*
 * Holds one of two functor structures and hands each operation to the instance for the side held,
 * so only one of F and G works on a given value. The variant's index is the sole record of the
 * side, and mapping and traversing keep it.
 */
#pragma once
// The sum of two functors, `functor::Sum f g a`: either an f a (`InL`) or a g a (`InR`).
// Lives in the namespace `functor` because the numeric monoid shares the name.
#include <utility>
#include <variant>

#include <platform/Control/Functor.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

namespace functor {
template <class F, class G, class A>
struct Sum {
  // The alternatives have the same type when F and G are equal, so access goes by index; access by
  // type would not compile then.
  std::variant<Apply<F, A>, Apply<G, A>> value;
  bool isInL() const noexcept { return value.index() == 0; }
  // Check isInL first: std::get throws std::bad_variant_access when the other side is held.
  const Apply<F, A>& inL() const { return std::get<0>(value); }
  const Apply<G, A>& inR() const { return std::get<1>(value); }
};
template <class F, class G, class A>
Sum<F, G, A> InL(Apply<F, A> x) {
  // Building by position keeps the side definite even if both alternatives have one type.
  return {std::variant<Apply<F, A>, Apply<G, A>>(std::in_place_index<0>, std::move(x))};
}
template <class F, class G, class A>
Sum<F, G, A> InR(Apply<G, A> x) {
  return {std::variant<Apply<F, A>, Apply<G, A>>(std::in_place_index<1>, std::move(x))};
}
}  // namespace functor
template <class F, class G>
struct SumTag {
  template <class A>
  using apply = functor::Sum<F, G, A>;
};
template <class F, class G, class A>
struct TagOf<functor::Sum<F, G, A>> {
  using type = SumTag<F, G>;
  using elem = A;
};

template <class F, class G>
struct Functor<SumTag<F, G>> : FunctorBase<SumTag<F, G>, Functor<SumTag<F, G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const functor::Sum<F, G, A>& s) {
    using B = ResultOf<Fn&, const A&>;
    // The side stays, but the value is rebuilt because both alternatives change their type from A
    // to B.
    if (s.isInL()) return functor::InL<F, G, B>(Functor<F>::fmap(f, s.inL()));
    return functor::InR<F, G, B>(Functor<G>::fmap(f, s.inR()));
  }
};
template <class F, class G>
struct Foldable<SumTag<F, G>> : FoldableBase<SumTag<F, G>, Foldable<SumTag<F, G>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const functor::Sum<F, G, A>& s) {
    // Only the chosen branch is evaluated, so z is moved once.
    return s.isInL() ? Foldable<F>::foldr(f, std::move(z), s.inL()) : Foldable<G>::foldr(f, std::move(z), s.inR());
  }
};
template <class F, class G>
struct Traversable<SumTag<F, G>> : TraversableBase<SumTag<F, G>, Traversable<SumTag<F, G>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const functor::Sum<F, G, A>& s) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // InL and InR return the same Sum type, which lets both returns agree on one deduced type.
    if (s.isInL())
      return Functor<H>::fmap([](auto&& x) { return functor::InL<F, G, B>(std::forward<decltype(x)>(x)); },
                              Traversable<F>::template traverse<H>(f, s.inL()));
    return Functor<H>::fmap([](auto&& x) { return functor::InR<F, G, B>(std::forward<decltype(x)>(x)); },
                            Traversable<G>::template traverse<H>(f, s.inR()));
  }
};

template <class F, class G, class A>
  requires Showable<Apply<F, A>> && Showable<Apply<G, A>>
struct Show<functor::Sum<F, G, A>> : ShowDefaults<functor::Sum<F, G, A>> {
  static void showsPrec(int d, const functor::Sum<F, G, A>& x, String& out) {
    // The constructor name is what tells the sides apart in the output when their contents print
    // alike.
    if (x.isInL()) showConstructor(d, out, "InL", x.inL());
    else showConstructor(d, out, "InR", x.inR());
  }
};

}  // namespace platform
