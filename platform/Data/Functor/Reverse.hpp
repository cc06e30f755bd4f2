#pragma once
// `Reverse<F, A>`: a structure folded and traversed in the opposite order. It holds an F A
// (`getReverse`); mapping and the applicative are those of F, `foldr` is F's `foldl` with
// the arguments of the function swapped (and `foldl` F's `foldr`), so `toList` gives the
// elements last first, and `traverse` runs the element effects from the last to the first
// (F's traversal in the `Backwards` applicative) while keeping the structure as it is.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Applicative/Backwards.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F, class A>
struct Reverse {
  Apply<F, A> getReverse;
};
template <class F>
struct ReverseTag {
  template <class A>
  using apply = Reverse<F, A>;
};
template <class F, class A>
struct TagOf<Reverse<F, A>> {
  using type = ReverseTag<F>;
  using elem = A;
};

template <class F>
struct Functor<ReverseTag<F>> : FunctorBase<ReverseTag<F>, Functor<ReverseTag<F>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Reverse<F, A>& r) {
    using B = ResultOf<Fn&, const A&>;
    return Reverse<F, B>{Functor<F>::fmap(std::forward<Fn>(f), r.getReverse)};
  }
};
template <class F>
struct Applicative<ReverseTag<F>> : ApplicativeBase<ReverseTag<F>, Applicative<ReverseTag<F>>> {
  template <class A>
  static auto pure(A&& a) {
    return Reverse<F, std::decay_t<A>>{Applicative<F>::pure(std::forward<A>(a))};
  }
  template <class Fn, class RA, class RB>
  static auto liftA2(Fn&& f, RA&& a, RB&& b) {
    auto r = Applicative<F>::liftA2(std::forward<Fn>(f), detail::fwdElem<RA>(a.getReverse),
                                    detail::fwdElem<RB>(b.getReverse));
    return Reverse<F, elemOf<decltype(r)>>{std::move(r)};
  }
};
template <class F>
struct Foldable<ReverseTag<F>> : FoldableBase<ReverseTag<F>, Foldable<ReverseTag<F>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Reverse<F, A>& r) {
    return Foldable<F>::foldl([&f](B acc, const A& x) { return f(x, std::move(acc)); }, std::move(z), r.getReverse);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Reverse<F, A>& r) {
    return Foldable<F>::foldr([&f](const A& x, B acc) { return f(std::move(acc), x); }, std::move(z), r.getReverse);
  }
};
template <class F>
struct Traversable<ReverseTag<F>> : TraversableBase<ReverseTag<F>, Traversable<ReverseTag<F>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const Reverse<F, A>& r) {
    using HB = ResultOf<Fn&, const A&>;
    using B = elemOf<HB>;
    auto backwards = Traversable<F>::template traverse<BackwardsTag<H>>(
        [&f](const A& x) { return Backwards<H, B>{f(x)}; }, r.getReverse);
    return Functor<H>::fmap([](auto&& fb) { return Reverse<F, B>{std::forward<decltype(fb)>(fb)}; },
                            std::move(backwards.forwards));
  }
};

template <class F, class A>
  requires Showable<Apply<F, A>>
struct Show<Reverse<F, A>> : ShowDefaults<Reverse<F, A>> {
  static void showsPrec(int d, const Reverse<F, A>& x, String& out) { showConstructor(d, out, "Reverse", x.getReverse); }
};

}  // namespace platform
