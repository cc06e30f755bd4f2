/*
 * Carries one M under an element type that exists only at compile time, so mapping, folding and
 * traversing never call the function they are given. Its type still counts, since it decides the
 * new element type.
 */
#pragma once
// The constant functor `Const m a`: holds an m and ignores a. Its applicative combines
// the held values through m's monoid, which is what makes `foldMap` a traversal.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

// No field has type A, so changing A means building a new Const around the same M.
template <class M, class A>
struct Const {
  M getConst;
  friend bool operator==(const Const&, const Const&) = default;
};
template <class M>
struct ConstTag {
  template <class A>
  using apply = Const<M, A>;
};
template <class M, class A>
struct TagOf<Const<M, A>> {
  using type = ConstTag<M>;
  using elem = A;
};

template <class M>
struct Functor<ConstTag<M>> : FunctorBase<ConstTag<M>, Functor<ConstTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const Const<M, A>& c) {
    return Const<M, ResultOf<Fn&, const A&>>{c.getConst};
  }
};
template <class M>
struct Applicative<ConstTag<M>> : ApplicativeBase<ConstTag<M>, Applicative<ConstTag<M>>> {
  template <class A>
  static auto pure(A&&) {
    // Only the argument's type is used. The empty value leaves the other side unchanged when
    // liftA2 combines the two.
    return Const<M, std::decay_t<A>>{Monoid<M>::mempty()};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&&, const Const<M, A>& a, const Const<M, B>& b) {
    // The order matters when M does not commute: "ab" and "c" give "abc".
    return Const<M, ResultOf<Fn&, const A&, const B&>>{Semigroup<M>::sappend(a.getConst, b.getConst)};
  }
};
template <class M>
struct Foldable<ConstTag<M>> : FoldableBase<ConstTag<M>, Foldable<ConstTag<M>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, const Const<M, A>&) {
    // With no element to visit, the start value is the result.
    return z;
  }
  template <class A, class V>
  static void walk(const Const<M, A>&, V&&) {}
};
template <class M>
struct Traversable<ConstTag<M>> : TraversableBase<ConstTag<M>, Traversable<ConstTag<M>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, const Const<M, A>& c) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // There are no element effects to run, hence pure.
    return Applicative<G>::pure(Const<M, B>{c.getConst});
  }
};

template <Showable M, class A>
struct Show<Const<M, A>> : ShowDefaults<Const<M, A>> {
  static void showsPrec(int d, const Const<M, A>& x, String& out) { showConstructor(d, out, "Const", x.getConst); }
};

}  // namespace platform
