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
// and the free functions of the same names. The result is what folding the list from the
// right gives (the last element aligned against `nil` first, the first outermost; f runs
// from the last element to the first), computed by gathering all mapped containers at once
// (`CrosswalkGather`), so any length runs in linear time and constant stack; over the
// on-demand `List` the result is itself on demand when F's alignment is.
#include <algorithm>
#include <memory>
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
// Gathering: the mapped containers of a crosswalk, first to last, into the one container
// whose positions hold the vector of the values the mapped containers have there, in their
// order (what aligning them one into the next from the right gives). `CrosswalkGather<F>`
// does it for result kind F in time linear in the number of containers (up to a logarithm
// for the generic form) and in constant stack:
//   the generic form aligns neighbours pairwise, level by level (alignment keeps positions
//   and order whatever the grouping), concatenating the vectors where both sides have a
//   position;
//   vectors and optional values are gathered position by position in one pass, lists
//   column by column on demand;
//   streams and bundles step all the mapped streams column by column in one stream
//   (`gatherStreams`), on demand as before.
struct ConcatVectors {
  template <class B>
  std::vector<B> operator()(const These<std::vector<B>, std::vector<B>>& t) const {
    if (t.isThis()) return *t.here();
    if (t.isThat()) return *t.there();
    return concatVectors(*t.here(), *t.there());
  }
};
template <class F>
struct CrosswalkGather {
  template <class B, class FB>
  static Apply<F, std::vector<B>> gather(std::vector<FB>&& inner) {
    using V = std::vector<B>;
    if (inner.empty()) return Align<F>::template nil<V>();
    return pairwiseFold(singletons<F, B>(std::move(inner)),
                        [](const Apply<F, V>& l, const Apply<F, V>& r) { return Zipwise<F>::alignWith(ConcatVectors{}, l, r); });
  }
};
template <>
struct CrosswalkGather<platform::VectorTag> {
  template <class B, class FB>
  static std::vector<std::vector<B>> gather(std::vector<FB>&& inner) {
    std::size_t width = 0;
    for (const FB& v : inner) width = std::max(width, v.size());
    std::vector<std::vector<B>> out(width);
    for (FB& v : inner)
      for (std::size_t p = 0; p < v.size(); ++p) out[p].push_back(std::move(v[p]));
    return out;
  }
};
template <>
struct CrosswalkGather<platform::MaybeTag> {
  template <class B, class FB>
  static std::optional<std::vector<B>> gather(std::vector<FB>&& inner) {
    std::vector<B> out;
    for (FB& m : inner)
      if (m) out.push_back(std::move(*m));
    if (out.empty()) return std::nullopt;
    return out;
  }
};
// Lists: column by column, on demand; a column holds the heads of the lists not yet ended,
// and the next column looks only at their tails.
template <>
struct CrosswalkGather<platform::ListTag> {
  template <class B, class FB>
  static List<std::vector<B>> gather(std::vector<FB>&& inner) {
    return listColumns<B>(std::make_shared<const std::vector<List<B>>>(std::move(inner)), false);
  }
};
template <class M>
struct CrosswalkGather<platform::StreamTag<M>> {
  template <class B, class FB>
  static platform::Stream<M, std::vector<B>> gather(std::vector<FB>&& inner) {
    if (inner.empty()) return Align<platform::StreamTag<M>>::template nil<std::vector<B>>();
    return gatherStreams<M, B>(std::move(inner));
  }
};
template <class M, class W>
struct CrosswalkGather<platform::BundleTag<M, W>> {
  template <class B, class FB>
  static platform::Bundle<M, W, std::vector<B>> gather(std::vector<FB>&& inner) {
    using Out = platform::Bundle<M, W, std::vector<B>>;
    if (inner.empty()) return Align<platform::BundleTag<M, W>>::template nil<std::vector<B>>();
    // The hint of the longest, combined from the right as the one-by-one alignment does.
    platform::Size size = platform::Size::Exact(0);
    for (std::size_t j = inner.size(); j-- > 0;) size = platform::larger(inner[j].sSize, size);
    std::vector<platform::Stream<M, B>> elems;
    elems.reserve(inner.size());
    for (FB& b : inner) elems.push_back(std::move(b.sElems));
    return Out::fromStream(gatherStreams<M, B>(std::move(elems)), size);
  }
};

// The mapped containers of positions [i, n) of an indexable container, gathered. f runs
// from the last position to the first, as in the right fold.
template <class F, class B, class Fn, class Get>
Apply<F, std::vector<B>> crosswalkVector(const Fn& f, const Get& get, std::size_t i, std::size_t n) {
  using FB = std::decay_t<decltype(f(get(i)))>;
  std::vector<FB> inner;
  inner.reserve(n - i);
  for (std::size_t j = n; j-- > i;) inner.push_back(f(get(j)));
  std::reverse(inner.begin(), inner.end());
  return CrosswalkGather<F>::template gather<B>(std::move(inner));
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
// walked to its end first and its mapped containers gathered (an endless list does not end:
// those alignments examine the right argument, the rest of the fold, before any result
// exists).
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
    auto gathered = detail::crosswalkVector<F, B>(f, [&v](std::size_t i) -> const A& { return v[i]; }, 0, v.size());
    return platform::Functor<F>::fmap([](const std::vector<B>& col) { return List<B>::fromVector(col); }, gathered);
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
