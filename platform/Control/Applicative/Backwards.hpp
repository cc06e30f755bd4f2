#pragma once
// `Backwards<F, A>`: an applicative with its effects in the opposite order. It holds an F A
// (`forwards`); mapping, folding and traversing are those of F, while `liftA2`/`ap` run the
// second argument's effects before the first's (the results still go to the function in
// argument order). Traversing a structure in the Backwards applicative therefore runs the
// element effects from the last element to the first.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F, class A>
struct Backwards {
  Apply<F, A> forwards;
};
template <class F>
struct BackwardsTag {
  template <class A>
  using apply = Backwards<F, A>;
};
template <class F, class A>
struct TagOf<Backwards<F, A>> {
  using type = BackwardsTag<F>;
  using elem = A;
};

template <class F>
struct Functor<BackwardsTag<F>> : FunctorBase<BackwardsTag<F>, Functor<BackwardsTag<F>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Backwards<F, A>& b) {
    using B = ResultOf<Fn&, const A&>;
    return Backwards<F, B>{Functor<F>::fmap(std::forward<Fn>(f), b.forwards)};
  }
};
template <class F>
struct Applicative<BackwardsTag<F>> : ApplicativeBase<BackwardsTag<F>, Applicative<BackwardsTag<F>>> {
  template <class A>
  static auto pure(A&& a) {
    return Backwards<F, std::decay_t<A>>{Applicative<F>::pure(std::forward<A>(a))};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, Backwards<F, A> a, Backwards<F, B> b) {
    auto flipped = [&f](auto&& y, auto&& x) { return f(std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)); };
    auto r = Applicative<F>::liftA2(flipped, std::move(b.forwards), std::move(a.forwards));
    return Backwards<F, elemOf<decltype(r)>>{std::move(r)};
  }
};
template <class F>
struct Foldable<BackwardsTag<F>> : FoldableBase<BackwardsTag<F>, Foldable<BackwardsTag<F>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Backwards<F, A>& b) {
    return Foldable<F>::foldr(std::forward<Fn>(f), std::move(z), b.forwards);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Backwards<F, A>& b) {
    return Foldable<F>::foldl(std::forward<Fn>(f), std::move(z), b.forwards);
  }
};
template <class F>
struct Traversable<BackwardsTag<F>> : TraversableBase<BackwardsTag<F>, Traversable<BackwardsTag<F>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const Backwards<F, A>& b) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<H>::fmap([](auto&& fb) { return Backwards<F, B>{std::forward<decltype(fb)>(fb)}; },
                            Traversable<F>::template traverse<H>(std::forward<Fn>(f), b.forwards));
  }
};

template <class F, class A>
  requires Showable<Apply<F, A>>
struct Show<Backwards<F, A>> : ShowDefaults<Backwards<F, A>> {
  static void showsPrec(int d, const Backwards<F, A>& x, String& out) { showConstructor(d, out, "Backwards", x.forwards); }
};

}  // namespace platform
