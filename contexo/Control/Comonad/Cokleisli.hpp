#pragma once
// `Cokleisli<W, A, B>`: a function reading a whole W-structure of A and giving one B, as an
// arrow. One field, `runCokleisli`. Arrows compose through `extend`: `composeArrow(k1, k2)`
// (`.`) is w -> k1 (extend k2 w); `thenArrow(k2, k1)` (`>>>`) is the same arrow.
//
// Instances over `CokleisliTag<W, A>` (the functor over the result): Functor (composition),
// Applicative and Monad (the input structure shared like an environment). Arrow operations,
// needing W's comonad: `idArrow` (`id`), `arr`, `first`, `second`, `split` (`***`), `fanout`
// (`&&&`), `app`, `left`, `right`, `choose` (`+++`), `fanin` (`|||`).
#include <functional>
#include <type_traits>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Either.hpp>

namespace contexo {

template <class W, class A, class B>
struct Cokleisli {
  std::function<B(const platform::Apply<W, A>&)> runCokleisli;
  B operator()(const platform::Apply<W, A>& w) const { return runCokleisli(w); }
};
template <class W, class A>
struct CokleisliTag {
  template <class B>
  using apply = Cokleisli<W, A, B>;
};

}  // namespace contexo

template <class W, class A, class B>
struct platform::TagOf<contexo::Cokleisli<W, A, B>> {
  using type = contexo::CokleisliTag<W, A>;
  using elem = B;
};

namespace platform {

template <class W, class A>
struct Functor<contexo::CokleisliTag<W, A>> : FunctorBase<contexo::CokleisliTag<W, A>, Functor<contexo::CokleisliTag<W, A>>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const contexo::Cokleisli<W, A, B>& k) {
    using C = ResultOf<Fn&, const B&>;
    return contexo::Cokleisli<W, A, C>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), k](const Apply<W, A>& w) { return f(k(w)); }};
  }
  // `x <$ k`: x, without running k.
  template <class X, class B>
  static auto replace(const X& x, const contexo::Cokleisli<W, A, B>&) {
    return contexo::Cokleisli<W, A, X>{[x](const Apply<W, A>&) { return x; }};
  }
};
template <class W, class A>
struct Applicative<contexo::CokleisliTag<W, A>> : ApplicativeBase<contexo::CokleisliTag<W, A>, Applicative<contexo::CokleisliTag<W, A>>> {
  template <class X>
  static auto pure(X&& x) {
    return contexo::Cokleisli<W, A, std::decay_t<X>>{[x = std::decay_t<X>(std::forward<X>(x))](const Apply<W, A>&) { return x; }};
  }
  template <class Fn, class B>
  static auto ap(const contexo::Cokleisli<W, A, Fn>& k1, const contexo::Cokleisli<W, A, B>& k2) {
    using C = ResultOf<const Fn&, const B&>;
    return contexo::Cokleisli<W, A, C>{[k1, k2](const Apply<W, A>& w) { return k1(w)(k2(w)); }};
  }
  template <class Fn, class B, class C>
  static auto liftA2(Fn&& h, const contexo::Cokleisli<W, A, B>& k1, const contexo::Cokleisli<W, A, C>& k2) {
    using D = ResultOf<Fn&, const B&, const C&>;
    return contexo::Cokleisli<W, A, D>{[h = std::decay_t<Fn>(std::forward<Fn>(h)), k1, k2](const Apply<W, A>& w) { return h(k1(w), k2(w)); }};
  }
  template <class B, class C>
  static contexo::Cokleisli<W, A, C> thenR(const contexo::Cokleisli<W, A, B>&, const contexo::Cokleisli<W, A, C>& k2) {
    return k2;
  }
  template <class B, class C>
  static contexo::Cokleisli<W, A, B> thenL(const contexo::Cokleisli<W, A, B>& k1, const contexo::Cokleisli<W, A, C>&) {
    return k1;
  }
};
template <class W, class A>
struct Monad<contexo::CokleisliTag<W, A>> : MonadBase<contexo::CokleisliTag<W, A>, Monad<contexo::CokleisliTag<W, A>>> {
  // Run k, choose the next arrow from its result, and run that on the same input.
  template <class B, class H>
  static auto bind(const contexo::Cokleisli<W, A, B>& k, H&& h) {
    using Next = ResultOf<H&, const B&>;
    using C = elemOf<Next>;
    return contexo::Cokleisli<W, A, C>{[k, h = std::decay_t<H>(std::forward<H>(h))](const Apply<W, A>& w) { return h(k(w))(w); }};
  }
  template <class B, class C>
  static contexo::Cokleisli<W, A, C> then(const contexo::Cokleisli<W, A, B>&, const contexo::Cokleisli<W, A, C>& k2) {
    return k2;
  }
};

}  // namespace platform

namespace contexo {

template <class W, class A>
Cokleisli<W, A, A> idArrow() {
  return {[](const platform::Apply<W, A>& w) -> A { return Comonad<W>::extract(w); }};
}
// `k1 . k2`: k2 at every position (through extend), k1 reads the resulting structure.
template <class W, class B, class C, class A>
Cokleisli<W, A, C> composeArrow(const Cokleisli<W, B, C>& k1, const Cokleisli<W, A, B>& k2) {
  return {[k1, k2](const platform::Apply<W, A>& w) { return k1(Comonad<W>::extend(k2.runCokleisli, w)); }};
}
// `k2 >>> k1`: k2 first.
template <class W, class A, class B, class C>
Cokleisli<W, A, C> thenArrow(const Cokleisli<W, A, B>& k2, const Cokleisli<W, B, C>& k1) {
  return composeArrow(k1, k2);
}
template <class W, class A, class Fn>
auto arr(Fn f) {
  using B = platform::ResultOf<Fn&, const A&>;
  return Cokleisli<W, A, B>{[f = std::move(f)](const platform::Apply<W, A>& w) -> B { return f(Comonad<W>::extract(w)); }};
}
// `k1 *** k2` over a structure of pairs: k1 reads the first components, k2 the second.
template <class W, class A, class B, class C, class D>
Cokleisli<W, std::pair<A, C>, std::pair<B, D>> split(const Cokleisli<W, A, B>& k1, const Cokleisli<W, C, D>& k2) {
  return {[k1, k2](const platform::Apply<W, std::pair<A, C>>& w) {
    auto firsts = platform::Functor<W>::fmap([](const std::pair<A, C>& p) -> A { return p.first; }, w);
    auto seconds = platform::Functor<W>::fmap([](const std::pair<A, C>& p) -> C { return p.second; }, w);
    return std::pair<B, D>(k1(firsts), k2(seconds));
  }};
}
template <class C, class W, class A, class B>
Cokleisli<W, std::pair<A, C>, std::pair<B, C>> first(const Cokleisli<W, A, B>& k) {
  return split(k, idArrow<W, C>());
}
template <class C, class W, class A, class B>
Cokleisli<W, std::pair<C, A>, std::pair<C, B>> second(const Cokleisli<W, A, B>& k) {
  return split(idArrow<W, C>(), k);
}
// `k1 &&& k2`: both arrows on the same input (arr of the diagonal, then ***).
template <class W, class A, class B, class C>
Cokleisli<W, A, std::pair<B, C>> fanout(const Cokleisli<W, A, B>& k1, const Cokleisli<W, A, C>& k2) {
  return thenArrow(arr<W, A>([](const A& a) { return std::pair<A, A>(a, a); }), split(k1, k2));
}
// Over a structure of (arrow, value) pairs: the arrow in focus run on the structure of values.
template <class W, class B, class C>
Cokleisli<W, std::pair<Cokleisli<W, B, C>, B>, C> app() {
  using P = std::pair<Cokleisli<W, B, C>, B>;
  return {[](const platform::Apply<W, P>& w) {
    const auto k = Comonad<W>::extract(w).first;
    return k(platform::Functor<W>::fmap([](const P& p) -> B { return p.second; }, w));
  }};
}
// Through app: a focused Left a runs k on the structure with a at every position; a Right
// passes unchanged.
template <class C, class W, class A, class B>
Cokleisli<W, platform::Either<A, C>, platform::Either<B, C>> left(const Cokleisli<W, A, B>& k) {
  using In = platform::Either<A, C>;
  using Out = platform::Either<B, C>;
  return {[k](const platform::Apply<W, In>& w) {
    const In focus = Comonad<W>::extract(w);
    if (focus.isRight()) return Out::right(focus.rightValue());
    const A a = focus.leftValue();
    return Out::left(k(platform::Functor<W>::fmap([a](const In&) -> A { return a; }, w)));
  }};
}
namespace detail {
struct Mirror {
  template <class L, class R>
  platform::Either<R, L> operator()(const platform::Either<L, R>& e) const {
    using E = platform::Either<R, L>;
    return e.isLeft() ? E::right(e.leftValue()) : E::left(e.rightValue());
  }
};
}  // namespace detail
// `k1 +++ k2`: left k1, exchange the sides, left k2, exchange back, each stage composed.
template <class W, class A, class B, class C, class D>
Cokleisli<W, platform::Either<A, C>, platform::Either<B, D>> choose(const Cokleisli<W, A, B>& k1, const Cokleisli<W, C, D>& k2) {
  auto s1 = left<C>(k1);
  auto s2 = arr<W, platform::Either<B, C>>(detail::Mirror{});
  auto s3 = left<B>(k2);
  auto s4 = arr<W, platform::Either<D, B>>(detail::Mirror{});
  return thenArrow(thenArrow(thenArrow(s1, s2), s3), s4);
}
template <class C, class W, class A, class B>
Cokleisli<W, platform::Either<C, A>, platform::Either<C, B>> right(const Cokleisli<W, A, B>& k) {
  return choose(idArrow<W, C>(), k);
}
// `k1 ||| k2`: choose, then the value out of whichever side holds it.
template <class W, class A, class B, class C>
Cokleisli<W, platform::Either<A, B>, C> fanin(const Cokleisli<W, A, C>& k1, const Cokleisli<W, B, C>& k2) {
  auto merged = arr<W, platform::Either<C, C>>([](const platform::Either<C, C>& e) -> C { return e.isLeft() ? e.leftValue() : e.rightValue(); });
  return thenArrow(choose(k1, k2), merged);
}

}  // namespace contexo
