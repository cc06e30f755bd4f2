#pragma once
// The composition of two functors, `Compose f g a` holding f (g a). Functor, foldable,
// traversable and applicative when both parts are.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F, class G, class A>
struct Compose {
  Apply<F, Apply<G, A>> getCompose;
};
template <class F, class G>
struct ComposeTag {
  template <class A>
  using apply = Compose<F, G, A>;
};
template <class F, class G, class A>
struct TagOf<Compose<F, G, A>> {
  using type = ComposeTag<F, G>;
  using elem = A;
};

template <class F, class G>
struct Functor<ComposeTag<F, G>> : FunctorBase<ComposeTag<F, G>, Functor<ComposeTag<F, G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Compose<F, G, A>& c) {
    using B = ResultOf<Fn&, const A&>;
    return Compose<F, G, B>{Functor<F>::fmap([&f](const auto& ga) { return Functor<G>::fmap(f, ga); }, c.getCompose)};
  }
};
template <class F, class G>
struct Applicative<ComposeTag<F, G>> : ApplicativeBase<ComposeTag<F, G>, Applicative<ComposeTag<F, G>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return Compose<F, G, T>{Applicative<F>::pure(Applicative<G>::pure(std::forward<A>(a)))};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Compose<F, G, A>& a, const Compose<F, G, B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    return Compose<F, G, C>{Applicative<F>::liftA2(
        [&f](const auto& ga, const auto& gb) { return Applicative<G>::liftA2(f, ga, gb); }, a.getCompose, b.getCompose)};
  }
};
template <class F, class G>
struct Foldable<ComposeTag<F, G>> : FoldableBase<ComposeTag<F, G>, Foldable<ComposeTag<F, G>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Compose<F, G, A>& c) {
    return Foldable<F>::foldr([&f](const auto& ga, B acc) { return Foldable<G>::foldr(f, std::move(acc), ga); },
                              std::move(z), c.getCompose);
  }
};
template <class F, class G>
struct Traversable<ComposeTag<F, G>> : TraversableBase<ComposeTag<F, G>, Traversable<ComposeTag<F, G>>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const Compose<F, G, A>& c) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<H>::fmap(
        [](auto&& fgb) { return Compose<F, G, B>{std::forward<decltype(fgb)>(fgb)}; },
        Traversable<F>::template traverse<H>([&f](const auto& ga) { return Traversable<G>::template traverse<H>(f, ga); },
                                             c.getCompose));
  }
};

template <class F, class G, class A>
  requires Showable<Apply<F, Apply<G, A>>>
struct Show<Compose<F, G, A>> : ShowDefaults<Compose<F, G, A>> {
  static void showsPrec(int d, const Compose<F, G, A>& x, String& out) { showConstructor(d, out, "Compose", x.getCompose); }
};

}  // namespace platform
