#pragma once
// Comonads over type-constructor tags (see platform/Data/Kind.hpp).
//
// `Comonad<W>`: members in this order: `FunctorClass` (the platform's `Functor<W>`, the
// superclass), `extract(w)`, `duplicate(w)`, `extend(f, w)`. Defaults: `duplicate` is
// `extend` of the identity; `extend f` is `fmap f` over `duplicate`. An instance gives
// `extract` and at least one of `duplicate` and `extend` (neither does not compile).
//
// `ComonadApply<W>`: members `ComonadClass` (the superclass), `wap` (`<@>`: a structure of
// functions and one of arguments combined position by position), `wthenR` (`@>`),
// `wthenL` (`<@`). Defaults: `wap` is the type's `Applicative` `ap`; `wthenR`/`wthenL` are
// written through `fmap` and `wap`, so the type's own versions are never called.
//
// Combinators (operator, then name): `=>>` `extendFrom(w, f)`, `<<=` `extendWith(f, w)`,
// `=>=` `cokleisliThen(f, g)` (f first), `=<=` `cokleisliAfter(f, g)` (g first), `liftW`,
// `liftW2`, `liftW3`, `<@@>` `wapFlipped(a, fs)`, `coproduct(l, r, sum)`.
//
// Instances: `Identity`, `Tagged`, `NonEmpty`, `Tree`, pairs (over the second component), `Arg`,
// functions from a monoid, `IdentityT` over a comonad, and the functor `Sum` of two
// comonads; `ComonadApply` for `Identity`, `NonEmpty`, `Tree`, pairs (with a semigroup first
// component), functions from a monoid and `IdentityT`.
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <contexo/Control/Comonad/Internal/Shared.hpp>
#include <labelo/Data/Tagged.hpp>
#include <platform/Control/Applicative.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Sum.hpp>
#include <platform/Data/Functor/Wrappers.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Tree.hpp>

namespace contexo {

namespace detail {
// A copy of its argument: the function `extend` receives for `duplicate`.
struct Copy {
  template <class A>
  std::decay_t<A> operator()(const A& a) const {
    return a;
  }
};
}  // namespace detail

template <class W>
struct Comonad {};

template <class W, class Self>
struct ComonadBase {
  static constexpr bool isInstance = true;
  using FunctorClass = platform::Functor<W>;  // slot 0
  template <class WA>
  static auto duplicate(const WA& w, platform::detail::DefaultSlot = {}) {
    static_assert(!requires { Self::extend(detail::Copy{}, w, platform::detail::DefaultSlot{}); },
                  "a Comonad instance must define duplicate or extend");
    return Self::extend(detail::Copy{}, w);
  }
  template <class Fn, class WA>
  static auto extend(Fn&& f, const WA& w, platform::detail::DefaultSlot = {}) {
    return platform::Functor<W>::fmap(std::forward<Fn>(f), Self::duplicate(w));
  }
};

template <class W>
concept ComonadInstance = requires { requires Comonad<W>::isInstance; };

template <class W>
struct ComonadApply {};

template <class W, class Self>
struct ComonadApplyBase {
  static constexpr bool isInstance = true;
  using ComonadClass = contexo::Comonad<W>;  // slot 0
  template <class WF, class WA>
  static auto wap(const WF& fs, const WA& xs, platform::detail::DefaultSlot = {}) {
    return platform::Applicative<W>::ap(fs, xs);
  }
  template <class WA, class WB>
  static auto wthenR(const WA& a, const WB& b) {
    return Self::wap(platform::Functor<W>::fmap([](const auto&) { return [](const auto& y) { return y; }; }, a), b);
  }
  template <class WA, class WB>
  static auto wthenL(const WA& a, const WB& b) {
    return Self::wap(platform::Functor<W>::fmap([](const auto& x) { return [x](const auto&) { return x; }; }, a), b);
  }
};

template <class W>
concept ComonadApplyInstance = requires { requires ComonadApply<W>::isInstance; };

// ---- Class operations, the tag found from the argument ----
template <class WA>
auto extract(const WA& w) {
  return Comonad<platform::tagOf<WA>>::extract(w);
}
template <class WA>
auto duplicate(const WA& w) {
  return Comonad<platform::tagOf<WA>>::duplicate(w);
}
template <class Fn, class WA>
auto extend(Fn&& f, const WA& w) {
  return Comonad<platform::tagOf<WA>>::extend(std::forward<Fn>(f), w);
}
template <class WF, class WA>
auto wap(const WF& fs, const WA& xs) {
  return ComonadApply<platform::tagOf<WA>>::wap(fs, xs);
}
template <class WA, class WB>
auto wthenR(const WA& a, const WB& b) {
  return ComonadApply<platform::tagOf<WA>>::wthenR(a, b);
}
template <class WA, class WB>
auto wthenL(const WA& a, const WB& b) {
  return ComonadApply<platform::tagOf<WA>>::wthenL(a, b);
}

// ---- Combinators ----
template <class WA, class Fn>
auto extendFrom(const WA& w, Fn&& f) {
  return extend(std::forward<Fn>(f), w);
}
template <class Fn, class WA>
auto extendWith(Fn&& f, const WA& w) {
  return extend(std::forward<Fn>(f), w);
}
// `f =>= g`: w -> g (extend f w).
template <class F, class G>
auto cokleisliThen(F f, G g) {
  return [f = std::move(f), g = std::move(g)](const auto& w) { return g(extend(f, w)); };
}
// `f =<= g`: w -> f (extend g w).
template <class F, class G>
auto cokleisliAfter(F f, G g) {
  return [f = std::move(f), g = std::move(g)](const auto& w) { return f(extend(g, w)); };
}
// A map written through extend: each position gets f of the value in focus there.
template <class Fn, class WA>
auto liftW(Fn f, const WA& w) {
  return extend([f = std::move(f)](const WA& x) { return f(extract(x)); }, w);
}
template <class Fn, class WA, class WB>
auto liftW2(Fn f, const WA& a, const WB& b) {
  using A = platform::elemOf<WA>;
  return wap(platform::fmap([f](const A& x) { return [f, x](const auto& y) { return f(x, y); }; }, a), b);
}
template <class Fn, class WA, class WB, class WC>
auto liftW3(Fn f, const WA& a, const WB& b, const WC& c) {
  using A = platform::elemOf<WA>;
  auto curried = platform::fmap(
      [f](const A& x) { return [f, x](const auto& y) { return [f, x, y](const auto& z) { return f(x, y, z); }; }; }, a);
  return wap(wap(curried, b), c);
}
// `a <@@> fs`: each value fed to the function at the same position.
template <class WA, class WF>
auto wapFlipped(const WA& a, const WF& fs) {
  using A = platform::elemOf<WA>;
  return wap(platform::fmap([](const A& x) { return [x](const auto& g) { return g(x); }; }, a), fs);
}
template <class L, class R, class F, class G, class A>
auto coproduct(L&& l, R&& r, const platform::functor::Sum<F, G, A>& s) {
  return s.isInL() ? l(s.inL()) : r(s.inR());
}

// ---- Identity ----
template <>
struct Comonad<platform::IdentityTag> : ComonadBase<platform::IdentityTag, Comonad<platform::IdentityTag>> {
  template <class A>
  static const A& extract(const platform::Identity<A>& x) {
    return x.runIdentity;
  }
  template <class A>
  static auto duplicate(const platform::Identity<A>& x) {
    return platform::Identity<platform::Identity<A>>{x};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Identity<A>& x) {
    return platform::Identity<platform::ResultOf<Fn&, const platform::Identity<A>&>>{f(x)};
  }
};
template <>
struct ComonadApply<platform::IdentityTag> : ComonadApplyBase<platform::IdentityTag, ComonadApply<platform::IdentityTag>> {
  template <class Fn, class A>
  static auto wap(const platform::Identity<Fn>& f, const platform::Identity<A>& x) {
    return platform::Identity<platform::ResultOf<const Fn&, const A&>>{f.runIdentity(x.runIdentity)};
  }
  template <class A, class B>
  static platform::Identity<B> wthenR(const platform::Identity<A>&, const platform::Identity<B>& b) {
    return b;
  }
  template <class A, class B>
  static platform::Identity<A> wthenL(const platform::Identity<A>& a, const platform::Identity<B>&) {
    return a;
  }
};

// ---- Tagged ----
template <class S>
struct Comonad<labelo::TaggedTag<S>> : ComonadBase<labelo::TaggedTag<S>, Comonad<labelo::TaggedTag<S>>> {
  template <class A>
  static const A& extract(const labelo::Tagged<S, A>& x) {
    return x.unTagged;
  }
  template <class A>
  static auto duplicate(const labelo::Tagged<S, A>& x) {
    return labelo::Tagged<S, labelo::Tagged<S, A>>{x};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const labelo::Tagged<S, A>& x) {
    return labelo::Tagged<S, platform::ResultOf<Fn&, const labelo::Tagged<S, A>&>>{f(x)};
  }
};

// ---- NonEmpty: every non-empty suffix, the argument first ----
template <>
struct Comonad<platform::NonEmptyTag> : ComonadBase<platform::NonEmptyTag, Comonad<platform::NonEmptyTag>> {
  template <class A>
  static const A& extract(const platform::NonEmpty<A>& x) {
    return x.head;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::NonEmpty<A>& x) {
    using B = platform::ResultOf<Fn&, const platform::NonEmpty<A>&>;
    B first = f(x);
    std::vector<B> rest;
    rest.reserve(x.tail.size());
    for (std::size_t i = 0; i < x.tail.size(); ++i) {
      platform::NonEmpty<A> suffix(x.tail[i], std::vector<A>(x.tail.begin() + static_cast<std::ptrdiff_t>(i) + 1, x.tail.end()));
      rest.push_back(f(suffix));
    }
    return platform::NonEmpty<B>(std::move(first), std::move(rest));
  }
};
// Every function with every argument, functions outer.
template <>
struct ComonadApply<platform::NonEmptyTag> : ComonadApplyBase<platform::NonEmptyTag, ComonadApply<platform::NonEmptyTag>> {
  template <class Fn, class A>
  static auto wap(const platform::NonEmpty<Fn>& fs, const platform::NonEmpty<A>& xs) {
    using B = platform::ResultOf<const Fn&, const A&>;
    std::vector<B> all;
    all.reserve(fs.size() * xs.size());
    for (std::size_t i = 0; i < fs.size(); ++i)
      for (std::size_t j = 0; j < xs.size(); ++j) all.push_back(fs[i](xs[j]));
    B first = std::move(all.front());
    return platform::NonEmpty<B>(std::move(first), std::vector<B>(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end())));
  }
};

// ---- Tree: every node relabelled with the subtree rooted at it ----
template <>
struct Comonad<platform::TreeTag> : ComonadBase<platform::TreeTag, Comonad<platform::TreeTag>> {
  template <class A>
  static const A& extract(const platform::Tree<A>& t) {
    return t.rootLabel;
  }
  // f applied to every subtree, built bottom-up with an explicit stack so any depth is safe.
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Tree<A>& t) {
    using B = platform::ResultOf<Fn&, const platform::Tree<A>&>;
    struct Frame {
      const platform::Tree<A>* source;
      std::vector<platform::Tree<B>> done;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&t, {}});
    for (;;) {
      Frame& top = stack.back();
      if (top.done.size() < top.source->subForest.size()) {
        const platform::Tree<A>* child = &top.source->subForest[top.done.size()];
        stack.push_back(Frame{child, {}});
        continue;
      }
      platform::Tree<B> built(f(*top.source), std::move(top.done));
      stack.pop_back();
      if (stack.empty()) return built;
      stack.back().done.push_back(std::move(built));
    }
  }
};
template <>
struct ComonadApply<platform::TreeTag> : ComonadApplyBase<platform::TreeTag, ComonadApply<platform::TreeTag>> {
  template <class TA, class TB>
  static auto wthenR(const TA& a, const TB& b) {
    return platform::Applicative<platform::TreeTag>::thenR(a, b);
  }
  template <class TA, class TB>
  static auto wthenL(const TA& a, const TB& b) {
    return platform::Applicative<platform::TreeTag>::thenL(a, b);
  }
};

// ---- Pairs (e, a) ----
template <class E>
struct Comonad<platform::PairTag<E>> : ComonadBase<platform::PairTag<E>, Comonad<platform::PairTag<E>>> {
  template <class A>
  static const A& extract(const std::pair<E, A>& p) {
    return p.second;
  }
  template <class A>
  static auto duplicate(const std::pair<E, A>& p) {
    return std::pair<E, std::pair<E, A>>(p.first, p);
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const std::pair<E, A>& p) {
    return std::pair<E, platform::ResultOf<Fn&, const std::pair<E, A>&>>(p.first, f(p));
  }
};
template <class E>
struct ComonadApply<platform::PairTag<E>> : ComonadApplyBase<platform::PairTag<E>, ComonadApply<platform::PairTag<E>>> {
  template <class Fn, class A>
  static auto wap(const std::pair<E, Fn>& f, const std::pair<E, A>& x) {
    return std::pair<E, platform::ResultOf<const Fn&, const A&>>(platform::Semigroup<E>::sappend(f.first, x.first), f.second(x.second));
  }
  template <class A, class B>
  static std::pair<E, B> wthenR(const std::pair<E, A>& a, const std::pair<E, B>& b) {
    return {platform::Semigroup<E>::sappend(a.first, b.first), b.second};
  }
  template <class A, class B>
  static std::pair<E, A> wthenL(const std::pair<E, A>& a, const std::pair<E, B>& b) {
    return {platform::Semigroup<E>::sappend(a.first, b.first), a.second};
  }
};

// ---- Arg: the key stays, the payload is the focus ----
template <class E>
struct Comonad<platform::ArgTag<E>> : ComonadBase<platform::ArgTag<E>, Comonad<platform::ArgTag<E>>> {
  template <class A>
  static const A& extract(const platform::Arg<E, A>& a) {
    return a.payload;
  }
  template <class A>
  static auto duplicate(const platform::Arg<E, A>& a) {
    return platform::Arg<E, platform::Arg<E, A>>{a.key, a};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Arg<E, A>& a) {
    return platform::Arg<E, platform::ResultOf<Fn&, const platform::Arg<E, A>&>>{a.key, f(a)};
  }
};

// ---- Functions from a monoid M: the value supplied first is the left operand ----
// The functions `duplicate` and `extend` build are shared closures (Internal/Shared.hpp), so
// chains of them copy in O(1), run through the stack guard and are dropped without recursion.
template <class M>
struct Comonad<platform::FunctionTag<M>> : ComonadBase<platform::FunctionTag<M>, Comonad<platform::FunctionTag<M>>> {
  template <class A>
  static A extract(const std::function<A(M)>& g) {
    return g(platform::Monoid<M>::mempty());
  }
  template <class A>
  static auto duplicate(const std::function<A(M)>& g) {
    using Inner = std::function<A(M)>;
    return detail::sharedFunction<Inner(M)>(
        [g](M m1) { return detail::sharedFunction<A(M)>([g, m1](M m2) { return g(platform::Semigroup<M>::sappend(m1, m2)); }); });
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const std::function<A(M)>& g) {
    using B = platform::ResultOf<Fn&, const std::function<A(M)>&>;
    auto d = duplicate(g);
    return detail::sharedFunction<B(M)>([f = std::decay_t<Fn>(std::forward<Fn>(f)), d](M m1) { return f(d(std::move(m1))); });
  }
};
template <class M>
struct ComonadApply<platform::FunctionTag<M>> : ComonadApplyBase<platform::FunctionTag<M>, ComonadApply<platform::FunctionTag<M>>> {
  template <class WF, class WA>
  static auto wap(const WF& fs, const WA& xs) {
    return platform::Applicative<platform::FunctionTag<M>>::ap(fs, xs);
  }
  template <class A, class B>
  static std::function<B(M)> wthenR(const std::function<A(M)>&, const std::function<B(M)>& b) {
    return b;
  }
  template <class A, class B>
  static std::function<A(M)> wthenL(const std::function<A(M)>& a, const std::function<B(M)>&) {
    return a;
  }
};

// ---- IdentityT over a comonad W ----
template <class W>
struct Comonad<platform::IdentityTTag<W>> : ComonadBase<platform::IdentityTTag<W>, Comonad<platform::IdentityTTag<W>>> {
  template <class A>
  static auto extract(const platform::IdentityT<W, A>& x) {
    return Comonad<W>::extract(x.runIdentityT());
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::IdentityT<W, A>& x) {
    using B = platform::ResultOf<Fn&, const platform::IdentityT<W, A>&>;
    auto inner = Comonad<W>::extend(
        [f = std::decay_t<Fn>(std::forward<Fn>(f))](const platform::Apply<W, A>& w) { return f(platform::IdentityT<W, A>{[w] { return w; }}); },
        x.runIdentityT());
    return platform::IdentityT<W, B>{[inner] { return inner; }};
  }
};
template <class W>
struct ComonadApply<platform::IdentityTTag<W>> : ComonadApplyBase<platform::IdentityTTag<W>, ComonadApply<platform::IdentityTTag<W>>> {
  template <class Fn, class A>
  static auto wap(const platform::IdentityT<W, Fn>& fs, const platform::IdentityT<W, A>& xs) {
    auto r = ComonadApply<W>::wap(fs.runIdentityT(), xs.runIdentityT());
    return platform::IdentityT<W, platform::elemOf<decltype(r)>>{[r] { return r; }};
  }
};

// ---- The functor Sum of two comonads ----
template <class F, class G>
struct Comonad<platform::SumTag<F, G>> : ComonadBase<platform::SumTag<F, G>, Comonad<platform::SumTag<F, G>>> {
  template <class A>
  static auto extract(const platform::functor::Sum<F, G, A>& s) {
    return s.isInL() ? Comonad<F>::extract(s.inL()) : Comonad<G>::extract(s.inR());
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::functor::Sum<F, G, A>& s) {
    using S = platform::functor::Sum<F, G, A>;
    using B = platform::ResultOf<Fn&, const S&>;
    if (s.isInL())
      return platform::functor::InL<F, G, B>(Comonad<F>::extend([f](const platform::Apply<F, A>& x) { return f(platform::functor::InL<F, G, A>(x)); }, s.inL()));
    return platform::functor::InR<F, G, B>(Comonad<G>::extend([f](const platform::Apply<G, A>& y) { return f(platform::functor::InR<F, G, A>(y)); }, s.inR()));
  }
};

}  // namespace contexo

// The co-Kleisli arrow builds on the fixed points, which build on the classes above: when the
// fixed points header is the one being read, it includes the arrow itself once it is done.
#ifndef CONTEXO_COMONAD_FIX_READING
#include <contexo/Control/Comonad/Cokleisli.hpp>
#endif
