#pragma once
// The constant functor of the transformer family, `Constant m a`: holds an m
// (`getConstant`) and no element. A type of its own beside `Const`, with the same
// behaviour: mapping keeps the held value, folds see no element, traversing gives `pure`
// of the same value at the new element type; the applicative combines the held values
// through m's monoid.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class M, class A>
struct Constant {
  M getConstant;
  friend bool operator==(const Constant&, const Constant&) = default;
};
template <class M>
struct ConstantTag {
  template <class A>
  using apply = Constant<M, A>;
};
template <class M, class A>
struct TagOf<Constant<M, A>> {
  using type = ConstantTag<M>;
  using elem = A;
};

template <class M>
struct Functor<ConstantTag<M>> : FunctorBase<ConstantTag<M>, Functor<ConstantTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const Constant<M, A>& c) {
    return Constant<M, ResultOf<Fn&, const A&>>{c.getConstant};
  }
};
template <class M>
struct Applicative<ConstantTag<M>> : ApplicativeBase<ConstantTag<M>, Applicative<ConstantTag<M>>> {
  template <class A>
  static auto pure(A&&) {
    return Constant<M, std::decay_t<A>>{Monoid<M>::mempty()};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&&, const Constant<M, A>& a, const Constant<M, B>& b) {
    return Constant<M, ResultOf<Fn&, const A&, const B&>>{Semigroup<M>::sappend(a.getConstant, b.getConstant)};
  }
};
template <class M>
struct Foldable<ConstantTag<M>> : FoldableBase<ConstantTag<M>, Foldable<ConstantTag<M>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, const Constant<M, A>&) {
    return z;
  }
  template <class A, class V>
  static void walk(const Constant<M, A>&, V&&) {}
};
template <class M>
struct Traversable<ConstantTag<M>> : TraversableBase<ConstantTag<M>, Traversable<ConstantTag<M>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, const Constant<M, A>& c) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Applicative<G>::pure(Constant<M, B>{c.getConstant});
  }
};

// Printed as "Constant x".
template <Showable M, class A>
struct Show<Constant<M, A>> : ShowDefaults<Constant<M, A>> {
  static void showsPrec(int d, const Constant<M, A>& x, String& out) { showConstructor(d, out, "Constant", x.getConstant); }
};

}  // namespace platform
