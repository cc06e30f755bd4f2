#pragma once
// `Cokleisli<W, A, B>`: a function reading a whole W-structure of A and giving one B, as an
// arrow. One field, `runCokleisli`. Arrows compose through `extend`: `composeArrow(k1, k2)`
// (`.`) is w -> k1 (extend k2 w); `thenArrow(k2, k1)` (`>>>`) is the same arrow.
//
// Instances over `CokleisliTag<W, A>` (the functor over the result): Functor (composition),
// Applicative and Monad (the input structure shared like an environment).
//
// Instances over the arrow tag `CokleisliArrow<W>` (platform/Control/Arrow.hpp), needing W's
// comonad: Category (`id` is extract), Arrow (`arr f` is f of the focus; `first`, `second`
// and `split` read the two halves of a structure of pairs; `fanout` is the class default),
// ArrowApply (`app` runs the arrow in focus on the structure of values), ArrowChoice (`left`
// is the platform's `leftApp` through `app`; `right`, `choose` and `fanin` the class
// defaults, each stage composed through extend) and, needing W's ComonadApply, ArrowLoop
// (through `wfix`: every position's feedback comes from the loop's own result there; an
// arrow that forces its feedback to build its output has no value, and ends with
// StackOverflow at the thread's stack bound).
//
// The same operations with the comonad named first: `idArrow<W, A>()`, `arr<W, A>(f)`,
// `app<W, B, C>()`; the rest (`composeArrow`, `thenArrow`, `first`, `second`, `split`,
// `fanout`, `left`, `right`, `choose`, `fanin`, `loop`) are the platform's free functions.
//
// Every arrow built here from other arrows (a map, `<*>`, a bind, a composition, a split, a
// loop) holds its closure in one shared node (Internal/Shared.hpp): copying an arrow is O(1),
// and a chain of n compositions is built in O(n), run through the stack guard and dropped
// without recursion.
#include <functional>
#include <type_traits>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/TypeReps.hpp>
#include <contexo/Control/Comonad/Fix.hpp>
#include <contexo/Control/Comonad/Internal/Shared.hpp>
#include <platform/Control/Arrow.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Either.hpp>

namespace contexo {

template <class W, class A, class B>
struct Cokleisli {
  std::function<B(const platform::Apply<W, A>&)> runCokleisli;
  B operator()(const platform::Apply<W, A>& w) const { return runCokleisli(w); }
};
namespace detail {
// The arrow whose function is the shared closure f.
template <class W, class A, class B, class F>
Cokleisli<W, A, B> sharedArrow(F&& f) {
  return {sharedFunction<B(const platform::Apply<W, A>&)>(std::forward<F>(f))};
}
}  // namespace detail
// The arrow type constructor: `apply2<A, B>` is `Cokleisli<W, A, B>`.
template <class W>
struct CokleisliArrow {
  template <class A, class B>
  using apply2 = Cokleisli<W, A, B>;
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
template <class W, class A, class B>
struct platform::ArrowOf<contexo::Cokleisli<W, A, B>> {
  using type = contexo::CokleisliArrow<W>;
  using input = A;
  using output = B;
};

namespace platform {

template <class W, class A>
struct Functor<contexo::CokleisliTag<W, A>> : FunctorBase<contexo::CokleisliTag<W, A>, Functor<contexo::CokleisliTag<W, A>>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const contexo::Cokleisli<W, A, B>& k) {
    using C = ResultOf<Fn&, const B&>;
    return contexo::detail::sharedArrow<W, A, C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), k](const Apply<W, A>& w) { return f(k(w)); });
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
    return contexo::detail::sharedArrow<W, A, C>([k1, k2](const Apply<W, A>& w) { return k1(w)(k2(w)); });
  }
  template <class Fn, class B, class C>
  static auto liftA2(Fn&& h, const contexo::Cokleisli<W, A, B>& k1, const contexo::Cokleisli<W, A, C>& k2) {
    using D = ResultOf<Fn&, const B&, const C&>;
    return contexo::detail::sharedArrow<W, A, D>(
        [h = std::decay_t<Fn>(std::forward<Fn>(h)), k1, k2](const Apply<W, A>& w) { return h(k1(w), k2(w)); });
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
    return contexo::detail::sharedArrow<W, A, C>([k, h = std::decay_t<H>(std::forward<H>(h))](const Apply<W, A>& w) { return h(k(w))(w); });
  }
  template <class B, class C>
  static contexo::Cokleisli<W, A, C> then(const contexo::Cokleisli<W, A, B>&, const contexo::Cokleisli<W, A, C>& k2) {
    return k2;
  }
};

}  // namespace platform

namespace platform {

template <class W>
struct Category<contexo::CokleisliArrow<W>> : CategoryBase<contexo::CokleisliArrow<W>, Category<contexo::CokleisliArrow<W>>> {
  template <class A>
  static contexo::Cokleisli<W, A, A> id() {
    return {[](const Apply<W, A>& w) -> A { return contexo::Comonad<W>::extract(w); }};
  }
  // `k1 . k2`: k2 at every position (through extend), k1 reads the resulting structure.
  template <class B, class C, class A>
  static contexo::Cokleisli<W, A, C> compose(const contexo::Cokleisli<W, B, C>& k1, const contexo::Cokleisli<W, A, B>& k2) {
    return contexo::detail::sharedArrow<W, A, C>([k1, k2](const Apply<W, A>& w) { return k1(contexo::Comonad<W>::extend(k2.runCokleisli, w)); });
  }
};

template <class W>
struct Arrow<contexo::CokleisliArrow<W>> : ArrowBase<contexo::CokleisliArrow<W>, Arrow<contexo::CokleisliArrow<W>>> {
  using Cat = Category<contexo::CokleisliArrow<W>>;
  template <class A, class Fn>
  static auto arr(Fn f) {
    using B = ResultOf<Fn&, const A&>;
    return contexo::Cokleisli<W, A, B>{[f = std::move(f)](const Apply<W, A>& w) -> B { return f(contexo::Comonad<W>::extract(w)); }};
  }
  // `k1 *** k2` over a structure of pairs: k1 reads the first components, k2 the second.
  template <class A, class B, class C, class D>
  static contexo::Cokleisli<W, std::pair<A, C>, std::pair<B, D>> split(const contexo::Cokleisli<W, A, B>& k1,
                                                                       const contexo::Cokleisli<W, C, D>& k2) {
    return contexo::detail::sharedArrow<W, std::pair<A, C>, std::pair<B, D>>([k1, k2](const Apply<W, std::pair<A, C>>& w) {
      auto firsts = Functor<W>::fmap([](const std::pair<A, C>& p) -> A { return p.first; }, w);
      auto seconds = Functor<W>::fmap([](const std::pair<A, C>& p) -> C { return p.second; }, w);
      B b = k1(firsts);
      D d = k2(seconds);
      return std::pair<B, D>(std::move(b), std::move(d));
    });
  }
  template <class D, class K>
  static auto first(const K& k) {
    return split(k, Cat::template id<D>());
  }
  template <class D, class K>
  static auto second(const K& k) {
    return split(Cat::template id<D>(), k);
  }
};

template <class W>
struct ArrowApply<contexo::CokleisliArrow<W>> : ArrowApplyBase<contexo::CokleisliArrow<W>, ArrowApply<contexo::CokleisliArrow<W>>> {
  // Over a structure of (arrow, value) pairs: the arrow in focus run on the structure of values.
  template <class B, class C>
  static contexo::Cokleisli<W, std::pair<contexo::Cokleisli<W, B, C>, B>, C> app() {
    using P = std::pair<contexo::Cokleisli<W, B, C>, B>;
    return {[](const Apply<W, P>& w) {
      const auto k = contexo::Comonad<W>::extract(w).first;
      return k(Functor<W>::fmap([](const P& p) -> B { return p.second; }, w));
    }};
  }
};

template <class W>
struct ArrowChoice<contexo::CokleisliArrow<W>> : ArrowChoiceBase<contexo::CokleisliArrow<W>, ArrowChoice<contexo::CokleisliArrow<W>>> {
  template <class D, class K>
  static auto left(const K& k) {
    return leftApp<D>(k);
  }
};

// loop k on w: u holds at every position the function that, given the structure y of
// (output, feedback) results, runs k on that position's inputs paired (through <@>) with
// y's feedback; wfix of u is the result pair at the focus, and its output the answer.
template <class W>
  requires contexo::ComonadApplyInstance<W>
struct ArrowLoop<contexo::CokleisliArrow<W>> : ArrowLoopBase<contexo::CokleisliArrow<W>, ArrowLoop<contexo::CokleisliArrow<W>>> {
  template <class B, class C, class D>
  static contexo::Cokleisli<W, B, C> loop(const contexo::Cokleisli<W, std::pair<B, Lazy<D>>, std::pair<C, Lazy<D>>>& k) {
    using Y = std::pair<C, Lazy<D>>;
    using In = std::pair<B, Lazy<D>>;
    using Step = contexo::FixFn<W, Y>;
    return contexo::detail::sharedArrow<W, B, C>([k](const Apply<W, B>& w) -> C {
      auto u = contexo::Comonad<W>::extend(
          [k](const Apply<W, B>& at) -> Step {
            return [k, at](const Apply<W, Lazy<Y>>& y) -> Y {
              auto withFeedback = Functor<W>::fmap(
                  [](const B& b) {
                    return [b](const Lazy<Y>& r) { return In(b, Lazy<D>::delay([r]() -> D { return r.force().second.force(); })); };
                  },
                  at);
              return k(contexo::ComonadApply<W>::wap(withFeedback, y));
            };
          },
          w);
      return contexo::wfix(u).first;
    });
  }
};

}  // namespace platform

namespace contexo {

using platform::choose;
using platform::composeArrow;
using platform::fanin;
using platform::fanout;
using platform::first;
using platform::left;
using platform::leftApp;
using platform::loop;
using platform::right;
using platform::second;
using platform::split;
using platform::thenArrow;

template <class W, class A>
Cokleisli<W, A, A> idArrow() {
  return platform::Category<CokleisliArrow<W>>::template id<A>();
}
template <class W, class A, class Fn>
auto arr(Fn&& f) {
  return platform::Arrow<CokleisliArrow<W>>::template arr<A>(std::forward<Fn>(f));
}
template <class W, class B, class C>
Cokleisli<W, std::pair<Cokleisli<W, B, C>, B>, C> app() {
  return platform::ArrowApply<CokleisliArrow<W>>::template app<B, C>();
}

}  // namespace contexo
