#pragma once
// Distribution derived from a one-parameter type's generic representation.
//
// `Generic1<G>` is the conversion a type gives by hand: `Rep` (a representation tag built
// from the platform's `U1Tag`, `Par1Tag`, `Rec1Tag<F>`, `TimesTag<L, R>`, `Comp1Tag<F, R>`
// and this header's `M1Tag<Meta, R>`), `from1(g a)` to the representation and `to1` back.
//
// `GDistributive<R>` has the one operation `gcollect<F>(h, x)` (a -> r b, f a -> r (f b)), so
// its implementation is that static alone. `genericCollect<G, F>` and `genericDistribute<G,
// F>` are what a type's `Distributive` gives as its `collect` or `distribute`; the other
// operations then come from the class defaults.
//
// The representation tags `U1Tag`, `Par1Tag`, `Rec1Tag`, `TimesTag`, `Comp1Tag` and `M1Tag`
// are `Distributive` here too (`M1Tag` also gets its `Functor`); the last three over any
// distributive parts, not only representations.
//
// Representations with a sum (`PlusTag`), a constant field (`K1Tag`) or no constructors
// (`V1Tag`) have no `GDistributive`: using them does not compile.
#include <type_traits>
#include <utility>

#include <platform/Data/Generic.hpp>
#include <platform/Data/GenericFunctor.hpp>
#include <spreadly/Data/Distributive.hpp>

namespace spreadly {

// The metadata layer as a type constructor: M1<Meta, R a>.
template <class Meta, class R>
struct M1Tag {
  template <class A>
  using apply = platform::M1<Meta, platform::Apply<R, A>>;
};

}  // namespace spreadly

// The metadata layer maps what it holds.
template <class Meta, class R>
struct platform::Functor<spreadly::M1Tag<Meta, R>> : platform::FunctorBase<spreadly::M1Tag<Meta, R>, platform::Functor<spreadly::M1Tag<Meta, R>>> {
  template <class Fn, class RA>
  static auto fmap(Fn&& f, const platform::M1<Meta, RA>& m) {
    auto r = platform::Functor<R>::fmap(std::forward<Fn>(f), m.unM1);
    return platform::M1<Meta, decltype(r)>{std::move(r)};
  }
};

namespace spreadly {

template <class G>
struct Generic1 {};

template <class R>
struct GDistributive {};

template <>
struct GDistributive<platform::U1Tag> {
  template <class F, class H, class FA>
  static platform::U1 gcollect(H&&, const FA&) {
    return {};
  }
};
template <>
struct GDistributive<platform::Par1Tag> {
  template <class F, class H, class FA>
  static auto gcollect(H&& h, const FA& x) {
    auto r = platform::Functor<F>::fmap([h](const auto& a) { return h(a).unPar1; }, x);
    return platform::Par1<decltype(r)>{std::move(r)};
  }
};
template <class F2>
struct GDistributive<platform::Rec1Tag<F2>> {
  template <class F, class H, class FA>
  static auto gcollect(H&& h, const FA& x) {
    auto r = Distributive<F2>::template collect<F>([h](const auto& a) { return h(a).unRec1; }, x);
    return platform::Rec1<decltype(r)>{std::move(r)};
  }
};
template <class Meta, class R>
struct GDistributive<M1Tag<Meta, R>> {
  template <class F, class H, class FA>
  static auto gcollect(H&& h, const FA& x) {
    auto r = GDistributive<R>::template gcollect<F>([h](const auto& a) { return h(a).unM1; }, x);
    return platform::M1<Meta, decltype(r)>{std::move(r)};
  }
};
// The input is mapped once; both sides read that one mapped structure.
template <class L, class R>
struct GDistributive<platform::TimesTag<L, R>> {
  template <class F, class H, class FA>
  static auto gcollect(H&& h, const FA& x) {
    const auto mapped = platform::Functor<F>::fmap(std::forward<H>(h), x);
    using T = platform::elemOf<decltype(mapped)>;
    auto l = GDistributive<L>::template gcollect<F>([](const T& t) { return t.left; }, mapped);
    auto r = GDistributive<R>::template gcollect<F>([](const T& t) { return t.right; }, mapped);
    return platform::Times<decltype(l), decltype(r)>{std::move(l), std::move(r)};
  }
};
// The outer layer gathered by F2's collect, then each inner representation distributed.
template <class F2, class R>
struct GDistributive<platform::Comp1Tag<F2, R>> {
  template <class F, class H, class FA>
  static auto gcollect(H&& h, const FA& x) {
    auto outer = Distributive<F2>::template collect<F>([h](const auto& a) { return h(a).unComp1; }, x);
    auto inner = platform::Functor<F2>::fmap(
        [](const auto& y) { return GDistributive<R>::template gcollect<F>([](const auto& r) { return r; }, y); }, outer);
    return platform::Comp1<decltype(inner)>{std::move(inner)};
  }
};

// The representation types are distributive themselves, by the same rules.
namespace detail {
template <class R>
struct FromGeneric : DistributiveBase<R, FromGeneric<R>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    return GDistributive<R>::template gcollect<F>(std::forward<H>(h), x);
  }
};
}  // namespace detail
template <>
struct Distributive<platform::U1Tag> : detail::FromGeneric<platform::U1Tag> {};
template <>
struct Distributive<platform::Par1Tag> : detail::FromGeneric<platform::Par1Tag> {};
template <class F2>
struct Distributive<platform::Rec1Tag<F2>> : detail::FromGeneric<platform::Rec1Tag<F2>> {};
// `:*:` of any two distributive F2 and G2, like the functor product: each side is its own
// type's collect of the input with its projection.
template <class F2, class G2>
struct Distributive<platform::TimesTag<F2, G2>> : DistributiveBase<platform::TimesTag<F2, G2>, Distributive<platform::TimesTag<F2, G2>>> {
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    auto l = Distributive<F2>::template collect<F>([](const auto& t) { return t.left; }, x);
    auto r = Distributive<G2>::template collect<F>([](const auto& t) { return t.right; }, x);
    return platform::Times<decltype(l), decltype(r)>{std::move(l), std::move(r)};
  }
};
// `:.:` of any two distributive F2 and G2, like Compose: the outer layer gathered by F2's
// collect, then G2's distribute inside it.
template <class F2, class G2>
struct Distributive<platform::Comp1Tag<F2, G2>> : DistributiveBase<platform::Comp1Tag<F2, G2>, Distributive<platform::Comp1Tag<F2, G2>>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    auto outer = Distributive<F2>::template collect<F>([h](const auto& a) { return h(a).unComp1; }, x);
    auto inner = platform::Functor<F2>::fmap([](const auto& fg) { return Distributive<G2>::template distribute<F>(fg); }, outer);
    return platform::Comp1<decltype(inner)>{std::move(inner)};
  }
};
// The metadata layer over a distributive F2: M1 holding F2's collect, unwrapped on the way in.
template <class Meta, class F2>
struct Distributive<M1Tag<Meta, F2>> : DistributiveBase<M1Tag<Meta, F2>, Distributive<M1Tag<Meta, F2>>> {
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    auto r = Distributive<F2>::template collect<F>([h](const auto& a) { return h(a).unM1; }, x);
    return platform::M1<Meta, decltype(r)>{std::move(r)};
  }
};

template <class G, class F, class H, class FA>
auto genericCollect(H&& h, const FA& x) {
  using Rep = typename Generic1<G>::Rep;
  auto rep = GDistributive<Rep>::template gcollect<F>([h](const auto& a) { return Generic1<G>::from1(h(a)); }, x);
  return Generic1<G>::to1(std::move(rep));
}
template <class G, class F, class FGA>
auto genericDistribute(const FGA& x) {
  using Rep = typename Generic1<G>::Rep;
  auto reps = platform::Functor<F>::fmap([](const auto& g) { return Generic1<G>::from1(g); }, x);
  auto rep = GDistributive<Rep>::template gcollect<F>([](const auto& r) { return r; }, reps);
  return Generic1<G>::to1(std::move(rep));
}

}  // namespace spreadly
