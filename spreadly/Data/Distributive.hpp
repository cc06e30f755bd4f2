#pragma once
// `Distributive<G>`: a type constructor G (a tag, see platform/Data/Kind.hpp) whose values
// can be pulled out through any functor: f (g a) -> g (f a), and through any monad:
// m (g a) -> g (m a).
//
// The implementation for a tag is the specialisation `Distributive<G>`; it inherits
// `DistributiveBase<G, Self>` and its members are, in this order:
//   `FunctorClass` the platform's `Functor<G>` implementation (the superclass);
//   `distribute<F>(x)`      f (g a) -> g (f a), over the functor tag F;
//   `collect<F>(h, x)`      (a -> g b), f a -> g (f b);
//   `distributeM<M>(c)`     m (g a) -> g (m a), over the monad tag M;
//   `collectM<M>(h, c)`     (a -> g b), m a -> g (m b).
// Defaults: `distribute` is `collect` of the identity; `collect h` is `distribute` after
// mapping with h; an implementation gives at least one of the two (giving neither does not
// compile). `distributeM c` distributes c as a `WrappedMonad` functor and unwraps each
// position, so each position holds c bound to a `return` of that position's part;
// `collectM h c` is `distributeM (liftM h c)`, the mapped computation built once.
//
// The free functions find G from the element type of the input (or from the result of h)
// and F/M from the input's own tag; the explicit forms take the tags first.
//
// Implementations here: `Identity`, `Proxy`, `Tagged`, functions from a fixed environment,
// `ReaderT`, `IdentityT`, `Compose`, the functor `Product`, `Backwards`, `Reverse`, `Complex`,
// `WrappedMonad` and the single-value wrappers `Dual`, `Sum`, `Product`, `Min`, `Max`,
// `First`, `Last` (the semigroup ones). Evaluation is eager: the parts of a result are computed when the
// operation runs (the suite's rule), and nothing is looked at that the result does not use.
#include <functional>
#include <type_traits>
#include <utility>

#include <labelo/Data/Tagged.hpp>
#include <platform/Control/Applicative/Backwards.hpp>
#include <platform/Control/Applicative/WrappedMonad.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Data/Complex.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Functor/Reverse.hpp>
#include <platform/Data/Functor/Wrappers.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Proxy.hpp>

namespace spreadly {

template <class G>
struct Distributive {};

template <class G, class Self>
struct DistributiveBase {
  static constexpr bool isInstance = true;
  using FunctorClass = platform::Functor<G>;  // slot 0

  template <class F, class FGA>
  static auto distribute(const FGA& x, platform::detail::DefaultSlot = {}) {
    static_assert(!requires { Self::template collect<F>(platform::identity, x, platform::detail::DefaultSlot{}); },
                  "a Distributive implementation must define distribute or collect");
    return Self::template collect<F>(platform::identity, x);
  }
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x, platform::detail::DefaultSlot = {}) {
    return Self::template distribute<F>(platform::Functor<F>::fmap(std::forward<H>(h), x));
  }
  template <class M, class MGA>
  static auto distributeM(const MGA& c) {
    using GA = platform::elemOf<MGA>;
    auto spread = Self::template distribute<platform::WrappedMonadTag<M>>(platform::WrappedMonad<M, GA>{c});
    return FunctorClass::fmap([](const auto& w) { return w.unwrapMonad; }, spread);
  }
  template <class M, class H, class MA>
  static auto collectM(H&& h, const MA& c) {
    return Self::template distributeM<M>(platform::liftM<M>(std::forward<H>(h), c));
  }
};

template <class G>
concept DistributiveInstance = requires { requires Distributive<G>::isInstance; };

// ---- The class operations, tags explicit ----
template <class G, class F, class FGA>
auto distributeOver(const FGA& x) {
  return Distributive<G>::template distribute<F>(x);
}

// ---- The class operations, tags found from the arguments ----
template <class FGA>
auto distribute(const FGA& x) {
  using F = platform::tagOf<FGA>;
  using G = platform::tagOf<platform::elemOf<FGA>>;
  return Distributive<G>::template distribute<F>(x);
}
template <class H, class FA>
auto collect(H&& h, const FA& x) {
  using F = platform::tagOf<FA>;
  using G = platform::tagOf<platform::ResultOf<H&, const platform::elemOf<FA>&>>;
  return Distributive<G>::template collect<F>(std::forward<H>(h), x);
}
template <class MGA>
auto distributeM(const MGA& c) {
  using M = platform::tagOf<MGA>;
  using G = platform::tagOf<platform::elemOf<MGA>>;
  return Distributive<G>::template distributeM<M>(c);
}
template <class H, class MA>
auto collectM(H&& h, const MA& c) {
  using M = platform::tagOf<MA>;
  using G = platform::tagOf<platform::ResultOf<H&, const platform::elemOf<MA>&>>;
  return Distributive<G>::template collectM<M>(std::forward<H>(h), c);
}
// `distribute`, then the function h (over f a) mapped over the result.
template <class H, class FGA>
auto cotraverse(H&& h, const FGA& x) {
  using G = platform::tagOf<platform::elemOf<FGA>>;
  return platform::Functor<G>::fmap(std::forward<H>(h), distribute(x));
}
// `distributeM`, then the function h (over m a) mapped over the result.
template <class H, class MGA>
auto comapM(H&& h, const MGA& c) {
  using G = platform::tagOf<platform::elemOf<MGA>>;
  return platform::Functor<G>::fmap(std::forward<H>(h), distributeM(c));
}

namespace detail {
// The single-value wrappers: `collect` is the outer fmap with h followed by the unwrapping.
template <class G, class Wrap, class Unwrap>
struct SingleValue : DistributiveBase<G, SingleValue<G, Wrap, Unwrap>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    return Wrap{}(platform::Functor<F>::fmap([h = std::forward<H>(h)](const auto& a) { return Unwrap{}(h(a)); }, x));
  }
};
struct WrapIdentity {
  template <class A>
  auto operator()(A&& a) const {
    return platform::Identity<std::decay_t<A>>{std::forward<A>(a)};
  }
};
struct UnwrapIdentity {
  template <class A>
  const A& operator()(const platform::Identity<A>& i) const {
    return i.runIdentity;
  }
};
template <class S>
struct WrapTagged {
  template <class A>
  auto operator()(A&& a) const {
    return labelo::Tagged<S, std::decay_t<A>>{std::forward<A>(a)};
  }
};
struct UnwrapTagged {
  template <class S, class A>
  const A& operator()(const labelo::Tagged<S, A>& t) const {
    return t.unTagged;
  }
};
}  // namespace detail

template <>
struct Distributive<platform::IdentityTag>
    : detail::SingleValue<platform::IdentityTag, detail::WrapIdentity, detail::UnwrapIdentity> {};

namespace detail {
// Wrapping into and out of a one-field wrapper template W.
template <template <class> class W>
struct WrapInto {
  template <class A>
  auto operator()(A&& a) const {
    return W<std::decay_t<A>>{std::forward<A>(a)};
  }
};
template <template <class> class W, class G, class Get>
struct Wrapper : SingleValue<G, WrapInto<W>, Get> {};
struct GetDual {
  template <class A>
  const A& operator()(const platform::Dual<A>& w) const { return w.getDual; }
};
struct GetSum {
  template <class A>
  const A& operator()(const platform::monoid::Sum<A>& w) const { return w.getSum; }
};
struct GetProduct {
  template <class A>
  const A& operator()(const platform::monoid::Product<A>& w) const { return w.getProduct; }
};
struct GetMin {
  template <class A>
  const A& operator()(const platform::Min<A>& w) const { return w.getMin; }
};
struct GetMax {
  template <class A>
  const A& operator()(const platform::Max<A>& w) const { return w.getMax; }
};
struct GetFirst {
  template <class A>
  const A& operator()(const platform::semigroup::First<A>& w) const { return w.getFirst; }
};
struct GetLast {
  template <class A>
  const A& operator()(const platform::semigroup::Last<A>& w) const { return w.getLast; }
};
}  // namespace detail

template <>
struct Distributive<platform::DualTag> : detail::Wrapper<platform::Dual, platform::DualTag, detail::GetDual> {};
template <>
struct Distributive<platform::monoid::SumTag> : detail::Wrapper<platform::monoid::Sum, platform::monoid::SumTag, detail::GetSum> {};
template <>
struct Distributive<platform::monoid::ProductTag>
    : detail::Wrapper<platform::monoid::Product, platform::monoid::ProductTag, detail::GetProduct> {};
template <>
struct Distributive<platform::MinTag> : detail::Wrapper<platform::Min, platform::MinTag, detail::GetMin> {};
template <>
struct Distributive<platform::MaxTag> : detail::Wrapper<platform::Max, platform::MaxTag, detail::GetMax> {};
template <>
struct Distributive<platform::semigroup::FirstTag>
    : detail::Wrapper<platform::semigroup::First, platform::semigroup::FirstTag, detail::GetFirst> {};
template <>
struct Distributive<platform::semigroup::LastTag>
    : detail::Wrapper<platform::semigroup::Last, platform::semigroup::LastTag, detail::GetLast> {};

template <class S>
struct Distributive<labelo::TaggedTag<S>>
    : detail::SingleValue<labelo::TaggedTag<S>, detail::WrapTagged<S>, detail::UnwrapTagged> {};

// Proxy: no argument is looked at.
template <>
struct Distributive<platform::ProxyTag> : DistributiveBase<platform::ProxyTag, Distributive<platform::ProxyTag>> {
  template <class F, class FGA>
  static auto distribute(const FGA&) {
    return platform::Proxy<platform::Apply<F, platform::elemOf<platform::elemOf<FGA>>>>{};
  }
  template <class F, class H, class FA>
  static auto collect(H&&, const FA&) {
    using GB = platform::ResultOf<H&, const platform::elemOf<FA>&>;
    return platform::Proxy<platform::Apply<F, platform::elemOf<GB>>>{};
  }
  template <class M, class MGA>
  static auto distributeM(const MGA&) {
    return platform::Proxy<platform::Apply<M, platform::elemOf<platform::elemOf<MGA>>>>{};
  }
  template <class M, class H, class MA>
  static auto collectM(H&&, const MA&) {
    using GB = platform::ResultOf<H&, const platform::elemOf<MA>&>;
    return platform::Proxy<platform::Apply<M, platform::elemOf<GB>>>{};
  }
};

// Functions from E: given e, the input mapped with application to e.
template <class E>
struct Distributive<platform::FunctionTag<E>> : DistributiveBase<platform::FunctionTag<E>, Distributive<platform::FunctionTag<E>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    using R = platform::Apply<F, A>;
    return std::function<R(E)>([x](E e) { return platform::Functor<F>::fmap([e](const auto& g) -> A { return g(e); }, x); });
  }
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    using GB = platform::ResultOf<H&, const platform::elemOf<FA>&>;
    using B = platform::elemOf<GB>;
    using R = platform::Apply<F, B>;
    return std::function<R(E)>([h = std::decay_t<H>(std::forward<H>(h)), x](E e) {
      return platform::Functor<F>::fmap([h, e](const auto& a) -> B { return h(a)(e); }, x);
    });
  }
};

// ReaderT over a distributive M: given e, M's collect of the input with running at e.
template <class R, class M>
struct Distributive<platform::ReaderTTag<R, M>> : DistributiveBase<platform::ReaderTTag<R, M>, Distributive<platform::ReaderTTag<R, M>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    return platform::ReaderT<R, M, platform::Apply<F, A>>{
        [x](const R& e) { return Distributive<M>::template collect<F>([e](const auto& r) { return r.runReaderT(e); }, x); }};
  }
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    using B = platform::elemOf<platform::ResultOf<H&, const platform::elemOf<FA>&>>;
    return platform::ReaderT<R, M, platform::Apply<F, B>>{[h = std::decay_t<H>(std::forward<H>(h)), x](const R& e) {
      return Distributive<M>::template collect<F>([h, e](const auto& a) { return h(a).runReaderT(e); }, x);
    }};
  }
};

// IdentityT over a distributive M: the wrapper is free.
template <class M>
struct Distributive<platform::IdentityTTag<M>> : DistributiveBase<platform::IdentityTTag<M>, Distributive<platform::IdentityTTag<M>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    auto inner = Distributive<M>::template collect<F>([](const auto& i) { return i.runIdentityT(); }, x);
    return platform::IdentityT<M, platform::Apply<F, A>>{[inner]() { return inner; }};
  }
};

// Compose of F2 and G2: gather the outer layer with F2's collect, then distribute each G2
// inside it.
template <class F2, class G2>
struct Distributive<platform::ComposeTag<F2, G2>>
    : DistributiveBase<platform::ComposeTag<F2, G2>, Distributive<platform::ComposeTag<F2, G2>>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    using B = platform::elemOf<platform::ResultOf<H&, const platform::elemOf<FA>&>>;
    auto outer = Distributive<F2>::template collect<F>([h](const auto& a) { return h(a).getCompose; }, x);
    return platform::Compose<F2, G2, platform::Apply<F, B>>{
        platform::Functor<F2>::fmap([](const auto& fg) { return Distributive<G2>::template distribute<F>(fg); }, outer)};
  }
};

// The functor Product: each component is its inner type's collect with its projection.
template <class F2, class G2>
struct Distributive<platform::ProductTag<F2, G2>>
    : DistributiveBase<platform::ProductTag<F2, G2>, Distributive<platform::ProductTag<F2, G2>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    return platform::functor::Product<F2, G2, platform::Apply<F, A>>{
        Distributive<F2>::template collect<F>([](const auto& p) { return p.first; }, x),
        Distributive<G2>::template collect<F>([](const auto& p) { return p.second; }, x)};
  }
};

template <class F2>
struct Distributive<platform::BackwardsTag<F2>> : DistributiveBase<platform::BackwardsTag<F2>, Distributive<platform::BackwardsTag<F2>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    return platform::Backwards<F2, platform::Apply<F, A>>{Distributive<F2>::template collect<F>([](const auto& b) { return b.forwards; }, x)};
  }
};

template <class F2>
struct Distributive<platform::ReverseTag<F2>> : DistributiveBase<platform::ReverseTag<F2>, Distributive<platform::ReverseTag<F2>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    return platform::Reverse<F2, platform::Apply<F, A>>{Distributive<F2>::template collect<F>([](const auto& r) { return r.getReverse; }, x)};
  }
};

// Complex: the real part first, then the imaginary part.
template <>
struct Distributive<platform::ComplexTag> : DistributiveBase<platform::ComplexTag, Distributive<platform::ComplexTag>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    auto re = platform::Functor<F>::fmap([](const auto& c) -> A { return c.realPart; }, x);
    auto im = platform::Functor<F>::fmap([](const auto& c) -> A { return c.imagPart; }, x);
    return platform::Complex<platform::Apply<F, A>>{std::move(re), std::move(im)};
  }
};

// WrappedMonad over a distributive monad M.
template <class M>
struct Distributive<platform::WrappedMonadTag<M>>
    : DistributiveBase<platform::WrappedMonadTag<M>, Distributive<platform::WrappedMonadTag<M>>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    using B = platform::elemOf<platform::ResultOf<H&, const platform::elemOf<FA>&>>;
    return platform::WrappedMonad<M, platform::Apply<F, B>>{
        Distributive<M>::template collect<F>([h](const auto& a) { return h(a).unwrapMonad; }, x)};
  }
};

}  // namespace spreadly
