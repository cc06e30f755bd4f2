#pragma once
// Crosswalking: map every element of a container T to an alignable container of kind F
// and align the results, so that each position of the one F result holds a T of the
// values the mapped containers have there (a mapped container lacking the position adds
// nothing). `sequenceL` does the same for a T whose elements already are F containers.
// `Bicrosswalk` is the two-parameter form for `Either` and `These`.
//
// The result kind F is a template argument of every operation (its `Align` instance gives
// `nil`, its `Zipwise` `align`/`alignWith`, its functor `fmap`):
//   Crosswalk<T>::crosswalk<F>(f, x), Crosswalk<T>::sequenceL<F>(x),
//   Bicrosswalk<T2>::bicrosswalk<F>(f, g, x), Bicrosswalk<T2>::bisequenceL<F>(x),
// and the free functions of the same names. Lists are folded from the right: the last
// element is aligned against `nil` first, the first outermost; over the on-demand `List`
// the fold is itself on demand when F's alignment is.
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Seq.hpp>
#include <zipwise/Data/Zipwise.hpp>

namespace zipwise {

template <class T>
struct Crosswalk {};
template <class T2>
struct Bicrosswalk {};

template <class T>
concept CrosswalkInstance = Crosswalk<T>::isInstance;

template <class T, class Self>
struct CrosswalkBase {
  static constexpr bool isInstance = true;
  using FunctorClass = platform::Functor<T>;    // slot 0
  using FoldableClass = platform::Foldable<T>;  // slot 1

  // sequenceL of the mapped container.
  template <class F, class Fn, class TA>
  static auto crosswalk(Fn&& f, const TA& x, detail::DefaultSlot = {}) {
    return Self::template sequenceL<F>(FunctorClass::fmap(std::forward<Fn>(f), x));
  }
  template <class F, class TFA>
  static auto sequenceL(const TFA& x, detail::DefaultSlot = {}) {
    return Self::template crosswalk<F>(detail::TheseIdentity{}, x);
  }
};

template <class T2, class Self>
struct BicrosswalkBase {
  static constexpr bool isInstance = true;
  using BifunctorClass = platform::Bifunctor<T2>;    // slot 0
  using BifoldableClass = platform::Bifoldable<T2>;  // slot 1

  template <class F, class Fn, class Gn, class TAB>
  static auto bicrosswalk(Fn&& f, Gn&& g, const TAB& x, detail::DefaultSlot = {}) {
    return Self::template bisequenceL<F>(BifunctorClass::bimap(std::forward<Fn>(f), std::forward<Gn>(g), x));
  }
  template <class F, class TFAB>
  static auto bisequenceL(const TFAB& x, detail::DefaultSlot = {}) {
    return Self::template bicrosswalk<F>(detail::TheseIdentity{}, detail::TheseIdentity{}, x);
  }
};

template <class F, class Fn, class TA>
auto crosswalk(Fn&& f, const TA& x) {
  return Crosswalk<tagOf<TA>>::template crosswalk<F>(std::forward<Fn>(f), x);
}
template <class F, class TFA>
auto sequenceL(const TFA& x) {
  return Crosswalk<tagOf<TFA>>::template sequenceL<F>(x);
}

namespace detail {
// The list step: a new element in front of the result so far.
template <class B>
struct VectorStep {
  std::vector<B> operator()(const These<B, std::vector<B>>& t) const {
    if (t.isThis()) return {*t.here()};
    if (t.isThat()) return *t.there();
    std::vector<B> out;
    out.reserve(t.there()->size() + 1);
    out.push_back(*t.here());
    out.insert(out.end(), t.there()->begin(), t.there()->end());
    return out;
  }
};
template <class B>
struct ListStep {
  List<B> operator()(const These<B, List<B>>& t) const {
    if (t.isThis()) return List<B>::cons(*t.here(), List<B>::nil());
    if (t.isThat()) return *t.there();
    return List<B>::cons(*t.here(), *t.there());
  }
};
// The right fold over positions [i, n) of an indexable container.
template <class F, class B, class Fn, class Get>
Apply<F, std::vector<B>> crosswalkVector(const Fn& f, const Get& get, std::size_t i, std::size_t n) {
  // Built from the right with a loop: the last element meets nil first.
  Apply<F, std::vector<B>> acc = Align<F>::template nil<std::vector<B>>();
  for (std::size_t j = n; j-- > i;) acc = Zipwise<F>::alignWith(VectorStep<B>{}, f(get(j)), acc);
  return acc;
}
}  // namespace detail

template <>
struct Crosswalk<platform::IdentityTag> : CrosswalkBase<platform::IdentityTag, Crosswalk<platform::IdentityTag>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const platform::Identity<A>& x) {
    return platform::Functor<F>::fmap([](const auto& b) { return platform::Identity<std::decay_t<decltype(b)>>{b}; },
                                      f(x.runIdentity));
  }
};
template <>
struct Crosswalk<platform::MaybeTag> : CrosswalkBase<platform::MaybeTag, Crosswalk<platform::MaybeTag>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const std::optional<A>& x) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if (!x) return Align<F>::template nil<std::optional<B>>();
    return platform::Functor<F>::fmap([](const B& b) { return std::optional<B>(b); }, f(*x));
  }
};
template <>
struct Crosswalk<platform::VectorTag> : CrosswalkBase<platform::VectorTag, Crosswalk<platform::VectorTag>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const std::vector<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return detail::crosswalkVector<F, B>(f, [&xs](std::size_t i) -> const A& { return xs[i]; }, 0, xs.size());
  }
};
template <>
struct Crosswalk<platform::SeqTag> : CrosswalkBase<platform::SeqTag, Crosswalk<platform::SeqTag>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const platform::Seq<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    auto vs = detail::crosswalkVector<F, B>(f, [&xs](std::size_t i) -> const A& { return xs.index(i); }, 0, xs.length());
    return platform::Functor<F>::fmap([](const std::vector<B>& v) { return platform::Seq<B>::fromList(v); }, vs);
  }
};
namespace detail {
// Result kinds whose alignment never looks at its right argument's positions before
// combining: the right fold over a list then is the list mapped element by element, built
// on demand, so crosswalking an endless list works. `build(f, xs)` gives that result.
template <class F>
struct CrosswalkOnDemand {
  static constexpr bool value = false;
};
template <>
struct CrosswalkOnDemand<platform::IdentityTag> {
  static constexpr bool value = true;
  template <class B, class Fn, class A>
  static auto build(const Fn& f, const List<A>& xs) {
    return platform::Identity<List<B>>{xs.map([f](const A& x) { return f(x).runIdentity; })};
  }
};
template <class S>
struct CrosswalkOnDemand<labelo::TaggedTag<S>> {
  static constexpr bool value = true;
  template <class B, class Fn, class A>
  static auto build(const Fn& f, const List<A>& xs) {
    return labelo::Tagged<S, List<B>>{xs.map([f](const A& x) { return f(x).unTagged; })};
  }
};
template <>
struct CrosswalkOnDemand<platform::ProxyTag> {
  static constexpr bool value = true;
  template <class B, class Fn, class A>
  static auto build(const Fn&, const List<A>&) {
    return platform::Proxy<List<B>>{};
  }
};
// A function: at every argument r, the list of each mapped function at r.
template <class R>
struct CrosswalkOnDemand<platform::FunctionTag<R>> {
  static constexpr bool value = true;
  template <class B, class Fn, class A>
  static auto build(const Fn& f, const List<A>& xs) {
    return std::function<List<B>(R)>([f, xs](R r) { return xs.map([f, r](const A& x) { return f(x)(r); }); });
  }
};
}  // namespace detail

// Over result kinds with on-demand alignment (Identity, Tagged, Proxy, functions) the
// result is built on demand, endless lists included; over any other kind the list is
// walked to its end first and folded from the right (an endless list does not end: those
// alignments examine the right argument, the rest of the fold, before any result exists).
template <>
struct Crosswalk<platform::ListTag> : CrosswalkBase<platform::ListTag, Crosswalk<platform::ListTag>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const List<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if constexpr (detail::CrosswalkOnDemand<F>::value) {
      return detail::CrosswalkOnDemand<F>::template build<B>(std::decay_t<Fn>(std::forward<Fn>(f)), xs);
    } else {
      return foldFinite<F, B>(f, xs);
    }
  }

 private:
  template <class F, class B, class Fn, class A>
  static Apply<F, List<B>> foldFinite(const Fn& f, const List<A>& xs) {
    std::vector<A> v = xs.toVector();
    Apply<F, List<B>> acc = Align<F>::template nil<List<B>>();
    for (std::size_t j = v.size(); j-- > 0;) acc = Zipwise<F>::alignWith(detail::ListStep<B>{}, f(v[j]), acc);
    return acc;
  }
};
template <class X>
struct Crosswalk<platform::PairTag<X>> : CrosswalkBase<platform::PairTag<X>, Crosswalk<platform::PairTag<X>>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const std::pair<X, A>& p) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return platform::Functor<F>::fmap([a = p.first](const B& b) { return std::pair<X, B>(a, b); }, f(p.second));
  }
};
template <class L>
struct Crosswalk<bothy::TheseTag<L>> : CrosswalkBase<bothy::TheseTag<L>, Crosswalk<bothy::TheseTag<L>>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn&& f, const These<L, A>& t) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if (t.isThis()) return Align<F>::template nil<These<L, B>>();
    if (t.isThat()) return platform::Functor<F>::fmap([](const B& b) { return These<L, B>::mkThat(b); }, f(*t.there()));
    return platform::Functor<F>::fmap([a = *t.here()](const B& b) { return These<L, B>(a, b); }, f(*t.there()));
  }
};

template <>
struct Bicrosswalk<platform::Either2Tag> : BicrosswalkBase<platform::Either2Tag, Bicrosswalk<platform::Either2Tag>> {
  template <class F, class Fn, class Gn, class A, class B>
  static auto bicrosswalk(Fn&& f, Gn&& g, const platform::Either<A, B>& x) {
    using C = elemOf<ResultOf<Fn&, const A&>>;
    using D = elemOf<ResultOf<Gn&, const B&>>;
    using E = platform::Either<C, D>;
    if (x.isLeft()) return platform::Functor<F>::fmap([](const C& c) { return E::left(c); }, f(x.leftValue()));
    return platform::Functor<F>::fmap([](const D& d) { return E::right(d); }, g(x.rightValue()));
  }
};
template <>
struct Bicrosswalk<bothy::These2Tag> : BicrosswalkBase<bothy::These2Tag, Bicrosswalk<bothy::These2Tag>> {
  template <class F, class Fn, class Gn, class A, class B>
  static auto bicrosswalk(Fn&& f, Gn&& g, const These<A, B>& x) {
    using C = elemOf<ResultOf<Fn&, const A&>>;
    using D = elemOf<ResultOf<Gn&, const B&>>;
    using T = These<C, D>;
    if (x.isThis()) return platform::Functor<F>::fmap([](const C& c) { return T::mkThis(c); }, f(*x.here()));
    if (x.isThat()) return platform::Functor<F>::fmap([](const D& d) { return T::mkThat(d); }, g(*x.there()));
    auto fa = f(*x.here());
    auto gb = g(*x.there());
    return Zipwise<F>::align(fa, gb);
  }
};

template <class F, class Fn, class Gn, class A, class B>
auto bicrosswalk(Fn&& f, Gn&& g, const platform::Either<A, B>& x) {
  return Bicrosswalk<platform::Either2Tag>::template bicrosswalk<F>(std::forward<Fn>(f), std::forward<Gn>(g), x);
}
template <class F, class Fn, class Gn, class A, class B>
auto bicrosswalk(Fn&& f, Gn&& g, const These<A, B>& x) {
  return Bicrosswalk<bothy::These2Tag>::template bicrosswalk<F>(std::forward<Fn>(f), std::forward<Gn>(g), x);
}
template <class F, class X>
auto bisequenceL(const X& x) {
  return bicrosswalk<F>(detail::TheseIdentity{}, detail::TheseIdentity{}, x);
}

}  // namespace zipwise
